/*
 * Paints a frog's eyes and mouth over a body that is already in the picture, in one of five
 * expressions picked by number. FrogArt's Compose calls the eyes first, then the mouth, and lays
 * the front accessories over both. The numbers follow the order of Frog::FrogFace, so the two
 * switches and that enumeration must change together; a number outside 0 to 4 draws nothing.
 * Colours come from the skin, while shapes and places are the same for every skin. Later strokes
 * cover earlier ones, so the order within a case matters.
 */
#include "playfield/FrogFace.h"

#include <utility>

#include "playfield/FrogModel.h"

namespace plimo::skinart {

namespace {

// `look` is a direction of length up to 1, scaled by the room between pupil and rim, so the pupil
// stays inside the white. Idle: a pupil of 0.5r shifts about 0.22r and reaches 0.72r.
void OpenEye(Painter& p, const SkinLook& k, Vec2 c, float r, float pupilR, Vec2 look) {
    p.OutlinedCircle(c, r, k.outline, OUTLINE * 0.7f, k.eyeWhite);
    Vec2 pc = c + look * (r - pupilR) * 0.7f;
    p.Circle(pc, pupilR, k.pupil);
    p.Circle(pc + Vec2{pupilR * 0.35f, pupilR * 0.4f}, pupilR * 0.35f, Color{1, 1, 1, 0.95f});
}

}  // namespace

void DrawEyes(Painter& p, const SkinLook& k, int face) {
    float rn = EYE_NEAR_R, rf = EYE_FAR_R;
    switch (face) {
        case 0:  // idle: round and friendly, looking ahead
            OpenEye(p, k, EYE_NEAR, rn, rn * 0.5f, {-0.6f, -0.2f});
            OpenEye(p, k, EYE_FAR, rf, rf * 0.5f, {-0.6f, -0.2f});
            break;
        case 1: {  // standby: focused, lids lowered at a slant, brows set
            auto lidded = [&](Vec2 c, float r, float tilt) {
                Vec2 n = host::Rotate({0, 1}, tilt);
                auto shape = [&](Vec2 q) { return std::max(sdf::Circle(q, c, r), Vec2::Dot(q - c, n) - r * 0.25f); };
                p.Fill(shape, c - Vec2{r, r}, c + Vec2{r, r}, k.outline, OUTLINE * 0.7f);
                p.Fill(shape, c - Vec2{r, r}, c + Vec2{r, r}, k.eyeWhite);
                Vec2 pc = c + Vec2{-r * 0.35f, -r * 0.2f};
                // Cut by the lidded shape too: untilted, the pupil's top would be at 0.35r, above
                // the lid at 0.25r.
                p.Fill([&](Vec2 q) { return std::max(sdf::Circle(q, pc, r * 0.55f), shape(q)); }, pc - Vec2{r, r},
                       pc + Vec2{r, r}, k.pupil);
                p.Circle(pc + Vec2{r * 0.2f, 0.02f}, r * 0.16f, Color{1, 1, 1, 0.95f});
                // Turned by the lid's own tilt, so the brow runs parallel to it, 0.3r higher.
                Vec2 b0 = c + host::Rotate({-r * 0.9f, r * 0.55f}, tilt);
                Vec2 b1 = c + host::Rotate({r * 0.9f, r * 0.55f}, tilt);
                p.Line(b0, b1, 0.075f, k.outline);
            };
            lidded(EYE_NEAR, rn, -14);
            lidded(EYE_FAR, rf, 14);
            break;
        }
        case 2: {  // jumping: happy closed eyes
            for (auto [c, r] : {std::pair{EYE_NEAR, rn}, std::pair{EYE_FAR, rf}}) {
                p.Circle(c, r, Lighter(k.body, 0.25f));
                p.Curve(c + Vec2{-r * 0.75f, -r * 0.2f}, c + Vec2{0, r * 0.9f}, c + Vec2{r * 0.75f, -r * 0.2f}, 0.085f,
                        k.outline, CURVE_STEPS);
            }
            break;
        }
        case 3:  // bounce: wide-eyed surprise
            // A larger eye with a smaller pupil: 0.28 of 1.12 is a quarter of the eye's radius,
            // against half when idle.
            OpenEye(p, k, EYE_NEAR, rn * 1.12f, rn * 0.28f, {0, 0});
            OpenEye(p, k, EYE_FAR, rf * 1.12f, rf * 0.28f, {0, 0});
            break;
        case 4:  // die: crosses
            for (auto [c, r] : {std::pair{EYE_NEAR, rn}, std::pair{EYE_FAR, rf}}) {
                p.Circle(c, r, Lighter(k.body, 0.2f));
                // The arms end about 0.88r from the centre, inside the lid.
                float d = r * 0.62f;
                p.Line(c + Vec2{-d, -d}, c + Vec2{d, d}, 0.085f, k.outline);
                p.Line(c + Vec2{-d, d}, c + Vec2{d, -d}, 0.085f, k.outline);
            }
            break;
    }
}

void DrawMouth(Painter& p, const SkinLook& k, int face) {
    switch (face) {
        case 0:  // gentle smile
            p.Curve({-0.62f, 0.2f}, {-0.3f, 0.0f}, {0.12f, 0.22f}, 0.06f, k.mouth, CURVE_STEPS);
            break;
        case 1:  // pressed lips, a little determined
            p.Curve({-0.52f, 0.17f}, {-0.25f, 0.12f}, {0.02f, 0.18f}, 0.06f, k.mouth, CURVE_STEPS);
            break;
        case 2: {  // wide open "wheee"
            auto open = [](Vec2 q) {
                // Cutting the ellipse at y = 0.2, below its top at 0.32, gives the mouth a flat
                // upper edge.
                return std::max(sdf::Ellipse(q, {-0.26f, 0.12f}, {0.3f, 0.2f}), q.y - 0.2f);
            };
            p.Fill(open, {-0.6f, -0.1f}, {0.1f, 0.25f}, k.outline, 0.04f);
            p.Fill(open, {-0.6f, -0.1f}, {0.1f, 0.25f}, Darker(k.mouth, 1.4f));
            // Overlapped with the mouth, so the tongue's lowest part, down to -0.11, does not
            // spill past the mouth's bottom at -0.08.
            p.Fill([&](Vec2 q) { return std::max(sdf::Ellipse(q, {-0.24f, -0.02f}, {0.16f, 0.09f}), open(q)); },
                   {-0.45f, -0.12f}, {0, 0.1f}, k.tongue);
            break;
        }
        case 3:  // small "o"
            p.Ellipse({-0.26f, 0.12f}, {0.09f, 0.1f}, k.outline, 0, 0.035f);
            p.Ellipse({-0.26f, 0.12f}, {0.09f, 0.1f}, Darker(k.mouth, 1.4f));
            break;
        case 4:  // wavy mouth, tongue hanging out
            // The tongue goes first so that the mouth line crosses over its top.
            p.RoundRect({-0.16f, 0.02f}, {0.07f, 0.13f}, 0.07f, k.outline, 8, 0.035f);
            p.RoundRect({-0.16f, 0.02f}, {0.07f, 0.13f}, 0.07f, k.tongue, 8);
            p.Curve({-0.58f, 0.16f}, {-0.42f, 0.26f}, {-0.3f, 0.16f}, 0.055f, k.mouth, CURVE_STEPS);
            // Starts where the first curve ends and bends the other way, making one unbroken wave.
            p.Curve({-0.3f, 0.16f}, {-0.16f, 0.06f}, {0.0f, 0.16f}, 0.055f, k.mouth, CURVE_STEPS);
            break;
    }
}

}  // namespace plimo::skinart
