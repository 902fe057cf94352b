/*
 * Builds a headless engine with a single frog and drives it frame by frame with queued touches.
 * The context slot holds the address of the world's own run record, so what a test sets there is
 * what a reader of the slot gets, and some notices change later answers. Each touch helper queues
 * one input and runs one frame to let it be handled.
 */
#include "support/TestRun.h"

#include "host/Drawable.h"
#include "host/Log.h"
#include "host/Physics.h"
#include "playfield/Frog.h"

namespace plimo::test {

// Handing the skin over clears it: with lentSkin at 5 the first call returns 5 and the next
// returns 0.
int TestRun::TakeLentSkin() {
    int s = lentSkin;
    lentSkin = 0;
    return s;
}

void TestRun::ToggleAimSlowMotion() {
    ++slowMotionToggles;
    slowMotion = !slowMotion;
}

void TestRun::FrogFirstFired() {
    ++firstFires;
    state = PlayerState::PLAYING;
}

void TestRun::TutorialHoldReleased() {
    ++holdReleases;
    tutorialHold = false;
}

void TestRun::FrogDied() {
    ++deaths;
    lost = true;
    state = PlayerState::GAMEOVER;
}

FieldWorld::FieldWorld() {
    host::SetLogQuiet(true);
    host::EngineOptions o;
    o.headless = true;
    o.render = false;
    o.audio = false;
    engine = std::make_unique<host::Engine>(o);
    engine->ctx.slots.Put<RunLink>(&run);
    host::Scene& s = *engine->scene;

    host::Object& frogObj = s.Create("Frog");
    frogObj.tag = "FROG";
    frogObj.SetPosition(Frog::INIT_POS);
    auto& rb = frogObj.AddComponent<host::Rigidbody2D>();
    rb.freezeRotation = true;
    rb.SetSimulated(false);
    auto& col = frogObj.AddComponent<host::CircleCollider2D>();
    col.radius = 0.5f;
    host::Object& body = frogObj.AddChild("Body");

    host::Object& pointer = s.Create("Pointer");
    host::Object& shaft = pointer.AddChild("Shaft");
    shaft.AddComponent<host::SpriteRenderer>();
    host::Object& tip = shaft.AddChild("Tip");
    tip.transform().localPosition = {0, 0.6f, 0};
    host::Object& head = pointer.AddChild("Head");
    head.AddComponent<host::SpriteRenderer>();
    pointer.SetActive(false);

    frog = &frogObj.AddComponent<Frog>();
    frog->rb = &rb;
    frog->collider = &col;
    frog->frogBody = &body;
    frog->pointer = &pointer;
    frog->pointerBody = &shaft;
    frog->pointerHeadPos = &tip;
    frog->pointerHead = &head;
    s.FinishLoading();
    Frames(1);
}

// Members are destroyed in reverse order, so run would go before engine. Dropping the scene first
// lets its objects go while the run they may point to still exists.
FieldWorld::~FieldWorld() { engine->scene.reset(); }

void FieldWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60, false);
}

void FieldWorld::Press(host::Vec2 p) {
    engine->input.QueuePress(p);
    Frames(1);
}

void FieldWorld::MoveTo(host::Vec2 p) {
    engine->input.QueueMove(p);
    Frames(1);
}

void FieldWorld::Release() {
    engine->input.QueueRelease();
    Frames(1);
}

// Takes three frames; a drag of (0, 50) moves from (300, 300) to (300, 350).
void FieldWorld::Aim(host::Vec2 drag) {
    host::Vec2 start{300, 300};
    Press(start);
    MoveTo({start.x + drag.x, start.y + drag.y});
    Release();
}

}  // namespace plimo::test
