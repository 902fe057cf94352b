#pragma once
// The line across the top of a stage: crossing it clears the stage, or in
// endless mode starts the next floor.

#include "host/Animator.h"
#include "host/Component.h"

namespace plimo {

class GoalLine : public host::Component {
public:
    host::Object* lineEffect = nullptr;
    host::Animator* lineAnim = nullptr;

    void OnTriggerEnter(host::Collider2D& other) override;
};

}  // namespace plimo
