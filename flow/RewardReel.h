#pragma once
// The stage-clear reward's reel: a column of prize pictures that turns past
// a window. Its position runs from 1 down to 0 and wraps; each prize rests in
// the window's middle at its stop (60 coins at 0.25, 40 at 0.5, 30 at 0.75,
// the skin at 1), the neighbours above and below fading out.
//
// The prize is paid when the video comes back watched; the spin is the show
// of it, so cutting it short (the screen left mid-spin) loses nothing, and
// only its ending is run at once.

#include <functional>
#include <vector>

#include "host/Component.h"
#include "host/ui/Ui.h"

namespace plimo {

class RewardReel : public host::Component {
public:
    struct Item {
        host::Object* obj;
        float stop;
    };
    std::vector<Item> items;
    float itemSpacing = 250;  // reference units between neighbouring prizes
    // A prize passing the window's middle (a tick of the reel).
    std::function<void()> onTick;

    float Position() const { return position_; }
    void SetPosition(float p);
    bool Spinning() const { return spinning_; }

    // Five fast turns, two slower ones, then from 1 to `stop`; `landed` runs
    // when it stops there, `done` a moment later (or at once when cut short).
    void Spin(float stop, std::function<void()> landed, std::function<void()> done);

    void OnDisable() override;

private:
    host::Routine Run(float stop);
    void Finish();
    float position_ = 1;
    bool spinning_ = false;
    std::function<void()> landed_, done_;
};

}  // namespace plimo
