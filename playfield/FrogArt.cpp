#include "playfield/FrogArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/FieldReader.h"
#include "host/Log.h"
#include "host/Paths.h"
#include "playfield/FrogFace.h"
#include "playfield/FrogModel.h"
#include "playfield/SkinAccessories.h"
#include "playfield/SkinPatterns.h"

namespace plimo {

using namespace skinart;

namespace {

// The body as on every skin: feet, hands, cheeks, the belly patch, and the
// glow and sparkles some skins have round them.

Color Limb(const SkinLook& k) { return k.limbs ? *k.limbs : k.body; }
Color LimbShade(const SkinLook& k) { return k.limbs ? Darker(*k.limbs, 0.8f) : k.bodyShade; }

void Feet(Painter& p, const SkinLook& k) {
    struct Foot {
        Vec2 c, r;
        float rot;
    } feet[] = {{{-0.58f, -0.84f}, {0.3f, 0.13f}, 8}, {{0.6f, -0.82f}, {0.33f, 0.14f}, -6}};
    for (auto& f : feet) {
        p.OutlinedEllipse(f.c, f.r, f.rot, k.outline, OUTLINE,
                          Paint::Linear(f.c + Vec2{0, f.r.y}, Limb(k), f.c - Vec2{0, f.r.y}, LimbShade(k)));
        // Toes: three small bumps on the front edge.
        for (int t = 0; t < 3; ++t) {
            Vec2 toe = f.c + Vec2{(t - 1) * f.r.x * 0.55f, -f.r.y * 0.55f};
            p.Circle(toe, 0.05f, Darker(LimbShade(k), 0.85f));
        }
    }
}

void Hands(Painter& p, const SkinLook& k) {
    // Little front hands resting on the belly.
    p.OutlinedEllipse({-0.5f, -0.6f}, {0.14f, 0.1f}, 20, k.outline, OUTLINE * 0.8f, Limb(k));
    p.OutlinedEllipse({0.22f, -0.62f}, {0.13f, 0.09f}, -20, k.outline, OUTLINE * 0.8f, Limb(k));
}

void Cheeks(Painter& p, const SkinLook& k) {
    p.Ellipse({-0.74f, 0.12f}, {0.12f, 0.075f}, k.cheek);
    p.Ellipse({0.48f, 0.16f}, {0.11f, 0.07f}, k.cheek);
}

// The belly patch.
void Belly(Painter& p, const SkinLook& k) {
    const std::string& b = k.bellyShape;
    Paint fill = Paint::Linear({0, -0.05f}, Lighter(k.belly, 0.3f), {0, -0.7f}, k.belly);
    if (b == "oval") {
        p.Ellipse({-0.12f, -0.36f}, {0.56f, 0.34f}, fill);
    } else if (b == "round") {
        p.Circle({-0.12f, -0.4f}, 0.4f, fill);
    } else if (b == "heart") {
        p.Polygon(HeartPoints({-0.12f, -0.4f}, 0.78f, 0), fill);
    } else if (b == "plates") {
        p.Ellipse({-0.12f, -0.36f}, {0.56f, 0.34f}, fill);
        auto plates = [](Vec2 q) {
            float d = 1e9f;
            for (float y : {-0.14f, -0.3f, -0.46f, -0.6f}) d = std::min(d, std::abs(q.y - y + 0.06f * q.x * q.x) - 0.016f);
            return std::max(d, sdf::Ellipse(q, {-0.12f, -0.36f}, {0.56f, 0.34f}));
        };
        p.Fill(plates, {-0.7f, -0.72f}, {0.46f, 0.0f}, Darker(k.belly, 0.78f));
    } else if (b == "citrus") {
        // A fruit slice: pale rind, juicy segments, pale pith between them.
        Vec2 c{-0.12f, -0.4f};
        p.Circle(c, 0.38f, fill);
        Color juice = Mix(k.body, k.belly, 0.45f);
        // Wedges: inside the inner circle, away from the spokes.
        auto wedge = [c](Vec2 q) {
            Vec2 d = q - c;
            float a = std::atan2(d.y, d.x);
            float sector = 2 * host::PI / 8;
            float m = std::fmod(a + 4 * host::PI, sector) - sector / 2;
            float toSpoke = d.Length() * std::sin(sector / 2 - std::abs(m));
            return std::max(d.Length() - 0.29f, 0.025f - toSpoke);
        };
        p.Fill(wedge, c - Vec2{0.3f, 0.3f}, c + Vec2{0.3f, 0.3f},
               Paint::Radial(c, 0.3f, Lighter(juice, 0.35f), juice));
        p.Circle(c, 0.035f, Lighter(k.belly, 0.4f));
    } else if (b == "panel") {
        Vec2 c{-0.12f, -0.38f};
        p.RoundRect(c, {0.4f, 0.25f}, 0.09f, Darker(k.belly, 0.6f), 0, 0.035f);
        p.RoundRect(c, {0.4f, 0.25f}, 0.09f, fill);
        Color lights[] = {Color::Rgb8(0xff, 0x5c, 0x6c), Color::Rgb8(0xff, 0xd3, 0x4d), Color::Rgb8(0x5d, 0xe8, 0x8a)};
        for (int i = 0; i < 3; ++i) {
            Vec2 l = c + Vec2{-0.22f + i * 0.16f, 0.08f};
            p.Soft([l](Vec2 q) { return sdf::Circle(q, l, 0.05f); }, l - Vec2{0.05f, 0.05f}, l + Vec2{0.05f, 0.05f},
                     lights[i].WithAlpha(0.5f), 0.05f);
            p.Circle(l, 0.045f, lights[i]);
            p.Circle(l + Vec2{-0.012f, 0.014f}, 0.015f, WHITE.WithAlpha(0.9f));
        }
        for (int i = 0; i < 3; ++i)
            p.Line(c + Vec2{-0.26f, -0.07f - i * 0.065f}, c + Vec2{0.26f, -0.07f - i * 0.065f}, 0.03f,
                   Darker(k.belly, 0.7f));
    }
    // "none": the body's own colour all over.
}

void Glow(Painter& p, const SkinLook& k) {
    if (!k.glow) return;
    // Only round the body: what lies under it would be hidden anyway, so
    // from just inside its edge the glow turns back and the body's middle
    // is far outside it (the body's outline covers the seam). A fold rather
    // than a jump, so the painter may skip along it.
    p.Soft([](Vec2 q) { float b = BodySdf(q); return std::max(b - 0.16f, -b - 0.24f); }, BODY_LO - Vec2{0.2f, 0.2f},
           BODY_HI + Vec2{0.2f, 0.2f}, *k.glow, 0.3f);
}

void Sparkles(Painter& p, const SkinLook& k) {
    if (!k.sparkle) return;
    struct Spark {
        Vec2 c;
        float r;
    } sparks[] = {{{-1.16f, 0.98f}, 0.13f}, {{1.16f, 1.16f}, 0.09f}, {{1.22f, -0.28f}, 0.11f},
                  {{-1.24f, -0.5f}, 0.08f}, {{0.96f, -1.12f}, 0.07f}, {{-0.7f, 1.3f}, 0.06f}};
    for (auto& s : sparks) Twinkle(p, s.c, s.r, *k.sparkle);
}

// What every face of a skin shares is drawn once: the body with its markings
// and what is worn behind and on it (the base), and what is worn in front of
// the face (a layer of its own, laid over each face).
struct Layers {
    host::Image base, front;
    int fx0, fy0, fx1, fy1;  // the front layer's drawn pixels
};

Layers DrawLayers(const SkinLook& look, int size) {
    Layers l{host::Image(size, size), host::Image(size, size), 0, 0, -1, -1};
    Painter p = Painter::Centered(l.base, FrogArt::DRAWING_UNITS);
    Glow(p, look);
    // What is worn behind the body is not drawn where the body will cover it.
    p.HideUnder(BodySdf, 0.02f);
    DrawAccessories(p, look, Layer::BACK);
    p.HideUnder({});
    Feet(p, look);
    p.Outlined(BodySdf, BODY_LO, BODY_HI, look.outline, OUTLINE,
               Paint::Linear({0, 0.9f}, Lighter(look.body, 0.12f), {0, -0.9f}, look.bodyShade));
    DrawPatterns(p, look, Stage::UNDER_BELLY);
    // A soft highlight on the crown, over the markings: the glossy look.
    p.Ellipse({-0.25f, 0.42f}, {0.38f, 0.12f}, Lighter(look.body, 0.45f).WithAlpha(0.35f), -8);
    Belly(p, look);
    DrawPatterns(p, look, Stage::OVER_BELLY);
    Hands(p, look);
    DrawAccessories(p, look, Layer::BODY);
    Cheeks(p, look);
    DrawPatterns(p, look, Stage::FINISH);
    Painter f = Painter::Centered(l.front, FrogArt::DRAWING_UNITS);
    DrawAccessories(f, look, Layer::FRONT);
    Sparkles(f, look);
    l.fx0 = f.Touched().x0, l.fy0 = f.Touched().y0, l.fx1 = f.Touched().x1, l.fy1 = f.Touched().y1;
    return l;
}

host::Image Compose(const SkinLook& look, const Layers& l, int face) {
    host::Image img = l.base;
    Painter p = Painter::Centered(img, FrogArt::DRAWING_UNITS);
    DrawEyes(p, look, face);
    DrawMouth(p, look, face);
    // The front layer "over" the face, as if it had been drawn there.
    for (int y = std::max(0, l.fy0); y <= l.fy1; ++y)
        for (int x = std::max(0, l.fx0); x <= l.fx1; ++x) {
            const uint8_t* s = l.front.At(x, y);
            if (s[3] == 0) continue;
            uint8_t* d = img.At(x, y);
            if (s[3] == 255) {
                std::copy(s, s + 4, d);
                continue;
            }
            float sa = s[3] / 255.0f, da = d[3] / 255.0f, oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * sa + d[c] * da * (1 - sa)) / oa + 0.5f);
            d[3] = static_cast<uint8_t>(oa * 255 + 0.5f);
        }
    return img;
}

}  // namespace

host::Image FrogArt::Draw(const SkinLook& look, int face, int size) {
    return Compose(look, DrawLayers(look, size), face);
}

std::array<host::Image, FACE_COUNT> FrogArt::DrawFaces(const SkinLook& look, int size) {
    Layers l = DrawLayers(look, size);
    std::array<host::Image, FACE_COUNT> faces;
    for (int i = 0; i < FACE_COUNT; ++i) faces[i] = Compose(look, l, i);
    return faces;
}

bool FrogArt::Has(const std::string& name) const {
    std::string text;
    return host::ReadFile(dir_ + "/" + name + ".json", text);
}

const SkinLook& FrogArt::Look(const std::string& name) {
    auto it = looks_.find(name);
    if (it != looks_.end()) return it->second;
    SkinLook look;
    std::string text, error;
    std::string path = dir_ + "/" + name + ".json";
    if (!host::ReadContentFile(path, text, error)) {
        if (name != "frog_00") host::Log("Skin '", name, "' has no look (", path, ": ", error, "); wearing frog_00.");
        return name == "frog_00" ? looks_.emplace(name, look).first->second : (looks_[name] = Look("frog_00"));
    }
    if (!SkinLook::Parse(text, path, look, error)) {
        host::Log("Skin '", name, "' cannot be read: ", error, "; wearing frog_00.");
        return name == "frog_00" ? looks_.emplace(name, SkinLook{}).first->second : (looks_[name] = Look("frog_00"));
    }
    return looks_.emplace(name, look).first->second;
}

const FrogArt::Faces& FrogArt::Get(const std::string& name) {
    auto it = faces_.find(name);
    if (it != faces_.end()) return it->second;
    Faces f{};
    const SkinLook& look = Look(name);
    if (renderer_) {
        auto pictures = DrawFaces(look, pictureSize_);
        for (int i = 0; i < FACE_COUNT; ++i) f[i] = renderer_->MakeTexture(pictures[i]);
    }
    return faces_.emplace(name, f).first->second;
}

}  // namespace plimo
