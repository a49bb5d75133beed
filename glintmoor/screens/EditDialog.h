#pragma once

#include <string>

#include "glintmoor/screens/GlintDialog.h"
#include "tovi/widgets/EditListener.h"

namespace Tovi {

class EditWidget;

// Asks for one line of text, with OK and Cancel: a player's name (name mode: letters, digits and
// spaces, at most 12 characters that fit the name font) or a free text of at most 32 characters
// (a replay's name) that never starts with a space or one of "_-()". Enter in the field is OK.
class EditDialog : public GlintDialog, public EditListener {
public:
    static constexpr int kNameLength = 12;
    static constexpr int kTextLength = 32;

    EditDialog(int id, const std::string& title, bool nameMode);
    ~EditDialog() override;

    // The text with the caret at its end and the view at its start.
    void SetText(const std::string& text);
    std::string GetText();
    // The text as a name: see CleanName.
    std::string GetCleanName();

    void SetBounds(int x, int y, int width, int height) override;
    int HeightForWidth(int width) override;
    void Paint(Graphics* g) override;
    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void OnZOrderChanged() override;
    void OnEditEntered(int id, const std::string& text) override;
    bool AllowChar(int id, char ch) override;
    // Escape in the field answers the dialog as Escape on the dialog does (Cancel).
    bool AllowKey(int id, int key) override;

    EditWidget* mField = nullptr;
    bool mNameMode = false;
};

}  // namespace Tovi
