#pragma once
// The play camera: rises after the frog and never moves down during play,
// leans towards the frog's side on screens taller than 16:9, aims closer to
// the frog on tablets, and plays the upward pan of the ending.

#include "host/Component.h"

namespace plimo {

class Wall;
class BackgroundScrollDown;

class CameraFollow : public host::Component {
public:
    static constexpr int STANDARD_SCREEN_HEIGHT = 1920;
    static constexpr int STANDARD_SCREEN_WIDTH = 1080;
    // A screen is a tablet by its shape: wider than halfway from 16:9
    // (0.5625) to 16:10 (0.625), width over height.
    static constexpr int TABLET_SHAPE_WIDTH = 19, TABLET_SHAPE_HEIGHT = 32;
    static bool IsTabletShape(int width, int height) {
        return static_cast<long long>(width) * TABLET_SHAPE_HEIGHT > static_cast<long long>(height) * TABLET_SHAPE_WIDTH;
    }

    host::Object* target = nullptr;  // the frog
    Wall* wall = nullptr;
    host::Object* deadLine = nullptr;          // the hazard line below the view
    BackgroundScrollDown* scroll = nullptr;    // on the same object
    float damping = 4.0f;                      // follow stiffness (1/s)
    float followOffset_Height = 4;             // how far above the frog the camera aims (world units)
    float followOffset_Width = 0;              // sideways lean on tall screens (world units)
    bool isHorizontalMove = false;

    float InitPos_Y() const { return initPos.y; }
    host::Vec3 InitPos() const { return initPos; }
    host::Vec3 FollowPos() const { return followPos; }
    bool IsFollowing() const { return isFollowing; }

    void Initialize();
    void SetCamPos(host::Vec2 pos);
    // Puts the camera somewhere and follows from there (a restart lower than the
    // point it had risen to must not drift back up).
    void PlaceAt(host::Vec3 pos);
    void PlayEndingScene();
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    host::Routine EndingSceneProcess();
    host::Vec3 initPos;
    host::Vec3 followPos;
    bool isFollowing = true;
};

}  // namespace plimo
