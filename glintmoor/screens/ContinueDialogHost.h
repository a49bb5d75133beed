#pragma once

namespace Tovi {

// What the continue offer asks of the application: the game mode it offers a saved game of, and
// where each of its answers leads.
class ContinueDialogHost {
public:
    virtual ~ContinueDialogHost() = default;

    virtual int GameMode() = 0;
    // The offer is closed (at once) and the saved game taken up, or dropped for a fresh start.
    virtual void ContinueChosen(bool resume) = 0;
    // The offer slides away and nothing starts.
    virtual void ContinueCancelled() = 0;
};

}  // namespace Tovi
