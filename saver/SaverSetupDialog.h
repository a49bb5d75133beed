#pragma once
#include <string>

namespace Tovi {

class SaverSettings;

// The launcher's settings dialog, "Zubo ScreenSaver Setup": three check boxes
// for the user's options, OK and Cancel. Without the user's key (the launcher
// was never installed for this user) every box starts unticked and OK cannot
// store anything; it then says so instead of ending as if it had.
class SaverSetupDialog {
public:
    enum Result { kOk = 1, kCancel = 2 };

    explicit SaverSetupDialog(SaverSettings& settings);

    // Ticks the boxes from the stored options.
    void Init();
    // Stores the boxes; kOk. What could not be stored is in Error().
    int Ok();
    // Stores nothing; kCancel.
    int Cancel();
    // Why the last OK stored nothing; empty after a save.
    const std::string& Error() const { return mError; }

    // Shows the dialog in a window of its own until OK, Cancel, Escape or
    // closing it; the result.
    int Run();

    bool mSound = false;
    bool mPowersave = false;
    bool mPeriodicDim = false;

private:
    SaverSettings& mSettings;
    std::string mError;
};

}  // namespace Tovi
