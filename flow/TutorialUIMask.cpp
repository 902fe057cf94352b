/*
 * Fades the overlay in or out around a hole placed on a target. FadeMask fixes the target and
 * direction, then Update advances progress_ and re-places the hole each frame. isMasked flips when
 * a fade completes, so the next FadeMask runs the other way.
 */
#include "flow/TutorialUIMask.h"

#include <algorithm>

#include "host/Camera.h"
#include "host/Clock.h"
#include "host/Object.h"
#include "host/ui/Ui.h"

namespace plimo {

void TutorialUIMask::FadeMask(host::Object* circlePos, bool isWorldPos) {
    if (!circlePos || isProcessing) return;
    if (prepare) prepare();
    isProcessing = true;
    target_ = circlePos;
    targetIsWorld_ = isWorldPos;
    fadingIn_ = !isMasked;
    progress_ = 0;
    object().SetActive(true);
    // Placed now, so the hole is not left at its previous spot until the next Update.
    PlaceHole();
    if (canvasGroup) canvasGroup->alpha = fadingIn_ ? 0 : MASK_ALPHA;
}

void TutorialUIMask::ResetMask() {
    isMasked = isProcessing = false;
    target_ = nullptr;
    progress_ = 0;
    if (circularMask) circularMask->anchoredPosition = {};
    if (canvasGroup) canvasGroup->alpha = 0;
}

void TutorialUIMask::PlaceHole() {
    if (!target_ || !circularMask) return;
    if (!targetIsWorld_) {
        circularMask->anchoredPosition = target_->transform().localPosition.xy();
        return;
    }
    host::Camera* cam = ctx().camera;
    if (!cam || !canvas) return;
    host::Vec2 px = cam->WorldToScreen(target_->Position().xy());
    // The floor keeps the divisions below from dividing by zero.
    float scale = std::max(canvas->ScaleFactor(), 0.001f);
    host::Rect screen = canvas->ScreenRect();
    // Screen pixels run down from the top; the overlay's units run up from its bottom.
    circularMask->anchoredPosition = {px.x / scale, (screen.h - px.y) / scale};
}

// Inverts PlaceHole's world-target mapping: at scale 2 on a 1000-pixel-high screen, pixel (300,
// 200) is stored as (150, 400) and comes back as (300, 200).
host::Vec2 TutorialUIMask::HoleScreenPoint() const {
    if (!circularMask || !canvas) return {};
    float scale = canvas->ScaleFactor();
    host::Rect screen = canvas->ScreenRect();
    return {circularMask->anchoredPosition.x * scale, screen.h - circularMask->anchoredPosition.y * scale};
}

void TutorialUIMask::Update() {
    if (!isProcessing) return;
    double dt = ctx().clock ? ctx().clock->UnscaledDeltaTime() : 0;
    // A 0.1 s frame adds 0.2; the cap makes the last step land exactly on the final alpha.
    progress_ = std::min(1.0f, progress_ + static_cast<float>(dt * FADE_SPEED));
    PlaceHole();
    if (canvasGroup) canvasGroup->alpha = MASK_ALPHA * (fadingIn_ ? progress_ : 1 - progress_);
    if (progress_ >= 1) {
        isMasked = !isMasked;
        isProcessing = false;
    }
}

}  // namespace plimo
