#pragma once

#include <string>

#include "glintmoor/screens/GlintDialog.h"
#include "tovi/widgets/ListListener.h"

namespace Tovi {

class AppDialogHost;
class GlintButton;
class GlintFrame;
class ListWidget;
class ScrollbarWidget;

// The player roster, "WHO ARE YOU?": the profiles in a list (the current one first and selected),
// with Rename, Delete and create buttons over OK and Cancel. Optionally the first line is
// "(Create a New User)".
class UserDialog : public GlintDialog, public ListListener {
public:
    static constexpr int kId = 21;
    static constexpr int kRenameButton = 0;
    static constexpr int kDeleteButton = 1;
    static constexpr int kCreateButton = 2;
    static constexpr const char* kCreateLine = "(Create a New User)";

    explicit UserDialog(AppDialogHost& host);
    ~UserDialog() override;

    // The selected line's text; empty when none is selected.
    std::string GetSelectedName();
    // Deletes the selected line, then selects the line before it (but not the create line) while
    // any name is left.
    void RemoveSelectedName();
    // Replaces the selected name; nothing for the create line or without a selection.
    void RenameSelected(const std::string& text);
    // Lays the dialog out again when the scroll bar's need for showing changed.
    void RefreshScrollbar();

    void SetBounds(int x, int y, int width, int height) override;
    int HeightForWidth(int width) override;
    void OnAttachedToManager(WidgetManager* manager) override;
    void OnButtonRelease(int id) override;
    void OnLineClicked(int id, int line, int clicks) override;

    ListWidget* mList = nullptr;
    ScrollbarWidget* mScrollbar = nullptr;
    GlintButton* mRenameButton = nullptr;
    GlintButton* mDeleteButton = nullptr;
    GlintButton* mCreateButton = nullptr;
    GlintFrame* mFrame = nullptr;
    bool mCreateLine = false;

private:
    AppDialogHost& mHost;
};

}  // namespace Tovi
