#include "flow/SplashScene.h"

#include "host/Clock.h"
#include "host/Log.h"
#include "host/Scene.h"

namespace plimo {

namespace {
// The steps are 0.02 s in single precision: twenty of them fall a hair short
// of 0.4, which would cost every phase one step more than it lasts.
constexpr double STEP_SLACK = 1e-6;  // (seconds)
}  // namespace

std::string_view SplashScene::StepName(Step s) {
    switch (s) {
        case Step::FADE_IN: return "FADE_IN";
        case Step::SHOW: return "SHOW";
        case Step::FADE_OUT: return "FADE_OUT";
        case Step::LOADING: return "LOADING";
        case Step::COVER_FADE: return "COVER_FADE";
    }
    return "?";
}

void SplashScene::Start() {
    if (black) black->object().SetActive(false);
    if (holdRing) holdRing->SetActive(false);
    logoParts_.clear();
    if (logo) {
        std::vector<host::ui::Graphic*> parts;
        logo->object().GetComponentsInChildren(parts, true);
        for (host::ui::Graphic* g : parts) logoParts_.emplace_back(g, g->color);
    }
    StartRoutine(Run());
}

void SplashScene::ShadeLogo(float k) {
    for (auto& [graphic, own] : logoParts_) graphic->color = {own.r * k, own.g * k, own.b * k, own.a};
}

host::Routine SplashScene::Run() {
    // Every wait is a physics step; each adds its game time to the whole.
    auto step = [this] { elapsed_ += ctx().clock->fixedDeltaTime; };
    step_ = Step::FADE_IN;
    ShadeLogo(0);
    for (double t = 0; t < fadeInDuration - STEP_SLACK;) {
        ShadeLogo(static_cast<float>(t / fadeInDuration));
        co_await host::NextPhysicsStep();
        t += ctx().clock->fixedDeltaTime;
        step();
    }
    ShadeLogo(1);

    step_ = Step::SHOW;
    if (holdRing) holdRing->SetActive(true);
    for (double t = 0; t < showLogoDuration - STEP_SLACK;) {
        co_await host::NextPhysicsStep();
        t += ctx().clock->fixedDeltaTime;
        step();
    }

    step_ = Step::FADE_OUT;
    float shade = 1;
    for (double t = 0; t < fadeOutDuration - STEP_SLACK;) {
        shade = static_cast<float>(1 - t / fadeOutDuration);
        ShadeLogo(shade);
        co_await host::NextPhysicsStep();
        t += ctx().clock->fixedDeltaTime;
        step();
    }

    step_ = Step::LOADING;
    if (black) {
        black->object().SetActive(true);
        black->color = {0, 0, 0, 1};
    }
    if (logo) logo->object().SetActive(false);
    if (loadScene) loadScene();
    // The game scene is made between two frames; the first frame after it
    // (long in a window, since it includes the making) is not part of the
    // cover's fade, which is counted from the steps after it.
    if (sceneLoaded && !sceneLoaded()) co_await host::WaitUntil(sceneLoaded);

    step_ = Step::COVER_FADE;
    for (double t = 0; t < fadeOutDuration - STEP_SLACK;) {
        // Its colour channels as the logo's fade out left them, near black.
        float a = static_cast<float>(1 - t / fadeOutDuration);
        if (black) black->color = {shade, shade, shade, a};
        co_await host::NextPhysicsStep();
        t += ctx().clock->fixedDeltaTime;
        step();
    }
    if (onFinished) onFinished();
    ctx().scene->Destroy(object());
}

}  // namespace plimo
