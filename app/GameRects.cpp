// The dump's `rects`: where each visible interface element, the egg and the
// Moon stand on the screen, so that layout can be checked on any screen
// shape without looking at a picture.

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Game.h"
#include "flow/SplashScene.h"
#include "host/Camera.h"
#include "host/ui/Ui.h"

namespace plimo {

namespace ui = host::ui;
using host::Rect;

namespace {

double Round1(float v) { return std::round(static_cast<double>(v) * 10) / 10; }

nlohmann::json RectJson(const Rect& r) { return {{"x", Round1(r.x)}, {"y", Round1(r.y)}, {"w", Round1(r.w)}, {"h", Round1(r.h)}}; }

Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Clip(Rect& r, const Rect& clip) {
    float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
    float x1 = std::min(r.x + r.w, clip.x + clip.w), y1 = std::min(r.y + r.h, clip.y + clip.h);
    if (x1 - x0 <= 0.5f || y1 - y0 <= 0.5f) return false;
    r = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Walks a canvas in drawing order; an element is listed when something of it
// can be seen: a picture or a colour not fully transparent, or letters. Under
// a mask only what shows through its window counts, and nothing outside it.
void Collect(host::Renderer* r, host::Object& o, const std::string& path, nlohmann::json& out,
             std::map<std::string, int>& seen, const Rect* clip = nullptr) {
    if (!o.ActiveSelf()) return;
    Rect window;
    if (auto* m = o.GetComponent<ui::RectMask>(); m && m->enabled()) {
        if (auto* rt = o.GetComponent<ui::RectTransform>()) {
            window = rt->VisualRect();
            if (clip && !Clip(window, *clip)) return;
            clip = &window;
        }
    }
    bool any = false;
    Rect rect;
    float fit = -1;
    std::vector<std::string> lines;
    for (auto& c : o.Components()) {
        auto* g = dynamic_cast<ui::Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        auto* rt = o.GetComponent<ui::RectTransform>();
        if (!rt) continue;
        if (auto* t = dynamic_cast<ui::Text*>(g)) {
            if (t->color.a * t->GroupAlpha() <= 0.01f || !r) continue;
            Rect ink;
            float f = 1;
            if (!t->Measure(*r, ink, f, &lines)) continue;
            rect = any ? Union(rect, ink) : ink;
            fit = f;
            any = true;
        } else if (auto* img = dynamic_cast<ui::Image*>(g)) {
            if (img->color.a * img->GroupAlpha() <= 0.01f) continue;
            if (img->fillMethod != ui::FillMethod::NONE && img->fillAmount <= 0) continue;
            Rect v = rt->VisualRect();
            if (v.w <= 0.5f || v.h <= 0.5f) continue;
            rect = any ? Union(rect, v) : v;
            any = true;
        }
    }
    if (any && clip) any = Clip(rect, *clip);
    if (any) {
        std::string key = path;
        if (int n = ++seen[path]; n > 1) key += "#" + std::to_string(n);
        nlohmann::json j = RectJson(rect);
        if (fit >= 0) j["fit"] = Round1(fit * 100) / 100;
        if (lines.size() > 1) j["lines"] = lines;
        out[key] = j;
    }
    for (host::Object* ch : o.Children())
        Collect(r, *ch, path.empty() ? ch->name : path + "/" + ch->name, out, seen, clip);
}

}  // namespace

nlohmann::json Game::Rects() const {
    nlohmann::json out = nlohmann::json::object();
    std::map<std::string, int> seen;
    host::Renderer* r = engine_->renderer.get();
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        host::Object& root = (*it)->object();
        if (!root.ActiveInHierarchy()) continue;
        for (host::Object* ch : root.Children()) Collect(r, *ch, ch->name, out, seen);
    }
    // The splash, over everything while it runs.
    if (splash_) Collect(r, splash_->object(), splash_->object().name, out, seen);
    // World pictures the screens are laid out around.
    const host::Camera* cam = engine_->camera;
    auto world = [&](const char* key, host::Object* o, float size) {
        if (!o || !cam || !o->ActiveInHierarchy()) return;
        host::Vec3 s = o->LossyScale();
        float w = size * std::abs(s.x), h = size * std::abs(s.y);
        if (w < 0.05f || h < 0.05f) return;
        host::Vec2 c = cam->WorldToScreen(o->Position().xy());
        host::Vec2 corner = cam->WorldToScreen(o->Position().xy() + host::Vec2{w / 2, h / 2});
        float hw = std::abs(corner.x - c.x), hh = std::abs(corner.y - c.y);
        out[key] = RectJson({c.x - hw, c.y - hh, 2 * hw, 2 * hh});
    };
    world("egg", egg_, 1.6f);
    world("moon", moonBody_, 4.2f);
    return out;
}

}  // namespace plimo
