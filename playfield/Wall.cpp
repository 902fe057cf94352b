#include "playfield/Wall.h"

#include <cmath>
#include <vector>

#include "host/Camera.h"
#include "host/Physics.h"

namespace plimo {

void Wall::FixedUpdate() {
    if (cam) object().SetPosition({0, cam->Position().y, 0});
}

void Wall::OnDeviceTablet() {
    std::vector<host::BoxCollider2D*> boxes;
    object().GetComponentsInChildren(boxes, true);
    auto* camera = cam ? cam->GetComponent<host::Camera>() : nullptr;
    if (boxes.size() < 2 || !camera) return;
    float a = std::abs(boxes[0]->size.x * boxes[0]->object().LossyScale().x) / 2 + camera->HalfWidth();
    boxes[0]->SetOffset({-a, 0});
    boxes[1]->SetOffset({a, 0});
}

}  // namespace plimo
