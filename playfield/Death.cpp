#include "playfield/Death.h"

#include "playfield/FrogTag.h"
#include "playfield/RunLink.h"

namespace plimo {

void Death::OnTriggerEnter(host::Collider2D& other) {
    if (!IsFrog(other)) return;
    RunLink* run = ctx().slots.Get<RunLink>();
    // A hazard touched once the ending has begun is not a death.
    if (run && !run->EndingBegun()) run->FrogDied();
}

}  // namespace plimo
