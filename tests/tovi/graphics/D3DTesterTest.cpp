/*
 * Runs D3DTester's hardware test on recording devices and checks the failure reason, the warning
 * and whether the results are new. The tester draws small scenes and reads the target back, and a
 * paint callback supplies the pixels it reads, so a test can play a good or a faulty card. Results
 * are kept in a settings file under a temporary directory. Using one directory for several runs
 * exercises the cache, while a fresh one forces a full test.
 */
#include <gtest/gtest.h>

#include <sys/time.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "Device3DFixture.h"
#include "support/TempDir.h"
#include "tovi/graphics/D3DTester.h"
#include "tovi/platform/Settings.h"

namespace Tovi {
namespace {

using Platform::RecordingDevice3D;
using ZuboTest::PaintLikeTheDevice;
using ZuboTest::ScopedRecordingDevices;
namespace SV = Platform::StateValue;

// Runs the tester against one settings store and keeps the outcome. The tester itself ends with
// each Run, so its results are copied here. Devices and store are held by reference and have to
// outlive this object.
struct TesterRun {
    TesterRun(ScopedRecordingDevices& d, ZuboTest::TempDir& s, int32_t min = 6, int32_t rec = 14)
        : devices(d), store(s), minimum(min), recommended(rec) {}
    ScopedRecordingDevices& devices;
    ZuboTest::TempDir& store;
    int32_t minimum, recommended;
    std::string failure, warning;
    bool resultsAreNew = false;
    int drawn = 0;

    void Run(ZuboTest::DisplayApp& app) {
        D3DTester tester(&app, app.mRegistryKey);
        // Pointing the tester at a file in the store lets a later Run find the results of an
        // earlier one and keeps the machine's own settings out of the test.
        tester.mSettings = std::make_unique<Platform::Settings>(store / "machine.settings");
        tester.SetVidMemoryConstraints(minimum, recommended);
        Platform::Display display(nullptr);
        drawn = 0;
        // The callbacks hold this object's address and stay installed after Run, so no device may
        // be created through them once the object is gone.
        devices.adjust = [this](RecordingDevice3D& d) {
            d.keepTexels = true;
            d.paint = [this](RecordingDevice3D& dev, Platform::TargetPixels& out) {
                // Counts the times the target is painted. It stays 0 when the cache answers or the
                // test stops before drawing.
                ++drawn;
                PaintLikeTheDevice(dev, out, 0);
            };
        };
        tester.TestHardware(nullptr, &display);
        failure = tester.mFailureReason;
        warning = tester.mWarning;
        resultsAreNew = tester.mResultsAreNew;
    }
};

// The caller owns the returned app; the tests here put it straight into a unique_ptr.
ZuboTest::DisplayApp* NewApp() {
    auto* app = new ZuboTest::DisplayApp();
    app->mRegistryKey = "Ombrix\\Zubo";
    return app;
}

// Walks one store through a first run, a repeat, changed limits, another adapter, a stored failure
// and no settings key. Each step builds on what the one before it stored, so their order matters.
TEST(D3DTesterTest, ResultsAreCachedPerAdapterAndLimits) {
    ZuboTest::ScopedRoots roots;
    ZuboTest::TempDir store;
    ScopedRecordingDevices devices;
    std::unique_ptr<ZuboTest::DisplayApp> app(NewApp());
    TesterRun run(devices, store);
    run.Run(*app);
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.warning, "");
    EXPECT_TRUE(run.resultsAreNew);
    EXPECT_EQ(run.drawn, 5);  // the five tests each read the target back

    // The same machine again: the cache answers, nothing is drawn.
    run.Run(*app);
    EXPECT_EQ(run.drawn, 0);
    EXPECT_FALSE(run.resultsAreNew);
    EXPECT_EQ(run.failure, "");

    // Other limits: the test runs again.
    run.recommended = 16;
    run.Run(*app);
    EXPECT_EQ(run.drawn, 5);
    EXPECT_TRUE(run.resultsAreNew);

    // Another adapter: again.
    Platform::Device3D::AdapterInfo other;
    other.description = "Other card";
    other.accelerated = true;
    other.identifier[0] = 99;
    // 256ll << 20 is 256 MB in bytes, far above the recommended 16, so no memory warning gets in
    // the way and just the adapter has changed.
    devices.SetAdapter(other, 256ll << 20);
    run.Run(*app);
    EXPECT_EQ(run.drawn, 5);

    // A stored failure: the whole test again at every start, results not new.
    Platform::Settings(store / "machine.settings")
        .WriteText("SOFTWARE\\Ombrix\\Zubo\\Test3D", "FailureReason", std::string("Earlier failure") + '\0');
    run.Run(*app);
    EXPECT_EQ(run.drawn, 5);
    EXPECT_FALSE(run.resultsAreNew);
    EXPECT_EQ(run.failure, "");
    // Starts non-empty, so that a read that leaves it untouched cannot pass for the cleared
    // reason.
    std::string stored = "x";
    Platform::Settings(store / "machine.settings")
        .ReadText("SOFTWARE\\Ombrix\\Zubo\\Test3D", "FailureReason", stored);
    EXPECT_EQ(stored, "");

    // No settings key: every start tests, and the results are new.
    app->mRegistryKey.clear();
    run.Run(*app);
    EXPECT_EQ(run.drawn, 5);
    EXPECT_TRUE(run.resultsAreNew);
}

// Too little memory for the minimum is a failure and stops the test before it draws. Too little
// for the recommended amount is just a warning, as is a query that fails, and the five tests still
// run.
TEST(D3DTesterTest, VideoMemoryDecidesFailureOrWarning) {
    ZuboTest::ScopedRoots roots;
    ZuboTest::ScopedDisplayFormat format(Platform::Display::FormatX8R8G8B8());
    // At 32 bits per pixel this desktop takes 1024 x 768 x 4 bytes, exactly 3 MB, which counts
    // towards the card's memory. With 200 MB free the sum is 203, which passes a limit of 203 and
    // misses one of 204.
    Platform::Display::SetDesktopForTesting(1024, 768, 60);
    struct Case {
        // The free memory in bytes, or an error code in its place when the query is to fail.
        int64_t memory;
        int32_t minimum, recommended;
        const char* failure;
        const char* warning;
        int drawn;
    } cases[] = {
        {200ll << 20, 203, 203, "", "", 5},  // 200 + 3 MB of desktop = 203
        {200ll << 20, 6, 204, "", "Low video memory.", 5},
        {200ll << 20, 204, 300, "Not enough video memory.", "", 0},
        {Platform::Device3DCode::kNoHardware, 6, 14, "", "GetAvailableVidMem failed: DDERR_NODIRECTDRAWHW",
         5},
        // A graphics driver that does not tell its memory.
        {Platform::Device3DCode::kUnsupported, 6, 14, "", "GetAvailableVidMem failed: DDERR_UNSUPPORTED", 5},
    };
    for (const Case& c : cases) {
        // A store for each case, so that no result of an earlier case can answer from the cache.
        ZuboTest::TempDir store;
        ScopedRecordingDevices devices;
        Platform::Device3D::AdapterInfo adapter;
        adapter.description = "Card";
        devices.SetAdapter(adapter, c.memory);
        std::unique_ptr<ZuboTest::DisplayApp> app(NewApp());
        TesterRun run(devices, store, c.minimum, c.recommended);
        run.Run(*app);
        EXPECT_EQ(run.failure, c.failure) << c.minimum;
        EXPECT_EQ(run.warning, c.warning) << c.minimum;
        EXPECT_EQ(run.drawn, c.drawn) << c.minimum;
        EXPECT_TRUE(run.resultsAreNew);
    }
}

TEST(D3DTesterTest, AWarningSurvivesAStoredFailure) {
    ZuboTest::ScopedRoots roots;
    ZuboTest::TempDir store;
    ScopedRecordingDevices devices;
    std::unique_ptr<ZuboTest::DisplayApp> app(NewApp());
    TesterRun run(devices, store, 6, 500);
    // Leaves a complete result in the store. The writes below then change its reason and warning,
    // so the next run finds a full record with a failure.
    run.Run(*app);
    EXPECT_EQ(run.warning, "Low video memory.");
    // A complete stored result with a failure is read and then set aside;
    // the memory warning of this start stays.
    Platform::Settings(store / "machine.settings")
        .WriteText("SOFTWARE\\Ombrix\\Zubo\\Test3D", "FailureReason", std::string("Old") + '\0');
    Platform::Settings(store / "machine.settings")
        .WriteText("SOFTWARE\\Ombrix\\Zubo\\Test3D", "Warning", std::string("Stored warning") + '\0');
    run.Run(*app);
    EXPECT_EQ(run.failure, "");
    // The stored warning must neither replace this text nor be added to it.
    EXPECT_EQ(run.warning, "Low video memory.");
}

// Creates a driver file last modified in the middle of the given year, which has to be 1970 or
// later. The middle is far enough from both ends that no time zone can move the date into another
// year.
void SetYear(const std::filesystem::path& path, int year) {
    // The temporary stream closes at the end of this statement. The write is then finished before
    // utimes runs and cannot set the date back to now.
    std::ofstream(path) << "driver";
    // Mid-year, UTC.
    int64_t days = 0;
    // Taking every fourth year as a leap year is right from 1970 to 2099, since 2000 was one. For
    // 2001 this gives 31 x 365 + 8 = 11323 days.
    for (int y = 1970; y < year; ++y) days += (y % 4 == 0) ? 366 : 365;
    struct timeval times[2];
    times[0].tv_sec = times[1].tv_sec = time_t((days + 180) * 86400);
    times[0].tv_usec = times[1].tv_usec = 0;
    utimes(path.c_str(), times);
}

// Decides from the card's name, its driver's date and two optional lists whether to warn of an
// unsupported card. A 2001 driver is too old except for certain makers, and the Flatiron case
// shows that a maker's letters inside a longer word do not count.
TEST(D3DTesterTest, CardListsAndDriverDates) {
    struct Case {
        const char* description;
        int driverYear;  // 0: no driver file
        // Content of the list of accepted cards, or nullptr for no file. When it exists, one of
        // its entries has to occur in the description. Case, surrounding blanks and carriage
        // returns do not matter, so "  foo graph  " accepts "Foo Graphics".
        const char* vhw;
        // Content of the list of rejected cards, or nullptr for no file. A match here outweighs
        // one in the accepted list: "foo" accepts the card, but "GRAPHICS" still rejects it.
        const char* vhwb;
        bool supported;
    } cases[] = {
        {"Foo Graphics", 2001, nullptr, nullptr, false},
        {"ATI Rage", 2001, nullptr, nullptr, true},
        {"NVIDIA GeForce", 2001, nullptr, nullptr, true},
        {"Flatiron 9000", 2001, nullptr, nullptr, false},
        {"Foo Graphics", 2003, nullptr, nullptr, true},
        {"ATI Rage", 2003, nullptr, nullptr, true},
        {"Foo Graphics", 0, nullptr, nullptr, true},  // unknown date is not old
        {"Foo Graphics", 2003, "bar\n  foo graph  \n", nullptr, true},
        {"Foo Graphics", 2003, "bar\r\nbaz\r\n", nullptr, false},
        {"Foo Graphics", 2003, "foo\n", "  GRAPHICS\n", false},
        {"Foo Graphics", 2001, nullptr, "baz\n\n", false},
        {"ATI Rage", 2001, nullptr, "baz\n", true},
    };
    for (const Case& c : cases) {
        ZuboTest::ScopedRoots roots;
        ZuboTest::TempDir store;
        // The two lists are read from different places: the accepted cards from the content root,
        // the rejected ones from the user root.
        if (c.vhw) roots.content.Write("vhw.dat", c.vhw);
        if (c.vhwb) roots.user.Write("vhwb.dat", c.vhwb);
        ScopedRecordingDevices devices;
        Platform::Device3D::AdapterInfo adapter;
        adapter.description = c.description;
        adapter.accelerated = true;
        // With year 0 the adapter names no driver file, so there is no date to judge.
        if (c.driverYear) {
            adapter.driver = (store / "driver.so").string();
            SetYear(store / "driver.so", c.driverYear);
        }
        devices.SetAdapter(adapter, 256ll << 20);
        std::unique_ptr<ZuboTest::DisplayApp> app(NewApp());
        TesterRun run(devices, store);
        run.Run(*app);
        std::string unsupported = std::string("Unsupported video card: ") + c.description;
        // An unsupported card is reported as a warning and leaves the failure reason empty.
        EXPECT_EQ(run.warning, c.supported ? "" : unsupported) << c.description << " " << c.driverYear;
        EXPECT_EQ(run.failure, "");
    }
    // A line longer than 3999 characters is read as several entries.
    EXPECT_TRUE(D3DTester::FileContains(std::string(3999, 'y') + "abc\n", "xxabc"));
    EXPECT_FALSE(D3DTester::FileContains(std::string(3996, 'y') + "abc\n", "xxabc"));
}

// Feeds the tester wrong pixels or an unusual target format and checks whether it fails or warns.
// It builds the tester itself, because TesterRun::Run would install its own paint callback over
// the one of the case.
TEST(D3DTesterTest, BlendResultsAreClassified) {
    ZuboTest::ScopedRoots roots;
    struct Case {
        const char* name;
        std::function<void(RecordingDevice3D&, Platform::TargetPixels&)> paint;
        const char* failure;
        const char* warning;
    } cases[] = {
        {"pure red",
         [](RecordingDevice3D& d, Platform::TargetPixels& out) {
             d.draws.clear();
             // The bound i + 3 keeps the four-byte copy inside the buffer. The bytes are blue,
             // green, red, alpha, which makes opaque red, and the length is given because the
             // literal contains zeros.
             for (size_t i = 0; i + 3 < out.bits.size(); i += 4)
                 std::memcpy(&out.bits[i], "\x00\x00\xFF\xFF", 4);
         },
         "Alpha blend Not Supported", ""},
        {"off by one in the first test",
         [](RecordingDevice3D& d, Platform::TargetPixels& out) {
             // The read in progress is already in the call list, so the count is 1 during the
             // first test. That one gets altered pixels and the others exact ones, which is enough
             // for the warning.
             PaintLikeTheDevice(d, out,
                                std::count(d.calls.begin(), d.calls.end(), "ReadTarget") == 1 ? 3 : 0);
         },
         "", "Alpha blend test not uniform."},
        {"24 bits",
         [](RecordingDevice3D& d, Platform::TargetPixels&) {
             d.targetFormat = {24, 0xFF0000, 0xFF00, 0xFF};
         },
         "Can't test 24-bit mode.", ""},
    };
    for (const Case& c : cases) {
        ZuboTest::TempDir store;
        ScopedRecordingDevices devices;
        std::unique_ptr<ZuboTest::DisplayApp> app(NewApp());
        D3DTester tester(app.get(), app->mRegistryKey);
        tester.mSettings = std::make_unique<Platform::Settings>(store / "machine.settings");
        tester.SetVidMemoryConstraints(6, 14);
        Platform::Display display(nullptr);
        devices.adjust = [&](RecordingDevice3D& d) {
            d.keepTexels = true;
            // The format has to be set when the device is made, since the paint callback does not
            // run until a read. The case is found by its name, so renaming it would drop this.
            if (std::string(c.name) == "24 bits") d.targetFormat = {24, 0xFF0000, 0xFF00, 0xFF};
            d.paint = c.paint;
        };
        tester.TestHardware(nullptr, &display);
        EXPECT_EQ(tester.mFailureReason, c.failure) << c.name;
        EXPECT_EQ(tester.mWarning, c.warning) << c.name;
    }
}

// A device call that fails ends the test with a reason that names the step and the error code. The
// second half covers a device without the preferred texture format, which is a warning and not a
// failure.
TEST(D3DTesterTest, DeviceFailuresNameTheirStep) {
    ZuboTest::ScopedRoots roots;
    struct Case {
        const char* call;
        const char* failure;
    } cases[] = {{"CreateTexture", "DXError - CreateSurface (TextureSurface1): D3DERR_INVALID_DEVICE"},
                 {"Clear", "DXError - Clear: D3DERR_INVALID_DEVICE"},
                 {"ReadTarget", "DXError - CopyPrimary Lock: D3DERR_INVALID_DEVICE"}};
    for (const Case& c : cases) {
        ZuboTest::TempDir store;
        ScopedRecordingDevices devices;
        devices.adjust = [&](RecordingDevice3D& d) {
            // The case names the device call that is to fail. The expected text names the tester's
            // own step, such as "CopyPrimary Lock" for ReadTarget.
            d.failures[c.call] = Platform::Device3DCode::kInvalidDevice;
        };
        std::unique_ptr<ZuboTest::DisplayApp> app(NewApp());
        D3DTester tester(app.get(), app->mRegistryKey);
        tester.mSettings = std::make_unique<Platform::Settings>(store / "machine.settings");
        Platform::Display display(nullptr);
        tester.TestHardware(nullptr, &display);
        EXPECT_EQ(tester.mFailureReason, c.failure) << c.call;
        // A test that broke off on an error still counts as newly run.
        EXPECT_TRUE(tester.mResultsAreNew);
    }
    // Without A8R8G8B8 the test textures are A4R4G4B4, with a warning.
    ZuboTest::TempDir store;
    ScopedRecordingDevices devices;
    devices.adjust = [](RecordingDevice3D& d) {
        d.formats = {Platform::TexelFormat::A4R4G4B4()};
        d.paint = [](RecordingDevice3D& dev, Platform::TargetPixels&) { dev.draws.clear(); };
    };
    std::unique_ptr<ZuboTest::DisplayApp> app(NewApp());
    D3DTester tester(app.get(), app->mRegistryKey);
    tester.mSettings = std::make_unique<Platform::Settings>(store / "machine.settings");
    Platform::Display display(nullptr);
    // Init is called directly, so the format flag and the texture can be looked at as soon as
    // set-up is done.
    ASSERT_TRUE(tester.Init(nullptr, &display));
    EXPECT_EQ(tester.mWarning, "A8R8G8B8 texture format not supported.");
    EXPECT_FALSE(D3DTester::sTestFormatA8R8G8B8);
    EXPECT_EQ(tester.mTextureSurface1->Format(), Platform::TexelFormat::A4R4G4B4());
    // The flag is static and shared by all testers in the process, so it is put back for the tests
    // that run later.
    D3DTester::sTestFormatA8R8G8B8 = true;
}

}  // namespace
}  // namespace Tovi
