/*
 * Wall moves its object to the camera's height at each fixed step, while WallFace draws only the
 * tiles the view touches, counted from world height 0.
 */
#include "playfield/Wall.h"

#include <cmath>
#include <vector>

#include "host/Camera.h"
#include "host/Physics.h"
#include "host/Renderer.h"

namespace plimo {

void Wall::FixedUpdate() {
    if (cam) object().SetPosition({0, cam->Position().y, 0});
}

void Wall::OnDeviceTablet() {
    std::vector<host::BoxCollider2D*> boxes;
    object().GetComponentsInChildren(boxes, true);
    if (boxes.size() < 2) return;
    float a = std::abs(boxes[0]->size.x * boxes[0]->object().LossyScale().x) / 2 + COURSE_HALF_WIDTH;
    boxes[0]->SetOffset({-a, 0});
    boxes[1]->SetOffset({a, 0});
}

void WallFace::Draw(host::Renderer& r) {
    if (!cam || !texture || tileHeight <= 0) return;
    float camY = cam->Position().y;
    // The floor matters below zero: with camY 0, a half height of 9.6 and tiles of 4, k runs from
    // -3 to 2; a bare cast would turn -2.4 into -2 and leave a gap at the bottom.
    int first = static_cast<int>(std::floor((camY - viewHalfHeight) / tileHeight));
    int last = static_cast<int>(std::floor((camY + viewHalfHeight) / tileHeight));
    float x = Wall::COURSE_HALF_WIDTH + width / 2;
    for (int k = first; k <= last; ++k) {
        float y = (k + 0.5f) * tileHeight;
        r.DrawSprite(*texture, {x, y}, {width, tileHeight}, 0, false, false, tint);
        r.DrawSprite(*texture, {-x, y}, {width, tileHeight}, 0, true, false, tint);
    }
}

}  // namespace plimo
