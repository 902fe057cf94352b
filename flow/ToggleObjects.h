#pragma once
// The starting point at the bottom of a stage: the ground the egg rests on.
// It pops into place when a run starts, shrinks away when a stage is cleared,
// and after a stage clear comes down from above (the Moon fires that one).

#include "host/Animator.h"

namespace plimo {

enum class StartingPointAnimation { SCALE_DOWN = 0, SCALE_UP = 1, TRANSITION_FROM_UP_TO_DOWN = 2 };

class ToggleObjects : public host::Component {
public:
    static constexpr const char* SCALE_UP_TRIGGER = "scaleup";
    static constexpr const char* SCALE_DOWN_TRIGGER = "scaledown";

    host::Object* startingObj = nullptr;
    host::Animator* anim = nullptr;

    // isScaling is kept for its callers; it changes nothing.
    void Activate(bool isScaling, StartingPointAnimation state);
    void PlayAnim(StartingPointAnimation state);
};

}  // namespace plimo
