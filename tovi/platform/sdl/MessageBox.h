#pragma once
#include <functional>
#include <string>

struct SDL_Window;

namespace Tovi::Platform {

// System message boxes. Texts are Windows-1252 bytes. Where no box can be
// shown (no video, the dummy driver, or SDL refusing), the caption and text go
// to standard error and the box's default answer is returned.
class MessageBox {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel, RetryCancel };
    // Answers, with the numbers the framework keeps.
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    static constexpr int kRetry = 4;
    static constexpr int kYes = 6;
    static constexpr int kNo = 7;

    // owner may be null. A box defaults to its first button (OK, Yes or
    // Retry); closing it gives the last one (OK, No or Cancel).
    static int Show(const std::string& text, const std::string& caption, Icon icon, Buttons buttons,
                    SDL_Window* owner = nullptr);

    // Whether boxes appear on the screen (false when they go to standard error).
    static bool CanShow();

    // Tests: answers every box instead of showing it (null restores).
    using Handler =
        std::function<int(const std::string& text, const std::string& caption, Icon icon, Buttons buttons)>;
    static void SetHandler(Handler handler);
};

}  // namespace Tovi::Platform
