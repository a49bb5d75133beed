#pragma once

namespace Tovi {

class LoadingScreen;

// What the loading screen needs from the game's application: the loading thread's progress and
// where the run goes once loading has completed.
class LoadingScreenHost {
public:
    virtual ~LoadingScreenHost() = default;

    // Written by the loading thread; read at every tick.
    virtual int LoadedCount() = 0;
    virtual bool IsLoadingComplete() = 0;

    virtual bool IsScreenSaverRun() = 0;
    // The developer switch (Ctrl+Alt+D): the Play button's shortcuts need it.
    virtual bool DeveloperKeysOn() = 0;
    virtual bool HasPendingReplay() = 0;
    virtual void PlayPendingReplay() = 0;
    // The screen saver's game: the computer plays.
    virtual void StartScreenSaverGame() = 0;
    // The Play button was released with these keys held.
    virtual void OnPlayChosen(LoadingScreen& screen, bool ctrl, bool keyH, bool keyD, bool keyA) = 0;
    // The start countdown ran out (a first player was just named).
    virtual void StartAdventure() = 0;
    // The screen is gone: its own images can be freed.
    virtual void ReleaseLoadingImages() = 0;
};

}  // namespace Tovi
