#pragma once

namespace Tovi {

// What a walk does to a widget whose effective flags hold the bit.
constexpr int WIDGET_UPDATE = 1;  // Tick and TickFraction run
constexpr int WIDGET_REDRAW = 2;  // the widget invalidates itself at every update walk
constexpr int WIDGET_DRAW = 4;    // Paint runs
constexpr int WIDGET_CLIP = 8;    // painting is clipped to the widget when it clips
constexpr int WIDGET_MOUSE = 16;  // the widget and its subtree can be hit
constexpr int WIDGET_FOCUS = 32;  // a widget behind the base modal widget may keep the focus
// Update, draw, clip, mouse and focus: the flags at the root of every walk.
constexpr int WIDGET_DEFAULT_FLAGS = 61;

}  // namespace Tovi
