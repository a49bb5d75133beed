// Persistent settings and the command line of the application.
#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include "tovi/core/DemoCommand.h"
#include "tovi/core/PathUtil.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Settings.h"
#include "tovi/platform/sdl/Window.h"

namespace Tovi {

using Platform::Settings;

// Cuts at the last backslash: "A\B\C" gives the value "C" under SOFTWARE\, the application's key
// and then A\B. Without a registry key it fails, and callers then touch neither the store nor the
// demo.
bool ToviAppBase::SplitValueName(const std::string& name, std::string& key, std::string& value) const {
    if (mRegistryKey.empty()) return false;
    key = "SOFTWARE\\" + mRegistryKey;
    size_t slash = name.rfind('\\');
    if (slash == std::string::npos) {
        value = name;
    } else {
        key += "\\" + name.substr(0, slash);
        value = name.substr(slash + 1);
    }
    return true;
}

bool ToviAppBase::RegistryWrite(const std::string& name, uint32_t type, const void* data, uint32_t size) {
    std::string key, value;
    if (!SplitValueName(name, key, value)) return false;
    // Playback leaves the store alone and answers with the recorded outcome. When no record is
    // taken, the write passes as done.
    if (mPlayingDemo) {
        if (!TakeDemoRecord(DemoCommand::RegistryWrite)) return true;
        return mDemoBuffer.ReadBits(1, false) == 1;
    }
    // The real outcome of the write is returned: a value that did not reach
    // the store is a failure, which the store reports. During a batch the
    // value is held for its one write.
    bool written = false;
    UseSettingsStore([&](Settings& store) { written = store.Write(key, value, type, data, size); });
    // Recorded after the store was used, since the bit is the outcome. Playback reads the same
    // single bit above, so both widths must change together.
    if (mRecordingDemo && !mQuit) {
        BeginDemoCommand(DemoCommand::RegistryWrite);
        mDemoBuffer.WriteBits(written ? 1 : 0, 1);
    }
    return written;
}

bool ToviAppBase::RegistryWriteString(const std::string& name, const std::string& text) {
    // The terminator is part of the stored value: "abc" takes 4 bytes.
    std::string bytes = text;
    bytes += '\0';
    return RegistryWrite(name, Settings::kText, bytes.data(), uint32_t(bytes.size()));
}

bool ToviAppBase::RegistryWriteInteger(const std::string& name, int32_t value) {
    uint8_t bytes[4];
    // Lowest byte first, whatever the machine's own order: 258 is stored as 2, 1, 0, 0. The cast
    // to unsigned keeps the shift well defined for negative values.
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
    return RegistryWrite(name, Settings::kNumber, bytes, 4);
}

bool ToviAppBase::RegistryWriteBoolean(const std::string& name, bool value) {
    return RegistryWriteInteger(name, value ? 1 : 0);
}

// On entry size is the buffer's capacity. In playback it becomes the length of the value, and the
// bytes come from the demo instead of the store.
bool ToviAppBase::RegistryRead(const std::string& name, uint32_t& type, void* buffer, uint32_t& size) {
    std::string key, value;
    if (!SplitValueName(name, key, value)) return false;
    if (mPlayingDemo) {
        if (!TakeDemoRecord(DemoCommand::RegistryRead) || mDemoBuffer.ReadBits(1, false) == 0) return false;
        uint32_t storedType = uint32_t(mDemoBuffer.ReadInt32());
        int32_t n = mDemoBuffer.ReadInt32();
        // The recorded value was read into a buffer of this size.
        if (n < 0 || uint32_t(n) > size || !DemoBytesLeft(n)) {
            AbandonDemo("a settings value does not fit its buffer");
            return false;
        }
        mDemoBuffer.ReadBytes(buffer, size_t(n));
        // Type and size are set once the bytes are in, so a refused record leaves both as the
        // caller had them.
        type = storedType;
        size = uint32_t(n);
        return true;
    }
    bool found = false;
    UseSettingsStore([&](Settings& store) { found = store.Read(key, value, type, buffer, size); });
    if (mRecordingDemo && !mQuit) {
        BeginDemoCommand(DemoCommand::RegistryRead);
        mDemoBuffer.WriteBits(found ? 1 : 0, 1);
        // Type, length, bytes: playback above reads them in this order. A value that was not found
        // leaves its single 0 bit and nothing more.
        if (found) {
            mDemoBuffer.WriteInt32(int32_t(type));
            mDemoBuffer.WriteInt32(int32_t(size));
            mDemoBuffer.WriteBytes(buffer, size);
        }
    }
    return found;
}

bool ToviAppBase::RegistryReadString(const std::string& name, std::string& text) {
    char buffer[1024];
    // One less than the array, so that the terminator set at buffer[size] still fits after a full
    // 1023 bytes.
    uint32_t size = 1023;
    uint32_t type = 0;
    if (!RegistryRead(name, type, buffer, size) || type != Settings::kText) return false;
    buffer[size] = '\0';
    // Copies up to the first zero byte, which drops the terminator stored with the text.
    text = buffer;
    return true;
}

bool ToviAppBase::RegistryReadInteger(const std::string& name, int32_t& value) {
    uint8_t bytes[4];
    uint32_t size = 4;
    uint32_t type = 0;
    // The size must be exactly 4: after a shorter value the rest of the array would be
    // uninitialized.
    if (!RegistryRead(name, type, bytes, size) || type != Settings::kNumber || size != 4) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(bytes[i]) << (8 * i);
    value = int32_t(u);
    return true;
}

bool ToviAppBase::RegistryReadBoolean(const std::string& name, bool& value) {
    int32_t n = 0;
    if (!RegistryReadInteger(name, n)) return false;
    value = n != 0;
    return true;
}

// Goes to the store directly, past the demo handling of RegistryRead. Window size and scaling are
// thus this machine's own even in playback, and reading them adds no record that playback would
// have to match.
bool ToviAppBase::ReadDisplaySetting(const std::string& name, int32_t& value) {
    std::string key, valueName;
    if (!SplitValueName(name, key, valueName)) return false;
    uint8_t bytes[4];
    uint32_t size = 4, type = 0;
    bool found = false;
    UseSettingsStore([&](Settings& store) { found = store.Read(key, valueName, type, bytes, size); });
    if (!found || type != Settings::kNumber || size != 4) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(bytes[i]) << (8 * i);
    value = int32_t(u);
    return true;
}

void ToviAppBase::WriteDisplaySetting(const std::string& name, int32_t value) {
    std::string key, valueName;
    if (!SplitValueName(name, key, valueName)) return;
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
    UseSettingsStore([&](Settings& store) { store.Write(key, valueName, Settings::kNumber, bytes, 4); });
}

void ToviAppBase::RegistryEraseValue(const std::string& name) {
    std::string key, value;
    if (SplitValueName(name, key, value)) UseSettingsStore([&](Settings& store) { store.Erase(key, value); });
}

// During a batch the callback runs with the lock held. It must not call UseSettingsStore or
// BatchSettings itself, as the mutex is not recursive.
void ToviAppBase::UseSettingsStore(const std::function<void(Settings&)>& use) {
    {
        std::lock_guard<std::mutex> guard(mSettingsBatchLock);
        if (mSettingsBatch) {
            use(*mSettingsBatch);
            return;
        }
    }
    // Outside a batch each call has a store of its own, used with the lock released.
    Settings store;
    use(store);
}

void ToviAppBase::WriteSettings() {
    BatchSettings([this] { SaveSettings(); });
}

void ToviAppBase::BatchSettings(const std::function<void()>& writes) {
    bool nested = false;
    {
        std::lock_guard<std::mutex> guard(mSettingsBatchLock);
        nested = mSettingsBatch != nullptr;
        if (!nested) {
            mSettingsBatch = std::make_unique<Settings>();
            mSettingsBatch->BeginBatch();
        }
    }
    // The lock must be free here, because every write takes it again in UseSettingsStore.
    writes();
    if (nested) return;  // the outer one writes
    std::unique_ptr<Settings> batch;
    {
        std::lock_guard<std::mutex> guard(mSettingsBatchLock);
        // Taken out under the lock, so that writes from now on open their own store while this one
        // commits without holding others up.
        batch = std::move(mSettingsBatch);
    }
    batch->CommitBatch();
}

void ToviAppBase::SaveSettings() {
    // Volumes are kept as whole percents with the fraction cut off: 0.755 becomes 75, which
    // LoadSettings turns back into 0.75.
    RegistryWriteInteger("MusicVolume", int32_t(mMusicVolume * 100));
    RegistryWriteInteger("SfxVolume", int32_t(mSfxVolume * 100));
    // Automatic mutes are left out: a count of 2 with 1 automatic stores 1, a count of 1 that is
    // automatic stores 0.
    RegistryWriteInteger("Muted", mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
    RegistryWriteInteger("ScreenMode", mWindowed ? 0 : 1);
    RegistryWriteInteger("PreferredX", mPreferredX);
    RegistryWriteInteger("PreferredY", mPreferredY);
    // Without a usable size the one already stored stays.
    if (mWindowWidth > 0 && mWindowHeight > 0) {
        WriteDisplaySetting("WindowWidth", mWindowWidth);
        WriteDisplaySetting("WindowHeight", mWindowHeight);
    }
    // 0: as the size makes best, 1: sharp, 2: smooth.
    WriteDisplaySetting("Scaling", !mSmoothScalingChosen ? 0 : mSmoothScaling ? 2 : 1);
    RegistryWriteInteger("CustomCursors", mCustomCursors ? 1 : 0);
    // Takes back the 1 that LoadSettings set. A run that ends before getting here leaves that 1
    // for the next start to find.
    RegistryWriteInteger("InProgress", 0);
    RegistryWriteBoolean("WaitForVSync", mWaitForVSync);
}

void ToviAppBase::LoadSettings() {
    mSettingsLoaded = true;
    // Must come before the reads, which all build their path from this key. The property wins over
    // the present value, so properties have to be loaded earlier to have a say.
    mRegistryKey = GetStringProperty("RegistryKey", mRegistryKey);
    if (mRegistryKey.empty()) return;
    int32_t n = 0;
    // A value that is absent or of the wrong type leaves its member as it was, here and below.
    if (RegistryReadInteger("MusicVolume", n)) mMusicVolume = n * 0.01;
    if (RegistryReadInteger("SfxVolume", n)) mSfxVolume = n * 0.01;
    if (RegistryReadInteger("Muted", n)) mMuteCount = n;
    if (RegistryReadInteger("ScreenMode", n)) mWindowed = n == 0;
    RegistryReadInteger("PreferredX", mPreferredX);
    RegistryReadInteger("PreferredY", mPreferredY);
    ReadDisplaySetting("WindowWidth", mWindowWidth);
    ReadDisplaySetting("WindowHeight", mWindowHeight);
    if (ReadDisplaySetting("Scaling", n)) {
        // Other numbers than 1 and 2 count as no choice: 0 clears both flags, 1 sets the first
        // alone, 2 sets both.
        mSmoothScalingChosen = n == 1 || n == 2;
        mSmoothScaling = n == 2;
    } else if (ReadDisplaySetting("SmoothScaling", n) && n == 1) {
        // Kept by earlier versions, which wrote 0 whether chosen or not: 1 alone was a choice.
        mSmoothScalingChosen = mSmoothScaling = true;
    }
    if (RegistryReadInteger("CustomCursors", n)) SetCustomCursors(n != 0);
    RegistryReadBoolean("WaitForVSync", mWaitForVSync);
    // Read before the next line overwrites it with this run's own mark.
    if (RegistryReadInteger("InProgress", n)) mLastRunEndedCleanly = n == 0;
    if (!mScreenSaverMode) RegistryWriteInteger("InProgress", 1);
}

void ToviAppBase::ReadCommandLine() {
    std::string text = Platform::CommandLine::Text();
    size_t start = 0;
    bool any = true;
    // The text starts with the program's path, which may hold spaces when quoted. For "a b" -play
    // the quote closes at 4, the search for a space starts at 5, and "-play" is passed on.
    if (!text.empty() && text[0] == '"') {
        size_t close = text.find('"', 1);
        if (close == std::string::npos)
            any = false;
        else
            start = close + 1;
    }
    size_t space = any ? text.find(' ', start) : std::string::npos;
    if (space != std::string::npos) ParseCommandLine(text.substr(space + 1));
    mCommandLineRead = true;
}

// Splits into names and values. In -demofile="my run.dmo" -record the quotes keep the space in the
// value, and the closing quote ends the parameter. The space after it finds an empty name and is
// skipped; -record ends with the text.
void ToviAppBase::ParseCommandLine(const std::string& text) {
    bool inQuotes = false, afterEquals = false;
    std::string name, value;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool ended = false;
        if (c == '"') {
            inQuotes = !inQuotes;
            ended = !inQuotes;
        } else if (c == ' ' && !inQuotes) {
            ended = true;
        } else if (c == '=') {
            afterEquals = true;
        } else {
            (afterEquals ? value : name) += c;
        }
        if ((ended || i + 1 == text.size()) && !name.empty()) {
            HandleCommandLineParam(name, value);
            name.clear();
            value.clear();
            afterEquals = false;
        }
    }
}

namespace {

// The leading decimal number of a text (0 when it does not start with one).
int LeadingNumber(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t n = 0;
    // Capped after each digit, so that n * 10 cannot overflow 64 bits however long the number is.
    // "-12ab" gives -12.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        n = std::min<int64_t>(n * 10 + (text[i] - '0'), INT32_MAX);
    return int(negative ? -n : n);
}

}  // namespace

int ToviAppBase::FindNumberedDemo(const std::string& prefix, int keep, bool recording) {
    return TrimNumberedFiles(prefix, ".dmo", keep, recording);
}

// Parameters act in the order given and later ones win: -demofile after -recnum replaces the
// numbered name, and of recording and playing the last one named stays on.
void ToviAppBase::HandleCommandLineParam(const std::string& name, const std::string& value) {
    if (name == "-play") {
        mPlayingDemo = true;
        mRecordingDemo = false;
    } else if (name == "-recnum") {
        int keep = LeadingNumber(value);
        // No number, zero or a negative one means 5.
        if (keep <= 0) keep = 5;
        int highest = FindNumberedDemo(mDemoFilePrefix, keep, true);
        // One past the highest number found: after 7 comes 8.
        mDemoFileName = mDemoFilePrefix + std::to_string(highest + 1) + ".dmo";
        mRecordingDemo = true;
        mPlayingDemo = false;
    } else if (name == "-playnum") {
        // Counts back from the newest: no value, 0 or 1 means the newest itself. With 7 as the
        // highest, -playnum=3 goes back 2 and plays number 5.
        int back = std::max(LeadingNumber(value) - 1, 0);
        int highest = FindNumberedDemo(mDemoFilePrefix, 0, false);
        mDemoFileName = mDemoFilePrefix + std::to_string(highest - back) + ".dmo";
        mRecordingDemo = false;
        mPlayingDemo = true;
    } else if (name == "-record") {
        mRecordingDemo = true;
        mPlayingDemo = false;
    } else if (name == "-demofile") {
        mDemoFileName = value;
    } else if (name == "-testlog") {
        mTestLog = true;
    } else if (name == "-crash") {
        // A write through a null pointer, for the crash reporter. The
        // pointer is read at run time so that the store is really made.
        static volatile uintptr_t nowhere = 0;
        *reinterpret_cast<volatile int*>(nowhere) = 0;
    } else if (name == "-screensaver") {
        mScreenSaverMode = true;
    } else {
        // Read before video starts: video is started for the error's box where there is a display
        // to show one; without, the error is standard error's line alone.
        if (!mVideoStarted) mVideoStarted = Platform::Window::StartVideo();
        FatalErrorNarrow(GetStringProperty("INVALID_COMMANDLINE_PARAM", "Invalid command line parameter: ") +
                         name);
        ExitFromStartup(kExitBadCommandLine);
    }
}

}  // namespace Tovi
