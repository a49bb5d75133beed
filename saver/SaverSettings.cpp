#include "saver/SaverSettings.h"

#include <cstdint>
#include <vector>

#include "tovi/platform/Settings.h"
#include "tovi/platform/SystemScreenSaver.h"

namespace Tovi {

using Platform::Settings;
using Platform::SystemScreenSaver;

namespace {

bool ReadText(Settings& store, const std::string& key, const std::string& name, uint32_t capacity,
              std::string& text) {
    std::vector<char> buffer(capacity);
    uint32_t size = capacity;
    uint32_t type = 0;
    if (!store.Read(key, name, type, buffer.data(), size) || type != Settings::kText) return false;
    std::string bytes(buffer.data(), size);
    text = bytes.substr(0, bytes.find('\0'));
    return true;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

SaverSettings::SaverSettings(Settings& store, const std::string& user)
    : mStore(store), mKey(user.empty() ? std::string(kGameKey) : std::string(kGameKey) + "\\" + user) {}

SaverSettings::SaverSettings(Settings& store) : SaverSettings(store, SystemScreenSaver::UserName()) {}

bool SaverSettings::Exists() {
    return mStore.KeyExists(mKey);
}

bool SaverSettings::ReadFlag(const std::string& name, bool defaultValue) {
    uint8_t bytes[4] = {};
    uint32_t size = 4;
    uint32_t type = 0;
    if (!mStore.Read(mKey, name, type, bytes, size)) return defaultValue;
    for (uint32_t i = 0; i < size; ++i)
        if (bytes[i]) return true;
    return false;
}

bool SaverSettings::WriteFlag(bool flag, const std::string& name) {
    return Exists() && mStore.WriteNumber(mKey, name, flag ? 1 : 0);
}

std::string SaverSettings::OldPath() {
    std::string text;
    ReadText(mStore, mKey, "OldPath", kMaxOldPath, text);
    return text;
}

bool SaverSettings::ReadGamePath(const std::string& name, std::string& text) {
    return ReadText(mStore, kGameKey, name, kMaxGamePath, text);
}

bool SaverSettings::Install(const std::string& launcherPath) {
    const std::string current = SystemScreenSaver::Get();
    mStore.BeginBatch();
    if (!SameIgnoringCase(current, launcherPath)) mStore.WriteText(mKey, "OldPath", current);
    mStore.WriteNumber(mKey, "Enabled", 1);
    return mStore.CommitBatch() && SystemScreenSaver::Set(launcherPath);
}

bool SaverSettings::Remove(const std::string& launcherPath) {
    bool ok = true;
    if (SameIgnoringCase(SystemScreenSaver::Get(), launcherPath)) ok = SystemScreenSaver::Set(OldPath());
    if (Exists()) ok = mStore.WriteNumber(mKey, "Enabled", 0) && ok;
    return ok;
}

}  // namespace Tovi
