// Pegs laid along a line or curve at an even spacing measured along it, so that a figure keeps the
// same gaps wherever it bends: wide enough for the ball, and never the narrow notch it could rest in.
#pragma once

#include <functional>
#include <vector>

#include "glintmoor/playfield/Vector2.h"
#include "tools/levels/LevelBuilder.h"

namespace Levels {

using CurveFn = std::function<Tovi::Vector2(float)>;

// Pegs along p(t), t from 0 to 1, about step apart along its length; both ends get one. A closed
// curve (p(1) = p(0)) gets its pegs evenly round it instead. Returns how many were placed.
int TrailPegs(LevelBuilder& b, const CurveFn& p, float step, bool closed = false);
// Along the straight lines from point to point.
int PolylinePegs(LevelBuilder& b, const std::vector<Tovi::Vector2>& points, float step);
// Along the arc of the ellipse about (cx, cy) with half-axes rx and ry from a0 to a1 degrees
// (counter-clockwise from the right, y up); a full turn is closed.
int EllipsePegs(LevelBuilder& b, float cx, float cy, float rx, float ry, float a0, float a1, float step);

// The point r from (cx, cy) towards the angle (degrees counter-clockwise from the right, y up).
Tovi::Vector2 Polar(float cx, float cy, float r, float degrees);
// The point at the fraction t of the way along the straight lines from point to point.
Tovi::Vector2 AlongPolyline(const std::vector<Tovi::Vector2>& points, float t);

}  // namespace Levels
