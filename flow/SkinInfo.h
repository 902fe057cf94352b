#pragma once
// One frog on the skin shop's strip: its picture, grey until the skin is
// bought, and the padlock over it that bursts open when the skin is unlocked.

#include "host/Component.h"
#include "host/ui/Ui.h"
#include "progression/SkinData.h"

namespace plimo {

class GameManager;

class SkinInfo : public host::Component {
public:
    SkinData skin;
    host::ui::Image* skelRd = nullptr;  // the frog's picture
    host::Object* lockAnim = nullptr;   // the padlock over it

    static constexpr float ORIGIN_COLOR_VALUE = 1;
    static constexpr float GRAY_SCALE_VALUE = 0.35f;
    static constexpr const char* UNLOCK_NAME = "unlock";
    // The padlock's burst: a shake, then it swells and fades (seconds, real time).
    static constexpr float UNLOCK_SECONDS = 0.7f;

    bool IsPurchased() const { return isPurchased; }
    // Bought when owned, or the stage-clear skin once it was won there.
    void UpdateSkinColor(const GameManager& gm, bool stageClearRewardSkinWon);
    void UpdateLockState();
    void Unlock();
    bool IsUnlockComplete() const { return unlockT_ >= UNLOCK_SECONDS; }
    // The centred frog is drawn over its neighbours.
    void SetLayerOnTopOrDown(bool top);

    void Update() override;

private:
    bool isPurchased = false;
    float unlockT_ = -1;  // < 0: not unlocking
};

}  // namespace plimo
