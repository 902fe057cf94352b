/*
 * Draws the pattern pieces from plain shapes and caches their textures. Get turns a size in world
 * units into pixels and looks up kind, look and pixel size; on a miss it asks the renderer for a
 * lazy texture whose callback runs Draw. Draw centres a painter on the image, with y up, and picks
 * a shape function by kind. Those functions paint from back to front, so the order of their calls
 * decides what stays visible.
 */
#include "playfield/PatternArt.h"

#include <cmath>

#include "host/Painter.h"

namespace plimo {

using host::Color;
using host::Darker;
using host::Paint;
using host::Painter;
using host::Vec2;
namespace sdf = host::sdf;

namespace {

// Takes the colour as 0xRRGGBB and `a` from 0 to 1; the cast drops the fraction, so 0.5 becomes
// 127.
Color Hex(uint32_t rgb, float a = 1) { return Color::Rgb8(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, static_cast<uint8_t>(a * 255)); }

void Block(Painter& p, const std::string& look, float w, float h) {
    struct Look {
        uint32_t top, body, edge;
    };
    static const std::map<std::string, Look> looks = {{"grass", {0x7fd65a, 0x9b6b43, 0x4b3322}},
                                                      {"stone", {0xc3cad6, 0x8e97a8, 0x4c5466}},
                                                      {"wood", {0xd9a066, 0xb57b45, 0x6b4324}},
                                                      {"ice", {0xe6fbff, 0x9fdcf5, 0x4d9cc6}},
                                                      {"candy", {0xffd1e6, 0xff8cc0, 0xb34a80}}};
    const Look& l = looks.count(look) ? looks.at(look) : looks.at("grass");
    // Thin blocks get a smaller corner radius: 0.28 at h = 0.8, but 0.225 at h = 0.5.
    float r = std::min(0.28f, h * 0.45f);
    Vec2 half{w / 2 - 0.04f, h / 2 - 0.04f};
    p.RoundRect({0, 0}, half, r, Hex(l.edge));
    p.RoundRect({0, 0.02f}, {half.x - 0.06f, half.y - 0.08f}, r * 0.8f,
                Paint::Linear({0, half.y}, Hex(l.body), {0, -half.y}, Darker(Hex(l.body), 0.82f)));
    if (look == "grass" || look == "candy" || look == "ice") {
        // A cap along the top: grass, icing or frost.
        float capH = std::min(0.26f, h * 0.38f);
        // A signed distance, negative inside: max intersects the body's rounded box with the area
        // above a wavy line, so the cap keeps the body's corners. At h = 0.8, half.y is 0.36 and
        // capH 0.26, which puts the line at y = 0.1, give or take 0.05.
        auto cap = [&](Vec2 q) {
            float wave = 0.05f * std::sin(q.x * 9.0f);
            return std::max(sdf::RoundBox(q, {0, 0.02f}, {half.x - 0.06f, half.y - 0.08f}, r * 0.8f),
                            (half.y - capH + wave) - q.y);
        };
        p.Fill(cap, {-half.x, -half.y}, {half.x, half.y}, Hex(l.top));
    }
    if (look == "wood") {
        for (float x = -half.x + 0.7f; x < half.x - 0.2f; x += 0.9f)
            p.Line({x, -half.y + 0.12f}, {x, half.y - 0.12f}, 0.04f, Darker(Hex(l.body), 0.7f));
    } else if (look == "candy") {
        for (float x = -half.x; x < half.x; x += 0.5f)
            p.Line({x, -half.y + 0.1f}, {x + 0.3f, half.y - 0.3f}, 0.1f, Color{1, 1, 1, 0.5f});
    } else if (look == "stone") {
        // Steps of 0.77 wrapped by fmod scatter the spots without a random source, so a block
        // looks the same each time it is drawn. A block 3 wide gets 4 spots.
        for (int i = 0; i < static_cast<int>(w * 1.5f); ++i) {
            float x = -half.x + 0.3f + std::fmod(i * 0.77f, std::max(0.1f, w - 0.6f));
            p.Ellipse({x, -0.05f + 0.15f * std::sin(i * 2.1f) * (h / 2)}, {0.12f, 0.07f}, Darker(Hex(l.body), 0.85f));
        }
    }
    // A soft shine near the top edge.
    p.RoundRect({0, half.y * 0.55f}, {half.x * 0.8f, 0.04f}, 0.04f, Color{1, 1, 1, 0.25f});
}

void Spikes(Painter& p, const std::string& look, float w, float h) {
    Color body = look == "purple" ? Hex(0x9b59d0) : Hex(0xe84a4a);
    Color tip = look == "purple" ? Hex(0xe3c6ff) : Hex(0xffe1e1);
    Color edge = Darker(body, 0.55f);
    // Fits whole teeth of about 0.45 into the width: w = 2 gives 4 teeth of 0.475, and a very
    // narrow piece still gets one.
    int n = std::max(1, static_cast<int>(std::round(w / 0.45f)));
    float step = (w - 0.1f) / n;
    float base = -h / 2 + 0.16f;
    p.RoundRect({0, -h / 2 + 0.1f}, {w / 2 - 0.04f, 0.09f}, 0.08f, edge);
    for (int i = 0; i < n; ++i) {
        float x0 = -w / 2 + 0.05f + i * step;
        std::vector<Vec2> tri{{x0, base}, {x0 + step, base}, {x0 + step / 2, h / 2 - 0.04f}};
        // The edge colour has to come before the gradient, which is painted over the same
        // triangle.
        p.Fill([&](Vec2 q) { return sdf::Polygon(q, tri); }, {x0, base}, {x0 + step, h / 2}, edge, 0.035f);
        p.Fill([&](Vec2 q) { return sdf::Polygon(q, tri); }, {x0, base}, {x0 + step, h / 2},
               Paint::Linear({0, h / 2}, tip, {0, base}, body));
    }
}

void Saw(Painter& p, float d) {
    float r = d / 2 - 0.04f;
    int teeth = 12;
    std::vector<Vec2> star;
    // The 24 points are 15 degrees apart and alternate between tip and notch. The extra 6 degrees
    // skews each notch, so the teeth lean: between the tips at 0 and 30 degrees it sits at 21, not
    // 15.
    for (int i = 0; i < teeth * 2; ++i)
        star.push_back(host::Rotate({0, i % 2 ? r * 0.78f : r}, i * 180.0f / teeth + (i % 2 ? 6.0f : 0.0f)));
    p.Fill([&](Vec2 q) { return sdf::Polygon(q, star); }, {-r, -r}, {r, r}, Hex(0x4a4f5c), 0.04f);
    p.Fill([&](Vec2 q) { return sdf::Polygon(q, star); }, {-r, -r}, {r, r},
           Paint::Radial({-r * 0.2f, r * 0.2f}, r, Hex(0xf2f4f7), Hex(0x9aa3b2)));
    p.Circle({0, 0}, r * 0.42f, Hex(0xe84a4a));
    p.Circle({0, 0}, r * 0.16f, Hex(0x4a4f5c));
    // Warning marks so a saw reads as danger even when it stands still.
    for (int i = 0; i < 3; ++i) {
        // The marks run from 0.2 r to 0.38 r, between the hub at 0.16 r and the edge of the red
        // disc at 0.42 r.
        Vec2 a = host::Rotate({0, r * 0.2f}, i * 120.0f), b = host::Rotate({0, r * 0.38f}, i * 120.0f);
        p.Line(a, b, r * 0.08f, Hex(0xffd54a));
    }
}

void CoinPic(Painter& p, float d) {
    float r = d / 2 - 0.03f;
    // Each smaller disc covers the middle of the one before, leaving rings of the earlier colours.
    p.Circle({0, 0}, r, Hex(0xc27a00));
    p.Circle({0, 0}, r * 0.9f, Paint::Linear({0, r}, Hex(0xfff07a), {0, -r}, Hex(0xffb300)));
    p.Circle({0, 0}, r * 0.66f, Hex(0xf5a300));
    p.Circle({0, 0}, r * 0.58f, Paint::Linear({0, r}, Hex(0xffe45c), {0, -r}, Hex(0xffc21f)));
    std::vector<Vec2> star;
    // Ten points 36 degrees apart, long and short in turn, make a five-pointed star.
    for (int i = 0; i < 10; ++i) star.push_back(host::Rotate({0, i % 2 ? r * 0.17f : r * 0.4f}, i * 36.0f));
    p.Fill([&](Vec2 q) { return sdf::Polygon(q, star); }, {-r, -r}, {r, r}, Hex(0xfffbe0));
    p.Ellipse({-r * 0.35f, r * 0.45f}, {r * 0.22f, r * 0.1f}, Color{1, 1, 1, 0.7f}, 35);
}

void Spring(Painter& p, float w, float h) {
    float half = w / 2 - 0.05f;
    // Base, coil and a bouncy pad on top.
    p.RoundRect({0, -h / 2 + 0.1f}, {half * 0.8f, 0.08f}, 0.06f, Hex(0x5b6070));
    // At h = 0.7 the bars start at about y = -0.15, -0.04 and 0.07; the pad is painted later and
    // hides the upper one.
    for (int i = 0; i < 3; ++i) {
        float y = -h / 2 + 0.2f + i * (h * 0.16f);
        p.Line({-half * 0.45f, y}, {half * 0.45f, y + h * 0.08f}, 0.07f, Hex(0xb8bfcc));
    }
    // Intersects an ellipse with the area above y = -0.02, which leaves a dome with a flat
    // underside.
    auto pad = [&](Vec2 q) { return std::max(sdf::Ellipse(q, {0, h / 2 - 0.22f}, {half, h * 0.34f}), -0.02f - q.y); };
    p.Fill(pad, {-half, -h / 2}, {half, h / 2}, Hex(0xa3341e), 0.04f);
    p.Fill(pad, {-half, -h / 2}, {half, h / 2}, Paint::Linear({0, h / 2}, Hex(0xff8a4c), {0, 0}, Hex(0xe8502a)));
    p.Circle({-half * 0.45f, h / 2 - 0.24f}, 0.07f, Color{1, 1, 1, 0.85f});
    p.Circle({half * 0.3f, h / 2 - 0.16f}, 0.05f, Color{1, 1, 1, 0.85f});
    // An arrow: this sends you up.
    std::vector<Vec2> arrow{{-0.14f, 0.02f}, {0.14f, 0.02f}, {0, 0.2f}};
    p.Polygon(arrow, Color{1, 1, 1, 0.9f});
}

void Vine(Painter& p, float w, float h) {
    Color stem = Hex(0x3f8f3a), leaf = Hex(0x6cc24a);
    float top = h / 2, bottom = -h / 2 + 0.1f;
    p.Curve({0, top}, {w * 0.3f, 0}, {0, bottom}, 0.09f, stem, 24);
    for (int i = 0; i < 6; ++i) {
        float t = (i + 0.5f) / 6;
        float y = top - t * (top - bottom);
        // This is the x of a quadratic curve whose middle control point lies at w * 0.3, so the
        // leaves follow the stem. It peaks at w * 0.15 when t is 0.5.
        float x = w * 0.3f * 4 * t * (1 - t) * 0.5f;
        float side = i % 2 ? 1.0f : -1.0f;
        p.Ellipse({x + side * 0.16f, y}, {0.17f, 0.09f}, leaf, side * 30);
    }
}

void Rock(Painter& p, float w, float h) {
    std::vector<Vec2> rock{{-w * 0.45f, -h * 0.3f}, {-w * 0.3f, h * 0.4f}, {w * 0.1f, h * 0.46f},
                           {w * 0.44f, h * 0.15f}, {w * 0.38f, -h * 0.4f}, {-w * 0.1f, -h * 0.46f}};
    p.Polygon(rock, Hex(0x4d4a52), 0.04f);
    p.Polygon(rock, Paint::Linear({0, h / 2}, Hex(0xa9a3ad), {0, -h / 2}, Hex(0x6e6874)));
    p.Ellipse({-w * 0.12f, h * 0.18f}, {w * 0.12f, h * 0.07f}, Color{1, 1, 1, 0.25f}, 20);
}

void Deco(Painter& p, const std::string& look, float w, float h) {
    if (look == "tuft") {
        // Five blades fan out from the base; the middle one rises by 0.75 of h and the outer two
        // by 0.55.
        for (int b = -2; b <= 2; ++b)
            p.Line({b * w * 0.08f, -h / 2 + 0.05f}, {b * w * 0.18f, -h / 2 + h * (0.55f + 0.1f * (2 - std::abs(b)))}, 0.07f,
                   Hex(0x4f9d3a));
        return;
    }
    // Any look other than tuft draws the flower. The stem goes first, so the petals and then the
    // centre cover its upper end.
    p.Line({0, -h / 2 + 0.05f}, {0, h * 0.1f}, 0.06f, Hex(0x4f9d3a));
    p.Ellipse({0.12f, -h * 0.15f}, {0.12f, 0.05f}, Hex(0x6cc24a), 25);
    Vec2 c{0, h * 0.15f};
    for (int i = 0; i < 5; ++i) p.Circle(c + host::Rotate({0, w * 0.16f}, i * 72.0f), w * 0.12f, Hex(0xffb3c6));
    p.Circle(c, w * 0.1f, Hex(0xffd54a));
}

}  // namespace

host::TexturePtr PatternArt::Get(const std::string& kind, const std::string& look, Vec2 size) {
    // The key below holds pixels, so sizes that round to the same counts share one texture: at 50
    // pixels per unit, 0.8 and 0.805 both give 40. Tiny pieces still get 4 pixels a side.
    int w = std::max(4, static_cast<int>(std::lround(size.x * ppu_)));
    int h = std::max(4, static_cast<int>(std::lround(size.y * ppu_)));
    auto key = std::make_tuple(kind, look, w, h);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // The callback may run after this call has returned, so it captures copies of its inputs and
    // needs nothing from this object.
    host::TexturePtr t = renderer_ ? renderer_->MakeLazyTexture(w, h, [kind, look, size, w, h] {
        return Draw(kind, look, size, w, h);
    })
                                   : nullptr;
    // Without a renderer the null result is cached as well.
    cache_[key] = t;
    return t;
}

// The scale comes from the width alone and serves both axes, so w to h should keep the proportions
// of `size`. An unknown kind draws nothing.
host::Image PatternArt::Draw(const std::string& kind, const std::string& look, Vec2 size, int w, int h) {
    host::Image img(w, h);
    // Drawn in world units: the painter's scale is the pixels of one unit.
    Painter p(img, {w / 2.0f, h / 2.0f}, w / size.x);
    if (kind == "block") Block(p, look, size.x, size.y);
    else if (kind == "spike") Spikes(p, look, size.x, size.y);
    else if (kind == "saw") Saw(p, size.x);
    else if (kind == "coin") CoinPic(p, size.x);
    else if (kind == "jumpblock") Spring(p, size.x, size.y);
    else if (kind == "creeper") Vine(p, size.x, size.y);
    else if (kind == "debris") Rock(p, size.x, size.y);
    else if (kind == "deco") Deco(p, look, size.x, size.y);
    return img;
}

}  // namespace plimo
