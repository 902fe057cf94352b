// Arbitrary bytes as a pattern file into LoadPattern (playfield/PatternLoader).
// A refusal must name the file; a pattern it accepts is copied into a scene,
// as stage assembly does (mirrored on every other input), with a falling ball
// to collide with its pieces, and played for a second of game time: whatever
// passed the checks must not trip Box2D's assertions, the sanitizers or the
// movers. fuzz/README.md says how to run it.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/Animator.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Physics.h"
#include "host/Scene.h"
#include "playfield/FrogTag.h"
#include "playfield/PatternLoader.h"

namespace {

struct World {
    std::unique_ptr<host::Engine> engine;
    plimo::PatternKit kit;
    host::Object* slot = nullptr;

    World() {
        host::SetLogQuiet(true);
        host::EngineOptions o;
        o.headless = true;
        o.render = false;
        o.audio = false;
        engine = std::make_unique<host::Engine>(o);
        std::string error;
        std::string dir = std::string(PLIMO_CONTENT_DIR) + "/animations/";
        kit.coin = host::AnimatorController::Load(dir + "coin.json", error);
        kit.jumpBlock = host::AnimatorController::Load(dir + "jumpblock.json", error);
        kit.creeper = host::AnimatorController::Load(dir + "creeper.json", error);
        slot = &engine->scene->Create("Slot");
        slot->SetPosition({0, 20, 0});
        engine->scene->FinishLoading();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    plimo::PatternLoadResult r = plimo::LoadPattern(text, "f.json", world.kit);
    if (!r.templ) {
        if (r.error.rfind("f.json: ", 0) != 0) std::abort();
        return 0;
    }
    if (!r.error.empty()) std::abort();
    host::Scene& scene = *world.engine->scene;
    host::Object& inst = scene.Instantiate(*r.templ, world.slot);
    if (size % 2) inst.transform().localScale = {-1, 1, 1};
    // A dynamic body falling through the pattern, as the frog would.
    host::Object& ball = scene.Create("Ball");
    ball.tag = plimo::FROG_TAG;
    ball.SetPosition({0.3f, 60, 0});
    auto& rb = ball.AddComponent<host::Rigidbody2D>();
    ball.AddComponent<host::CircleCollider2D>().radius = 0.5f;
    rb.SetVelocity({3, -30});
    for (int i = 0; i < 60; ++i) world.engine->Frame(host::HEADLESS_FRAME_TIME, false);
    scene.Destroy(ball);
    scene.Destroy(inst);
    world.engine->Frame(host::HEADLESS_FRAME_TIME, false);
    return 0;
}
