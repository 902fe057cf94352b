#include "host/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "host/Clock.h"

namespace host::ui {

namespace {

// A rectangle in reference units, y up.
struct Box {
    Vec2 min, max;
};
Box RefBox(Rect r, float k) { return {{r.x / k, -(r.y + r.h) / k}, {(r.x + r.w) / k, -r.y / k}}; }

float& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }

// A critically damped spring towards `target` (the way a spring-back
// settles without ringing); `speed` carries from frame to frame.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = 0;
    }
    return out;
}

// How far the content goes when dragged `over` past an end: it gives less
// and less, never more than the view's size, as a rubber band would.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over > 0 ? 1.0f : -1.0f);
}

// Float noise of the layout arithmetic, well under a pixel on any screen.
constexpr float SLACK = 0.01f;  // (reference units)
// A glide slower than this is a list at rest to a finger that touches it.
constexpr float CATCH_SPEED = 60;  // (reference units per second)

}  // namespace

RectTransform* ScrollRect::View() const {
    if (viewport) return viewport;
    return object().GetComponent<RectTransform>();
}

float ScrollRect::Scale() const {
    const RectTransform* rt = content ? content : View();
    Canvas* cv = rt ? rt->canvas() : nullptr;
    float k = cv ? cv->ScaleFactor() : 1;
    return k > 0 ? k : 1;
}

Vec2 ScrollRect::ToReference(Vec2 px) const {
    float k = Scale();
    return {px.x / k, -px.y / k};
}

double ScrollRect::Now() const { return ctx().clock ? ctx().clock->UnscaledTime() : 0; }

Vec2 ScrollRect::ViewSize() const {
    RectTransform* v = View();
    if (!v) return {};
    float k = Scale();
    Rect r = v->ScreenRect();
    return {r.w / k, r.h / k};
}

Vec2 ScrollRect::Overshoot(Vec2 delta) const {
    RectTransform* v = View();
    if (!content || !v) return {};
    float k = Scale();
    Box view = RefBox(v->ScreenRect(), k), c = RefBox(content->ScreenRect(), k);
    c.min += delta;
    c.max += delta;
    Vec2 off;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float vmin = Axis(view.min, a), vmax = Axis(view.max, a);
        float cmin = Axis(c.min, a), cmax = Axis(c.max, a);
        // Content shorter than the view keeps to the side its pivot names.
        float excess = (vmax - vmin) - (cmax - cmin);
        float pivot = a == 0 ? content->pivot.x : content->pivot.y;
        if (excess > 0) {
            cmin -= excess * pivot;
            cmax += excess * (1 - pivot);
        }
        float o = 0;
        if (cmin > vmin + SLACK) o = vmin - cmin;
        else if (cmax < vmax - SLACK) o = vmax - cmax;
        Axis(off, a) = o;
    }
    return off;
}

Vec2 ScrollRect::NormalizedPosition() const {
    RectTransform* v = View();
    if (!content || !v) return {};
    float k = Scale();
    Box view = RefBox(v->ScreenRect(), k), c = RefBox(content->ScreenRect(), k);
    Vec2 n;
    for (int a = 0; a < 2; ++a) {
        float hidden = (Axis(c.max, a) - Axis(c.min, a)) - (Axis(view.max, a) - Axis(view.min, a));
        if (hidden > SLACK) Axis(n, a) = (Axis(view.min, a) - Axis(c.min, a)) / hidden;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* v = View();
    if (!content || !v) return;
    float k = Scale();
    Box view = RefBox(v->ScreenRect(), k), c = RefBox(content->ScreenRect(), k);
    Vec2 to = content->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float hidden = (Axis(c.max, a) - Axis(c.min, a)) - (Axis(view.max, a) - Axis(view.min, a));
        if (hidden <= 0) continue;
        float wantMin = Axis(view.min, a) - Axis(p, a) * hidden;
        Axis(to, a) += wantMin - Axis(c.min, a);
    }
    Move(to);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }

void ScrollRect::SetContentPosition(Vec2 p) { Move(p); }

void ScrollRect::Move(Vec2 to) {
    if (!content || content->anchoredPosition == to) return;
    content->anchoredPosition = to;
    if (onValueChanged.empty()) return;
    Vec2 n = NormalizedPosition();
    auto list = onValueChanged;  // a listener may add another
    for (auto& fn : list)
        if (fn) fn(n);
}

Vec2 ScrollRect::RestingPosition() const {
    // The glide decays as rate^t: it covers v / -ln(rate) in all.
    Vec2 at = ContentPosition();
    if (!inertia || decelerationRate <= 0 || decelerationRate >= 1) return at;
    return at + velocity_ / -std::log(decelerationRate);
}

bool ScrollRect::Catch(Canvas* by) {
    heldBy_ = by;
    bool moving = velocity_.Length() > CATCH_SPEED;
    velocity_ = {};
    return moving;
}

void ScrollRect::BeginDrag(Vec2 pressAt) {
    if (!content) return;
    dragging_ = true;
    velocity_ = {};
    pointerStart_ = ToReference(pressAt);
    contentStart_ = content->anchoredPosition;
    samples_.clear();
}

void ScrollRect::Drag(Vec2 pointer) {
    if (!dragging_ || !content) return;
    Vec2 p = ToReference(pointer);
    double now = Now();
    samples_.push_back({now, p});
    // Only the last moments count for a flick; older samples go.
    size_t keep = 0;
    while (keep + 1 < samples_.size() && samples_[keep].t < now - 2 * VELOCITY_WINDOW) ++keep;
    if (keep > 0) samples_.erase(samples_.begin(), samples_.begin() + static_cast<long>(keep));

    Vec2 delta = p - pointerStart_;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 to = contentStart_ + delta;
    Vec2 off = Overshoot(to - content->anchoredPosition);
    Vec2 view = ViewSize();
    to += off;
    if (elastic) {
        to.x -= RubberDelta(off.x, view.x);
        to.y -= RubberDelta(off.y, view.y);
    }
    Move(to);
}

Vec2 ScrollRect::MeasuredVelocity() const {
    if (samples_.size() < 2) return {};
    const Sample& last = samples_.back();
    size_t i = 0;
    while (i + 1 < samples_.size() && samples_[i].t < last.t - VELOCITY_WINDOW - 1e-6) ++i;
    if (i + 1 == samples_.size()) --i;
    double dt = last.t - samples_[i].t;
    if (dt < 1e-4) return {};
    Vec2 v = (last.p - samples_[i].p) / static_cast<float>(dt);
    if (!horizontal) v.x = 0;
    if (!vertical) v.y = 0;
    float speed = v.Length();
    if (speed > maxSpeed) v = v * (maxSpeed / speed);
    return v;
}

void ScrollRect::Release() {
    heldBy_ = nullptr;
    if (!dragging_) return;
    dragging_ = false;
    velocity_ = inertia ? MeasuredVelocity() : Vec2{};
    samples_.clear();
    auto list = onEndDrag;
    for (auto& fn : list)
        if (fn) fn(velocity_);
}

void ScrollRect::Update() {
    if (!content || dragging_) return;
    float dt = ctx().clock ? ctx().clock->UnscaledDeltaTime() : 0;
    if (dt <= 0) return;
    Vec2 off = Overshoot();
    if (off == Vec2{} && velocity_ == Vec2{}) return;
    Vec2 pos = content->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
        bool on = a == 0 ? horizontal : vertical;
        float& v = Axis(velocity_, a);
        if (!on) {
            v = 0;
            continue;
        }
        float o = Axis(off, a);
        float& p = Axis(pos, a);
        if (elastic && o != 0) {
            float target = p + o;
            p = SmoothDamp(p, target, v, elasticity, dt);
            if (std::fabs(v) < 1) v = 0;
            if (std::fabs(target - p) < SLACK) {
                p = target;
                v = 0;
            }
        } else if (inertia && v != 0 && decelerationRate > 0 && decelerationRate < 1) {
            // The exact distance of the decaying speed over the frame, so a
            // glide goes as far at any frame rate (and RestingPosition holds).
            float r = std::pow(decelerationRate, dt), lambda = -std::log(decelerationRate);
            p += v * (1 - r) / lambda;
            v *= r;
            if (std::fabs(v) < stopSpeed) v = 0;
        } else {
            v = 0;
        }
    }
    if (!elastic) {
        // Hard ends: a glide stops at the edge.
        Vec2 back = Overshoot(pos - content->anchoredPosition);
        pos += back;
        if (back.x != 0) velocity_.x = 0;
        if (back.y != 0) velocity_.y = 0;
    }
    Move(pos);
}

void ScrollRect::OnDisable() {
    if (heldBy_) heldBy_->Forget(this);
    heldBy_ = nullptr;
    dragging_ = false;
    velocity_ = {};
    samples_.clear();
}

void ScrollRect::RemapReferences(const ObjectMap& map) {
    content = Remap(content, map);
    viewport = Remap(viewport, map);
}

}  // namespace host::ui
