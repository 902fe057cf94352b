#pragma once
// Two rings of the screens: the revive offer's countdown, which empties in
// real time and then dims the offer, and the stage-clear ring counting clears
// towards the video reward, with a handle riding on it.

#include "host/ui/Ui.h"

namespace plimo {

class ProgressRadial : public host::Component {
public:
    static constexpr float PERC_MAX = 1;
    float timeToComplete = 3;  // (real seconds)
    host::ui::Image* radialImg = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    host::Routine RadialProgress();
    host::RoutineId routine_ = 0;
};

class CircleProgress : public host::Component {
public:
    float progressValue = 0;
    host::ui::Image* fillImg = nullptr;
    host::ui::RectTransform* handleTrs = nullptr;

    void SetProgress(float f) { progressValue = f; }
    void SetTarget(float f) { _targetProgress = f; }
    float Target() const { return _targetProgress; }

    void Start() override;
    void Update() override;

private:
    float _targetProgress = -1;
    float _fillRadius = 0;
};

}  // namespace plimo
