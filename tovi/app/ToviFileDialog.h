#pragma once
#include "tovi/core/FileDialog.h"

namespace Tovi {

// The file dialog of the application: shown between its before-popup and
// after-popup hooks, with its outcome passed through the demo stream, so that
// a recorded demo plays back without showing the dialog.
class ToviFileDialog : public FileDialog {
public:
    using FileDialog::FileDialog;

    // The most paths a demo may give back.
    static constexpr int32_t kMaxDemoResults = 4096;

    bool Show(uint32_t owner) override;
};

}  // namespace Tovi
