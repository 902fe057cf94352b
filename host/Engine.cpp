#include "host/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "host/Animator.h"
#include "host/Drawable.h"
#include "host/Log.h"
#include "host/ui/Ui.h"

namespace host {
namespace {
using Clk = std::chrono::steady_clock;
double Ms(Clk::time_point a, Clk::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
}  // namespace

Engine::Engine(const EngineOptions& o) : random(o.seed), screen(o.screen), headless_(o.headless) {
    ctx.clock = &clock;
    ctx.scheduler = &scheduler;
    ctx.timers = &timers;
    ctx.random = &random;
    ctx.input = &input;
    ctx.physics = &physics;
    ctx.screen = &screen;
    if (!headless_) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
            Log("SDL cannot start: ", SDL_GetError(), "; running headless.");
            headless_ = true;
        } else {
            window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.windowWidth,
                                       o.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!window_) {
                Log("SDL cannot open a window: ", SDL_GetError(), "; running headless.");
                headless_ = true;
            } else {
                renderer = Renderer::ForWindow(window_, screen);
            }
        }
    }
    if (headless_ && o.render) {
        // The picture keeps the screen's shape at the requested width.
        int w = o.windowWidth;
        int h = static_cast<int>(std::lround(w / screen.Aspect()));
        renderer = Renderer::Headless(w, h, screen);
    }
    ctx.renderer = renderer.get();
    if (o.audio) {
        audio = std::make_unique<Audio>(headless_);
        if (!audio->Available()) audio.reset();
    }
    ctx.audio = audio.get();
    native.post = [this](std::function<void()> fn) { Post(std::move(fn)); };
    InstallDesktopStandIns(native, nativeRecord, [this](int64_t ms) { Rumble(ms); });
    ctx.native = &native;
    scene = std::make_unique<Scene>(ctx);
}

Engine::~Engine() {
    scene.reset();  // components give back bodies, voices and textures first
    renderer.reset();
    audio.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void Engine::Frame(double realDt, bool render) {
    auto t0 = Clk::now();
    clock.BeginFrame(realDt);

    // 1. messages
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        posted.swap(posted_);
    }
    for (auto& fn : posted) fn();
    timers.DeliverDue();
    auto t1 = Clk::now();

    // 2. input
    input.BeginFrame();
    {
        // The topmost canvas sees a press first.
        std::vector<ui::Canvas*> canvases;
        scene->ForEach<ui::Canvas>([&](ui::Canvas& c) {
            if (c.ActiveAndEnabled()) canvases.push_back(&c);
        });
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](ui::Canvas* a, ui::Canvas* b) { return a->sortOrder > b->sortOrder; });
        for (ui::Canvas* c : canvases) c->ProcessInput();
    }
    auto t2 = Clk::now();

    // 3. physics
    scene->RunStarts();
    int steps = 0;
    while (clock.TakePhysicsStep()) {
        clock.SetInPhysicsStep(true);
        scene->RunFixedUpdate();
        physics.Step(clock.fixedDeltaTime);
        scheduler.ResumePhysicsStep();
        clock.SetInPhysicsStep(false);
        ++steps;
    }
    auto t3 = Clk::now();

    // 4. update
    scene->RunStarts();
    scene->RunUpdate();
    scheduler.ResumeFrame();
    float dt = clock.DeltaTime();
    scene->ForEach<Animator>([dt](Animator& a) {
        if (a.ActiveAndEnabled()) a.Advance(dt);
    });
    auto t4 = Clk::now();

    // 5. late
    scene->RunLateUpdate();
    auto t5 = Clk::now();

    // 6. render, end of frame
    if (render && renderer) Render();
    auto t6 = Clk::now();
    scheduler.ResumeEndOfFrame();
    scene->FlushDestroyed();
    if (audio) audio->Advance(realDt);
    auto t7 = Clk::now();

    profile = {Ms(t0, t1), Ms(t1, t2), Ms(t2, t3), Ms(t3, t4), Ms(t4, t5), Ms(t5, t6), Ms(t6, t7),
               audio ? audio->lastMixMs : 0, steps};
}

void Engine::DrawWorld() {
    std::vector<Drawable*> list;
    for (Component* c : scene->AllComponents()) {
        if (!c) continue;
        Drawable* d = c->AsDrawable();
        if (d && d->visible && d->ActiveAndEnabled()) list.push_back(d);
    }
    std::stable_sort(list.begin(), list.end(), [](Drawable* a, Drawable* b) {
        return a->layer != b->layer ? a->layer < b->layer : a->order < b->order;
    });
    for (Drawable* d : list) d->Draw(*renderer);
}

void Engine::Render() {
    if (!renderer) return;
    Color bg = camera ? camera->backgroundColor : Color{0.5f, 0.75f, 0.95f, 1};
    renderer->BeginFrame(bg, !camera || camera->clearBackground);
    if (camera) renderer->SetView(camera->object().Position().xy(), camera->orthographicSize);
    DrawWorld();
    if (camera) renderer->Blur(camera->blur);
    std::vector<ui::Canvas*> canvases;
    scene->ForEach<ui::Canvas>([&](ui::Canvas& c) {
        if (c.ActiveAndEnabled()) canvases.push_back(&c);
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](ui::Canvas* a, ui::Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (ui::Canvas* c : canvases) {
        renderer->Blur(c->blurBehind);
        c->DrawAll(*renderer);
    }
    renderer->Present();
}

void Engine::Rumble(int64_t ms) {
    if (headless_) return;
    // A connected game controller stands in for the phone's vibration motor.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i))
            SDL_GameControllerRumble(c, 0x4000, 0x4000, static_cast<Uint32>(ms));
    }
}

bool Engine::PollPlatform() {
    if (headless_) return true;
    SDL_Event e;
    bool running = true;
    auto toScreen = [&](int wx, int wy) {
        int ww, wh;
        SDL_GetWindowSize(window_, &ww, &wh);
        float sx = ww > 0 ? static_cast<float>(renderer->OutputWidth()) / ww : 1;
        float sy = wh > 0 ? static_cast<float>(renderer->OutputHeight()) / wh : 1;
        return renderer->OutputToScreen({wx * sx, wy * sy});
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (onQuitRequested) onQuitRequested();
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) input.QueuePress(toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    input.QueueMove(toScreen(e.button.x, e.button.y));
                    input.QueueRelease();
                }
                break;
            case SDL_MOUSEMOTION: input.QueueMove(toScreen(e.motion.x, e.motion.y)); break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input.QueueBack();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && onFocusChanged) onFocusChanged(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onFocusChanged) onFocusChanged(true);
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer) renderer->UpdateViewport();
                break;
            default: break;
        }
    }
    return running;
}

}  // namespace host
