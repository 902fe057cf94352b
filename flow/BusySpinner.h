#pragma once
// Turns its object steadily while it shows: the small busy sign on the mask
// that holds the replay screen while the GIF is saved and uploaded. Real
// time, so it keeps turning whatever the game's time scale.

#include "host/Component.h"

namespace plimo {

class BusySpinner : public host::Component {
public:
    float degreesPerSecond = -300;  // clockwise
    void Update() override;
};

}  // namespace plimo
