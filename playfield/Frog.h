#pragma once
// The frog: turns a drag into a slingshot launch (it flies opposite to the
// drag), shows the aim while the player drags, faces its flight, reacts to
// contacts, and plays its dying and stage-clear motions. The game manager owns
// the run and calls the frog's operations; the frog asks and tells the run
// through the context's RunLink.

#include <string>
#include <vector>

#include "host/Animator.h"
#include "host/Camera.h"
#include "host/Drawable.h"
#include "host/Physics.h"

namespace plimo {

class FrogFigure;
class RunLink;

class Frog : public host::Component {
public:
    enum class FrogFace { IDLE = 0, STANBY = 1, JUMPING = 2, BOUNCE = 3, DIE = 4 };

    static constexpr float FORCE_LIMIT_MIN = 0;
    static constexpr float FORCE_LIMIT_MAX = 22.5f;
    static constexpr float STARTING_FORCE_MIN = 10;   // least power of a valid launch
    static constexpr float FORCE_MULTIPLIER = 20;     // power per squared world unit of drag
    static constexpr float LOOKING_ANGLE_CONSTRAINT = 45;  // largest tilt (degrees)
    static constexpr float PERPENDICULAR_ANGLE = 90;
    static constexpr host::Vec2 VECTOR2_UP{0, 1};
    static constexpr float POINTER_LENGTH_MAX = 3;    // shaft scale at full power
    static constexpr host::Vec3 INIT_POS{0, 1.72f, 0.1f};
    static constexpr int SPECIAL_SKIN_IDX = 22;
    static constexpr const char* EFFECT_BOUNCE = "Effect_Bounce";
    static constexpr const char* EFFECT_FART = "Frog_Fart_Effect";

    static const char* FaceTrigger(FrogFace f);
    static const char* FaceName(FrogFace f);
    // "frog_00" .. "frog_09", then "frog_10" on.
    static std::string SkinName(int skinIdx);

    // ---- scene references ----
    host::Rigidbody2D* rb = nullptr;
    host::Collider2D* collider = nullptr;
    host::TrailRenderer* trail = nullptr;
    std::vector<host::Drawable*> frogRenderer;
    host::Object* frogBody = nullptr;
    host::Camera* cam = nullptr;
    host::Animator* anim = nullptr;
    FrogFigure* skm = nullptr;
    host::Object* pointer = nullptr;
    host::Object* pointerHead = nullptr;
    host::Object* pointerBody = nullptr;
    host::Object* pointerHeadPos = nullptr;
    host::Object* moonGrowPoint = nullptr;
    class CameraFollow* camFollow = nullptr;
    // Pool keys of the special skins' trails, by skin number minus SPECIAL_SKIN_IDX.
    std::vector<std::string> SPECIAL_TRAIL_NAMES;

    // ---- operations ----
    void Initialize();
    void Jump(host::Vec3 dir, float power, const host::Vec3* resetPos = nullptr);
    void ChangeFace(FrogFace state);
    void TogglePointer(bool isOn);
    void ToggleFrogAppearance(bool isOn);
    void SetFrogSkin(int skinIdx);
    void InitTrail(int skinIndex);
    void SetFrogPos(host::Vec2 pos);
    void StoreCurrVelocity();
    void RestoreVelocity();
    void ResetFiring();
    void Die();
    void RestartFrogInDeathPoint();
    void StageClear();
    void StopClearProcess();

    // ---- read by the dump and tests ----
    FrogFace currFace = FrogFace::IDLE;
    float FirePower() const { return firePower; }
    float Perc() const { return perc; }
    host::Vec3 FireDir() const { return fireDir; }
    bool IsShowingFrog() const { return isShowingFrog; }
    bool IsTouchStart() const { return isTouchStart; }
    host::Vec3 PrevVel() const { return prevVel; }
    host::Vec3 TempVelocity() const { return tempVelocity; }
    bool AppearanceShown() const;
    const std::string& CurrentSkin() const { return currentSkin_; }
    host::Object* SpecialTrail() const { return specialTrail_instant; }
    int PrevSpecialTrailIdx() const { return prevSpecialTrailIdx; }
    // The picture's turn on screen (degrees, -180 to 180; 0 upright).
    float Angle() const;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const host::Collision& c) override;

private:
    RunLink* run() const;
    bool ValidLaunch() const;
    void PlaceEffect(const char* poolKey, host::Vec2 at);
    void ClearAim();
    void HandleInput();
    void LookDirection();
    void ConstrainLookingAngle();
    void UpdatePointer();
    host::Vec2 ToWorld(host::Vec3 screen) const;
    host::Routine DieRoutine();
    host::Routine StageClearRoutine();
    host::Object* TakeSpecialTrail(int k);
    void ReleaseSpecialTrail();
    // Puts the body and the animated figure back as they stood when built:
    // the die motion leaves the figure turned over, shrunk and sunk, and no
    // later motion animates the turn back.
    void ResetPose();

    bool isTouchStart = false;
    host::Vec3 prevVel;
    host::Vec3 initMousePos, currMousePos;
    host::Vec3 tempDir, fireDir;
    host::Vec3 initScale{1, 1, 1}, newScale;
    host::Transform figureRest_;  // the animated figure's pose as built
    host::Vec3 tempVelocity, tempVelocity_normalized;
    float tempLookingAngle = 0;
    float firePower = 0;
    float perc = 0;
    float signValue = 0;
    host::Vec3 modifiedPointerScale{1, 1, 1};
    bool isShowingFrog = false;
    host::RoutineId stageClearRoutine_ = 0;
    host::Object* specialTrail_instant = nullptr;     // the pooled special trail worn now
    host::Object* specialTrailInitParent = nullptr;   // its pool folder, to hand it back
    int prevSpecialTrailIdx = -1;                     // which special trail is worn; -1 none
    std::string currentSkin_ = "frog_00";
};

}  // namespace plimo
