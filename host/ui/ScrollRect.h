#pragma once
// A scrolling view: a content element moved under a viewport by dragging,
// with inertia after a flick and elastic edges.
//
// Set up: the viewport is an element with a RectMask (so rows outside it
// neither draw nor take taps) and a raycast target over its whole area (an
// image, transparent if need be, so a press between rows still grabs the
// list); the content is a child of it, usually anchored to the viewport's
// top (vertical) or left (horizontal) edge, as large as what it holds. Put
// the ScrollRect on the viewport or on any element above the content.
//
// How it feels: a press travelling more than `dragThreshold` becomes a drag,
// and the content then follows the pointer exactly from where it was
// pressed (the button under the finger lets go without clicking); a press
// that does not travel is a tap on whatever is under it. On release the
// velocity is measured over the last `VELOCITY_WINDOW` seconds of pointer
// samples, so a flick glides and a drag that stopped before letting go
// stays. The glide slows by `decelerationRate` per second and stops below
// `stopSpeed`. Past an end the content follows the drag at a rubber band's
// reduced rate and springs back in about `elasticity` seconds. A touch on a
// gliding list catches it: the glide stops and that touch clicks nothing.
//
// Positions are in reference units of the canvas, y up, as anchoredPosition
// is. Time is real time (unscaled), so slow motion does not slow a list.
//
// Snapping from outside (a strip of cards that settles on one): listen to
// `onEndDrag`, pick the card nearest `RestingPosition()` (where the glide
// would stop on its own), then `StopMovement()` and move the content there
// with `SetContentPosition` (a tween calling it each frame). While
// `Dragging()` is true leave the content alone; `Velocity()` tells whether a
// glide is still going (compare it with a small speed every frame to snap
// only when it has nearly stopped, the other way to snap).

#include <functional>
#include <vector>

#include "host/ui/Ui.h"

namespace host::ui {

class ScrollRect : public Cloneable<ScrollRect> {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // none: this object's own rectangle
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    bool elastic = true;
    // Share of the glide's speed left after one second.
    float decelerationRate = 0.135f;
    // Seconds the content takes, roughly, to spring back inside the view.
    float elasticity = 0.1f;
    // A glide slower than this stops (reference units per second).
    float stopSpeed = 20;
    // The fastest a flick may send the content (reference units per second).
    float maxSpeed = 12000;
    // How far a press must travel to become a drag (reference units).
    float dragThreshold = 24;
    static constexpr double VELOCITY_WINDOW = 0.1;  // (seconds of pointer samples a flick is measured over)

    // Called with the normalized position whenever the content moves.
    std::vector<std::function<void(Vec2)>> onValueChanged;
    // Called when a drag ends, with the velocity it leaves (reference units per second).
    std::vector<std::function<void(Vec2)>> onEndDrag;

    // 0 at the left or bottom end, 1 at the right or top end, per axis; 0
    // on an axis whose content fits the view.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    // The content's anchored position, set as is (past an end it springs back
    // unless the content is held there every frame).
    Vec2 ContentPosition() const { return content ? content->anchoredPosition : Vec2{}; }
    void SetContentPosition(Vec2 p);
    // Reference units per second, y up.
    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    bool Dragging() const { return dragging_; }
    // Ends a glide and a spring at once (a drag goes on).
    void StopMovement() { velocity_ = {}; }
    // Where a glide at the current velocity would come to rest, ends ignored.
    Vec2 RestingPosition() const;
    // How far the content stands past an end now (0 inside): the amount a
    // move by this much more would have to be pulled back.
    Vec2 Overshoot(Vec2 delta = {}) const;
    // The view's size in reference units.
    Vec2 ViewSize() const;

    // The canvas hands it the press (screen pixels); true when the press
    // caught a glide.
    bool Catch(Canvas* by);
    void BeginDrag(Vec2 pressAt);
    void Drag(Vec2 pointer);
    void Release();

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void RemapReferences(const ObjectMap& map) override;

private:
    struct Sample {
        double t;
        Vec2 p;  // pointer, reference units, y up
    };
    RectTransform* View() const;
    float Scale() const;
    Vec2 ToReference(Vec2 screenPx) const;
    void Move(Vec2 to);
    Vec2 MeasuredVelocity() const;
    double Now() const;

    Vec2 velocity_;
    bool dragging_ = false;
    Canvas* heldBy_ = nullptr;
    Vec2 pointerStart_, contentStart_;
    std::vector<Sample> samples_;
};

}  // namespace host::ui
