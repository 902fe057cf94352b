#pragma once
// The tutorials' spotlight: a dark overlay over the screen with a round hole
// on what the player should look at. Every FadeMask toggles it: it fades in
// with the hole on the target, or out, over half a second of real time (the
// run may be in slow motion or frozen meanwhile). The hole follows its
// target every frame of the fade, so a world target that moves is followed.

#include <functional>

#include "host/Component.h"
#include "host/Math.h"

namespace host {
class Camera;
namespace ui {
class RectTransform;
class CanvasGroup;
class Canvas;
}  // namespace ui
}  // namespace host

namespace plimo {

class TutorialUIMask : public host::Component {
public:
    static constexpr float MASK_ALPHA = 0.75f;
    static constexpr float FADE_SPEED = 2;  // progress per real second

    host::ui::Canvas* canvas = nullptr;                 // where screen pixels become the overlay's units
    host::ui::RectTransform* baseRectTransform = nullptr;  // the overlay's area
    host::ui::RectTransform* circularMask = nullptr;     // the hole, anchored at the area's bottom left
    host::ui::CanvasGroup* canvasGroup = nullptr;        // the overlay's alpha
    // Makes the overlay's picture the first time it fades in.
    std::function<void()> prepare;
    bool isMasked = false;
    bool isProcessing = false;

    // Fades in on `circlePos` (a world position, or a local one of the
    // overlay) or out; ignored without a target or while a fade runs.
    void FadeMask(host::Object* circlePos, bool isWorldPos);
    bool IsFadeInAvailable() const { return !isMasked && !isProcessing; }
    // Hidden at once. A fade on its way is stopped too: left running it
    // would bring the overlay back after the reset.
    void ResetMask();
    // The hole's centre in screen pixels (origin top-left).
    host::Vec2 HoleScreenPoint() const;

    void Update() override;

private:
    void PlaceHole();
    host::Object* target_ = nullptr;
    bool targetIsWorld_ = false;
    bool fadingIn_ = false;
    float progress_ = 0;
};

}  // namespace plimo
