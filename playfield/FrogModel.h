#pragma once
// What every skin's drawing shares: the frog's model (where the eyes sit,
// the body's silhouette, the outline weights), the colour helpers, and the
// helpers that give worn things and markings one hand: outlines at the same
// weight, shapes kept to the body, glints and twinkles.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/Painter.h"
#include "playfield/SkinLook.h"

namespace plimo::skinart {

using host::Color;
using host::Paint;
using host::Painter;
using host::Vec2;
namespace sdf = host::sdf;

// The frog's model. It is drawn facing left, in a three-quarter view: the near
// eye (left) larger and lower, the far eye smaller, the mouth towards the left.
// Every skin keeps this body; skins differ by colour, markings and what is worn.

constexpr Vec2 EYE_NEAR{-0.46f, 0.6f};
constexpr Vec2 EYE_FAR{0.3f, 0.66f};
constexpr float EYE_BUMP_NEAR = 0.34f, EYE_BUMP_FAR = 0.3f;
constexpr float EYE_NEAR_R = EYE_BUMP_NEAR * 0.7f, EYE_FAR_R = EYE_BUMP_FAR * 0.68f;
constexpr float OUTLINE = 0.065f;
// Worn things get a slightly thinner outline than the body, the same on all.
constexpr float LINE = OUTLINE * 0.7f;
constexpr Vec2 BODY_LO{-1.1f, -1.0f}, BODY_HI{1.1f, 1.05f};
constexpr Vec2 HEAD_TOP{-0.07f, 0.82f};  // between the eyes, where hats sit
// The frog's curves are short: twelve straight pieces draw them smoothly.
constexpr int CURVE_STEPS = 12;

inline float SmoothUnion(float a, float b, float k, float invK) {
    float h = host::Clamp01(0.5f + 0.5f * (b - a) * invK);
    return host::Lerp(b, a, h) - k * h * (1 - h);
}

// The body's two ellipses, worked out once.
inline const sdf::EllipseShape BODY_TRUNK({0.02f, -0.22f}, {0.9f, 0.66f}), BODY_HEAD({-0.06f, 0.18f}, {0.8f, 0.55f});

inline float BodySdf(Vec2 p) {
    // The whole frog is asked this for every pixel near its edge, so it is
    // kept to two ellipses and two circles.
    float d = SmoothUnion(BODY_TRUNK(p), BODY_HEAD(p), 0.25f, 4.0f);
    d = SmoothUnion(d, sdf::Circle(p, EYE_NEAR, EYE_BUMP_NEAR), 0.18f, 1 / 0.18f);
    return SmoothUnion(d, sdf::Circle(p, EYE_FAR, EYE_BUMP_FAR), 0.18f, 1 / 0.18f);
}

using host::Darker;
using host::Lighter;
inline Color Mix(Color a, Color b, float t) { return host::Lerp(a, b, t); }
inline const Color WHITE{1, 1, 1, 1};

// A shape limited to the body's silhouette, for markings.
template <class F>
auto OnBody(F shape) {
    return [shape](Vec2 q) { return std::max(shape(q), BodySdf(q)); };
}

// Every worn thing gets the skin's outline at the same weight, so the parts
// look drawn with one pen.
template <class F>
void Outlined(Painter& p, const SkinLook& k, F&& shape, Vec2 lo, Vec2 hi, const Paint& paint, float w = LINE) {
    p.Outlined(shape, lo, hi, k.outline, w, paint);
}

template <class F>
void FillOnBody(Painter& p, F shape, Vec2 lo, Vec2 hi, const Paint& paint) {
    p.Fill(OnBody(shape), lo, hi, paint);
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, float rotDeg, int points = 5);
// The classic parametric heart, scaled so `size` is about its width.
std::vector<Vec2> HeartPoints(Vec2 c, float size, float rotDeg);
// A flame along a curve: it swells from its root, then narrows to a point.
std::vector<Vec2> FlameShape(Vec2 a, Vec2 c, Vec2 b, float width, int n = 10);
void Bounds(const std::vector<Vec2>& v, Vec2& lo, Vec2& hi);
void PolygonOnBody(Painter& p, const std::vector<Vec2>& v, const Paint& paint);
void OutlinedPolygon(Painter& p, const SkinLook& k, const std::vector<Vec2>& v, const Paint& paint);
// A white glint, the glossy look of the game's art.
void Gloss(Painter& p, Vec2 c, Vec2 r, float rotDeg = -20, float alpha = 0.75f);
// A thick stroke with the outline around it.
void OutlinedCurve(Painter& p, const SkinLook& k, Vec2 a, Vec2 c, Vec2 b, float width, const Paint& paint);
void Twinkle(Painter& p, Vec2 c, float r, Color col);
// A face region left free of busy markings, so the expressions stay readable.
bool NearFace(Vec2 c, float margin);
// Fixed scatter of points over the body, the same every time a skin is drawn.
std::vector<Vec2> Scatter(int count, uint32_t seed, float faceMargin);

// The signature of every marking's and worn thing's drawing.
using PartFn = void (*)(Painter&, const SkinLook&, const SkinPart&);

}  // namespace plimo::skinart
