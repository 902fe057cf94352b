#include "flow/UiArt.h"

#include "host/Painter.h"

namespace plimo::uiart {

using host::Color;
using host::Paint;
using host::Painter;
using host::Vec2;

namespace {
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

void DrawIcon(Painter& p, Icon icon, Color ink) {
    switch (icon) {
        case Icon::NONE: break;
        case Icon::PLAY: {
            std::vector<Vec2> tri{{-0.17f, 0.27f}, {-0.17f, -0.27f}, {0.3f, 0.0f}};
            p.Fill([&](Vec2 q) { return host::sdf::Polygon(q, tri) - 0.05f; }, {-0.3f, -0.4f}, {0.4f, 0.4f}, ink);
            break;
        }
        case Icon::PAUSE:
            p.RoundRect({-0.13f, 0}, {0.07f, 0.26f}, 0.05f, ink);
            p.RoundRect({0.13f, 0}, {0.07f, 0.26f}, 0.05f, ink);
            break;
        case Icon::HOME: {
            std::vector<Vec2> roof{{-0.34f, 0.02f}, {0.0f, 0.32f}, {0.34f, 0.02f}};
            p.Fill([&](Vec2 q) { return host::sdf::Polygon(q, roof) - 0.04f; }, {-0.45f, -0.1f}, {0.45f, 0.45f}, ink);
            p.RoundRect({0, -0.14f}, {0.22f, 0.17f}, 0.04f, ink);
            p.RoundRect({0, -0.2f}, {0.07f, 0.11f}, 0.03f, Color{0, 0, 0, 0.25f});
            break;
        }
    }
}
}  // namespace

host::Image RoundButton(int size, Color top, Color bottom, Icon icon) {
    host::Image img(size, size);
    // Drawing units: the button spans -0.5..0.5, with room for its lip.
    Painter p(img, {size / 2.0f, size / 2.0f}, size / 1.08f);
    p.Circle({0, -0.035f}, 0.5f, Darker(bottom, 0.72f));  // the lip
    p.Circle({0, 0}, 0.48f, Paint::Linear({0, 0.48f}, top, {0, -0.48f}, bottom));
    p.Ellipse({0, 0.22f}, {0.32f, 0.15f}, Color{1, 1, 1, 0.22f});
    // A faint drop shadow under the icon keeps it readable on light colours.
    Painter shadow(img, {size / 2.0f, size / 2.0f + size * 0.012f}, size / 1.08f);
    DrawIcon(shadow, icon, Color{0, 0, 0, 0.18f});
    DrawIcon(p, icon, Color{1, 1, 1, 1});
    return img;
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

}  // namespace plimo::uiart
