#pragma once
// The background behind the play field: three layers that sink below the view
// as the stage is climbed (the farther, the slower), a big pale moon that comes
// down into view near the goal, a pair of plant decorations by type, and a
// cloud bank whose height tells the menus from play.

#include <array>
#include <vector>

#include "host/Component.h"

namespace plimo {

enum class ScrollObject { BG_PLANT_A = 0, BG_PLANT_B = 1, BG_PLANT_C = 2, NONE = 3 };

class BackgroundScrollDown : public host::Component {
public:
    static constexpr int SCROLL_OBJECTS_COUNT = 3;
    static constexpr host::Vec3 VECTOR_DOWN{0, -1, 0};
    static constexpr host::Vec3 CLOUD_BODY_INIT_POS_MAIN{0, -5.9f, 15};
    static constexpr host::Vec3 CLOUD_BODY_INIT_POS_INGAME{0, -3.9f, 15};
    static constexpr host::Vec3 BACKGROUND_ENDING_SCENE_INIT_POS{0, -20, 0};
    static constexpr host::Vec3 MOON_INIT_POS{0, 11, 10};
    static constexpr host::Vec3 MOON_DEST_POS{0, 9.608f, 10};

    host::Object* initParent = nullptr;
    std::array<host::Object*, SCROLL_OBJECTS_COUNT> scrollObjects{};
    // How far each layer sinks over a whole stage (world units): the near
    // plants leave the view early in the climb, the far mountains late.
    std::array<float, SCROLL_OBJECTS_COUNT> scrollOffsets{14, 30, 60};
    std::vector<host::Object*> scrollObjectsByType;  // two per plant type
    host::Object* cloudBody = nullptr;
    host::Object* moon = nullptr;

    bool IsOn() const { return isOn; }
    float Progress() const { return progress; }

    void Initialize(bool isBackgroundShowUp);
    void Toggle(bool on, ScrollObject type);
    void ResetParent();
    void FixedUpdate() override;

private:
    host::Routine Rise();
    bool isOn = false;
    float progress = 0;
};

}  // namespace plimo
