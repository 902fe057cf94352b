// The game in a real SDL window, driven through SDL's own event queue and the
// engine's polling, as a player's keyboard and mouse drive it. SDL's
// offscreen video driver gives a real window and renderer without a display.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "flow/DebugConsole.h"
#include "flow/GameManager.h"
#include "host/GifRecorder.h"
#include "services/EditorPopup.h"
#include "services/NativePopupManager.h"
#include "support/ScopedEnv.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using host::Vec2;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }

    // `replay`: record the replay, as the game's window always does.
    void Open(int windowWidth = 540, bool replay = false) {
        game.reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GameOptions o;
        o.headless = false;
        o.audio = false;
        o.persistent = false;
        o.contentDir = PLIMO_CONTENT_DIR;
        o.windowWidth = windowWidth;
        o.replay = replay;
        game = std::make_unique<Game>(o);
        unsetenv("SDL_VIDEODRIVER");
        if (game->engine().Headless() || !game->engine().renderer) GTEST_SKIP() << "no window on this machine";
        window = game->engine().Window();
        Step(2);
    }

    host::Engine& engine() { return game->engine(); }
    host::Renderer& renderer() { return *game->engine().renderer; }

    // One frame as the window loop runs it: SDL's events, then the game.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(engine().PollPlatform());
            test::Frames(*game, 1);
        }
    }

    void Key(SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = SDL_GetWindowID(window);
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.repeat = repeat;
            e.key.keysym.sym = sym;
            e.key.keysym.scancode = code;
            e.key.keysym.mod = mod;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    }

    void Mouse(Uint32 type, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window);
            e.motion.x = static_cast<Sint32>(at.x);
            e.motion.y = static_cast<Sint32>(at.y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(window);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(at.y);
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    void WindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    void Resize(int w, int h) {
        SDL_SetWindowSize(window, w, h);
        Step();
    }

    // Where a screen point shows in the window, in window coordinates (the
    // reverse of what the engine does with the mouse).
    Vec2 WindowPointOf(Vec2 screen) {
        int ww, wh;
        SDL_GetWindowSize(window, &ww, &wh);
        host::Rect vp = renderer().Viewport();
        float k = renderer().OutputScale();
        return {(vp.x + screen.x * k) * ww / renderer().OutputWidth(), (vp.y + screen.y * k) * wh / renderer().OutputHeight()};
    }

    Vec2 ButtonCentre(const char* name) {
        host::ui::Button* b = game->FindClickableButton(name);
        EXPECT_NE(b, nullptr) << name;
        return b ? b->object().GetComponent<host::ui::RectTransform>()->ScreenRect().Center() : Vec2{};
    }

    UIState Ui() { return game->gm().CurrUIState(); }

    // Stage 2 waiting for its first launch: the back key pauses it (stage 1
    // holds its jump tutorial, during which the back key is not taken).
    void StartStage() {
        test::StartStage(*game, 2);
        ASSERT_TRUE(game->gm().isReady);
        ASSERT_EQ(Ui(), UIState::INGAME);
    }

    // Lets the blur of a screen change finish: the back key waits for it.
    void Settle() { Step(45); }

    std::unique_ptr<Game> game;
    SDL_Window* window = nullptr;
};

TEST_F(WindowTest, TheBackKeyComesThroughSdlsQueue) {
    // With text input on, SDL hands every key to the desktop's input method
    // first (IBus, Fcitx), which may keep Escape; the game has no text fields.
    EXPECT_FALSE(SDL_IsTextInputActive());
    StartStage();
    struct Row {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode code;
        Uint16 mod;
        bool repeat;
        bool pauses;
    };
    const Row rows[] = {
        {"a key that is not the back key", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, false, false},
        {"Enter alone", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, false, false},
        {"a held Escape's repeats", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, true, false},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, false, true},
        {"Escape with Shift held", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_LSHIFT, false, true},
        {"the keyboard's back key", SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, KMOD_NONE, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Key(r.sym, r.code, r.mod, r.repeat);
        Step(2);
        EXPECT_EQ(Ui(), r.pauses ? UIState::PAUSE : UIState::INGAME);
        if (Ui() != UIState::PAUSE) continue;
        // The back key on the pause screen resumes, through the same road.
        Settle();
        Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        Step(2);
        Settle();
        EXPECT_EQ(Ui(), UIState::INGAME);
    }
}

TEST_F(WindowTest, F12ShowsAndHidesTheDebugConsoleAndItsRepeatsDoNothing) {
    struct Row {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode code;
        bool repeat;
        bool shown;  // after the key
    };
    const Row rows[] = {
        {"F11's neighbour, another key", SDLK_F10, SDL_SCANCODE_F10, false, false},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, false, true},
        {"a held F12's repeats", SDLK_F12, SDL_SCANCODE_F12, true, true},
        {"F12 again", SDLK_F12, SDL_SCANCODE_F12, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Key(r.sym, r.code, KMOD_NONE, r.repeat);
        Step(2);
        EXPECT_EQ(game->console().Shown(), r.shown);
    }
    EXPECT_FALSE(engine().Fullscreen());
}

TEST_F(WindowTest, AClickMapsThroughTheLetterboxAndABarTouchesNothing) {
    StartStage();
    struct Row {
        const char* what;
        int w, h;
        Vec2 onBar;  // window coordinates, or {-1, -1} when there is no bar
    };
    const Row rows[] = {
        {"the screen's shape", 540, 960, {-1, -1}},
        {"wide: bars at the sides", 1000, 600, {40, 300}},
        {"tall: bars above and below", 400, 1000, {200, 990}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Resize(r.w, r.h);
        ASSERT_EQ(renderer().OutputWidth(), r.w);
        ASSERT_EQ(renderer().OutputHeight(), r.h);
        if (r.onBar.x >= 0) {
            Mouse(SDL_MOUSEBUTTONDOWN, r.onBar);
            Step();
            EXPECT_FALSE(engine().input.RawPointer()) << "a press on a bar reached the game";
            Mouse(SDL_MOUSEBUTTONUP, r.onBar);
            Step();
            EXPECT_FALSE(engine().input.RawPointerUp());
        }
        // A press lands where it shows on the screen.
        Vec2 target{300, 700};
        Mouse(SDL_MOUSEBUTTONDOWN, WindowPointOf(target));
        Step();
        ASSERT_TRUE(engine().input.RawPointer());
        float tolerance = 1 / renderer().OutputScale() + 0.5f;  // window positions are whole
        EXPECT_NEAR(engine().input.PointerPosition().x, target.x, tolerance);
        EXPECT_NEAR(engine().input.PointerPosition().y, target.y, tolerance);
        // Dragged over a bar, the finger stays at the screen's edge.
        if (r.onBar.x >= 0) {
            Mouse(SDL_MOUSEMOTION, r.onBar);
            Step();
            Vec2 p = engine().input.PointerPosition();
            if (r.w > r.h) EXPECT_FLOAT_EQ(p.x, 0);
            else EXPECT_FLOAT_EQ(p.y, 1920);
        }
        Mouse(SDL_MOUSEBUTTONUP, WindowPointOf(target));
        Step(3);
        // The pause button, clicked where it shows.
        Vec2 pause = WindowPointOf(ButtonCentre("pause"));
        Mouse(SDL_MOUSEBUTTONDOWN, pause);
        Step();
        Mouse(SDL_MOUSEBUTTONUP, pause);
        Step(2);
        EXPECT_EQ(Ui(), UIState::PAUSE);
        Settle();
        Vec2 resume = WindowPointOf(ButtonCentre("resume"));
        Mouse(SDL_MOUSEBUTTONDOWN, resume);
        Step();
        Mouse(SDL_MOUSEBUTTONUP, resume);
        Step(2);
        Settle();
        EXPECT_EQ(Ui(), UIState::INGAME);
    }
}

TEST_F(WindowTest, LosingFocusLiftsTheFinger) {
    StartStage();
    Mouse(SDL_MOUSEBUTTONDOWN, WindowPointOf({540, 1400}));
    Step();
    ASSERT_TRUE(engine().input.RawPointer());
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_TRUE(engine().input.RawPointerUp());
    Step();
    EXPECT_FALSE(engine().input.RawPointer());
    EXPECT_EQ(Ui(), UIState::PAUSE);  // the game went to the background mid-run
}

TEST_F(WindowTest, F11AndAltEnterSwitchToFullscreenAndBack) {
    SDL_DisplayMode display;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &display), 0) << SDL_GetError();
    Resize(500, 700);
    struct Row {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode code;
        Uint16 mod;
        bool toggles;
    };
    const Row rows[] = {
        {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, true},
        {"Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true},
        {"AltGr+keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT, true},
        {"Enter alone", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, false},
        {"a held F11's repeats", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Key(r.sym, r.code, r.mod, /*repeat*/ std::string(r.what).find("held") != std::string::npos);
        Step();
        EXPECT_EQ(engine().Fullscreen(), r.toggles);
        if (!r.toggles) continue;
        // The whole display, letterboxed.
        EXPECT_EQ(renderer().OutputWidth(), display.w);
        EXPECT_EQ(renderer().OutputHeight(), display.h);
        host::Rect vp = renderer().Viewport();
        host::Rect fit = host::Letterbox(display.w, display.h, engine().screen, true);
        EXPECT_FLOAT_EQ(vp.x, fit.x);
        EXPECT_FLOAT_EQ(vp.w, fit.w);
        Key(r.sym, r.code, r.mod);
        Step();
        EXPECT_FALSE(engine().Fullscreen());
        int w, h;
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(w, 500);
        EXPECT_EQ(h, 700);
        EXPECT_EQ(renderer().OutputWidth(), 500);
    }
}

TEST_F(WindowTest, AResizedWindowDrawsAtItsOwnPixelsBetweenBars) {
    // Smaller than the window opened: SDL's offscreen driver keeps the
    // picture it made first, and a larger size would be read from memory
    // nothing drew into.
    Resize(380, 320);
    game->Frame(host::HEADLESS_FRAME_TIME, true);
    host::Image shot = renderer().ReadPixels();
    ASSERT_EQ(shot.width, 380);
    ASSERT_EQ(shot.height, 320);
    host::Rect vp = renderer().Viewport();
    EXPECT_FLOAT_EQ(vp.w, 180);  // 320 high at 9:16
    EXPECT_FLOAT_EQ(vp.x, 100);
    auto black = [&](int x, int y) {
        const uint8_t* p = shot.At(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    };
    int x0 = static_cast<int>(vp.x), x1 = static_cast<int>(vp.x + vp.w);
    for (int y : {0, 160, 319}) {
        EXPECT_TRUE(black(0, y) && black(x0 - 1, y)) << "left bar, row " << y;
        EXPECT_TRUE(black(x1, y) && black(379, y)) << "right bar, row " << y;
        EXPECT_FALSE(black(x0, y) && black(x1 - 1, y) && black(190, y)) << "the screen, row " << y;
    }
}

TEST_F(WindowTest, ArtIsDrawnForTheLargestWindowTheDisplayAllows) {
    Open(270);  // a small window: art still at the density fullscreen shows it at
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    float fullscreen = host::Letterbox(display.w, display.h, engine().screen, true).w / engine().screen.width;
    ASSERT_LT(renderer().OutputScale(), fullscreen) << "this display is too small to tell the scales apart";
    EXPECT_FLOAT_EQ(renderer().ArtScale(), fullscreen);
    EXPECT_FLOAT_EQ(renderer().PixelsPerWorldUnit(9.6f), fullscreen * 1920 / 19.2f);
    // Going fullscreen then shows the art 1:1.
    engine().SetFullscreen(true);
    Step();
    EXPECT_FLOAT_EQ(renderer().OutputScale(), renderer().ArtScale());
}

TEST_F(WindowTest, AReplayKeptWithoutAnUploadAddressPutsItsPathOnTheClipboard) {
    // The player's own pictures folder, in a home folder of the test's.
    std::filesystem::path home = test::Scratch("window-home");
    std::filesystem::create_directories(home / "Pictures");
    test::ScopedEnv env;
    env.Set("HOME", home.string());
    env.Set("XDG_CONFIG_HOME", (home / ".config").string());
    env.Set("XDG_PICTURES_DIR", (home / "Pictures").string());
    Open(540, true);
    SDL_SetClipboardText("");

    StartStage();
    test::Fling(*game, 150);
    Step(40);
    GameManager& gm = game->gm();
    gm.SetState(PlayerState::GAMEOVER);
    Step(80);
    ASSERT_NE(gm.gifRecorder, nullptr);
    ASSERT_GT(gm.gifRecorder->FrameCount(), 10u) << "the window records the run";
    gm.OnGameReplayShareButtonClick();
    // The GIF is written on the recorder's worker, in the machine's time.
    for (int i = 0; i < 1000 && !game->popups().Showing(); ++i) {
        Step();
        SDL_Delay(2);
    }
    ASSERT_NE(game->popups().Showing(), nullptr);
    ASSERT_FALSE(gm.savedGifPath.empty());
    EXPECT_EQ(std::filesystem::path(gm.savedGifPath).parent_path(), home / "Pictures");
    char* clip = SDL_GetClipboardText();
    EXPECT_EQ(std::string(clip ? clip : ""), gm.savedGifPath);
    SDL_free(clip);
    EXPECT_NE(game->popups().Showing()->Message().find(gm.Term("REPLAY_PATH_COPIED")), std::string::npos);
}

}  // namespace
}  // namespace plimo
