/*
 * Turns a pointer drag into an aim, the aim into an impulse on the frog's body, and the resulting
 * velocity into the way the figure faces. HandleInput fills the aim fields, UpdatePointer draws
 * the arrow from them, and Jump spends and clears them. FixedUpdate copies the body's velocity
 * into tempVelocity, which the facing code, the stored velocity and the stage-clear wait all read.
 * Initialize puts the frog back to a hidden, unsimulated start, and the first valid launch in the
 * READY state reveals it and switches its physics on. Dying and stage clear run as routines that
 * end by deactivating the frog's object.
 */
#include "playfield/Frog.h"

#include <cmath>

#include "host/Clock.h"
#include "host/Drawable.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/Timers.h"
#include "playfield/CameraFollow.h"
#include "playfield/FrogFigure.h"
#include "playfield/ObjectPoolManager.h"
#include "playfield/RunLink.h"

namespace plimo {

using host::Vec2;
using host::Vec3;

const char* Frog::FaceTrigger(FrogFace f) {
    switch (f) {
        case FrogFace::IDLE: return "idle";
        case FrogFace::STANBY: return "stanby";
        case FrogFace::JUMPING: return "jump";
        case FrogFace::BOUNCE: return "bounce";
        case FrogFace::DIE: return "die";
    }
    // Reached only by a value outside the enum, which is treated as idle.
    return "idle";
}

const char* Frog::FaceName(FrogFace f) {
    switch (f) {
        case FrogFace::IDLE: return "IDLE";
        case FrogFace::STANBY: return "STANBY";
        case FrogFace::JUMPING: return "JUMPING";
        case FrogFace::BOUNCE: return "BOUNCE";
        case FrogFace::DIE: return "DIE";
    }
    return "IDLE";
}

std::string Frog::SkinName(int skinIdx) {
    return skinIdx < 10 ? "frog_0" + std::to_string(skinIdx) : "frog_" + std::to_string(skinIdx);
}

RunLink* Frog::run() const { return ctx().slots.Get<RunLink>(); }

// Records the rest scale and pose that ResetPose, LookDirection and Initialize depend on, so it
// has to run before anything turns or scales the figure.
void Frog::Awake() {
    if (frogBody) initScale = frogBody->transform().localScale;
    if (anim) figureRest_ = anim->object().transform();
}

void Frog::ResetPose() {
    object().transform().localRotation = 0;
    if (frogBody) {
        frogBody->transform().localRotation = 0;
        frogBody->transform().localScale = initScale;
    }
    if (anim) anim->object().transform() = figureRest_;
}

// Reads the turn from the most specific picture there is: the skinned figure, else the animated
// one, else the frog's own object.
float Frog::Angle() const {
    const host::Object& picture = skm ? skm->object() : anim ? anim->object() : object();
    return host::WrapAngle(picture.Rotation());
}

// ---- input ---------------------------------------------------------------------

bool Frog::ValidLaunch() const {
    // A launch may go level or upward but not downward, and needs a power of at least 10. At 20
    // per squared unit, that is a squared drag length of 0.5, or about 0.71 world units.
    return Vec2::Dot(VECTOR2_UP, fireDir.xy()) >= 0 && firePower >= STARTING_FORCE_MIN;
}

// Zeroing initMousePos matters beyond tidiness: HandleInput takes a zero start as "no drag begun"
// and records a new one only then.
void Frog::ClearAim() {
    initMousePos = currMousePos = tempDir = fireDir = {};
    firePower = perc = 0;
}

// Without a camera the screen position is used unchanged, so drag lengths are then measured in
// screen units.
Vec2 Frog::ToWorld(Vec3 screen) const { return cam ? cam->ScreenToWorld(screen.xy()) : screen.xy(); }

void Frog::Update() { HandleInput(); }

void Frog::HandleInput() {
    RunLink* runLink = run();
    // While the run does not allow steering, input is ignored and the aim fields keep their
    // values.
    if (!runLink || !runLink->FrogMayBeSteered()) return;
    host::Input& in = *ctx().input;
    Vec3 pointerPos{in.PointerPosition(), 0};
    if (in.PointerDown()) {
        isTouchStart = true;
        if (!runLink->InAimSlowMotion() && ctx().clock->timeScale != 0) runLink->ToggleAimSlowMotion();
        // A start that is already set is kept, so a press can continue an earlier drag whose start
        // was not cleared.
        if (initMousePos == Vec3{}) initMousePos = pointerPos;
        if (pointer) pointer->SetActive(true);
        if (currFace != FrogFace::STANBY) ChangeFace(FrogFace::STANBY);
    } else if (in.Pointer() && isTouchStart) {
        currMousePos = pointerPos;
        // Start minus current makes the aim point opposite to the drag. Both points are converted
        // with the camera as it is in this frame, so a camera that moves during the drag does not
        // shift one end against the other.
        tempDir = Vec3{ToWorld(initMousePos) - ToWorld(currMousePos), 0};
        fireDir = tempDir.Normalized();
        // Power grows with the square of the drag and tops out at 22.5. A drag of 0.8 units gives
        // 0.64 * 20 = 12.8 and a perc of about 0.57; from about 1.06 units on, the power is full.
        firePower = host::Clamp(tempDir.xy().SqrLength() * FORCE_MULTIPLIER, FORCE_LIMIT_MIN, FORCE_LIMIT_MAX);
        perc = firePower / FORCE_LIMIT_MAX;
    } else if (in.PointerUp()) {
        if (pointer) pointer->SetActive(false);
        runLink->ToggleAimSlowMotion();
        if (runLink->RunState() == PlayerState::READY) {
            // From the start position a weak or downward release launches nothing: the aim is
            // cleared and the frog stays in its egg.
            if (ValidLaunch()) {
                runLink->FrogFirstFired();
                if (!isShowingFrog) {
                    isShowingFrog = true;
                    runLink->CueMoon(MoonAnimation::EGG_EXPLOSION);
                    ToggleFrogAppearance(true);
                    if (trail) trail->object().SetActive(true);
                }
                // Initialize left the body out of the simulation, so it is put back in before Jump
                // sets its velocity and adds the impulse.
                if (rb && !rb->simulated()) rb->SetSimulated(true);
                Jump(fireDir, firePower);
            }
            ClearAim();
        } else {
            if (runLink->InTutorialHold()) {
                // The tutorial hold accepts only a valid launch. Any other release drops the aim
                // and returns with the hold still on, so the player can try again.
                if (!ValidLaunch()) {
                    ClearAim();
                    isTouchStart = false;
                    return;
                }
                runLink->TutorialHoldReleased();
                if (rb) rb->SetBodyType(host::BodyType::DYNAMIC);
            }
            // In flight every release jumps, whatever its direction or power: a
            // tap without a drag stops the frog dead and lets it fall.
            Jump(fireDir, firePower);
        }
        isTouchStart = false;
    }
}

// ---- actions -------------------------------------------------------------------

void Frog::Jump(Vec3 dir, float power, const Vec3* resetPos) {
    // A dying frog cannot be launched. The return comes before anything is changed, so the aim
    // fields are left as they were.
    if (anim && anim->IsInState("die")) {
        host::Log("Jump command while playing Die Animation.");
        return;
    }
    // The old velocity is dropped first, so the impulse alone decides the new flight and jumps do
    // not add up.
    if (rb) rb->SetVelocity({});
    // Given a position, the frog is moved there at z 0 and leaves no puff; otherwise the puff is
    // placed where it jumps from.
    if (resetPos) object().SetPosition({resetPos->x, resetPos->y, 0});
    else PlaceEffect(EFFECT_FART, object().Position().xy());
    ChangeFace(FrogFace::JUMPING);
    if (RunLink* runLink = run()) runLink->PlaySound(SoundType::JUMP_0, 4);
    if (rb) rb->AddImpulse(dir.xy() * power);
    // With a key still held the drag's start survives the jump, so the next press or drag goes on
    // from it.
    if (!ctx().input->AnyKeyHeld()) initMousePos = currMousePos = {};
    tempDir = fireDir = {};
    firePower = perc = 0;
}

void Frog::ChangeFace(FrogFace state) {
    currFace = state;
    if (anim) anim->SetTrigger(FaceTrigger(state));
}

// Switching either way also resets the shaft's scale and perc, so an arrow does not reappear with
// the length of the last aim.
void Frog::TogglePointer(bool isOn) {
    if (pointer) pointer->SetActive(isOn);
    perc = 0;
    modifiedPointerScale = {1, 1, 1};
    if (pointerBody) pointerBody->transform().localScale = {1, 1, 1};
}

void Frog::ToggleFrogAppearance(bool isOn) {
    for (host::Drawable* d : frogRenderer)
        if (d) d->visible = isOn;
}

bool Frog::AppearanceShown() const {
    for (host::Drawable* d : frogRenderer)
        if (d && d->visible) return true;
    return false;
}

void Frog::SetFrogSkin(int skinIdx) {
    currentSkin_ = SkinName(skinIdx);
    if (skm) skm->SetSkin(currentSkin_);
    InitTrail(skinIdx);
}

// Called in READY, this chooses the trail for the coming run; called in DEFAULT, it hands a worn
// special trail back. In other states it only hides the trail object. That object stays inactive
// here, and the first launch turns it on.
void Frog::InitTrail(int skinIndex) {
    if (!trail) return;
    if (trail->object().ActiveSelf()) trail->object().SetActive(false);
    RunLink* runLink = run();
    if (!runLink) return;
    if (runLink->RunState() == PlayerState::READY) {
        if (skinIndex < SPECIAL_SKIN_IDX) {
            trail->emitting = true;
            trail->Clear();
            prevSpecialTrailIdx = -1;
            if (specialTrail_instant) ReleaseSpecialTrail();
            return;
        }
        trail->emitting = false;
        trail->Clear();
        // Special skins count from 22, so skin 24 wears trail 2.
        int k = skinIndex - SPECIAL_SKIN_IDX;
        if (specialTrail_instant && k == prevSpecialTrailIdx) {
            // The same special skin again: the trail it wears stays, wiped clean.
            std::vector<host::TrailRenderer*> ribbons;
            specialTrail_instant->GetComponentsInChildren(ribbons, true);
            for (host::TrailRenderer* r : ribbons) r->Clear();
            return;
        }
        // The old trail goes back before the new one is taken, because specialTrailInitParent
        // still names the old one's folder and is overwritten below.
        if (specialTrail_instant) ReleaseSpecialTrail();
        prevSpecialTrailIdx = -1;
        specialTrail_instant = TakeSpecialTrail(k);
        if (!specialTrail_instant) return;  // no such pool: the frog flies without a trail
        // Each trail goes back to its own pool's folder, so the folder is
        // remembered for every trail taken, not only the first of a run.
        specialTrailInitParent = specialTrail_instant->Parent();
        // As a child of the ordinary trail's object, the special trail follows the frog and is
        // shown and hidden together with it.
        specialTrail_instant->SetParent(&trail->object());
        specialTrail_instant->transform().localPosition = {};
        prevSpecialTrailIdx = k;
    } else if (runLink->RunState() == PlayerState::DEFAULT && specialTrail_instant) {
        ReleaseSpecialTrail();
        specialTrailInitParent = nullptr;
        prevSpecialTrailIdx = -1;
    }
}

// Returns null, with a log line, for a skin without a trail name or a pool that has none to give;
// InitTrail then leaves the frog without a trail.
host::Object* Frog::TakeSpecialTrail(int k) {
    if (k < 0 || k >= static_cast<int>(SPECIAL_TRAIL_NAMES.size())) {
        host::Log("Frog: skin ", k + SPECIAL_SKIN_IDX, " has no special trail; flying without one.");
        return nullptr;
    }
    ObjectPoolManager* pool = ctx().slots.Get<ObjectPoolManager>();
    host::Object* t = pool ? pool->Get(SPECIAL_TRAIL_NAMES[k]) : nullptr;
    if (!t) host::Log("Frog: no pool '", SPECIAL_TRAIL_NAMES[k], "' yet; this run flies without its trail.");
    return t;
}

// Needs a worn trail: the pointer is used unchecked, so callers test specialTrail_instant first.
void Frog::ReleaseSpecialTrail() {
    // The pool knows an object by its parent folder: back under it first.
    specialTrail_instant->SetParent(specialTrailInitParent);
    if (ObjectPoolManager* pool = ctx().slots.Get<ObjectPoolManager>()) pool->Free(specialTrail_instant);
    specialTrail_instant = nullptr;
}

// Only the height is taken from `pos`; x and z stay as they are. The trail is wiped and switched
// off for 0.2 game seconds so that it does not draw a streak across the jump in position.
void Frog::SetFrogPos(Vec2 pos) {
    Vec3 p = object().Position();
    object().SetPosition({p.x, pos.y, p.z});
    if (!trail) return;
    trail->Clear();
    trail->object().SetActive(false);
    host::Object* t = &trail->object();
    ctx().timers->After(0.2, [t] { t->SetActive(true); }, host::Timers::Kind::GAME);
}

// Saves the velocity seen at the last FixedUpdate, not the body's velocity at this moment.
void Frog::StoreCurrVelocity() { prevVel = tempVelocity; }

void Frog::RestoreVelocity() {
    if (rb) rb->SetVelocity(prevVel.xy());
    // The stored velocity serves once; a second restore without a new store would stop the frog.
    prevVel = {};
}

void Frog::ResetFiring() { ClearAim(); }

void Frog::Die() {
    TogglePointer(false);
    StartRoutine(DieRoutine());
}

// Holds the frog still until its die motion has played through once, then deactivates it. The
// trigger is set directly rather than through ChangeFace, so currFace keeps the face it had.
host::Routine Frog::DieRoutine() {
    if (collider) collider->SetEnabled(false);
    if (rb) rb->Sleep();
    if (anim) anim->SetTrigger("die");
    for (;;) {
        co_await host::NextFrame();
        // Anything that wakes the body during the motion would let it move again, so it is put
        // back to sleep each frame.
        if (rb && rb->IsAwake()) rb->Sleep();
        // Without its animations (a damaged content file) the frog does not wait for a die motion.
        if (!anim || !anim->controller || (anim->IsInState("die") && anim->NormalizedTime() > 1)) break;
    }
    object().SetActive(false);
}

void Frog::RestartFrogInDeathPoint() {
    if (collider) collider->SetEnabled(true);
    // It hangs where it fell, waiting for the next aim: upright, at rest.
    ResetPose();
    ChangeFace(FrogFace::IDLE);
    if (rb) rb->Sleep();
}

void Frog::StageClear() { stageClearRoutine_ = StartRoutine(StageClearRoutine()); }

// Lets the frog finish rising, or stops waiting once the Moon is ready for it, then takes it out
// of normal physics. When the Moon is ready, the frog is flown from below the camera to the Moon's
// grow point and deactivated.
host::Routine Frog::StageClearRoutine() {
    if (camFollow) camFollow->PlayEndingScene();
    RunLink* runLink = run();
    while (tempVelocity.y > 0 && !runLink->MoonAwaitsFrog()) co_await host::NextFrame();
    if (rb) {
        rb->SetBodyType(host::BodyType::KINEMATIC);
        rb->useFullKinematicContacts = true;
    }
    while (!runLink->MoonAwaitsFrog()) co_await host::NextFrame();
    float camY = cam ? cam->object().Position().y : object().Position().y;
    Vec2 start{0, camY - 10};
    Vec2 end = moonGrowPoint ? moonGrowPoint->Position().xy() : Vec2{0, camY + 10};
    float t = 0;
    for (;;) {
        if (t >= 1) {
            object().SetActive(false);
            co_return;
        }
        // At 1.75 per second the flight takes about 0.57 seconds, and the easing slows it towards
        // the end.
        t += 1.75f * ctx().clock->DeltaTime();
        Vec2 p = host::Lerp(start, end, host::EaseOutSine(t));
        object().SetPosition({p.x, p.y, 0});
        co_await host::NextFrame();
    }
}

// Ends the routine early with the same result as its normal end, an inactive frog; does nothing
// when no stage clear is running.
void Frog::StopClearProcess() {
    if (!IsRoutineRunning(stageClearRoutine_)) return;
    StopRoutine(stageClearRoutine_);
    stageClearRoutine_ = 0;
    object().SetActive(false);
}

void Frog::Initialize() {
    RunLink* runLink = run();
    InitTrail(runLink ? runLink->WornSkin() : 0);
    // A stage clear still running would go on moving the frog after the reset, so it is stopped
    // before the position is set.
    if (IsRoutineRunning(stageClearRoutine_)) StopClearProcess();
    object().SetPosition(INIT_POS);
    ResetPose();
    if (rb) {
        rb->Sleep();
        rb->SetBodyType(host::BodyType::DYNAMIC);
        // Out of the simulation the frog stays at its start until the first valid launch.
        rb->SetSimulated(false);
    }
    prevVel = initMousePos = currMousePos = tempDir = fireDir = newScale = tempVelocity = tempVelocity_normalized = {};
    isShowingFrog = isTouchStart = false;
    signValue = tempLookingAngle = firePower = perc = 0;
    if (collider) collider->SetEnabled(true);
    ToggleFrogAppearance(false);
    ChangeFace(FrogFace::IDLE);
    int skin = runLink ? runLink->WornSkin() : 0;
    // A lent skin above 0 replaces the worn one for this set-up. SetFrogSkin then runs InitTrail
    // again, so the trail matches the skin finally chosen.
    if (int lent = runLink ? runLink->TakeLentSkin() : 0; lent > 0) skin = lent;
    SetFrogSkin(skin);
    TogglePointer(true);
}

// ---- physics -------------------------------------------------------------------

void Frog::OnCollisionEnter(const host::Collision& c) {
    if (RunLink* runLink = run()) runLink->PlaySound(SoundType::BOUNCE_0, 2);
    ChangeFace(FrogFace::BOUNCE);
    if (!c.contacts.empty()) PlaceEffect(EFFECT_BOUNCE, c.contacts.front().point);
}

void Frog::PlaceEffect(const char* key, Vec2 at) {
    // No pool (not built yet, or no such effect): the puff is skipped, nothing else changes.
    ObjectPoolManager* pool = ctx().slots.Get<ObjectPoolManager>();
    if (host::Object* fx = pool ? pool->Get(key) : nullptr) fx->SetPosition({at.x, at.y, 0});
}

// The velocity is copied in every state, since storing it and the stage clear need it too, but the
// figure is turned only while PLAYING.
void Frog::FixedUpdate() {
    if (rb) tempVelocity = Vec3{rb->velocity(), 0};
    if (RunLink* runLink = run(); runLink && runLink->RunState() == PlayerState::PLAYING) {
        LookDirection();
        ConstrainLookingAngle();
    }
}

// Chooses the mirroring from the angle between the flight and straight right. A velocity of (3, 4)
// gives about 53 degrees, not above 90, so the body is mirrored to face right.
void Frog::LookDirection() {
    newScale = initScale;
    tempVelocity_normalized = tempVelocity.Normalized();
    tempLookingAngle = host::AngleBetween(tempVelocity_normalized.xy(), {1, 0});
    // The body is drawn facing left; flying rightward (or straight up or down) mirrors it.
    newScale.x = tempLookingAngle > PERPENDICULAR_ANGLE ? initScale.x : -initScale.x;
    if (frogBody) frogBody->transform().localScale = newScale;
}

// Tilts the body along its flight, by at most 45 degrees from level. It uses the direction, angle
// and mirrored scale that LookDirection has just set, so it must run after it.
void Frog::ConstrainLookingAngle() {
    Vec2 dir = tempVelocity_normalized.xy();
    signValue = -(dir.y >= 0 ? 1.0f : -1.0f);
    float sx = newScale.x >= 0 ? 1.0f : -1.0f;
    Vec2 facing = Vec2{-1, 0} * sx;
    float rot;
    // The angle runs from 0 (right) to 180 (left), so up to 45 and from 135 on the flight is
    // shallow enough to follow exactly.
    if (tempLookingAngle <= LOOKING_ANGLE_CONSTRAINT || tempLookingAngle >= 180 - LOOKING_ANGLE_CONSTRAINT) {
        rot = host::FromToAngle(facing, dir);
    } else {
        // Steeper flight is held at the limit, up or down by signValue and left or right by sx.
        // For (3, 4) signValue and sx are both -1, so the body faces right and tilts 45 degrees
        // upward instead of 53.
        Vec2 v = host::Rotate({-1, 0}, LOOKING_ANGLE_CONSTRAINT * signValue * sx) * sx;
        rot = host::FromToAngle(facing, v);
    }
    if (frogBody) frogBody->transform().localRotation = host::WrapAngle(rot);
}

// ---- aim indicator ---------------------------------------------------------------

void Frog::LateUpdate() { UpdatePointer(); }

void Frog::UpdatePointer() {
    if (!pointer || !pointer->ActiveSelf()) return;
    // The arrow waits with the egg: while a new stage is still coming in (the
    // Moon dropping to the start) there is nothing to aim from yet.
    RunLink* runLink = run();
    bool shown = !runLink || runLink->RunState() != PlayerState::READY || runLink->EggReady();
    for (host::Object* part : {pointerBody, pointerHead})
        if (auto* d = part ? part->GetComponent<host::SpriteRenderer>() : nullptr) d->visible = shown;
    Vec2 fireForce = fireDir.xy() * firePower;
    if (pointerBody) {
        // The shaft's length follows perc: a power of 11.25 is half of the limit and gives a scale
        // of 1.5 out of 3.
        Vec3 s{modifiedPointerScale.x, host::Lerp(0.0f, POINTER_LENGTH_MAX, perc), modifiedPointerScale.z};
        modifiedPointerScale.y = s.y;
        pointerBody->transform().localScale = s;
    }
    if (pointerHead && pointerHeadPos) pointerHead->SetPosition(pointerHeadPos->Position());
    // With no aim there is no direction to measure, so the arrow stands upright.
    pointer->transform().localRotation = fireForce.SqrLength() > 0 ? host::FromToAngle({0, 1}, fireForce) : 0;
    pointer->SetPosition(object().Position());
}

}  // namespace plimo
