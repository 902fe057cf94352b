#pragma once
// A ring that fills once, in game time, every time its object is shown:
// from empty to full over `timeToComplete` seconds. Hiding it stops it;
// showing it again starts it from empty. It fills the radial image on its
// own object.

#include "host/ui/Ui.h"

namespace plimo {

class CiclularProgress : public host::Component {
public:
    int timeToComplete = 3;  // (game seconds)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // How far the ring has filled, 0 to 1 (past 1 on the frame it completed).
    float Progress() const { return progress_; }
    bool Running() const { return routine_ != 0; }

private:
    host::Routine RadialProgress();
    host::ui::Image* ring_ = nullptr;
    float progress_ = 0;
    host::RoutineId routine_ = 0;
};

}  // namespace plimo
