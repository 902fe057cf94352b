/*
 * Paints the pieces worn on the head, from bows and hats to horns, ears and a space helmet. Each
 * painter stands alone and works from back to front: stalks, plumes and tails go down first, and
 * later parts cover their raw ends. Shapes that are not plain polygons or circles are
 * signed-distance functions, negative inside, where min joins, max intersects and a negated
 * distance cuts away. Many pieces hang off HEAD_TOP while others use fixed coordinates, so a
 * change of the head's shape does not move them all alike.
 */
#include "playfield/SkinHeadwear.h"

#include <cmath>

namespace plimo::skinart::headwear {

void Bow(Painter& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{0.0f, 0.9f};
    std::vector<Vec2> l{c, c + Vec2{-0.3f, 0.16f}, c + Vec2{-0.3f, -0.14f}};
    std::vector<Vec2> r{c, c + Vec2{0.3f, 0.16f}, c + Vec2{0.3f, -0.14f}};
    // Both loops are outlined before either is filled. They share the corner c, and outlining the
    // second after filling the first would draw a dark edge over it.
    p.Polygon(l, k.outline, LINE);
    p.Polygon(r, k.outline, LINE);
    p.Polygon(l, Paint::Linear(c + Vec2{0, 0.16f}, Lighter(s.color, 0.3f), c - Vec2{0, 0.14f}, s.color));
    p.Polygon(r, Paint::Linear(c + Vec2{0, 0.16f}, Lighter(s.color, 0.3f), c - Vec2{0, 0.14f}, s.color));
    // The knot comes last and hides the point where the two loops meet.
    p.Circle(c, 0.08f, k.outline, LINE);
    p.Circle(c, 0.08f, Darker(s.color, 0.8f));
    Gloss(p, c + Vec2{-0.18f, 0.05f}, {0.06f, 0.025f}, 25);
}

void Crown(Painter& p, const SkinLook& k, const SkinPart& s) {
    std::vector<Vec2> crown{{-0.3f, 0.8f},  {0.3f, 0.8f},    {0.36f, 1.1f},  {0.16f, 0.94f},
                            {0.0f, 1.16f}, {-0.16f, 0.94f}, {-0.36f, 1.1f}};
    // The corners are written round x = 0 and then moved to the head's middle, 0.02 higher, so the
    // central point ends at y = 1.18.
    for (Vec2& v : crown) v = v + Vec2{HEAD_TOP.x, 0.02f};
    OutlinedPolygon(p, k, crown, Paint::Linear({0, 1.14f}, Lighter(s.color, 0.45f), {0, 0.8f}, Darker(s.color, 0.9f)));
    // Indices of the three upward points in the list above. Adding or reordering corners shifts
    // them and would put the beads in the notches.
    for (int tip : {2, 4, 6}) p.Circle(crown[tip], 0.04f, Lighter(s.color, 0.6f));
    p.Circle({HEAD_TOP.x, 0.9f}, 0.055f, k.outline, LINE * 0.6f);
    p.Circle({HEAD_TOP.x, 0.9f}, 0.055f, s.color2);
    p.Circle({HEAD_TOP.x - 0.018f, 0.915f}, 0.018f, WHITE.WithAlpha(0.85f));
}

void Leaf(Painter& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{0.08f, 0.98f};
    // A line's width counts both sides, so 2 * LINE leaves one LINE of outline on each side of the
    // stalk. The leaf is painted afterwards and lies over the stalk's upper end.
    p.Line({-0.05f, 0.82f}, {0.0f, 0.96f}, 0.05f + 2 * LINE, k.outline);
    p.Line({-0.05f, 0.82f}, {0.0f, 0.96f}, 0.05f, Darker(s.color, 0.7f));
    p.Ellipse(c, {0.26f, 0.1f}, k.outline, 28, LINE);
    p.Ellipse(c, {0.26f, 0.1f}, Paint::Linear(c + Vec2{0, 0.1f}, Lighter(s.color, 0.25f), c - Vec2{0, 0.1f}, s.color), 28);
    // The vein uses the leaf's own 28 degrees and stops at 0.2 of its 0.26 half length.
    p.Line(c + host::Rotate({-0.2f, 0}, 28), c + host::Rotate({0.2f, 0}, 28), 0.025f, Darker(s.color, 0.7f));
}

void Cap(Painter& p, const SkinLook& k, const SkinPart& s) {
    // A circle cut flat at y = 0.8. It reaches up to 0.76 + 0.38 = 1.14, which is where the button
    // is placed.
    auto dome = [](Vec2 q) { return std::max(sdf::Circle(q, {HEAD_TOP.x, 0.76f}, 0.38f), 0.8f - q.y); };
    Outlined(p, k, dome, {-0.5f, 0.7f}, {0.4f, 1.2f},
             Paint::Linear({0, 1.14f}, Lighter(s.color, 0.2f), {0, 0.8f}, s.color));
    // The peak is shifted towards negative x, the side the face looks to, and is drawn after the
    // dome to cover its flat edge.
    Outlined(p, k, [](Vec2 q) { return sdf::RoundBox(q, {HEAD_TOP.x - 0.38f, 0.82f}, {0.26f, 0.05f}, 0.05f, 6); },
             {-0.8f, 0.7f}, {0.0f, 0.95f}, Darker(s.color, 0.78f));
    p.Circle({HEAD_TOP.x, 1.14f}, 0.05f, s.color2);
    Gloss(p, {HEAD_TOP.x - 0.14f, 1.04f}, {0.1f, 0.04f}, 30, 0.5f);
}

void TopHat(Painter& p, const SkinLook& k, const SkinPart& s) {
    const float tilt = -8;
    Vec2 base{HEAD_TOP.x, 0.9f};
    // The offset is turned by the tilt, so the crown stands square on the brim at any angle.
    Vec2 crownC = base + host::Rotate({0, 0.22f}, tilt);
    sdf::EllipseShape brim(base, {0.5f, 0.09f}, tilt);
    // Built from the same radii as the brim, so the two must change together. As a named local it
    // lasts for the rest of the function.
    Painter::SlopeAtLeast steep(p, sdf::EllipseShape::Slope({0.5f, 0.09f}));
    auto top = [=](Vec2 q) { return sdf::RoundBox(q, crownC, {0.29f, 0.2f}, 0.05f, tilt); };
    Vec2 lo{-0.65f, 0.75f}, hi{0.55f, 1.4f};
    // Brim and crown are joined with min for this pass, so they share one outline with no line
    // where they meet.
    p.Outlined([&](Vec2 q) { return std::min(brim(q), top(q)); }, lo, hi, k.outline, LINE,
               Paint::Linear({-0.3f, 0}, Lighter(s.color, 0.22f), {0.3f, 0}, s.color));
    // The ribbon is a box wider than the crown, 0.4 against 0.29, cut to the crown's sides by max.
    // It spans 0.025 to 0.135 above the base, measured along the tilted axis.
    p.Fill([=](Vec2 q) { return std::max(top(q), sdf::RoundBox(q, base + host::Rotate({0, 0.08f}, tilt), {0.4f, 0.055f}, 0, tilt)); },
           lo, hi, s.color2);
    // The brim is painted again on top, so its near edge passes in front of the crown and the
    // lower part of the ribbon.
    p.Fill(brim, lo, hi, Paint::Linear({0, base.y + 0.09f}, Lighter(s.color, 0.15f), {0, base.y - 0.09f}, Darker(s.color, 0.8f)));
    Gloss(p, crownC + Vec2{-0.17f, 0.1f}, {0.03f, 0.12f}, -8, 0.35f);
}

void WizardHat(Painter& p, const SkinLook& k, const SkinPart& s) {
    const float tilt = -6;
    Vec2 base{HEAD_TOP.x, 0.9f};
    // A floppy cone whose tip droops back.
    std::vector<Vec2> cone{{-0.36f, 0.03f}, {-0.2f, 0.24f}, {-0.06f, 0.38f}, {0.1f, 0.46f},
                           {0.3f, 0.47f},   {0.48f, 0.38f}, {0.26f, 0.35f},  {0.14f, 0.21f}, {0.36f, 0.03f}};
    // The corners are written relative to the base and turned here, before drawing. The bobble at
    // the tip goes through the same turn, so both follow a change of tilt.
    for (Vec2& v : cone) v = base + host::Rotate(v, tilt);
    OutlinedPolygon(p, k, cone, Paint::Linear(base + Vec2{-0.3f, 0.4f}, Lighter(s.color, 0.25f), base + Vec2{0.3f, 0},
                                              Darker(s.color, 0.85f)));
    sdf::EllipseShape brim(base, {0.56f, 0.1f}, tilt);
    Painter::SlopeAtLeast steep(p, sdf::EllipseShape::Slope({0.56f, 0.1f}));
    // Drawn after the cone, so the brim covers its open lower edge.
    p.Outlined(brim, base - Vec2{0.6f, 0.2f}, base + Vec2{0.6f, 0.2f}, k.outline, LINE,
               Paint::Linear(base + Vec2{0, 0.1f}, s.color, base - Vec2{0, 0.1f}, Darker(s.color, 0.75f)));
    p.Polygon(StarPoints(base + Vec2{-0.08f, 0.22f}, 0.1f, 0.045f, 10), s.color2);
    p.Polygon(StarPoints(base + Vec2{0.12f, 0.36f}, 0.05f, 0.024f, -10), s.color2);
    p.Circle(base + Vec2{0.1f, 0.16f}, 0.025f, s.color2);
    Vec2 tip = base + host::Rotate({0.5f, 0.37f}, tilt);
    // Sits at {0.5, 0.37}, just past the cone's drooping corner at {0.48, 0.38}, and hides that
    // sharp point.
    p.OutlinedCircle(tip, 0.06f, k.outline, LINE * 0.7f, Paint::Radial(tip + Vec2{-0.02f, 0.02f}, 0.07f, WHITE, s.color2));
}

void ChefHat(Painter& p, const SkinLook& k, const SkinPart& s) {
    Vec2 band{HEAD_TOP.x, 0.95f};
    // Three circles blended into one cloud; the 0.06 radius softens the creases between them.
    // Their x positions are fixed, whereas the band follows HEAD_TOP.x.
    auto puff = [](Vec2 q) {
        float d = sdf::SmoothUnion(sdf::Circle(q, {-0.3f, 1.12f}, 0.2f), sdf::Circle(q, {0.16f, 1.12f}, 0.2f), 0.06f);
        return sdf::SmoothUnion(d, sdf::Circle(q, {-0.07f, 1.15f}, 0.21f), 0.06f);
    };
    auto bandShape = [band](Vec2 q) { return sdf::RoundBox(q, band, {0.31f, 0.11f}, 0.04f); };
    Vec2 lo{-0.55f, 0.8f}, hi{0.42f, 1.42f};
    p.Outlined([&](Vec2 q) { return std::min(puff(q), bandShape(q)); }, lo, hi, k.outline, LINE,
               Paint::Linear({0, 1.4f}, s.color, {0, 1.0f}, Darker(s.color, 0.88f)));
    // The band is filled a second time over the joint shape, which gives it its own shading
    // without an outline against the puff.
    p.Fill(bandShape, lo, hi, Paint::Linear({0, 1.05f}, s.color, {0, 0.85f}, Darker(s.color, 0.9f)));
    for (float x : {-0.2f, -0.07f, 0.06f, 0.19f}) p.Line({band.x + x, 0.99f}, {band.x + x, 1.12f}, 0.024f, s.color2);
    // The seam is at the band's top edge, 0.95 + 0.11 = 1.06. The pleats run from 0.99 to 1.12 and
    // so cross it.
    p.Line({band.x - 0.31f, 1.06f}, {band.x + 0.31f, 1.06f}, 0.03f, s.color2);
    Gloss(p, {-0.27f, 1.2f}, {0.08f, 0.035f}, 30, 0.6f);
}

void CowboyHat(Painter& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{HEAD_TOP.x + 0.02f, 0.92f};
    // A brim that curls up at the sides: between two parabolas, ends rounded.
    auto brim = [c](Vec2 q) {
        float dx = q.x - c.x;
        // The lower parabola rises faster, so the brim thins outwards: 0.11 thick in the middle
        // and about 0.07 at dx = 0.7. The curves would not meet before dx = 1.17, so the ellipse
        // below has to end the brim at 0.74.
        float lower = c.y - 0.05f + 0.32f * dx * dx, upper = c.y + 0.06f + 0.24f * dx * dx;
        return std::max({lower - q.y, q.y - upper, sdf::Ellipse(q, c + Vec2{0, 0.12f}, {0.74f, 0.34f})});
    };
    auto crown = [c](Vec2 q) {
        float d = sdf::RoundBox(q, c + Vec2{0, 0.17f}, {0.27f, 0.19f}, 0.13f, -4);
        // Subtracting a circle dents the top. The crown reaches 0.36 above c and the circle comes
        // down to 0.32, so the crease is about 0.04 deep.
        return std::max(d, -sdf::Circle(q, c + Vec2{0.01f, 0.42f}, 0.1f));
    };
    Vec2 lo = c - Vec2{0.8f, 0.2f}, hi = c + Vec2{0.8f, 0.5f};
    p.Fill([&](Vec2 q) { return std::min(brim(q), crown(q)); }, lo, hi, k.outline, LINE);
    p.Fill(crown, lo, hi, Paint::Linear({c.x - 0.3f, 0}, Lighter(s.color, 0.2f), {c.x + 0.3f, 0}, s.color));
    // The hat band is the part of the crown between 0.035 and 0.125 above c. The brim is filled
    // after it and hides its lower edge.
    p.Fill([&](Vec2 q) { return std::max(crown(q), std::abs(q.y - c.y - 0.08f) - 0.045f); }, lo, hi, s.color2);
    p.Fill(brim, lo, hi, Paint::Linear({0, c.y + 0.1f}, Lighter(s.color, 0.1f), {0, c.y - 0.05f}, Darker(s.color, 0.8f)));
    Gloss(p, c + Vec2{-0.14f, 0.26f}, {0.03f, 0.08f}, -10, 0.35f);
}

void Bandana(Painter& p, const SkinLook& k, const SkinPart& s) {
    // A pirate's head scarf knotted at the back, tails flying.
    Vec2 knot{0.42f, 0.92f};
    std::vector<Vec2> tail1{knot, knot + Vec2{0.34f, -0.12f}, knot + Vec2{0.3f, -0.22f}};
    std::vector<Vec2> tail2{knot, knot + Vec2{0.22f, -0.28f}, knot + Vec2{0.1f, -0.3f}};
    // The tails go down before the wrap and the knot, which cover the point where they start.
    OutlinedPolygon(p, k, tail1, Darker(s.color, 0.85f));
    OutlinedPolygon(p, k, tail2, Darker(s.color, 0.8f));
    auto wrap = [](Vec2 q) {
        return std::max(sdf::Ellipse(q, {-0.05f, 0.78f}, {0.5f, 0.3f}), 0.84f - q.y + 0.08f * q.x);
    };
    Paint fill = Paint::Linear({0, 1.08f}, Lighter(s.color, 0.2f), {0, 0.86f}, s.color);
    Outlined(p, k, wrap, {-0.6f, 0.78f}, {0.5f, 1.1f}, fill);
    // The dots repeat the formula of wrap so that they are cut at the cloth's edge; change both
    // together. The dot at {0.04, 0.87} shows why: the hem is at about 0.843 there, and the dot
    // would reach down to 0.84.
    for (Vec2 d : {Vec2{-0.3f, 0.92f}, Vec2{-0.08f, 1.0f}, Vec2{0.16f, 0.94f}, Vec2{-0.18f, 0.88f}, Vec2{0.04f, 0.87f}})
        p.Fill([d](Vec2 q) { return std::max(sdf::Circle(q, d, 0.03f), std::max(sdf::Ellipse(q, {-0.05f, 0.78f}, {0.5f, 0.3f}), 0.84f - q.y + 0.08f * q.x)); },
               d - Vec2{0.04f, 0.04f}, d + Vec2{0.04f, 0.04f}, s.color2);
    p.Circle(knot, 0.07f, k.outline, LINE);
    p.Circle(knot, 0.07f, Darker(s.color, 0.9f));
}

void Helmet(Painter& p, const SkinLook& k, const SkinPart& s) {
    // A space helmet's glass bubble over the head, on a ring collar below the mouth.
    Vec2 c{-0.06f, 0.32f};
    const float r = 0.98f, collarY = -0.12f;
    // A circle cut off below the collar line, so the bubble is open towards the body.
    auto glass = [=](Vec2 q) { return std::max(sdf::Circle(q, c, r), collarY - q.y); };
    Vec2 lo{c.x - r, collarY}, hi = c + Vec2{r, r};
    p.Fill(glass, lo, hi, Paint::Radial({-0.45f, 0.85f}, 1.4f, Color{1, 1, 1, 0.26f}, s.color.WithAlpha(0.14f)));
    // The outline is a ring of its own, from r to r + LINE. The usual dark shape laid underneath
    // would show through the translucent glass.
    p.Fill([=](Vec2 q) { return std::max(std::abs(sdf::Circle(q, c, r + LINE * 0.5f)) - LINE * 0.5f, collarY - q.y); }, lo,
           hi + Vec2{0.1f, 0.1f}, k.outline);
    // A thin inner rim from 0.932 to 0.968, just inside the glass, cut at the same collar line.
    p.Fill([=](Vec2 q) { return std::max(std::abs(sdf::Circle(q, c, r - 0.03f)) - 0.018f, collarY - q.y); }, lo, hi,
           WHITE.WithAlpha(0.7f));
    // The glint: a curved highlight top left and a dot.
    p.Curve(c + host::Rotate({0, r - 0.12f}, 30), c + host::Rotate({0, r - 0.04f}, 52),
            c + host::Rotate({0, r - 0.14f}, 74), 0.07f, WHITE.WithAlpha(0.85f), CURVE_STEPS);
    p.Circle(c + host::Rotate({0, r - 0.17f}, 88), 0.035f, WHITE.WithAlpha(0.85f));
    // The collar is painted last and spans y = -0.205 to -0.055, which hides the straight cut of
    // the glass at -0.12.
    auto collar = [=](Vec2 q) { return sdf::RoundBox(q, {c.x, collarY - 0.01f}, {r * 0.97f, 0.075f}, 0.075f); };
    Outlined(p, k, collar, {c.x - r - 0.1f, collarY - 0.12f}, {c.x + r + 0.1f, collarY + 0.1f},
             Paint::Linear({0, collarY + 0.06f}, Lighter(s.color2, 0.35f), {0, collarY - 0.08f}, Darker(s.color2, 0.85f)));
    for (float x : {-0.7f, -0.35f, 0.0f, 0.35f, 0.7f}) p.Circle({c.x + x, collarY - 0.01f}, 0.025f, Darker(s.color2, 0.7f));
}

void Antennae(Painter& p, const SkinLook& k, const SkinPart& s) {
    struct Stalk {
        Vec2 base, bend, tip;
    } stalks[] = {{{-0.22f, 0.78f}, {-0.26f, 1.1f}, {-0.44f, 1.24f}}, {{0.12f, 0.8f}, {0.16f, 1.14f}, {0.34f, 1.28f}}};
    // The stalk is finished before its ball, so the ball covers the stalk's end.
    for (auto& st : stalks) {
        OutlinedCurve(p, k, st.base, st.bend, st.tip, 0.045f, s.color2);
        p.Circle(st.tip, 0.09f, k.outline, LINE);
        p.Circle(st.tip, 0.09f, Paint::Radial(st.tip + Vec2{-0.03f, 0.03f}, 0.1f, Lighter(s.color, 0.3f), s.color));
        Gloss(p, st.tip + Vec2{-0.03f, 0.035f}, {0.03f, 0.018f}, 30, 0.8f);
    }
}

void Antenna(Painter& p, const SkinLook& k, const SkinPart& s) {
    Vec2 base{HEAD_TOP.x, 0.84f}, tip{HEAD_TOP.x + 0.04f, 1.22f};
    p.Line(base, tip, 0.05f + 2 * LINE, k.outline);
    p.Line(base, tip, 0.05f, Darker(s.color2, 0.85f));
    // A dome with its centre 0.04 under the base, cut flat at 0.06 under it. It is drawn after the
    // mast and hides the mast's lower end.
    auto foot = [base](Vec2 q) { return std::max(sdf::Circle(q, base - Vec2{0, 0.04f}, 0.14f), base.y - 0.06f - q.y); };
    Outlined(p, k, foot, base - Vec2{0.16f, 0.12f}, base + Vec2{0.16f, 0.14f}, s.color2);
    // The glow lies over the mast but under the bulb, so it tints the mast and leaves the bulb's
    // colour clear.
    p.Soft([tip](Vec2 q) { return sdf::Circle(q, tip, 0.12f); }, tip - Vec2{0.12f, 0.12f}, tip + Vec2{0.12f, 0.12f},
             s.color.WithAlpha(0.45f), 0.1f);
    p.Circle(tip, 0.085f, k.outline, LINE);
    p.Circle(tip, 0.085f, Paint::Radial(tip + Vec2{-0.02f, 0.03f}, 0.1f, Lighter(s.color, 0.5f), s.color));
    Gloss(p, tip + Vec2{-0.03f, 0.035f}, {0.028f, 0.016f}, 30, 0.85f);
}

void Ears(Painter& p, const SkinLook& k, const SkinPart& s) {
    struct Ear {
        Vec2 c;
        float r;
    } ears[] = {{{-0.78f, 0.96f}, 0.2f}, {{0.6f, 1.0f}, 0.18f}};
    for (auto& e : ears) {
        // Edged with OUTLINE, as CatEars and Mane are, where smaller parts such as the bow's knot
        // use LINE.
        p.Circle(e.c, e.r, k.outline, OUTLINE);
        p.Circle(e.c, e.r, Paint::Linear(e.c + Vec2{0, e.r}, Lighter(s.color, 0.15f), e.c - Vec2{0, e.r}, s.color));
        p.Circle(e.c + Vec2{0, 0.02f}, e.r * 0.52f, s.color2);
    }
}

void CatEars(Painter& p, const SkinLook& k, const SkinPart& s) {
    struct Ear {
        Vec2 a, tip, b;
    } ears[] = {{{-0.78f, 0.72f}, {-0.86f, 1.24f}, {-0.42f, 0.92f}}, {{0.36f, 0.9f}, {0.7f, 1.24f}, {0.66f, 0.7f}}};
    for (auto& e : ears) {
        p.Polygon({e.a, e.tip, e.b}, k.outline, OUTLINE);
        p.Polygon({e.a, e.tip, e.b}, s.color);
        Vec2 m = (e.a + e.b) * 0.5f;
        // The inner triangle keeps its two lower corners on the ear's base edge and stops at 80%
        // of the height, so the ear's colour shows as a rim along the sides only. For the first
        // ear the corners are about {-0.72, 0.76}, {-0.81, 1.16} and {-0.48, 0.89}.
        p.Polygon({Lerp(e.a, m, 0.35f), Lerp(m, e.tip, 0.8f), Lerp(e.b, m, 0.35f)}, s.color2);
    }
}

void Horns(Painter& p, const SkinLook& k, const SkinPart& s) {
    struct Horn {
        Vec2 base;
        float half;
        Vec2 bend, tip;
    } horns[] = {{{-0.3f, 0.84f}, 0.09f, {-0.28f, 1.08f}, {-0.14f, 1.22f}}, {{0.44f, 0.86f}, 0.08f, {0.5f, 1.06f}, {0.62f, 1.18f}}};
    for (auto& h : horns) {
        std::vector<Vec2> v;
        for (int i = 0; i <= 8; ++i) {  // the left edge up, then the right edge down: a curved cone
            float t = i / 8.0f;
            Vec2 c = h.base * ((1 - t) * (1 - t)) + h.bend * (2 * (1 - t) * t) + h.tip * (t * t);
            // The half width shrinks to nothing at t = 1, so the edge ends exactly at the tip. The
            // offset is horizontal, not square to the curve.
            v.push_back(c - Vec2{h.half * (1 - t), 0});
        }
        // Starts at 7 because the tip is already in the list; starting at 8 would add it twice.
        // The outline has 9 + 8 = 17 points.
        for (int i = 7; i >= 0; --i) {
            float t = i / 8.0f;
            Vec2 c = h.base * ((1 - t) * (1 - t)) + h.bend * (2 * (1 - t) * t) + h.tip * (t * t);
            v.push_back(c + Vec2{h.half * (1 - t), 0});
        }
        OutlinedPolygon(p, k, v, Paint::Linear(h.base, s.color, h.tip, Lighter(s.color, 0.45f)));
        // Two rings across the lower half, each 80% of the horn's width at that height so that
        // they stay off the outline. At t = 0.25 the first horn is 0.0675 to each side and its
        // ring 0.054.
        for (float t : {0.25f, 0.45f}) {
            Vec2 c = h.base * ((1 - t) * (1 - t)) + h.bend * (2 * (1 - t) * t) + h.tip * (t * t);
            p.Line(c - Vec2{h.half * (1 - t) * 0.8f, 0.01f}, c + Vec2{h.half * (1 - t) * 0.8f, -0.01f}, 0.02f,
                   s.color2);
        }
    }
}

void UnicornHorn(Painter& p, const SkinLook& k, const SkinPart& s) {
    std::vector<Vec2> horn{{HEAD_TOP.x - 0.12f, 0.8f}, {HEAD_TOP.x + 0.1f, 0.82f}, {HEAD_TOP.x + 0.06f, 1.35f}};
    OutlinedPolygon(p, k, horn, Paint::Linear({HEAD_TOP.x - 0.1f, 1.0f}, Lighter(s.color, 0.4f), {HEAD_TOP.x + 0.1f, 1.0f},
                                              s.color));
    for (int i = 0; i < 4; ++i) {
        // The stripes sit at y = 0.9, 1.01, 1.12 and 1.23, and their half width falls in step with
        // the horn, from about 0.085 to 0.023. The 0.53 is the height from the right base corner,
        // 0.82, to the tip at 1.35.
        float y = 0.9f + i * 0.11f, half = 0.1f * (1.35f - y) / 0.53f;
        Vec2 c{HEAD_TOP.x + (y - 0.8f) * 0.1f, y};
        // The stripe rises from left to right like a twist and is cut to the horn by the max with
        // its polygon, so its ends cannot stick out.
        p.Fill([&](Vec2 q) { return std::max(sdf::Segment(q, c - Vec2{half, 0.03f}, c + Vec2{half, 0.04f}, 0.013f),
                                             sdf::Polygon(q, horn)); },
               c - Vec2{0.15f, 0.1f}, c + Vec2{0.15f, 0.1f}, s.color2);
    }
}

void Shell(Painter& p, const SkinLook& k, const SkinPart& s) {
    // A scallop shell clipped over the far side of the head.
    Vec2 hinge{0.14f, 0.84f};
    const float tilt = -16, R = 0.3f;
    auto fan = [=](Vec2 q) {
        // Undoes the tilt, so the angle and the side tests below work in the shell's own upright
        // frame.
        Vec2 d = host::Rotate(q - hinge, -tilt);
        float a = std::atan2(d.x, d.y);  // 0 straight up
        float len = d.Length();
        // The factor 9 puts a lobe every 40 degrees: bulges at 0 and 40 to either side, with dips
        // at 20. The edge moves between 0.278 and 0.322 from the hinge.
        float scallop = R + 0.022f * std::cos(a * 9.0f);
        // The sides of the fan as straight lines out of the hinge.
        Vec2 n1 = host::Rotate({1, 0}, -50), n2 = host::Rotate({-1, 0}, 50);
        return std::max({len - scallop, Vec2::Dot(d, n1), Vec2::Dot(d, n2)});
    };
    Vec2 lo = hinge - Vec2{0.4f, 0.1f}, hi = hinge + Vec2{0.4f, 0.4f};
    p.Outlined(fan, lo, hi, k.outline, LINE, Paint::Radial(hinge, R, Lighter(s.color, 0.55f), s.color));
    for (int i = -3; i <= 3; ++i) {
        // Seven ribs, 13 degrees apart, reach 39 degrees either way and so stay within the 50
        // degree sides. The tilt is added here because they are drawn in page coordinates and not
        // in the shell's frame.
        Vec2 dir = host::Rotate({0, 1}, tilt - i * 13.0f);
        p.Line(hinge + dir * 0.07f, hinge + dir * (R - 0.04f), 0.024f, Darker(s.color, 0.8f));
    }
    auto tab = [=](Vec2 q) { return sdf::RoundBox(q, hinge, {0.08f, 0.045f}, 0.03f, tilt); };
    // The hinge piece comes after the fan and covers its point.
    Outlined(p, k, tab, hinge - Vec2{0.1f, 0.1f}, hinge + Vec2{0.1f, 0.1f}, Darker(s.color, 0.9f));
    Gloss(p, hinge + host::Rotate({-0.08f, 0.2f}, tilt), {0.06f, 0.025f}, 40, 0.6f);
    Vec2 pearl = hinge + Vec2{-0.22f, -0.02f};
    p.OutlinedCircle(pearl, 0.055f, k.outline, LINE * 0.6f, Paint::Radial(pearl + Vec2{-0.015f, 0.015f}, 0.065f, WHITE, s.color2));
}

void KnightHelmet(Painter& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{HEAD_TOP.x, 0.76f};
    // The plume first, sweeping back from the crest.
    OutlinedCurve(p, k, c + Vec2{0.0f, 0.44f}, c + Vec2{0.3f, 0.6f}, c + Vec2{0.74f, 0.44f}, 0.15f, s.color2);
    p.Curve(c + Vec2{0.1f, 0.5f}, c + Vec2{0.3f, 0.57f}, c + Vec2{0.6f, 0.48f}, 0.035f, Lighter(s.color2, 0.35f), CURVE_STEPS);
    // Cut flat at 0.06 above c. The brow band further down spans 0.02 to 0.14 and is painted
    // later, which hides the cut.
    auto dome = [c](Vec2 q) { return std::max(sdf::Circle(q, c, 0.5f), c.y + 0.06f - q.y); };
    Outlined(p, k, dome, c - Vec2{0.52f, 0.0f}, c + Vec2{0.52f, 0.52f},
             Paint::Linear(c + Vec2{-0.3f, 0.35f}, Lighter(s.color, 0.45f), c + Vec2{0.35f, 0}, Darker(s.color, 0.85f)));
    // The ridge is a strip of the same circle, from c.x to c.x + 0.08, so its top follows the
    // curve of the dome. Keep the 0.5 radius equal in both.
    p.Fill([c](Vec2 q) { return std::max(sdf::Circle(q, c, 0.5f), std::abs(q.x - c.x - 0.04f) - 0.04f); },
           c - Vec2{0.1f, 0}, c + Vec2{0.2f, 0.52f}, Darker(s.color, 0.8f));
    Outlined(p, k, [c](Vec2 q) { return sdf::RoundBox(q, c + Vec2{0, 0.08f}, {0.54f, 0.06f}, 0.05f); },
             c - Vec2{0.6f, 0.0f}, c + Vec2{0.6f, 0.16f}, Darker(s.color, 0.9f));
    for (float x : {-0.39f, -0.13f, 0.13f, 0.39f}) p.Circle(c + Vec2{x, 0.08f}, 0.026f, Lighter(s.color, 0.6f));
    Gloss(p, c + Vec2{-0.24f, 0.3f}, {0.1f, 0.04f}, 40, 0.6f);
}

void Stem(Painter& p, const SkinLook& k, const SkinPart& s) {
    // A pumpkin's stalk with a curl of vine and a leaf.
    OutlinedCurve(p, k, {0.02f, 0.92f}, {0.26f, 1.14f}, {0.38f, 0.98f}, 0.03f, s.color2);
    Vec2 lc{0.36f, 1.08f};
    p.Ellipse(lc, {0.15f, 0.075f}, k.outline, 30, LINE);
    p.Ellipse(lc, {0.15f, 0.075f}, Paint::Linear(lc + Vec2{0, 0.07f}, Lighter(s.color2, 0.25f), lc - Vec2{0, 0.07f}, s.color2), 30);
    p.Line(lc - host::Rotate({0.11f, 0}, 30), lc + host::Rotate({0.11f, 0}, 30), 0.018f, Darker(s.color2, 0.7f));
    // The stalk is painted after the vine and the leaf, so the vine appears to come from behind
    // it.
    auto stalk = [](Vec2 q) { return sdf::RoundBox(q, {HEAD_TOP.x + 0.02f, 0.94f}, {0.075f, 0.16f}, 0.04f, -12); };
    Outlined(p, k, stalk, {-0.2f, 0.72f}, {0.15f, 1.15f},
             Paint::Linear({-0.15f, 0}, Lighter(s.color, 0.25f), {0.1f, 0}, Darker(s.color, 0.85f)));
    p.Line({HEAD_TOP.x + 0.01f, 0.84f}, {HEAD_TOP.x + 0.06f, 1.04f}, 0.018f, Darker(s.color, 0.7f));
}

void Calyx(Painter& p, const SkinLook& k, const SkinPart& s) {
    // A strawberry's green top: pointed leaves fanned round a short stalk.
    Vec2 c{HEAD_TOP.x, 0.84f};
    p.Line(c, c + Vec2{0.06f, 0.3f}, 0.05f + 2 * LINE, k.outline);
    p.Line(c, c + Vec2{0.06f, 0.3f}, 0.05f, Darker(s.color, 0.75f));
    // Angles go from the outer pair inwards and end with the upright leaf, so each leaf overlaps
    // those further out. Sorting the list would spoil this.
    for (float a : {160.0f, 20.0f, 128.0f, 52.0f, 90.0f}) {
        Vec2 dir = host::Rotate({1, 0}, a);
        Vec2 tip = c + dir * 0.38f, side{-dir.y * 0.09f, dir.x * 0.09f};
        // Each leaf is narrow at the root, widest at 0.18 and pointed at 0.38. The root is 30% of
        // the full width, 0.027 to each side.
        std::vector<Vec2> leaf{c + side * 0.3f, c + dir * 0.18f + side, tip, c + dir * 0.18f - side, c - side * 0.3f};
        OutlinedPolygon(p, k, leaf, Paint::Linear(c, Darker(s.color, 0.85f), tip, Lighter(s.color, 0.2f)));
    }
}

void BigStar(Painter& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{HEAD_TOP.x + 0.02f, 1.06f};
    // The stick runs to the star's centre and is drawn first, so the star hides its upper end.
    p.Line({HEAD_TOP.x, 0.8f}, c, 0.045f + 2 * LINE, k.outline);
    p.Line({HEAD_TOP.x, 0.8f}, c, 0.045f, s.color2);
    auto star = StarPoints(c, 0.26f, 0.13f, -10);
    // Growing the polygon by 0.025 rounds the points of the star. The lambda refers to the local
    // star, so it must not outlive this function.
    auto shape = [&](Vec2 q) { return sdf::Polygon(q, star) - 0.025f; };
    p.Soft([&](Vec2 q) { return shape(q) - 0.01f; }, c - Vec2{0.35f, 0.35f}, c + Vec2{0.35f, 0.35f},
             s.color.WithAlpha(0.5f), 0.08f);
    p.Outlined(shape, c - Vec2{0.32f, 0.32f}, c + Vec2{0.32f, 0.32f}, k.outline, LINE,
               Paint::Radial(c + Vec2{-0.06f, 0.08f}, 0.32f, Lighter(s.color, 0.55f), s.color));
    Gloss(p, c + Vec2{-0.07f, 0.09f}, {0.06f, 0.03f}, 30, 0.8f);
}

void Planet(Painter& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{HEAD_TOP.x + 0.05f, 1.17f};
    const float tilt = -18;
    // The absolute value turns the ellipse into a line along its edge, and 0.022 is half that
    // line's thickness.
    auto ring = [=](Vec2 q) { return std::abs(sdf::Ellipse(q, c, {0.32f, 0.085f}, tilt)) - 0.022f; };
    Painter::SlopeAtLeast steep(p, sdf::EllipseShape::Slope({0.32f, 0.085f}));
    // The point is turned back by the tilt, and the sign of y then splits the ring along its long
    // axis: this half is the upper one, front the lower.
    auto back = [=](Vec2 q) { return std::max(ring(q), -host::Rotate(q - c, -tilt).y); };
    auto front = [=](Vec2 q) { return std::max(ring(q), host::Rotate(q - c, -tilt).y); };
    Vec2 lo = c - Vec2{0.4f, 0.25f}, hi = c + Vec2{0.4f, 0.25f};
    // The order makes the ring circle the planet: far half, then the disc over it, then the near
    // half over the disc.
    p.Fill(back, lo, hi, k.outline, LINE);
    p.Fill(back, lo, hi, Darker(s.color2, 0.85f));
    p.Circle(c, 0.16f, k.outline, LINE);
    p.Circle(c, 0.16f, Paint::Radial(c + Vec2{-0.05f, 0.06f}, 0.2f, Lighter(s.color, 0.45f), s.color));
    // A slanted stripe across the planet, 0.04 high and rising by 0.3 per unit of x, cut to the
    // disc by max.
    p.Fill([=](Vec2 q) { return std::max(sdf::Circle(q, c, 0.16f), std::abs(q.y - c.y - 0.02f - 0.3f * (q.x - c.x)) - 0.02f); },
           lo, hi, Darker(s.color, 0.85f));
    p.Fill(front, lo, hi, k.outline, LINE);
    p.Fill(front, lo, hi, s.color2);
    Gloss(p, c + Vec2{-0.06f, 0.07f}, {0.04f, 0.02f}, 30, 0.8f);
}

void Crescent(Painter& p, const SkinLook& k, const SkinPart& s) {
    // A moon tiara: a thin circlet and a crescent standing on it, horns up.
    OutlinedCurve(p, k, {-0.44f, 0.88f}, {HEAD_TOP.x, 0.98f}, {0.34f, 0.92f}, 0.045f, Darker(s.color, 0.9f));
    Vec2 c{HEAD_TOP.x, 1.13f};
    // A disc with a smaller one taken out, shifted up by 0.14. That leaves 0.18 of thickness at
    // the bottom, from -0.25 to -0.07 relative to c, and thins to two points at about 0.21 to each
    // side and 0.14 up.
    auto moon = [c](Vec2 q) { return std::max(sdf::Circle(q, c, 0.25f), -sdf::Circle(q, c + Vec2{0.0f, 0.14f}, 0.21f)); };
    p.Soft([&](Vec2 q) { return moon(q) - 0.03f; }, c - Vec2{0.3f, 0.3f}, c + Vec2{0.3f, 0.3f},
             s.color.WithAlpha(0.45f), 0.1f);
    Outlined(p, k, moon, c - Vec2{0.25f, 0.25f}, c + Vec2{0.25f, 0.25f},
             Paint::Radial(c + Vec2{-0.08f, 0.0f}, 0.25f, Lighter(s.color, 0.6f), s.color));
    // The jewel is at y = 0.955, within the moon's thick lower part, which spans 0.88 to 1.06, so
    // it has to be drawn after the moon.
    p.Circle({HEAD_TOP.x, 0.955f}, 0.05f, k.outline, LINE * 0.6f);
    p.Circle({HEAD_TOP.x, 0.955f}, 0.05f, Paint::Radial({HEAD_TOP.x - 0.015f, 0.97f}, 0.06f, WHITE, s.color2));
    Twinkle(p, c + Vec2{0.3f, 0.12f}, 0.07f, s.color);
}

void Halo(Painter& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{HEAD_TOP.x, 1.2f};
    auto ring = [c](Vec2 q) { return std::abs(sdf::Ellipse(q, c, {0.34f, 0.1f})) - 0.035f; };
    Painter::SlopeAtLeast steep(p, sdf::EllipseShape::Slope({0.34f, 0.1f}));
    p.Soft([&](Vec2 q) { return ring(q) - 0.03f; }, c - Vec2{0.45f, 0.2f}, c + Vec2{0.45f, 0.2f},
             s.color.WithAlpha(0.5f), 0.1f);
    Outlined(p, k, ring, c - Vec2{0.4f, 0.15f}, c + Vec2{0.4f, 0.15f},
             Paint::Linear(c + Vec2{0, 0.1f}, Lighter(s.color, 0.5f), c - Vec2{0, 0.1f}, s.color));
}

void Flower(Painter& p, const SkinLook& k, const SkinPart& s) {
    Vec2 c{0.16f, 0.98f};
    // The petals are outlined together before they are filled. Their centres are about 0.118 apart
    // with a radius of 0.085, so they overlap, and the fills wipe out the outlines between them.
    for (int i = 0; i < 5; ++i) p.Circle(c + host::Rotate({0, 0.1f}, i * 72.0f), 0.085f, k.outline, LINE);
    for (int i = 0; i < 5; ++i) {
        Vec2 pc = c + host::Rotate({0, 0.1f}, i * 72.0f);
        p.Circle(pc, 0.085f, Paint::Radial(pc, 0.1f, Lighter(s.color, 0.4f), s.color));
    }
    p.Circle(c, 0.055f, s.color2);
    p.Circle(c + Vec2{-0.015f, 0.015f}, 0.018f, WHITE.WithAlpha(0.8f));
}

}  // namespace plimo::skinart::headwear
