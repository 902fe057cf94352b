#pragma once
// The pair of side walls: they follow the camera so the frog always bounces
// back into view.

#include "host/Component.h"

namespace plimo {

class Wall : public host::Component {
public:
    host::Object* cam = nullptr;  // the main camera's object

    void FixedUpdate() override;
    // Puts the inner faces of both walls exactly on the screen edges (called
    // by the camera set-up on screens whose view width differs from the reference).
    void OnDeviceTablet();
};

}  // namespace plimo
