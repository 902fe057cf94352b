#pragma once
// Tweens: short timelines of property changes for the interface and small
// effects (a button's pop, a badge's wobble, stars flying in, a panel fading).
//
// A Tweener component, on one object the game creates, ticks every sequence in
// its Update. A sequence is built through it and referred to by a Tween
// handle; a handle stays usable until its sequence is killed (by Kill, or on
// completion unless SetAutoKill(false)), after which its operations do nothing.
//
//     Tween t = tweener.Sequence()
//         .Append(Tween::Scale(button, 1.15f, 0.12f).SetEase(TweenEase::OUT_SINE))
//         .Append(Tween::Scale(button, 1.0f, 0.2f).SetEase(TweenEase::OUT_BACK))
//         .Join(Tween::Fade(badge, 1, 0.2f))
//         .AppendCallback([] { ... });
//
// Time. A sequence follows game time (the clock's DeltaTime, so slow motion
// and a time scale of 0 hold it) unless SetUpdate(true) puts it on real time.
// It plays from the Tweener's next Update after it is built; each Update
// advances it by that frame's delta time.
//
// Timeline. Append puts a step at the sequence's current end; Join starts it
// with the previous Append or Insert; Insert at a time of its own. Steps are
// applied in order of their start time, so a later step on the same property
// takes over from an earlier one where they meet. A step captures its start
// value when the playhead first reaches it (a Move to B after a Move to A
// starts from A) and keeps it for every later pass: a restart loop jumps back
// to the captured values, a yoyo pass plays the same values backwards, and
// Restart() replays them. So RotateBy(-30) in a yoyo loop swings between its
// first angle and 30 degrees below it, and an endless loop never drifts
// (a RotateBy(360) restart loop spins seamlessly). A step whose target object
// was destroyed is skipped; callbacks and the rest of the sequence run on.
//
// Callbacks run once per pass, when the playhead crosses their time (in a
// yoyo's backward pass too, in reverse order). OnComplete runs once, when the
// last pass ends or Complete() is called; an endless sequence completes only
// through Complete(), at the end of the pass it is in.

#include <functional>
#include <memory>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"

namespace host {

class SpriteRenderer;
namespace ui {
class RectTransform;
class Graphic;
class CanvasGroup;
}  // namespace ui

enum class TweenEase { LINEAR, SMOOTHERSTEP, OUT_SINE, IN_SINE, OUT_BACK, OUT_BOUNCE, IN_OUT_QUAD };
// The eased fraction of `t` (0..1): 0 at 0 and 1 at 1 for every ease; OUT_BACK
// overshoots past 1 (about 1.1) before it settles.
float EaseValue(TweenEase ease, float t);

enum class LoopMode {
    RESTART,  // every pass plays forwards, starting from the captured start values
    YOYO,     // passes alternate forwards and backwards
};

// One step of a sequence, made by the Tween:: functions below.
class TweenStep {
public:
    TweenStep& SetEase(TweenEase e) & {
        ease_ = e;
        return *this;
    }
    TweenStep&& SetEase(TweenEase e) && {
        ease_ = e;
        return std::move(*this);
    }
    float Duration() const { return duration_; }

private:
    friend class Tween;
    friend struct TweenSequence;
    enum class Kind : uint8_t {
        INTERVAL, CALL, ANCHORED, ANCHORED_FROM, LOCAL_POSITION, SCALE, ROTATE_TO, ROTATE_BY,
        GROUP_ALPHA, GRAPHIC_ALPHA, SPRITE_ALPHA
    };
    TweenStep(Kind kind, float duration) : kind_(kind), duration_(duration > 0 ? duration : 0) {}
    TweenStep(Kind kind, float duration, Object& object, void* target, Vec3 arg);
    bool Alive() const;  // a bound target that still exists

    Kind kind_;
    TweenEase ease_ = TweenEase::LINEAR;
    bool bound_ = false;     // has a target object
    bool captured_ = false;  // start value taken
    float duration_ = 0;
    float start_ = 0;        // (seconds into the pass, set when added)
    Object* object_ = nullptr;
    std::weak_ptr<char> life_;  // expires when object_ is freed
    void* target_ = nullptr;    // the component or transform written
    Vec3 arg_, from_, to_;
    std::function<void()> fn_;
};

struct TweenSequence;

// Handle to a sequence. Copyable; an empty or killed handle does nothing and
// reads as IsActive() false, Elapsed() 0. Build a sequence before it first
// plays: a step added later joins the timeline, but one already behind the
// playhead waits for the next pass.
class Tween {
public:
    Tween() = default;

    // --- Steps (durations in seconds; negative counts as 0) ---
    static TweenStep Move(ui::RectTransform& rt, Vec2 to, float duration);         // anchoredPosition
    static TweenStep MoveFrom(ui::RectTransform& rt, Vec2 from, float duration);   // from -> its current
    static TweenStep MoveLocal(Object& o, Vec3 to, float duration);                // localPosition
    static TweenStep Scale(Object& o, float to, float duration);                   // localScale x and y
    static TweenStep Scale(Object& o, Vec2 to, float duration);                    // localScale x, y (z kept)
    static TweenStep RotateTo(Object& o, float degrees, float duration);           // localRotation
    static TweenStep RotateBy(Object& o, float degrees, float duration);           // relative to its start
    static TweenStep Fade(ui::CanvasGroup& g, float alpha, float duration);        // alpha
    static TweenStep Fade(ui::Graphic& g, float alpha, float duration);            // color.a (Image, Text)
    static TweenStep Fade(SpriteRenderer& s, float alpha, float duration);         // color.a
    static TweenStep Interval(float duration);                                     // nothing, for a while
    static TweenStep Call(std::function<void()> fn);                               // runs once per pass
    static TweenStep Set(TweenStep step);  // the step's end value applied at once (duration 0)

    // --- Building (returns *this for chaining) ---
    Tween& Append(TweenStep step);                 // at the current end of the sequence
    Tween& Join(TweenStep step);                   // at the start of the previous Append/Insert
    Tween& Insert(float atTime, TweenStep step);   // at a time of its own
    Tween& AppendInterval(float seconds) { return Append(Interval(seconds)); }
    Tween& AppendCallback(std::function<void()> fn) { return Append(Call(std::move(fn))); }

    // --- Settings ---
    Tween& SetUpdate(bool realTime);                         // default false: game time
    Tween& SetLoops(int loops, LoopMode mode = LoopMode::RESTART);  // passes in all; -1 endless
    Tween& OnComplete(std::function<void()> fn);
    Tween& SetAutoKill(bool autoKill);                       // default true: killed once complete

    // --- Control ---
    Tween& Play();     // resumes a paused sequence (a complete one stays complete)
    Tween& Pause();
    Tween& Restart();  // back to its start values at once, playing from 0 with every pass ahead
    void Kill();       // stops where it is; no callbacks run
    // Jumps to the end of the last pass (of the current one when endless): the
    // current pass's callbacks not yet run run once, steps land on their final
    // values, then OnComplete.
    void Complete();

    // --- State ---
    bool IsActive() const;     // not killed
    bool IsPlaying() const;    // active, not paused, not complete
    bool IsComplete() const;
    float Elapsed() const;     // seconds played over all passes
    float Duration() const;    // seconds of one pass
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }

private:
    friend class Tweener;
    explicit Tween(std::weak_ptr<TweenSequence> s) : seq_(std::move(s)) {}
    TweenSequence* Get() const;  // null once killed
    std::weak_ptr<TweenSequence> seq_;
};

class Tweener : public Component {
public:
    Tweener();
    ~Tweener() override;

    // A new empty sequence, playing on game time from the next Update.
    Tween Sequence();
    void KillAll();
    // Kills every sequence with a step on this object; returns how many.
    int Kill(const Object& target);
    int ActiveCount() const;

    void Update() override;
    // One tick with explicit delta times (Update passes the clock's).
    void Advance(float gameDt, float realDt);

    // The scene's Tweener, or null.
    static Tweener* Find(Scene& scene);

private:
    std::vector<std::shared_ptr<TweenSequence>> sequences_;
};

}  // namespace host
