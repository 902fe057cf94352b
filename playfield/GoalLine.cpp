#include "playfield/GoalLine.h"

#include "playfield/FrogTag.h"
#include "playfield/RunLink.h"

namespace plimo {

void GoalLine::OnTriggerEnter(host::Collider2D& other) {
    if (!IsFrog(other)) return;
    RunLink* run = ctx().slots.Get<RunLink>();
    // Only a live run in play crosses the line: a frog coming back through it
    // during the ending, or one that died in the same step, must not clear
    // (and so skip) a stage.
    if (!run || run->RunState() != PlayerState::PLAYING || run->EndingBegun() || run->RunLost()) return;
    // In endless mode the line is the way into the next floor, with no clear to show.
    bool endless = run->InEndless();
    run->FrogReachedGoal();
    if (endless) return;
    if (lineEffect) {
        host::Vec3 p = lineEffect->Position();
        lineEffect->SetPosition({other.object().Position().x, p.y, p.z});
    }
    if (lineAnim) lineAnim->SetTrigger("goal");
}

}  // namespace plimo
