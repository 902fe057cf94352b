#include "playfield/CameraFollow.h"

#include "host/Camera.h"
#include "host/Clock.h"
#include "host/Screen.h"
#include "playfield/BackgroundScrollDown.h"
#include "playfield/RunLink.h"
#include "playfield/Wall.h"

namespace plimo {

void CameraFollow::Awake() {
    initPos = object().Position();
    followPos = initPos;
}

void CameraFollow::Start() {
    const host::Screen* screen = ctx().screen;
    float w = screen ? screen->width : STANDARD_SCREEN_WIDTH;
    float h = screen ? screen->height : STANDARD_SCREEN_HEIGHT;
    initPos = object().Position();
    followPos = {0, 0, initPos.z};
    followOffset_Height = 4;
    // The hazard line waits just below the view.
    if (auto* cam = object().GetComponent<host::Camera>(); cam && deadLine)
        deadLine->transform().localPosition = {0, -(cam->orthographicSize + 1.65f), deadLine->transform().localPosition.z};
    if (h / w > static_cast<float>(STANDARD_SCREEN_HEIGHT) / STANDARD_SCREEN_WIDTH) {
        // A tall phone: the frog's side of the view is leaned into, by the margin
        // a 16:9 picture would hide (in reference pixels at 100 per unit).
        isHorizontalMove = true;
        float d = (STANDARD_SCREEN_HEIGHT / h) * w / 2;
        followOffset_Width = (540 - d) / 100;
        return;
    }
    if (IsTabletShape(static_cast<int>(w), static_cast<int>(h))) {
        // Tablets aim just above the frog. The view keeps the reference
        // height: a screen wider than 9:16 then shows the whole course with
        // both walls inside the picture, where shrinking the view (as a
        // tablet rule once did) cut the patterns off at the sides and lifted
        // the hazard line over the resting frog. The shape decides, not the
        // pixels: a 16:9 phone of any size sees as far ahead as 1080 x 1920.
        if (RunLink* run = ctx().slots.Get<RunLink>()) run->TabletScreen();
        followOffset_Height = 1;
        if (wall) wall->OnDeviceTablet();
    }
    isHorizontalMove = false;
}

void CameraFollow::Initialize() {
    object().SetPosition(initPos);
    isFollowing = true;
    followPos = initPos;
}

void CameraFollow::FixedUpdate() {
    RunLink* run = ctx().slots.Get<RunLink>();
    if (!run || !target || !isFollowing) return;
    PlayerState s = run->RunState();
    if (s != PlayerState::PLAYING && s != PlayerState::STAGECLEAR) return;
    host::Vec3 cam = object().Position();
    host::Vec3 frog = target->Position();
    // The follow point only rises: a falling frog never pulls the view down.
    if (cam.y < frog.y + followOffset_Height) followPos.y = frog.y + followOffset_Height;
    if (isHorizontalMove) {
        if (frog.x < 0) followPos.x = -followOffset_Width;
        else if (frog.x > 0) followPos.x = followOffset_Width;
    }
    object().SetPosition(host::Lerp(cam, followPos, damping * ctx().clock->DeltaTime()));
}

void CameraFollow::SetCamPos(host::Vec2 pos) {
    // The camera keeps its offset to the follow point when the frog moves to the next floor.
    host::Vec3 p = object().Position();
    p.y += pos.y - followPos.y;
    object().SetPosition(p);
    followPos.y = pos.y;
}

void CameraFollow::PlaceAt(host::Vec3 pos) {
    object().SetPosition(pos);
    followPos = {followPos.x, pos.y, followPos.z};
}

void CameraFollow::PlayEndingScene() { StartRoutine(EndingSceneProcess()); }

host::Routine CameraFollow::EndingSceneProcess() {
    if (scroll) scroll->ResetParent();
    isFollowing = false;
    host::Vec3 from = object().Position();
    host::Vec3 to{0, from.y + 50, from.z};
    if (RunLink* run = ctx().slots.Get<RunLink>()) run->CueMoon(MoonAnimation::GROW);
    float t = 0;
    for (;;) {
        if (t >= 0.2f) co_return;
        t += 0.25f * ctx().clock->DeltaTime();
        object().SetPosition(host::Lerp(from, to, std::min(1.0f, t / 0.2f)));
        co_await host::NextFrame();
    }
}

}  // namespace plimo
