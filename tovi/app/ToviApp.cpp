#include "tovi/app/ToviApp.h"

#include <array>
#include <cstdio>
#include <thread>

#include "tovi/core/AllocationTracker.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/PropertiesSignature.h"
#include "tovi/core/TextUtil.h"
#include "tovi/online/CrashReporter.h"
#include "tovi/online/InternetManager.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/platform/Paths.h"

namespace Tovi {

ToviApp* gToviAppProduct = nullptr;

namespace {

constexpr size_t kBuildTextSize = 80;
constexpr uint32_t kUpdateCheckInterval = 604800;  // 7 days in seconds

// The build text and the signature build text, one after the other in the
// program's data. As shipped the first holds build number 0 and a run of
// capitals that makes the field easy to find in the finished program file,
// where a build number and date (ended by a zero byte) are written over it;
// the second is empty.
constexpr char kPlaceholder[] =
    "00000000TOVIBUILDNUMBERANDDATEAREPATCHEDINTOTHISFIELDOFTHEFINISHEDPROGRAMFILEZZZ";
static_assert(sizeof kPlaceholder == kBuildTextSize + 1, "the placeholder fills the build text");

constexpr std::array<char, 2 * kBuildTextSize> MakeBuildInfo() {
    std::array<char, 2 * kBuildTextSize> info{};
    for (size_t i = 0; i < kBuildTextSize; ++i) info[i] = kPlaceholder[i];
    return info;
}

__attribute__((used)) std::array<char, 2 * kBuildTextSize> gBuildInfo = MakeBuildInfo();

// Read through a volatile access so that the placeholder is never folded in.
std::string ReadBuildField(size_t offset) {
    std::string text(kBuildTextSize, '\0');
    volatile const char* field = gBuildInfo.data() + offset;
    for (size_t i = 0; i < kBuildTextSize; ++i) text[i] = field[i];
    return text;
}

}  // namespace

std::string ToviApp::BuildText() {
    return ReadBuildField(0);
}
std::string ToviApp::SignatureBuildText() {
    return ReadBuildField(kBuildTextSize);
}

std::string ToviApp::VersionInfo(const std::string& productName, const std::string& version) {
    std::string build = BuildText();
    return "Product: " + productName + "\nVersion: " + version + "\nBuild Num: " +
           std::to_string(ParseBuildNumber(build.data(), build.size())) +
           "\nBuild Date: " + ParseBuildDate(build.data(), build.size()) + "\n";
}

int32_t ToviApp::ParseBuildNumber(const char* text, size_t size) {
    if (size < 8) return 0;
    int32_t number = 0;
    for (size_t i = 0; i < 8; ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

std::string ToviApp::ParseBuildDate(const char* text, size_t size) {
    if (ParseBuildNumber(text, size) == 0) return std::string();
    std::string date;
    for (size_t i = 8; i < size && text[i] != '\0'; ++i) date += text[i];
    return date;
}

ToviApp::ToviApp() {
    gToviAppProduct = this;
    mDemoFilePrefix = "ombrix";
    mDemoFileName = "ombrix.dmo";
    mCompanyName = "Ombrix";
    mInternetManager = TOVI_NEW InternetManager();
    std::string build = BuildText();
    mBuildNum = ParseBuildNumber(build.data(), build.size());
    mBuildDate = ParseBuildDate(build.data(), build.size());
}

ToviApp::~ToviApp() {
    CrashReporter::SetAppInfo(std::string());
    CrashReporter::SetAfterReportHook(nullptr);
    delete mInternetManager;
    mInternetManager = nullptr;
    if (gToviAppProduct == this) gToviAppProduct = nullptr;
}

void ToviApp::Init() {
    CrashReporter::ErrorText() = NarrowToWide(GetStringProperty(
        "UNEXPECTED_ERROR",
        "An unexpected error has occured!  Pressing 'Send Report' will send us helpful debugging "
        "information that may help us resolve this issue in the future.\r\n\r\nYou can also "
        "contact us directly at " +
            mSupportEmail + "."));
    CrashReporter::PleaseHelpText() = NarrowToWide(GetStringProperty(
        "PLEASE_HELP",
        "Please help us out by providing as much information as you can about this crash. Is "
        "this the first time it happened? Have you used other Ombrix Plenum games successfully "
        "before? Have you upgraded your drivers or any software recently that may be interfering "
        "with this program?"));
    CrashReporter::ConnectFailedText() = NarrowToWide(GetStringProperty(
        "FAILED_CONNECT_OMBRIX",
        "Failed to connect to Ombrix servers.  Please check your Internet connection.\nIf you "
        "are on a dial-up connection, you may have to manually connect to your ISP."));
    CrashReporter::ReportHost() = mServerHost;
    CrashReporter::ProductName() = mProductName;
    CrashReporter::ProductVersion() = mProductVersion;
    // From here on a crash report has the product's own texts, the
    // application's lines and fields, and its demo: before anything of the
    // run can crash (the command line's "-crash" included).
    UpdateCrashReport(true);
    CrashReporter::SetAfterReportHook(&ToviAppBase::EndDemoAfterCrash);

    // A command line that ends the run (a mistyped option, "-version") ends it before the run's
    // log begins.
    mMainThread = std::this_thread::get_id();
    if (!mQuit && !mCommandLineRead) ReadCommandLine();
    Platform::Log::Write("Product: " + mProductName + "\r\n");
    Platform::Log::Write("BuildNum: " + std::to_string(mBuildNum) + "\r\n");
    Platform::Log::Write("BuildDate: " + mBuildDate + "\r\n");

    ToviAppBase::Init();
    if (mScreenSaverMode) mNoExitAd = true;
    CrashReporter::ProductName() = mProductName;  // a properties file may have renamed it
    UpdateCrashReport(true);
    // The server's answer is asked for only when a server is configured.
    if (!mServerHost.empty() && !mScreenSaverMode) {
        mUpdateCheckDue = ShouldCheckForUpdate();
        mInternetManager->RequestAnswer("http://" + mServerHost +
                                        GetStringProperty("ONLINE_ANSWER_PATH", "/online.txt"));
        mAnswerAwaited = mInternetManager->AnswerPending();
    }
}

void ToviApp::LoadProperties() {
    ToviAppBase::LoadProperties();
    LoadPropertiesFile("properties\\partner.xml", false, !mScreenSaverMode);
    mProductName = GetStringProperty("ProdName", mProductName);
    mWindowed = GetBoolProperty("DefaultWindowed", mWindowed);
    std::string title = GetStringProperty("Title", "");
    if (!title.empty()) mTitle = title + " " + mProductVersion;
    mInternetManager->LoadAdList();
}

bool ToviApp::CheckSignature(const Buffer& bytes, const std::string& fileName) {
    if (mSkipSignatureChecks) return true;
    // The signature file is read as it is stored, never through the demo.
    std::FILE* f = std::fopen(Platform::Paths::ForRead(fileName + ".sig").c_str(), "rb");
    if (!f) return false;
    char text[kSignatureDigits];
    size_t n = std::fread(text, 1, sizeof text, f);
    std::fclose(f);
    std::string build = SignatureBuildText();
    return VerifySignature(std::string_view(text, n), ParseBuildNumber(build.data(), build.size()),
                           bytes.Data(), size_t(bytes.ByteLength()));
}

void ToviApp::LoadSettings() {
    ToviAppBase::LoadSettings();
    RegistryReadString("ReferId", mReferId);
    mReferId = GetStringProperty("ReferId", mReferId);
    int32_t n = 0;
    if (RegistryReadInteger("DontUpdate", n)) mDontUpdate = n != 0;
    if (RegistryReadInteger("LastVerCheckQueryTime", n))
        mLastVerCheckQueryTime = uint32_t(n);
    else
        mLastVerCheckQueryTime = uint32_t(UnixTime());
    mDontUpdate = GetBoolProperty("DontUpdate", mDontUpdate);
    if (RegistryReadString("ServerHost", mServerHost)) CrashReporter::ReportHost() = mServerHost;
    CrashReporter::RefreshReportCommand();
}

void ToviApp::SaveSettings() {
    ToviAppBase::SaveSettings();
    RegistryWriteInteger("LastVerCheckQueryTime", int32_t(mLastVerCheckQueryTime));
}

bool ToviApp::ShouldCheckForUpdate() {
    if (mDontUpdate) return false;
    return mLastVerCheckQueryTime == 0 || !mLastRunEndedCleanly ||
           uint32_t(UnixTime()) - mLastVerCheckQueryTime > kUpdateCheckInterval;
}

void ToviApp::RecordUpdateCheckTime() {
    mLastVerCheckQueryTime = uint32_t(UnixTime());
}

void ToviApp::OpenUpdatePage() {
    OpenUrl(mInternetManager->UpdateUrl(), true);
    Shutdown();
}

void ToviApp::TakeServerAnswer() {
    // Its question is asked in the window, whose dialogs are drawn with what the loading makes.
    if (mLoadingStarted && !mLoadingCompletionHandled) return;
    if (!mAnswerAwaited || mInternetManager->AnswerPending()) return;
    mAnswerAwaited = false;
    if (!mInternetManager->ParseServerAnswer()) {
        Platform::Log::Write("The server's answer did not come\n");
        return;
    }
    if (!mUpdateCheckDue) return;
    RecordUpdateCheckTime();
    if (mInternetManager->UpdateAvailable() && !mInternetManager->UpdateUrl().empty())
        mPostedMessages.push_back({mMainWindowHandle, kNewVersionMessage, 0, 0});
}

intptr_t ToviApp::AppWindowProc(const Platform::DeferredMessage& msg) {
    if (msg.message != kNewVersionMessage || msg.window != mMainWindowHandle)
        return ToviAppBase::AppWindowProc(msg);
    int answer = MessageBoxNarrow(
        GetStringProperty("NEW_VERSION_BODY",
                          "There is an update available for this product.  Would you like to visit the web site "
                          "to download it?"),
        GetStringProperty("NEW_VERSION_TITLE", "New Version"), Platform::MsgBoxFlag::YesNo);
    if (answer == Platform::MessageBox::kYes) OpenUpdatePage();
    return 0;
}

void ToviApp::UpdateApp() {
    ToviAppBase::UpdateApp();
    mInternetManager->PumpDownloads();
    TakeServerAnswer();
    // The crash report's application lines and fields, kept current about once a second.
    if (mUpdateCount % 100 == 0) UpdateCrashReport(false);
}

void ToviApp::UpdateCrashReport(bool refresh) {
    CrashReporter::SetAppInfo(GetCrashInfoText());
    std::map<std::string, std::string> fields;
    AddReportFields(fields);
    if (fields != mReportFields) {
        mReportFields = fields;
        CrashReporter::SetReportFields(fields);
        refresh = true;
    }
    if (refresh) CrashReporter::RefreshReportCommand();
}

void ToviApp::OnUrlOpened(const std::string& url) {
    ToviAppBase::OnUrlOpened(url);
    if (mShutdownWhenUrlOpened) mNoExitAd = true;
}

void ToviApp::AfterRun() {
    ToviAppBase::AfterRun();
    if (mNoExitAd) return;
    if (!mInternetManager->HasPopupAd(1, true)) return;
    if (RandomInt() % 2 != 0) return;
    mInternetManager->ShowPopupAd();
}

std::string ToviApp::GetCrashInfoText() {
    std::string text = ToviAppBase::GetCrashInfoText();
    text += "Build Num: " + std::to_string(mBuildNum) + "\r\n";
    text += "Build Date: " + mBuildDate + "\r\n";
    if (!mReferId.empty()) text += "ReferId: " + mReferId + "\r\n";
    return text;
}

void ToviApp::HandleCommandLineParam(const std::string& name, const std::string& value) {
    if (name != "-version") {
        ToviAppBase::HandleCommandLineParam(name, value);
        return;
    }
    // Printed where it was asked for, on the terminal or to the script that runs the program.
    std::fputs(VersionInfo(mProductName, mProductVersion).c_str(), stdout);
    ExitFromStartup(0);
}

}  // namespace Tovi
