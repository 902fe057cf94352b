/*
 * Shows the starting ground and turns the requested state into an animator trigger; object and
 * animator are each optional, and a missing one just skips its own step.
 */
#include "flow/ToggleObjects.h"

namespace plimo {

void ToggleObjects::Activate(bool, StartingPointAnimation state) {
    if (startingObj) startingObj->SetActive(true);
    PlayAnim(state);
}

void ToggleObjects::PlayAnim(StartingPointAnimation state) {
    if (!anim) return;
    switch (state) {
        case StartingPointAnimation::SCALE_UP: anim->SetTrigger(SCALE_UP_TRIGGER); break;
        case StartingPointAnimation::SCALE_DOWN: anim->SetTrigger(SCALE_DOWN_TRIGGER); break;
        case StartingPointAnimation::TRANSITION_FROM_UP_TO_DOWN: break;  // the Moon fires it when it lands
    }
}

}  // namespace plimo
