/*
 * Checks what ToviApp adds to its base application: the update check, stored settings, build
 * texts, crash information and the advertisement on exit. Most tests build an application, set its
 * time source, registry key or members by hand, and then call one step directly instead of running
 * the main loop. The fixture points the settings at a temporary folder, so nothing is read from or
 * written to the user's own. The last test differs: it crashes a forked child on purpose and reads
 * back what the report command received.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Eventually.h"
#include "support/TempDir.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/app/ToviApp.h"
#include "tovi/online/CrashReporter.h"
#include "tovi/online/InternetManager.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/ManualClock.h"

using Tovi::ToviApp;

namespace {

// Answers the advertisement query from hasAd and counts the showings. asked becomes true when the
// query came with kind 1 and the second argument set.
class FakeInternet : public Tovi::InternetManager {
public:
    bool HasPopupAd(int kind, bool alsoFlagged) override {
        asked = kind == 1 && alsoFlagged;
        return hasAd;
    }
    void ShowPopupAd() override { ++shown; }
    bool hasAd = true, asked = false;
    int shown = 0;
};

class ProductLayerTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("ZUBO_CONFIG_DIR", config.Path().c_str(), 1); }
    ZuboTest::TempDir config;
    ZuboTest::ScopedRoots roots;
};

TEST_F(ProductLayerTest, UpdateCheckIsDueAfterSevenDaysOrAnUncleanEnd) {
    // A fixed time lets the cases sit exactly on the limit: 7 * 86400 = 604800 seconds is not yet
    // due, one second more is.
    const uint32_t now = 1700000000;
    struct Case {
        const char* name;
        bool dontUpdateStored, dontUpdateProperty, clean;
        int64_t lastCheck;  // -1: none stored
        // A last check one second in the future is due as well: the unsigned 32-bit difference
        // wraps to 4294967295, far above 604800.
        bool due;
    } cases[] = {
        {"604800 s ago", false, false, true, now - 604800, false},
        {"604801 s ago", false, false, true, now - 604801, true},
        {"never recorded: now", false, false, true, -1, false},
        {"time 0", false, false, true, 0, true},
        {"unclean end", false, false, false, now, true},
        {"stored don't-update after a crash", true, false, false, 0, false},
        {"property don't-update after a crash", false, true, false, 0, false},
        {"clock set back wraps", false, false, true, now + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToviApp app;
        app.mUnixTimeSource = [&] { return int64_t(now); };
        // The cases share one settings folder, so each uses a key of its own; otherwise values
        // stored by one case would be found by the next.
        app.mRegistryKey = std::string("Ombrix\\Update\\") + c.name;
        if (c.dontUpdateStored) app.RegistryWriteInteger("DontUpdate", 1);
        if (c.dontUpdateProperty) app.SetBoolProperty("DontUpdate", true);
        // With nothing stored, LoadSettings takes the present time as the last check, so the
        // difference is 0 and no check is due.
        if (c.lastCheck >= 0)
            app.RegistryWriteInteger("LastVerCheckQueryTime", int32_t(uint32_t(c.lastCheck)));
        // A mark still standing at the next start means the last run did not end normally. That
        // makes a check due at once, unless either DontUpdate setting forbids it.
        if (!c.clean) app.RegistryWriteInteger("InProgress", 1);
        app.LoadSettings();
        EXPECT_EQ(app.ShouldCheckForUpdate(), c.due);
    }
}

TEST_F(ProductLayerTest, SettingsRoundTripAndPropertiesWin) {
    ToviApp app;
    app.mUnixTimeSource = [] { return int64_t(1234); };
    app.mRegistryKey = "Ombrix\\Settings";
    app.RegistryWriteString("ReferId", "stored");
    // Set beside a different stored value, so the check below shows that the property wins.
    app.SetStringProperty("ReferId", L"partner");
    app.LoadSettings();
    EXPECT_EQ(app.mReferId, "partner");
    EXPECT_EQ(app.mLastVerCheckQueryTime, 1234u);  // absent: now
    app.mUnixTimeSource = [] { return int64_t(5678); };
    // Takes the new time of 5678 into the member; SaveSettings then writes it to the registry.
    app.RecordUpdateCheckTime();
    app.SaveSettings();
    int32_t stored = 0;
    EXPECT_TRUE(app.RegistryReadInteger("LastVerCheckQueryTime", stored));
    EXPECT_EQ(stored, 5678);
}

TEST_F(ProductLayerTest, BuildTextsParse) {
    std::string shipped = ToviApp::BuildText();
    // The field is 80 characters: 8 digits for the build number and 72 characters for the date.
    ASSERT_EQ(shipped.size(), 80u);
    EXPECT_EQ(shipped.substr(0, 8), "00000000");
    EXPECT_EQ(shipped.find('\0'), std::string::npos);  // the placeholder fills the field
    EXPECT_EQ(ToviApp::ParseBuildNumber(shipped.data(), shipped.size()), 0);
    EXPECT_EQ(ToviApp::ParseBuildDate(shipped.data(), shipped.size()), "");
    EXPECT_EQ(ToviApp::SignatureBuildText(), std::string(80, '\0'));

    // The rest of the array is filled with zero bytes, and the date ends at the first of them.
    char patched[80] = "00001234Mar 3 2008";
    EXPECT_EQ(ToviApp::ParseBuildNumber(patched, 80), 1234);
    EXPECT_EQ(ToviApp::ParseBuildDate(patched, 80), "Mar 3 2008");
    // A character that is not a digit, or fewer than 8 characters, gives build number 0 and not
    // the digits read so far.
    EXPECT_EQ(ToviApp::ParseBuildNumber("12x45678", 8), 0);
    EXPECT_EQ(ToviApp::ParseBuildNumber("1234", 4), 0);
    std::string full(80, 'A');
    full.replace(0, 8, "00000009");
    EXPECT_EQ(ToviApp::ParseBuildDate(full.data(), 80), std::string(72, 'A'));  // no zero byte

    ToviApp app;
    EXPECT_EQ(app.mBuildNum, 0);
    EXPECT_EQ(app.mCompanyName, "Ombrix");
    EXPECT_EQ(app.mDemoFileName, "ombrix.dmo");
    EXPECT_EQ(Tovi::gToviAppProduct, &app);
}

TEST_F(ProductLayerTest, CrashInfoText) {
    Tovi::Platform::ManualClock clock(1000);
    // Installed before the application exists, so its load time comes from this clock and the
    // elapsed time is exactly what Advance adds.
    Tovi::Platform::Clock::Install(&clock);
    {
        ToviApp app;
        app.mProductName = "Zubo";
        app.mProductVersion = "1.2";
        app.mWindowed = false;
        app.mMainThreadNumber = 0xBEEF;
        // 3723 seconds = 3600 + 2 * 60 + 3, shown as 01:02:03.
        clock.Advance(3723000);  // 1 h 2 min 3 s
        const std::string base =
            "Product: Zubo\r\nVersion: 1.2\r\nTime Loaded: 01:02:03\r\nFullscreen: Yes\r\n"
            "Primary ThreadId: BEEF\r\n";
        // The qualified name calls the base version, whose lines the product's version must begin
        // with. The ReferId line appears once mReferId is not empty.
        EXPECT_EQ(app.ToviAppBase::GetCrashInfoText(), base);
        EXPECT_EQ(app.GetCrashInfoText(), base + "Build Num: 0\r\nBuild Date: \r\n");
        app.mReferId = "shop42";
        app.mWindowed = true;
        EXPECT_EQ(app.GetCrashInfoText(),
                  "Product: Zubo\r\nVersion: 1.2\r\nTime Loaded: 01:02:03\r\nFullscreen: No\r\n"
                  "Primary ThreadId: BEEF\r\nBuild Num: 0\r\nBuild Date: \r\nReferId: shop42\r\n");
        EXPECT_EQ(app.GetExtraReportText(), "");
    }
    // The clock is a local of this test, so it is taken out before it goes out of scope, and after
    // the application that used it has ended.
    Tovi::Platform::Clock::Install(nullptr);
}

TEST_F(ProductLayerTest, ExitAdvertisementFollowsTheFlagsAndTheRandomParity) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Tovi::SeedRandom(seed);
        // Draws the first number of the seed just to learn its parity; the advertisement is
        // expected on an even one.
        bool even = Tovi::RandomInt() % 2 == 0;
        // Variant 0 leaves everything allowed. The others each hold one reason against the
        // advertisement: the flag, a page opened on the way out, or none on offer.
        for (int variant = 0; variant < 4; ++variant) {
            SCOPED_TRACE(std::to_string(seed) + "/" + std::to_string(variant));
            ToviApp app;
            auto* internet = new FakeInternet;
            // The application's own manager is freed before the fake takes its place; the test
            // does not delete the fake itself.
            delete app.mInternetManager;
            app.mInternetManager = internet;
            if (variant == 1) app.mNoExitAd = true;  // screen-saver mode sets it
            if (variant == 2) {
                // A page opened with shut-down-when-opened.
                app.mShutdownWhenUrlOpened = true;
                app.OnUrlOpened("http://example.com/");
            }
            if (variant == 3) internet->hasAd = false;
            // Seeded again right before AfterRun, so its first draw repeats the one whose parity
            // was read above, whatever was drawn in between.
            Tovi::SeedRandom(seed);
            app.AfterRun();
            EXPECT_EQ(internet->shown, variant == 0 && even ? 1 : 0);
            if (variant == 0) {
                EXPECT_TRUE(internet->asked);
            }
        }
    }
}

TEST_F(ProductLayerTest, InitGivesTheCrashReporterItsTexts) {
    ToviApp app;
    // A property replaces the built-in text; the other texts keep their defaults.
    app.SetStringProperty("PLEASE_HELP", L"Tell us more");
    app.mQuit = true;  // the base initialisation stops at once
    app.Init();
    EXPECT_EQ(Tovi::CrashReporter::PleaseHelpText(), L"Tell us more");
    EXPECT_EQ(Tovi::CrashReporter::ConnectFailedText().substr(0, 36),
              L"Failed to connect to Ombrix servers.");
    EXPECT_NE(Tovi::CrashReporter::ErrorText().find(L"support@ombrix.example."), std::wstring::npos);
    EXPECT_EQ(Tovi::CrashReporter::ReportHost(), "");  // no server unless the settings name one
}

// A product as the game makes one: its name set by its own constructor, and
// fields of its own for the crash upload.
class NamedProduct : public ToviApp {
public:
    // Runs after the base constructor has finished, so the name can reach the crash reporter only
    // if it is read later than that.
    NamedProduct() { mProductName = "Brightpeg"; }
    void AddReportFields(std::map<std::string, std::string>& fields) override {
        ToviApp::AddReportFields(fields);
        fields["level"] = "meadow_1";
        fields["mode"] = "adventure";
    }
};

// Gives an empty string when the file cannot be opened, which lets a caller poll for a file that
// is yet to appear. Binary mode keeps zero bytes and line ends as they are.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ProductLayerTest, ACrashDuringStartUpCarriesTheProductsTextsAndFields) {
    ZuboTest::TempDir dir;
    const std::filesystem::path started = dir / "started";
    // The crash ends its process, so it happens in a child and the test reads the outcome from
    // outside.
    pid_t pid = fork();
    if (pid == 0) {
        // The report mode's command writes down its arguments (each ended by a NUL byte).
        Tovi::CrashReporter::SetReportCommandPrefix(
            {"/bin/sh", "-c", "printf '%s\\000' \"$@\" > \"" + started.string() + "\"", "sh"});
        // Status 3 is a normal exit, so a failed Install shows up below as a child that was not
        // ended by a signal.
        if (!Tovi::CrashReporter::Install((dir / "crash.txt").string(), "/proc/self/exe")) _exit(3);
        Tovi::Platform::CommandLine::Set(std::vector<std::string>{"zubo", "-crash"});
        NamedProduct app;
        app.Init();  // reads the command line: the access violation
        // Reached if Init does not crash. _exit leaves without running the test program's own
        // clean-up a second time in the child.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    std::string text;
    // The report command runs apart from the child and may write its file after waitpid has
    // returned, so the file is polled.
    ZuboTest::Eventually([&] { return !(text = ReadAll(started)).empty(); });
    std::vector<std::string> args;
    std::istringstream lines(text);
    // Splitting at zero bytes keeps spaces, line breaks and empty arguments intact.
    for (std::string line; std::getline(lines, line, '\0');) args.push_back(line);
    Tovi::CrashReporter::ReportModeSettings settings;
    ASSERT_TRUE(Tovi::CrashReporter::ParseReportModeArguments(args, settings)) << text;
    EXPECT_EQ(settings.product, "Brightpeg");
    EXPECT_TRUE(settings.hadApplication);
    EXPECT_NE(settings.errorText.find(L"support@ombrix.example."), std::wstring::npos);
    EXPECT_EQ(settings.connectFailedText.substr(0, 36), L"Failed to connect to Ombrix servers.");
    // The maps must match exactly: besides the product's two fields, the base version adds none
    // here.
    EXPECT_EQ(settings.fields, (std::map<std::string, std::string>{{"level", "meadow_1"}, {"mode", "adventure"}}));
    EXPECT_NE(ReadAll(dir / "crash.txt").find("\r\nProduct: Brightpeg\r\n"), std::string::npos);
}

}  // namespace
