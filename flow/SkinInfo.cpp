/*
 * Greys or lights one frog by ownership and plays its padlock's burst. UpdateSkinColor must run
 * before UpdateLockState, which reads the purchased flag it sets. Unlock only starts the timer;
 * Update then advances the burst frame by frame.
 */
#include "flow/SkinInfo.h"

#include <cmath>

#include "flow/GameManager.h"
#include "host/Clock.h"

namespace plimo {

void SkinInfo::UpdateSkinColor(const GameManager& gm, bool stageClearRewardSkinWon) {
    // The flag is only ever raised here, so a later call cannot turn the frog grey again.
    if (gm.IsInInventory(skin.skinIdx) || (skin.skinIdx == 25 && stageClearRewardSkinWon)) isPurchased = true;
    float v = isPurchased ? ORIGIN_COLOR_VALUE : GRAY_SCALE_VALUE;
    if (skelRd) skelRd->color = {v, v, v, 1};
}

void SkinInfo::UpdateLockState() {
    // A timer at zero or above means a burst has started, and hiding the padlock here would cut it
    // short.
    if (lockAnim && isPurchased && unlockT_ < 0) lockAnim->SetActive(false);
}

void SkinInfo::Unlock() {
    unlockT_ = 0;
    if (lockAnim) {
        lockAnim->SetActive(true);
        lockAnim->transform().localScale = {1, 1, 1};
    }
}

void SkinInfo::SetLayerOnTopOrDown(bool top) {
    host::Object* parent = object().Parent();
    if (!parent || !top) return;
    if (parent->Children().back() != &object()) object().SetSiblingIndex(static_cast<int>(parent->Children().size()) - 1);
}

void SkinInfo::Update() {
    if (unlockT_ < 0 || unlockT_ >= UNLOCK_SECONDS || !lockAnim) return;
    unlockT_ += ctx().clock ? ctx().clock->UnscaledDeltaTime() : 1.0f / 60;
    // A third of the time it rattles, then it swells and fades away.
    float shake = UNLOCK_SECONDS / 3;
    auto* img = lockAnim->GetComponent<host::ui::Image>();
    if (unlockT_ < shake) {
        lockAnim->transform().localRotation = 14 * std::sin(unlockT_ * 60);
    } else {
        // At 0.35 s, k is 0.25: scale 1.2, alpha 0.75. The clamp stops a long last frame
        // overshooting.
        float k = std::min(1.0f, (unlockT_ - shake) / (UNLOCK_SECONDS - shake));
        lockAnim->transform().localRotation = 0;
        float s = 1 + 0.8f * k;
        lockAnim->transform().localScale = {s, s, 1};
        if (img) img->color.a = 1 - k;
    }
    if (IsUnlockComplete()) {
        lockAnim->SetActive(false);
        lockAnim->transform().localScale = {1, 1, 1};
        if (img) img->color.a = 1;
    }
}

}  // namespace plimo
