#include "playfield/CameraFollow.h"

#include "flow/GameManager.h"
#include "host/Clock.h"

namespace plimo {

void CameraFollow::Awake() {
    initPos = object().Position();
    followPos = {0, 0, initPos.z};
}

void CameraFollow::Initialize() {
    object().SetPosition(initPos);
    isFollowing = true;
    followPos = initPos;
}

void CameraFollow::FixedUpdate() {
    if (!gm || !target || !isFollowing) return;
    PlayerState s = gm->playerState();
    if (s != PlayerState::PLAYING && s != PlayerState::STAGECLEAR) return;
    host::Vec3 cam = object().Position();
    float aim = target->Position().y + followOffset_Height;
    // The follow point only rises: a falling frog never pulls the view down.
    if (cam.y < aim) followPos.y = aim;
    object().SetPosition(host::Lerp(cam, followPos, damping * ctx().clock->DeltaTime()));
}

}  // namespace plimo
