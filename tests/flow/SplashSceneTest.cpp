// The splash: the logo's fade in, hold and fade out, the wait for the game
// scene behind the black cover, the cover's fade and the end of the splash.

#include <gtest/gtest.h>

#include "flow/SplashScene.h"
#include "host/Clock.h"
#include "host/Engine.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

namespace ui = host::ui;

// A splash with a logo, one part of the logo in a colour of its own, and the
// cover; the game scene "loads" when the test says so.
struct SplashWorld {
    std::unique_ptr<host::Engine> e = test::MakeEngine();
    SplashScene* splash = nullptr;
    ui::Image* logo = nullptr;
    ui::Image* part = nullptr;
    ui::Image* black = nullptr;
    bool loaded = false;
    double loadAskedAt = -1, finishedAt = -1;

    SplashWorld() {
        host::Object& root = e->scene->Create("Splash");
        splash = &root.AddComponent<SplashScene>();
        host::Object& logoObj = root.AddChild("Logo");
        logo = &logoObj.AddComponent<ui::Image>();
        part = &logoObj.AddChild("Name").AddComponent<ui::Image>();
        part->color = {0.8f, 0.4f, 0.2f, 0.5f};
        black = &root.AddChild("Black").AddComponent<ui::Image>();
        splash->logo = logo;
        splash->black = black;
        splash->loadScene = [this] { loadAskedAt = splash->Elapsed(); };
        splash->sceneLoaded = [this] { return loaded; };
        splash->onFinished = [this] { finishedAt = splash->Elapsed(); };
        e->scene->FinishLoading();
    }
    // Frames of one physics step each (0.02 s).
    void Step() { e->Frame(0.02, false); }
    bool StepUntil(const std::function<bool()>& done, int limit = 1000) {
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }
    void StepTo(double elapsed) {
        ASSERT_TRUE(StepUntil([&] { return splash->Elapsed() >= elapsed - 1e-6; })) << elapsed;
    }
};

TEST(SplashSceneTest, TheLogoShowsForItsThreeTimesBeforeTheGameSceneIsAskedForAndTheCoverFadesAfterIt) {
    SplashWorld w;
    struct Row {
        double at;
        SplashScene::Step step;
    } rows[] = {{0.02, SplashScene::Step::FADE_IN}, {0.38, SplashScene::Step::FADE_IN}, {0.4, SplashScene::Step::SHOW},
                {2.38, SplashScene::Step::SHOW},    {2.4, SplashScene::Step::FADE_OUT}, {2.78, SplashScene::Step::FADE_OUT}};
    for (const Row& r : rows) {
        w.StepTo(r.at);
        EXPECT_EQ(w.splash->CurrentStep(), r.step) << r.at;
        EXPECT_LT(w.loadAskedAt, 0) << "asked for the game scene at " << r.at;
    }
    ASSERT_TRUE(w.StepUntil([&] { return w.loadAskedAt >= 0; }));
    EXPECT_NEAR(w.loadAskedAt, 0.4 + 2 + 0.4, 1e-4);

    // However long the game scene takes, the cover stays, black and whole.
    for (int i = 0; i < 90; ++i) w.Step();
    EXPECT_EQ(w.splash->CurrentStep(), SplashScene::Step::LOADING);
    EXPECT_TRUE(w.black->object().ActiveSelf());
    EXPECT_FALSE(w.logo->object().ActiveSelf());
    EXPECT_FLOAT_EQ(w.black->color.a, 1);

    w.loaded = true;
    ASSERT_TRUE(w.StepUntil([&] { return w.splash->CurrentStep() == SplashScene::Step::COVER_FADE; }));
    const double coverFrom = w.splash->Elapsed();
    ASSERT_TRUE(w.StepUntil([&] { return w.finishedAt >= 0; }));
    EXPECT_NEAR(w.finishedAt - coverFrom, 0.4, 1e-4);
    w.Step();  // removed at the end of the frame
    EXPECT_EQ(w.e->scene->Find("Splash"), nullptr);
}

TEST(SplashSceneTest, TheLogoBrightensFromBlackToItsOwnColoursAndDarkensAgainAndTheCoverFadesOut) {
    SplashWorld w;
    w.Step();
    // Black at first, with every part's alpha untouched.
    EXPECT_FLOAT_EQ(w.logo->color.r, w.splash->Elapsed() / 0.4);
    struct Row {
        double at;
        float shade;  // the share of its own colours the logo shows
    } rows[] = {{0.1, 0.25f}, {0.2, 0.5f}, {0.3, 0.75f}, {1.0, 1}, {2.4 + 0.1, 0.75f}, {2.4 + 0.3, 0.25f}};
    for (const Row& r : rows) {
        w.StepTo(r.at);
        SCOPED_TRACE(r.at);
        EXPECT_NEAR(w.logo->color.r, r.shade, 1e-4);
        EXPECT_NEAR(w.logo->color.g, r.shade, 1e-4);
        EXPECT_NEAR(w.logo->color.b, r.shade, 1e-4);
        EXPECT_FLOAT_EQ(w.logo->color.a, 1);
        EXPECT_NEAR(w.part->color.r, 0.8f * r.shade, 1e-4);
        EXPECT_NEAR(w.part->color.g, 0.4f * r.shade, 1e-4);
        EXPECT_NEAR(w.part->color.b, 0.2f * r.shade, 1e-4);
        EXPECT_FLOAT_EQ(w.part->color.a, 0.5f);
        EXPECT_FALSE(w.black->object().ActiveSelf());
    }
    w.loaded = true;
    ASSERT_TRUE(w.StepUntil([&] { return w.splash->CurrentStep() == SplashScene::Step::COVER_FADE; }));
    const double coverFrom = w.splash->Elapsed();
    w.StepTo(coverFrom + 0.2);
    EXPECT_NEAR(w.black->color.a, 0.5f, 1e-4);
    // Its colour as the logo's fade left it: near black.
    EXPECT_LT(w.black->color.r, 0.06f);
}

}  // namespace
}  // namespace plimo
