// Demo recording and playback of the application, and the file and sync
// operations that pass through the demo.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tovi/core/DemoCommand.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/TextUtil.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/online/HTTPTransfer.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/SaveFailures.h"
#include "tovi/platform/Settings.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/sdl/Events.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/JumpTimeDialog.h"
#include "tovi/widgets/MarkerListDialog.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

using namespace Platform;

namespace {

// Every demo file begins with this number, lowest byte first; ReadDemoBytes refuses a file that
// starts with anything else.
constexpr uint32_t kDemoMagic = 0x42BEEF78;
// The playback tools' dialogs, on a widget manager of their own.
constexpr int kMarkerListDialogId = 1;
constexpr int kJumpTimeDialogId = 2;
// DemoFileBytes writes this version. ReadDemoBytes looks for a marker block only when the version
// it finds is above 1.
constexpr uint32_t kDemoVersion = 2;
// Every record takes at least this many bits (a delta, a kind and a
// command); fewer left at the end of the stream are the last byte's padding.
constexpr int64_t kShortestRecordBits = 10;
const char* const kInvalidDemo = "Invalid demo file.";

// Little-endian fields of a byte string, each checked against its end.
class ByteReader {
public:
    // The reader keeps a reference and not a copy, so the string must outlive it. A read that does
    // not fit returns zero or an empty string, leaves the position where it was and marks the
    // reader as failed. A caller can therefore read several fields in a row and ask Ok() once at
    // the end.
    explicit ByteReader(const std::string& bytes) : mBytes(bytes) {}
    uint32_t U32() {
        if (!Has(4)) return 0;
        uint32_t v = 0;
        // The first byte is the lowest: 78 56 34 12 gives 0x12345678. The step through uint8_t
        // keeps a byte of 0x80 or more from being sign-extended into the higher bits.
        for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(mBytes[mPos++])) << (8 * i);
        return v;
    }
    uint32_t U16() {
        if (!Has(2)) return 0;
        uint32_t v = uint8_t(mBytes[mPos]) | uint32_t(uint8_t(mBytes[mPos + 1])) << 8;
        mPos += 2;
        return v;
    }
    std::string Bytes(size_t n) {
        if (!Has(n)) return {};
        std::string s = mBytes.substr(mPos, n);
        mPos += n;
        return s;
    }
    size_t Left() const { return mBytes.size() - mPos; }
    bool Ok() const { return mOk; }

private:
    // The answer is mOk and not the result of this one comparison, so after one failure all later
    // reads fail too, even those that would fit.
    bool Has(size_t n) {
        if (Left() < n) mOk = false;
        return mOk;
    }
    const std::string& mBytes;
    size_t mPos = 0;
    bool mOk = true;
};

// A value written into a buffer, passed through the demo and read back.
template <typename T, typename In, typename Out>
void SyncValue(ToviAppBase& app, T& value, void (Buffer::*write)(In), Out (Buffer::*read)()) {
    // Recording copies the written value into the demo and playback replaces it with the recorded
    // one. In other runs, or when the record cannot be taken, the buffer keeps what was written
    // here and the value comes back unchanged. The two member functions must be a matching pair,
    // or the value is read in another form than it was written.
    Buffer b;
    (b.*write)(value);
    app.SyncDemoBuffer(b);
    b.RewindRead();
    value = (b.*read)();
}

// The button messages are taken to lie between these two numbers. Both callers deal with the wheel
// before they ask.
bool IsMouseMessage(uint32_t m) {
    return m >= Msg::MouseMove && m <= Msg::MButtonUp;
}

// A byte count (int32) and that many bytes of the stream become the buffer's
// contents; false, with the buffer untouched, when they are not all there.
bool TakeCountedBytes(Buffer& stream, Buffer& buffer) {
    // The count is held in 64 bits so that n * 8 cannot overflow, and a negative count is refused
    // before it becomes a size. On failure the count itself has already been read from the stream,
    // which is why the callers abandon the demo rather than go on.
    int64_t n = stream.ReadInt32();
    if (n < 0 || n * 8 > stream.BitLength() - stream.ReadPosition()) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    stream.ReadBytes(bytes.data(), bytes.size());
    buffer.Clear();
    buffer.AssignBytes(bytes.data(), bytes.size());
    return true;
}

}  // namespace

// Recording.

void ToviAppBase::WriteDemoTimingBlock() {
    // A record starts with the number of updates since the record before it, in 4 bits, so at most
    // 15 fit. Longer gaps are bridged by filler records that each advance the time by 15: a gap of
    // 40 becomes two fillers and a rest of 10, while a gap of exactly 15 needs none.
    while (mUpdateCount - mLastDemoRecordTime > 15) {
        mDemoBuffer.WriteBits(15, 4);
        mLastDemoRecordTime += 15;
        mDemoBuffer.WriteBits(0, 1);
        mDemoBuffer.WriteBits(DemoCommand::Filler, 5);
    }
    // This leaves a record half written. The caller must follow at once with the kind bit (1 for
    // mouse, 0 for a command) and the rest, in the order ReadDemoTimingBlock reads them.
    mDemoBuffer.WriteBits(uint32_t(mUpdateCount - mLastDemoRecordTime), 4);
    mLastDemoRecordTime = mUpdateCount;
}

// Does not ask whether a demo is being recorded; the callers do. The payload written after it must
// have exactly the bits that playback reads for this command: records carry no length, so a single
// bit of difference shifts everything behind it.
void ToviAppBase::BeginDemoCommand(int command) {
    WriteDemoTimingBlock();
    mDemoBuffer.WriteBits(0, 1);
    mDemoBuffer.WriteBits(uint32_t(command), 5);
}

// For commands without a payload. Once the program is quitting nothing more is recorded, and
// TakeDemoRecord likewise takes nothing from then on.
void ToviAppBase::RecordDemoCommand(int command) {
    if (mRecordingDemo && !mQuit) BeginDemoCommand(command);
}

// Turns a window message into the record from which ReplayDemoRecord makes the same widget calls.
// Messages without a window are not recorded, and activation and size count only for the main
// window.
void ToviAppBase::RecordDemoMessage(const DeferredMessage& m) {
    if (!mRecordingDemo || mQuit || m.window == 0) return;
    bool main = m.window == mMainWindowHandle;
    bool mine = main || m.window == mHiddenWindowHandle;
    Buffer& b = mDemoBuffer;
    switch (m.message) {
        case Msg::ActivateApp:
            if (!main) return;
            BeginDemoCommand(DemoCommand::Activate);
            b.WriteBits(m.wParam != 0 ? 1 : 0, 1);
            return;
        case Msg::Size:
            if (!main) return;
            BeginDemoCommand(DemoCommand::Minimize);
            // Written with WriteBool and read with ReadBool, whereas the activation flag above is
            // a single raw bit on both sides. Change either form only together with its reader.
            b.WriteBool(m.wParam == SizeKind::Minimized);
            return;
        case Msg::Close:
            if (mine) BeginDemoCommand(DemoCommand::Close);
            return;
        case Msg::KeyDown:
        case Msg::SysKeyDown:
        case Msg::KeyUp:
        case Msg::SysKeyUp: {
            bool down = m.message == Msg::KeyDown || m.message == Msg::SysKeyDown;
            BeginDemoCommand(down ? DemoCommand::KeyDown : DemoCommand::KeyUp);
            b.WriteBits(uint32_t(m.wParam), 8);
            return;
        }
        case Msg::Char:
            BeginDemoCommand(DemoCommand::Char);
            // A 0 bit announces an 8-bit character. Playback also understands a 1 bit followed by
            // 16 bits.
            b.WriteBits(0, 1);
            b.WriteBits(uint32_t(m.wParam), 8);
            return;
        case Msg::MouseWheel:
            BeginDemoCommand(DemoCommand::Wheel);
            // The upper half of wParam is a signed distance, 120 to a notch. A distance of -240
            // becomes -2, and playback reads the 8 bits back as a signed number.
            b.WriteBits(uint32_t(int16_t(uint16_t(m.wParam >> 16)) / 120), 8);
            return;
        default:
            break;
    }
    if (!IsMouseMessage(m.message)) return;

    // The point the widgets receive, so that a scaled full screen replays in
    // the same place. Absolute positions hold 12 signed bits.
    int x = PointX(m.lParam), y = PointY(m.lParam);
    // The differences below are taken between mapped points, the same coordinates that playback
    // adds up in mDemoMouseX and mDemoMouseY.
    if (mWidgetManager) mWidgetManager->MapMousePoint(x, y);
    x = std::clamp(x, -2048, 2047);
    y = std::clamp(y, -2048, 2047);
    int dx = x - mDemoMouseX, dy = y - mDemoMouseY;
    // A relative move has 6 signed bits for each axis, -32 to 31. From x = 100 a move to 131 is
    // stored as a difference of 31, while a move to 132 is stored as an absolute position. The
    // test on the absolute value sends -32 the absolute way too.
    if (std::abs(dx) >= 32 || std::abs(dy) >= 32) {
        BeginDemoCommand(DemoCommand::MousePosition);
        b.WriteBits(uint32_t(x), 12);
        b.WriteBits(uint32_t(y), 12);
    } else if (dx != 0 || dy != 0) {
        WriteDemoTimingBlock();
        b.WriteBits(1, 1);  // mouse
        b.WriteBits(0, 1);  // move
        b.WriteBits(uint32_t(dx), 6);
        b.WriteBits(uint32_t(dy), 6);
    }
    // A button message carries a position as well. The move is written first, so that playback has
    // the mouse in place before it presses or releases, because the button record holds no
    // coordinates.
    int button = MouseButtonCode(m.message);
    if (button != 0) {
        // Whatever has a button code and is not one of the three releases counts as a press. The
        // code is read back as a signed 3-bit number, so it has to stay within -4 to 3.
        bool down = m.message != Msg::LButtonUp && m.message != Msg::RButtonUp && m.message != Msg::MButtonUp;
        WriteDemoTimingBlock();
        b.WriteBits(1, 1);  // mouse
        b.WriteBits(1, 1);  // button
        b.WriteBits(down ? 1 : 0, 1);
        b.WriteBits(uint32_t(button), 3);
    }
    // The clamped point is kept, which is what playback will have reached. Keeping the raw point
    // would let the two drift apart at the limits.
    mDemoMouseX = x;
    mDemoMouseY = y;
}

void ToviAppBase::WriteDemoScreenMode() {
    // The refresh rate is taken from the display before the test for recording, so mRefreshRate is
    // brought up to date in ordinary runs too.
    if (mDisplay) mRefreshRate = mDisplay->mRefreshRate;
    if (!mRecordingDemo || mQuit) return;
    BeginDemoCommand(DemoCommand::ScreenMode);
    mDemoBuffer.WriteBool(mWindowed);
    mDemoBuffer.WriteUInt8(uint32_t(mRefreshRate));
}

// Builds the whole file in memory: magic, version, random seed, product version, marker block,
// length in updates, then the record stream. ReadDemoBytes takes the fields in this same order.
std::string ToviAppBase::DemoFileBytes() const {
    // The markers get a buffer of their own because their size in bytes must stand in the file
    // ahead of them.
    Buffer markers;
    markers.WriteInt32(int32_t(mDemoMarkers.size()));
    for (const DemoMarker& m : mDemoMarkers) {
        markers.WriteString(m.name);
        markers.WriteInt32(m.updateCount);
    }
    Buffer file;
    file.WriteInt32(int32_t(kDemoMagic));
    file.WriteInt32(int32_t(kDemoVersion));
    file.WriteInt32(int32_t(mRandomSeed));
    // The size is stored in 16 bits, so the text is cut to 65535 bytes to keep size and content in
    // agreement.
    std::string version = mProductVersion.substr(0, 0xFFFF);
    file.WriteInt16(int32_t(version.size()));
    file.WriteBytes(version.data(), version.size());
    file.WriteInt32(int32_t(markers.ByteLength()));
    file.WriteBytes(markers.Data(), markers.ByteLength());
    // The update count at the moment of writing becomes the demo's length, from which the playback
    // tools work out the time left.
    file.WriteInt32(mUpdateCount);
    file.WriteBytes(mDemoBuffer.Data(), mDemoBuffer.ByteLength());
    return std::string(reinterpret_cast<const char*>(file.Data()), file.ByteLength());
}

void ToviAppBase::WriteDemoFile() {
    if (!mRecordingDemo) return;
    std::string error;
    // NoteSave returns true for a failure to be shown, not for a successful save.
    if (NoteSave(mDemoFileName, Files::WriteFile(mDemoFileName, DemoFileBytes(), &error), error))
        MessageBoxNarrow("The demo was not saved: " + error, mTitle, MsgBoxFlag::IconError);
}

// Enters the outcome of a write under the resolved path of the file. The result is true only when
// the write failed and SaveFailures::Failed returned true for it; a successful write gives false.
bool ToviAppBase::NoteSave(const std::string& name, bool saved, const std::string& error) {
    std::string target = Paths::ForWrite(name).string();
    if (saved) SaveFailures::Succeeded(target);
    return !saved && SaveFailures::Failed(target, error);
}

// Playback.

bool ToviAppBase::ReadDemoFile(std::string& error) {
    std::string bytes, why;
    // A demo holds the input and the player's files read in a run: hours of play stay far below
    // the limit.
    constexpr size_t kDemoFileLimit = size_t(256) << 20;
    // The read gives no reason the player could tell apart from a missing file, so the message is
    // chosen by asking whether the file exists.
    if (!Files::ReadFile(mDemoFileName, bytes, false, kDemoFileLimit, &why)) {
        error = Files::Exists(mDemoFileName) ? "Demo file not read: " + why
                                             : "Demo file not found: " + mDemoFileName;
        return false;
    }
    return ReadDemoBytes(bytes, error);
}

bool ToviAppBase::ReadDemoBytes(const std::string& bytes, std::string& error) {
    // The general message is set first, so that each early return below leaves it in place; only a
    // foreign product version replaces it. No member is changed until all checks have passed, so a
    // refused file leaves the application's state as it was.
    error = kInvalidDemo;
    ByteReader in(bytes);
    if (in.U32() != kDemoMagic || !in.Ok()) return false;
    uint32_t version = in.U32();
    uint32_t seed = in.U32();
    // The size is read first, then that many bytes. Failure sticks in the reader, so the one test
    // after this covers version, seed, size and text.
    std::string product = in.Bytes(in.U16());
    if (!in.Ok()) return false;
    // The versions must match exactly. A demo holds input and not results, so it only makes sense
    // in a program that reacts the same way.
    if (product != mProductVersion) {
        error = "This demo file appears to be for '" + product.substr(0, 255) + "'";
        return false;
    }

    std::vector<DemoMarker> markers;
    if (version > 1) {
        // Going through int32_t turns a size above 0x7FFFFFFF into a negative one, which is
        // refused. A block that would use up all remaining bytes is refused as well, since the
        // length and the stream must still follow.
        int64_t size = int32_t(in.U32());
        if (!in.Ok() || size < 0 || size >= int64_t(in.Left())) return false;
        std::string block = in.Bytes(size_t(size));
        Buffer b;
        b.AssignBytes(block.data(), block.size());
        int32_t count = b.ReadInt32();
        // The count is trusted no further than the block reaches.
        while (int32_t(markers.size()) < count && !b.AtReadEnd()) {
            DemoMarker m;
            m.name = b.ReadString();
            m.updateCount = b.ReadInt32();
            markers.push_back(std::move(m));
        }
        // Fewer markers than announced make the file invalid. A count of zero or below simply
        // gives no markers.
        if (int32_t(markers.size()) < count) return false;
    }
    int32_t length = int32_t(in.U32());
    if (!in.Ok() || in.Left() == 0) return false;
    std::string stream = in.Bytes(in.Left());

    // From here on the demo is accepted and playback starts from the beginning: read position,
    // record time and mouse all go back to zero.
    mDemoBuffer.Clear();
    mDemoBuffer.AssignBytes(stream.data(), stream.size());
    mDemoBuffer.RewindRead();
    mDemoMarkers = std::move(markers);
    mDemoLength = length;
    mRandomSeed = seed;
    // The generator starts from the recorded seed, so that the replayed run draws the same random
    // numbers in the same order.
    SeedRandom(seed);
    mLastDemoRecordTime = 0;
    mDemoHeaderPending = false;
    mDemoMouseX = mDemoMouseY = 0;
    // The program-drawn cursor shows the recorded mouse, not the real one.
    PublishDemoCursor(true, 0, 0);
    mDemoBroken = false;
    error.clear();
    return true;
}

bool ToviAppBase::ReadDemoTimingBlock() {
    // The header is read once and then held in the mDemoPending members, so this can be called
    // repeatedly to look at the next record. Whoever consumes the record clears mDemoHeaderPending
    // before the next header is read; otherwise the old header would be seen again.
    if (!mDemoHeaderPending) {
        mLastDemoRecordTime += mDemoBuffer.ReadBits(4, false);
        mDemoPendingMouse = mDemoBuffer.ReadBits(1, false) == 1;
        // The kind bit decides the width of what follows: 1 bit tells a mouse move from a button,
        // 5 bits name a command.
        mDemoPendingCommand = mDemoBuffer.ReadBits(mDemoPendingMouse ? 1 : 5, false);
        mDemoHeaderPending = true;
    }
    // The match is exact: a record is due only during the very update at which it was recorded.
    return mLastDemoRecordTime == mUpdateCount;
}

bool ToviAppBase::DemoStreamExhausted() {
    // A demo that is not playing or has been abandoned counts as exhausted, so callers need no
    // further tests. While a header is pending the record's payload may be all that is left, so
    // the shortest-record test does not apply then.
    if (!mPlayingDemo || mDemoBroken) return true;
    return !mDemoHeaderPending && mDemoBuffer.BitLength() - mDemoBuffer.ReadPosition() < kShortestRecordBits;
}

int64_t ToviAppBase::NextDemoRecordTime() {
    // Peeks at the next record and leaves it pending. Fillers count as records, so the time
    // returned is at most 15 updates after the previous one.
    if (!mPlayingDemo) return -1;
    // With nothing left to replay, updates stop at the last record.
    if (!DemoStreamExhausted()) ReadDemoTimingBlock();
    return mLastDemoRecordTime;
}

bool ToviAppBase::DemoBytesLeft(int64_t n) const {
    return n >= 0 && n * 8 <= mDemoBuffer.BitLength() - mDemoBuffer.ReadPosition();
}

void ToviAppBase::AbandonDemo(const std::string& why) {
    // Only the first failure is logged and shown. mPlayingDemo stays set, so the file operations
    // go on giving their playback answers and do not turn to the real files in the middle of a
    // replay.
    if (mDemoBroken) return;
    mDemoBroken = true;
    mDemoHeaderPending = false;
    Log::Write("Demo playback stopped at update " + std::to_string(mUpdateCount) + ": " + why + "\n");
    MessageBoxNarrow(kInvalidDemo, mTitle, MsgBoxFlag::IconError);
}

// For operations whose result was recorded at the point of the call. The next record in the stream
// must be theirs; anything else means that the replay has left the recorded course and ends the
// demo. On true the payload is next in the stream, and the caller must read all of it.
bool ToviAppBase::TakeDemoRecord(int command) {
    // Nothing was recorded once the run began to quit.
    if (mWindowClosedDuringPlayback || mQuit || mDemoBroken) return false;
    if (DemoStreamExhausted()) {
        AbandonDemo("the demo ended where a record of command " + std::to_string(command) + " was expected");
        return false;
    }
    ReadDemoTimingBlock();
    mDemoHeaderPending = false;
    if (mDemoPendingMouse || mDemoPendingCommand != command) {
        AbandonDemo("a record of command " + std::to_string(command) + " was expected, not " +
                    (mDemoPendingMouse ? std::string("a mouse record")
                                       : "command " + std::to_string(mDemoPendingCommand)));
        return false;
    }
    return true;
}

void ToviAppBase::PlayDemoRecords() {
    // Replays all records due at the current update and stops at the first later one, whose header
    // stays pending for the next call. The quit flag is tested each time round because a replayed
    // record can shut the program down.
    while (mPlayingDemo && !mQuit && !DemoStreamExhausted()) {
        if (!ReadDemoTimingBlock()) return;
        // Cleared before the replay, because a widget reacting to the input may read a file or
        // sync a value. That operation has to find its own record's header next, not this one
        // again.
        mDemoHeaderPending = false;
        ReplayDemoRecord();
    }
}

void ToviAppBase::ReplayDemoRecord() {
    WidgetManager* wm = mWidgetManager;
    Buffer& b = mDemoBuffer;
    if (mDemoPendingMouse) {
        if (mDemoPendingCommand == 0) {
            // Both differences are read before any widget is called, since a widget's handler may
            // take further records from the same stream.
            mDemoMouseX += b.ReadBits(6, true);
            mDemoMouseY += b.ReadBits(6, true);
            PublishDemoCursor(true, mDemoMouseX, mDemoMouseY);
            if (wm) wm->OnMouseMove(mDemoMouseX, mDemoMouseY);
        } else {
            bool down = b.ReadBits(1, false) == 1;
            int button = b.ReadBits(3, true);
            if (wm && down) wm->OnMouseDown(mDemoMouseX, mDemoMouseY, button);
            if (wm && !down) wm->OnMouseUp(mDemoMouseX, mDemoMouseY, button);
        }
        return;
    }
    switch (mDemoPendingCommand) {
        case DemoCommand::MousePosition:
            mDemoMouseX = b.ReadBits(12, true);
            mDemoMouseY = b.ReadBits(12, true);
            PublishDemoCursor(true, mDemoMouseX, mDemoMouseY);
            if (wm) wm->OnMouseMove(mDemoMouseX, mDemoMouseY);
            return;
        case DemoCommand::Activate:
            mActive = b.ReadBits(1, false) == 1;
            UpdateFocusState();
            // With no window frame, coming back to the front repaints everything.
            if (mActive && !mWindowFramed && wm) wm->InvalidateSubtree();
            return;
        case DemoCommand::Minimize: {
            bool minimized = b.ReadBool();
            if (!mQuit)
                SetMinimized(minimized);
            else
                UpdateFocusState();
            return;
        }
        case DemoCommand::KeyDown: {
            // As in the recorded run: the developer keys' switch, and the keys of their tools kept
            // from the widgets. The tools themselves served the recording and are not run again.
            const uint32_t key = b.ReadBits(8, false);
            // The switch comes before the test below, so that the test sees the state this key
            // leaves behind.
            SwitchDebugKeys(key);
            if (mDebugKeysEnabled && DebugToolKey(key)) return;
            if (wm) wm->OnKeyPressed(int(key));
            return;
        }
        case DemoCommand::KeyUp:
            if (wm) wm->OnKeyReleased(b.ReadBits(8, false));
            return;
        case DemoCommand::Char: {
            bool wide = b.ReadBits(1, false) == 1;
            int ch = b.ReadBits(wide ? 16 : 8, false);
            // A wide character is read in full to keep the stream in step, but only its low byte
            // is passed on.
            if (wm) wm->OnChar(char(ch & 0xFF));
            return;
        }
        case DemoCommand::Close:
            Shutdown();
            return;
        case DemoCommand::MouseEnter:
            mMouseInWindow = true;
            ApplyCursor();
            return;
        case DemoCommand::MouseLeave:
            // The widgets hear of the leaving at the last replayed position, since the record
            // itself holds none.
            if (wm) wm->OnMouseLeftWindow(mDemoMouseX, mDemoMouseY);
            mMouseInWindow = false;
            ApplyCursor();
            return;
        case DemoCommand::LoadingComplete:
            mDemoLoadingComplete = true;
            return;
        case DemoCommand::Wheel:
            if (wm) wm->OnWheel(b.ReadBits(8, true));
            return;
        case DemoCommand::ScreenMode:
            mWindowed = b.ReadBool();
            mRefreshRate = b.ReadUInt8();
            return;
        case DemoCommand::RegistryRead:
        case DemoCommand::RegistryWrite:
        case DemoCommand::FileExists:
        case DemoCommand::FileRead:
        case DemoCommand::FileWritten:
        case DemoCommand::HttpResult:
        case DemoCommand::Sync:
            // Its operation did not run where the recorded run called it.
            AbandonDemo("command " + std::to_string(mDemoPendingCommand) + " was not taken by its operation");
            return;
        default:
            return;  // fillers and unknown commands carry nothing
    }
}

void ToviAppBase::ReadDemoScreenMode() {
    // Takes the mode at a fixed point of the program, where the next record must be a screen mode.
    // The same record met between other input is handled by ReplayDemoRecord, with the same two
    // reads.
    if (!mPlayingDemo || !TakeDemoRecord(DemoCommand::ScreenMode)) return;
    mWindowed = mDemoBuffer.ReadBool();
    mRefreshRate = mDemoBuffer.ReadUInt8();
}

// Values and files through the demo.

void ToviAppBase::SyncDemoBuffer(Buffer& buffer) {
    if (mPlayingDemo) {
        // TakeDemoRecord has already reported a missing or foreign record. Only a count that
        // reaches past the end is reported here, and in both cases the buffer keeps its contents.
        if (TakeDemoRecord(DemoCommand::Sync) && !TakeCountedBytes(mDemoBuffer, buffer))
            AbandonDemo("a synced value is longer than the demo");
    } else if (mRecordingDemo && !mQuit) {
        BeginDemoCommand(DemoCommand::Sync);
        // A byte count and the bytes, the form TakeCountedBytes expects.
        mDemoBuffer.WriteInt32(int32_t(buffer.ByteLength()));
        mDemoBuffer.WriteBytes(buffer.Data(), buffer.ByteLength());
    }
}

void ToviAppBase::SyncDemoInt(int32_t& value) {
    SyncValue(*this, value, &Buffer::WriteInt32, &Buffer::ReadInt32);
}

void ToviAppBase::SyncDemoBool(bool& value) {
    SyncValue(*this, value, &Buffer::WriteBool, &Buffer::ReadBool);
}

void ToviAppBase::SyncDemoString(std::string& value) {
    SyncValue(*this, value, &Buffer::WriteString, &Buffer::ReadString);
}

void ToviAppBase::EndDemoAfterCrash(char* attachPath, size_t size) {
    // With no application or no room for text the caller's buffer is left untouched; otherwise it
    // always ends up terminated.
    ToviAppBase* app = gToviAppForCrash;
    if (!app || size == 0) return;
    std::string attach;
    if (app->mRecordingDemo) {
        // The closing filler carries the current update count, so that a replay runs on to the
        // moment of the crash and not just to the last input.
        app->WriteDemoTimingBlock();
        app->mDemoBuffer.WriteBits(0, 1);
        app->mDemoBuffer.WriteBits(DemoCommand::Filler, 5);  // the end of the demo
        // Written directly: no message box in a crashed process.
        if (Files::WriteFile(app->mDemoFileName, app->DemoFileBytes()))
            attach = Paths::ForWrite(app->mDemoFileName).string();
    }
    std::string extra = app->GetExtraReportText();
    // The application's own report text, if there is one, takes the place of the demo's path.
    if (!extra.empty()) attach = extra;
    app->mRecordingDemo = false;
    app->mPlayingDemo = false;
    // One byte is kept for the terminator: with a size of 260, a path of 300 characters is cut to
    // 259.
    size_t n = std::min(attach.size(), size - 1);
    std::memcpy(attachPath, attach.data(), n);
    attachPath[n] = '\0';
}

bool ToviAppBase::TakeDemoHttpResult(int32_t id, int& result, std::string& content) {
    // Asks whether the result of this transfer is due now, and may be called again and again.
    // Unlike in TakeDemoRecord, finding another record or a later time is no error: the answer is
    // false and the record stays pending.
    if (!mPlayingDemo || mQuit || mDemoBroken || mWindowClosedDuringPlayback || DemoStreamExhausted())
        return false;
    if (!ReadDemoTimingBlock() || mDemoPendingMouse || mDemoPendingCommand != DemoCommand::HttpResult)
        return false;
    // The id lies in the payload, so it has to be read before it is known whose record this is.
    // The position is kept to step back to if it belongs to another transfer.
    int64_t at = mDemoBuffer.ReadPosition();
    if (!DemoBytesLeft(7)) {
        AbandonDemo("an HTTP result is cut short");
        return false;
    }
    if (mDemoBuffer.ReadInt32() != id) {
        mDemoBuffer.SetReadPosition(at);  // another transfer's record
        return false;
    }
    int recorded = mDemoBuffer.ReadUInt8();
    if (recorded > HTTPTransfer::kTooLarge) {  // the last of the transfer's results
        AbandonDemo("an HTTP result of " + std::to_string(recorded) + " is no result code");
        return false;
    }
    // The header is given up only once the id and the result code are accepted; until then another
    // transfer could still claim the record.
    mDemoHeaderPending = false;
    result = recorded;
    content = mDemoBuffer.ReadString();
    return true;
}

void ToviAppBase::RecordDemoHttpResult(int32_t id, int result, const std::string& content) {
    if (!mRecordingDemo || mQuit) return;
    BeginDemoCommand(DemoCommand::HttpResult);
    mDemoBuffer.WriteInt32(id);
    mDemoBuffer.WriteUInt8(uint32_t(result));
    mDemoBuffer.WriteString(content);
}

bool ToviAppBase::FileExists(const std::string& name) {
    if (mPlayingDemo) {
        // When no record can be taken, after quitting or in an abandoned demo, the file is said to
        // exist.
        if (!TakeDemoRecord(DemoCommand::FileExists)) return true;
        return mDemoBuffer.ReadBits(1, false) == 1;
    }
    // A folder is no file, and neither is a file that cannot be opened.
    std::filesystem::path path = Paths::ForRead(name);
    std::error_code ec;
    bool found = false;
    if (std::filesystem::is_regular_file(path, ec)) {
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            found = true;
            std::fclose(f);
        }
    }
    if (mRecordingDemo && !mQuit) {
        BeginDemoCommand(DemoCommand::FileExists);
        mDemoBuffer.WriteBits(found ? 1 : 0, 1);
    }
    return found;
}

bool ToviAppBase::ReadBufferFromFile(const std::string& name, Buffer& buffer, bool doNotSync, size_t limit,
                                     std::string* error) {
    // With doNotSync the demo is bypassed in both directions: nothing is recorded, and playback
    // reads the real file.
    if (error) error->clear();
    if (mPlayingDemo && !doNotSync) {
        if (!TakeDemoRecord(DemoCommand::FileRead)) return false;
        // A 0 bit stands for a read that failed in the recorded run, and the buffer is left
        // untouched, as it was then.
        if (mDemoBuffer.ReadBits(1, false) == 0) return false;
        if (TakeCountedBytes(mDemoBuffer, buffer)) return true;
        AbandonDemo("a file read is longer than the demo");
        return false;
    }
    std::string bytes, why;
    // The limit is cut to what an int32 can hold, because the size is recorded as one.
    bool found = Files::ReadFile(name, bytes, false, std::min(limit, size_t(INT32_MAX)), &why);
    bool record = mRecordingDemo && !doNotSync && !mQuit;
    // The record is begun before the outcome is acted on; both paths below then add their one-bit
    // answer, which playback reads first.
    if (record) BeginDemoCommand(DemoCommand::FileRead);
    if (!found) {
        if (record) mDemoBuffer.WriteBits(0, 1);
        // A reason is given only for an existing file and only when the read is not recorded. The
        // demo does not hold the reason, so a replay could not reproduce it.
        if (error && !record && Files::Exists(name)) *error = why;
        return false;
    }
    buffer.Clear();
    buffer.AssignBytes(bytes.data(), bytes.size());
    if (record) {
        mDemoBuffer.WriteBits(1, 1);
        mDemoBuffer.WriteInt32(int32_t(bytes.size()));
        mDemoBuffer.WriteBytes(bytes.data(), bytes.size());
    }
    return true;
}

bool ToviAppBase::WriteBytesToFile(const std::string& name, const void* bytes, size_t count) {
    // Playback writes nothing to disk and returns the recorded outcome, or true when no record can
    // be taken.
    if (mPlayingDemo) {
        if (!TakeDemoRecord(DemoCommand::FileWritten)) return true;
        return mDemoBuffer.ReadBits(1, false) == 1;
    }
    MakeDirectories(PathDirectory(name));
    std::string error;
    // A null pointer is treated as no bytes at all, whatever the count says.
    bool written =
        Files::WriteFile(name, std::string_view(static_cast<const char*>(bytes), bytes ? count : 0), &error);
    // The outcome is noted, but its answer is dropped: no message box appears here, and the caller
    // learns of a failure from the return value.
    NoteSave(name, written, error);
    if (mRecordingDemo && !mQuit) {
        BeginDemoCommand(DemoCommand::FileWritten);
        mDemoBuffer.WriteBits(written ? 1 : 0, 1);
    }
    return written;
}

bool ToviAppBase::WriteBufferToFile(const std::string& name, const Buffer& buffer) {
    return WriteBytesToFile(name, buffer.Data(), buffer.ByteLength());
}

bool ToviAppBase::EraseFile(const std::string& name) {
    // Playback leaves the player's files alone and reports success.
    if (mPlayingDemo) return true;
    return Files::Erase(name);
}

// Playback tools.

std::vector<std::pair<std::string, int32_t>> ToviAppBase::DemoMarkerLines() const {
    std::vector<std::pair<std::string, int32_t>> lines;
    for (const DemoMarker& m : mDemoMarkers) {
        // Only markers still ahead are listed, as playback cannot go back.
        if (m.updateCount <= mUpdateCount) continue;
        // The time shown is what remains of the demo at the marker, not what has passed. With a
        // length of 36000 updates of 10 ms, a marker at 6000 is 300000 ms before the end and reads
        // 00:05:00.
        int64_t t = (int64_t(mDemoLength) - m.updateCount) * mUpdateLength;
        lines.emplace_back(FormatString("%s (%02d:%02d:%02d)", m.name.c_str(), int(t / 3600000),
                                        int(t / 60000 % 60), int(t / 1000 % 60)),
                           m.updateCount);
    }
    return lines;
}

int ToviAppBase::JumpTargetFromText(const std::string& text) const {
    int64_t total = 0;
    size_t start = 0;
    for (;;) {
        size_t colon = text.find(':', start);
        std::string part = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // Each part shifts the earlier ones up by a factor of 60, so 1:30 gives 90. A part without
        // digits counts as zero. The cap in every round keeps the next multiplication within 64
        // bits.
        total = std::min<int64_t>(total * 60 + std::atoi(part.c_str()), INT32_MAX);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    // The text is a time before the end, with one second added. For 1:30 and updates of 10 ms that
    // is 91 * 1000 / 10 = 9100 updates before the length. The max keeps an update length of zero
    // from dividing.
    int64_t target = mDemoLength - (total + 1) * 1000 / std::max(mUpdateLength, 1);
    return int(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX));
}

void ToviAppBase::ShowMarkerList() {
    MarkerListDialog dialog(this, kMarkerListDialogId, DemoMarkerLines());
    // RunDemoToolDialog works out its width by the same formula; the height asked for here fits
    // only while the two agree.
    const int width = std::min(mWidth - 40, 400);
    if (RunDemoToolDialog(&dialog, dialog.HeightForRows(width, 12)) == Dialog::kYesButton &&
        dialog.mChosen > mUpdateCount)
        mJumpTarget = dialog.mChosen;
}

void ToviAppBase::ShowJumpToTime() {
    // The settings store is used directly: the answer is neither recorded
    // nor replayed.
    const std::string key = "SOFTWARE\\" + mRegistryKey;
    std::string text;
    if (!mRegistryKey.empty()) Settings().ReadText(key, "DemoJumpTime", text);
    JumpTimeDialog dialog(this, kJumpTimeDialogId, text);
    if (RunDemoToolDialog(&dialog, dialog.HeightForWidth(std::min(mWidth - 40, 400)), dialog.mEdit) !=
        Dialog::kYesButton)
        return;
    text = dialog.Text();
    if (!mRegistryKey.empty()) Settings().WriteText(key, "DemoJumpTime", text);
    mJumpTarget = JumpTargetFromText(text);
}

bool ToviAppBase::PollToolMessages(std::vector<DeferredMessage>& out) {
    // False means that there is no source of events, and the dialog loop then ends rather than
    // wait for an answer that cannot come.
    if (!mEvents) return false;
    mEvents->Poll(out);
    return true;
}

int ToviAppBase::RunDemoToolDialog(Dialog* dialog, int height, Widget* focus) {
    // Runs the dialog in a loop of its own until it has a result, is closed or the program quits.
    // A separate widget manager receives the input, so the game's widgets see none of it. Escape
    // and a closed window leave the result at kNoResult, which the callers treat as a refusal.
    WidgetManager tools(this);
    if (mWidgetManager && mWidgetManager->mMouseDestRect.mWidth > 0) {
        tools.SetMouseMapping(mWidgetManager->mMouseDestRect, mWidgetManager->mMouseSourceRect);
    } else {
        Rect r(0, 0, mWidth, mHeight);
        tools.SetMouseMapping(r, r);
    }
    // Both managers paint into the same image, so the dialog appears over the game's picture.
    if (mWidgetManager) tools.mScreenImage = mWidgetManager->mScreenImage;
    const int width = std::min(mWidth - 40, 400);
    dialog->SetBounds((mWidth - width) / 2, std::max((mHeight - height) / 2, 0), width, height);
    tools.AttachChild(dialog);
    tools.PushModal(dialog);
    if (focus) tools.GiveFocus(focus);
    mToolDialog = dialog;

    // The program's picture as it stands (on black where no widget draws)
    // and the dialog over it.
    auto repaint = [&](bool withDialog) {
        if (!tools.mScreenImage || mDisplayLost) return;
        Graphics g(tools.mScreenImage);
        g.SetColor(Color::ColorRGB(0, 0, 0));
        g.FillRect(0, 0, tools.mScreenImage->GetWidth(), tools.mScreenImage->GetHeight());
        if (mWidgetManager) {
            // The whole picture is painted again each time, which also removes what the dialog
            // drew before.
            mWidgetManager->InvalidateSubtree();
            mWidgetManager->PaintDirty();
        }
        if (withDialog) {
            tools.InvalidateSubtree();
            tools.PaintDirty();
        }
        PresentScreen(0);
    };
    bool closed = false;
    std::vector<DeferredMessage> messages;
    while (dialog->mResult == Dialog::kNoResult && !closed && !mQuit) {
        messages.clear();
        if (!PollToolMessages(messages)) break;
        for (const DeferredMessage& m : messages) {
            if (m.window != mMainWindowHandle && m.window != 0) continue;
            const uint32_t key = uint32_t(m.wParam);
            if (m.message == Msg::Close || m.message == Msg::EndSession) {
                // The program hears of it once the dialog is gone.
                mPostedMessages.push_back(m);
                closed = true;
            } else if (m.message == Msg::KeyDown && key == VKey::Escape) {
                closed = true;
            } else if (m.message == Msg::KeyDown || m.message == Msg::SysKeyDown) {
                tools.OnKeyPressed(int(key));
            } else if (m.message == Msg::KeyUp || m.message == Msg::SysKeyUp) {
                tools.OnKeyReleased(int(key));
            } else if (m.message == Msg::Char) {
                tools.OnChar(char(key));
            } else if (m.message == Msg::MouseWheel) {
                tools.OnWheel(int8_t(int16_t(uint16_t(m.wParam >> 16)) / 120));
            } else if (IsMouseMessage(m.message)) {
                int x = PointX(m.lParam), y = PointY(m.lParam);
                tools.MapMousePoint(x, y);
                // The position goes first, so that the press or release below meets the widget
                // under the mouse.
                tools.OnMouseMove(x, y);
                const int clicks = MouseButtonCode(m.message);
                const bool up =
                    m.message == Msg::LButtonUp || m.message == Msg::RButtonUp || m.message == Msg::MButtonUp;
                if (clicks != kClickNone && up)
                    tools.OnMouseUp(x, y, clicks);
                else if (clicks != kClickNone)
                    tools.OnMouseDown(x, y, clicks);
            }
            // Once the dialog is answered or closed, the rest of this batch is dropped, so that no
            // further input reaches a finished dialog.
            if (dialog->mResult != Dialog::kNoResult || closed) break;
        }
        tools.RunUpdate();
        repaint(true);
        // Yields between rounds; without it the loop would keep a processor busy while waiting.
        if (dialog->mResult == Dialog::kNoResult && !closed) SleepMs(10);
    }

    mToolDialog = nullptr;
    // The dialog belongs to the caller, so it is taken off the modal stack and out of the children
    // before the local manager is destroyed.
    tools.PopModal(dialog);
    tools.DetachChild(dialog);
    // The picture without the dialog, also while the demo is paused and
    // draws nothing itself.
    repaint(false);
    // The time spent in the dialog is no backlog, and its keys are up.
    ResetUpdateBacklog(false);
    ClearKeyState();
    return dialog->mResult;
}

void ToviAppBase::ToggleDemoSound() {
    // Music and effects are switched each on its own: a volume other than zero is remembered and
    // silenced, a volume of zero gets the remembered one back.
    if (GetMusicVolume() != 0) {
        mSavedMusicVolume = GetMusicVolume();
        SetMusicVolume(0);
    } else {
        SetMusicVolume(mSavedMusicVolume);
    }
    if (GetSfxVolume() != 0) {
        mSavedSfxVolume = GetSfxVolume();
        SetSfxVolume(0);
    } else {
        SetSfxVolume(mSavedSfxVolume);
    }
}

}  // namespace Tovi
