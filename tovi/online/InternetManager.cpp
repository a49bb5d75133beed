#include "tovi/online/InternetManager.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "tovi/core/TextUtil.h"
#include "tovi/online/OnlineHost.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Shell.h"

namespace Tovi {

namespace {

// Words of a line cut at blanks; runs of blanks give no empty words.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        if (end > i) words.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    return words;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

InternetManager::InternetManager() {
    mMainTransfer.SetMaxBody(kMaxAnswerBytes);
    for (HTTPTransfer& t : mDownloadTransfers) {
        t.SetMaxBody(kMaxAdFileBytes);
        t.SetReceiveBuffer(kDownloadReceiveBuffer);
        t.SetMaxErrorBody(kMaxErrorBodyBytes);
    }
}

InternetManager::~InternetManager() {
    SaveAdList();
    KeepRefusals();
}

bool InternetManager::ReadFile(const std::string& name, std::string& bytes) {
    if (OnlineHost* host = OnlineHost::Get()) return host->ReadFile(name, bytes);
    return Platform::Files::ReadFile(name, bytes);
}

bool InternetManager::WriteFile(const std::string& name, const std::string& bytes) {
    if (OnlineHost* host = OnlineHost::Get()) return host->WriteFile(name, bytes);
    return Platform::Files::WriteFile(name, bytes);
}

bool InternetManager::FileExists(const std::string& name) {
    if (OnlineHost* host = OnlineHost::Get()) return host->FileExists(name);
    return Platform::Files::Exists(name);
}

std::vector<std::pair<std::string, uint64_t>> InternetManager::AdFolderFiles() {
    const std::string folder(kAdFolder, std::string(kAdFolder).size() - 1);
    if (OnlineHost* host = OnlineHost::Get()) return host->PlayerFiles(folder);
    std::vector<std::pair<std::string, uint64_t>> files;
    for (const Platform::Files::Entry& entry : Platform::Files::PlayerFiles(folder))
        files.emplace_back(entry.name, entry.size);
    return files;
}

bool InternetManager::EraseFile(const std::string& name) {
    if (OnlineHost* host = OnlineHost::Get()) return host->EraseFile(name);
    return Platform::Files::Erase(name);
}

std::set<std::string> InternetManager::NamedFiles() const {
    std::set<std::string> named;
    for (const AdRecord& ad : mAds) named.insert(ad.files.begin(), ad.files.end());
    return named;
}

void InternetManager::PruneAdFolder(const std::set<std::string>& named) {
    mAdFolder.clear();
    mAdFolderBytes = 0;
    for (const auto& [name, size] : AdFolderFiles()) {
        if (!named.count(name) && EraseFile(AdFilePath(name))) {
            Platform::Log::Write("AdFile removed: " + name + "\n");
            continue;
        }
        mAdFolder[name] = size;
        mAdFolderBytes += size;
    }
}

bool InternetManager::StoreAdFile(const std::string& name, const std::string& bytes) {
    const auto old = mAdFolder.find(name);
    const uint64_t without = mAdFolderBytes - (old == mAdFolder.end() ? 0 : old->second);
    if (without + bytes.size() > kMaxAdFolderBytes) {
        Platform::Log::Write("Error on AdFile: " + name + " (the advertisement folder would pass " +
                             Platform::Files::SizeText(kMaxAdFolderBytes) + ")\n");
        return false;
    }
    Platform::Log::Write("AdFile: " + name + "\n");
    if (!WriteFile(AdFilePath(name), bytes)) {
        Platform::Log::Write("Error on AdFile: " + name + " (not written)\n");
        return false;
    }
    mAdFolder[name] = bytes.size();
    mAdFolderBytes = without + bytes.size();
    mRefusals.Forget(name);
    mAnyKept = true;
    return true;
}

void InternetManager::SpendUnkept(size_t i, uint64_t bodyBytes) {
    const HTTPTransfer& t = mDownloadTransfers[i];
    mUnkeptBytes += std::max(t.TakenIn(), bodyBytes) + (t.LeftUnread() ? kUnreadBytesPerDownload : 0);
    ++mFailures;
    mRefusals.NoteFailed(t.RelativeUrl());
}

std::string InternetManager::DownloadsOver() const {
    if (mUnkeptBytes >= kMaxUnkeptBytes)
        return "the downloads not kept in this run took " + Platform::Files::SizeText(kMaxUnkeptBytes) +
               " or more";
    if (!mAnyKept && mFailures >= kMaxFailuresWithNothingKept)
        return std::to_string(kMaxFailuresWithNothingKept) + " downloads failed and none was kept";
    return std::string();
}

uint64_t InternetManager::RoomFor(const std::string& name, bool withRunning) {
    const auto old = mAdFolder.find(name);
    const uint64_t used = mAdFolderBytes - (old == mAdFolder.end() ? 0 : old->second);
    uint64_t room = used < kMaxAdFolderBytes ? kMaxAdFolderBytes - used : 0;
    if (!withRunning) return room;
    for (size_t i = 0; i < mDownloadTransfers.size(); ++i) {
        HTTPTransfer& t = mDownloadTransfers[i];
        // Under way, or come and not yet stored.
        const int result = t.GetResult();
        if (result != HTTPTransfer::kPending && result != HTTPTransfer::kDone) continue;
        // What it may add: its stated length once known, else its limit, less its old copy.
        const int64_t stated = t.ContentLength();
        uint64_t coming = stated > 0 && uint64_t(stated) < mDownloadLimits[i] ? uint64_t(stated) : mDownloadLimits[i];
        const auto kept = mAdFolder.find(t.RelativeUrl());
        const uint64_t keptBytes = kept == mAdFolder.end() ? 0 : kept->second;
        coming = coming > keptBytes ? coming - keptBytes : 0;
        room = room > coming ? room - coming : 0;
    }
    return room;
}

void InternetManager::StartNextDownload(size_t i) {
    while (!mDownloadQueue.empty()) {
        const std::string next = mDownloadQueue.front();
        if (const std::string over = DownloadsOver(); !over.empty()) {
            mDownloadQueue.erase(mDownloadQueue.begin());
            Platform::Log::Write("AdFile skipped: " + next + " (" + over + ")\n");
            continue;
        }
        const uint64_t fits = std::min<uint64_t>(kMaxAdFileBytes, RoomFor(next, false));
        const uint64_t known = mRefusals.KnownSize(next);
        if (known > fits || fits == 0) {
            mDownloadQueue.erase(mDownloadQueue.begin());
            if (known == 0)
                Platform::Log::Write("AdFile skipped: " + next + " (the advertisement folder is full)\n");
            else
                Platform::Log::Write("AdFile skipped: " + next + " (refused before: " + std::to_string(known) +
                                     " bytes or more, room for " + std::to_string(fits) + ")\n");
            continue;
        }
        const uint64_t limit = std::min(fits, RoomFor(next, true));
        if (limit < fits) return;  // the downloads under way may leave it more room
        mDownloadQueue.erase(mDownloadQueue.begin());
        mDownloadLimits[i] = limit;
        mDownloadTransfers[i].SetMaxBody(size_t(limit));
        mDownloadTransfers[i].GetRelative(mAnswerUrl, next);
        return;
    }
}

void InternetManager::ReadRefusals() {
    if (mRefusalsRead) return;
    mRefusalsRead = true;
    std::string text;
    if (ReadFile(AdRefusals::kFileName, text)) mRefusals.Parse(text);
}

void InternetManager::KeepRefusals() {
    if (!mRefusals.Changed()) return;
    if (WriteFile(AdRefusals::kFileName, mRefusals.Format()))
        mRefusals.MarkKept();
    else
        Platform::Log::Write(std::string("Could not write ") + AdRefusals::kFileName + "\n");
}

bool InternetManager::IsSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '-' ||
                  c == '.';
        if (!ok) return false;
    }
    return name.find("..") == std::string::npos;
}

void InternetManager::ParseAdLine(const std::string& line, bool fromServer) {
    if (mAds.size() >= kMaxAds) return;
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return;
    size_t end = line.find(' ', start);
    if (end == std::string::npos) return;
    std::string kindWord = ToLowerCase(line.substr(start, end - start));
    AdRecord ad;
    size_t rest = end + 1;
    if (kindWord == "popup") {
        ad.kind = AdRecord::kPopup;
    } else if (IsDigit(kindWord[0])) {
        ad.kind = AdRecord::kPopup;
        rest = start;  // the number is the first parameter
    } else if (kindWord == "more") {
        ad.kind = AdRecord::kMore;
    } else {
        return;
    }

    int section = 0, word = 0;
    for (const std::string& w : SplitWords(line.substr(rest))) {
        if (w == "|") {
            ++section;
            word = 0;
            continue;
        }
        if (section == 0) {
            if (ad.kind == AdRecord::kPopup && word == 0) ad.width = std::atoi(w.c_str());
            if (ad.kind == AdRecord::kPopup && word == 1) ad.height = std::atoi(w.c_str());
            if (ad.kind == AdRecord::kMore && word == 0) ad.text1 = w;
            if (ad.kind == AdRecord::kMore && word == 1) ad.text2 = w;
        } else if (section == 1) {
            // A name that could leave the advertisement folder refuses the line.
            if (!IsSafeFileName(w) || ad.files.size() >= kMaxFilesPerAd) {
                Platform::Log::Write("Advertisement refused: bad file name\n");
                return;
            }
            ad.files.push_back(w);
            if (ad.files.size() == 1) {
                ad.isNew = true;
                if (const AdRecord* before = FindAdByFirstFile(mPreviousAds, ad)) {
                    ad.isNew = before->isNew;
                    ad.isActive = before->isActive;
                    ad.isFresh = before->isFresh;
                } else {
                    ad.isFresh = fromServer;
                }
            }
        } else if (section == 2) {
            if (word == 0) ad.isNew = std::atoi(w.c_str()) != 0;
            if (word == 1) ad.isActive = std::atoi(w.c_str()) != 0;
        }
        ++word;
    }
    for (const std::string& f : ad.files)
        if (std::find(mDownloadQueue.begin(), mDownloadQueue.end(), f) == mDownloadQueue.end())
            mDownloadQueue.push_back(f);
    mAds.push_back(std::move(ad));
}

std::string InternetManager::FormatAdLine(const AdRecord& ad) {
    std::string line;
    if (ad.kind == AdRecord::kPopup)
        line = "popup " + std::to_string(ad.width) + " " + std::to_string(ad.height) + " |";
    else if (ad.kind == AdRecord::kMore)
        line = "more " + ad.text1 + " " + ad.text2 + " |";
    else
        return std::string();
    for (const std::string& f : ad.files) line += " " + f;
    line += " | ";
    line += ad.isNew ? "1 " : "0 ";
    line += ad.isActive ? "1 " : "0 ";
    return line;
}

void InternetManager::CheckAdFiles(AdRecord& ad) {
    ad.ready = !ad.files.empty();
    for (const std::string& f : ad.files)
        if (ad.ready && !FileExists(AdFilePath(f))) ad.ready = false;
}

void InternetManager::CheckAllAdFiles() {
    for (AdRecord& ad : mAds) CheckAdFiles(ad);
}

const AdRecord* InternetManager::FindAdByFirstFile(const std::vector<AdRecord>& list, const AdRecord& ad) {
    if (ad.files.empty()) return nullptr;
    for (const AdRecord& a : list)
        if (!a.files.empty() && a.files[0] == ad.files[0]) return &a;
    return nullptr;
}

void InternetManager::ApplyAdList() {
    std::vector<AdRecord> candidates;
    std::set<std::string> chosen;  // text2, compared ignoring case
    int count = 0;
    for (AdRecord& old : mPreviousAds) {
        if (old.kind != AdRecord::kMore || FindAdByFirstFile(mAds, old)) continue;
        CheckAdFiles(old);
        if (old.ready) candidates.push_back(old);
    }
    std::vector<AdRecord> kept;
    for (AdRecord& ad : mAds) {
        if (ad.kind == AdRecord::kMore) {
            CheckAdFiles(ad);
            if (ad.ready) {
                if (ad.isActive) {
                    candidates.push_back(ad);
                } else if (!ad.isFresh) {
                    chosen.insert(ToLowerCase(ad.text2));
                    ++count;
                }
            }
        }
        if (!ad.isActive) kept.push_back(std::move(ad));
    }
    mAds = std::move(kept);
    std::vector<bool> taken(candidates.size(), false);
    for (size_t i = 0; i < candidates.size() && count < mMaxActiveMore; ++i) {
        std::string key = ToLowerCase(candidates[i].text2);
        if (chosen.count(key)) continue;
        chosen.insert(key);
        candidates[i].isActive = true;
        mAds.push_back(candidates[i]);
        taken[i] = true;
        ++count;
    }
    for (size_t i = 0; i < candidates.size() && count < mMaxActiveMore; ++i) {
        if (taken[i]) continue;
        candidates[i].isActive = true;
        mAds.push_back(candidates[i]);
        ++count;
    }
}

bool InternetManager::LoadAdList() {
    std::string bytes;
    if (!ReadFile(kAdListFile, bytes)) return false;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t end = bytes.find('\n', i);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(i, end - i);
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        ParseAdLine(line, false);
        i = end + 1;
    }
    ApplyAdList();
    return true;
}

bool InternetManager::SaveAdList() {
    if (mAds.empty()) return true;
    ApplyAdList();
    std::string text;
    for (const AdRecord& ad : mAds) text += FormatAdLine(ad) + "\r\n";
    return WriteFile(kAdListFile, text);
}

void InternetManager::RequestAnswer(const std::string& url) {
    if (!Platform::Shell::IsWebAddress(url)) return;
    mAnswerParsed = false;
    mMainTransfer.Get(url);
}

bool InternetManager::ParseServerAnswer() {
    if (mAnswerParsed) return true;
    if (mMainTransfer.GetResult() != HTTPTransfer::kDone) return false;
    mAnswerUrl = mMainTransfer.Url();
    ReadServerAnswer(mMainTransfer.GetContent());
    return true;
}

void InternetManager::ReadServerAnswer(const std::string& body) {
    mDownloadsActive = true;
    mPreviousAds = mAds;
    mAds.clear();
    mDownloadQueue.clear();
    int lineNumber = 0;
    size_t i = 0;
    while (i < body.size()) {
        size_t end = body.find('\n', i);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(i, end - i);
        i = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty()) continue;
        if (lineNumber == 0)
            mUpdateAvailable = std::atoi(line.c_str()) != 0;
        else if (lineNumber == 1)
            mUpdateUrl = line;
        else
            ParseAdLine(line, true);
        ++lineNumber;
    }
    ApplyAdList();
    // One set of names for what is fetched, what the folder keeps and what is remembered as
    // refused: the files of the advertisements the list keeps (an active popup is taken out of
    // it), so that no file is fetched that the next answer's prune would remove.
    const std::set<std::string> named = NamedFiles();
    mDownloadQueue.erase(std::remove_if(mDownloadQueue.begin(), mDownloadQueue.end(),
                                        [&named](const std::string& name) { return !named.count(name); }),
                         mDownloadQueue.end());
    PruneAdFolder(named);
    ReadRefusals();
    mRefusals.KeepOnly(named);
    // What failed before comes after the rest, so that files missing from the server, or failing
    // there, hold back none of the others.
    std::stable_partition(mDownloadQueue.begin(), mDownloadQueue.end(),
                          [this](const std::string& name) { return !mRefusals.Failed(name); });
    mAnswerParsed = true;
}

std::string InternetManager::UpdateUrl() {
    if (!ParseServerAnswer()) return std::string();
    return Platform::Shell::IsWebAddress(mUpdateUrl) ? mUpdateUrl : std::string();
}

void InternetManager::PumpDownloads() {
    if (!mDownloadsActive) return;
    bool running = false;
    for (size_t i = 0; i < mDownloadTransfers.size(); ++i) {
        HTTPTransfer& t = mDownloadTransfers[i];
        int result = t.GetResult();
        if (result == HTTPTransfer::kPending) {
            running = true;
            continue;
        }
        std::string name = t.RelativeUrl();
        if (result == HTTPTransfer::kDone) {
            const std::string body = t.GetContent();
            // Only names that passed the check were queued; checked again here.
            if (!IsSafeFileName(name) || !StoreAdFile(name, body)) SpendUnkept(i, body.size());
            t.Reset();
        } else if (result == HTTPTransfer::kTooLarge) {
            // Its stated length, or one byte past what it was let run to: it has at least that.
            const uint64_t limit = mDownloadLimits[i];
            const int64_t stated = t.ContentLength();
            mRefusals.Note(name, std::max<uint64_t>(limit + 1, stated > 0 ? uint64_t(stated) : 0));
            SpendUnkept(i, t.GetContent().size());
            Platform::Log::Write("Error on AdFile: " + name + " (" +
                                 (limit < kMaxAdFileBytes ? "the advertisement folder would pass " +
                                                                Platform::Files::SizeText(kMaxAdFolderBytes)
                                                          : "larger than " + Platform::Files::SizeText(limit)) +
                                 ")\n");
            t.Reset();
        } else if (result != HTTPTransfer::kIdle) {
            // Cut short, an error answer, a connection dropped or never made: what came is lost.
            SpendUnkept(i, t.GetContent().size());
            Platform::Log::Write("Error on AdFile: " + name + "\n");
            t.Reset();
        }
        StartNextDownload(i);
        running = running || t.GetResult() == HTTPTransfer::kPending;
    }
    if (!running && mDownloadQueue.empty()) KeepRefusals();
}

bool InternetManager::HasPopupAd(int kind, bool includeFresh) {
    CheckAllAdFiles();
    for (const AdRecord& ad : mAds)
        if (ad.kind == kind && ad.ready && ad.isNew && (includeFresh || !ad.isFresh)) return true;
    return false;
}

void InternetManager::ShowPopupAd() {
    CheckAllAdFiles();
    std::vector<AdRecord*> ready;
    AdRecord* chosen = nullptr;
    for (AdRecord& ad : mAds) {
        if (ad.kind != AdRecord::kPopup || !ad.ready) continue;
        ready.push_back(&ad);
        if (!chosen && ad.isNew) chosen = &ad;
    }
    if (ready.empty()) return;
    OnlineHost* host = OnlineHost::Get();
    if (!chosen) chosen = ready[(host ? host->RandomNumber() : 0) % ready.size()];
    if (host && host->IsPlayingDemo()) return;
    // The page is opened from the server it came from, never from the
    // downloaded copy: a local page would run its script unchecked.
    if (host && !mAnswerUrl.empty()) host->OpenUrl(HTTPTransfer::JoinUrl(mAnswerUrl, chosen->files[0]));
    chosen->isNew = false;
}

}  // namespace Tovi
