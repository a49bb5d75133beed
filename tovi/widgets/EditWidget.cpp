/*
 * Runs a one-line text field: it takes keys, characters and mouse events, edits the text and
 * paints it with its caret and selection. Keys and characters meet in ApplyKey, which performs one
 * step, cuts the text to its limits, brings the caret back into range, scrolls to it and then asks
 * the listener to accept the result. That order matters, because the listener has to judge the
 * text as it would stay and scrolling needs a caret inside the text. Mouse events move the caret
 * and the anchor directly, without the listener. Both paths share the caret, the anchor and the
 * first visible index, which count bytes of the text.
 */
#include "tovi/widgets/EditWidget.h"

#include <algorithm>

#include "tovi/widgets/WidgetHost.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/ControlFont.h"
#include "tovi/widgets/EditListener.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

// One row per entry of the class's colour table: white background, black outline, text and
// highlight, white selected text.
const int kEditColors[5][3] = {
    {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255},
};

// These match the Windows virtual-key codes.
constexpr int kShiftKey = 16;
constexpr int kControlKey = 17;
constexpr int kBackspaceKey = 8;
constexpr int kEnterKey = 13;
constexpr int kEndKey = 35;
constexpr int kHomeKey = 36;
constexpr int kLeftKey = 37;
constexpr int kRightKey = 39;
constexpr int kDeleteKey = 46;
constexpr int kArrowCursor = 0;
constexpr int kTextCursor = 3;
// Left margin of the text. Widths elsewhere are taken as the field's width less 8, which leaves
// the same 4 pixels on the right.
constexpr int kTextLeft = 4;

}  // namespace

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mListener(listener) {
    SetColorTableRgb(kEditColors, 5);
}

// Defined here because the header only declares Font, and destroying a unique_ptr to it needs the
// complete type.
EditWidget::~EditWidget() = default;

// Called before measuring or painting, so a field that was given no font gets the default face at
// size 10 on first use. Without a manager the font is made with no image registry.
bool EditWidget::EnsureFont() {
    if (!mFont)
        mFont.reset(ControlFont::Make(mManager ? mManager->GetImageRegistry() : nullptr, ControlFont::kFace,
                                      10, ControlFont::ANSI_CHARSET, false, false, false));
    return mFont != nullptr;
}

// The mask has one character for each byte of mText, so an index is valid in both strings. Its
// content does not depend on the text, hence it is rebuilt only when the length differs.
const std::string& EditWidget::DisplayText() {
    if (mPasswordChar == 0) return mText;
    if (mMaskedText.size() != mText.size()) mMaskedText.assign(mText.size(), mPasswordChar);
    return mMaskedText;
}

// Half of the room left beside the visible text, never negative. A field 208 wide with 100 pixels
// of text has 200 usable pixels and shifts by 50; text wider than the field shifts by 0.
int EditWidget::CentringShift() {
    if (!mCentred || !mFont) return 0;
    return std::max(0, (mWidth - 8 - DisplayWidth(mFirstVisible, int(DisplayText().size()))) / 2);
}

// Both ends are limited to the text and a reversed range counts as empty, so callers may pass a
// caret that is out of range. Without a font every width is 0.
int EditWidget::DisplayWidth(int from, int to) {
    if (!mFont) return 0;
    const std::string& display = DisplayText();
    const int length = int(display.size());
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    return mFont->MeasureText(display.substr(size_t(from), size_t(to - from)));
}

bool EditWidget::KeyHeld(int key) const {
    return mManager && mManager->mKeyDown[key];
}

// Meant for an anchor that is set. With the anchor at -1 and the caret at 5 it would give 0 to 5,
// so callers check the anchor or HasSelection first.
void EditWidget::SelectionRange(int& low, int& high) const {
    const int length = int(mText.size());
    low = std::clamp(std::min(mCaret, mAnchor), 0, length);
    high = std::clamp(std::max(mCaret, mAnchor), 0, length);
}

// The caret is left before the inserted text; InsertChar and Paste move it past what they put in.
void EditWidget::ReplaceSelection(const std::string& with) {
    int low = 0, high = 0;
    SelectionRange(low, high);
    mText = mText.substr(0, size_t(low)) + with + mText.substr(size_t(high));
    mCaret = low;
    mAnchor = -1;
}

// Drops the limits added by AddWidthLimit as well, so those must be added after this call. A null
// font leaves the field to EnsureFont.
void EditWidget::SetTextFont(Font* font, Font* widthFont) {
    mFont.reset(font ? font->Clone() : nullptr);
    mWidthLimits.clear();
    if (widthFont) mWidthLimits.push_back({std::unique_ptr<Font>(widthFont->Clone()), -1});
}

void EditWidget::AddWidthLimit(Font* font, int maxWidth) {
    if (font) mWidthLimits.push_back({std::unique_ptr<Font>(font->Clone()), maxWidth});
}

// Neither the limits nor the listener are consulted here; the next ApplyKey step cuts a text that
// is too long. With scrollToStart the caret may stand outside the visible part. An empty text
// leaves caret and anchor equal, which HasSelection counts as no selection.
void EditWidget::SetContent(const std::string& text, bool scrollToStart) {
    mText = text;
    mCaret = int(mText.size());
    mAnchor = 0;
    if (scrollToStart)
        mFirstVisible = 0;
    else
        ScrollToCaret(true);
    Invalidate();
}

// The cast matters where char is signed: bytes from 192 up would be negative and fail the last
// test.
bool EditWidget::IsWordChar(char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 192;
}

// The last character whose middle, plus 5 pixels, lies at or left of x puts the caret behind it.
// With a first character 10 pixels wide, x = 9 stays before it and x = 10 goes behind it.
int EditWidget::IndexAtX(int x, int) {
    EnsureFont();
    x -= CentringShift();
    int result = 0;
    const int length = int(DisplayText().size());
    for (int i = mFirstVisible; i < length; ++i) {
        const int before = DisplayWidth(mFirstVisible, i), after = DisplayWidth(mFirstVisible, i + 1);
        if (x >= (before + after) / 2 + 5) result = i + 1;
    }
    return result;
}

// The caret must not be negative: the first loop stops at index 0 and would never end. Large steps
// show some text around the caret; with the caret at 3 and the first visible index at 12, a large
// step goes to 2 and small ones stop at 3.
void EditWidget::ScrollToCaret(bool largeSteps) {
    const int step = largeSteps ? 10 : 1;
    while (mCaret < mFirstVisible) {
        mFirstVisible = std::max(0, mFirstVisible - step);
        Invalidate();
    }
    // With no usable width the loop below would find the caret outside at each position and scroll
    // to the last character.
    if (!mFont || mWidth <= 8) return;
    const int lastStart = int(mText.size()) - 1;
    while (DisplayWidth(0, mCaret) - DisplayWidth(0, mFirstVisible) >= mWidth - 8) {
        const int next = std::min(mFirstVisible + step, lastStart);
        // No further progress is possible at the last character, or in an empty text where
        // lastStart is -1.
        if (next <= mFirstVisible) break;
        mFirstVisible = next;
        Invalidate();
    }
}

// The anchor goes back to the start of the word and the caret to its last character, then one
// further because the selection's end is excluded. In "go home" with the caret at 4, the anchor
// becomes 3 and the caret 7. A caret behind the last character selects nothing.
void EditWidget::SelectWordAtCaret() {
    const std::string& display = DisplayText();
    const int length = int(display.size());
    if (mCaret >= length || mCaret < 0) return;
    mAnchor = mCaret;
    while (mAnchor > 0 && IsWordChar(display[size_t(mAnchor - 1)])) --mAnchor;
    while (mCaret < length - 1 && IsWordChar(display[size_t(mCaret + 1)])) ++mCaret;
    if (mCaret < length) ++mCaret;
}

// Cuts from the end of the text, wherever the caret is: with a limit of 5, typing x at index 2 of
// "abcde" gives "abxcd". The text must fit every width limit in turn, and the field's own font
// counts only when there are none. The real text is measured, not the mask.
void EditWidget::EnforceLimits() {
    if (mMaxChars != -1 && int(mText.size()) > mMaxChars) mText.resize(size_t(std::max(mMaxChars, 0)));
    auto trim = [this](Font* font, int limit) {
        if (limit <= 0) return;
        while (!mText.empty() && font->MeasureText(mText) > limit) mText.pop_back();
    };
    if (!mWidthLimits.empty()) {
        for (WidthLimit& entry : mWidthLimits)
            trim(entry.mFont.get(), entry.mMaxWidth > 0 ? entry.mMaxWidth : mMaxPixels);
    } else if (mFont) {
        trim(mFont.get(), mMaxPixels);
    }
}

// Takes the clipboard up to its first line break, so "ab", a line break and "cd" pastes "ab".
// Characters that have no width in the font or that the listener refuses are left out one by one.
void EditWidget::Paste(bool& undoable) {
    WidgetHost* host = mManager ? mManager->mHost : nullptr;
    const std::string clip = host ? host->ReadClipboard() : std::string();
    if (clip.empty()) return;
    std::string kept;
    for (char ch : clip) {
        if (ch == '\r' || ch == '\n') break;
        if (mFont && mFont->MeasureChar(ch) != 0 && mListener->AllowChar(mId, ch)) kept += ch;
    }
    // An anchor equal to the caret also takes the second branch, where an empty range is replaced
    // and the anchor is cleared.
    if (mAnchor == -1)
        mText.insert(size_t(std::clamp(mCaret, 0, int(mText.size()))), kept);
    else
        ReplaceSelection(kept);
    mCaret += int(kept.size());
    undoable = true;
}

void EditWidget::InsertChar(char ch, bool& dropSelection, bool& undoable) {
    const int code = static_cast<unsigned char>(ch);
    const bool highChars = mManager && mManager->mHost && mManager->mHost->AllowsHighChars();
    // Control characters and keys without a character (0) end here. The selection is kept, since
    // nothing was typed over it.
    if (code < 32 || code > (highChars ? 255 : 127) || !mFont || mFont->MeasureChar(ch) <= 0 ||
        !mListener->AllowChar(mId, ch)) {
        dropSelection = false;
        return;
    }
    if (!HasSelection()) {
        mText.insert(size_t(std::clamp(mCaret, 0, int(mText.size()))), 1, ch);
        // Characters typed in a row form one undo step. Typing at 5 sets the group position to 5
        // and the caret to 6; the next character finds 6 equal to 5 + 1 and leaves the saved state
        // alone.
        if (mCaret != mUndoGroupPos + 1) undoable = true;
        mUndoGroupPos = mCaret;
    } else {
        ReplaceSelection(std::string(1, ch));
        undoable = true;
    }
    ++mCaret;
    mAnchor = -1;
    ScrollToCaret(false);
}

void EditWidget::ApplyKey(int key, char ch) {
    // A modifier pressed alone must not count as a step: Control before Ctrl+C would otherwise
    // drop the selection that is about to be copied.
    if (key == kShiftKey || key == kControlKey) return;
    EnsureFont();
    const bool shift = KeyHeld(kShiftKey), control = KeyHeld(kControlKey);
    // Kept for two uses at the end: going back when the listener refuses the text, and becoming
    // the undo state when it accepts.
    const std::string oldText = mText;
    const int oldCaret = mCaret, oldAnchor = mAnchor;
    bool dropSelection = !shift, undoable = false;
    // Shift fixes the anchor where the caret stands before it moves.
    if (shift && mAnchor == -1) mAnchor = mCaret;

    if (ch == kCopy || ch == kCut) {
        if (HasSelection()) {
            const int from = std::min(mCaret, mAnchor), count = std::abs(mCaret - mAnchor);
            // Copying takes the display text, so a password field gives out its mask only.
            const std::string& display = DisplayText();
            if (WidgetHost* host = mManager ? mManager->mHost : nullptr)
                host->CopyToClipboard(
                    display.substr(size_t(std::clamp(from, 0, int(display.size()))), size_t(count)));
            if (ch == kCopy) {
                dropSelection = false;
            } else {
                ReplaceSelection("");
                undoable = true;
            }
        }
    } else if (ch == kPaste) {
        Paste(undoable);
    } else if (ch == kUndo) {
        mUndoGroupPos = -1;
        // The swap leaves the replaced state ready for the next undo. The undoable flag stays
        // false, or the end of this method would overwrite it.
        std::swap(mText, mUndoText);
        std::swap(mCaret, mUndoCaret);
        std::swap(mAnchor, mUndoAnchor);
        dropSelection = false;
    } else {
        const int length = int(mText.size());
        switch (key) {
            case kBackspaceKey:
                if (mText.empty()) break;
                if (HasSelection()) {
                    ReplaceSelection("");
                    undoable = true;
                    break;
                }
                if (mCaret > 0 && mCaret <= length) mText.erase(size_t(mCaret - 1), 1);
                // At index 0 this gives -1, which is put right by the clamp after the switch.
                --mCaret;
                mAnchor = -1;
                // Repeated backspaces share one undo step: from 5 the caret goes to 4 and the
                // group position to 3, which the next backspace matches.
                if (mCaret != mUndoGroupPos) undoable = true;
                mUndoGroupPos = mCaret - 1;
                break;
            case kDeleteKey:
                if (mText.empty()) break;
                if (HasSelection()) {
                    ReplaceSelection("");
                    undoable = true;
                } else if (mCaret >= 0 && mCaret < length) {
                    mText.erase(size_t(mCaret), 1);
                    if (mCaret != mUndoGroupPos) undoable = true;
                    mUndoGroupPos = mCaret;
                }
                break;
            case kEnterKey:
                // The rest of this method still uses the widget afterwards, so the listener must
                // not destroy it in this call.
                mListener->OnEditEntered(mId, mText);
                break;
            case kEndKey:
                mCaret = length;
                break;
            case kHomeKey:
                mCaret = 0;
                break;
            case kLeftKey:
                // Goes back over separators, then over the word: in "one two" from 7 to 4, and
                // from there to 0.
                if (control) {
                    while (mCaret > 0 && mCaret <= length && !IsWordChar(mText[size_t(mCaret - 1)])) --mCaret;
                    while (mCaret > 0 && mCaret <= length && IsWordChar(mText[size_t(mCaret - 1)])) --mCaret;
                } else if (!shift && mAnchor != -1) {
                    mCaret = std::min(mCaret, mAnchor);
                } else {
                    --mCaret;
                }
                break;
            case kRightKey:
                // Stops one short of the next word, and the common step below completes the move.
                // In "one two" from 0 the loops reach 2 and then 3, and the last step gives 4.
                if (control) {
                    while (mCaret >= 0 && mCaret < length - 1 && IsWordChar(mText[size_t(mCaret + 1)]))
                        ++mCaret;
                    while (mCaret >= 0 && mCaret < length - 1 && !IsWordChar(mText[size_t(mCaret + 1)]))
                        ++mCaret;
                }
                if (!shift && mAnchor != -1)
                    mCaret = std::max(mCaret, mAnchor);
                else
                    ++mCaret;
                break;
            default:
                // A key with no case of its own comes here with character 0, which InsertChar
                // refuses.
                InsertChar(ch, dropSelection, undoable);
                break;
        }
    }

    EnforceLimits();
    // Needed after the limits, which may have shortened the text, and before ScrollToCaret, which
    // needs a caret of at least 0.
    mCaret = std::clamp(mCaret, 0, int(mText.size()));
    // A moving caret stays visible, and its blink period starts again.
    if (mCaret != oldCaret) {
        mBlinkCounter = 0;
        mCaretVisible = true;
    }
    ScrollToCaret(true);
    if (dropSelection || mAnchor == mCaret) mAnchor = -1;

    // Asked after each step, even one that only moved the caret, and with the text already cut to
    // its limits.
    if (!mListener->AllowText(mId, mText)) {
        mText = oldText;
        mCaret = oldCaret;
        mAnchor = oldAnchor;
    } else if (undoable) {
        mUndoText = oldText;
        mUndoCaret = oldCaret;
        mUndoAnchor = oldAnchor;
    }
    Invalidate();
}

// An opaque background covers what was painted before. Through a translucent one the old text
// would still show, so the other kind of repaint is requested.
void EditWidget::Invalidate() {
    if (ColorAt(0).mAlpha == 255)
        Widget::Invalidate();
    else
        InvalidateFull();
}

void EditWidget::Tick() {
    Widget::Tick();
    if (!mHasFocus) return;
    // With the default period of 40 the caret changes on every 41st tick while the field has the
    // focus.
    if (++mBlinkCounter > mBlinkPeriod) {
        // Only the caret changes: the widget manager repaints just that.
        InvalidateContent();
        mCaretVisible = !mCaretVisible;
        mBlinkCounter = 0;
    }
}

void EditWidget::Paint(Graphics* g) {
    EnsureFont();
    const int w = mWidth, h = mHeight;
    g->SetColor(ColorAt(0));
    g->FillRect(0, 0, w, h);
    if (Font* font = mFont.get()) {
        const int top = (h - font->GetHeight()) / 2, baseline = top + font->GetAscent();
        const std::string& display = DisplayText();
        const std::string shown = display.substr(size_t(std::clamp(mFirstVisible, 0, int(display.size()))));
        // Positions below are measured from the text's usual start; a centred text stands further
        // right, as if scrolled back by its shift.
        const int shift = CentringShift();
        const int scroll = DisplayWidth(0, mFirstVisible) - shift;

        // Copies of the graphics carry the narrowed clips, so the outline drawn last with g is not
        // cut.
        Graphics text(*g);
        text.SetFont(font);
        text.NarrowClip(kTextLeft, 0, w - 8, h);
        text.SetColor(ColorAt(2));
        text.DrawText(shown, kTextLeft + shift, baseline);

        const int caretX = DisplayWidth(0, mCaret) - scroll;
        // Caret and selection are one band between two edges. Without a selection it is 2 pixels
        // wide when the caret shows and empty when it is hidden; with one, the caret's edge moves
        // by 2 pixels as it blinks.
        int caretEdge = caretX + (mCaretVisible ? 0 : 2);
        int otherEdge = HasSelection() ? DisplayWidth(0, mAnchor) - scroll : caretX + 2;
        caretEdge = std::clamp(caretEdge, 0, w - 8);
        otherEdge = std::clamp(otherEdge, 0, w - 8);
        Graphics highlight(*g);
        highlight.SetFont(font);
        highlight.NarrowClip(std::min(caretEdge, otherEdge) + kTextLeft, top, std::abs(caretEdge - otherEdge),
                             font->GetHeight());
        if (mHasFocus || mAlwaysHighlight) {
            highlight.SetColor(ColorAt(3));
            highlight.FillRect(0, 0, w, h);
            highlight.SetColor(ColorAt(4));
        } else {
            highlight.SetColor(ColorAt(2));
        }
        // The same text is drawn again at the same place, and the clip lets only the part in the
        // band change colour.
        highlight.DrawText(shown, kTextLeft + shift, baseline);
    }
    g->SetColor(ColorAt(1));
    g->DrawRect(0, 0, w - 1, h - 1);
}

void EditWidget::SetBounds(int x, int y, int width, int height) {
    Widget::SetBounds(x, y, width, height);
    // A new width can leave the caret outside the visible part.
    ScrollToCaret(false);
}

bool EditWidget::AcceptsFocus() {
    return true;
}

void EditWidget::OnFocusGained() {
    Widget::OnFocusGained();
    mCaretVisible = true;
    mBlinkCounter = 0;
    Invalidate();
}

void EditWidget::OnFocusLost() {
    Widget::OnFocusLost();
    mCaretVisible = false;
    Invalidate();
}

void EditWidget::OnChar(char ch) {
    // Key 0 matches no case in ApplyKey, so the step is decided by the character alone.
    ApplyKey(0, ch);
}

void EditWidget::OnKeyPress(int key) {
    // Letters arrive as characters.
    if (!(key >= 'A' && key <= 'Z') && mListener->AllowKey(mId, key)) ApplyKey(key, 0);
    Widget::OnKeyPress(key);
}

void EditWidget::OnMouseEnter() {
    SetAppCursor(kTextCursor);
}

void EditWidget::OnMouseLeave() {
    SetAppCursor(kArrowCursor);
}

void EditWidget::OnMouseDown(int x, int y, int clicks) {
    Widget::OnMouseDown(x, y, clicks);
    // Cleared before the word selection, which sets an anchor of its own.
    mAnchor = -1;
    mCaret = IndexAtX(x, y);
    if (clicks > 1) {
        mWordSelecting = true;
        SelectWordAtCaret();
    }
    Invalidate();
    ScrollToCaret(false);
}

void EditWidget::OnMouseDrag(int x, int y) {
    // The first drag after a press fixes the anchor at the pressed position; later ones move only
    // the caret.
    if (mAnchor == -1) mAnchor = mCaret;
    mCaret = IndexAtX(x, y);
    Invalidate();
    ScrollToCaret(false);
}

void EditWidget::OnMouseUp(int x, int y, int clicks) {
    Widget::OnMouseUp(x, y, clicks);
    if (mAnchor == mCaret) mAnchor = -1;
    // After a double click the word under the point of release is selected, replacing what a drag
    // in between had marked.
    if (mWordSelecting) {
        mAnchor = -1;
        mCaret = IndexAtX(x, y);
        mWordSelecting = false;
        SelectWordAtCaret();
    }
    Invalidate();
}

}  // namespace Tovi
