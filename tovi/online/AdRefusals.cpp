/*
 * Keeps a map from file name to least known size, converts it to and from text lines, and tracks
 * in mChanged whether it needs keeping again. Note, Forget and KeepOnly set that flag only when an
 * entry really changes.
 */
#include "tovi/online/AdRefusals.h"

#include "tovi/online/InternetManager.h"

namespace Tovi {

namespace {

// A decimal count of bytes that fills the text (at most 2^50); -1 when it is not one.
int64_t ReadBytes(const std::string& text) {
    // Sixteen digits fit in 64 bits, so the sum cannot overflow before the limit is tested.
    if (text.empty() || text.size() > 16) return -1;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v <= (int64_t(1) << 50) ? v : -1;
}

}  // namespace

void AdRefusals::Parse(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find('\n', i);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(i, end - i);
        i = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        const std::string name = line.substr(0, blank);
        const int64_t bytes = ReadBytes(line.substr(blank + 1));
        if (bytes >= 0 && InternetManager::IsSafeFileName(name)) Note(name, uint64_t(bytes));
    }
    // Note has set the flag while reading, though nothing new needs to be kept.
    mChanged = false;
}

std::string AdRefusals::Format() const {
    std::string text;
    for (const auto& [name, bytes] : mEntries) text += name + " " + std::to_string(bytes) + "\n";
    return text;
}

void AdRefusals::Note(const std::string& name, uint64_t bytes) {
    auto it = mEntries.find(name);
    if (it == mEntries.end()) {
        // A full table turns away new names but still updates known ones.
        if (mEntries.size() >= kMaxEntries) return;
        mEntries.emplace(name, bytes);
    } else {
        if (it->second == bytes) return;
        it->second = bytes;
    }
    mChanged = true;
}

void AdRefusals::NoteFailed(const std::string& name) {
    // Without the test, 0 would overwrite a size already known.
    if (!Failed(name)) Note(name, 0);
}

void AdRefusals::Forget(const std::string& name) {
    if (mEntries.erase(name)) mChanged = true;
}

void AdRefusals::KeepOnly(const std::set<std::string>& named) {
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (named.count(it->first)) {
            ++it;
        } else {
            // erase gives the next position; the old iterator is no longer valid.
            it = mEntries.erase(it);
            mChanged = true;
        }
    }
}

// 0 also stands for a failed file of unknown size; Failed tells the two apart.
uint64_t AdRefusals::KnownSize(const std::string& name) const {
    auto it = mEntries.find(name);
    return it == mEntries.end() ? 0 : it->second;
}

}  // namespace Tovi
