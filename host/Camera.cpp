/*
 * Converts between screen pixels and world units, flipping y because pixels count downwards;
 * without a screen it assumes 1080 by 1920.
 */
#include "host/Camera.h"

#include "host/Screen.h"

namespace host {

float Camera::Aspect() const { return ctx().screen ? ctx().screen->Aspect() : 0.5625f; }

Vec2 Camera::ScreenToWorld(Vec2 px) const {
    const Screen* s = ctx().screen;
    float w = s ? s->width : 1080, h = s ? s->height : 1920;
    Vec2 c = object().Position().xy();
    // With a half height of 9.6 and 1920 pixels this is 0.01, so pixel (640, 860) lies one unit
    // right of and above the centre.
    float unitsPerPixel = 2 * orthographicSize / h;
    return {c.x + (px.x - w / 2) * unitsPerPixel, c.y + (h / 2 - px.y) * unitsPerPixel};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const Screen* s = ctx().screen;
    float w = s ? s->width : 1080, h = s ? s->height : 1920;
    Vec2 c = object().Position().xy();
    float pixelsPerUnit = h / (2 * orthographicSize);
    return {w / 2 + (world.x - c.x) * pixelsPerUnit, h / 2 - (world.y - c.y) * pixelsPerUnit};
}

}  // namespace host
