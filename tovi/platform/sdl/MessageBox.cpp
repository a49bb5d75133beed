#include "tovi/platform/sdl/MessageBox.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <mutex>

#include "tovi/platform/Log.h"
#include "tovi/platform/TextCodec.h"
#include "tovi/platform/sdl/Window.h"

namespace Tovi::Platform {

namespace {
std::mutex gMutex;
MessageBox::Handler gHandler;

// The system's box is shown by a process of its own that SDL forks, and waited for without end.
// While a box is up, a request to end the program ends that process (and with it the box, whose
// answer is then the safe one), and the box's process ends with the program however it ends.
thread_local bool tShowingBox = false;
int gBoxPids[2] = {-1, -1};  // the box's process writes its number here
pid_t gBoxParent = 0;
volatile sig_atomic_t gEndRequested = 0;

void BoxProcessStarts() {
    if (!tShowingBox) return;
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != gBoxParent) _exit(1);  // the program ended meanwhile
    const pid_t self = getpid();
    if (write(gBoxPids[1], &self, sizeof self) != ssize_t(sizeof self)) _exit(1);
}

void EndBox(int signal) {
    gEndRequested = signal;
    pid_t box = 0;
    while (read(gBoxPids[0], &box, sizeof box) == ssize_t(sizeof box)) kill(box, SIGKILL);
}

bool IsHandler(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) != 0 ||
           (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
}

// Shows the box through SDL with the guard above; SDL's answer. ended tells a box ended by a
// request to end the program, which then goes on to the program's own handler, if it has one.
int ShowGuarded(const SDL_MessageBoxData& data, int& answer, bool& ended) {
    ended = false;
    static const bool ready = [] {
        if (pipe2(gBoxPids, O_CLOEXEC | O_NONBLOCK) != 0) return false;
        return pthread_atfork(nullptr, nullptr, BoxProcessStarts) == 0;
    }();
    if (!ready) return SDL_ShowMessageBox(&data, &answer);
    pid_t stale = 0;
    while (read(gBoxPids[0], &stale, sizeof stale) == ssize_t(sizeof stale)) {
    }
    gBoxParent = getpid();
    gEndRequested = 0;
    struct sigaction end {
    }, oldTerm{}, oldInt{};
    end.sa_handler = EndBox;
    sigemptyset(&end.sa_mask);
    sigaction(SIGTERM, &end, &oldTerm);
    sigaction(SIGINT, &end, &oldInt);
    tShowingBox = true;
    const int result = SDL_ShowMessageBox(&data, &answer);
    tShowingBox = false;
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
    ended = gEndRequested != 0;
    if (!ended) return result;
    if (IsHandler(gEndRequested == SIGTERM ? oldTerm : oldInt)) raise(gEndRequested);
    return -1;
}

bool CanShowBoxes() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && !Window::IsHeadlessDriver(driver);
}

// The buttons of each set, first (default) to last (escape).
struct Choice {
    int answer;
    const char* label;
};

const Choice* Choices(MessageBox::Buttons buttons, int& count) {
    using B = MessageBox;
    static const Choice kOkSet[] = {{B::kOk, "OK"}};
    static const Choice kYesNoSet[] = {{B::kYes, "Yes"}, {B::kNo, "No"}};
    static const Choice kOkCancelSet[] = {{B::kOk, "OK"}, {B::kCancel, "Cancel"}};
    static const Choice kYesNoCancelSet[] = {{B::kYes, "Yes"}, {B::kNo, "No"}, {B::kCancel, "Cancel"}};
    static const Choice kRetryCancelSet[] = {{B::kRetry, "Retry"}, {B::kCancel, "Cancel"}};
    switch (buttons) {
        case MessageBox::Buttons::Ok:
            break;
        case MessageBox::Buttons::YesNo:
            count = 2;
            return kYesNoSet;
        case MessageBox::Buttons::OkCancel:
            count = 2;
            return kOkCancelSet;
        case MessageBox::Buttons::YesNoCancel:
            count = 3;
            return kYesNoCancelSet;
        case MessageBox::Buttons::RetryCancel:
            count = 2;
            return kRetryCancelSet;
    }
    count = 1;
    return kOkSet;
}
}  // namespace

bool MessageBox::CanShow() {
    return CanShowBoxes();
}

std::string MessageBox::Wrap(const std::string& text, size_t columns) {
    columns = std::max<size_t>(columns, 1);
    std::string out;
    size_t lineStart = 0;  // in out
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            out += '\n';
            lineStart = out.size();
            ++i;
            continue;
        }
        size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(i, end - i);
        const bool blank = end < text.size() && text[end] == ' ';
        i = blank ? end + 1 : end;
        for (;;) {
            const size_t used = out.size() - lineStart;
            const size_t gap = used > 0 ? 1 : 0;
            if (used + gap + word.size() <= columns) {
                if (gap) out += ' ';
                out += word;
                break;
            }
            if (used > 0) {
                out += '\n';
                lineStart = out.size();
                continue;
            }
            // A word longer than a line.
            out += word.substr(0, columns) + '\n';
            lineStart = out.size();
            word.erase(0, columns);
        }
    }
    return out;
}

size_t MessageBox::ColumnsFor(int width) {
    // The system's box draws about 7 pixels a character; half the screen is left around it, and
    // a line stays readable.
    constexpr int kCharacterWidth = 8;
    return size_t(std::clamp(width / 2 / kCharacterWidth, 30, 72));
}

int MessageBox::SafeAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return kOk;
        case Buttons::YesNo:
            return kNo;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
        case Buttons::RetryCancel:
            return kCancel;
    }
    return kCancel;
}

void MessageBox::SetHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(gMutex);
    gHandler = std::move(handler);
}

int MessageBox::Show(const std::string& text, const std::string& caption, Icon icon, Buttons buttons,
                     SDL_Window* owner) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        handler = gHandler;
    }
    if (handler) return handler(text, caption, icon, buttons);

    int count = 0;
    const Choice* set = Choices(buttons, count);
    const int safe = SafeAnswer(buttons);
    if (CanShowBoxes()) {
        const std::string utf8Caption = TextCodec::Cp1252ToUtf8(caption);
        // The box is as wide as its longest line: the lines are made to fit the screen.
        SDL_DisplayMode screen{};
        const int width = SDL_GetDesktopDisplayMode(0, &screen) == 0 ? screen.w : 800;
        const std::string utf8Text = TextCodec::Cp1252ToUtf8(Wrap(text, ColumnsFor(width)));
        SDL_MessageBoxData data{};
        data.flags = icon == Icon::Error     ? SDL_MESSAGEBOX_ERROR
                     : icon == Icon::Warning ? SDL_MESSAGEBOX_WARNING
                                             : SDL_MESSAGEBOX_INFORMATION;
        data.window = owner;
        data.title = utf8Caption.c_str();
        data.message = utf8Text.c_str();
        SDL_MessageBoxButtonData sdlButtons[3] = {};
        for (int i = 0; i < count; ++i) {
            Uint32 flags = 0;
            if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (i == count - 1) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            sdlButtons[i] = {flags, set[i].answer, set[i].label};
        }
        data.numbuttons = count;
        data.buttons = sdlButtons;
        int answer = 0;
        // A box closed without a button counts as the escape answer.
        bool ended = false;
        if (ShowGuarded(data, answer, ended) == 0) return answer > 0 ? answer : safe;
        Log::Write(ended ? std::string("The message box was closed: the program is asked to end\n")
                         : std::string("The message box could not be shown: ") + SDL_GetError() + "\n");
    }
    return Unshown(text, caption, buttons);
}

int MessageBox::Unshown(const std::string& text, const std::string& caption, Buttons buttons) {
    // Nobody can answer: the safe answer, and the log says which it was.
    const int safe = SafeAnswer(buttons);
    std::string line = TextCodec::Cp1252ToUtf8(caption) + ": " + TextCodec::Cp1252ToUtf8(text);
    int count = 0;
    const Choice* set = Choices(buttons, count);
    if (count > 1) {
        for (int i = 0; i < count; ++i)
            if (set[i].answer == safe) line += std::string(" [answered ") + set[i].label + "]";
    }
    Log::Write(line + "\n");
    return safe;
}

}  // namespace Tovi::Platform
