#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tovi/widgets/Widget.h"

namespace Tovi {

class EditListener;
class Font;

// The one-line text entry: a caret and a selection (caret to anchor), a
// horizontal scroll, an optional password mask, limits in characters and in
// pixels, a one-step undo (a second undo redoes) and the clipboard. Ctrl+C,
// Ctrl+X, Ctrl+V and Ctrl+Z arrive as the characters 3, 24, 22 and 26. The
// listener may refuse keys, characters and whole edits.
//
// Painting, hit testing, word selection and copying use the display text
// (the mask when there is a password character); editing works on mText.
//
// Colour table: 0 background, 1 outline, 2 text, 3 selection and caret,
// 4 selected text.
class EditWidget : public Widget {
public:
    static constexpr char kCopy = 3;
    static constexpr char kPaste = 22;
    static constexpr char kCut = 24;
    static constexpr char kUndo = 26;

    // The listener must not be null.
    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    // One editing step: (key, 0) for a key press, (0, character) for a typed character.
    virtual void ApplyKey(int key, char ch);
    virtual void SelectWordAtCaret();
    // Keeps a copy of the font; the width font, when given, becomes the one
    // width limit (at mMaxPixels).
    virtual void SetTextFont(Font* font, Font* widthFont);
    // Selects the whole new text.
    virtual void SetContent(const std::string& text, bool scrollToStart);
    virtual bool IsWordChar(char ch);
    virtual int IndexAtX(int x, int y);
    virtual void ScrollToCaret(bool largeSteps);

    // The text drawn in a copy of the font must fit maxWidth pixels (0 or
    // less: mMaxPixels).
    void AddWidthLimit(Font* font, int maxWidth);
    Font* GetFont() const { return mFont.get(); }
    // The text as shown: the mask for a password field.
    const std::string& DisplayText();

    void Invalidate() override;
    void Tick() override;
    void Paint(Graphics* g) override;
    void SetBounds(int x, int y, int width, int height) override;
    bool AcceptsFocus() override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnChar(char ch) override;
    void OnKeyPress(int key) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseUp(int x, int y, int clicks) override;
    void OnMouseDrag(int x, int y) override;

    struct WidthLimit {
        std::unique_ptr<Font> mFont;
        int mMaxWidth;
    };

    int mId;
    std::string mText;
    std::string mMaskedText;
    std::vector<WidthLimit> mWidthLimits;
    EditListener* mListener;
    bool mCaretVisible = false;
    bool mAlwaysHighlight = false;
    bool mWordSelecting = false;
    int mCaret = 0;
    // -1: no selection.
    int mAnchor = -1;
    int mBlinkCounter = 0;
    int mBlinkPeriod = 40;
    int mFirstVisible = 0;
    int mMaxChars = -1;
    int mMaxPixels = -1;
    char mPasswordChar = 0;
    // The text stands in the middle of the field while it fits, as a name on a line; else it
    // starts at the left as usual.
    bool mCentred = false;
    std::string mUndoText;
    int mUndoCaret = 0, mUndoAnchor = 0;
    int mUndoGroupPos = 0;

protected:
    // Makes the default font when there is none; false when none could be made.
    bool EnsureFont();
    bool HasSelection() const { return mAnchor != -1 && mAnchor != mCaret; }

    std::unique_ptr<Font> mFont;

private:
    // How far right of its usual start the shown text stands (see mCentred).
    int CentringShift();
    // Width of the display text from index `from` up to `to` (excluded).
    int DisplayWidth(int from, int to);
    bool KeyHeld(int key) const;
    // The selected range of the text, limited to it.
    void SelectionRange(int& low, int& high) const;
    // The text between the selection's ends becomes `with`; the caret goes
    // to the lower end.
    void ReplaceSelection(const std::string& with);
    void EnforceLimits();
    void InsertChar(char ch, bool& dropSelection, bool& undoable);
    void Paste(bool& undoable);
};

}  // namespace Tovi
