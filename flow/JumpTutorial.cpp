#include "flow/JumpTutorial.h"

#include "flow/GameManager.h"
#include "flow/TutorialUIMask.h"
#include "host/Object.h"
#include "host/Physics.h"
#include "host/ui/Ui.h"
#include "playfield/Frog.h"

namespace plimo {

const char* JumpTutorial::StepName(Step s) {
    switch (s) {
        case Step::NONE: return "none";
        case Step::FLYING: return "flying";
        case Step::SHOWING: return "showing";
        case Step::AIMING: return "aiming";
    }
    return "none";
}

void JumpTutorial::TutorialJump() {
    // A new entry replaces a tutorial still on its way (its spotlight would
    // otherwise be toggled off by the second fade).
    if (Running()) {
        StopRoutine(routine_);
        Finish(false);
    }
    routine_ = StartRoutine(Run());
}

host::Routine JumpTutorial::Run() {
    step_ = Step::FLYING;
    gm->SetTutorialInputPause(true);
    SetScreenInput(false);
    co_await host::WaitUntil([this] { return gm->playerState() == PlayerState::PLAYING; });
    co_await host::WaitRealSeconds(FREEZE_DELAY);
    if (frog && frog->rb) {
        frog->rb->Sleep();
        frog->rb->SetBodyType(host::BodyType::STATIC);
        frozeFrog_ = true;
    }
    co_await host::NextFrame();
    step_ = Step::SHOWING;
    if (mask && frog && mask->IsFadeInAvailable()) mask->FadeMask(&frog->object(), true);
    ShowGuides(true);
    co_await host::WaitRealSeconds(HOLD_DELAY);
    step_ = Step::AIMING;
    gm->SetTutorialInputPause(false);
    co_await host::WaitUntil([this] { return !gm->isTutorialPause; });
    Finish(false);
}

void JumpTutorial::Update() {
    if (!Running()) return;
    PlayerState s = gm->playerState();
    if (s == PlayerState::PLAYING) {
        // The hand stays with the hanging frog as the camera settles.
        if (handMoved_ && hand && frog)
            hand->SetPosition({frog->object().Position().x + handOffset.x, frog->object().Position().y + handOffset.y,
                               hand->Position().z});
        return;
    }
    // Paused: out of the way until the resume begins it again; the frog keeps
    // hanging meanwhile. Any other state ends the run and the tutorial with it.
    bool paused = s == PlayerState::PAUSING;
    StopRoutine(routine_);
    Finish(!paused);
}

void JumpTutorial::Finish(bool releaseFrog) {
    if (mask) mask->ResetMask();
    ShowGuides(false);
    SetScreenInput(true);
    gm->SetTutorialInputPause(false);
    if (releaseFrog && frozeFrog_ && frog && frog->rb && frog->rb->bodyType() == host::BodyType::STATIC)
        frog->rb->SetBodyType(host::BodyType::DYNAMIC);
    if (!gm->isTutorialPause) frozeFrog_ = false;  // the frog's jump let it go
    step_ = Step::NONE;
}

void JumpTutorial::SetScreenInput(bool on) {
    for (host::ui::Canvas* c : screens)
        if (c) c->raycastersEnabled = on;
}

void JumpTutorial::ShowGuides(bool on) {
    if (tip) tip->SetActive(on);
    if (!hand) return;
    if (on && frog) {
        if (!handMoved_) handHome_ = hand->Position();
        handMoved_ = true;
        hand->SetPosition({frog->object().Position().x + handOffset.x, frog->object().Position().y + handOffset.y,
                           handHome_.z});
        hand->SetActive(true);
    } else if (!on && handMoved_) {
        hand->SetActive(false);
        hand->SetPosition(handHome_);  // back beside the egg for the aiming hint
        handMoved_ = false;
    }
}

}  // namespace plimo
