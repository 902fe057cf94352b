#pragma once
// The play camera rises after the frog and never moves down during play.

#include "host/Component.h"

namespace plimo {

class GameManager;

class CameraFollow : public host::Component {
public:
    host::Object* target = nullptr;  // the frog
    GameManager* gm = nullptr;
    float damping = 4.0f;               // follow stiffness (1/s)
    float followOffset_Height = 4;      // how far above the frog the camera aims (world units)

    float InitPos_Y() const { return initPos.y; }
    host::Vec3 InitPos() const { return initPos; }
    host::Vec3 FollowPos() const { return followPos; }

    void Initialize();
    void Awake() override;
    void FixedUpdate() override;

private:
    host::Vec3 initPos;
    host::Vec3 followPos;
    bool isFollowing = true;
};

}  // namespace plimo
