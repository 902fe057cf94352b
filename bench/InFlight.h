#pragma once
// The benches' game: made headless on stage 2 with the frog launched, and
// kept in the air and in view as a player tapping would keep it; `skin` is
// the skin it wears (22 on fly with their special trails).

#include <memory>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "host/Log.h"
#include "playfield/Frog.h"

namespace plimo::bench {

inline std::unique_ptr<Game> InFlight(bool render, int skin = 0) {
    host::SetLogQuiet(true);
    GameOptions o;
    o.headless = true;
    o.render = render;
    o.persistent = false;
    o.contentDir = PLIMO_CONTENT_DIR;
    auto g = std::make_unique<Game>(o);
    // The pools build a copy a frame; the special trails come first.
    for (int i = 0; i < 8; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);
    if (skin != 0) g->gm().SelectSkin(skin);
    g->gm().SetSelectedStage(2);
    g->gm().SetStateByIdx(1);
    for (int i = 0; i < 2; ++i) g->Frame(host::HEADLESS_FRAME_TIME, false);
    auto& in = g->engine().input;
    in.QueuePress({540, 1400});
    g->Frame(host::HEADLESS_FRAME_TIME, false);
    in.QueueMove({560, 1560});
    g->Frame(host::HEADLESS_FRAME_TIME, false);
    in.QueueRelease();
    g->Frame(host::HEADLESS_FRAME_TIME, false);
    return g;
}

// A fresh upward kick whenever the frog has fallen below the middle of the
// view. A frog caught under a piece is put back in the open first, or it
// would kick every frame and fill the view with puffs no player could make.
inline void KeepFlying(Game& g) {
    auto& frog = g.frog();
    float camY = g.engine().camera->object().Position().y;
    if (frog.object().Position().y >= camY - 2) return;
    if (frog.rb && frog.rb->velocity().y > -1) frog.object().SetPosition({0, camY, 0});
    frog.Jump({0.2f, 1, 0}, 18);
}

}  // namespace plimo::bench
