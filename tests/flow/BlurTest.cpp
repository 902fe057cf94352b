// The blur component: its animations in and out with the overlay, the pace
// set by the run state in real time, the screens kept untappable while it
// runs, and the immediate and reset operations.

#include <gtest/gtest.h>

#include "flow/Blur.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

// A camera with its blur, a screen whose panel holds a title and the overlay,
// and a second canvas: the smallest scene the component works in.
struct World {
    std::unique_ptr<host::Engine> e = test::MakeEngine();
    host::Camera* cam = nullptr;
    Blur* blur = nullptr;
    host::ui::Canvas* screens = nullptr;
    host::ui::Canvas* messages = nullptr;
    host::ui::Image* fader = nullptr;
    host::Object* panel = nullptr;
    PlayerState state = PlayerState::PLAYING;

    World() {
        auto& s = *e->scene;
        host::Object& camObj = s.Create("camera");
        cam = &camObj.AddComponent<host::Camera>();
        host::Object& screensObj = s.Create("screens");
        screens = &screensObj.AddComponent<host::ui::Canvas>();
        host::ui::RectOf(screensObj);
        panel = &host::ui::MakeElement(screensObj, "panel", {0, 0}, {1, 1}, {}, {});
        host::ui::MakeElement(*panel, "title", {0, 0}, {1, 1}, {}, {}).AddComponent<host::ui::Image>();
        fader = &host::ui::MakeElement(*panel, "fader", {0, 0}, {1, 1}, {}, {}).AddComponent<host::ui::Image>();
        host::Object& messagesObj = s.Create("messages");
        messages = &messagesObj.AddComponent<host::ui::Canvas>();
        blur = &camObj.AddComponent<Blur>();
        blur->SetEnabled(false);
        blur->postBlur = &cam->blur;
        blur->fader = fader;
        blur->graphicRayCasters = {screens, messages};
        blur->runState = [this] { return state; };
        s.FinishLoading();
        Frame();  // a frame has passed, so the real frame time is known
    }
    void Frame() { e->Frame(1.0 / 60, false); }
    bool RaycastersOn() const { return screens->raycastersEnabled && messages->raycastersEnabled; }
    bool RaycastersOff() const { return !screens->raycastersEnabled && !messages->raycastersEnabled; }
    int FaderIndex() const { return fader->object().SiblingIndex(); }
    // Frames until the animation ends.
    int RunOut(int limit = 200) {
        int n = 0;
        while (blur->IsPlaying() && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
};

TEST(BlurTest, AnimationsEndAtTheirValuesWithTheOverlayFollowingTheBlur) {
    struct Case {
        const char* what;
        bool increasing, fadeIn;
        int iterations;
        float spread, alpha;
        bool enabledAfter;
        int faderIndexAfter;  // the overlay goes behind its siblings for a blur in
    };
    const std::vector<Case> cases = {
        {"in", true, true, 6, 1, 0.2f, true, 0},
        {"in, the fade flag only concerns the way out", true, false, 6, 1, 0.2f, true, 0},
        {"out with the overlay", false, true, 0, 0, 0, false, 1},
        {"out, the overlay kept", false, false, 0, 0, 0.2f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.blur->SetEnabled(true);
        if (!c.increasing) {
            // Fully blurred, as after a blur in.
            w.blur->iterations = 6;
            w.blur->blurSpread = 1;
            w.fader->color = {0, 0, 0, 0.2f};
        }
        ASSERT_EQ(w.FaderIndex(), 1);
        w.blur->SetBlur(c.increasing, c.fadeIn);
        ASSERT_TRUE(w.blur->IsPlaying());
        if (c.increasing) {
            // The first step shows the reduction alone, already blurring.
            EXPECT_EQ(w.cam->blur.iterations, 0);
            EXPECT_GT(w.cam->blur.spread, 0);
            EXPECT_TRUE(w.cam->blur.enabled);
        }
        float last = w.blur->blurSpread;
        int frames = 0;
        while (w.blur->IsPlaying() && frames < 100) {
            EXPECT_TRUE(w.RaycastersOff());
            // The renderer's blur follows the component step by step.
            EXPECT_EQ(w.cam->blur.iterations, w.blur->iterations);
            EXPECT_EQ(w.cam->blur.spread, w.blur->blurSpread);
            EXPECT_TRUE(w.cam->blur.enabled);
            EXPECT_EQ(w.blur->iterations, static_cast<int>(w.blur->blurSpread * 6));
            if (c.increasing) EXPECT_GE(w.blur->blurSpread, last);
            else EXPECT_LE(w.blur->blurSpread, last);
            last = w.blur->blurSpread;
            if (c.increasing || c.fadeIn) EXPECT_NEAR(w.fader->color.a, w.blur->blurSpread * 0.2f, 1e-6);
            else EXPECT_FLOAT_EQ(w.fader->color.a, 0.2f);
            w.Frame();
            ++frames;
        }
        ASSERT_FALSE(w.blur->IsPlaying());
        EXPECT_TRUE(w.RaycastersOn());
        EXPECT_EQ(w.blur->iterations, c.iterations);
        EXPECT_FLOAT_EQ(w.blur->blurSpread, c.spread);
        EXPECT_FLOAT_EQ(w.fader->color.a, c.alpha);
        EXPECT_EQ(w.fader->color.r + w.fader->color.g + w.fader->color.b, 0);
        EXPECT_EQ(w.blur->enabled(), c.enabledAfter);
        EXPECT_EQ(w.cam->blur.enabled, c.enabledAfter);
        EXPECT_EQ(w.cam->blur.iterations, c.iterations);
        EXPECT_EQ(w.FaderIndex(), c.faderIndexAfter);
    }
}

TEST(BlurTest, PaceFollowsTheRunStateInRealTime) {
    struct Case {
        PlayerState state;
        float timeScale;
        int minFrames, maxFrames;  // at 60 frames a second
    };
    const std::vector<Case> cases = {
        {PlayerState::PLAYING, 0, 5, 7},    // 0.1 s, one step a frame, time stopped or not
        {PlayerState::PAUSING, 0, 5, 7},
        {PlayerState::GAMEOVER, 0, 11, 13},  // 0.2 s
        {PlayerState::DEFAULT, 0, 11, 13},   // a step every 0.02 s of real time: every other frame
        {PlayerState::READY, 0.5f, 13, 16},  // a step a physics step, which slow time spaces out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.state));
        World w;
        w.state = c.state;
        w.e->clock.timeScale = c.timeScale;
        w.blur->SetEnabled(true);
        w.blur->SetBlur(true);
        int frames = w.RunOut();
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(w.blur->iterations, 6);
    }
}

TEST(BlurTest, ARequestDuringAnAnimationIsIgnored) {
    World w;
    w.blur->SetEnabled(true);
    w.blur->SetBlur(true);
    w.Frame();
    w.blur->SetBlur(false);
    w.RunOut();
    EXPECT_EQ(w.blur->iterations, 6);
    EXPECT_TRUE(w.blur->enabled());
    // Once it has ended the next request runs.
    w.blur->SetBlur(false);
    EXPECT_TRUE(w.blur->IsPlaying());
    w.RunOut();
    EXPECT_EQ(w.blur->iterations, 0);
    EXPECT_FALSE(w.blur->enabled());
}

TEST(BlurTest, ImmediateBlursAtOnceAndResetClearsEverything) {
    World w;
    w.fader->color = {1, 1, 1, 1};
    w.blur->SetBlurImmediate();
    EXPECT_EQ(w.FaderIndex(), 0);
    EXPECT_EQ(w.blur->iterations, 6);
    EXPECT_FLOAT_EQ(w.blur->blurSpread, 1);
    EXPECT_FLOAT_EQ(w.fader->color.r, 0);
    EXPECT_FLOAT_EQ(w.fader->color.a, 0.2f);
    // Rendering follows the component being enabled, not the values.
    EXPECT_FALSE(w.cam->blur.enabled);
    w.blur->SetEnabled(true);
    EXPECT_TRUE(w.cam->blur.enabled);
    EXPECT_EQ(w.cam->blur.iterations, 6);
    EXPECT_FLOAT_EQ(w.cam->blur.spread, 1);
    // Fields set directly reach the picture by the next frame.
    w.blur->iterations = 2;
    w.Frame();
    EXPECT_EQ(w.cam->blur.iterations, 2);

    w.screens->raycastersEnabled = false;
    w.messages->raycastersEnabled = false;
    w.blur->ResetBlur();
    EXPECT_EQ(w.blur->iterations, 0);
    EXPECT_FLOAT_EQ(w.blur->blurSpread, 0);
    EXPECT_FALSE(w.blur->enabled());
    EXPECT_FALSE(w.cam->blur.enabled);
    EXPECT_EQ(w.cam->blur.iterations, 0);
    EXPECT_TRUE(w.RaycastersOn());
}

TEST(BlurTest, AResetDuringAnAnimationEndsItAndFreesTheNextRequest) {
    World w;
    w.blur->SetEnabled(true);
    w.blur->SetBlur(true);
    w.Frame();
    ASSERT_TRUE(w.RaycastersOff());
    w.blur->ResetBlur();
    EXPECT_FALSE(w.blur->IsPlaying());
    EXPECT_TRUE(w.RaycastersOn());
    for (int i = 0; i < 20; ++i) w.Frame();
    EXPECT_EQ(w.blur->iterations, 0);  // the cut animation does not come back
    w.blur->SetEnabled(true);
    w.blur->SetBlur(true);
    EXPECT_TRUE(w.blur->IsPlaying());
    w.RunOut();
    EXPECT_EQ(w.blur->iterations, 6);
}

}  // namespace
}  // namespace plimo
