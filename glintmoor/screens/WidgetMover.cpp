#include "glintmoor/screens/WidgetMover.h"

#include "tovi/widgets/Widget.h"

namespace Tovi {

namespace {

// WIDGET_UPDATE, WIDGET_MOUSE and WIDGET_FOCUS.
constexpr int kSlidingOutFlags = 1 | 16 | 32;

}  // namespace

bool WidgetMover::MoveEntry::Step() {
    stepsLeft -= 1;
    const int n = stepsLeft;
    // The fraction is kept in double around the single-precision step so that
    // 0.95 of 800 lands on 760.
    const double t = n * static_cast<double>(0.05f);
    const int x = static_cast<int>(t * fromX + (1.0 - t) * toX);
    const int y = static_cast<int>(t * fromY + (1.0 - t) * toY);
    widget->MoveTo(x, y);
    if (n != 0) return true;
    if (remove) DetachAndDelete(widget);
    return false;
}

WidgetMover::MoveEntry* WidgetMover::FindEntry(Widget* widget, bool create) {
    for (MoveEntry& entry : mEntries) {
        if (entry.widget == widget) return &entry;
    }
    if (!create) return nullptr;
    mEntries.push_back(MoveEntry{});
    mEntries.back().widget = widget;
    return &mEntries.back();
}

void WidgetMover::SlideIn(Widget* widget, int direction) {
    MoveEntry* entry = FindEntry(widget, true);
    entry->toX = static_cast<float>(widget->mX);
    entry->toY = static_cast<float>(widget->mY);
    entry->stepsLeft = kSteps;
    entry->remove = false;
    switch (direction) {
        case 0:
            entry->fromX = entry->toX;
            entry->fromY = entry->toY;
            break;
        case 1:
            entry->fromX = kAreaWidth;
            entry->fromY = entry->toY;
            break;
        case 2:
            entry->fromX = static_cast<float>(-widget->mWidth);
            entry->fromY = entry->toY;
            break;
        case 3:
            entry->fromX = entry->toX;
            entry->fromY = static_cast<float>(-widget->mHeight);
            break;
        case 4:
            entry->fromX = entry->toX;
            entry->fromY = kAreaHeight;
            break;
        default:
            break;
    }
    widget->mFlagsRemove = 0;
    widget->mMouseVisible = true;
}

void WidgetMover::SlideOut(Widget* widget, int direction, bool remove) {
    MoveEntry* entry = FindEntry(widget, true);
    entry->stepsLeft = kSteps;
    entry->fromX = static_cast<float>(widget->mX);
    entry->fromY = static_cast<float>(widget->mY);
    entry->remove = remove;
    switch (direction) {
        case 0:
            entry->toX = entry->fromX;
            entry->toY = entry->fromY;
            break;
        case 1:
            entry->toX = static_cast<float>(-widget->mWidth);
            entry->toY = entry->fromY;
            break;
        case 2:
            entry->toX = kAreaWidth;
            entry->toY = entry->fromY;
            break;
        case 3:
            entry->toX = entry->fromX;
            entry->toY = kAreaHeight;
            break;
        case 4:
            entry->toX = entry->fromX;
            entry->toY = static_cast<float>(-widget->mHeight);
            break;
        default:
            break;
    }
    widget->mFlagsRemove |= kSlidingOutFlags;
    widget->mMouseVisible = false;
}

void WidgetMover::Update() {
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (it->Step()) {
            ++it;
        } else {
            it = mEntries.erase(it);
        }
    }
}

void WidgetMover::Remove(Widget* widget) {
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (it->widget == widget) {
            mEntries.erase(it);
            return;
        }
    }
}

bool WidgetMover::IsLeaving(Widget* widget) {
    MoveEntry* entry = FindEntry(widget, false);
    return entry != nullptr && entry->remove;
}

void WidgetMover::Clear() {
    for (MoveEntry& entry : mEntries) {
        if (entry.remove) DetachAndDelete(entry.widget);
    }
    mEntries.clear();
}

void WidgetMover::DetachAndDelete(Widget* widget) {
    if (widget->mParent != nullptr) widget->mParent->DetachChild(widget);
    delete widget;
}

}  // namespace Tovi
