#pragma once
#include <string>

namespace Tovi {

class DialogListener;
class ImageRegistry;

// What the widgets ask of the application that shows them.
class WidgetHost {
public:
    virtual ~WidgetHost() = default;
    virtual void CopyToClipboard(const std::string& text) = 0;
    virtual std::string ReadClipboard() = 0;
    // Cursor numbers 0..12 (11 and 12 show no system cursor).
    virtual void SetCursor(int number) = 0;
    // One step of the main loop while a modal dialog waits; false once the
    // loop ends.
    virtual bool LoopStep(bool* updated) = 0;
    // Takes the dialog of that id off the screen and deletes it; false when
    // there is none.
    virtual bool KillDialogById(int id) = 0;
    // Edit fields accept typed characters from 128 to 255.
    virtual bool AllowsHighChars() const = 0;
    virtual bool Is3DAccelerated() const = 0;
    // The registry that the widgets' own images and fonts join.
    virtual ImageRegistry* GetImageRegistry() = 0;
    // Who hears the buttons of a dialog that was given no listener.
    virtual DialogListener* GetDefaultDialogListener() = 0;
};

// The application's host, set once at start-up; none before.
extern WidgetHost* gWidgetHost;

}  // namespace Tovi
