/*
 * Plain value types for vectors and colours with componentwise arithmetic. Everything is passed
 * and returned by value, and the equality operators compare floats exactly, with no tolerance.
 */
#pragma once
#include <cmath>

namespace bv {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static Vec3 One() { return {1, 1, 1}; }
};

/// Moves `from` toward `to` by at most `maxStep`, landing exactly on `to` when closer.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.Length();
    // The zero test also covers a negative `maxStep`, where the division below would otherwise run
    // on a zero length. With a distance of 10 and a step of 4, the result lies 4/10 of the way
    // along.
    if (len <= maxStep || len == 0.0f) return to;
    return from + d * (maxStep / len);
}

/// RGBA, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

// `t` is not clamped, so values outside 0..1 run past the ends: from 2 to 6 at 1.5 gives 8.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace bv
