// Stage theming: the colours of each five stages, the fish that swim across
// the sky during a run and the bubbles rising behind the course.

#include "flow/GameManager.h"
#include "host/Camera.h"
#include "host/Clock.h"
#include "host/Log.h"
#include "host/Particles.h"
#include "host/Random.h"
#include "playfield/CameraFollow.h"
#include "playfield/Fish.h"
#include "playfield/ObjectPoolManager.h"
#include "playfield/ThemedScenery.h"

namespace plimo {

float GameManager::GoalLineHeight() const { return GoalLine() ? GoalLine()->Position().y : 1e9f; }

void GameManager::SetStageColor(int idx) {
    if (isEditMode) return;
    if (scenery) scenery->Apply(stageColors, idx);
}

void GameManager::ResetFishes() {
    ObjectPoolManager* pool = ctx().slots.Get<ObjectPoolManager>();
    for (host::Object* f : fishes)
        if (f && f->ActiveSelf()) {
            if (auto* fish = f->GetComponent<Fish>()) fish->onSwimEnd = nullptr;
            if (pool) pool->Free(f);
        }
    fishCount = 0;
    fishes.clear();
}

void GameManager::SetBubble(bool on) {
    if (isEditMode || !bubble) return;
    if (on && !bubble->IsPlaying()) bubble->Play();
    else if (!on && bubble->IsPlaying()) bubble->Stop();
}

host::Routine GameManager::FishSpawner() {
    ObjectPoolManager* pool = ctx().slots.Get<ObjectPoolManager>();
    for (;;) {
        PlayerState st = playerState();
        if ((st == PlayerState::READY || st == PlayerState::PLAYING) && fishCount < FISH_COUNT_MAX && pool &&
            !fishNames.empty() && cam) {
            float s = ctx().random->Range(0, 2) == 0 ? -1.0f : 1.0f;
            const host::Camera* c = ctx().camera;
            // The view as it is: a screen wider than 9:16 shows more sky at
            // the sides, and a fish must start beyond what the player sees.
            float H = c ? c->orthographicSize : screenHeightHalf;
            float W = c ? c->HalfWidth() : screenWidthHalf;
            host::Vec3 cp = cam->object().Position();
            float y;
            if (st == PlayerState::PLAYING) {
                // Above the top of the view, where the frog is going.
                initPosHorizontalOffset = {0, 0, 0};
                y = cp.y + ctx().random->Range(H, H + initPosVerticalOffset);
            } else {
                initPosHorizontalOffset = {-2.5f, 0, 0};
                y = cp.y + ctx().random->Range(0.0f, H + initPosVerticalOffset);
            }
            float m = -initPosHorizontalOffset.x;
            float startX = cp.x - (W + m) * s;
            float endX = startX + W * s + 2.5f * DEST_POS_OFFSET * s;
            const std::string& kind = fishNames[ctx().random->Range(0, static_cast<int>(fishNames.size()))];
            host::Object* obj = pool->Get(kind);
            Fish* fish = obj ? obj->GetComponent<Fish>() : nullptr;
            if (fish) {
                obj->SetActive(true);  // a copy the pool has just made is as its template left it
                // Out of the list as it ends, so that the list holds the fish
                // swimming now and not every spawn of a long run.
                fish->onSwimEnd = [this, obj] {
                    fishCount = std::max(0, fishCount - 1);
                    std::erase(fishes, obj);
                };
                fish->StartMoving(static_cast<int>(s), {startX, y, 0}, endX, y + initPosVerticalOffset);
                fishes.push_back(obj);
                ++fishCount;
            } else if (obj) {
                pool->Free(obj);
            }
        }
        co_await host::WaitSeconds(FISH_SPAWN_INTERVAL);
    }
}

}  // namespace plimo
