/*
 * Paints the Moon, its faces and halo, and the egg pieces into square images. Coordinates are in
 * drawing units centred on the origin with y upwards, so a picture keeps its proportions at any
 * size and the faces line up with the disc. Later calls paint over earlier ones, so their order
 * matters. Many shapes are signed distances, negative inside, where the max of two keeps their
 * overlap and a minus sign turns one inside out.
 */
#include "playfield/MoonArt.h"

#include <cmath>

#include "host/Painter.h"

namespace plimo::moonart {

using host::Color;
using host::Paint;
using host::Painter;
using host::Vec2;
namespace sdf = host::sdf;

namespace {

// The disc's width is 2 * 0.46 = 0.92 of the side, which leaves a margin of 0.04 all round.
constexpr float R = 0.46f;  // disc radius in drawing units (the picture is one unit)
const Color kInk = Color::Rgb8(0x5a, 0x3b, 0x1e);
const Color kBlush = Color::Rgb8(0xff, 0x8f, 0x8f, 0x90);

Painter Unit(host::Image& img) { return Painter::Centered(img, 1.0f); }

void Cheeks(Painter& p, float alpha) {
    Color c = kBlush;
    // Scales the blush's own alpha instead of replacing it: 0x90 is about 0.56, so an argument of
    // 0.7 gives about 0.40.
    c.a *= alpha;
    p.Ellipse({-0.24f, -0.06f}, {0.075f, 0.045f}, c);
    p.Ellipse({0.24f, -0.06f}, {0.075f, 0.045f}, c);
}

void RoundEye(Painter& p, Vec2 c) {
    p.Ellipse(c, {0.05f, 0.065f}, kInk);
    // The glint sits up and to the right in both eyes, not mirrored, as if one light fell on them.
    p.Circle(c + Vec2{0.017f, 0.025f}, 0.018f, Color{1, 1, 1, 0.95f});
}

}  // namespace

host::Image Disc(int size) {
    host::Image img(size, size);
    Painter p = Unit(img);
    // A warm rim, the lit face, a soft shade on the lower right.
    p.Circle({0, 0}, R, Color::Rgb8(0xe0, 0xa8, 0x3c), 0.012f);
    p.Circle({0, 0}, R, Paint::Radial({-0.12f, 0.14f}, 0.62f, Color::Rgb8(0xff, 0xf7, 0xc9), Color::Rgb8(0xff, 0xd5, 0x6a)));
    // Inside the disc but outside a copy moved to the upper left, which leaves a crescent. At
    // (0.3, -0.3) the distances are about -0.03 and -0.07, so the max is negative and the point is
    // shaded; at the centre the second is about 0.35, so it is not.
    p.Fill([](Vec2 q) { return std::max(sdf::Circle(q, {0, 0}, R - 0.01f), -sdf::Circle(q, {-0.07f, 0.08f}, R)); },
           {-R, -R}, {R, R}, Color::Rgb8(0xf0, 0xb4, 0x4a, 0x70));
    // Craters, each a shallow dip with a light lower lip.
    struct Crater {
        Vec2 c;
        float r;
    } craters[] = {{{0.2f, 0.24f}, 0.07f}, {{-0.27f, 0.2f}, 0.045f}, {{0.28f, -0.22f}, 0.055f},
                   {{-0.17f, -0.3f}, 0.04f}, {{0.05f, 0.36f}, 0.03f}, {{-0.36f, -0.08f}, 0.03f}};
    for (const Crater& k : craters) {
        p.Circle(k.c, k.r, Color::Rgb8(0xe8, 0xb0, 0x4e, 0xb0));
        // The smaller light circle is shifted to the lower right, so more of the dark one shows at
        // the upper left: for r = 0.07 about 0.035 there against 0.004 opposite.
        p.Circle(k.c + Vec2{0.01f, -0.012f}, k.r * 0.72f, Color::Rgb8(0xff, 0xe7, 0x9a, 0xc0));
    }
    // A glint on the upper left.
    p.Ellipse({-0.2f, 0.27f}, {0.09f, 0.05f}, Color{1, 1, 1, 0.55f}, -35);
    return img;
}

host::Image Face(Mood mood, int size) {
    host::Image img(size, size);
    Painter p = Unit(img);
    // In the eye and mouth curves the middle point sets the bend: above the ends it arches up, as
    // in the calm eyes, and below them it sags, as in the happy ones.
    switch (mood) {
        case Mood::CALM:
            // Content, eyes closed in a smile.
            p.Curve({-0.2f, 0.06f}, {-0.15f, 0.12f}, {-0.1f, 0.06f}, 0.028f, kInk);
            p.Curve({0.1f, 0.06f}, {0.15f, 0.12f}, {0.2f, 0.06f}, 0.028f, kInk);
            p.Curve({-0.08f, -0.1f}, {0, -0.17f}, {0.08f, -0.1f}, 0.026f, kInk);
            Cheeks(p, 1);
            break;
        case Mood::OPEN:
            // Wide awake, mouth wide open to catch the frog.
            RoundEye(p, {-0.15f, 0.11f});
            RoundEye(p, {0.15f, 0.11f});
            p.Curve({-0.22f, 0.22f}, {-0.16f, 0.26f}, {-0.09f, 0.23f}, 0.02f, kInk);
            p.Curve({0.09f, 0.23f}, {0.16f, 0.26f}, {0.22f, 0.22f}, 0.02f, kInk);
            // Painted before the tongue, whose clipping ellipse has radii 0.005 smaller, so a thin
            // dark edge of the mouth stays visible around it.
            p.Ellipse({0, -0.13f}, {0.13f, 0.12f}, Color::Rgb8(0x6e, 0x22, 0x2a));
            // The tongue: a round lump in the bottom of the mouth.
            p.Fill([](Vec2 q) { return std::max(sdf::Ellipse(q, {0, -0.13f}, {0.125f, 0.115f}),
                                                sdf::Ellipse(q, {0.02f, -0.25f}, {0.09f, 0.07f})); },
                   {-0.14f, -0.26f}, {0.14f, -0.16f}, Color::Rgb8(0xff, 0x86, 0x92));
            Cheeks(p, 0.7f);
            break;
        case Mood::HAPPY:
            // Cheeks full of frog, eyes squeezed shut with delight.
            p.Curve({-0.21f, 0.1f}, {-0.15f, 0.04f}, {-0.09f, 0.1f}, 0.03f, kInk);
            p.Curve({0.09f, 0.1f}, {0.15f, 0.04f}, {0.21f, 0.1f}, 0.03f, kInk);
            p.Ellipse({-0.26f, -0.1f}, {0.1f, 0.07f}, kBlush);
            p.Ellipse({0.26f, -0.1f}, {0.1f, 0.07f}, kBlush);
            // The two arcs share the point (0, -0.12), so together they make one w-shaped mouth.
            p.Curve({-0.1f, -0.12f}, {-0.05f, -0.18f}, {0, -0.12f}, 0.026f, kInk);
            p.Curve({0, -0.12f}, {0.05f, -0.18f}, {0.1f, -0.12f}, 0.026f, kInk);
            break;
        case Mood::SLEEPY:
            // Drowsy, about to drop back to the ground.
            p.Line({-0.21f, 0.08f}, {-0.09f, 0.08f}, 0.026f, kInk);
            p.Line({0.09f, 0.08f}, {0.21f, 0.08f}, 0.026f, kInk);
            // These curves start and end where the straight lids do and sag below them, closing
            // each eye into a narrow half-open slit.
            p.Curve({-0.21f, 0.08f}, {-0.15f, 0.03f}, {-0.09f, 0.08f}, 0.02f, kInk);
            p.Curve({0.09f, 0.08f}, {0.15f, 0.03f}, {0.21f, 0.08f}, 0.02f, kInk);
            p.Ellipse({0, -0.13f}, {0.035f, 0.045f}, Color::Rgb8(0x6e, 0x22, 0x2a));
            Cheeks(p, 0.8f);
            break;
    }
    return img;
}

host::Image Glow(int size) {
    host::Image img(size, size);
    Painter p = Unit(img);
    // The circle touches the picture's sides, so the gradient has to end at alpha 0 or the halo
    // would show a hard edge there.
    p.Circle({0, 0}, 0.5f, Paint::Radial({0, 0}, 0.5f, Color{1, 0.95f, 0.7f, 0.55f}, Color{1, 0.9f, 0.6f, 0}));
    return img;
}

host::Image Ring(int size) {
    host::Image img(size, size);
    Painter p = Unit(img);
    // Negative where the distance from the centre is between 0.37 and 0.43: at 0.41 it is 0.01 -
    // 0.03 = -0.02, inside the band.
    auto ring = [](Vec2 q) { return std::fabs(q.Length() - 0.4f) - 0.03f; };
    p.Fill(ring, {-0.5f, -0.5f}, {0.5f, 0.5f}, Color{1, 0.97f, 0.8f, 0.35f}, 0.05f);
    p.Fill(ring, {-0.5f, -0.5f}, {0.5f, 0.5f}, Color{1, 1, 0.92f, 0.95f});
    return img;
}

namespace {
float EggSdf(Vec2 q) {
    // Both halves are 0.5 wide at y = 0, so they join without a step although their heights
    // differ.
    float sy = q.y > 0 ? 0.62f : 0.5f;  // narrower at the top
    return sdf::Ellipse(q, {0, 0}, {0.5f, sy});
}
// A triangle wave mirrored about x = 0, with a period of 0.4 and heights from -0.02 to 0.07: x =
// 0.1 gives -0.02 and x = 0.3 gives 0.07.
float Zig(float x) { return -0.02f + 0.09f * std::fabs(std::fmod(std::fabs(x) * 5.0f + 0.5f, 2.0f) - 1.0f); }
}  // namespace

host::Image EggTop(int size) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, 1.5f);  // the same frame as the whole egg
    // Zig minus y is negative above the crack, so the max keeps only the part of the egg over the
    // zigzag.
    auto shell = [](Vec2 q) { return std::max(EggSdf(q), Zig(q.x) - q.y); };
    p.Fill(shell, {-0.6f, -0.2f}, {0.6f, 0.7f}, Color::Rgb8(0x8a, 0x6b, 0x3e), 0.04f);
    p.Fill(shell, {-0.6f, -0.2f}, {0.6f, 0.7f},
           Paint::Radial({-0.15f, 0.2f}, 0.8f, Color::Rgb8(0xff, 0xfb, 0xee), Color::Rgb8(0xf1, 0xdc, 0xb0)));
    Vec2 spots[] = {{-0.22f, 0.25f}, {0.18f, 0.4f}, {-0.05f, 0.1f}};
    // The spots are not clipped to the shell, so they must be placed inside it; the lowest one
    // ends at 0.1 - 0.06 = 0.04, above the crack.
    for (Vec2 s : spots) p.Circle(s, 0.06f, Color::Rgb8(0xe0, 0xb8, 0x6a, 0xc0));
    p.Ellipse({-0.18f, 0.3f}, {0.1f, 0.16f}, Color{1, 1, 1, 0.6f}, 20);
    return img;
}

host::Image ShellBit(int size) {
    host::Image img(size, size);
    Painter p = Unit(img);
    std::vector<Vec2> tri{{-0.4f, -0.3f}, {0.38f, -0.22f}, {0.05f, 0.4f}};
    p.Fill([&](Vec2 q) { return sdf::Polygon(q, tri); }, {-0.5f, -0.5f}, {0.5f, 0.5f}, Color::Rgb8(0x8a, 0x6b, 0x3e), 0.05f);
    // The same triangle again in cream, over the darker one, which was given an extra 0.05 and
    // shows as a border.
    p.Fill([&](Vec2 q) { return sdf::Polygon(q, tri); }, {-0.5f, -0.5f}, {0.5f, 0.5f}, Color::Rgb8(0xfb, 0xf1, 0xd8));
    return img;
}

}  // namespace plimo::moonart
