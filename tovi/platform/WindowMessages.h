#pragma once
#include <cstdint>

// Window messages and key numbers of the framework. Their values are stored in
// replay files, so they never change: they are the numbers of the Windows
// messages and virtual keys that the framework was designed around.
namespace Tovi::Platform {

// One queued window message: the window it is for, the message number and its
// two parameters.
struct DeferredMessage {
    uint32_t window = 0;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

// The handle of the hidden window; the main window's handle is its own id.
inline constexpr uint32_t kHiddenWindow = 0xFFFFFFFFu;

namespace Msg {
inline constexpr uint32_t Move = 0x0003;
inline constexpr uint32_t Size = 0x0005;
inline constexpr uint32_t Paint = 0x000F;
inline constexpr uint32_t Close = 0x0010;
inline constexpr uint32_t SysColorChange = 0x0015;
inline constexpr uint32_t EndSession = 0x0016;
inline constexpr uint32_t ActivateApp = 0x001C;
// The window's size changed (lParam: the new client width and height). Handled
// at once, never queued or recorded: it changes only how the picture is shown.
inline constexpr uint32_t WindowPosChanged = 0x0047;
inline constexpr uint32_t DisplayChange = 0x007E;
inline constexpr uint32_t KeyDown = 0x0100;
inline constexpr uint32_t KeyUp = 0x0101;
inline constexpr uint32_t Char = 0x0102;
inline constexpr uint32_t SysKeyDown = 0x0104;
inline constexpr uint32_t SysKeyUp = 0x0105;
inline constexpr uint32_t SysChar = 0x0106;
inline constexpr uint32_t SysCommand = 0x0112;
inline constexpr uint32_t Timer = 0x0113;
inline constexpr uint32_t MouseMove = 0x0200;
inline constexpr uint32_t LButtonDown = 0x0201;
inline constexpr uint32_t LButtonUp = 0x0202;
inline constexpr uint32_t LButtonDblClk = 0x0203;
inline constexpr uint32_t RButtonDown = 0x0204;
inline constexpr uint32_t RButtonUp = 0x0205;
inline constexpr uint32_t RButtonDblClk = 0x0206;
inline constexpr uint32_t MButtonDown = 0x0207;
inline constexpr uint32_t MButtonUp = 0x0208;
inline constexpr uint32_t MouseWheel = 0x020A;
// Sent at once (never queued) when another copy of the program asks this one
// to come to the front.
inline constexpr uint32_t InstanceNotify = 0xC000;
// The application's own messages, posted to its main window, start here.
inline constexpr uint32_t App = 0x8000;
}  // namespace Msg

// The wParam of Msg::SysCommand (its low four bits are the system's own).
namespace SysCmd {
inline constexpr uint32_t MonitorPower = 0xF170;
}  // namespace SysCmd

// The wParam of Msg::Size.
namespace SizeKind {
inline constexpr uint32_t Restored = 0;
inline constexpr uint32_t Minimized = 1;
inline constexpr uint32_t Maximized = 2;
}  // namespace SizeKind

// Virtual-key numbers. Letters and digits are their upper-case characters.
namespace VKey {
inline constexpr uint32_t Back = 8;
inline constexpr uint32_t Tab = 9;
inline constexpr uint32_t Clear = 12;
inline constexpr uint32_t Return = 13;
inline constexpr uint32_t Shift = 16;
inline constexpr uint32_t Control = 17;
inline constexpr uint32_t Menu = 18;  // Alt
inline constexpr uint32_t Pause = 19;
inline constexpr uint32_t Capital = 20;
inline constexpr uint32_t Escape = 27;
inline constexpr uint32_t Space = 32;
inline constexpr uint32_t Prior = 33;
inline constexpr uint32_t Next = 34;
inline constexpr uint32_t End = 35;
inline constexpr uint32_t Home = 36;
inline constexpr uint32_t Left = 37;
inline constexpr uint32_t Up = 38;
inline constexpr uint32_t Right = 39;
inline constexpr uint32_t Down = 40;
inline constexpr uint32_t Print = 42;
inline constexpr uint32_t Snapshot = 44;
inline constexpr uint32_t Insert = 45;
inline constexpr uint32_t Delete = 46;
inline constexpr uint32_t Key0 = '0';
inline constexpr uint32_t KeyA = 'A';
inline constexpr uint32_t LWin = 91;
inline constexpr uint32_t RWin = 92;
inline constexpr uint32_t Apps = 93;
inline constexpr uint32_t Numpad0 = 96;
inline constexpr uint32_t Multiply = 106;
inline constexpr uint32_t Add = 107;
inline constexpr uint32_t Subtract = 109;
inline constexpr uint32_t Decimal = 110;
inline constexpr uint32_t Divide = 111;
inline constexpr uint32_t F1 = 112;  // F1..F24 follow in order
inline constexpr uint32_t F4 = 115;
inline constexpr uint32_t F10 = 121;
inline constexpr uint32_t NumLock = 144;
inline constexpr uint32_t Scroll = 145;
inline constexpr uint32_t OemSemicolon = 0xBA;  // ;:
inline constexpr uint32_t OemPlus = 0xBB;       // =+
inline constexpr uint32_t OemComma = 0xBC;
inline constexpr uint32_t OemMinus = 0xBD;
inline constexpr uint32_t OemPeriod = 0xBE;
inline constexpr uint32_t OemSlash = 0xBF;  // /?
inline constexpr uint32_t OemTilde = 0xC0;  // `~
inline constexpr uint32_t OemOpen = 0xDB;   // [{
inline constexpr uint32_t OemBackslash = 0xDC;
inline constexpr uint32_t OemClose = 0xDD;  // ]}
inline constexpr uint32_t OemQuote = 0xDE;
}  // namespace VKey

// Flags of system message boxes.
namespace MsgBoxFlag {
inline constexpr int Ok = 0x00;
inline constexpr int OkCancel = 0x01;
inline constexpr int YesNoCancel = 0x03;
inline constexpr int YesNo = 0x04;
inline constexpr int RetryCancel = 0x05;
inline constexpr int IconError = 0x10;
inline constexpr int IconQuestion = 0x20;
inline constexpr int IconWarning = 0x30;
inline constexpr int IconInformation = 0x40;
}  // namespace MsgBoxFlag

// Mouse coordinates packed as in the messages: x in the low 16 bits, y in the
// next 16, each signed.
inline int64_t PackPoint(int x, int y) {
    return int64_t((uint32_t(uint16_t(int16_t(x)))) | (uint32_t(uint16_t(int16_t(y))) << 16));
}
inline int PointX(int64_t lParam) {
    return int16_t(uint16_t(uint64_t(lParam) & 0xFFFF));
}
inline int PointY(int64_t lParam) {
    return int16_t(uint16_t((uint64_t(lParam) >> 16) & 0xFFFF));
}

}  // namespace Tovi::Platform
