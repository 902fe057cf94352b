#include "host/Tween.h"

#include <algorithm>

#include "host/Clock.h"
#include "host/Drawable.h"
#include "host/Scene.h"
#include "host/ui/Ui.h"

namespace host {

namespace {

// Sits on every object a step targets; its token expires when the object (and
// with it every component a step writes) is freed, which is the weak handle
// the steps check. A copied object gets a token of its own.
class TweenLife final : public Cloneable<TweenLife> {
public:
    TweenLife() = default;
    TweenLife(const TweenLife& o) : Cloneable<TweenLife>(o) {}
    std::shared_ptr<char> token = std::make_shared<char>(0);
};

// Passes one tick may run through; only a sequence far shorter than a frame
// gets near it, and the rest of that frame's time is dropped.
constexpr int MAX_PASSES_PER_TICK = 1000;
// A pass this close to its end counts as ended (float sums of frame times).
constexpr float END_TOLERANCE = 1e-5f;

}  // namespace

float EaseValue(TweenEase ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case TweenEase::LINEAR: return t;
        case TweenEase::SMOOTHERSTEP: return Smootherstep(t);
        case TweenEase::OUT_SINE: return t >= 1 ? 1 : EaseOutSine(t);
        case TweenEase::IN_SINE: return t >= 1 ? 1 : 1 - std::cos(t * PI / 2);
        case TweenEase::OUT_BACK: {
            // Overshoots by about a tenth and settles (as the animator's "back").
            constexpr float c = 1.70158f;
            float v = t - 1;
            return 1 + (c + 1) * v * v * v + c * v * v;
        }
        case TweenEase::OUT_BOUNCE: {
            // Lands, hops twice lower and rests (as the animator's "bounce").
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1 / d) return n * t * t;
            if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
            if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
            if (t >= 1) return 1;
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
        case TweenEase::IN_OUT_QUAD: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

// --- Steps ---

TweenStep::TweenStep(Kind kind, float duration, Object& object, void* target, Vec3 arg)
    : kind_(kind), duration_(duration > 0 ? duration : 0), arg_(arg) {
    bound_ = true;
    // A target already on its way out is never touched (and gets no token).
    if (object.IsDestroyed()) return;
    TweenLife* life = object.GetComponent<TweenLife>();
    if (!life) life = &object.AddComponent<TweenLife>();
    life_ = life->token;
    object_ = &object;
    target_ = target;
}

bool TweenStep::Alive() const { return object_ && !life_.expired() && !object_->IsDestroyed(); }

TweenStep Tween::Move(ui::RectTransform& rt, Vec2 to, float d) {
    return {TweenStep::Kind::ANCHORED, d, rt.object(), &rt, Vec3(to)};
}
TweenStep Tween::MoveFrom(ui::RectTransform& rt, Vec2 from, float d) {
    return {TweenStep::Kind::ANCHORED_FROM, d, rt.object(), &rt, Vec3(from)};
}
TweenStep Tween::MoveLocal(Object& o, Vec3 to, float d) {
    return {TweenStep::Kind::LOCAL_POSITION, d, o, &o.transform(), to};
}
TweenStep Tween::Scale(Object& o, float to, float d) { return Scale(o, Vec2{to, to}, d); }
TweenStep Tween::Scale(Object& o, Vec2 to, float d) {
    return {TweenStep::Kind::SCALE, d, o, &o.transform(), Vec3(to)};
}
TweenStep Tween::RotateTo(Object& o, float deg, float d) {
    return {TweenStep::Kind::ROTATE_TO, d, o, &o.transform(), {deg, 0}};
}
TweenStep Tween::RotateBy(Object& o, float deg, float d) {
    return {TweenStep::Kind::ROTATE_BY, d, o, &o.transform(), {deg, 0}};
}
TweenStep Tween::Fade(ui::CanvasGroup& g, float a, float d) {
    return {TweenStep::Kind::GROUP_ALPHA, d, g.object(), &g, {a, 0}};
}
TweenStep Tween::Fade(ui::Graphic& g, float a, float d) {
    return {TweenStep::Kind::GRAPHIC_ALPHA, d, g.object(), &g, {a, 0}};
}
TweenStep Tween::Fade(SpriteRenderer& s, float a, float d) {
    return {TweenStep::Kind::SPRITE_ALPHA, d, s.object(), &s, {a, 0}};
}
TweenStep Tween::Interval(float d) { return {TweenStep::Kind::INTERVAL, d}; }
TweenStep Tween::Call(std::function<void()> fn) {
    TweenStep s(TweenStep::Kind::CALL, 0);
    s.fn_ = std::move(fn);
    return s;
}
TweenStep Tween::Set(TweenStep step) {
    step.duration_ = 0;
    return step;
}

// --- The sequence ---

struct TweenSequence {
    std::vector<TweenStep> steps;  // by start time; equal starts in the order added
    float duration = 0;            // of one pass
    float lastStart = 0;           // where a Join goes
    std::function<void()> onComplete;
    int loops = 1;                 // passes in all; -1 endless
    LoopMode mode = LoopMode::RESTART;
    bool realTime = false;
    bool autoKill = true;
    bool playing = true;
    bool killed = false;
    bool complete = false;
    bool passStarted = false;  // the current pass has applied its start
    int loop = 0;              // index of the current pass
    float progress = 0;        // seconds into the current pass, in its direction
    float elapsed = 0;
    uint32_t epoch = 0;        // bumped by Kill/Restart/Complete: a sweep in progress stops

    bool Forward(int pass) const { return mode != LoopMode::YOYO || pass % 2 == 0; }

    void Add(float start, TweenStep step) {
        start = std::max(0.0f, start);
        step.start_ = start;
        duration = std::max(duration, start + step.duration_);
        if (step.kind_ == TweenStep::Kind::INTERVAL) return;
        auto at = std::upper_bound(steps.begin(), steps.end(), start,
                                   [](float t, const TweenStep& s) { return t < s.start_; });
        steps.insert(at, std::move(step));
    }

    static Vec3 Current(const TweenStep& s) {
        using K = TweenStep::Kind;
        switch (s.kind_) {
            case K::ANCHORED:
            case K::ANCHORED_FROM: return Vec3(static_cast<ui::RectTransform*>(s.target_)->anchoredPosition);
            case K::LOCAL_POSITION: return static_cast<Transform*>(s.target_)->localPosition;
            case K::SCALE: return static_cast<Transform*>(s.target_)->localScale;
            case K::ROTATE_TO:
            case K::ROTATE_BY: return {static_cast<Transform*>(s.target_)->localRotation, 0};
            case K::GROUP_ALPHA: return {static_cast<ui::CanvasGroup*>(s.target_)->alpha, 0};
            case K::GRAPHIC_ALPHA: return {static_cast<ui::Graphic*>(s.target_)->color.a, 0};
            case K::SPRITE_ALPHA: return {static_cast<SpriteRenderer*>(s.target_)->color.a, 0};
            default: return {};
        }
    }

    static void Write(const TweenStep& s, Vec3 v) {
        using K = TweenStep::Kind;
        switch (s.kind_) {
            case K::ANCHORED:
            case K::ANCHORED_FROM: static_cast<ui::RectTransform*>(s.target_)->anchoredPosition = v.xy(); break;
            case K::LOCAL_POSITION: static_cast<Transform*>(s.target_)->localPosition = v; break;
            case K::SCALE: {
                Vec3& sc = static_cast<Transform*>(s.target_)->localScale;
                sc.x = v.x;
                sc.y = v.y;
                break;
            }
            case K::ROTATE_TO:
            case K::ROTATE_BY: static_cast<Transform*>(s.target_)->localRotation = v.x; break;
            case K::GROUP_ALPHA: static_cast<ui::CanvasGroup*>(s.target_)->alpha = v.x; break;
            case K::GRAPHIC_ALPHA: static_cast<ui::Graphic*>(s.target_)->color.a = v.x; break;
            case K::SPRITE_ALPHA: static_cast<SpriteRenderer*>(s.target_)->color.a = v.x; break;
            default: break;
        }
    }

    static void Capture(TweenStep& s) {
        using K = TweenStep::Kind;
        Vec3 now = Current(s);
        s.captured_ = true;
        switch (s.kind_) {
            case K::ANCHORED_FROM: s.from_ = s.arg_; s.to_ = now; break;
            case K::ROTATE_BY: s.from_ = now; s.to_ = {now.x + s.arg_.x, 0}; break;
            case K::SCALE: s.from_ = now; s.to_ = {s.arg_.x, s.arg_.y, now.z}; break;
            default: s.from_ = now; s.to_ = s.arg_; break;
        }
    }

    // The step's value with the playhead at `pos` (seconds into the pass).
    static void ApplyAt(TweenStep& s, float pos) {
        if (!s.Alive()) return;
        if (!s.captured_) Capture(s);
        float u = s.duration_ > 0 ? Clamp01((pos - s.start_) / s.duration_) : (pos >= s.start_ ? 1.0f : 0.0f);
        // The ends are written exactly, so a step lands on its target.
        if (u >= 1) Write(s, s.to_);
        else if (u <= 0) Write(s, s.from_);
        else Write(s, Lerp(s.from_, s.to_, EaseValue(s.ease_, u)));
    }

    // Every captured step back to its value at `pos` (0 or the end), callbacks
    // silent: the jump of a restart loop, Restart, and Complete's last leg.
    void Jump(float pos) {
        if (pos <= 0) {
            for (auto it = steps.rbegin(); it != steps.rend(); ++it)
                if (it->captured_ && it->kind_ != TweenStep::Kind::CALL) ApplyAt(*it, 0);
        } else {
            for (TweenStep& s : steps)
                if (s.kind_ != TweenStep::Kind::CALL) ApplyAt(s, pos);
        }
    }

    // Moves the playhead from progress `a` to `b` of the current pass and
    // applies what it crosses; `inclusive` also takes what sits exactly at `a`
    // (the pass's start). False if a callback killed, restarted or completed
    // the sequence, which then must not be touched further in this tick.
    bool Sweep(float a, float b, bool inclusive) {
        uint32_t ep = epoch;
        bool fwd = Forward(loop);
        auto call = [&](TweenStep& s) {
            // The playhead stands at the callback while it runs, so a Complete
            // from inside it carries on from here.
            progress = fwd ? s.start_ : duration - s.start_;
            if (s.fn_) s.fn_();
            return !killed && epoch == ep;
        };
        if (fwd) {
            for (size_t i = 0; i < steps.size(); ++i) {
                TweenStep& s = steps[i];
                float e = s.start_ + s.duration_;
                if (s.start_ > b || e < a || (e == a && !inclusive)) continue;
                if (s.kind_ == TweenStep::Kind::CALL) {
                    if (!call(s)) return false;
                } else {
                    ApplyAt(s, b);
                }
            }
        } else {
            float pa = duration - a, pb = duration - b;  // pa >= pb
            for (size_t i = steps.size(); i-- > 0;) {
                TweenStep& s = steps[i];
                float e = s.start_ + s.duration_;
                if (e < pb || s.start_ > pa || (s.start_ == pa && !inclusive)) continue;
                if (s.kind_ == TweenStep::Kind::CALL) {
                    if (!call(s)) return false;
                } else {
                    ApplyAt(s, pb);
                }
            }
        }
        progress = b;
        return true;
    }

    void Finish() {
        complete = true;
        playing = false;
        if (autoKill) killed = true;
        ++epoch;
        if (onComplete) {
            auto fn = onComplete;  // the callback may replace it
            fn();
        }
    }

    void Advance(float dt) {
        if (killed || complete || !playing) return;
        float remaining = std::max(0.0f, dt);
        for (int passes = 0; passes < MAX_PASSES_PER_TICK; ++passes) {
            bool inclusive = !passStarted;
            passStarted = true;
            float a = progress;
            float room = duration - a;
            bool ends = remaining >= room - END_TOLERANCE;
            float take = ends ? room : remaining;
            remaining = std::max(0.0f, remaining - take);
            elapsed += take;
            if (!Sweep(a, ends ? duration : a + take, inclusive)) return;
            if (progress < duration || !playing) return;
            // The pass ended.
            ++loop;
            if (loops >= 0 && loop >= loops) {
                Finish();
                return;
            }
            if (mode == LoopMode::RESTART) Jump(0);
            progress = 0;
            passStarted = false;
            if (duration <= 0) return;  // an empty pass: one a tick
        }
    }

    void Complete() {
        if (killed || complete) return;
        ++epoch;
        uint32_t ep = epoch;
        bool inclusive = !passStarted;
        passStarted = true;
        float a = progress;
        elapsed += duration - a;
        if (!Sweep(a, duration, inclusive) || epoch != ep) return;
        int last = loops < 0 ? loop : loops - 1;
        if (Forward(last) != Forward(loop)) Jump(Forward(last) ? duration : 0);
        if (loops >= 0) elapsed = duration * static_cast<float>(loops);
        loop = last + 1;
        Finish();
    }

    void Restart() {
        if (killed) return;
        ++epoch;
        Jump(0);
        loop = 0;
        progress = 0;
        elapsed = 0;
        passStarted = false;
        complete = false;
        playing = true;
    }

    bool Touches(const Object& o) const {
        for (const TweenStep& s : steps)
            if (s.object_ == &o && s.Alive()) return true;
        return false;
    }
};

// --- Handle ---

TweenSequence* Tween::Get() const {
    TweenSequence* s = seq_.lock().get();  // the Tweener keeps it alive
    return s && !s->killed ? s : nullptr;
}

Tween& Tween::Append(TweenStep step) {
    if (auto* s = Get()) {
        s->lastStart = s->duration;
        s->Add(s->duration, std::move(step));
    }
    return *this;
}
Tween& Tween::Join(TweenStep step) {
    if (auto* s = Get()) s->Add(s->lastStart, std::move(step));
    return *this;
}
Tween& Tween::Insert(float atTime, TweenStep step) {
    if (auto* s = Get()) {
        s->lastStart = std::max(0.0f, atTime);
        s->Add(atTime, std::move(step));
    }
    return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
    if (auto* s = Get()) s->realTime = realTime;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopMode mode) {
    if (auto* s = Get()) {
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->mode = mode;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* s = Get()) s->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* s = Get()) s->autoKill = autoKill;
    return *this;
}
Tween& Tween::Play() {
    if (auto* s = Get(); s && !s->complete) s->playing = true;
    return *this;
}
Tween& Tween::Pause() {
    if (auto* s = Get()) s->playing = false;
    return *this;
}
Tween& Tween::Restart() {
    if (auto* s = Get()) s->Restart();
    return *this;
}
void Tween::Kill() {
    if (auto* s = Get()) {
        s->killed = true;
        s->playing = false;
        ++s->epoch;
    }
}
void Tween::Complete() {
    if (auto* s = Get()) s->Complete();
}
bool Tween::IsActive() const { return Get() != nullptr; }
bool Tween::IsPlaying() const {
    auto* s = Get();
    return s && s->playing && !s->complete;
}
bool Tween::IsComplete() const {
    auto* s = Get();
    return s && s->complete;
}
float Tween::Elapsed() const {
    auto* s = Get();
    return s ? s->elapsed : 0;
}
float Tween::Duration() const {
    auto* s = Get();
    return s ? s->duration : 0;
}
int Tween::CompletedLoops() const {
    auto* s = Get();
    return s ? s->loop : 0;
}

// --- Tweener ---

Tweener::Tweener() = default;
Tweener::~Tweener() = default;

Tween Tweener::Sequence() {
    sequences_.push_back(std::make_shared<TweenSequence>());
    return Tween(sequences_.back());
}

void Tweener::KillAll() {
    for (auto& s : sequences_) {
        s->killed = true;
        ++s->epoch;
    }
}

int Tweener::Kill(const Object& target) {
    int n = 0;
    for (auto& s : sequences_)
        if (!s->killed && s->Touches(target)) {
            s->killed = true;
            ++s->epoch;
            ++n;
        }
    return n;
}

int Tweener::ActiveCount() const {
    int n = 0;
    for (auto& s : sequences_) n += s->killed ? 0 : 1;
    return n;
}

void Tweener::Update() {
    const Clock& c = *ctx().clock;
    Advance(c.DeltaTime(), c.UnscaledDeltaTime());
}

void Tweener::Advance(float gameDt, float realDt) {
    // Sequences built during this tick (by a callback) start with the next one.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenSequence* s = sequences_[i].get();  // stays put if the vector grows
        s->Advance(s->realTime ? realDt : gameDt);
    }
    // Dropped only here, never while a sequence's callback may be running.
    std::erase_if(sequences_, [](const std::shared_ptr<TweenSequence>& s) { return s->killed; });
}

Tweener* Tweener::Find(Scene& scene) {
    for (Component* c : scene.AllComponents())
        if (auto* t = dynamic_cast<Tweener*>(c); t && !t->object().IsDestroyed()) return t;
    return nullptr;
}

}  // namespace host
