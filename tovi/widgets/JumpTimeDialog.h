#pragma once

#include <memory>
#include <string>

#include "tovi/widgets/Dialog.h"
#include "tovi/widgets/EditListener.h"

namespace Tovi {

class EditWidget;
class ImageRegistry;

// The demo player's question for a time before the demo's end ("h:m:s"): an
// edit field holding the last answer, all of it selected, and OK and cancel
// buttons. Enter in the field is OK. The field should have the focus.
class JumpTimeDialog : public Dialog, public EditListener {
public:
    static constexpr int kEditId = 100;
    // The longest answer taken.
    static constexpr size_t kMaxLength = 500;

    JumpTimeDialog(ImageRegistry* registry, int id, const std::string& text);
    ~JumpTimeDialog() override;

    void SetBounds(int x, int y, int width, int height) override;
    // The height of the dialog at that width.
    int HeightForWidth(int width) override;

    void OnEditEntered(int id, const std::string& text) override;

    // The text of the field.
    std::string Text() const;

    EditWidget* mEdit;
    std::unique_ptr<Font> mEditFont;

private:
    int EditHeight();
};

}  // namespace Tovi
