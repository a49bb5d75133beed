// The part of the play field that a level's own objects may use.
#pragma once

namespace Levels {

// The field is 650 by 560; the walls stand just inside its sides and the bucket runs along its
// bottom.
constexpr float kFieldLeft = 16;
constexpr float kFieldRight = 634;
constexpr float kFieldTop = 100;
constexpr float kFieldBottom = 500;
// The launcher's pivot, and the room its barrel needs to turn.
constexpr float kLauncherX = 325;
constexpr float kLauncherY = 30;
constexpr float kLauncherRoom = 118;
// The least room between two objects.
constexpr float kGap = 3;
constexpr float kPegRadius = 10;
// The ball, and how much more than its width two still round things must leave between them where
// it could rest on both.
constexpr float kBallRadius = 6;
constexpr float kNestMargin = 1;
// Every level has at least this many pegs whose colour the rules deal.
constexpr int kMinVariablePegs = 25;

}  // namespace Levels
