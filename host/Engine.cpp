#include "host/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "host/Animator.h"
#include "host/Drawable.h"
#include "host/GifRecorder.h"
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
    if (!headless_) OpenWindow(o);
    if (headless_ && o.render) {
        // The picture keeps the screen's shape at the requested width.
        int w = o.windowWidth;
        int h = static_cast<int>(std::lround(w / screen.Aspect()));
        renderer = Renderer::Headless(w, h, screen);
    }
    ctx.renderer = renderer.get();
    if (o.audio) audio = std::make_unique<Audio>(headless_, o.mixSound);
    ctx.audio = audio.get();
    native.post = [this](std::function<void()> fn) { Post(std::move(fn)); };
    InstallDesktopStandIns(native, nativeRecord, [this](int64_t ms) { Rumble(ms); });
    ctx.native = &native;
    shareSheet = std::make_unique<ShareSheet>([this](std::function<void()> fn) { Post(std::move(fn)); }, !headless_);
    ctx.shareSheet = shareSheet.get();
    net = std::make_unique<Net>([this](std::function<void()> fn) { Post(std::move(fn)); });
    scene = std::make_unique<Scene>(ctx);
}

void Engine::OpenWindow(const EngineOptions& o) {
    // Ctrl+C and SIGTERM belong to the program's loop (app/main.cpp), which
    // saves before it stops; SDL's own handlers would only queue a quit event
    // and take the signals away from it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Windows: the real pixels of every display, not a picture stretched by the system.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // SDL's software renderer hands its finished picture to the window
    // through an accelerated renderer of its own where one exists; without
    // a graphics card that is another software rasteriser copying the whole
    // picture each frame (a third of the idle menu's processor time under
    // Xvfb). The system's own way (X11's shared memory) shows the same pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        Log("SDL cannot start: ", SDL_GetError(), "; running headless.");
        headless_ = true;
        return;
    }
    int w = std::max(64, o.windowWidth);
    int h = o.windowHeight > 0 ? o.windowHeight : static_cast<int>(std::lround(w / screen.Aspect()));
    // A tall phone shape can be taller than a laptop's display: open smaller,
    // in the same shape. A size asked for in full (a test) is kept.
    SDL_Rect usable;
    if (o.windowHeight <= 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        float fit = std::min({1.0f, 0.9f * usable.w / w, 0.9f * usable.h / h});
        w = static_cast<int>(w * fit);
        h = static_cast<int>(h * fit);
    }
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log("SDL cannot open a window: ", SDL_GetError(), "; running headless.");
        headless_ = true;
        SDL_Quit();
        return;
    }
    SDL_SetWindowMinimumSize(window_, std::max(1, w / 3), std::max(1, h / 3));
    // The game has no text fields. With text input on (SDL's default on the
    // desktop) every key goes to the input method first (IBus, Fcitx), which
    // may keep Escape for itself.
    SDL_StopTextInput();
    renderer = Renderer::ForWindow(window_, screen);
}

Engine::~Engine() {
    net.reset();  // aborts what is in flight and joins the worker before the queue goes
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
    // The replay recorder wants the play field's picture at its own frame
    // rate, so a headless run that draws nothing else draws then.
    if (camera && camera->recorder && camera->recorder->WantsFrame(realDt)) render = true;
    if (!WindowShown()) render = false;
    if (render && renderer) Render();
    auto t6 = Clk::now();
    scheduler.ResumeEndOfFrame();
    scene->FlushDestroyed();
    if (audio) {
        audio->Advance(realDt);
        // After the frame's picture: the first one never waits for the sound device.
        audio->Poll();
    }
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
    // A settled blur covers the whole play field, so the field need not be
    // drawn while the last blur of it can be shown again; not while the
    // replay records it, which wants every picture up to its pause.
    const bool recording = camera && camera->recorder && camera->recorder->IsRecording();
    if (!camera || !camera->blur.enabled || recording) renderer->DropHeldBlur();
    if (!camera || recording || !renderer->ShowHeldBlur(camera->blur)) {
        DrawWorld();
        // What the player sees of the play field, before any blur or screen.
        if (camera && camera->recorder) camera->recorder->OnWorldDrawn(*renderer);
        if (camera) renderer->Blur(camera->blur, true);
    }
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
    auto at = [&](int wx, int wy) {
        return renderer->WindowToScreen({static_cast<float>(wx), static_cast<float>(wy)});
    };
    auto onScreen = [&](Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < screen.width && p.y < screen.height; };
    // A finger cannot leave the glass: a drag over a bar stays at the edge.
    auto onEdge = [&](Vec2 p) {
        return Vec2{std::clamp(p.x, 0.0f, static_cast<float>(screen.width)),
                    std::clamp(p.y, 0.0f, static_cast<float>(screen.height))};
    };
    auto lift = [&](Vec2* where) {
        if (!touching_) return;
        if (where) input.QueueMove(onEdge(*where));
        input.QueueRelease();
        touching_ = false;
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (onQuitRequested) onQuitRequested();
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && renderer && !touching_) {
                    Vec2 p = at(e.button.x, e.button.y);
                    if (onScreen(p)) {
                        touching_ = true;
                        input.QueuePress(p);
                    }
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && renderer) {
                    Vec2 p = at(e.button.x, e.button.y);
                    lift(&p);
                }
                break;
            // A phone has no hover: the pointer moves only under a finger.
            case SDL_MOUSEMOTION:
                if (touching_ && renderer) input.QueueMove(onEdge(at(e.motion.x, e.motion.y)));
                break;
            case SDL_KEYDOWN: {
                // A held key repeats; a phone's back key sends one press per push.
                if (e.key.repeat) break;
                SDL_Keycode k = e.key.keysym.sym;
                bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) SetFullscreen(!Fullscreen());
                else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) input.QueueBack();
                else if (k == SDLK_F12) input.QueueConsoleKey();
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Going to the background lifts the finger; the button's
                    // release may never reach us.
                    lift(nullptr);
                    if (onFocusChanged) onFocusChanged(false);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onFocusChanged) {
                    onFocusChanged(true);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer) {
                    // Mouse events queued after it map through the new letterbox.
                    renderer->UpdateViewport();
                }
                break;
            default: break;
        }
    }
    // Resizes, fullscreen and a move to a display of another density all show
    // here; not every platform sends an event for each.
    if (renderer) renderer->UpdateViewport();
    return running;
}

void Engine::PaceFrame() {
    if (!window_) return;
    SDL_DisplayMode mode{};
    int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
    SDL_DisplayMode desktop{};
    int index = SDL_GetWindowDisplayIndex(window_);
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &desktop) == 0 && desktop.refresh_rate > 0) hz = desktop.refresh_rate;
    auto now = FramePacer::Clock::now();
    auto due = pacer_.Due(now, FramePacer::Interval(hz));
    if (due > now) {
        std::this_thread::sleep_until(due);
        now = FramePacer::Clock::now();
    }
    pacer_.Began(now);
}

bool Engine::WindowShown() const {
    return !window_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

bool Engine::Fullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Engine::SetFullscreen(bool on) {
    if (!window_ || on == Fullscreen()) return;
    if (on) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log("The window cannot ", on ? "go fullscreen" : "leave fullscreen", ": ", SDL_GetError());
        return;
    }
    // Not every system gives the window its old size back by itself.
    if (!on && windowedW_ > 0 && windowedH_ > 0) {
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    if (renderer) renderer->UpdateViewport();
}

}  // namespace host
