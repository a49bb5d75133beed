/*
 * Draws quads through Device3D, reads the target back with ReadTarget and compares single pixels
 * with colours worked out by hand. The two drawing tests follow the same order: fill a texture
 * between Lock and Unlock, choose and clear the target, set states and draw between BeginScene and
 * EndScene, then read. The last test runs D3DTester on the window and display of the same fixture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/TempDir.h"
#include "tovi/graphics/D3DTester.h"
#include "tovi/platform/sdl/Device3D.h"
#include "tovi/platform/sdl/Display.h"
#include "tovi/platform/Settings.h"
#include "tovi/platform/sdl/Window.h"
#include "../platform/sdl/ScopedVideo.h"

namespace Tovi {
namespace {

using namespace Platform;
namespace SV = StateValue;

// The SDL renderer of a small hidden window; headless runs get SDL's
// software renderer.
class SdlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so the bodies may
        // use display without a null check.
        if (!video.Started()) GTEST_SKIP() << "no video: " << video.Error();
        std::string error;
        ASSERT_TRUE(window.Create("3D device test", {0, 0, 64, 64}, {}, &error)) << error;
        display = std::make_unique<Display>(&window);
    }
    // Stopped after the window and display are gone.
    ZuboTest::ScopedVideo video;
    Window window;
    // Built on the window's address, so it is declared after the window: members are destroyed in
    // reverse order and the display goes first.
    std::unique_ptr<Display> display;
};

// Rows are pitch bytes apart, which may be more than width * 4. The top byte is masked off, so
// comparisons ignore alpha. Nothing checks x and y; they must lie inside the target.
uint32_t PixelAt(const TargetPixels& t, int x, int y) {
    uint32_t v = 0;
    std::memcpy(&v, t.bits.data() + size_t(y) * size_t(t.pitch) + size_t(x) * 4, 4);
    return v & 0xFFFFFF;
}

// Compares channel by channel, because blending may round differently by a step or two. A
// difference of the whole numbers would not do: one step in red alone is 0x10000.
void ExpectNear(uint32_t got, uint32_t want, const char* where) {
    for (int shift = 0; shift <= 16; shift += 8) {
        int g = int((got >> shift) & 0xFF), w = int((want >> shift) & 0xFF);
        EXPECT_NEAR(g, w, 2) << where << std::hex << " got 0x" << got << " want 0x" << want;
    }
}

TEST_F(SdlDeviceTest, DrawsATexturedBlendedQuadIntoItsTarget) {
    int32_t result = 0;
    auto device = Device3D::Create(display.get(), 32, 32, result);
    ASSERT_TRUE(device) << std::hex << result;
    auto texture = device->CreateTexture(16, 16, TexelFormat::A8R8G8B8(), result);
    ASSERT_TRUE(texture);
    Texture3D::LockInfo lock;
    ASSERT_EQ(texture->Lock(lock, false), 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t texel = 0x80FF0000u;  // red, half covering
            std::memcpy(lock.bits + size_t(y) * size_t(lock.pitch) + size_t(x) * 4, &texel, 4);
        }
    ASSERT_EQ(texture->Unlock(), 0);

    ASSERT_EQ(device->SetRenderTarget(), 0);
    ASSERT_EQ(device->Clear(0xFF0000FFu), 0);  // blue
    ASSERT_EQ(device->BeginScene(), 0);
    device->SetState(RenderState::AlphaBlendEnable, SV::kTrue);
    device->SetState(RenderState::SourceBlend, SV::kBlendSrcAlpha);
    device->SetState(RenderState::DestBlend, SV::kBlendInvSrcAlpha);
    device->SetTexture(texture.get());
    // Pixels 4 to 19 in both directions, in the framework's pixel-centre convention.
    auto quad = [](float x0, float y0, float size, uint32_t color) {
        std::array<Vertex3D, 4> v;
        // Strip order is top left, bottom left, top right, bottom right, so the corners 0-1-2 and
        // 1-2-3 form the two triangles.
        float xs[4] = {x0, x0, x0 + size, x0 + size}, ys[4] = {y0, y0 + size, y0, y0 + size};
        for (int i = 0; i < 4; ++i) {
            v[size_t(i)].x = xs[i];
            v[size_t(i)].y = ys[i];
            v[size_t(i)].u = xs[i] > x0 ? 1.0f : 0.0f;
            v[size_t(i)].v = ys[i] > y0 ? 1.0f : 0.0f;
            v[size_t(i)].color = color;
        }
        return v;
    };
    // White vertices leave the texel as it is. Its alpha 0x80 is 128/255, so red becomes 128
    // (0x80) and the blue behind it 255 * 127/255 = 127 (0x7F).
    auto blended = quad(3.5f, 3.5f, 16, 0xFFFFFFFFu);
    ASSERT_EQ(device->Draw(Primitive::TriangleStrip, blended.data(), 4), 0);
    // Additive, untextured, modulated by the vertex colour's alpha.
    device->SetTexture(nullptr);
    // The source factor stays at source alpha from above, so the green quad adds 255 * 128/255 =
    // 128 and takes nothing from what is already there.
    device->SetState(RenderState::DestBlend, SV::kBlendOne);
    // Covers pixels 12 to 27, so it overlaps the first quad in 12 to 19.
    auto added = quad(11.5f, 11.5f, 16, 0x8000FF00u);
    ASSERT_EQ(device->Draw(Primitive::TriangleStrip, added.data(), 4), 0);
    ASSERT_EQ(device->EndScene(), 0);

    TargetPixels target;
    ASSERT_EQ(device->ReadTarget(target), 0);
    ASSERT_EQ(target.width, 32);
    ExpectNear(PixelAt(target, 3, 8), 0x0000FF, "left of the quad");
    ExpectNear(PixelAt(target, 4, 8), 0x80007F, "first column");
    ExpectNear(PixelAt(target, 19, 4), 0x80007F, "last column");
    ExpectNear(PixelAt(target, 8, 20), 0x0000FF, "below the quad");
    // 0x80007F from the first quad plus 0x008000 from the second.
    ExpectNear(PixelAt(target, 15, 15), 0x80807F, "both quads");
    ExpectNear(PixelAt(target, 25, 25), 0x0080FF, "the added quad alone");
    // The scene has ended, so the same draw that succeeded before must now be refused with a code.
    EXPECT_EQ(device->Draw(Primitive::TriangleStrip, added.data(), 4), Device3DCode::kNotInScene);
}

// An upright quad that maps its texels one to one onto whole pixels shows
// each texel exactly once (a sprite or a line of text drawn unscaled).
TEST_F(SdlDeviceTest, OneToOneQuadsShowEveryTexelOnce) {
    int32_t result = 0;
    auto device = Device3D::Create(display.get(), 64, 16, result);
    ASSERT_TRUE(device) << std::hex << result;
    auto texture = device->CreateTexture(64, 8, TexelFormat::A8R8G8B8(), result);
    ASSERT_TRUE(texture);
    auto texel = [](int x, int y) {
        // Each texel has its own colour: red reaches 63 * 4 = 252 and green 7 * 30 = 210, so
        // neither overflows into the next channel. Full alpha makes blending keep the colour
        // exactly.
        return 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 30) << 8 | 0x40;
    };
    Texture3D::LockInfo lock;
    ASSERT_EQ(texture->Lock(lock, false), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x) {
            uint32_t t = texel(x, y);
            std::memcpy(lock.bits + size_t(y) * size_t(lock.pitch) + size_t(x) * 4, &t, 4);
        }
    ASSERT_EQ(texture->Unlock(), 0);
    ASSERT_EQ(device->SetRenderTarget(), 0);
    ASSERT_EQ(device->Clear(0xFF000000u), 0);
    ASSERT_EQ(device->BeginScene(), 0);
    device->SetState(RenderState::AlphaBlendEnable, SV::kTrue);
    device->SetState(RenderState::SourceBlend, SV::kBlendSrcAlpha);
    device->SetState(RenderState::DestBlend, SV::kBlendInvSrcAlpha);
    device->SetTexture(texture.get());
    // Texels 3 to 52 of every row at pixels 4 to 53, rows 4 to 11.
    const float u0 = 3.0f / 64, u1 = 53.0f / 64, x0 = 3.5f, x1 = 53.5f, y0 = 3.5f, y1 = 11.5f;
    Vertex3D v[4];
    // 50 texels cross 50 pixels. The centre of pixel 4 lies 0.5 inside the left edge, which
    // samples texel position 3.5, the middle of texel 3.
    float xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y0, y1}, us[4] = {u0, u0, u1, u1}, vs[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i], v[i].y = ys[i], v[i].u = us[i], v[i].v = vs[i];
        v[i].color = 0xFFFFFFFFu;
    }
    ASSERT_EQ(device->Draw(Primitive::TriangleStrip, v, 4), 0);
    ASSERT_EQ(device->EndScene(), 0);
    TargetPixels target;
    ASSERT_EQ(device->ReadTarget(target), 0);
    // Counted, so that a shifted picture gives one failure instead of up to 400. The match is
    // exact: a skipped or repeated column differs by only 4 in red.
    int wrong = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 50; ++x) wrong += PixelAt(target, 4 + x, 4 + y) != (texel(3 + x, y) & 0xFFFFFF);
    EXPECT_EQ(wrong, 0);
    // The columns just outside the quad keep the clear colour, so it is not a pixel too wide.
    EXPECT_EQ(PixelAt(target, 3, 4), 0u);
    EXPECT_EQ(PixelAt(target, 54, 4), 0u);
}

TEST_F(SdlDeviceTest, TheHardwareTestPassesOnTheSoftwareRenderer) {
    ZuboTest::TempDir store;
    D3DTester tester(nullptr, "");
    // Replaced before Init, so the tester works with a settings file in the temporary directory.
    // The directory is declared first and therefore outlives the tester.
    tester.mSettings = std::make_unique<Settings>(store / "machine.settings");
    tester.SetVidMemoryConstraints(6, 14);
    ASSERT_TRUE(tester.Init(&window, display.get())) << tester.mFailureReason;
    EXPECT_TRUE(tester.RunTests()) << tester.mFailureReason;
    EXPECT_EQ(tester.mFailureReason, "");
    Device3D::AdapterInfo adapter;
    ASSERT_EQ(Device3D::Identify(display.get(), adapter), 0);
    // A warning is separate from a failure: RunTests can pass and still leave text in mWarning.
    // With an accelerated adapter the warning is not checked.
    if (!adapter.accelerated) {
        // No 3D hardware: the test recommends drawing in software. (SDL's
        // software renderer samples scaled or cut quads with a slight drift,
        // which the clipping test may notice.)
        EXPECT_TRUE(tester.mWarning == "GetAvailableVidMem failed: DDERR_NODIRECTDRAWHW" ||
                    tester.mWarning == "Clip problem detected.")
            << tester.mWarning;
    }
}

}  // namespace
}  // namespace Tovi
