#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tovi/widgets/Dialog.h"
#include "tovi/widgets/ListListener.h"

namespace Tovi {

class ListWidget;
class ScrollbarWidget;
class ImageRegistry;

// The demo player's list of markers: one line per marker with the time from
// it to the demo's end. A double click on a line chooses its marker and
// closes the dialog with the yes result; the button closes it without one.
class MarkerListDialog : public Dialog, public ListListener {
public:
    static constexpr int kListId = 100;

    // Lines: each line's text and its marker's update count.
    MarkerListDialog(ImageRegistry* registry, int id,
                     const std::vector<std::pair<std::string, int32_t>>& lines);
    ~MarkerListDialog() override;

    // Places the dialog: the list fills what the title and button leave.
    void SetBounds(int x, int y, int width, int height) override;
    // The height of the dialog at that width with a list of `rows` lines.
    int HeightForRows(int width, int rows);
    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void OnZOrderChanged() override;

    void OnLineClicked(int id, int line, int clicks) override;

    ListWidget* mList;
    ScrollbarWidget* mScrollBar;
    std::unique_ptr<Font> mListFont;
    std::vector<int32_t> mUpdateCounts;
    // The update count of the chosen marker; -1 until one is chosen.
    int32_t mChosen = -1;
};

}  // namespace Tovi
