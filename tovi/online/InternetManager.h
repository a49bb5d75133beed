#pragma once
#include <string>

namespace Tovi {

// The application's online service: the advertisement list, the server's
// answer with the update address, and the downloads of advertisement files.
// So far only what the product layer calls, with no server behind it: no
// answer has been read, so there is no update address and no advertisement.
class InternetManager {
public:
    InternetManager() = default;
    virtual ~InternetManager() = default;
    InternetManager(const InternetManager&) = delete;
    InternetManager& operator=(const InternetManager&) = delete;

    // The per-update step of the downloads.
    virtual void PumpDownloads() {}
    // Reads the advertisement list file.
    virtual void LoadAdList() {}
    // The update page's address from the server's answer; empty before one.
    virtual std::string UpdateUrl() const { return mAnswerParsed ? mUpdateUrl : std::string(); }
    // An advertisement of the kind is active and has all its files.
    virtual bool HasPopupAd(int kind, bool alsoFlagged) {
        (void)kind, (void)alsoFlagged;
        return false;
    }
    // Opens one popup advertisement in the browser.
    virtual void ShowPopupAd() {}

protected:
    bool mAnswerParsed = false;
    std::string mUpdateUrl;
};

}  // namespace Tovi
