#pragma once

#include <climits>
#include <memory>
#include <string>

#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/Insets.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class DialogButton;
class DialogListener;
class Font;
class Image;

// The framework's message box: a centred header line, word-wrapped body
// lines, an optional centred footer line and zero, one or two buttons (ids
// 1000 and 1001) across the bottom. The buttons are top-level widgets of the
// manager kept just in front of the dialog. The dialog can be modal, can be
// dragged by a left click on its own area, reports its buttons' presses and
// releases to its dialog listener with its id, and keeps the id of the
// released button as its result.
//
// Colour table: 0 header, 1 body, 2 footer, 3 button label, 4 button label
// under the mouse, 5 fill and 6 outline of the built-in box.
class Dialog : public Widget, public ButtonListener {
public:
    static constexpr int kNoResult = INT_MAX;
    static constexpr int kYesButton = 1000;
    static constexpr int kNoButton = 1001;

    // The button labels, set once at program start.
    static std::string sYesLabel, sNoLabel, sOkLabel, sCancelLabel;

    // buttonMode: 1 yes/no, 2 OK/cancel, 3 one button labelled with the
    // footer, anything else none. Without a box image a built-in box is
    // drawn; the images are not owned.
    Dialog(Image* boxImage, Image* buttonImage, int id, bool modal, const std::string& header,
           const std::string& lines, const std::string& footer, int buttonMode);
    // Deletes the buttons (taking them off the manager first when they are still on it).
    ~Dialog() override;

    virtual void SetButtonFont(Font* font);
    virtual void SetTitleFont(Font* font);
    virtual void SetBodyFont(Font* font);
    // The height the dialog needs at that width.
    virtual int HeightForWidth(int width);
    virtual bool IsModalDialog();
    // Runs the application's loop until a button is released, the dialog
    // leaves the manager or is deleted, or the application stops; then
    // removes the dialog when asked. Returns the result (kNoResult when no
    // button was released).
    virtual int WaitForClose(bool removeWhenDone);

    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void Paint(Graphics* g) override;
    void OnZOrderChanged() override;
    void SetColorAt(int index, const Color& color) override;
    void SetBounds(int x, int y, int width, int height) override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseUpAt(int x, int y) override;
    void OnMouseDrag(int x, int y) override;

    void OnButtonPress(int buttonId) override;
    void OnButtonRelease(int buttonId) override;

    // The middle of the box (what its picture's centre cell fills), when that cell is opaque: what
    // Paint covers whole before anything else (empty otherwise). For a subclass whose painting
    // starts with Dialog::Paint to give as its opaque area.
    Rect BoxOpaqueArea();

    Font* GetTitleFont() const { return mHeaderFont.get(); }
    Font* GetBodyFont() const { return mLinesFont.get(); }

    DialogListener* mDialogListener;
    Image* mBoxImage;
    // The box picture (and its pixels' identity) whose centre cell was last looked at, and whether
    // every pixel there was opaque.
    const Image* mCheckedBox = nullptr;
    uint64_t mCheckedBoxPixels = 0;
    bool mBoxCentreOpaque = false;
    DialogButton* mYesButton = nullptr;
    DialogButton* mNoButton = nullptr;
    std::string mHeader;
    std::string mFooter;
    std::string mLines;
    int mButtonMode;
    // 0 centred, 1 right, other left.
    int mLinesAlign = 0;
    int mExtraLineSpacing = 0;
    int mButtonHeight;
    Insets mBoxInsets;
    Insets mTextInsets{24, 24, 24, 24};
    int mHeaderGap = 10;
    bool mDragging = false;
    int mGrabX = 0, mGrabY = 0;
    int mId;
    bool mModal;
    int mResult = kNoResult;
    int mButtonGap = 8;
    int mButtonSideMargin = 0;

protected:
    // Makes the missing header and body fonts.
    void EnsureFonts();
    // Where a control placed below the header begins, in the dialog.
    int BelowHeaderTop();
    int BodyLineSpacing();

    std::unique_ptr<Font> mHeaderFont;
    std::unique_ptr<Font> mLinesFont;

private:
    // What a wait that outlives the dialog still reads: whether it exists
    // and the result it had when it was deleted.
    struct Life {
        bool mAlive = true;
        int mResult = kNoResult;
    };
    std::shared_ptr<Life> mLife = std::make_shared<Life>();
};

}  // namespace Tovi
