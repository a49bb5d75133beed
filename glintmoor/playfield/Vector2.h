#pragma once

#include <cmath>

namespace Tovi {

// A 2-D vector of play-field floats.
struct Vector2 {
    float x = 0;
    float y = 0;

    Vector2() = default;
    Vector2(float vx, float vy) : x(vx), y(vy) {}

    float Dot(const Vector2& o) const { return x * o.x + y * o.y; }
    float Length() const { return std::sqrt(x * x + y * y); }
    // v times 1 / |v|; a zero vector stays zero.
    static Vector2 Normalised(const Vector2& v) {
        const float length = v.Length();
        if (length == 0) return Vector2();
        const float inverse = 1 / length;
        return Vector2(v.x * inverse, v.y * inverse);
    }
};

inline Vector2 operator+(const Vector2& a, const Vector2& b) {
    return Vector2(a.x + b.x, a.y + b.y);
}
inline Vector2 operator-(const Vector2& a, const Vector2& b) {
    return Vector2(a.x - b.x, a.y - b.y);
}
inline Vector2 operator*(const Vector2& a, float s) {
    return Vector2(a.x * s, a.y * s);
}

// True when both coordinates are equal.
inline bool PointsEqual(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace Tovi
