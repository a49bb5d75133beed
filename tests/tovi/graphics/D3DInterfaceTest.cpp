/*
 * Checks what D3DInterface sends to a recording device, which keeps the primitive, vertices, blend
 * states and texture of a draw for inspection. A test starts 3D through App3D, draws through the
 * interface or the screen image, and then reads the recorded draws in the order of the calls.
 * Other tests cover the texture limits taken from the device, the transform stack and polygon
 * clipping. The failure tests follow an error from a device call to the error text, the app's
 * flags and the switch away from 3D at the present.
 */
#include <gtest/gtest.h>

#include "Device3DFixture.h"
#include "support/TempDir.h"
#include "tovi/graphics/ClipVertexList.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/platform/Settings.h"

namespace Tovi {
namespace {

using Platform::Primitive;
using Platform::RecordingDevice3D;
using Platform::Vertex3D;
using ZuboTest::App3D;
using ZuboTest::SolidImage;
namespace SV = Platform::StateValue;

const Color kWhite = Color::ColorRGBA(255, 255, 255, 255);

// Compares a quad with the rectangle from (x0, y0) to (x1, y1), in the vertex order of a triangle
// strip. A failed ASSERT leaves just this helper, not the calling test, but it does stop the loop
// from indexing vertices that are not there.
void ExpectCorners(const RecordingDevice3D::DrawCall& call, float x0, float y0, float x1, float y1) {
    ASSERT_EQ(call.primitive, Primitive::TriangleStrip);
    ASSERT_EQ(call.vertices.size(), 4u);
    // Top-left, bottom-left, top-right, bottom-right.
    float xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y0, y1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(call.vertices[size_t(i)].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(call.vertices[size_t(i)].y, ys[i]) << i;
    }
}

// Runs the display's Init with odd device limits and checks what is kept. A maximum of 0 gives 64
// x 64 as both smallest and largest size with aspect 1, whatever else the device reports. A
// maximum of 2048 is cut to 1024, a minimum of 0 becomes 1 and an aspect of 0 becomes 65536.
// Limits within range, as in the third case, pass through unchanged.
TEST(D3DInterfaceTest, SetUpReadsTheDeviceLimits) {
    struct Case {
        int32_t maxWidth, minWidth, aspect;
        int32_t wantMax, wantMin, wantAspect;
    } cases[] = {{0, 1, 8, 64, 64, 1}, {2048, 0, 0, 1024, 1, 65536}, {512, 16, 4, 512, 16, 4}};
    for (const Case& c : cases) {
        ZuboTest::ScopedRecordingDevices devices;
        // The limits have to be in place before Init, which creates the device and reads them.
        devices.adjust = [&](RecordingDevice3D& d) {
            d.caps.maxTextureWidth = d.caps.maxTextureHeight = c.maxWidth;
            d.caps.minTextureWidth = d.caps.minTextureHeight = c.minWidth;
            d.caps.maxTextureAspectRatio = c.aspect;
            d.formats = {Platform::TexelFormat::A8R8G8B8(), Platform::TexelFormat{8, 0, 0, 0, 0, true}};
        };
        ZuboTest::DisplayApp app;
        app.mDisplay->mIs3D = true;
        ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK) << app.mDisplay->mErrorString;
        const TextureLimits& l = app.mDisplay->mD3DInterface->mTextureLimits;
        EXPECT_EQ(l.maxWidth, c.wantMax) << c.maxWidth;
        EXPECT_EQ(l.maxHeight, c.wantMax) << c.maxWidth;
        EXPECT_EQ(l.minWidth, c.wantMin) << c.maxWidth;
        EXPECT_EQ(l.maxAspectRatio, c.wantAspect) << c.maxWidth;
        // No alpha palette: palette textures are not offered.
        EXPECT_EQ(l.supportedFormats, TEXFMT_A8R8G8B8);
        // Comparing the whole list also proves that set-up clears exactly once, to opaque black.
        EXPECT_EQ(devices.device->clears, std::vector<uint32_t>{0xFF000000u});
        EXPECT_EQ(devices.device->viewport.width, 800);
        EXPECT_EQ(devices.device->viewport.height, 600);
    }
}

// Init reports a failed step in the form "3D init error: step: code". The same display is
// initialised twice, so the second text also shows that the first error does not linger.
TEST(D3DInterfaceTest, SetUpFailuresGiveTheStepAndFallBack) {
    ZuboTest::ScopedRecordingDevices devices;
    devices.createResult = Platform::Device3DCode::kInvalidDevice;
    ZuboTest::DisplayApp app;
    app.mDisplay->mIs3D = true;
    EXPECT_EQ(app.mDisplay->Init(nullptr, true), RESULT_UNKNOWN);
    EXPECT_EQ(app.mDisplay->mErrorString,
              "3D init error: CreateDevice IID_IDirect3DHALDevice: D3DERR_INVALID_DEVICE");
    // Creation must succeed again, or Init would stop there and not reach the capability query.
    devices.createResult = 0;
    devices.adjust = [](RecordingDevice3D& d) {
        d.failures["GetCaps"] = Platform::Device3DCode::kInvalidDevice;
    };
    EXPECT_EQ(app.mDisplay->Init(nullptr, true), RESULT_UNKNOWN);
    // The capability query has no step name of its own.
    EXPECT_EQ(app.mDisplay->mErrorString, "3D init error: : D3DERR_INVALID_DEVICE");
}

TEST(D3DInterfaceTest, UntexturedDrawsSendTheirVerticesAndBlendStates) {
    App3D a;
    ASSERT_EQ(a.result, RESULT_OK);
    D3DInterface& d = *a.d3d;
    Color red = Color::ColorRGBA(255, 0, 0, 128);
    d.FillRect(Rect(0, 0, 800, 600), red, DRAW_NORMAL);
    d.DrawLine(0, 0, 10, 0, red, DRAW_ADDITIVE);
    int32_t square[] = {0, 0, 10, 0, 10, 10, 0, 10};
    // The last two arguments are an offset added to each point. The nullptr means no clip
    // rectangle.
    d.FillPolygon(square, 4, nullptr, red, DRAW_NORMAL, 5, 7);
    Rect clip(0, 0, 8, 100);
    d.FillPolygon(square, 4, &clip, red, DRAW_NORMAL, 0, 0);
    d.FillPolygon(square, 2, nullptr, red, DRAW_NORMAL, 0, 0);  // too few points

    auto& draws = a.Device().draws;
    // Five calls but four draws, because a polygon of two points is dropped without reaching the
    // device.
    ASSERT_EQ(draws.size(), 4u);
    // The first draw opens the scene and the later ones join it.
    EXPECT_EQ(a.Device().scenesBegun, 1);
    // The rectangle covers exactly the 800 x 600 pixels.
    ExpectCorners(draws[0], -0.5f, -0.5f, 799.5f, 599.5f);
    // The colour is packed as alpha, red, green, blue: alpha 128 is 0x80 and red 255 is 0xFF.
    EXPECT_EQ(draws[0].vertices[0].color, 0x80FF0000u);
    EXPECT_EQ(draws[0].destBlend, SV::kBlendInvSrcAlpha);
    EXPECT_EQ(draws[0].texture, nullptr);
    // The line: its end points and one half a pixel past its end.
    ASSERT_EQ(draws[1].primitive, Primitive::LineStrip);
    float line[3][2] = {{0, 0}, {10, 0}, {10.5f, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(draws[1].vertices[size_t(i)].x, line[i][0]);
        EXPECT_FLOAT_EQ(draws[1].vertices[size_t(i)].y, line[i][1]);
    }
    // Additive drawing still scales the source by its alpha, but keeps the destination in full
    // instead of fading it.
    EXPECT_EQ(draws[1].sourceBlend, SV::kBlendSrcAlpha);
    EXPECT_EQ(draws[1].destBlend, SV::kBlendOne);
    // The polygon moved by (5, 7), as a fan.
    EXPECT_EQ(draws[2].primitive, Primitive::TriangleFan);
    // The third point (10, 10) moved by (5, 7) is (15, 17). Polygons do not get the half-pixel
    // shift that rectangles have.
    EXPECT_FLOAT_EQ(draws[2].vertices[2].x, 15);
    EXPECT_FLOAT_EQ(draws[2].vertices[2].y, 17);
    // Clipped at x < 8.
    EXPECT_EQ(draws[3].primitive, Primitive::TriangleFan);
    for (const Vertex3D& v : draws[3].vertices) EXPECT_LE(v.x, 8.0f);
    // The clip moves the two right-hand corners from x 10 to x 8, so the square keeps four
    // corners.
    EXPECT_EQ(draws[3].vertices.size(), 4u);
}

TEST(D3DInterfaceTest, BlitsWalkThePiecesWithHalfPixelCorners) {
    App3D a;
    auto image = SolidImage(&a.app, 64, 64, 0xFF102030);
    auto big = SolidImage(&a.app, 100, 70, 0x80FFFFFF, TEXTURE_64X64);
    D3DInterface& d = *a.d3d;
    d.Blit(image.get(), 10, 20, Rect(0, 0, 64, 64), kWhite, DRAW_NORMAL, false);
    // Taken by reference, so that the clear() calls below empty the device's own record and the
    // next draw is again at index 0.
    auto& draws = a.Device().draws;
    ASSERT_EQ(draws.size(), 1u);
    // The position is moved back by half a pixel and the size is kept: 10 - 0.5 = 9.5 and 9.5 + 64
    // = 73.5.
    ExpectCorners(draws[0], 9.5f, 19.5f, 73.5f, 83.5f);
    EXPECT_FLOAT_EQ(draws[0].vertices[3].u, 1.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[3].v, 1.0f);
    EXPECT_NE(draws[0].texture, nullptr);
    EXPECT_FALSE(draws[0].linear);

    // 100 x 70 in 64 x 64 pieces: four quads, the right column 36 wide.
    draws.clear();
    d.Blit(big.get(), 0, 0, Rect(0, 0, 100, 70), kWhite, DRAW_ADDITIVE, true);
    ASSERT_EQ(draws.size(), 4u);
    // The pieces come row by row: index 1 is the right piece of the top row and index 3 the bottom
    // right one, which is 100 - 64 = 36 wide and 70 - 64 = 6 high.
    ExpectCorners(draws[0], -0.5f, -0.5f, 63.5f, 63.5f);
    ExpectCorners(draws[1], 63.5f, -0.5f, 99.5f, 63.5f);
    ExpectCorners(draws[3], 63.5f, 63.5f, 99.5f, 69.5f);
    // The right piece uses 36 of the 64 texels across its texture, so U ends at 0.5625 and not at
    // 1.
    EXPECT_FLOAT_EQ(draws[1].vertices[3].u, 36.0f / 64.0f);
    EXPECT_TRUE(draws[1].linear);
    EXPECT_EQ(draws[1].destBlend, SV::kBlendOne);
    EXPECT_NE(draws[0].texture, draws[1].texture);

    // A source rectangle beyond the image is cut to it.
    draws.clear();
    // From (32, 32) the 64 x 64 image has 32 texels left each way, so the quad ends at 32 - 0.5 =
    // 31.5.
    d.Blit(image.get(), 0, 0, Rect(32, 32, 100, 100), kWhite, DRAW_NORMAL, false);
    ASSERT_EQ(draws.size(), 1u);
    ExpectCorners(draws[0], -0.5f, -0.5f, 31.5f, 31.5f);
}

// A quad wholly inside the clip stays a strip of four corners, while one that crosses it is cut
// and sent as a fan. The other blit variants follow, each with its own rule for position and
// filtering.
TEST(D3DInterfaceTest, TransformedBlitsClipOnlyQuadsThatCrossTheClip) {
    App3D a;
    auto image = SolidImage(&a.app, 32, 32, 0xFFFFFFFF);
    D3DInterface& d = *a.d3d;
    auto& draws = a.Device().draws;
    Rect clip(0, 0, 100, 100);
    // The fraction of the position is kept: 10.25 - 0.5 = 9.75. The right edge at 41.75 is well
    // inside the clip.
    d.BlitFloat(image.get(), 10.25f, 10, Rect(0, 0, 32, 32), &clip, kWhite, DRAW_NORMAL);
    ASSERT_EQ(draws.size(), 1u);
    ExpectCorners(draws[0], 9.75f, 9.5f, 41.75f, 41.5f);
    EXPECT_TRUE(draws[0].linear);

    draws.clear();
    // The quad runs from 79.5 to 111.5 and so crosses the clip's right edge at 100, 20.5 pixels
    // in.
    d.BlitFloat(image.get(), 80, 10, Rect(0, 0, 32, 32), &clip, kWhite, DRAW_NORMAL);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitive, Primitive::TriangleFan);
    for (const Vertex3D& v : draws[0].vertices) {
        EXPECT_LE(v.x, 100.0f);
        // The texture coordinate follows the cut: x 100 is 20.5 texels in.
        if (v.x == 100.0f) {
            EXPECT_NEAR(v.u, 20.5f / 32.0f, 1e-5);
        }
    }

    // Mirrored: the left edge shows the last column.
    draws.clear();
    // Mirroring swaps the x positions and leaves U alone: the vertex with U 0 is now at the right
    // edge, 31.5, and the one that was top right is at -0.5.
    d.BlitMirrored(image.get(), 0, 0, Rect(0, 0, 32, 32), kWhite, DRAW_NORMAL, false);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 31.5f);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[2].x, -0.5f);

    // Stretched to 64 x 16 at (100, 200).
    draws.clear();
    d.BlitStretched(image.get(), Rect(100, 200, 64, 16), Rect(0, 0, 32, 32), nullptr, kWhite, DRAW_NORMAL,
                    true, false);
    ASSERT_EQ(draws.size(), 1u);
    ExpectCorners(draws[0], 99.5f, 199.5f, 163.5f, 215.5f);
    EXPECT_FALSE(draws[0].linear);

    // A matrix blit is centred on its position with no half-pixel offset.
    draws.clear();
    Matrix3x3 identity;
    // Half the size goes to either side of the position: 50 - 16 = 34 to 50 + 16 = 66 across, 60 -
    // 16 = 44 to 60 + 16 = 76 down.
    d.BlitTransformed(image.get(), nullptr, kWhite, DRAW_NORMAL, Rect(0, 0, 32, 32), identity, false, 50, 60,
                      true);
    ASSERT_EQ(draws.size(), 1u);
    ExpectCorners(draws[0], 34, 44, 66, 76);
}

TEST(D3DInterfaceTest, TheTransformStackMovesEveryDraw) {
    App3D a;
    D3DInterface& d = *a.d3d;
    auto image = SolidImage(&a.app, 16, 16, 0xFFFFFFFF);
    Matrix3x3 move;
    move.PreTranslate(100, 50);
    d.PushMatrix(move, true);  // concatenating onto an empty stack pushes it as it is
    ASSERT_EQ(d.mTransformStack.size(), 1u);
    EXPECT_FLOAT_EQ(d.mTransformStack.back().m[0][2], 100);
    // Concatenating onto a matrix already there adds up the moves, 100 + 100 = 200. The pop brings
    // back the single move of (100, 50) for the draws below.
    d.PushMatrix(move, true);
    EXPECT_FLOAT_EQ(d.mTransformStack.back().m[0][2], 200);
    d.PopMatrix();

    d.FillRect(Rect(0, 0, 10, 10), kWhite, DRAW_NORMAL);
    d.Blit(image.get(), 1, 2, Rect(0, 0, 16, 16), kWhite, DRAW_NORMAL, false);
    auto& draws = a.Device().draws;
    ASSERT_EQ(draws.size(), 2u);
    // The stack's move comes on top of the half-pixel shift: 0 - 0.5 + 100 = 99.5 and 0 - 0.5 + 50
    // = 49.5.
    ExpectCorners(draws[0], 99.5f, 49.5f, 109.5f, 59.5f);
    // Through the stack a blit becomes a float blit, filtered.
    ExpectCorners(draws[1], 100.5f, 51.5f, 116.5f, 67.5f);
    EXPECT_TRUE(draws[1].linear);
    d.PopMatrix();
    // Popping an empty stack has to be harmless, so that an extra pop cannot break the drawing
    // after it.
    d.PopMatrix();  // nothing left: no effect
    EXPECT_TRUE(d.mTransformStack.empty());
}

TEST(D3DInterfaceTest, TrianglesOfAGridStayInsideIt) {
    App3D a;
    D3DInterface& d = *a.d3d;
    auto& draws = a.Device().draws;
    // One piece: batches of 100 triangles as lists.
    auto small = SolidImage(&a.app, 64, 64, 0xFFFFFFFF);
    // 150 triangles do not fit in one batch, so they go out as 100 and 50, which is 300 and 150
    // vertices.
    std::vector<std::array<TexturedVertex, 3>> many(150);
    for (auto& t : many)
        t = {TexturedVertex{0, 0, 0, 0, 0}, TexturedVertex{64, 0, 1, 0, 0xFF00FF00u},
             TexturedVertex{0, 64, 0, 1, 0}};
    // The cast views the array of std::array as plain triangles, which relies on
    // std::array<TexturedVertex, 3> having the layout of three vertices in a row.
    d.BlitTriangles(reinterpret_cast<const TexturedVertex(*)[3]>(many.data()), 150, kWhite, DRAW_NORMAL,
                    small.get(), 1, 2, false);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].primitive, Primitive::TriangleList);
    EXPECT_EQ(draws[0].vertices.size(), 300u);
    EXPECT_EQ(draws[1].vertices.size(), 150u);
    // The offset (1, 2) is added to the positions: 64 + 1 = 65 and 64 + 2 = 66.
    EXPECT_FLOAT_EQ(draws[0].vertices[1].x, 65);
    EXPECT_FLOAT_EQ(draws[0].vertices[2].y, 66);
    EXPECT_EQ(draws[0].vertices[0].color, 0xFFFFFFFFu);  // 0: the given colour
    EXPECT_EQ(draws[0].vertices[1].color, 0xFF00FF00u);

    // The whole image over a 2 x 2 grid: every piece at most twice, never one past the grid.
    draws.clear();
    auto image = SolidImage(&a.app, 128, 100, 0xFFFFFFFF, TEXTURE_64X64);
    // Two triangles that share a diagonal cover the image. Their U and V are fractions of the
    // whole image, so the drawing has to cut them at the piece borders and rescale them for each
    // piece.
    TexturedVertex whole[2][3] = {{{0, 0, 0, 0, 0}, {128, 0, 1, 0, 0}, {0, 100, 0, 1, 0}},
                                  {{128, 0, 1, 0, 0}, {128, 100, 1, 1, 0}, {0, 100, 0, 1, 0}}};
    d.BlitTriangles(whole, 2, kWhite, DRAW_NORMAL, image.get(), 0, 0, false);
    // A missing grid must end the test here, because the next line dereferences it.
    ASSERT_NE(image->mTextureGrid, nullptr);
    const TextureGrid& grid = *image->mTextureGrid;
    ASSERT_EQ(grid.mColumns, 2);
    ASSERT_EQ(grid.mRows, 2);
    ASSERT_FALSE(draws.empty());
    for (const auto& call : draws) {
        EXPECT_EQ(call.primitive, Primitive::TriangleFan);
        bool known = false;
        // A call's texture has to be one of the grid's own. An index past the grid would give a
        // texture that is not in the list.
        for (const TexturePiece& p : grid.mPieces) known = known || p.texture.get() == call.texture;
        EXPECT_TRUE(known);
        for (const Vertex3D& v : call.vertices) {
            EXPECT_GE(v.u, 0.0f);
            EXPECT_LE(v.u, 1.0f);
            EXPECT_GE(v.v, 0.0f);
            EXPECT_LE(v.v, 1.0f);
        }
    }
    // The last row's pieces are 64 x 64 textures holding 36 rows: V is scaled.
    bool reachesBottom = false;
    // The image's bottom edge, y 100, is 100 - 64 = 36 rows into the second row of pieces, so V
    // there has to be 36 / 64 = 0.5625.
    for (const auto& call : draws)
        for (const Vertex3D& v : call.vertices)
            if (v.y == 100.0f) reachesBottom = reachesBottom || std::abs(v.v - 36.0f / 64.0f) < 1e-5f;
    EXPECT_TRUE(reachesBottom);
}

// Clips a triangle whose first vertex lies outside the unit square in texture space. The new
// vertices on the cut edges have to carry a matching position and colour, or the picture would
// shift at a piece border.
TEST(D3DInterfaceTest, ClippingInterpolatesPositionsTexturesAndColours) {
    ClipVertexList list;
    Vertex3D a, b, c;
    // V is left at its default of 0 here and for b, which the search for the crossing below relies
    // on.
    a.x = 0, a.y = 0, a.u = -1, a.color = 0xFF000000u;
    b.x = 10, b.y = 0, b.u = 1, b.color = 0xFFC80064u;
    c.x = 10, c.y = 10, c.u = 1, c.v = 0.5f, c.color = 0xFFC80064u;
    list.Add(a);
    list.Add(b);
    list.Add(c);
    ClipPolygonToUnitSquare(list);
    ASSERT_GE(list.Count(), 3);
    bool crossing = false;
    for (int32_t i = 0; i < list.Count(); ++i) {
        EXPECT_GE(list[i].u, 0.0f);
        // U is 0 at both cuts, but the cut on the edge from c to a has V 0.25. Asking for V 0 too
        // picks the cut between a and b, halfway along, where x is 5.
        if (list[i].u == 0.0f && list[i].v == 0.0f) {
            crossing = true;
            EXPECT_FLOAT_EQ(list[i].x, 5);
            // 0xC8 is 200 and halves to 100, 0x64. The blue 0x64 halves to 50, 0x32.
            EXPECT_EQ(list[i].color, 0xFF640032u);  // each channel halfway, truncated
        }
    }
    EXPECT_TRUE(crossing);
    // More vertices than fit in place.
    ClipVertexList longList;
    for (int i = 0; i < 250; ++i) longList.Add(a);
    EXPECT_EQ(longList.Count(), 250);
}

// Drawing is skipped while the app is minimised or the render target cannot be set. Neither state
// is permanent: the last draw goes through once the cause is gone.
TEST(D3DInterfaceTest, MinimisedOrLostTargetDrawsNothing) {
    App3D a;
    a.app.mMinimized = true;
    a.d3d->FillRect(Rect(0, 0, 5, 5), kWhite, DRAW_NORMAL);
    EXPECT_EQ(a.Device().scenesBegun, 0);
    EXPECT_TRUE(a.Device().draws.empty());
    a.app.mMinimized = false;

    // The call keeps failing with this code until the failures are cleared.
    a.Device().failures["SetRenderTarget"] = Platform::Device3DCode::kInvalidDevice;
    a.d3d->FillRect(Rect(0, 0, 5, 5), kWhite, DRAW_NORMAL);
    EXPECT_TRUE(a.d3d->RenderTargetFailed());
    // The failure is passed on to the app as well, and the scene is not begun.
    EXPECT_TRUE(a.app.mD3DFrameFailed);
    EXPECT_EQ(a.Device().scenesBegun, 0);
    a.Device().failures.clear();
    // The next draw sets the target again, and its success resets the failure.
    a.d3d->FillRect(Rect(0, 0, 5, 5), kWhite, DRAW_NORMAL);
    EXPECT_FALSE(a.d3d->RenderTargetFailed());
    EXPECT_EQ(a.Device().draws.size(), 1u);
}

// A draw error does not switch the mode in the middle of a frame. It is recorded and saved in the
// settings, and the next PresentFrame returns false and turns 3D off.
TEST(D3DInterfaceTest, AFailedDrawTurns3DOffAtThePresent) {
    ZuboTest::ScopedRoots roots;
    App3D a;
    a.app.mRegistryKey = "Ombrix\\D3DFailTest";
    // One good present first, so that the later false comes from the failed draw and not from the
    // set-up.
    ASSERT_TRUE(a.app.mDisplay->PresentFrame());
    EXPECT_EQ(a.app.mDisplay->GetLayer()->PresentCount(), 1);

    a.Device().failures["Draw"] = Platform::Device3DCode::kInvalidDevice;
    // Several failures in a row leave one error text, with the step and the code named once.
    for (int i = 0; i < 3; ++i) a.d3d->FillRect(Rect(0, 0, 5, 5), kWhite, DRAW_NORMAL);
    EXPECT_EQ(a.d3d->ErrorText(), "DrawPrimitive (Rect): D3DERR_INVALID_DEVICE");
    EXPECT_EQ(a.app.settings["Test3D\\RuntimeError"], "DrawPrimitive (Rect): D3DERR_INVALID_DEVICE");
    EXPECT_FALSE(a.app.mDisplay->PresentFrame());
    EXPECT_FALSE(a.app.mDisplay->mIs3D);
}

// Code that draws to the back buffer image needs no knowledge of 3D: the image passes its calls on
// to the device, one draw for each of the five calls here.
TEST(D3DInterfaceTest, TheScreenImageRoutesItsDrawingToTheDevice) {
    App3D a;
    ASSERT_EQ(a.result, RESULT_OK);
    DDImage* screen = a.app.mDisplay->GetBackBufferImage();
    ASSERT_TRUE(screen->Is3DDrawSurface());
    auto image = SolidImage(&a.app, 16, 16, 0xFFFFFFFF);
    Rect r(1, 2, 3, 4);
    screen->FillRect(&r, &kWhite, DRAW_NORMAL);
    Rect src(0, 0, 16, 16), clip(0, 0, 800, 600);
    screen->BlitImage(image.get(), 5, 6, &src, &kWhite, DRAW_NORMAL);
    screen->BlitImageFloat(image.get(), 5.5f, 6, &src, &clip, &kWhite, DRAW_NORMAL);
    screen->BlitImageFlipped(image.get(), 5, 6, &src, &kWhite, DRAW_NORMAL);
    int32_t tri[] = {0, 0, 10, 0, 0, 10};
    EXPECT_TRUE(screen->FillConvexPolygon3D(tri, 3, &clip, &kWhite, DRAW_NORMAL, 0, 0, true));
    auto& draws = a.Device().draws;
    ASSERT_EQ(draws.size(), 5u);
    // The rectangle at (1, 2), 3 wide and 4 high, ends at 1 + 3 - 0.5 = 3.5 and 2 + 4 - 0.5 = 5.5.
    ExpectCorners(draws[0], 0.5f, 1.5f, 3.5f, 5.5f);
    ExpectCorners(draws[1], 4.5f, 5.5f, 20.5f, 21.5f);
    // The float position 5.5 keeps its fraction until the half-pixel shift: 5.5 - 0.5 = 5.0.
    ExpectCorners(draws[2], 5.0f, 5.5f, 21.0f, 21.5f);
    EXPECT_TRUE(image->mDrawn);
    // The software routes can't lock the device's surface.
    EXPECT_FALSE(screen->LockSurface());

    // A display without 3D leaves the device alone.
    a.app.mDisplay->mIs3D = false;
    // Initialising again without 3D gives up the device, and the textures made for the image have
    // to go with it.
    ASSERT_EQ(a.app.mDisplay->Init(nullptr, true), RESULT_OK);
    EXPECT_FALSE(a.app.mDisplay->mD3DInterface->HasDevice());
    EXPECT_EQ(image->mTextureGrid, nullptr);
}

}  // namespace
}  // namespace Tovi
