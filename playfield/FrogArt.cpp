#include "playfield/FrogArt.h"

#include <nlohmann/json.hpp>

#include "host/Log.h"
#include "host/Painter.h"
#include "host/Paths.h"

namespace plimo {

using host::Color;
using host::Paint;
using host::Painter;
using host::Vec2;
namespace sdf = host::sdf;

bool SkinLook::Parse(const std::string& text, const std::string& file, SkinLook& out, std::string& error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file + ": not a JSON object";
        return false;
    }
    SkinLook look;
    look.name = j.value("name", "");
    struct Field {
        const char* key;
        Color* dst;
    } colours[] = {{"body", &look.body},     {"bodyShade", &look.bodyShade}, {"belly", &look.belly},
                   {"outline", &look.outline}, {"cheek", &look.cheek},     {"eyeWhite", &look.eyeWhite},
                   {"pupil", &look.pupil},   {"mouth", &look.mouth},       {"tongue", &look.tongue},
                   {"patternColor", &look.patternColor}, {"accessoryColor", &look.accessoryColor}};
    for (auto& f : colours) {
        if (!j.contains(f.key)) continue;
        if (!j[f.key].is_string() || !Color::Parse(j[f.key].get<std::string>().c_str(), *f.dst)) {
            error = file + ": " + f.key + ": expected a colour such as \"#6cc24a\"";
            return false;
        }
    }
    look.pattern = j.value("pattern", "none");
    if (look.pattern != "none" && look.pattern != "spots" && look.pattern != "stripes") {
        error = file + ": pattern: unknown pattern '" + look.pattern + "'";
        return false;
    }
    look.accessory = j.value("accessory", "none");
    static const char* kAccessories[] = {"none", "bow", "crown", "leaf", "cap"};
    bool known = false;
    for (const char* a : kAccessories) known = known || look.accessory == a;
    if (!known) {
        error = file + ": accessory: unknown accessory '" + look.accessory + "'";
        return false;
    }
    out = look;
    return true;
}

namespace {

// The frog is drawn facing left, in a three-quarter view: the near eye (left)
// larger and lower, the far eye smaller, the mouth towards the left.
constexpr Vec2 EYE_NEAR{-0.46f, 0.6f};
constexpr Vec2 EYE_FAR{0.3f, 0.66f};
constexpr float EYE_BUMP_NEAR = 0.34f, EYE_BUMP_FAR = 0.3f;
constexpr float OUTLINE = 0.065f;

float BodySdf(Vec2 p) {
    float trunk = sdf::Ellipse(p, {0.02f, -0.22f}, {0.9f, 0.66f});
    float head = sdf::Ellipse(p, {-0.06f, 0.18f}, {0.8f, 0.55f});
    float d = sdf::SmoothUnion(trunk, head, 0.25f);
    d = sdf::SmoothUnion(d, sdf::Circle(p, EYE_NEAR, EYE_BUMP_NEAR), 0.18f);
    d = sdf::SmoothUnion(d, sdf::Circle(p, EYE_FAR, EYE_BUMP_FAR), 0.18f);
    return d;
}

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Lighter(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }

void Feet(Painter& p, const SkinLook& k) {
    struct Foot {
        Vec2 c, r;
        float rot;
    } feet[] = {{{-0.58f, -0.84f}, {0.3f, 0.13f}, 8}, {{0.6f, -0.82f}, {0.33f, 0.14f}, -6}};
    for (auto& f : feet) {
        p.Ellipse(f.c, f.r, k.outline, f.rot, OUTLINE);
        p.Ellipse(f.c, f.r, Paint::Linear(f.c + Vec2{0, f.r.y}, k.body, f.c - Vec2{0, f.r.y}, k.bodyShade), f.rot);
        // Toes: three small bumps on the front edge.
        for (int t = 0; t < 3; ++t) {
            Vec2 toe = f.c + Vec2{(t - 1) * f.r.x * 0.55f, -f.r.y * 0.55f};
            p.Circle(toe, 0.05f, Darker(k.bodyShade, 0.85f));
        }
    }
}

void Body(Painter& p, const SkinLook& k) {
    p.Fill(BodySdf, {-1.1f, -1.0f}, {1.1f, 1.05f}, k.outline, OUTLINE);
    p.Fill(BodySdf, {-1.1f, -1.0f}, {1.1f, 1.05f}, Paint::Linear({0, 0.9f}, Lighter(k.body, 0.12f), {0, -0.9f}, k.bodyShade));
    // A soft highlight on the crown.
    p.Ellipse({-0.25f, 0.42f}, {0.38f, 0.12f}, Lighter(k.body, 0.45f).WithAlpha(0.35f), -8);
    if (k.pattern == "spots") {
        Vec2 spots[] = {{0.55f, 0.05f}, {0.35f, -0.35f}, {0.7f, -0.3f}, {0.1f, 0.35f}, {0.62f, 0.38f}};
        float radii[] = {0.11f, 0.09f, 0.07f, 0.06f, 0.05f};
        for (int i = 0; i < 5; ++i) p.Circle(spots[i], radii[i], k.patternColor);
    } else if (k.pattern == "stripes") {
        for (int i = 0; i < 3; ++i) {
            float x = 0.15f + i * 0.24f;
            p.Fill([&](Vec2 q) { return std::max(sdf::RoundBox(q, {x, -0.05f}, {0.06f, 0.5f}, 0.06f, -12), BodySdf(q)); },
                   {x - 0.3f, -0.7f}, {x + 0.3f, 0.6f}, k.patternColor);
        }
    }
    p.Ellipse({-0.12f, -0.36f}, {0.56f, 0.34f}, Paint::Linear({0, -0.05f}, Lighter(k.belly, 0.3f), {0, -0.7f}, k.belly));
    // Little front hands resting on the belly.
    p.Ellipse({-0.5f, -0.6f}, {0.14f, 0.1f}, k.outline, 20, OUTLINE * 0.8f);
    p.Ellipse({-0.5f, -0.6f}, {0.14f, 0.1f}, k.body, 20);
    p.Ellipse({0.22f, -0.62f}, {0.13f, 0.09f}, k.outline, -20, OUTLINE * 0.8f);
    p.Ellipse({0.22f, -0.62f}, {0.13f, 0.09f}, k.body, -20);
}

void Cheeks(Painter& p, const SkinLook& k) {
    p.Ellipse({-0.74f, 0.12f}, {0.12f, 0.075f}, k.cheek);
    p.Ellipse({0.48f, 0.16f}, {0.11f, 0.07f}, k.cheek);
}

void OpenEye(Painter& p, const SkinLook& k, Vec2 c, float r, float pupilR, Vec2 look) {
    p.Circle(c, r, k.outline, OUTLINE * 0.7f);
    p.Circle(c, r, k.eyeWhite);
    Vec2 pc = c + look * (r - pupilR) * 0.7f;
    p.Circle(pc, pupilR, k.pupil);
    p.Circle(pc + Vec2{pupilR * 0.35f, pupilR * 0.4f}, pupilR * 0.35f, Color{1, 1, 1, 0.95f});
}

void Eyes(Painter& p, const SkinLook& k, int face) {
    float rn = EYE_BUMP_NEAR * 0.7f, rf = EYE_BUMP_FAR * 0.68f;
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
                p.Fill([&](Vec2 q) { return std::max(sdf::Circle(q, pc, r * 0.55f), shape(q)); }, pc - Vec2{r, r},
                       pc + Vec2{r, r}, k.pupil);
                p.Circle(pc + Vec2{r * 0.2f, 0.02f}, r * 0.16f, Color{1, 1, 1, 0.95f});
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
                        k.outline);
            }
            break;
        }
        case 3:  // bounce: wide-eyed surprise
            OpenEye(p, k, EYE_NEAR, rn * 1.12f, rn * 0.28f, {0, 0});
            OpenEye(p, k, EYE_FAR, rf * 1.12f, rf * 0.28f, {0, 0});
            break;
        case 4:  // die: crosses
            for (auto [c, r] : {std::pair{EYE_NEAR, rn}, std::pair{EYE_FAR, rf}}) {
                p.Circle(c, r, Lighter(k.body, 0.2f));
                float d = r * 0.62f;
                p.Line(c + Vec2{-d, -d}, c + Vec2{d, d}, 0.085f, k.outline);
                p.Line(c + Vec2{-d, d}, c + Vec2{d, -d}, 0.085f, k.outline);
            }
            break;
    }
}

void Mouth(Painter& p, const SkinLook& k, int face) {
    switch (face) {
        case 0:  // gentle smile
            p.Curve({-0.62f, 0.2f}, {-0.3f, 0.0f}, {0.12f, 0.22f}, 0.06f, k.mouth);
            break;
        case 1:  // pressed lips, a little determined
            p.Curve({-0.52f, 0.17f}, {-0.25f, 0.12f}, {0.02f, 0.18f}, 0.06f, k.mouth);
            break;
        case 2: {  // wide open "wheee"
            auto open = [](Vec2 q) {
                return std::max(sdf::Ellipse(q, {-0.26f, 0.12f}, {0.3f, 0.2f}), q.y - 0.2f);
            };
            p.Fill(open, {-0.6f, -0.1f}, {0.1f, 0.25f}, k.outline, 0.04f);
            p.Fill(open, {-0.6f, -0.1f}, {0.1f, 0.25f}, Darker(k.mouth, 1.4f));
            p.Fill([&](Vec2 q) { return std::max(sdf::Ellipse(q, {-0.24f, -0.02f}, {0.16f, 0.09f}), open(q)); },
                   {-0.45f, -0.12f}, {0, 0.1f}, k.tongue);
            break;
        }
        case 3:  // small "o"
            p.Ellipse({-0.26f, 0.12f}, {0.09f, 0.1f}, k.outline, 0, 0.035f);
            p.Ellipse({-0.26f, 0.12f}, {0.09f, 0.1f}, Darker(k.mouth, 1.4f));
            break;
        case 4:  // wavy mouth, tongue hanging out
            p.RoundRect({-0.16f, 0.02f}, {0.07f, 0.13f}, 0.07f, k.outline, 8, 0.035f);
            p.RoundRect({-0.16f, 0.02f}, {0.07f, 0.13f}, 0.07f, k.tongue, 8);
            p.Curve({-0.58f, 0.16f}, {-0.42f, 0.26f}, {-0.3f, 0.16f}, 0.055f, k.mouth);
            p.Curve({-0.3f, 0.16f}, {-0.16f, 0.06f}, {0.0f, 0.16f}, 0.055f, k.mouth);
            break;
    }
}

void Accessory(Painter& p, const SkinLook& k) {
    Color a = k.accessoryColor;
    if (k.accessory == "bow") {
        Vec2 c{0.0f, 0.9f};
        p.Polygon({c, c + Vec2{-0.3f, 0.16f}, c + Vec2{-0.3f, -0.14f}}, k.outline, OUTLINE * 0.7f);
        p.Polygon({c, c + Vec2{0.3f, 0.16f}, c + Vec2{0.3f, -0.14f}}, k.outline, OUTLINE * 0.7f);
        p.Polygon({c, c + Vec2{-0.3f, 0.16f}, c + Vec2{-0.3f, -0.14f}}, a);
        p.Polygon({c, c + Vec2{0.3f, 0.16f}, c + Vec2{0.3f, -0.14f}}, a);
        p.Circle(c, 0.08f, Darker(a, 0.8f));
    } else if (k.accessory == "crown") {
        std::vector<Vec2> crown{{-0.3f, 0.78f}, {0.3f, 0.78f}, {0.36f, 1.08f}, {0.16f, 0.92f}, {0.0f, 1.12f},
                                {-0.16f, 0.92f}, {-0.36f, 1.08f}};
        p.Polygon(crown, k.outline, OUTLINE * 0.7f);
        p.Polygon(crown, Paint::Linear({0, 1.1f}, Lighter(a, 0.4f), {0, 0.78f}, a));
        p.Circle({0, 0.88f}, 0.05f, Color::Rgb8(0xff, 0x4d, 0x6d));
    } else if (k.accessory == "leaf") {
        Vec2 c{0.08f, 0.98f};
        p.Ellipse(c, {0.26f, 0.1f}, k.outline, 28, OUTLINE * 0.7f);
        p.Ellipse(c, {0.26f, 0.1f}, a, 28);
        p.Line(c + host::Rotate({-0.2f, 0}, 28), c + host::Rotate({0.2f, 0}, 28), 0.025f, Darker(a, 0.7f));
    } else if (k.accessory == "cap") {
        auto dome = [](Vec2 q) { return std::max(sdf::Circle(q, {0.0f, 0.74f}, 0.38f), 0.78f - q.y); };
        p.Fill(dome, {-0.45f, 0.7f}, {0.45f, 1.15f}, k.outline, OUTLINE * 0.7f);
        p.Fill(dome, {-0.45f, 0.7f}, {0.45f, 1.15f}, a);
        p.RoundRect({-0.42f, 0.8f}, {0.26f, 0.05f}, 0.05f, Darker(a, 0.75f));
        p.Circle({0.0f, 1.12f}, 0.05f, Lighter(a, 0.5f));
    }
}

}  // namespace

host::Image FrogArt::Draw(const SkinLook& look, int face, int size) {
    host::Image img(size, size);
    Painter p = Painter::Centered(img, DRAWING_UNITS);
    Feet(p, look);
    Body(p, look);
    Cheeks(p, look);
    Eyes(p, look, face);
    Mouth(p, look, face);
    Accessory(p, look);
    return img;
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
    if (!host::ReadFile(path, text)) {
        if (name != "frog_00") host::Log("Skin '", name, "' has no look (", path, "); wearing frog_00.");
        return name == "frog_00" ? looks_.emplace(name, look).first->second : (looks_[name] = Look("frog_00"));
    }
    if (!SkinLook::Parse(text, path, look, error)) {
        host::Log("Skin '", name, "' cannot be read: ", error, "; wearing frog_00.");
        return name == "frog_00" ? looks_.emplace(name, SkinLook{}).first->second : (looks_[name] = Look("frog_00"));
    }
    look.name = name;
    return looks_.emplace(name, look).first->second;
}

const FrogArt::Faces& FrogArt::Get(const std::string& name) {
    auto it = faces_.find(name);
    if (it != faces_.end()) return it->second;
    Faces f{};
    const SkinLook& look = Look(name);
    if (renderer_)
        for (int i = 0; i < FACE_COUNT; ++i) f[i] = renderer_->MakeTexture(Draw(look, i, pictureSize_));
    return faces_.emplace(name, f).first->second;
}

}  // namespace plimo
