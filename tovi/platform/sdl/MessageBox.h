#pragma once
#include <functional>
#include <string>

struct SDL_Window;

namespace Tovi::Platform {

// System message boxes. Texts are Windows-1252 bytes. Where no box can be
// shown (no video, the dummy driver, or SDL refusing), the caption and text go
// to the log (standard error) and the box's safe answer is returned: the one
// Escape gives (OK, No, Cancel), never the first button of a question.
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

    // owner may be null. Enter answers the first button (OK, Yes or Retry);
    // Escape or closing the box gives the safe answer, and so does a request
    // to end the program (SIGTERM, SIGINT) while the box is shown: the box
    // goes and the program goes on to its end. The text is wrapped to fit the
    // screen, and the box never outlives the program.
    static int Show(const std::string& text, const std::string& caption, Icon icon, Buttons buttons,
                    SDL_Window* owner = nullptr);

    // Whether boxes appear on the screen (false when they go to standard error).
    static bool CanShow();
    // The text with its lines broken at blanks so that none is longer than columns characters
    // (a longer word is broken where it reaches the limit); line breaks of its own stay.
    static std::string Wrap(const std::string& text, size_t columns);
    // How many characters a line of a box may hold on a screen width pixels wide.
    static size_t ColumnsFor(int width);
    // The answer of a box that is closed or cannot be shown: the last button.
    static int SafeAnswer(Buttons buttons);
    // A box that nobody is there to answer: the caption and text go to the log, with the safe
    // answer given for a question, and the safe answer is returned.
    static int Unshown(const std::string& text, const std::string& caption, Buttons buttons);

    // Tests: answers every box instead of showing it (null restores).
    using Handler =
        std::function<int(const std::string& text, const std::string& caption, Icon icon, Buttons buttons)>;
    static void SetHandler(Handler handler);
};

}  // namespace Tovi::Platform
