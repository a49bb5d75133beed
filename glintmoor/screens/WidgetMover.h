#pragma once

#include <list>

namespace Tovi {

class Widget;

// Moves widgets in straight lines, one step per application update over
// twenty steps, so that screens slide in and out. A widget that slides out
// with remove set belongs to the mover until it arrives, when it is detached
// from its parent and deleted.
//
// Directions: 0 stays in place, 1 leaves to the left (enters from the right),
// 2 leaves to the right, 3 leaves downwards (enters from above), 4 leaves
// upwards. Any other direction reuses the entry's previous start or end point.
class WidgetMover {
public:
    static constexpr int kSteps = 20;
    static constexpr int kAreaWidth = 800;
    static constexpr int kAreaHeight = 600;

    struct MoveEntry {
        Widget* widget = nullptr;
        int stepsLeft = 0;
        bool remove = false;
        float fromX = 0, fromY = 0;
        float toX = 0, toY = 0;

        // One step; true while the slide goes on.
        bool Step();
    };

    WidgetMover() = default;
    virtual ~WidgetMover() = default;
    WidgetMover(const WidgetMover&) = delete;
    WidgetMover& operator=(const WidgetMover&) = delete;

    // The first entry of the widget; with create, a new one is appended when
    // there is none.
    MoveEntry* FindEntry(Widget* widget, bool create);
    // Starts a slide that ends where the widget stands; the widget takes part
    // in updates, mouse and focus again and is no longer to be removed.
    void SlideIn(Widget* widget, int direction);
    // Starts a slide from where the widget stands; the widget stops taking
    // part in updates, mouse and focus.
    void SlideOut(Widget* widget, int direction, bool remove);
    // One step of every entry, in the order they were made.
    void Update();
    // Forgets the widget's entry; the widget stays where it is.
    void Remove(Widget* widget);
    bool IsLeaving(Widget* widget);
    // Deletes the widgets still leaving and forgets every entry.
    void Clear();

    const std::list<MoveEntry>& Entries() const { return mEntries; }

private:
    static void DetachAndDelete(Widget* widget);

    std::list<MoveEntry> mEntries;
};

}  // namespace Tovi
