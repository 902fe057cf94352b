#pragma once
// The engine: owns the clock, routines, timers, random generator, input,
// physics, renderer and the scene, and runs a frame as a list of phases:
//
//   1. messages    queued completions from workers, due one-shot timers
//   2. input       platform or driver events; the interface claims its presses
//   3. physics     whole fixed steps of the accumulated game time: step hooks,
//                  Box2D, contacts and triggers, routines waiting for a step
//   4. update      Start of new components, frame hooks, waiting routines,
//                  then animators
//   5. late        late frame hooks (aim indicator, camera)
//   6. render      the picture (headless runs only when asked), then routines
//                  waiting for the end of the frame; then the frame's sound is
//                  mixed (in memory when headless), and a window's sound
//                  device looked after (opened on a worker after the first
//                  frame)
//
// Each phase is timed into `profile`, which the benchmarks and dump read.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/Audio.h"
#include "host/Camera.h"
#include "host/Clock.h"
#include "host/Context.h"
#include "host/FramePacer.h"
#include "host/Input.h"
#include "host/Native.h"
#include "host/Net.h"
#include "host/Physics.h"
#include "host/Random.h"
#include "host/Renderer.h"
#include "host/Routine.h"
#include "host/Scene.h"
#include "host/Screen.h"
#include "host/ShareSheet.h"
#include "host/Timers.h"

struct SDL_Window;

namespace host {

struct FrameProfile {
    double messagesMs = 0, inputMs = 0, physicsMs = 0, updateMs = 0, lateMs = 0, renderMs = 0, endMs = 0;
    double audioMs = 0;  // the in-memory mix, part of endMs
    int physicsSteps = 0;
    double TotalMs() const { return messagesMs + inputMs + physicsMs + updateMs + lateMs + renderMs + endMs; }
};

struct EngineOptions {
    bool headless = true;
    Screen screen;              // the phone the game believes in
    // (pixels) the window's opening width, or the headless picture's width.
    // The height follows the screen's shape, and a window that would not fit
    // the display opens smaller, keeping it; a window given both opens at
    // exactly that size (the headless picture always has the screen's shape).
    int windowWidth = 540;
    int windowHeight = 0;
    uint64_t seed = 1;
    bool render = true;         // false: no renderer at all (logic-only tests)
    bool audio = true;          // false: no sound at all
    // Headless: mix the sound in memory through OpenAL (a WAV to be written,
    // a test that listens); false: nothing is mixed and the voices only keep
    // time (host/Audio.h). A window plays on the sound device either way.
    bool mixSound = true;
    std::string title = "Plimo";
};

class Engine {
public:
    explicit Engine(const EngineOptions& options);
    ~Engine();
    Engine(const Engine&) = delete;

    Clock clock;
    Scheduler scheduler{clock};
    Timers timers{clock};
    Random random;
    Input input;
    Physics physics;
    Screen screen;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Audio> audio;
    Native native;
    // HTTP on a worker; its completions arrive in step 1 of a frame. Made
    // with the engine, destroyed first (it posts into the engine's queue).
    std::unique_ptr<Net> net;
    NativeRecord nativeRecord;  // what the desktop stand-ins did
    std::unique_ptr<ShareSheet> shareSheet;
    Context ctx;
    std::unique_ptr<Scene> scene;
    Camera* camera = nullptr;  // the play camera, set by whoever builds the scene
    FrameProfile profile;

    bool Headless() const { return headless_; }
    // One frame of `realDt` seconds; `render` asks for the picture.
    void Frame(double realDt, bool render);
    // Draws the current state without advancing time (screenshots).
    void Render();

    // Window runs: reads SDL events into input and the callbacks below;
    // false once the player closed the window. The mouse is the finger: a
    // press on the letterbox's bars touches nothing, and a held press that
    // slides over a bar stays at the screen's edge. Escape (or the keyboard's
    // back key) is the device back key; F11 and Alt+Enter switch between the
    // window and fullscreen; F12 is the debug console's key. The letterbox
    // follows the window's size.
    bool PollPlatform();
    std::function<void(bool hasFocus)> onFocusChanged;
    std::function<void()> onQuitRequested;

    // Window runs: waits until the next frame is due at the display's
    // refresh rate (host/FramePacer.h); at once when presenting the last
    // frame already waited for the display. Call before each frame.
    void PaceFrame();
    // Whether the window can be seen at all (not minimised, not hidden): a
    // window that cannot be seen is not drawn.
    bool WindowShown() const;

    // Desktop fullscreen (the display's own mode, no mode switch); leaving it
    // puts the window back where it was, at the size it had.
    void SetFullscreen(bool on);
    bool Fullscreen() const;
    SDL_Window* Window() const { return window_; }

    // Thread-safe: runs `fn` on the main thread at the start of the next frame.
    void Post(std::function<void()> fn);

private:
    void DrawWorld();
    void Rumble(int64_t ms);
    void OpenWindow(const EngineOptions& o);
    bool headless_ = true;
    SDL_Window* window_ = nullptr;
    bool touching_ = false;  // the left button went down on the screen and is held
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;  // before fullscreen
    FramePacer pacer_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace host
