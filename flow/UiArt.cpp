#include "flow/UiArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/Painter.h"

namespace plimo::uiart {

using host::Clamp01;
using host::Color;
using host::Darker;
using host::Lighter;
using host::Paint;
using host::Painter;
using host::Vec2;
namespace sdf = host::sdf;

namespace {

float Dot(Vec2 a, Vec2 b) { return Vec2::Dot(a, b); }
Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

// ---------------------------------------------------------------------------
// Shapes the painter lacks, as signed distances in drawing units.

// A stroked arc of radius r about c, centred on direction midDeg and reaching
// halfDeg either side, with round caps. Trigonometry is done once here so the
// per-pixel test is a few multiplications.
struct Arc {
    Vec2 c;
    float r, hw, cr, sr, sa, ca;
    Arc(Vec2 centre, float radius, float midDeg, float halfDeg, float width)
        : c(centre), r(radius), hw(width / 2) {
        float rot = (midDeg - 90) * host::DEG2RAD, ap = halfDeg * host::DEG2RAD;
        cr = std::cos(rot), sr = std::sin(rot), sa = std::sin(ap), ca = std::cos(ap);
    }
    float operator()(Vec2 p) const {
        Vec2 q = p - c;
        Vec2 u{std::fabs(q.x * cr + q.y * sr), -q.x * sr + q.y * cr};
        float d = ca * u.x > sa * u.y ? (u - Vec2{sa, ca} * r).Length() : std::fabs(u.Length() - r);
        return d - hw;
    }
};

// A five-point star pointing up, centred on its circumscribed circle of
// radius r; rf sets how deep the valleys between the points go.
float Star5(Vec2 p, float r, float rf) {
    const Vec2 k1{0.809016994f, -0.587785252f};
    const Vec2 k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    p = p - k1 * (2 * std::max(Dot(k1, p), 0.0f));
    p = p - k2 * (2 * std::max(Dot(k2, p), 0.0f));
    p.x = std::fabs(p.x);
    p.y -= r;
    Vec2 ba = Vec2{-k1.y, k1.x} * rf - Vec2{0, 1};
    float h = host::Clamp(Dot(p, ba) / Dot(ba, ba), 0.0f, r);
    return (p - ba * h).Length() * (p.y * ba.x - p.x * ba.y > 0 ? 1.0f : -1.0f);
}

// A chunky star whose bounding box is centred on c: points of circumradius r
// rounded by `round` (the rounding keeps the overall size).
float RoundStar(Vec2 p, Vec2 c, float r, float round) {
    // The box of a star runs from r above its centre to r*cos(36) below.
    Vec2 centre = c - Vec2{0, r * (1 - 0.809017f) / 2};
    return Star5(p - centre, r - round * 1.6f, 0.58f) - round;
}

// The classic heart of two circles and a point, its bounding box centred on
// c and `width` wide.
float HeartSdf(Vec2 p, Vec2 c, float width, float round) {
    float s = (width - 2 * round) / 1.2071f;
    Vec2 q = (p - c) / s + Vec2{0, 0.5518f};
    q.x = std::fabs(q.x);
    float d;
    if (q.y + q.x > 1) {
        d = (q - Vec2{0.25f, 0.75f}).Length() - 0.353553f;
    } else {
        float m = 0.5f * std::max(q.x + q.y, 0.0f);
        d = std::sqrt(std::min((q - Vec2{0, 1}).SqrLength(), (q - Vec2{m, m}).SqrLength())) *
            (q.x - q.y > 0 ? 1.0f : -1.0f);
    }
    return d * s - round;
}

float RingSdf(Vec2 p, Vec2 c, float r, float halfWidth) { return std::fabs((p - c).Length() - r) - halfWidth; }
float Cut(float shape, float hole) { return std::max(shape, -hole); }

// ---------------------------------------------------------------------------
// Icons. The button spans -0.5..0.5; symbols keep within about 0.32 of the
// centre and use two stroke weights, so a row of buttons reads as one set.

constexpr float LINE = 0.08f;  // outlines: waves, rings, the globe
constexpr float BOLD = 0.12f;  // glyph strokes: the cross, the tick, the chevron

float IconEndless(Vec2 q) {
    // Two circular loops joined by straight strokes that leave each loop on
    // its tangent through the centre, so the crossing flows.
    const float d = 0.165f, r = 0.125f;
    float phi = std::acos(r / d) * host::RAD2DEG;
    Vec2 a = Abs(q);
    Arc loop({d, 0}, r, 0, 180 - phi, LINE);
    Vec2 t{d - r * (r / d), r * std::sin(phi * host::DEG2RAD)};
    // Folding into one quadrant turns the two crossing strokes into one.
    return std::min(loop(a), sdf::Segment(a, {0, 0}, t, LINE / 2));
}

float IconFrog(Vec2 q) {
    q = q + Vec2{0, 0.01f};
    Vec2 m{std::fabs(q.x), q.y};
    float head = sdf::SmoothUnion(sdf::Ellipse(q, {0, -0.07f}, {0.31f, 0.185f}), sdf::Circle(m, {0.155f, 0.1f}, 0.115f),
                                  0.05f);
    float eyes = sdf::Circle(m, {0.155f, 0.11f}, 0.06f);
    float pupils = sdf::Circle(m, {0.145f, 0.1f}, 0.032f);
    static const Arc smile({0, 0}, 0.15f, 270, 42, 0.045f);
    return std::min(Cut(Cut(head, eyes), smile(q)), pupils);
}

float IconBag(Vec2 q) {
    static const std::vector<Vec2> body{{-0.19f, 0.075f}, {0.19f, 0.075f}, {0.215f, -0.215f}, {-0.215f, -0.215f}};
    float bag = sdf::Polygon(q, body) - 0.05f;
    static const Arc handle({0, 0.12f}, 0.105f, 90, 90, LINE);
    static const Arc smile({0, -0.02f}, 0.1f, 270, 55, 0.05f);
    return std::min(Cut(bag, smile(q)), handle(q));
}

float IconGear(Vec2 q) {
    // Eight teeth: fold into one eighth of the turn, then one tooth on the
    // x axis and one at 45 degrees cover it.
    Vec2 a = Abs(q);
    if (a.y > a.x) std::swap(a.x, a.y);
    const float c45 = 0.70710678f;
    Vec2 r45{(a.x + a.y) * c45, (a.y - a.x) * c45};
    float teeth = std::min(sdf::RoundBox(a, {0, 0}, {0.3f, 0.052f}, 0.03f), sdf::RoundBox(r45, {0, 0}, {0.3f, 0.052f}, 0.03f));
    float body = sdf::SmoothUnion(sdf::Circle(q, {0, 0}, 0.215f), teeth, 0.025f);
    return Cut(body, sdf::Circle(q, {0, 0}, 0.09f));
}

float IconStages(Vec2 q) { return sdf::RoundBox(Abs(q), {0.13f, 0.13f}, {0.1f, 0.1f}, 0.04f); }

float IconClose(Vec2 q) { return sdf::Segment(Abs(q), {0, 0}, {0.18f, 0.18f}, BOLD / 2); }

std::vector<Vec2> RetryHead(Vec2 centre, float r, float endDeg) {
    float e = endDeg * host::DEG2RAD;
    Vec2 n{std::cos(e), std::sin(e)}, t{n.y, -n.x}, end = centre + n * r;
    return {end + n * 0.085f - t * 0.01f, end + t * 0.11f, end - n * 0.085f - t * 0.01f};
}

float IconRetry(Vec2 q) {
    // A clockwise arrow: the arc opens at the upper right and its head, at the
    // top, points into the gap.
    static const Arc arc({0, -0.01f}, 0.19f, 220, 138, LINE);
    static const std::vector<Vec2> head = RetryHead({0, -0.01f}, 0.19f, 82);
    return std::min(arc(q), sdf::Polygon(q, head) - 0.02f);
}

float IconNext(Vec2 q) {
    Vec2 a{q.x, std::fabs(q.y)};
    return sdf::Segment(a, {-0.065f, 0.18f}, {0.085f, 0.0f}, BOLD / 2);
}

float IconVideo(Vec2 q) {
    q = q + Vec2{0.015f, 0.025f};
    float body = sdf::RoundBox(q, {-0.07f, -0.06f}, {0.17f, 0.125f}, 0.05f);
    static const std::vector<Vec2> lens{{0.09f, -0.06f}, {0.26f, 0.045f}, {0.26f, -0.165f}};
    float cam = std::min(body, sdf::Polygon(q, lens) - 0.025f);
    float reels = std::min(sdf::Circle(q, {-0.155f, 0.135f}, 0.075f), sdf::Circle(q, {0.015f, 0.135f}, 0.075f));
    float hubs = std::min(sdf::Circle(q, {-0.155f, 0.135f}, 0.025f), sdf::Circle(q, {0.015f, 0.135f}, 0.025f));
    // A hairline of the button's colour keeps the reels apart from the body.
    return std::min(cam, Cut(Cut(reels, hubs), body - 0.035f));
}

float IconNoAds(Vec2 q) {
    // The slash runs the other way from the vibration's, so it crosses the
    // camera's body and lens rather than only its reels.
    float slash = sdf::Segment(q, {-0.24f, -0.22f}, {0.24f, 0.22f}, LINE / 2);
    return std::min(Cut(IconVideo(q), slash - 0.04f), slash);
}

float Speaker(Vec2 q) {
    static const std::vector<Vec2> cone{{-0.25f, 0.06f},  {-0.165f, 0.06f},  {-0.06f, 0.165f},
                                        {-0.06f, -0.165f}, {-0.165f, -0.06f}, {-0.25f, -0.06f}};
    return sdf::Polygon(q, cone) - 0.03f;
}

float IconSoundOn(Vec2 q) {
    q = q - Vec2{0.03f, 0};
    static const Arc inner({-0.07f, 0}, 0.14f, 0, 45, LINE);
    static const Arc outer({-0.07f, 0}, 0.25f, 0, 45, LINE);
    return std::min({Speaker(q), inner(q), outer(q)});
}

float IconSoundOff(Vec2 q) {
    q = q - Vec2{0.02f, 0};
    Vec2 x = Abs(q - Vec2{0.14f, 0});
    return std::min(Speaker(q), sdf::Segment(x, {0, 0}, {0.075f, 0.075f}, LINE / 2));
}

float Phone(Vec2 q) {
    float body = sdf::RoundBox(q, {0, 0}, {0.12f, 0.2f}, 0.05f);
    return Cut(body, sdf::RoundBox(q, {0, 0.02f}, {0.07f, 0.125f}, 0.015f));
}

float IconVibrationOn(Vec2 q) {
    static const Arc nearBuzz({0, 0}, 0.205f, 0, 24, LINE * 0.85f);
    static const Arc farBuzz({0, 0}, 0.285f, 0, 19, LINE * 0.85f);
    Vec2 m{std::fabs(q.x), q.y};
    return std::min({Phone(q), nearBuzz(m), farBuzz(m)});
}

float IconVibrationOff(Vec2 q) {
    float slash = sdf::Segment(q, {-0.21f, 0.24f}, {0.21f, -0.24f}, LINE / 2);
    return std::min(Cut(Phone(q), slash - 0.04f), slash);
}

float IconGlobe(Vec2 q) {
    const float R = 0.255f, w = 0.11f;
    Vec2 a = Abs(q);
    // The meridians bulge as arcs through the poles: centre and radius of the
    // circle through (w, 0) and (0, R).
    const float c = (R * R - w * w) / (2 * w);
    static const Arc meridian({-c, 0}, c + w, 0, std::atan2(R, c) * host::RAD2DEG, LINE * 0.7f);
    float lines = std::min(meridian(a), sdf::Segment(a, {0, 0}, {R, 0}, LINE * 0.35f));
    const float lat = 0.125f;
    lines = std::min(lines, sdf::Segment(a, {0, lat}, {std::sqrt(R * R - lat * lat), lat}, LINE * 0.35f));
    return std::min(RingSdf(q, {0, 0}, R, LINE / 2), lines);
}

float IconInfo(Vec2 q) {
    q = q + Vec2{0, 0.02f};
    return std::min(sdf::Circle(q, {0, 0.2f}, 0.07f), sdf::RoundBox(q, {0, -0.075f}, {0.06f, 0.16f}, 0.05f));
}

float IconStar(Vec2 q) { return RoundStar(q, {0, 0}, 0.32f, 0.035f); }
float IconHeart(Vec2 q) { return HeartSdf(q, {0, 0}, 0.6f, 0.03f); }

float IconCoin(Vec2 q) {
    float disc = sdf::Circle(q, {0, 0}, 0.27f);
    return Cut(Cut(disc, RingSdf(q, {0, 0}, 0.205f, 0.018f)), RoundStar(q, {0, 0}, 0.125f, 0.015f));
}

float IconGift(Vec2 q) {
    // Raised a little: the box outweighs the bow, and the eye centres the mass.
    q = q - Vec2{0, 0.02f};
    float lid = sdf::RoundBox(q, {0, 0.045f}, {0.27f, 0.065f}, 0.03f);
    float box = sdf::RoundBox(q, {0, -0.155f}, {0.225f, 0.115f}, 0.035f);
    // The ribbon shows as a band of the button's colour down the middle.
    float pack = Cut(std::min(lid, box), std::fabs(q.x) - 0.032f);
    // The bow: two loops leaning out from a knot.
    Vec2 m{std::fabs(q.x), q.y};
    const float c = 0.8660254f, s = 0.5f;  // 30 degrees
    Vec2 l = m - Vec2{0.085f, 0.2f};
    Vec2 lr{l.x * c + l.y * s, -l.x * s + l.y * c};
    float loop = Cut(sdf::Ellipse(lr, {0, 0}, {0.1f, 0.055f}), sdf::Ellipse(lr, {0.012f, 0}, {0.05f, 0.018f}));
    float knot = sdf::Circle(q, {0, 0.16f}, 0.04f);
    return std::min({pack, loop, knot});
}

float IconShare(Vec2 q) {
    Vec2 m{q.x, std::fabs(q.y)};
    float nodes = std::min(sdf::Circle(m, {0.15f, 0.175f}, 0.08f), sdf::Circle(m, {-0.15f, 0}, 0.08f));
    return std::min(nodes, sdf::Segment(m, {-0.15f, 0}, {0.15f, 0.175f}, LINE * 0.4f));
}

float IconCheck(Vec2 q) {
    return std::min(sdf::Segment(q, {-0.2f, 0.015f}, {-0.065f, -0.13f}, BOLD / 2),
                    sdf::Segment(q, {-0.065f, -0.13f}, {0.205f, 0.155f}, BOLD / 2));
}

using IconFn = float (*)(Vec2);
IconFn IconShape(Icon icon) {
    switch (icon) {
        case Icon::ENDLESS: return IconEndless;
        case Icon::SKIN: return IconFrog;
        case Icon::SHOP: return IconBag;
        case Icon::GEAR: return IconGear;
        case Icon::STAGES: return IconStages;
        case Icon::CLOSE: return IconClose;
        case Icon::RETRY: return IconRetry;
        case Icon::NEXT: return IconNext;
        case Icon::VIDEO: return IconVideo;
        case Icon::SOUND_ON: return IconSoundOn;
        case Icon::SOUND_OFF: return IconSoundOff;
        case Icon::VIBRATION_ON: return IconVibrationOn;
        case Icon::VIBRATION_OFF: return IconVibrationOff;
        case Icon::LANGUAGE: return IconGlobe;
        case Icon::INFO: return IconInfo;
        case Icon::STAR: return IconStar;
        case Icon::HEART: return IconHeart;
        case Icon::COIN: return IconCoin;
        case Icon::GIFT: return IconGift;
        case Icon::SHARE: return IconShare;
        case Icon::CHECK: return IconCheck;
        case Icon::NO_ADS: return IconNoAds;
        default: return nullptr;
    }
}

void DrawIcon(Painter& p, Icon icon, Color ink) {
    switch (icon) {
        case Icon::NONE: return;
        case Icon::PLAY: {
            std::vector<Vec2> tri{{-0.17f, 0.27f}, {-0.17f, -0.27f}, {0.3f, 0.0f}};
            p.Fill([&](Vec2 q) { return sdf::Polygon(q, tri) - 0.05f; }, {-0.3f, -0.4f}, {0.4f, 0.4f}, ink);
            return;
        }
        case Icon::PAUSE:
            p.RoundRect({-0.13f, 0}, {0.07f, 0.26f}, 0.05f, ink);
            p.RoundRect({0.13f, 0}, {0.07f, 0.26f}, 0.05f, ink);
            return;
        case Icon::HOME: {
            std::vector<Vec2> roof{{-0.34f, 0.02f}, {0.0f, 0.32f}, {0.34f, 0.02f}};
            p.Fill([&](Vec2 q) { return sdf::Polygon(q, roof) - 0.04f; }, {-0.45f, -0.1f}, {0.45f, 0.45f}, ink);
            p.RoundRect({0, -0.14f}, {0.22f, 0.17f}, 0.04f, ink);
            p.RoundRect({0, -0.2f}, {0.07f, 0.11f}, 0.03f, Color{0, 0, 0, 0.25f});
            return;
        }
        default:
            // Each newer symbol is one shape, so its translucent shadow is
            // laid down once, without darker overlaps.
            if (IconFn fn = IconShape(icon)) {
                // The gift's bow is cut from a long thin ellipse.
                Painter::SlopeAtLeast steep(p, icon == Icon::GIFT ? sdf::EllipseShape::Slope({0.05f, 0.018f}) : 0);
                p.Fill(fn, {-0.4f, -0.4f}, {0.4f, 0.4f}, ink);
            }
            return;
    }
}

// The icon with the faint drop shadow that keeps it readable on light
// colours; `scale` is pixels per unit of the button the icon was drawn for.
void DrawInkedIcon(host::Image& img, Vec2 centre, float scale, Icon icon) {
    Painter shadow(img, centre + Vec2{0, scale * 0.013f}, scale);
    DrawIcon(shadow, icon, Color{0, 0, 0, 0.18f});
    Painter p(img, centre, scale);
    DrawIcon(p, icon, Color{1, 1, 1, 1});
}

// Big rounded boxes (cards, panels, pill and button bodies) go through
// Painter::Boxes: a panel is over a million pixels, too many to ask four or
// five layered shapes about one by one at start-up.

using host::BoxLayer;

void PaintBoxes(host::Image& img, const std::vector<BoxLayer>& boxes) { host::Painter(img, {0, 0}, 1).Boxes(boxes); }

// Glossy pill body shared by the pill button: the lip, the gradient, the sheen.
void GlossyPill(host::Image& img, Color top, Color bottom) {
    float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    float lip = h * 0.05f, inset = 1;
    float bodyBottom = h - inset - lip;
    std::vector<BoxLayer> boxes{
        BoxLayer::Span(inset, inset + lip, w - inset, h - inset, h, Darker(bottom, 0.72f), Darker(bottom, 0.72f)),
        BoxLayer::Span(inset, inset, w - inset, bodyBottom, h, top, bottom),
        BoxLayer::Span(h * 0.3f, h * 0.07f, w - h * 0.3f, h * 0.45f, h, Color{1, 1, 1, 0.3f}, Color{1, 1, 1, 0.0f}),
    };
    PaintBoxes(img, boxes);
}

}  // namespace

// ---------------------------------------------------------------------------

host::Image RoundButton(int size, Color top, Color bottom, Icon icon) {
    host::Image img(size, size);
    // Drawing units: the button spans -0.5..0.5, with room for its lip.
    float c = size / 2.0f, k = std::max(1, size - 2) / 1.08f, lipR = 0.5f * k, bodyR = 0.48f * k, lipY = c + 0.035f * k;
    PaintBoxes(img, {BoxLayer::Span(c - lipR, lipY - lipR, c + lipR, lipY + lipR, lipR, Darker(bottom, 0.72f), Darker(bottom, 0.72f)),
                     BoxLayer::Span(c - bodyR, c - bodyR, c + bodyR, c + bodyR, bodyR, top, bottom)});
    Painter p(img, {c, c}, k);
    p.Ellipse({0, 0.22f}, {0.32f, 0.15f}, Color{1, 1, 1, 0.22f});
    DrawInkedIcon(img, {size / 2.0f, size / 2.0f}, size / 1.08f, icon);
    return img;
}

host::Image PillButton(int w, int h, Color top, Color bottom, Icon icon) {
    host::Image img(w, h);
    GlossyPill(img, top, bottom);
    if (icon != Icon::NONE) {
        // The icon sits in the round left end, a little smaller than on a
        // round button of the pill's height.
        float centreY = (h - h * 0.05f) / 2.0f;
        DrawInkedIcon(img, {std::min(h * 0.6f, w / 2.0f), centreY}, h * 1.05f / 1.08f, icon);
    }
    return img;
}

int PillButtonTextLeft(int w, int h, Icon icon) {
    return icon == Icon::NONE ? 0 : std::min(w / 2, static_cast<int>(std::lround(h * 1.0f)));
}

host::Image Card(int w, int h, Color fill, Color border) {
    host::Image img(w, h);
    float k = static_cast<float>(h);
    Painter p(img, {w / 2.0f, h / 2.0f}, k);
    Vec2 half{w / k / 2 - 0.02f, 0.48f};
    p.RoundRect({0, -0.012f}, half, 0.09f, Color{0, 0, 0, 0.22f});
    p.RoundRect({0, 0}, half, 0.09f, border);
    p.RoundRect({0, 0}, {half.x - 0.025f, half.y - 0.025f}, 0.075f, fill);
    return img;
}

host::Image Pill(int w, int h, Color fill) {
    host::Image img(w, h);
    float k = static_cast<float>(h);
    Painter p(img, {w / 2.0f, h / 2.0f}, k);
    p.RoundRect({0, 0}, {w / k / 2 - 0.02f, 0.46f}, 0.46f, fill);
    return img;
}

int PanelSliceBorder(int w, int h) {
    // The same measures as Panel: the shadow's softness, the corner, the rim.
    float m = static_cast<float>(std::min(w, h));
    float soft = std::max(1.5f, m * 0.025f), r = m * 0.075f, rim = std::max(1.5f, m * 0.016f);
    return static_cast<int>(std::ceil(soft + 1 + r + rim + 2));
}

host::Image Panel(int w, int h, Color top, Color bottom) {
    host::Image img(w, h);
    float m = static_cast<float>(std::min(w, h));
    // The shadow falls a little below; the body keeps clear of the edges by
    // the blur so that nothing is cut off.
    float soft = std::max(1.5f, m * 0.025f), drop = soft * 0.6f;
    float x0 = soft + 1, x1 = w - soft - 1, y0 = std::max(1.0f, soft - drop + 1), y1 = h - soft - drop - 1;
    float r = m * 0.075f, rim = std::max(1.5f, m * 0.016f), lip = std::max(1.0f, m * 0.014f);
    Color rimTop = Lighter(top, 0.65f), rimBottom = Lighter(bottom, 0.35f);
    Color lipColor = Darker(bottom, 0.72f);
    float fx0 = x0 + rim, fx1 = x1 - rim, fy0 = y0 + rim, fy1 = y1 - lip - rim;
    std::vector<BoxLayer> boxes{
        BoxLayer::Span(x0, y0 + drop, x1, y1 + drop, r, Color{0.05f, 0.1f, 0.2f, 0.3f}, Color{0.05f, 0.1f, 0.2f, 0.3f}),
        BoxLayer::Span(x0, y0 + lip, x1, y1, r, lipColor, lipColor),
        BoxLayer::Span(x0, y0, x1, y1 - lip, r, rimTop, rimBottom),
        BoxLayer::Span(fx0, fy0, fx1, fy1, r - rim, top, bottom),
        // A soft sheen across the top, fading out by a fifth of the way down.
        BoxLayer::Span(fx0 + rim, fy0 + rim, fx1 - rim, fy0 + (fy1 - fy0) * 0.2f, r - 2 * rim, Color{1, 1, 1, 0.16f},
                Color{1, 1, 1, 0}),
    };
    boxes[0].soft = soft;
    PaintBoxes(img, boxes);
    return img;
}

namespace {
// Ribbon geometry in units of its height, origin at the centre, y up.
struct RibbonShape {
    float W, bw, tail, fold;
    static constexpr float BAND_Y = 0.13f, BAND_H = 0.29f, DROP = 0.25f;
    // One unit is the height less the clear pixel at top and bottom.
    static float Scale(int h) { return static_cast<float>(std::max(1, h - 2)); }
    RibbonShape(int w, int h) : W(std::max(1, w - 2) / Scale(h)) {
        tail = std::min(0.55f, W * 0.13f);
        fold = std::min(0.2f, tail * 0.45f);
        bw = W / 2 - tail;
    }
};
}  // namespace

PixelRect RibbonBand(int w, int h) {
    RibbonShape s(w, h);
    float k = s.Scale(h);
    int x = static_cast<int>(std::lround(w / 2.0f - s.bw * k));
    int top = static_cast<int>(std::lround(h / 2.0f - (s.BAND_Y + s.BAND_H) * k));
    int bottom = static_cast<int>(std::lround(h / 2.0f - (s.BAND_Y - s.BAND_H) * k));
    return {x, top, w - 2 * x, bottom - top};
}

host::Image Ribbon(int w, int h, Color color) {
    host::Image img(w, h);
    Painter p = Painter::Centered(img, 1.0f, 1);
    RibbonShape s(w, h);
    const float out = 0.035f;  // the dark outline around every piece
    float by = s.BAND_Y, bh = s.BAND_H, ty = by - s.DROP;
    float outer = s.W / 2 - out;
    Color outline = Darker(color, 0.5f);
    // The tails, behind: folded back under the band, notched at the ends.
    float notch = std::min(0.2f, s.tail * 0.35f);
    const std::vector<Vec2> tail{{outer, ty + bh}, {s.bw - s.fold, ty + bh}, {s.bw, ty - bh},
                                 {outer, ty - bh}, {outer - notch, ty}};
    auto tailShape = [&](Vec2 q) { return sdf::Polygon({std::fabs(q.x), q.y}, tail); };
    Vec2 lo{-s.W / 2, -0.5f}, hi{s.W / 2, 0.5f};
    p.Fill(tailShape, lo, hi, outline, out);
    p.Fill(tailShape, lo, hi, Paint::Linear({0, ty + bh}, Darker(color, 0.86f), {0, ty - bh}, Darker(color, 0.7f)));
    // The fold: the back of the ribbon where it turns under the band.
    const std::vector<Vec2> tri{{s.bw - s.fold, by - bh}, {s.bw, by - bh}, {s.bw, ty - bh}};
    auto foldShape = [&](Vec2 q) { return sdf::Polygon({std::fabs(q.x), q.y}, tri); };
    p.Fill(foldShape, lo, hi, Darker(color, 0.48f));
    // The band on top.
    auto band = [&](Vec2 q) { return sdf::RoundBox(q, {0, by}, {s.bw, bh}, 0.05f); };
    p.Fill(band, lo, hi, outline, out);
    p.Fill(band, lo, hi, Paint::Linear({0, by + bh}, Lighter(color, 0.22f), {0, by - bh}, Darker(color, 0.9f)));
    p.Fill([&](Vec2 q) { return Cut(band(q), band(q - Vec2{0, 0.07f})); }, lo, hi, Darker(color, 0.78f));
    // Stitching along both edges and a sheen along the top.
    auto stitch = [&](Vec2 q) {
        const float period = 0.11f;
        float dash = std::fabs(std::fmod(std::fabs(q.x), period) - period / 2) - 0.028f;
        float rows = std::min(std::fabs(q.y - (by + bh - 0.085f)), std::fabs(q.y - (by - bh + 0.11f))) - 0.011f;
        return std::max({rows, dash, std::fabs(q.x) - (s.bw - 0.1f)});
    };
    p.Fill(stitch, lo, hi, Color{1, 1, 1, 0.45f});
    p.RoundRect({0, by + bh - 0.035f}, {s.bw - 0.06f, 0.012f}, 0.012f, Color{1, 1, 1, 0.5f});
    return img;
}

host::Image Star(int size, bool filled) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.0f, 1);
    const float R = 0.45f, round = 0.06f, out = 0.03f;
    auto star = [&](Vec2 q) { return RoundStar(q, {0, 0.01f}, R, round); };
    Vec2 lo{-0.5f, -0.5f}, hi{0.5f, 0.5f};
    if (filled) {
        p.Fill(star, lo, hi, Color::Rgb8(0xc4, 0x64, 0x0c), out);
        p.Fill(star, lo, hi, Paint::Linear({0, 0.4f}, Color::Rgb8(0xff, 0xd8, 0x3a), {0, -0.4f}, Color::Rgb8(0xff, 0x9a, 0x12)));
        // A raised facet inside the rim, lit from above.
        p.Fill([&](Vec2 q) { return star(q) + 0.065f; }, lo, hi,
               Paint::Linear({0, 0.3f}, Color::Rgb8(0xff, 0xf1, 0x8a), {0, -0.3f}, Color::Rgb8(0xff, 0xba, 0x2a)));
        p.Ellipse({-0.1f, 0.14f}, {0.085f, 0.04f}, Color{1, 1, 1, 0.8f}, 40);
        p.Circle({0.1f, 0.17f}, 0.022f, Color{1, 1, 1, 0.7f});
    } else {
        // A socket pressed into the panel: dark, shaded under its upper edge,
        // catching light on its lower one.
        p.Fill(star, lo, hi, Color{0.06f, 0.12f, 0.28f, 0.3f}, out);
        p.Fill([&](Vec2 q) { return Cut(star(q), star(q + Vec2{0, 0.04f})); }, lo, hi, Color{0, 0, 0.1f, 0.22f});
        p.Fill([&](Vec2 q) { return Cut(star(q) - out, star(q - Vec2{0, 0.025f}) - out); }, lo, hi,
               Color{1, 1, 1, 0.3f});
    }
    return img;
}

host::Image Heart(int size, bool filled) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.0f, 1);
    const float out = 0.03f;
    auto heart = [&](Vec2 q) { return HeartSdf(q, {0, 0}, 0.86f, 0.05f); };
    Vec2 lo{-0.5f, -0.5f}, hi{0.5f, 0.5f};
    if (filled) {
        p.Fill(heart, lo, hi, Color::Rgb8(0xa8, 0x17, 0x33), out);
        p.Fill(heart, lo, hi, Paint::Linear({0, 0.4f}, Color::Rgb8(0xff, 0x6b, 0x7f), {0, -0.4f}, Color::Rgb8(0xe0, 0x22, 0x44)));
        p.Fill([&](Vec2 q) { return heart(q) + 0.06f; }, lo, hi,
               Paint::Linear({0, 0.3f}, Color::Rgb8(0xff, 0x9c, 0xaa), {0, -0.3f}, Color::Rgb8(0xf5, 0x3b, 0x5a)));
        p.Ellipse({-0.19f, 0.16f}, {0.09f, 0.045f}, Color{1, 1, 1, 0.8f}, 35);
        p.Circle({-0.07f, 0.21f}, 0.025f, Color{1, 1, 1, 0.7f});
    } else {
        p.Fill(heart, lo, hi, Color{0.06f, 0.12f, 0.28f, 0.3f}, out);
        p.Fill([&](Vec2 q) { return Cut(heart(q), heart(q + Vec2{0, 0.04f})); }, lo, hi, Color{0, 0, 0.1f, 0.22f});
        p.Fill([&](Vec2 q) { return Cut(heart(q) - out, heart(q - Vec2{0, 0.025f}) - out); }, lo, hi,
               Color{1, 1, 1, 0.3f});
    }
    return img;
}

host::Image Coin(int size) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.0f, 1);
    const Vec2 face{0, 0.018f};
    // The coin's edge shows as a darker disc below the face.
    p.Circle({0, -0.022f}, 0.46f, Color::Rgb8(0xb8, 0x6a, 0x06));
    p.Circle(face, 0.46f, Color::Rgb8(0xe0, 0x8e, 0x0c));
    p.Circle(face, 0.42f, Paint::Linear({0, 0.42f}, Color::Rgb8(0xff, 0xe5, 0x6a), {0, -0.4f}, Color::Rgb8(0xf7, 0xae, 0x1e)));
    // A pressed groove inside the rim and a stamped star: each a dark shape
    // with a lit edge below, as if struck into the metal.
    Vec2 lo{-0.5f, -0.5f}, hi{0.5f, 0.5f};
    p.Fill([&](Vec2 q) { return RingSdf(q, face - Vec2{0, 0.012f}, 0.345f, 0.018f); }, lo, hi, Color{1, 0.98f, 0.8f, 0.6f});
    p.Fill([&](Vec2 q) { return RingSdf(q, face, 0.345f, 0.018f); }, lo, hi, Color::Rgb8(0xd9, 0x88, 0x0e, 0xd0));
    auto stamp = [&](Vec2 q) { return RoundStar(q, face, 0.22f, 0.03f); };
    p.Fill([&](Vec2 q) { return stamp(q + Vec2{0, 0.016f}); }, lo, hi, Color{1, 0.98f, 0.8f, 0.75f});
    p.Fill(stamp, lo, hi, Paint::Linear({0, 0.2f}, Color::Rgb8(0xe8, 0x94, 0x10), {0, -0.2f}, Color::Rgb8(0xf2, 0xa6, 0x1a)));
    static const Arc glint({0, 0.018f}, 0.385f, 128, 26, 0.03f);
    p.Fill(glint, lo, hi, Color{1, 1, 1, 0.7f});
    return img;
}

namespace {
struct RingGeometry {
    float c, radius, halfFill, halfTrack;
    RingGeometry(int size, float thickness) : c(size / 2.0f) {
        halfFill = std::max(0.5f, thickness / 2);
        halfTrack = halfFill + std::max(1.5f, thickness * 0.16f);
        radius = std::max(halfTrack, c - halfTrack - 1);
    }
};
}  // namespace

float RingRadius(int size, float thickness) { return RingGeometry(size, thickness).radius; }

host::Image Ring(int size, float thickness, Color color) {
    host::Image img(size, size);
    RingGeometry g(size, thickness);
    Painter p(img, {g.c, g.c}, 1.0f);  // pixel units about the centre
    Vec2 lo{-g.c, -g.c}, hi{g.c, g.c};
    p.Fill([&](Vec2 q) { return RingSdf(q, {0, 0}, g.radius, g.halfFill); }, lo, hi,
           Paint::Linear({0, g.c}, Lighter(color, 0.15f), {0, -g.c}, Darker(color, 0.9f)));
    // A gloss line along the outer half, like the bar's.
    float gloss = g.halfFill * 0.22f;
    if (gloss >= 0.5f)
        p.Fill([&](Vec2 q) { return RingSdf(q, {0, 0}, g.radius + g.halfFill * 0.4f, gloss); }, lo, hi,
               Color{1, 1, 1, 0.4f});
    return img;
}

host::Image RingTrack(int size, float thickness) {
    host::Image img(size, size);
    RingGeometry g(size, thickness);
    Painter p(img, {g.c, g.c}, 1.0f);
    Vec2 lo{-g.c, -g.c}, hi{g.c, g.c};
    float rim = std::max(1.0f, (g.halfTrack - g.halfFill) * 0.6f);
    p.Fill([&](Vec2 q) { return RingSdf(q, {0, 0}, g.radius, g.halfTrack); }, lo, hi, Color{0.04f, 0.1f, 0.24f, 0.38f});
    // Light rims on both edges so the track reads on dark and light screens.
    p.Fill([&](Vec2 q) { return RingSdf(q, {0, 0}, g.radius + g.halfTrack - rim / 2, rim / 2); }, lo, hi,
           Color{1, 1, 1, 0.45f});
    p.Fill([&](Vec2 q) { return RingSdf(q, {0, 0}, g.radius - g.halfTrack + rim / 2, rim / 2); }, lo, hi,
           Color{1, 1, 1, 0.3f});
    return img;
}

host::Image RingHandle(int size) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.0f, 1);
    p.Circle({0, 0}, 0.49f, Paint::Radial({0, 0}, 0.49f, Color{1, 0.98f, 0.75f, 0.95f}, Color{1, 0.9f, 0.45f, 0}));
    p.Circle({0, 0}, 0.3f, Color::Rgb8(0xff, 0xc2, 0x26));
    p.Circle({0, 0}, 0.24f, Paint::Radial({-0.06f, 0.07f}, 0.26f, Color{1, 1, 1, 1}, Color::Rgb8(0xff, 0xef, 0xb0)));
    return img;
}

namespace {
float BarRim(int h) { return std::max(1.5f, h * 0.11f); }
}  // namespace

PixelRect BarInner(int w, int h) {
    int inset = static_cast<int>(std::ceil(BarRim(h) + std::max(1.0f, h * 0.06f)));
    inset = std::min(inset, std::min(w, h) / 2 - 1);
    inset = std::max(inset, 0);
    return {inset, inset, w - 2 * inset, h - 2 * inset};
}

host::Image BarFrame(int w, int h) {
    host::Image img(w, h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h), rim = BarRim(h);
    Color dark{0.04f, 0.1f, 0.24f, 0.42f};
    std::vector<BoxLayer> boxes{
        BoxLayer::Span(1 + rim, 1 + rim, fw - 1 - rim, fh - 1 - rim, fh, Color{0, 0, 0.1f, 0.2f}, Color{0, 0, 0.1f, 0.2f}),
        BoxLayer::Span(1 + rim, 1 + rim + fh * 0.1f, fw - 1 - rim, fh - 1 - rim, fh, dark, dark),
    };
    PaintBoxes(img, boxes);
    // The rim goes round the dark inside, not under it, so the inside stays
    // see-through.
    Painter p(img, {0, fh}, 1.0f);  // pixel units, y up from the bottom
    Vec2 c{fw / 2, fh / 2};
    auto ring = [&](Vec2 q) {
        float outer = sdf::RoundBox(q, c, {fw / 2 - 1, fh / 2 - 1}, fh);
        float inner = sdf::RoundBox(q, c, {fw / 2 - 1 - rim, fh / 2 - 1 - rim}, fh);
        return Cut(outer, inner);
    };
    p.Fill(ring, {0, 0}, {fw, fh}, Paint::Linear({0, fh}, Color{1, 1, 1, 0.95f}, {0, 0}, Color::Rgb8(0xd6, 0xe8, 0xf7, 0xf0)));
    return img;
}

host::Image BarFill(int w, int h, Color left, Color right) {
    host::Image img(w, h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Painter p(img, {0, fh}, 1.0f);
    Vec2 c{fw / 2, fh / 2};
    auto pill = [&](Vec2 q) { return sdf::RoundBox(q, c, {fw / 2 - 0.5f, fh / 2 - 0.5f}, fh); };
    Vec2 lo{0, 0}, hi{fw, fh};
    p.Fill(pill, lo, hi, Paint::Linear({0, 0}, left, {fw, 0}, right));
    // Shaded round: darker underneath, a lighter upper half and a gloss line.
    p.Fill(pill, lo, hi, Paint::Linear({0, fh * 0.5f}, Color{0, 0, 0.1f, 0}, {0, 0}, Color{0, 0, 0.1f, 0.22f}));
    p.Fill([&](Vec2 q) { return std::max(pill(q), fh * 0.52f - q.y); }, lo, hi, Color{1, 1, 1, 0.16f});
    float gh = std::max(0.5f, fh * 0.075f), gx = std::max(fh * 0.45f, 1.0f);
    if (fw > 2 * gx) p.RoundRect({fw / 2, fh * 0.75f}, {fw / 2 - gx, gh}, gh, Color{1, 1, 1, 0.55f});
    return img;
}

host::Image Badge(int size, Color color) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.0f, 1);
    p.Circle({0, -0.025f}, 0.465f, Color{0.05f, 0.1f, 0.2f, 0.3f});
    p.Circle({0, 0.01f}, 0.46f, Paint::Linear({0, 0.46f}, Color{1, 1, 1, 1}, {0, -0.46f}, Color::Rgb8(0xe4, 0xec, 0xf4)));
    p.Circle({0, 0.01f}, 0.37f, Paint::Linear({0, 0.37f}, Lighter(color, 0.2f), {0, -0.37f}, Darker(color, 0.85f)));
    p.Ellipse({0, 0.17f}, {0.25f, 0.12f}, Color{1, 1, 1, 0.3f});
    return img;
}

host::Image Dot(int size) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.0f, 1);
    Color red = Color::Rgb8(0xf2, 0x3a, 0x3a);
    p.Circle({0, -0.02f}, 0.47f, Color{0.05f, 0.1f, 0.2f, 0.28f});
    p.Circle({0, 0.01f}, 0.46f, Color{1, 1, 1, 1});
    p.Circle({0, 0.01f}, 0.34f, Paint::Linear({0, 0.34f}, Lighter(red, 0.25f), {0, -0.34f}, Darker(red, 0.85f)));
    p.Ellipse({-0.06f, 0.14f}, {0.14f, 0.08f}, Color{1, 1, 1, 0.45f}, 20);
    return img;
}

host::Image Sparkle(int size) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.0f, 1);
    p.Circle({0, 0}, 0.48f, Paint::Radial({0, 0}, 0.48f, Color{1, 0.97f, 0.85f, 0.35f}, Color{1, 0.97f, 0.85f, 0}));
    p.Ellipse({0, 0}, {0.48f, 0.05f}, Color{1, 1, 0.95f, 0.9f});
    p.Ellipse({0, 0}, {0.05f, 0.48f}, Color{1, 1, 0.95f, 0.9f});
    p.Circle({0, 0}, 0.12f, Color{1, 1, 1, 1});
    return img;
}

host::Image ToggleSwitch(int w, int h, bool on) {
    host::Image img(w, h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The bar's see-through socket, tinted green when on, so that the knob is
    // the brightest thing on it whatever the panel behind.
    float rim = std::max(1.5f, fh * 0.07f);
    Color inside = on ? Color{0.1f, 0.42f, 0.12f, 0.55f} : Color{0.04f, 0.1f, 0.24f, 0.42f};
    Color shade{0, 0, 0.1f, 0.2f};
    std::vector<BoxLayer> track{
        BoxLayer::Span(1 + rim, 1 + rim, fw - 1 - rim, fh - 1 - rim, fh, shade, shade),
        BoxLayer::Span(1 + rim, 1 + rim + fh * 0.08f, fw - 1 - rim, fh - 1 - rim, fh, inside, inside),
    };
    PaintBoxes(img, track);
    Painter rimPen(img, {0, fh}, 1.0f);
    Vec2 c{fw / 2, fh / 2};
    rimPen.Fill([&](Vec2 q) { return Cut(sdf::RoundBox(q, c, {fw / 2 - 1, fh / 2 - 1}, fh),
                                         sdf::RoundBox(q, c, {fw / 2 - 1 - rim, fh / 2 - 1 - rim}, fh)); },
                {0, 0}, {fw, fh}, Paint::Linear({0, fh}, Color{1, 1, 1, 0.95f}, {0, 0}, Color::Rgb8(0xd6, 0xe8, 0xf7, 0xf0)));
    // The knob: a little round glossy button in the free end.
    float kr = fh / 2 - rim - std::max(1.0f, fh * 0.03f);
    float kx = on ? fw - fh / 2 : fh / 2;
    Painter p(img, {kx, fh / 2}, 2 * kr);  // one unit is the knob's diameter
    Color top = on ? Color::Rgb8(0x8c, 0xe8, 0x6a) : Color::Rgb8(0xee, 0xf1, 0xf4);
    Color bottom = on ? Color::Rgb8(0x2f, 0xa8, 0x3d) : Color::Rgb8(0x9c, 0xa7, 0xb2);
    p.Circle({0, -0.045f}, 0.5f, Color{0.02f, 0.06f, 0.15f, 0.3f});
    p.Circle({0, -0.02f}, 0.5f, Darker(bottom, 0.75f));
    p.Circle({0, 0.0f}, 0.47f, Paint::Linear({0, 0.47f}, top, {0, -0.47f}, bottom));
    p.Ellipse({0, 0.2f}, {0.3f, 0.15f}, Color{1, 1, 1, 0.35f});
    // A small mark in the free end: a bar for on, a ring for off.
    float mx = on ? fh / 2 : fw - fh / 2;
    Painter mark(img, {mx, fh / 2}, fh);
    if (on)
        mark.RoundRect({0, 0}, {0.035f, 0.14f}, 0.035f, Color{1, 1, 1, 0.9f});
    else
        mark.Fill([](Vec2 q) { return RingSdf(q, {0, 0}, 0.11f, 0.032f); }, {-0.2f, -0.2f}, {0.2f, 0.2f},
                  Color{1, 1, 1, 0.75f});
    return img;
}

host::Image GiftBox(int size, Color top, Color bottom, Color ribbon) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.0f, 1);
    const Vec2 c{0, -0.14f}, half{0.34f, 0.26f};
    // A darker lip below, the body's gradient, a lit edge on top.
    p.RoundRect(c - Vec2{0, 0.02f}, half, 0.06f, Darker(bottom, 0.7f));
    p.RoundRect(c, half, 0.06f, Paint::Linear({0, c.y + half.y}, top, {0, c.y - half.y}, bottom));
    p.RoundRect(c + Vec2{0, half.y - 0.03f}, {half.x - 0.03f, 0.014f}, 0.014f, Color{1, 1, 1, 0.35f});
    // The ribbon down the middle, with a fold's shadow on each side.
    p.RoundRect(c, {0.075f, half.y}, 0.01f, Color{0, 0, 0, 0.16f});
    p.RoundRect(c, {0.062f, half.y}, 0.01f,
                Paint::Linear({-0.062f, 0}, Lighter(ribbon, 0.35f), {0.062f, 0}, Darker(ribbon, 0.85f)));
    // A shadow of the lid across the box's top.
    p.RoundRect({0, c.y + half.y - 0.035f}, {half.x, 0.03f}, 0.02f, Color{0, 0, 0, 0.12f});
    return img;
}

host::Image GiftLid(int size, Color top, Color bottom, Color ribbon) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.0f, 1);
    const Vec2 c{0, 0.15f}, half{0.4f, 0.085f};
    // The bow first, so the lid's edge lies over the loops' feet.
    Color ribbonDark = Darker(ribbon, 0.75f);
    for (int side = -1; side <= 1; side += 2) {
        float sx = static_cast<float>(side);
        p.OutlinedEllipse({0.135f * sx, c.y + 0.165f}, {0.155f, 0.088f}, 25 * sx, ribbonDark, 0.018f,
                          Paint::Linear({0, c.y + 0.26f}, Lighter(ribbon, 0.3f), {0, c.y + 0.08f}, ribbon));
        p.Ellipse({0.135f * sx, c.y + 0.165f}, {0.06f, 0.026f}, Darker(ribbon, 0.6f), 25 * sx);
        p.Line({0.03f * sx, c.y + 0.1f}, {0.13f * sx, c.y - 0.02f}, 0.05f, ribbonDark);
    }
    p.Circle({0, c.y + 0.125f}, 0.06f, Paint::Radial({-0.01f, c.y + 0.145f}, 0.07f, Lighter(ribbon, 0.4f), ribbonDark));
    p.RoundRect(c - Vec2{0, 0.018f}, half, 0.05f, Darker(bottom, 0.7f));
    p.RoundRect(c, half, 0.05f, Paint::Linear({0, c.y + half.y}, Lighter(top, 0.12f), {0, c.y - half.y}, top));
    p.RoundRect(c + Vec2{0, half.y - 0.025f}, {half.x - 0.04f, 0.012f}, 0.012f, Color{1, 1, 1, 0.45f});
    p.RoundRect(c, {0.07f, half.y}, 0.01f,
                Paint::Linear({-0.07f, 0}, Lighter(ribbon, 0.35f), {0.07f, 0}, Darker(ribbon, 0.85f)));
    return img;
}

host::Image Shine(int size, Color color) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.0f, 1);
    const int RAYS = 12;
    const float sector = 2 * 3.14159265f / RAYS;
    Color clear{color.r, color.g, color.b, 0};
    auto rays = [sector](Vec2 q) {
        float r = q.Length();
        float a = std::atan2(q.y, q.x) + 3 * 3.14159265f;
        float da = std::fabs(std::fmod(a, sector) - sector / 2);
        // Each ray narrows towards the centre; the sector's middle is the ray.
        return (da - sector * 0.22f) * std::max(r, 0.02f);
    };
    Vec2 lo{-0.5f, -0.5f}, hi{0.5f, 0.5f};
    p.Fill(rays, lo, hi, Paint::Radial({0, 0}, 0.5f, Color{color.r, color.g, color.b, color.a * 0.75f}, clear));
    p.Circle({0, 0}, 0.34f, Paint::Radial({0, 0}, 0.34f, color, clear));
    return img;
}

host::Image StageTile(int w, int h, Color top, Color bottom) {
    host::Image img(w, h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    float m = std::min(fw, fh), inset = 1, lip = m * 0.055f, r = m * 0.2f;
    float bodyBottom = fh - inset - lip;
    PaintBoxes(img, {
        BoxLayer::Span(inset, inset + lip, fw - inset, fh - inset, r, Darker(bottom, 0.7f), Darker(bottom, 0.7f)),
        BoxLayer::Span(inset, inset, fw - inset, bodyBottom, r, Lighter(top, 0.35f), Lighter(bottom, 0.2f)),
        BoxLayer::Span(inset + m * 0.025f, inset + m * 0.025f, fw - inset - m * 0.025f, bodyBottom - m * 0.025f,
                       r - m * 0.025f, top, bottom),
        // The sheen over the upper part, fading out before the middle.
        BoxLayer::Span(m * 0.09f, m * 0.05f, fw - m * 0.09f, fh * 0.42f, r * 0.7f, Color{1, 1, 1, 0.26f}, Color{1, 1, 1, 0}),
    });
    return img;
}

host::Image Padlock(int size) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.0f, 1);
    Vec2 lo{-0.5f, -0.5f}, hi{0.5f, 0.5f};
    const float out = 0.035f;
    // The shackle: an arch over the body, its legs running into it.
    const Arc arch({0, 0.1f}, 0.17f, 90, 90, 0.085f);
    auto shackle = [&](Vec2 q) {
        Vec2 m{std::fabs(q.x), q.y};
        return std::min(arch(q), sdf::Segment(m, {0.17f, 0.1f}, {0.17f, -0.06f}, 0.0425f));
    };
    auto body = [](Vec2 q) { return sdf::RoundBox(q, {0, -0.15f}, {0.29f, 0.23f}, 0.08f); };
    Color dark = Color::Rgb8(0x24, 0x2f, 0x40);
    p.Fill(shackle, lo, hi, dark, out);
    p.Fill(shackle, lo, hi, Paint::Linear({0, 0.36f}, Color::Rgb8(0xf2, 0xf5, 0xf8), {0, -0.05f}, Color::Rgb8(0x9a, 0xa6, 0xb4)));
    p.Fill(body, lo, hi, dark, out);
    p.Fill(body, lo, hi, Paint::Linear({0, 0.08f}, Color::Rgb8(0x7d, 0x8f, 0xa8), {0, -0.38f}, Color::Rgb8(0x4a, 0x58, 0x6e)));
    // A lighter face inside the rim, and the keyhole.
    p.Fill([&](Vec2 q) { return body(q) + 0.05f; }, lo, hi,
           Paint::Linear({0, 0.05f}, Color::Rgb8(0x95, 0xa7, 0xbf), {0, -0.35f}, Color::Rgb8(0x5d, 0x6d, 0x85)));
    auto keyhole = [](Vec2 q) {
        return std::min(sdf::Circle(q, {0, -0.1f}, 0.06f), sdf::Segment(q, {0, -0.12f}, {0, -0.25f}, 0.03f));
    };
    p.Fill(keyhole, lo, hi, dark);
    p.RoundRect({0, 0.045f}, {0.2f, 0.012f}, 0.012f, Color{1, 1, 1, 0.35f});
    return img;
}

host::Image EdgeFade(int w, int h, Color c, bool solidAtTop) {
    host::Image img(w, h);
    for (int y = 0; y < h; ++y) {
        float t = h > 1 ? static_cast<float>(y) / (h - 1) : 0;
        float a = solidAtTop ? 1 - t : t;
        a = a * a * (3 - 2 * a);  // eased, so neither end shows a line
        uint8_t px[4] = {static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255)),
                         static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255)),
                         static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255)),
                         static_cast<uint8_t>(std::lround(Clamp01(c.a * a) * 255))};
        for (int x = 0; x < w; ++x) std::copy(px, px + 4, img.At(x, y));
    }
    return img;
}

}  // namespace plimo::uiart
