#pragma once
// Small value types shared by every layer: 2D/3D vectors, colours and the
// easing helpers the game's motion uses. Header-only so that inlining keeps
// the physics-step code cheap.

#include <algorithm>
#include <string_view>
#include <cmath>
#include <cstdint>

namespace host {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // Zero stays zero, as the aim code expects of an empty drag.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float na) const { return {r, g, b, na}; }
    // "#RRGGBB" or "#RRGGBBAA"; false (and `out` untouched) for anything else.
    // A text from a file is given whole: a NUL after the digits is not the
    // colour's end but more than a colour.
    static bool Parse(std::string_view text, Color& out);
    static bool Parse(const char* text, Color& out);
    static constexpr Color Rgb8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// A colour scaled towards black, or moved towards white, by `k`; alpha kept.
// The art's shading steps: a lip, a shadow, a sheen.
inline Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Color Lighter(Color c, float k) { return {Lerp(c.r, 1, k), Lerp(c.g, 1, k), Lerp(c.b, 1, k), c.a}; }
// Ease-out used by most of the game's motion.
inline float EaseOutSine(float t) { return std::sin(t * PI / 2); }
constexpr float Smootherstep(float t) { return t * t * t * (t * (6 * t - 15) + 10); }

// Unsigned angle between two directions, degrees 0..180.
inline float AngleBetween(Vec2 a, Vec2 b) {
    float la = a.Length(), lb = b.Length();
    if (la < 1e-5f || lb < 1e-5f) return 0;
    float c = Clamp(Vec2::Dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * RAD2DEG;
}
// Signed rotation (degrees, counter-clockwise) that turns `from` onto `to`.
inline float FromToAngle(Vec2 from, Vec2 to) {
    if (from.SqrLength() < 1e-10f || to.SqrLength() < 1e-10f) return 0;
    return (std::atan2(to.y, to.x) - std::atan2(from.y, from.x)) * RAD2DEG;
}
inline Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * DEG2RAD, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Wraps to (-180, 180].
inline float WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

}  // namespace host
