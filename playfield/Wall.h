#pragma once
// The pair of side walls: they follow the camera so the frog always bounces
// back into view. On a screen wider than the course they are drawn, so the
// frog is seen to bounce off something.

#include "host/Component.h"
#include "host/Drawable.h"

namespace plimo {

class Wall : public host::Component {
public:
    // Half the width between the walls' inner faces (world units): every
    // pattern is laid out for 10.8 units, the width of the reference view.
    static constexpr float COURSE_HALF_WIDTH = 5.4f;

    host::Object* cam = nullptr;  // the main camera's object

    void FixedUpdate() override;
    // Puts the inner faces of both walls on the course's edges, which on a
    // 9:16 screen are the screen's edges (called by the camera set-up on
    // screens whose shape differs from the reference). A wider view keeps
    // them there: the patterns expect them at the course, not at the glass.
    void OnDeviceTablet();
};

// The visible face of the walls: one picture of a wall's height repeated up
// the view on both sides, fixed to the world so it slides past as the
// camera climbs (the wall object itself rides with the camera).
class WallFace : public host::Drawable {
public:
    host::Object* cam = nullptr;
    host::TexturePtr texture;  // the right-hand wall; the left one is its mirror
    float width = 1;           // (world units, outward from the course's edge)
    float tileHeight = 4;      // (world units a picture covers)
    float viewHalfHeight = 9.6f;
    host::Color tint;          // the theme's light on the earth

    void Draw(host::Renderer& r) override;
};

}  // namespace plimo
