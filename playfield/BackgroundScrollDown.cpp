/*
 * While switched on, each fixed step places the layers and moon from the run's scroll fraction.
 * Initialize resets that state, picks the plant pair and switches scrolling on. ResetParent
 * switches it off and detaches the layers, so Initialize must run again to put them back under
 * initParent.
 */
#include "playfield/BackgroundScrollDown.h"

#include "host/Clock.h"
#include "host/Random.h"
#include "playfield/RunLink.h"

namespace plimo {

void BackgroundScrollDown::FixedUpdate() {
    RunLink* run = ctx().slots.Get<RunLink>();
    if (!isOn || !run) return;
    progress = run->ScrollFraction();
    // With the default offsets, progress 0.5 puts the layers at y -7, -15 and -30.
    for (int i = 0; i < SCROLL_OBJECTS_COUNT; ++i)
        if (scrollObjects[i]) scrollObjects[i]->transform().localPosition = VECTOR_DOWN * (scrollOffsets[i] * progress);
    if (moon) moon->transform().localPosition = host::Lerp(MOON_INIT_POS, MOON_DEST_POS, progress);
}

void BackgroundScrollDown::Initialize(bool show) {
    for (host::Object* layer : scrollObjects)
        if (layer && layer->Parent() != initParent) layer->SetParent(initParent);
    if (moon) moon->transform().localPosition = MOON_INIT_POS;
    progress = 0;
    // A Rise still running would keep overwriting the layer positions set below.
    StopAllRoutines();
    if (show) {
        StartRoutine(Rise());
        Toggle(true, static_cast<ScrollObject>(ctx().random->Range(0, 3)));
    } else {
        for (host::Object* layer : scrollObjects)
            if (layer) layer->transform().localPosition = {};
        RunLink* run = ctx().slots.Get<RunLink>();
        // The remainder cycles the three plant types: index 4 gives 1, BG_PLANT_B. Without a run
        // it is type 0.
        Toggle(true, static_cast<ScrollObject>((run ? run->ColourSetIndex() : 0) % 3));
    }
}

host::Routine BackgroundScrollDown::Rise() {
    // After a stage clear the scenery comes back up from below.
    for (float t = 0;; ) {
        float s = host::Smootherstep(std::min(t, 1.0f));
        for (host::Object* layer : scrollObjects)
            if (layer) layer->transform().localPosition = host::Lerp(BACKGROUND_ENDING_SCENE_INIT_POS, host::Vec3{}, s);
        // Tested after placing, so the last pass, with t capped at 1, leaves the layers exactly at
        // rest.
        if (t >= 1) co_return;
        t += ctx().clock->DeltaTime();
        co_await host::NextFrame();
    }
}

void BackgroundScrollDown::Toggle(bool on, ScrollObject type) {
    isOn = on;
    if (on && type != ScrollObject::NONE) {
        int k = static_cast<int>(type);
        // Type k owns entries 2k and 2k + 1: BG_PLANT_B shows 2 and 3 and hides the others.
        for (size_t i = 0; i < scrollObjectsByType.size(); ++i)
            if (scrollObjectsByType[i]) scrollObjectsByType[i]->SetActive(i == 2u * k || i == 2u * k + 1);
        if (cloudBody) cloudBody->transform().localPosition = CLOUD_BODY_INIT_POS_INGAME;
    } else {
        for (host::Object* o : scrollObjectsByType)
            if (o) o->SetActive(false);
        if (cloudBody) cloudBody->transform().localPosition = CLOUD_BODY_INIT_POS_MAIN;
    }
}

void BackgroundScrollDown::ResetParent() {
    // The ending pan leaves the scenery where it is in the world.
    isOn = false;
    for (host::Object* layer : scrollObjects)
        if (layer) layer->SetParent(nullptr, true);
}

}  // namespace plimo
