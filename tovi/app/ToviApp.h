#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "tovi/app/ToviAppBase.h"

namespace Tovi {

class InternetManager;

// The product layer: what a released product of the maker adds to the
// framework. Build information patched into the program file, the
// distributor's signed properties file, the referral id, the timing of update
// checks, the online service, the exit advertisement and the crash texts.
class ToviApp : public ToviAppBase {
public:
    ToviApp();
    ~ToviApp() override;

    void UpdateApp() override;
    void AfterRun() override;
    void SaveSettings() override;
    void LoadSettings() override;
    void OnUrlOpened(const std::string& url) override;
    std::string GetCrashInfoText() override;
    void HandleCommandLineParam(const std::string& name, const std::string& value) override;
    void Init() override;
    // True when "<file>.sig" proves the file's bytes (always with
    // mSkipSignatureChecks).
    bool CheckSignature(const Buffer& bytes, const std::string& fileName) override;
    // Reads "properties\partner.xml" (optional; signature-checked except in
    // screen-saver mode) and applies its product name, default screen mode
    // and window title.
    void LoadProperties() override;

    // An update check is due: never with don't-update; otherwise after an
    // unclean end, without a recorded check, or more than 7 days after it.
    virtual bool ShouldCheckForUpdate();
    virtual void RecordUpdateCheckTime();
    // Opens the update page of the server's last answer and shuts down.
    virtual void OpenUpdatePage();
    // The server's answer, once it has come: its advertisement files start
    // downloading; when an update check was due, the check is recorded and,
    // when the answer offers an update, the player is asked whether to open
    // its page ("New Version").
    void TakeServerAnswer();
    // The question of a new version, asked from the window procedure.
    static constexpr uint32_t kNewVersionMessage = Platform::Msg::App + 1;
    intptr_t AppWindowProc(const Platform::DeferredMessage& msg) override;

    // The number in the first 8 characters of a build text (0 unless all 8
    // are decimal digits), and, when it is not 0, the date after them (up to
    // a zero byte or the end of the field).
    static int32_t ParseBuildNumber(const char* text, size_t size);
    static std::string ParseBuildDate(const char* text, size_t size);
    // What -version prints: the product, its version, and this program's
    // build number and date, a line each.
    static std::string VersionInfo(const std::string& productName, const std::string& version);
    // The build texts of this program (80 bytes each).
    static std::string BuildText();
    static std::string SignatureBuildText();

    InternetManager* mInternetManager = nullptr;
    std::string mReferId;
    bool mDontUpdate = false;
    uint32_t mLastVerCheckQueryTime = 0;
    bool mNoExitAd = false;
    int32_t mBuildNum = 0;
    std::string mBuildDate;
    bool mSkipSignatureChecks = false;
    // The maker's web server (crash uploads). Off (empty) unless the
    // settings name one ("ServerHost").
    std::string mServerHost;
    std::string mSupportEmail = "support@ombrix.example";
    // The server's answer was asked for at start and has not been taken yet;
    // an update check was due then.
    bool mAnswerAwaited = false;
    bool mUpdateCheckDue = false;

protected:
    // Hands the crash reporter the application's lines and fields as they
    // are now; with refresh (or changed fields) the report mode's command is
    // made anew.
    void UpdateCrashReport(bool refresh);

private:
    std::map<std::string, std::string> mReportFields;
};

// The application as the product layer, beside gToviApp.
extern ToviApp* gToviAppProduct;

}  // namespace Tovi
