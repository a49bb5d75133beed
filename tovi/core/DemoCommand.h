#pragma once

namespace Tovi {

// The command numbers of demo records. They are stored in demo files.
namespace DemoCommand {
inline constexpr int MousePosition = 0;
inline constexpr int Activate = 1;
inline constexpr int Minimize = 2;
inline constexpr int KeyDown = 3;
inline constexpr int KeyUp = 4;
inline constexpr int Char = 5;
inline constexpr int Close = 6;
inline constexpr int MouseEnter = 7;
inline constexpr int MouseLeave = 8;
inline constexpr int LoadingComplete = 9;
inline constexpr int RegistryRead = 11;
inline constexpr int RegistryWrite = 12;
inline constexpr int FileExists = 14;
inline constexpr int FileRead = 15;
inline constexpr int FileWritten = 16;
inline constexpr int HttpResult = 17;
inline constexpr int Sync = 18;
inline constexpr int Wheel = 21;
inline constexpr int ScreenMode = 23;
inline constexpr int Filler = 31;
}  // namespace DemoCommand

}  // namespace Tovi
