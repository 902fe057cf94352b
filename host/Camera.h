#pragma once
// The orthographic play camera: its object's position is the view centre and
// `orthographicSize` is half the view's height in world units.

#include "host/Component.h"
#include "host/Renderer.h"

namespace host {

class Camera : public Component {
public:
    float orthographicSize = 9.6f;  // (world units, half the view height)
    Color backgroundColor{0.55f, 0.8f, 0.95f, 1};
    bool clearBackground = true;  // off when a backdrop covers the whole view
    // Applied to the world's picture before any interface is drawn over it.
    PostBlur blur;
    // The replay recorder on this camera's object, if any (it sets itself).
    class GifRecorder* recorder = nullptr;

    float Aspect() const;                 // width / height of the screen
    float HalfWidth() const { return orthographicSize * Aspect(); }
    // Screen pixels (origin top-left) to world units at depth 0, and back.
    Vec2 ScreenToWorld(Vec2 px) const;
    Vec2 WorldToScreen(Vec2 world) const;
};

}  // namespace host
