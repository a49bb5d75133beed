#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tovi {

// What the screen-saver launcher was started to do. The classic screen-saver
// options are kept: the first of the letters A, C, P and S in the arguments,
// in either case, decides ("/s", "/S", "/p 1234", "/c:5"); without one the
// settings dialog opens. An X screen saver starts it with "-root" (run) or
// "-window-id ID" (draw into that window), or names the window in
// $XSCREENSAVER_WINDOW. "-install" and "-remove" make the launcher the
// user's screen saver and undo that.
class SaverCommandLine {
public:
    enum Mode { kConfigure = 0, kRun = 1, kPreview = 2, kPassword = 3, kInstall = 4, kRemove = 5 };

    // The mode of a command-line text by its first mode letter.
    static int ParseSaverMode(const std::string& text);
    // The arguments after the program's name; xWindow is the value of
    // $XSCREENSAVER_WINDOW (empty when not set).
    static SaverCommandLine Parse(const std::vector<std::string>& args, const std::string& xWindow = "");
    // A window id: decimal, or hexadecimal after "0x"; 0 when the text is
    // not a whole number or is out of range.
    static uint64_t ParseWindowId(const std::string& text);

    int mode = kConfigure;
    // The window to draw into (preview), or 0 for a window of its own.
    uint64_t window = 0;
};

}  // namespace Tovi
