#pragma once

#include <map>
#include <string>
#include <vector>

namespace Tovi {

class Widget;
class WidgetContainer;

// For scripted runs: watches the top-level widgets of a manager, its dialogs and the screens that hold
// buttons, and reports each one once it has come to rest, that is once it and its shown buttons have
// kept the same place, size and labels for a number of updates in a row (a dialog or a button that
// slides in is reported where it stops). A report is a line for the dialog or screen and one for each
// shown button and check box (enabled or not; a dialog's own and those it listens to on the manager;
// a check box by its id and whether it is ticked), in window coordinates; a screen is named by its
// class:
//   Dialog 10 "Level Complete!" at rest at 180,120 440x360
//   Button 1001 "Next Level" of dialog 10 at 410,430 170x40
//   Checkbox 2 unticked of dialog 16 at 72,200 182x30
//   Screen at rest at 0,0 800x600: MainMenu
//   Button 0 "Continue" of screen at 310,530 180x50
// One that changes after its report is reported again once it rests again. One that leaves the
// manager or is hidden after a report (slid out or not) is reported closed, and anew when it
// comes back:
//   Dialog 10 "Level Complete!" closed
//   Screen closed: MainMenu
class DialogWatch {
public:
    explicit DialogWatch(int restUpdates = 20);

    // Looks at the dialogs once (once per update); returns the lines of the reports that fell due.
    std::vector<std::string> Update(const WidgetContainer& manager);

private:
    struct Watched {
        std::string report;
        int still = 0;
        bool reported = false;
        // The line that says it closed, once it has been reported at rest.
        std::string closing;
    };
    // The report of a top-level widget of the manager, and the line that will say it closed;
    // empty for one that is neither a dialog nor holds buttons.
    static std::string Report(const Widget& widget, const WidgetContainer& manager, std::string& closing);

    int mRestUpdates;
    std::map<const Widget*, Watched> mWatched;
};

}  // namespace Tovi
