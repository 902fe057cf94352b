#include "host/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "host/Input.h"
#include "host/Scene.h"
#include "host/Screen.h"

namespace host::ui {

// ---- layout -----------------------------------------------------------------

Canvas* RectTransform::canvas() const {
    for (Object* o = &object(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Rect RectTransform::ScreenRect() const {
    Canvas* cv = canvas();
    if (!cv) return {};
    float k = cv->ScaleFactor();
    Rect parent = cv->ScreenRect();
    if (Object* p = object().Parent()) {
        if (auto* prt = p->GetComponent<RectTransform>(); prt && !p->GetComponent<Canvas>()) parent = prt->ScreenRect();
    }
    // Work in a y-up frame inside the parent, then flip to screen pixels.
    float left = parent.w * anchorMin.x, right = parent.w * anchorMax.x;
    float bottom = parent.h * anchorMin.y, top = parent.h * anchorMax.y;
    float w = right - left + sizeDelta.x * k;
    float h = top - bottom + sizeDelta.y * k;
    float ax = left + (right - left) * pivot.x + anchoredPosition.x * k;
    float ay = bottom + (top - bottom) * pivot.y + anchoredPosition.y * k;
    float x0 = ax - w * pivot.x;
    float y0 = ay - h * pivot.y;  // bottom edge, y up
    return {parent.x + x0, parent.y + parent.h - (y0 + h), w, h};
}

Rect RectTransform::VisualRect() const {
    Rect r = ScreenRect();
    // Scale about this element's pivot, then about each parent's.
    auto scaleAbout = [](Rect in, Vec2 pivotPx, float sx, float sy) {
        return Rect{pivotPx.x + (in.x - pivotPx.x) * sx, pivotPx.y + (in.y - pivotPx.y) * sy, in.w * sx, in.h * sy};
    };
    for (const Object* o = &object(); o && !o->GetComponent<Canvas>(); o = o->Parent()) {
        const Vec3& s = o->transform().localScale;
        if (s.x == 1 && s.y == 1) continue;
        auto* rt = o->GetComponent<RectTransform>();
        if (!rt) continue;
        Rect pr = rt->ScreenRect();
        Vec2 pivotPx{pr.x + pr.w * rt->pivot.x, pr.y + pr.h * (1 - rt->pivot.y)};
        r = scaleAbout(r, pivotPx, std::abs(s.x), std::abs(s.y));
    }
    return r;
}

float Graphic::GroupAlpha() const {
    float a = 1;
    for (const Object* o = &object(); o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}

Object& MakeElement(Object& parent, std::string name, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size, Vec2 pivot) {
    Object& o = parent.AddChild(std::move(name));
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = aMin;
    rt.anchorMax = aMax;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    rt.pivot = pivot;
    return o;
}

RectTransform& RectOf(Object& o) {
    auto* rt = o.GetComponent<RectTransform>();
    return rt ? *rt : o.AddComponent<RectTransform>();
}

// ---- graphics ---------------------------------------------------------------

void Image::DrawUi(Renderer& r, Rect v, Color tint) {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * GroupAlpha()};
    if (!texture) {
        r.FillScreenRect(v, c);
        return;
    }
    if (preserveAspect && texture->height > 0) {
        float ta = static_cast<float>(texture->width) / texture->height;
        float ra = v.h > 0 ? v.w / v.h : ta;
        if (ra > ta) {
            float w = v.h * ta;
            v = {v.x + (v.w - w) / 2, v.y, w, v.h};
        } else {
            float h = v.w / ta;
            v = {v.x, v.y + (v.h - h) / 2, v.w, h};
        }
    }
    r.DrawScreenTexture(*texture, v, c, object().Rotation());
}

void Text::DrawUi(Renderer& r, Rect v, Color tint) {
    if (text.empty()) return;
    auto* rt = object().GetComponent<RectTransform>();
    Canvas* cv = rt ? rt->canvas() : nullptr;
    if (!cv) return;
    Rect base = rt->ScreenRect();
    float scale = base.h > 0 ? v.h / base.h : 1;  // follows a pop or shrink of the element
    float toOutput = cv->ScaleFactor() * r.OutputScale() * scale;
    float alpha = tint.a * GroupAlpha();
    Color fillColor{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a};
    TextStyle fill{std::round(fontSize * toOutput), bold, 0, TextStyle::Pack(fillColor)};
    TexturePtr t = r.Text(text, fill);
    if (!t || !t->sdl()) return;
    float k = r.OutputScale();
    float w = t->width / k, h = t->height / k;
    float x = align == Align::LEFT ? v.x : align == Align::RIGHT ? v.x + v.w - w : v.x + (v.w - w) / 2;
    Rect fr{x, v.y + (v.h - h) / 2, w, h};
    int outlinePx = static_cast<int>(std::lround(outline * toOutput));
    if (outlinePx > 0) {
        TextStyle os{fill.pixelSize, bold, outlinePx, TextStyle::Pack(outlineColor)};
        TexturePtr o = r.Text(text, os);
        if (o && o->sdl()) {
            // The outlined picture is larger by the outline on every side: centre it on the fill.
            float ow = o->width / k, oh = o->height / k;
            r.DrawScreenTexture(*o, {fr.x + (fr.w - ow) / 2, fr.y + (fr.h - oh) / 2, ow, oh}, {1, 1, 1, alpha});
        }
    }
    r.DrawScreenTexture(*t, fr, {1, 1, 1, alpha});
}

// ---- buttons ------------------------------------------------------------------

void Button::Click() {
    auto list = onClick;  // a handler may change the list (or hide this button)
    for (auto& fn : list)
        if (fn) fn();
}

bool Button::Clickable() const {
    if (!interactable || !ActiveAndEnabled()) return false;
    for (const Object* o = &object(); o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && (!g->interactable || !g->blocksRaycasts || g->alpha <= 0))
            return false;
    return true;
}

void Button::OnDisable() {
    if (pressed_) {
        pressed_ = false;
        object().transform().localScale = restScale_;
    }
}

// ---- canvas -----------------------------------------------------------------

float Canvas::ScaleFactor() const {
    const Screen* s = ctx().screen;
    if (!s) return 1;
    return std::min(s->width / REFERENCE_WIDTH, s->height / REFERENCE_HEIGHT);
}

Rect Canvas::ScreenRect() const {
    const Screen* s = ctx().screen;
    return s ? Rect{0, 0, static_cast<float>(s->width), static_cast<float>(s->height)} : Rect{0, 0, 1080, 1920};
}

void Canvas::Collect(Object& o, std::vector<Graphic*>& out, bool forRaycast) const {
    if (!o.ActiveSelf()) return;
    if (forRaycast)
        if (auto* g = o.GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return;
    for (auto& c : o.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
    for (Object* ch : o.Children()) Collect(*ch, out, forRaycast);
}

Graphic* Canvas::Raycast(Vec2 p) const {
    if (!raycastersEnabled || !ActiveAndEnabled()) return nullptr;
    std::vector<Graphic*> gs;
    Collect(object(), gs, true);
    for (auto it = gs.rbegin(); it != gs.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget) continue;
        auto* rt = g->object().GetComponent<RectTransform>();
        if (rt && rt->ScreenRect().Contains(p)) return g;
    }
    return nullptr;
}

static Button* ButtonOf(Graphic* g) {
    for (Object* o = g ? &g->object() : nullptr; o; o = o->Parent()) {
        if (auto* b = o->GetComponent<Button>()) return b;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void Canvas::ProcessInput() {
    Input& in = *ctx().input;
    if (in.RawPointerDown()) {
        Graphic* hit = Raycast(in.PointerPosition());
        if (hit) {
            in.ClaimPress();
            Button* b = ButtonOf(hit);
            if (b && b->Clickable()) {
                pressed_ = b;
                b->pressed_ = true;
                b->restScale_ = b->object().transform().localScale;
                b->object().transform().localScale = b->restScale_ * b->pressedScale;
            }
        }
    }
    if (pressed_ && in.RawPointerUp()) {
        Button* b = pressed_;
        pressed_ = nullptr;
        if (b->pressed_) {
            b->pressed_ = false;
            b->object().transform().localScale = b->restScale_;
            Graphic* hit = Raycast(in.PointerPosition());
            if (hit && ButtonOf(hit) == b && b->Clickable()) b->Click();
        }
    }
}

void Canvas::DrawAll(Renderer& r) {
    std::vector<Graphic*> gs;
    Collect(object(), gs, false);
    for (Graphic* g : gs) {
        auto* rt = g->object().GetComponent<RectTransform>();
        if (!rt) continue;
        Color tint{1, 1, 1, 1};
        if (Button* b = ButtonOf(g); b && b->IsPressed()) tint = b->pressedTint;
        g->DrawUi(r, rt->VisualRect(), tint);
    }
}

std::vector<Button*> Canvas::ClickableButtons() const {
    std::vector<Button*> out;
    if (!ActiveAndEnabled() || !raycastersEnabled) return out;
    std::vector<Button*> all;
    object().GetComponentsInChildren(all);
    for (Button* b : all) {
        if (!b->Clickable()) continue;
        // Covered by another element (a dimmed panel above it): a tap would not reach it.
        auto* rt = b->object().GetComponent<RectTransform>();
        if (!rt || ButtonOf(Raycast(rt->ScreenRect().Center())) != b) continue;
        out.push_back(b);
    }
    return out;
}

Button* Canvas::FindButton(std::string_view name) const {
    std::vector<Button*> all;
    object().GetComponentsInChildren(all, true);
    for (Button* b : all)
        if (b->object().name == name) return b;
    return nullptr;
}

}  // namespace host::ui
