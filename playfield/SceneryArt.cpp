#include "playfield/SceneryArt.h"

#include <cmath>
#include <cstring>

#include "host/Painter.h"

namespace plimo::scenery {

using host::Clamp01;
using host::Color;
using host::Paint;
using host::Painter;
using host::Vec2;
namespace sdf = host::sdf;

host::Image Sky(int w, int h, const SkyGradient& g) {
    host::Image img(w, h);
    // Rows measured from the top (0) down (1), where the masks' edges fall.
    float upFull = 1 - (g.upHeight + g.upScale), upClear = 1 - g.upHeight;
    float downClear = 1 - g.downHeight, downFull = 1 - (g.downHeight - g.downScale);
    for (int y = 0; y < h; ++y) {
        float t = static_cast<float>(y) / (h - 1);
        Color c = g.sky;
        if (t < upClear) c = host::Lerp(g.up, g.sky, Clamp01((t - upFull) / (upClear - upFull)));
        if (t > downClear) c = host::Lerp(c, g.down, Clamp01((t - downClear) / (downFull - downClear)));
        // One colour a row: worked out once, copied across (the whole sky is
        // half a million pixels, drawn on the way to the first picture).
        const uint8_t px[4] = {static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                               static_cast<uint8_t>(c.b * 255), 255};
        uint8_t* row = img.At(0, y);
        for (int x = 0; x < w; ++x) std::memcpy(row + static_cast<size_t>(x) * 4, px, 4);
    }
    return img;
}

host::Image Tinted(host::Image img, host::Color t) {
    // As SDL's colour modulation: each channel times the tint's byte over 255.
    const int k[4] = {static_cast<int>(t.r * 255 + 0.5f), static_cast<int>(t.g * 255 + 0.5f),
                      static_cast<int>(t.b * 255 + 0.5f), static_cast<int>(t.a * 255 + 0.5f)};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.At(x, y);
            for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(p[c] * k[c] / 255);
        }
    return img;
}

host::Image Cloud(int variant, int w) {
    int h = w / 2;
    host::Image img(w, h);
    // Drawing units: 4 wide, 2 high, origin at the centre.
    Painter p(img, {w / 2.0f, h / 2.0f}, w / 4.0f);
    struct Puff {
        Vec2 c;
        float r;
    };
    static const Puff shapes[3][6] = {
        {{{-1.1f, -0.3f}, 0.5f}, {{-0.45f, 0.1f}, 0.7f}, {{0.35f, 0.2f}, 0.75f}, {{1.1f, -0.25f}, 0.55f},
         {{-0.5f, -0.4f}, 0.5f}, {{0.5f, -0.4f}, 0.5f}},
        {{{-1.3f, -0.35f}, 0.4f}, {{-0.7f, 0.0f}, 0.55f}, {{0.0f, 0.25f}, 0.65f}, {{0.75f, 0.0f}, 0.55f},
         {{1.35f, -0.35f}, 0.38f}, {{0.0f, -0.4f}, 0.5f}},
        {{{-0.9f, -0.3f}, 0.55f}, {{-0.2f, 0.2f}, 0.72f}, {{0.65f, -0.05f}, 0.6f}, {{1.25f, -0.38f}, 0.42f},
         {{-1.4f, -0.45f}, 0.36f}, {{0.2f, -0.42f}, 0.5f}}};
    const Puff* s = shapes[variant % 3];
    // Puffs on a rounded base that gives the cloud its flat underside.
    float left = 0, right = 0;
    for (int i = 0; i < 6; ++i) left = std::min(left, s[i].c.x), right = std::max(right, s[i].c.x);
    auto shape = [&](Vec2 q) {
        float d = sdf::RoundBox(q, {(left + right) / 2, -0.55f}, {(right - left) / 2 + 0.1f, 0.25f}, 0.25f);
        for (int i = 0; i < 6; ++i) d = sdf::SmoothUnion(d, sdf::Circle(q, s[i].c, s[i].r), 0.2f);
        return std::max(d, -0.8f - q.y);
    };
    p.Fill(shape, {-2, -1}, {2, 1}, Paint::Linear({0, 0.9f}, Color{1, 1, 1, 0.96f}, {0, -0.8f}, Color::Rgb8(0xd9, 0xee, 0xfb, 0xf0)));
    return img;
}

// Landscape pictures: `wide` drawing units across (the view and some), origin
// at the bottom centre; `top` receives the picture's height in units. Details
// repeat along the width, so a wider screen gets more of them, not larger ones.
Painter Landscape(host::Image& img, float wide, float& top) {
    float k = img.width / wide;
    top = img.height / k;
    return Painter(img, {img.width / 2.0f, static_cast<float>(img.height)}, k);
}

// How many details at `step` apart fit across `wide` units, `margin` in from both ends.
int Across(float wide, float margin, float step) { return static_cast<int>((wide - 2 * margin) / step) + 1; }

host::Image Hill(int w, int h, float wide, float underside) {
    host::Image img(w, h);
    float top;
    Painter u = Landscape(img, wide, top);
    float half = wide / 2;
    if (underside > 0) {
        // The earth under the hill, seen only while the start comes down
        // from above into its place: soil tapering to a ragged edge, with
        // stones and roots, so it reads as a floating island, not a cut.
        auto edge = [](float x) { return 0.3f + 0.18f * std::sin(x * 1.3f) + 0.12f * std::sin(x * 3.1f + 1.0f); };
        auto soil = [&](Vec2 q) { return std::max(edge(q.x) - q.y, q.y - underside - 0.3f); };
        u.Fill(soil, {-half, 0}, {half, underside + 0.3f}, Color::Rgb8(0x4b, 0x33, 0x22), 0.06f);
        u.Fill(soil, {-half, 0}, {half, underside + 0.3f},
               Paint::Linear({0, underside}, Color::Rgb8(0x8a, 0x5a, 0x36), {0, 0.2f}, Color::Rgb8(0x5e, 0x3b, 0x22)));
        for (int i = 0, n = Across(wide, 0.6f, 1.3f); i < n; ++i) {
            float x = -half + 0.6f + i * 1.3f + 0.3f * std::sin(i * 2.7f);
            float y = edge(x) + 0.35f + 0.5f * std::fabs(std::sin(i * 1.9f)) * (underside - 0.6f);
            u.Ellipse({x, y}, {0.16f, 0.1f}, Color::Rgb8(0x6e, 0x4a, 0x2d), 20.0f * i);
            if (i % 2 == 0) {  // a root hanging out of the underside
                float rx = x + 0.4f;
                u.Curve({rx, edge(rx) + 0.15f}, {rx + 0.15f, edge(rx) - 0.15f}, {rx - 0.05f, edge(rx) - 0.35f}, 0.05f,
                        Color::Rgb8(0x6b, 0x45, 0x28));
            }
        }
    }
    // The hill itself stands on the underside.
    Painter p(img, {img.width / 2.0f, img.height - underside * (img.width / wide)}, img.width / wide);
    top -= underside;
    auto ground = [&](float x) { return top - 0.55f + 0.18f * std::sin(x * 0.9f + 0.4f) + 0.1f * std::sin(x * 2.1f); };
    p.Fill([&](Vec2 q) { return q.y - (ground(q.x) + 0.25f); }, {-half, 0}, {half, top},
           Color::Rgb8(0x7c, 0xcf, 0x5a));
    p.Fill([&](Vec2 q) { return q.y - ground(q.x); }, {-half, 0}, {half, top},
           Paint::Linear({0, top}, Color::Rgb8(0x5c, 0xb8, 0x45), {0, 0}, Color::Rgb8(0x3b, 0x8a, 0x34)));
    // Tufts and flowers along the crest.
    for (int i = 0, n = Across(wide, 0.4f, 0.86f); i < n; ++i) {
        float x = -half + 0.4f + i * 0.86f + 0.2f * std::sin(i * 1.7f);
        float y = ground(x) + 0.2f;
        for (int b = -1; b <= 1; ++b)
            p.Line({x + b * 0.07f, y - 0.2f}, {x + b * 0.13f, y + 0.06f + (b == 0 ? 0.06f : 0)}, 0.05f,
                   Color::Rgb8(0x4f, 0xa8, 0x3c));
        if (i % 3 == 1) {
            Vec2 f{x + 0.3f, y - 0.05f};
            Color petal = i % 2 ? Color::Rgb8(0xff, 0xf1, 0x76) : Color::Rgb8(0xff, 0xb3, 0xc6);
            for (int q = 0; q < 5; ++q) p.Circle(f + host::Rotate({0.07f, 0}, q * 72.0f), 0.055f, petal);
            p.Circle(f, 0.045f, Color::Rgb8(0xff, 0x9f, 0x1c));
        }
    }
    // Pebbles in the soil.
    for (int i = 0, n = Across(wide, 0.8f, 1.15f); i < n; ++i) {
        Vec2 c{-half + 0.8f + i * 1.15f, 0.35f + 0.25f * std::fabs(std::sin(i * 2.3f))};
        p.Ellipse(c, {0.12f, 0.07f}, Color::Rgb8(0x33, 0x7a, 0x2e, 0x90));
    }
    return img;
}

namespace {
float EggSdf(Vec2 q) {
    // Narrower at the top.
    float sy = q.y > 0 ? 0.62f : 0.5f;
    return sdf::Ellipse(q, {0, 0}, {0.5f, sy});
}
void Speckles(Painter& p, float clipY, bool above) {
    Vec2 spots[] = {{-0.22f, 0.25f}, {0.18f, 0.4f}, {0.25f, -0.05f}, {-0.3f, -0.2f}, {0.05f, -0.32f}, {-0.05f, 0.05f}};
    float r[] = {0.07f, 0.05f, 0.06f, 0.05f, 0.07f, 0.04f};
    for (int i = 0; i < 6; ++i) {
        if ((spots[i].y > clipY) != above) continue;
        p.Circle(spots[i], r[i], Color::Rgb8(0xe0, 0xb8, 0x6a, 0xc0));
    }
}
}  // namespace

host::Image Egg(int size, bool) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.5f);
    p.Fill(EggSdf, {-0.6f, -0.6f}, {0.6f, 0.7f}, Color::Rgb8(0x8a, 0x6b, 0x3e), 0.04f);
    p.Fill(EggSdf, {-0.6f, -0.6f}, {0.6f, 0.7f},
           Paint::Radial({-0.15f, 0.2f}, 0.8f, Color::Rgb8(0xff, 0xfb, 0xee), Color::Rgb8(0xf1, 0xdc, 0xb0)));
    Speckles(p, -10, true);
    p.Ellipse({-0.18f, 0.28f}, {0.1f, 0.16f}, Color{1, 1, 1, 0.6f}, 20);
    return img;
}

host::Image ShellBottom(int size) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.5f);
    // The lower half with a zigzag break.
    auto zig = [](float x) { return -0.02f + 0.09f * std::fabs(std::fmod(std::fabs(x) * 5.0f + 0.5f, 2.0f) - 1.0f); };
    auto shell = [&](Vec2 q) { return std::max(EggSdf(q), q.y - zig(q.x)); };
    p.Fill(shell, {-0.6f, -0.6f}, {0.6f, 0.2f}, Color::Rgb8(0x8a, 0x6b, 0x3e), 0.04f);
    p.Fill(shell, {-0.6f, -0.6f}, {0.6f, 0.2f},
           Paint::Linear({0, 0.1f}, Color::Rgb8(0xfb, 0xf1, 0xd8), {0, -0.5f}, Color::Rgb8(0xe6, 0xcd, 0x98)));
    Speckles(p, zig(0), false);
    return img;
}

host::Image ArrowShaft(int w, int h) {
    host::Image img(w, h);
    Painter p(img, {w / 2.0f, static_cast<float>(h)}, static_cast<float>(w));
    float len = static_cast<float>(h) / w;
    // White with a soft dark rim, fading towards the frog.
    p.RoundRect({0, len / 2}, {0.46f, len / 2}, 0.46f, Color{0.1f, 0.2f, 0.3f, 0.45f});
    p.RoundRect({0, len / 2}, {0.34f, len / 2 - 0.1f}, 0.34f,
                Paint::Linear({0, len}, Color{1, 1, 1, 1}, {0, 0}, Color{1, 1, 1, 0.7f}));
    return img;
}

host::Image ArrowHead(int size) {
    host::Image img(size, size);
    Painter p(img, {size / 2.0f, static_cast<float>(size)}, size / 1.0f);
    std::vector<Vec2> tri{{-0.42f, 0.12f}, {0.42f, 0.12f}, {0.0f, 0.9f}};
    p.Fill([&](Vec2 q) { return sdf::Polygon(q, tri) - 0.06f; }, {-0.5f, 0}, {0.5f, 1},
           Color{0.1f, 0.2f, 0.3f, 0.35f}, 0.04f);
    p.Fill([&](Vec2 q) { return sdf::Polygon(q, tri) - 0.06f; }, {-0.5f, 0}, {0.5f, 1}, Color{1, 1, 1, 1});
    return img;
}

host::Image Particle(const std::string& kind, int size) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.0f);
    if (kind == "star") {
        std::vector<Vec2> star;
        for (int i = 0; i < 10; ++i) star.push_back(host::Rotate({0, i % 2 ? 0.2f : 0.48f}, i * 36.0f));
        p.Fill([&](Vec2 q) { return sdf::Polygon(q, star) - 0.02f; }, {-0.5f, -0.5f}, {0.5f, 0.5f}, Color{1, 1, 1, 1});
    } else if (kind == "spark") {
        p.Ellipse({0, 0}, {0.48f, 0.12f}, Paint::Radial({0, 0}, 0.48f, Color{1, 1, 1, 1}, Color{1, 1, 1, 0.2f}));
    } else if (kind == "glow") {
        // A soft light with no edge: embers, nebula clouds, the haze of a trail.
        p.Circle({0, 0}, 0.49f, Paint::Radial({0, 0}, 0.49f, Color{1, 1, 1, 0.9f}, Color{1, 1, 1, 0}));
    } else if (kind == "twinkle") {
        // A four-pointed glint: thin rays round a bright core.
        std::vector<Vec2> glint;
        for (int i = 0; i < 8; ++i) glint.push_back(host::Rotate({0, i % 2 ? 0.07f : 0.48f}, i * 45.0f));
        p.Fill([&](Vec2 q) { return sdf::Polygon(q, glint); }, {-0.5f, -0.5f}, {0.5f, 0.5f},
               Paint::Radial({0, 0}, 0.48f, Color{1, 1, 1, 1}, Color{1, 1, 1, 0.35f}));
        p.Circle({0, 0}, 0.14f, Color{1, 1, 1, 1});
    } else if (kind == "crescent") {
        p.Fill([](Vec2 q) { return std::max(sdf::Circle(q, {0, 0}, 0.44f), -sdf::Circle(q, {0.2f, 0.12f}, 0.36f)); },
               {-0.5f, -0.5f}, {0.5f, 0.5f}, Color{1, 1, 1, 1});
    } else if (kind == "bubble") {
        // Mostly clear, a brighter rim, and the window's glint up on the left.
        p.Circle({0, 0}, 0.47f, Paint::Radial({0.08f, -0.08f}, 0.55f, Color{1, 1, 1, 0.08f}, Color{1, 1, 1, 0.5f}));
        p.Fill([](Vec2 q) { return std::fabs(q.Length() - 0.43f) - 0.035f; }, {-0.5f, -0.5f}, {0.5f, 0.5f},
               Color{1, 1, 1, 0.75f});
        p.Ellipse({-0.17f, 0.19f}, {0.11f, 0.07f}, Color{1, 1, 1, 0.95f}, 40);
        p.Circle({0.2f, -0.2f}, 0.04f, Color{1, 1, 1, 0.6f});
    } else if (kind == "ring") {
        // A ring of light: a bright line with a glow on both sides.
        p.Soft([](Vec2 q) { return std::fabs(q.Length() - 0.38f) - 0.02f; }, {-0.42f, -0.42f}, {0.42f, 0.42f},
               Color{1, 1, 1, 0.55f}, 0.08f);
        p.Fill([](Vec2 q) { return std::fabs(q.Length() - 0.38f) - 0.022f; }, {-0.42f, -0.42f}, {0.42f, 0.42f},
               Color{1, 1, 1, 1});
    } else {
        p.Circle({0, 0}, 0.47f, Paint::Radial({-0.1f, 0.1f}, 0.6f, Color{1, 1, 1, 1}, Color{1, 1, 1, 0.55f}));
    }
    return img;
}

host::Image GoalRibbon(int w, int h) {
    host::Image img(w, h);
    int cell = std::max(2, h / 3);
    for (int y = 0; y < h; ++y) {
        float v = static_cast<float>(y) / (h - 1);
        // Soft top and bottom edges.
        float edge = Clamp01(std::min(v, 1 - v) * 6);
        for (int x = 0; x < w; ++x) {
            bool dark = ((x / cell) + (y / cell)) % 2 == 0;
            Color c = dark ? Color::Rgb8(0xff, 0xd5, 0x4a) : Color::Rgb8(0xff, 0xff, 0xff);
            uint8_t* p = img.At(x, y);
            p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255), p[3] = static_cast<uint8_t>(edge * 235);
        }
    }
    return img;
}

host::Image FarMountains(int w, int h, float wide) {
    host::Image img(w, h);
    float top;
    Painter p = Landscape(img, wide, top);
    float half = wide / 2;
    auto ridge = [&](float x) {
        return top * (0.55f + 0.18f * std::sin(x * 0.7f + 1.1f) + 0.12f * std::sin(x * 1.9f) + 0.05f * std::sin(x * 4.3f));
    };
    // The ridge climbs up to top x 0.57 a unit across, so the height above it
    // changes up to about three times as fast as a distance.
    Painter::SlopeAtLeast steep(p, std::sqrt(1 + 0.57f * top * (0.57f * top)) * 1.05f);
    p.Fill([&](Vec2 q) { return q.y - ridge(q.x); }, {-half, 0}, {half, top},
           Paint::Linear({0, top}, Color::Rgb8(0xb9, 0xd9, 0xee), {0, 0}, Color::Rgb8(0x9c, 0xc8, 0xe0)));
    // Snow caps on the highest peaks.
    p.Fill([&](Vec2 q) { return std::max(q.y - ridge(q.x), top * 0.74f - q.y); }, {-half, 0}, {half, top},
           Color::Rgb8(0xf2, 0xf9, 0xff, 0xd0));
    return img;
}

host::Image RollingHills(int w, int h, float wide) {
    host::Image img(w, h);
    float top;
    Painter p = Landscape(img, wide, top);
    float half = wide / 2;
    auto back = [&](float x) { return top * (0.62f + 0.2f * std::sin(x * 0.55f + 0.3f)); };
    auto front = [&](float x) { return top * (0.38f + 0.14f * std::sin(x * 0.8f + 2.0f)); };
    p.Fill([&](Vec2 q) { return q.y - back(q.x); }, {-half, 0}, {half, top},
           Paint::Linear({0, top}, Color::Rgb8(0x9f, 0xdb, 0x8a), {0, 0}, Color::Rgb8(0x86, 0xc9, 0x74)));
    p.Fill([&](Vec2 q) { return q.y - front(q.x); }, {-half, 0}, {half, top},
           Paint::Linear({0, top}, Color::Rgb8(0x7c, 0xc8, 0x66), {0, 0}, Color::Rgb8(0x63, 0xb2, 0x55)));
    // A few round trees on the back hill.
    for (int i = 0, n = Across(wide, 1.2f, 2.3f); i < n; ++i) {
        float x = -half + 1.2f + i * 2.3f + 0.4f * std::sin(i * 3.1f);
        float y = back(x) - 0.1f;
        p.Line({x, y - 0.3f}, {x, y + 0.3f}, 0.12f, Color::Rgb8(0x7a, 0x5a, 0x3c));
        p.Circle({x, y + 0.55f}, 0.42f, Color::Rgb8(0x5f, 0xb0, 0x4e));
        p.Circle({x - 0.12f, y + 0.68f}, 0.2f, Color::Rgb8(0x7f, 0xcc, 0x6a));
    }
    return img;
}

host::Image BgPlant(int kind, int w, int h) {
    host::Image img(w, h);
    float k = static_cast<float>(w) / 2.0f;  // two units wide
    Painter p(img, {w / 2.0f, static_cast<float>(h)}, k);
    float top = h / k;
    Color stem = Color::Rgb8(0x3f, 0x8f, 0x3a), leaf = Color::Rgb8(0x58, 0xb0, 0x45);
    if (kind == 0) {  // reeds with cattails
        for (int i = -2; i <= 2; ++i) {
            float x = i * 0.3f, hgt = top * (0.7f + 0.08f * (2 - std::abs(i)));
            p.Curve({x, 0}, {x + 0.1f * i, hgt * 0.6f}, {x + 0.15f * i, hgt}, 0.07f, stem);
            if (i % 2 == 0) p.RoundRect({x + 0.15f * i, hgt - 0.15f}, {0.07f, 0.2f}, 0.07f, Color::Rgb8(0x8a, 0x5a, 0x34));
        }
    } else if (kind == 1) {  // a round bush with berries
        p.Circle({-0.45f, 0.45f}, 0.5f, leaf);
        p.Circle({0.4f, 0.5f}, 0.55f, leaf);
        p.Circle({0, 0.8f}, 0.6f, Color::Rgb8(0x66, 0xbd, 0x52));
        for (int i = 0; i < 5; ++i) p.Circle({-0.5f + i * 0.25f, 0.6f + 0.2f * std::sin(i * 2.0f)}, 0.07f, Color::Rgb8(0xff, 0x6f, 0x88));
    } else {  // tall flowers
        for (int i = -1; i <= 1; ++i) {
            float x = i * 0.5f, hgt = top * (0.75f - 0.1f * std::abs(i));
            p.Line({x, 0}, {x, hgt}, 0.06f, stem);
            p.Ellipse({x + 0.15f, hgt * 0.45f}, {0.16f, 0.06f}, leaf, 30);
            Color petal = i == 0 ? Color::Rgb8(0xff, 0xd5, 0x4a) : Color::Rgb8(0xff, 0xa8, 0xc8);
            for (int q = 0; q < 6; ++q) p.Circle(Vec2{x, hgt} + host::Rotate({0.16f, 0}, q * 60.0f), 0.1f, petal);
            p.Circle({x, hgt}, 0.09f, Color::Rgb8(0xff, 0x9f, 0x1c));
        }
    }
    return img;
}

host::Image BgMoon(int size) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 2.2f);
    p.Circle({0, 0}, 1.05f, Color{1, 1, 0.9f, 0.18f});  // a soft glow
    p.Circle({0, 0}, 0.95f, Paint::Radial({-0.25f, 0.3f}, 1.2f, Color::Rgb8(0xff, 0xfb, 0xe6), Color::Rgb8(0xf3, 0xe4, 0xb0)));
    Vec2 craters[] = {{0.35f, 0.3f}, {-0.4f, -0.2f}, {0.2f, -0.45f}, {-0.1f, 0.5f}};
    float r[] = {0.16f, 0.2f, 0.12f, 0.09f};
    for (int i = 0; i < 4; ++i) p.Circle(craters[i], r[i], Color::Rgb8(0xe8, 0xd6, 0x9c, 0xb0));
    return img;
}

host::Image CloudBank(int w, int h, float wide) {
    host::Image img(w, h);
    float top;
    Painter p = Landscape(img, wide, top);
    float half = wide / 2;
    int n = Across(wide, 0, 1.5f);
    auto shape = [&](Vec2 q) {
        float d = q.y - top * 0.55f;
        for (int i = 0; i < n; ++i) d = host::sdf::SmoothUnion(d, host::sdf::Circle(q, {-half + i * 1.5f, top * 0.6f}, 0.8f + 0.25f * std::sin(i * 1.7f)), 0.4f);
        return d;
    };
    p.Fill(shape, {-half, 0}, {half, top}, Paint::Linear({0, top}, Color{1, 1, 1, 0.85f}, {0, 0}, Color{0.93f, 0.97f, 1, 0.75f}));
    return img;
}

host::Image WallSide(int w, int h, float wide, float high) {
    host::Image img(w, h);
    // Drawing units: x from the inner face outwards, y up from the bottom.
    Painter p(img, {0, static_cast<float>(h)}, w / wide);
    constexpr float TAU = 6.2831853f;
    // Everything that varies with height repeats over the picture's height,
    // so pictures stacked end to end meet without a seam.
    auto wave = [&](float y, float n) { return std::sin(y * TAU * n / high); };
    Color soil = Color::Rgb8(0x9b, 0x6b, 0x43), deep = Color::Rgb8(0x6e, 0x4a, 0x2d);
    Color edge = Color::Rgb8(0x4b, 0x33, 0x22), grass = Color::Rgb8(0x7f, 0xd6, 0x5a);
    Color grassShade = Color::Rgb8(0x5c, 0xb8, 0x45);
    p.Fill([&](Vec2 q) { return -q.x; }, {0, 0}, {wide, high}, Paint::Linear({0, 0}, soil, {wide, 0}, deep));
    // Strata: faint darker bands across the soil.
    for (int i = 0; i < 3; ++i) {
        float y0 = high * (0.2f + 0.3f * i);
        p.Fill([&](Vec2 q) { return std::fabs(q.y - y0 - 0.12f * wave(q.x * high / wide, 1.0f)) - 0.05f; }, {0.3f, y0 - 0.3f},
               {wide, y0 + 0.3f}, Color{0.25f, 0.15f, 0.08f, 0.18f});
    }
    // Pebbles, kept clear of the ends.
    for (int i = 0; i < 5; ++i) {
        float y = high * (0.12f + 0.19f * i);
        float x = 0.55f + std::fmod(0.37f + i * 0.61f, 1.0f) * std::max(0.2f, wide - 0.9f);
        p.Ellipse({x, y}, {0.16f, 0.1f}, Color::Rgb8(0x7a, 0x52, 0x33), 10.0f * i);
        p.Ellipse({x - 0.03f, y + 0.03f}, {0.08f, 0.04f}, Color{1, 1, 1, 0.18f}, 10.0f * i);
    }
    // The grass that faces the course, a wavy strip on a dark rim.
    auto grassEdge = [&](float y) { return 0.3f + 0.05f * wave(y, 6) + 0.03f * wave(y, 11); };
    p.Fill([&](Vec2 q) { return q.x - grassEdge(q.y) - 0.05f; }, {0, 0}, {0.6f, high}, edge);
    p.Fill([&](Vec2 q) { return q.x - grassEdge(q.y); }, {0, 0}, {0.6f, high},
           Paint::Linear({0, 0}, grass, {0.4f, 0}, grassShade));
    // Tufts leaning out of the grass into the soil.
    for (int i = 0; i < 8; ++i) {
        float y = (i + 0.5f) * high / 8;
        float x = grassEdge(y);
        p.Line({x - 0.05f, y}, {x + 0.14f, y + 0.1f}, 0.05f, grassShade);
    }
    // The rim and a light catching the face.
    p.Fill([&](Vec2 q) { return q.x - 0.05f; }, {0, 0}, {0.1f, high}, edge);
    p.Fill([&](Vec2 q) { return std::fabs(q.x - 0.13f) - 0.025f; }, {0.05f, 0}, {0.2f, high}, Color{1, 1, 1, 0.3f});
    return img;
}

host::Image Fish(int kind, int w) {
    int h = w / 2;
    host::Image img(w, h);
    // Drawing units: 2 wide, 1 high, origin at the centre; the fish faces right.
    Painter p(img, {w / 2.0f, h / 2.0f}, w / 2.0f);
    struct Look {
        Color top, belly, fin, line, mark;
        Vec2 body;       // half sizes of the body's ellipse
        float tail;      // how far the tail reaches behind the body
    };
    static const Look looks[FISH_KINDS] = {
        {Color::Rgb8(0xff, 0x9a, 0x3c), Color::Rgb8(0xff, 0xe2, 0xa6), Color::Rgb8(0xff, 0x7a, 0x45),
         Color::Rgb8(0x9a, 0x45, 0x1c), Color::Rgb8(0xff, 0xf4, 0xd6), {0.5f, 0.34f}, 0.42f},
        {Color::Rgb8(0x4f, 0xa8, 0xf0), Color::Rgb8(0xd6, 0xf2, 0xff), Color::Rgb8(0x3a, 0x86, 0xd8),
         Color::Rgb8(0x1d, 0x4f, 0x86), Color::Rgb8(0xff, 0xe0, 0x5c), {0.6f, 0.24f}, 0.34f},
        {Color::Rgb8(0xff, 0x8f, 0xb4), Color::Rgb8(0xff, 0xe0, 0xea), Color::Rgb8(0xf0, 0x6a, 0x9a),
         Color::Rgb8(0x8f, 0x2f, 0x58), Color::Rgb8(0xc2, 0x3f, 0x74), {0.43f, 0.35f}, 0.3f},
    };
    const Look& k = looks[kind % FISH_KINDS];
    float bx = 0.12f;  // the body sits right of centre, the tail fills the left
    Vec2 body{bx, 0};
    float tailX = bx - k.body.x + 0.06f;
    // The tail: a fan of two lobes meeting at the body.
    std::vector<Vec2> tail{{tailX + 0.04f, 0.02f}, {tailX - k.tail, 0.3f}, {tailX - k.tail + 0.1f, 0},
                           {tailX - k.tail, -0.3f}, {tailX + 0.04f, -0.02f}};
    auto tailShape = [&](Vec2 q) { return sdf::Polygon(q, tail) - 0.05f; };
    auto bodyShape = sdf::EllipseShape(body, k.body);
    float m = std::max(k.body.x, k.body.y);
    Vec2 lo{-1, -0.5f}, hi{1, 0.5f};
    // A fin on the back and a small one under the belly.
    // Its tip (rounded and outlined) stays inside the picture.
    float peak = std::min(k.body.y + 0.1f, 0.41f);
    std::vector<Vec2> dorsal{{bx - 0.22f, k.body.y - 0.08f}, {bx - 0.08f, peak}, {bx + 0.14f, k.body.y - 0.04f}};
    p.Fill([&](Vec2 q) { return sdf::Polygon(q, dorsal) - 0.04f; }, lo, hi, k.line, 0.035f);
    p.Fill([&](Vec2 q) { return sdf::Polygon(q, dorsal) - 0.04f; }, lo, hi, k.fin);
    p.Fill(tailShape, lo, hi, k.line, 0.035f);
    p.Fill(tailShape, lo, hi, Paint::Linear({tailX - k.tail, 0}, k.fin, {tailX, 0}, k.top));
    // The body and the stripes cut from it are a long ellipse's estimate.
    Painter::SlopeAtLeast steep(p, sdf::EllipseShape::Slope(k.body));
    p.Outlined(bodyShape, body - Vec2{m, m}, body + Vec2{m, m}, k.line, 0.035f,
               Paint::Linear({0, k.body.y}, k.top, {0, -k.body.y}, k.belly));
    if (kind % FISH_KINDS == 1) {
        // Two yellow stripes along the slim one's side.
        for (float dy : {0.03f, -0.07f})
            p.Fill([&](Vec2 q) { return std::max(bodyShape(q) + 0.03f, std::fabs(q.y - dy) - 0.022f); }, lo, hi,
                   Color{k.mark.r, k.mark.g, k.mark.b, 0.85f});
    } else if (kind % FISH_KINDS == 2) {
        // The puffer's spots.
        Vec2 spots[] = {{bx - 0.2f, 0.16f}, {bx + 0.02f, 0.24f}, {bx - 0.05f, 0.04f}, {bx - 0.26f, -0.06f}};
        for (Vec2 c : spots) p.Circle(c, 0.045f, Color{k.mark.r, k.mark.g, k.mark.b, 0.55f});
    } else {
        // Scales as soft arcs on the goldfish.
        for (int i = 0; i < 3; ++i) {
            float x = bx - 0.22f + i * 0.14f;
            p.Curve({x, 0.12f}, {x + 0.07f, 0.02f}, {x, -0.08f}, 0.025f, Color{k.mark.r, k.mark.g, k.mark.b, 0.6f});
        }
    }
    // A side fin, the eye with its glint, a smile, and gloss on the back.
    p.Ellipse({bx - 0.04f, -0.08f}, {0.11f, 0.06f}, Color{k.fin.r, k.fin.g, k.fin.b, 0.95f}, -25);
    Vec2 eye{bx + k.body.x - 0.2f, 0.06f};
    p.Circle(eye, 0.085f, Color{1, 1, 1, 1});
    p.Circle(eye + Vec2{0.015f, -0.005f}, 0.052f, Color::Rgb8(0x24, 0x2a, 0x3a));
    p.Circle(eye + Vec2{0.035f, 0.025f}, 0.018f, Color{1, 1, 1, 1});
    Vec2 mouth{bx + k.body.x - 0.07f, -0.06f};
    p.Curve(mouth + Vec2{-0.06f, 0.01f}, mouth + Vec2{-0.02f, -0.04f}, mouth + Vec2{0.02f, 0.0f}, 0.025f, k.line);
    p.Ellipse({bx - 0.05f, k.body.y * 0.55f}, {k.body.x * 0.45f, 0.045f}, Color{1, 1, 1, 0.4f}, 4);
    return img;
}

host::Image Hand(int size) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.2f);
    Color ink = Color::Rgb8(0x4a, 0x55, 0x66);
    auto hand = [](Vec2 q) {
        float finger = sdf::RoundBox(q, {-0.08f, 0.22f}, {0.09f, 0.26f}, 0.09f);
        float palm = sdf::RoundBox(q, {0.05f, -0.16f}, {0.25f, 0.22f}, 0.12f);
        float knuckles = sdf::Circle(q, {0.2f, 0.05f}, 0.1f);
        float thumb = sdf::RoundBox(q, {-0.26f, -0.08f}, {0.07f, 0.15f}, 0.07f, 35);
        float d = sdf::SmoothUnion(finger, palm, 0.06f);
        d = sdf::SmoothUnion(d, knuckles, 0.05f);
        return sdf::SmoothUnion(d, thumb, 0.05f);
    };
    p.Fill(hand, {-0.5f, -0.5f}, {0.5f, 0.55f}, ink, 0.05f);
    p.Fill(hand, {-0.5f, -0.5f}, {0.5f, 0.55f}, Color{1, 1, 1, 1});
    p.RoundRect({-0.08f, 0.38f}, {0.05f, 0.05f}, 0.04f, Color::Rgb8(0xe8, 0xec, 0xf2));
    return img;
}

}  // namespace plimo::scenery
