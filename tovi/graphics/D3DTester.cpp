/*
 * Runs the 3D hardware test and keeps its outcome as two texts, a failure reason and a warning.
 * TestHardware drives it: Init identifies the adapter, looks for a stored pass and otherwise makes
 * a device and textures, RunTests draws and compares, and then the outcome is stored and
 * everything is released. Device errors travel as TestException, which Init and the tests turn
 * into a failure reason. Fail gives false and Warn gives true, so a returned Fail ends the run
 * while a warning lets it go on.
 */
#include "tovi/graphics/D3DTester.h"

#include <chrono>
#include <cstring>

#include "tovi/core/TextUtil.h"
#include "tovi/core/DemoSync.h"
#include "tovi/graphics/DirectXErrorName.h"
#include "tovi/graphics/TextureGrid.h"
#include "tovi/platform/sdl/Display.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/sdl/Library.h"
#include "tovi/platform/Settings.h"

namespace Tovi {

using Platform::RenderState;
using Platform::Settings;
namespace SV = Platform::StateValue;

// Shared by all testers: Init sets it and D3DTestImage::DrawTile reads it to choose how pixels are
// converted.
std::atomic<bool> D3DTester::sTestFormatA8R8G8B8{true};

void TestDXResult(int32_t code, const char* step) {
    if (code >= 0) return;
    throw D3DTester::TestException(FormatString("DXError - %s: %s", step, DirectXErrorName(code).c_str()));
}

D3DTester::D3DTester(DemoSync* demo, std::string settingsKey)
    : mDemo(demo), mSettingsKey(std::move(settingsKey)), mSettings(std::make_unique<Settings>()) {}

D3DTester::~D3DTester() {
    Cleanup();
}

void D3DTester::SetVidMemoryConstraints(int32_t minimum, int32_t recommended) {
    mMinVidMemory = minimum;
    mRecVidMemory = recommended;
}

bool D3DTester::Fail(const std::string& text) {
    mFailureReason = text;
    return false;
}

// There is one warning text, so a later warning replaces an earlier one.
bool D3DTester::Warn(const std::string& text) {
    mWarning = text;
    return true;
}

// Textures go before the device that made them, and the device before the display it was made on.
// The outcome texts stay for the caller, but the settings key is dropped, so WriteToRegistry has
// to run before this.
void D3DTester::Cleanup() {
    mTextureSurface1.reset();
    mTextureSurface2.reset();
    mD3DDevice.reset();
    mD3D7 = false;
    mDD7 = nullptr;
    mOwnDisplay.reset();
    mRegKey.reset();
}

void D3DTester::TestHardware(Platform::Window* window, Platform::Display* display) {
    // While a demo is playing the hardware is not touched, and the outcome is left to the sync
    // calls at the end.
    if (!mDemo || !mDemo->IsPlayingDemo()) {
        mWriteResults = false;
        bool run = Init(window, display);
        if (run) RunTests();
        // Init stopped before it set mWriteResults: either a stored pass was accepted, or
        // identifying the adapter or the memory check failed. The outcome then counts as new only
        // if no failure reason can be read from the settings.
        if (!run && !mWriteResults) {
            uint8_t buffer[4096];
            uint32_t size = sizeof(buffer), type = 0;
            mResultsAreNew = !(mRegKey && mSettings->Read(*mRegKey, "FailureReason", type, buffer, size));
            mWriteResults = true;
        }
        WriteToRegistry();
        Cleanup();
    }
    if (mDemo) {
        mDemo->SyncDemoString(mFailureReason);
        mDemo->SyncDemoString(mWarning);
        mDemo->SyncDemoBool(mResultsAreNew);
    }
}

bool D3DTester::GetD3D8AdapterIdentifier() {
    // The adapter library of that name is not offered here: the device's
    // own identity is used instead.
    Platform::Library* library = Platform::Library::Load("d3d8.dll");
    if (!library) return false;
    Platform::Library::Free(library);
    return false;
}

// True means that the tests still have to be run. False has two meanings, told apart by
// mFailureReason: the set-up failed, or a stored pass makes the tests needless.
bool D3DTester::Init(Platform::Window* window, Platform::Display* display) {
    Cleanup();
    mDriverYear = 0;
    if (!mSettingsKey.empty()) {
        std::string key = mSettingsKey;
        // One trailing separator is dropped, so that "Game\" and "Game" lead to the same key.
        if (!key.empty() && (key.back() == '\\' || key.back() == '/')) key.pop_back();
        mRegKey = "SOFTWARE\\" + key + "\\Test3D";
    }
    try {
        // A display passed in is only borrowed; one made here is owned and is released by Cleanup.
        if (display) {
            mDD7 = display;
        } else {
            mOwnDisplay = std::make_unique<Platform::Display>(window);
            mDD7 = mOwnDisplay.get();
        }

        Platform::Device3D::AdapterInfo adapter;
        if (!GetD3D8AdapterIdentifier()) {
            TestDXResult(Platform::Device3D::Identify(mDD7, adapter), "GetDeviceIdentifier");
            std::memcpy(mDisplayGUID, adapter.identifier, 16);
            mDriver = adapter.driver;
            mDescription = adapter.description;
        }

        // The device is tried where 3D would draw: on the graphics card when
        // there is one (whose driver tells its memory), else on the display's
        // own (software) renderer.
        if (adapter.accelerated) mDD7->SetAccelerated(true);
        uint64_t total = 0;
        int32_t memoryResult = Platform::Device3D::AvailableVideoMemory(mDD7, total);
        if (memoryResult < 0) {
            // When the memory can't be told, both limits are skipped and only a warning remains.
            Warn(FormatString("GetAvailableVidMem failed: %s", DirectXErrorName(memoryResult).c_str()));
        } else {
            int32_t width = 0, height = 0;
            mDD7->DesktopSize(width, height);
            uint64_t bits = uint64_t(std::max(Platform::Display::GetFormat().bits, 0));
            // The desktop's own pixels are added to the reported memory: 1024 x 768 at 32 bits is
            // exactly 3 MB, so 61 MB reported counts as 64. The shift rounds down to whole
            // megabytes, and negative sizes are raised to 0 because they would become huge as
            // unsigned values.
            uint64_t megabytes =
                (total + bits / 8 * uint64_t(std::max(height, 0)) * uint64_t(std::max(width, 0))) >> 20;
            // A limit of 0 or less never triggers. This comes before the stored results are read,
            // so a stored pass can't override too little memory.
            if (megabytes < uint64_t(std::max(mMinVidMemory, 0))) return Fail("Not enough video memory.");
            if (megabytes < uint64_t(std::max(mRecVidMemory, 0))) Warn("Low video memory.");
        }

        // A failed read of the cache must not take the warning just given.
        std::string warning = mWarning;
        // Needs mDisplayGUID, filled above, to match the stored adapter. On a stored pass the
        // stored warning replaces the one just given.
        if (ReadFromRegistry()) return false;
        mWriteResults = true;
        // A stored failure is not final: its text is cleared here and the tests run again.
        mFailureReason.clear();
        mWarning = warning;

        std::string path = mDriver;
        int64_t seconds = 0;
        if (!path.empty() && Platform::Files::ModificationTime(path, seconds)) {
            using namespace std::chrono;
            // The year of the driver file's last change, in UTC, stands for the driver's age. It
            // stays 0 when there is no path or the time can't be read.
            year_month_day date{floor<days>(sys_seconds{std::chrono::seconds{seconds}})};
            mDriverYear = int32_t(date.year());
        }

        if (!IsSupportedCard(mDescription))
            Warn(FormatString("Unsupported video card: %s", mDescription.c_str()));

        TestDXResult(Platform::Device3D::CheckAvailable(mDD7), "QueryInterface IID_IDirect3D7");
        mD3D7 = true;
        mResultImage.Create(100, 100);
        int32_t result = 0;
        mD3DDevice = Platform::Device3D::Create(mDD7, 100, 100, result);
        // No device despite a code that is not negative would slip through TestDXResult and be
        // dereferenced below, so it gets an error code of its own. The textures are treated the
        // same way.
        if (!mD3DDevice && result >= 0) result = Platform::Device3DCode::kInvalidDevice;
        TestDXResult(result, "CreateDevice");

        std::vector<Platform::TexelFormat> offered;
        TestDXResult(mD3DDevice->EnumTextureFormats(offered), "EnumTextureFormats");
        TextureFormat formats = TEXFMT_NONE;
        for (const auto& f : offered) formats |= TextureFormatOf(f);
        // The 32-bit format is preferred; the 16-bit one is accepted with a warning, and having
        // neither is a failure.
        TextureFormat format = TEXFMT_A8R8G8B8;
        if (!(formats & TEXFMT_A8R8G8B8)) {
            Warn("A8R8G8B8 texture format not supported.");
            if (!(formats & TEXFMT_A4R4G4B4))
                return Fail("A4R4G4B4 and A8R8G8B8 texture formats not supported.");
            format = TEXFMT_A4R4G4B4;
        }
        // Must agree with the format of the textures made below, since the upload writes 4 bytes
        // per texel when this is true and 2 when it is false.
        sTestFormatA8R8G8B8 = format == TEXFMT_A8R8G8B8;

        Platform::TexelFormat texel = MakeTexturePixelFormat(format);
        // The size matches the 64 x 64 tiles that D3DTestImage::Draw uploads.
        mTextureSurface1 = mD3DDevice->CreateTexture(64, 64, texel, result);
        if (!mTextureSurface1 && result >= 0) result = Platform::Device3DCode::kTextureCreateFailed;
        TestDXResult(result, "CreateSurface (TextureSurface1)");
        mTextureSurface2 = mD3DDevice->CreateTexture(64, 64, texel, result);
        if (!mTextureSurface2 && result >= 0) result = Platform::Device3DCode::kTextureCreateFailed;
        TestDXResult(result, "CreateSurface (TextureSurfacd2)");
    } catch (const TestException& e) {
        return Fail(e.what());
    }
    return true;
}

// True only for a stored pass made with the same version, memory limits and adapter. A stored
// failure gives false but still clears mResultsAreNew, because the outcome was already known.
bool D3DTester::ReadFromRegistry() {
    mResultsAreNew = true;
    if (!mRegKey) return false;
    auto readNumber = [&](const char* name, int32_t expected) {
        int32_t value = 0;
        return mSettings->ReadNumber(*mRegKey, name, value) && value == expected;
    };
    auto readText = [&](const char* name, std::string& text) {
        char buffer[4096];
        uint32_t size = sizeof(buffer), type = 0;
        if (!mSettings->Read(*mRegKey, name, type, buffer, size) || type != Settings::kText) return false;
        text.assign(buffer, size);
        // The texts are stored with their terminating zero, which must not become part of the
        // string.
        size_t zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        return true;
    };
    if (!readNumber("Version", 2) || !readNumber("MinVidMemory", mMinVidMemory) ||
        !readNumber("RecVidMemory", mRecVidMemory))
        return false;
    uint8_t guid[16];
    uint32_t size = sizeof(guid), type = 0;
    if (!mSettings->Read(*mRegKey, "DisplayGUID", type, guid, size) || type != Settings::kBinary ||
        size != 16 || std::memcmp(guid, mDisplayGUID, 16) != 0)
        return false;
    if (!readText("FailureReason", mFailureReason) || !readText("Warning", mWarning)) return false;
    mResultsAreNew = false;
    return mFailureReason.empty();
}

void D3DTester::WriteToRegistry() {
    if (!mRegKey) return;
    Settings& s = *mSettings;
    // The results are one change: one write of the settings.
    s.BeginBatch();
    // ReadFromRegistry expects this same number, so raising it in both places makes older results
    // count as stale.
    s.WriteNumber(*mRegKey, "Version", 2);
    s.WriteNumber(*mRegKey, "MinVidMemory", mMinVidMemory);
    s.WriteNumber(*mRegKey, "RecVidMemory", mRecVidMemory);
    s.Write(*mRegKey, "DisplayGUID", Settings::kBinary, mDisplayGUID, 16);
    s.Write(*mRegKey, "FailureReason", Settings::kText, mFailureReason.c_str(), mFailureReason.size() + 1);
    s.Write(*mRegKey, "Warning", Settings::kText, mWarning.c_str(), mWarning.size() + 1);
    s.CommitBatch();
}

bool D3DTester::FileContains(const std::string& contents, const std::string& description) {
    size_t pos = 0;
    while (pos < contents.size()) {
        size_t end = contents.find('\n', pos);
        if (end == std::string::npos) end = contents.size();
        // A line longer than 3999 characters is read as several entries.
        for (size_t start = pos; start < end; start += 3999) {
            // A line of 5000 characters gives one entry of 3999 and one of 1001. Blank entries are
            // skipped so that an empty line in the list can't count as a match.
            std::string entry = TrimWhitespace(contents.substr(start, std::min<size_t>(3999, end - start)));
            if (!entry.empty() && FindIgnoringCase(description, entry) >= 0) return true;
        }
        pos = end + 1;
    }
    return false;
}

// The refusing list comes first and wins over the accepting one. If the accepting list can be read
// it decides alone, and a card it does not name is unsupported; the driver's year matters only
// without it.
bool D3DTester::IsSupportedCard(const std::string& description) {
    std::string contents;
    if (Platform::Files::ReadFile("vhwb.dat", contents, true) && FileContains(contents, description))
        return false;
    if (Platform::Files::ReadFile("vhw.dat", contents, true)) return FileContains(contents, description);
    // Only a driver known to be old limits the cards.
    if (mDriverYear != 0 && mDriverYear < 2002)
        return FindIgnoringCase(description, "nvidia") >= 0 || FindIgnoringCase(description, "radeon") >= 0 ||
               FindIgnoringCase(description, "ati ") >= 0;
    return true;
}

// The first failing test stops the rest, so its reason is the one kept.
bool D3DTester::RunTests() {
    return TestAlphaBlend() && TestAdditiveBlend() && TestAlphaAddBlend() && TestAlphaModulatedBlend() &&
           TestClipping();
}

void D3DTester::SetBlendStates(uint32_t source, uint32_t dest, const char* sourceStep, const char* destStep) {
    Platform::Device3D& d = *mD3DDevice;
    TestDXResult(d.SetState(RenderState::AlphaBlendEnable, SV::kTrue),
                 "D3DRENDERSTATE_ALPHABLENDENABLE, TRUE");
    TestDXResult(d.SetState(RenderState::SourceBlend, source), sourceStep);
    TestDXResult(d.SetState(RenderState::DestBlend, dest), destStep);
    // Without culling, the quads are drawn whichever way their corners run.
    TestDXResult(d.SetState(RenderState::CullMode, SV::kCullNone), "D3DRENDERSTATE_CULLMODE, D3DCULL_NONE");
}

bool D3DTester::RunBlendTest(const BlendTest& t) {
    if (!mD3DDevice || !mTextureSurface1) return Fail("DXError - : no device");
    Platform::Device3D& d = *mD3DDevice;
    try {
        TestDXResult(d.BeginScene(), "");
        TestDXResult(d.Clear(0xFF000000u), "Clear");
        SetBlendStates(t.source, t.dest, t.sourceStep, t.destStep);
        if (t.modulate)
            TestDXResult(d.SetState(RenderState::AlphaOp, SV::kModulate), "D3DTSS_ALPHAOP, D3DTOP_MODULATE");
        // The first picture is drawn over black to give a known background, and the second is
        // blended onto it with the same states.
        D3DTestImage picture(64, 64);
        picture.FillRect(0, 0, 64, 64, t.firstPicture);
        picture.Draw(d, *mTextureSurface1, 0, 0, t.firstColor);
        picture.FillRect(0, 0, 64, 64, t.secondPicture);
        picture.Draw(d, *mTextureSurface1, 0, 0, t.secondColor);
        // The scene is ended before the target is read, so that the drawing is complete.
        d.EndScene();
        CopyPrimary();
    } catch (const TestException& e) {
        d.EndScene();
        return Fail(e.what());
    }
    int32_t mismatches = 0;
    // Ten by ten pixels at the corner are enough, as the quads cover 64 x 64. A colour out of
    // tolerance is a failure; small differences within the block only give a warning.
    bool uniform = mResultImage.CompareToColor(t.expected, mismatches, 10, 10);
    if (mismatches > 0) return Fail(t.failure);
    if (!uniform) return Warn(t.warning);
    return true;
}

// Red with alpha 0x80 over opaque blue: red is 255 x 128 / 255 = 128 and blue 255 x 127 / 255 =
// 127. Against the expected 0x7F and 0x7F the distance is 1, far below the tolerance.
bool D3DTester::TestAlphaBlend() {
    return RunBlendTest(
        {SV::kBlendSrcAlpha, SV::kBlendInvSrcAlpha, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA",
         "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA", false, 0xFF0000FFu, 0xFFFFFFFFu, 0x80FF0000u,
         0xFFFFFFFFu, 0xFF7F007Fu, "Alpha blend Not Supported", "Alpha blend test not uniform."});
}

// Both pictures add up from black: 0x40 + 0x40 = 0x80 in each channel. If the second replaced the
// first, 0x40 would remain, and the distance of 3 x 64 x 64 = 12288 would fail.
bool D3DTester::TestAdditiveBlend() {
    return RunBlendTest({SV::kBlendOne, SV::kBlendOne, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE",
                         "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE", false, 0xFF404040u, 0xFFFFFFFFu,
                         0xFF404040u, 0xFFFFFFFFu, 0xFF808080u, "Additive blend not supported.",
                         "Additive blend test not uniform."});
}

// The second picture is scaled by its alpha before it is added: 0x80 x 0x80 / 0xFF is about 0x40,
// which with the 0x40 below gives 0x80. With the alpha ignored the sum would be 0xC0.
bool D3DTester::TestAlphaAddBlend() {
    return RunBlendTest({SV::kBlendSrcAlpha, SV::kBlendOne, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA",
                         "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE", false, 0xFF404040u, 0xFFFFFFFFu,
                         0x80808080u, 0xFFFFFFFFu, 0xFF808080u, "AlphaAdd blend not supported.",
                         "AlphaAdd blend test not uniform."});
}

// The blend of TestAlphaBlend, but with the picture opaque and the alpha 0x80 in the vertex
// colour. Only multiplying the two alphas gives the half mix; if the vertex alpha were ignored,
// the result would be pure red.
bool D3DTester::TestAlphaModulatedBlend() {
    return RunBlendTest({SV::kBlendSrcAlpha, SV::kBlendInvSrcAlpha,
                         "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA",
                         "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA", true, 0xFF0000FFu, 0xFFFFFFFFu,
                         0xFFFF0000u, 0x80FFFFFFu, 0xFF7F007Fu, "AlphaModulated blend not supported.",
                         "AlphaModulated blend test not uniform."});
}

bool D3DTester::TestClipping() {
    if (!mD3DDevice || !mTextureSurface1) return Fail("DXError - : no device");
    Platform::Device3D& d = *mD3DDevice;
    try {
        TestDXResult(d.BeginScene(), "");
        TestDXResult(d.Clear(0xFF000000u), "Clear");
        SetBlendStates(SV::kBlendSrcAlpha, SV::kBlendInvSrcAlpha,
                       "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA",
                       "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA");
        D3DTestImage picture(64, 64);
        picture.FillStripes();
        // Two columns and two rows lie off the target, so its column 0 has to show picture column
        // 2. The shift is even, so black stripes still fall on even columns, and an error of one
        // pixel would swap black and white.
        picture.Draw(d, *mTextureSurface1, -2, -2, 0xFFFFFFFFu);
        d.EndScene();
        CopyPrimary();
    } catch (const TestException& e) {
        d.EndScene();
        return Fail(e.what());
    }
    // 62 is what remains of 64 after the two clipped away. Stripes in the wrong place only cause a
    // warning, so this test fails only on a device error.
    if (mResultImage.CountStripeErrors(62, 62, 0, 0) > 0) Warn("Clip problem detected.");
    return true;
}

void D3DTester::CopyPrimary() {
    Platform::TargetPixels target;
    TestDXResult(mD3DDevice->ReadTarget(target), "CopyPrimary Lock");
    const Platform::PixelFormat& f = target.format;
    if (f.bits == 24) throw TestException("Can't test 24-bit mode.");
    if (f.bits != 32 && f.bits != 16) throw TestException("Invalid Color Depth");
    // Moves a channel so that the top bit of its mask lands on bit top. For a 16-bit red mask
    // 0xF800 the top bit is 15, so the value moves up by 8 to reach bit 23. The low bits stay
    // zero: full 5-bit red reads as 0xF8, within the tolerance of the comparisons.
    auto place = [](uint32_t value, uint32_t mask, int32_t top) {
        uint32_t v = value & mask;
        int32_t high = HighestBit(mask);
        return high < top ? v << (top - high) : v >> (high - top);
    };
    // Only the area common to both is copied; the rest of the result image keeps its pixels.
    int32_t w = std::min(mResultImage.mWidth, target.width),
            h = std::min(mResultImage.mHeight, target.height);
    int32_t bytes = f.bits / 8;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = target.bits.data() + size_t(y) * size_t(target.pitch);
        for (int32_t x = 0; x < w; ++x) {
            // Starts at zero because a 16-bit pixel fills just two of the four bytes.
            uint32_t p = 0;
            std::memcpy(&p, row + size_t(x) * size_t(bytes), size_t(bytes));
            uint32_t c = 0xFF000000u | (place(p, f.redMask, 23) & 0xFF0000) |
                         (place(p, f.greenMask, 15) & 0xFF00) | (place(p, f.blueMask, 7) & 0xFF);
            mResultImage.SetPixel(x, y, c);
        }
    }
}

}  // namespace Tovi
