#pragma once
// A hazard: the frog touching it ends the run, unless the stage is already cleared.

#include "host/Component.h"

namespace plimo {

class Death : public host::Cloneable<Death> {
public:
    void OnTriggerEnter(host::Collider2D& other) override;
};

}  // namespace plimo
