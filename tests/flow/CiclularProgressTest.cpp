// The ring that fills in game time each time it is shown.

#include <gtest/gtest.h>

#include "flow/CiclularProgress.h"
#include "host/Clock.h"
#include "host/Engine.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

namespace ui = host::ui;

// A scene with nothing but a radial image and the ring on the same object; the ring is already
// running once the constructor returns, so time counts from the first frame a test steps.
struct RingWorld {
    std::unique_ptr<host::Engine> e = test::MakeEngine();
    host::Object* obj = nullptr;
    ui::Image* image = nullptr;
    CiclularProgress* ring = nullptr;

    RingWorld() {
        obj = &e->scene->Create("Ring");
        image = &obj->AddComponent<ui::Image>();
        image->fillMethod = ui::FillMethod::RADIAL;
        ring = &obj->AddComponent<CiclularProgress>();
        e->scene->FinishLoading();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Frame(host::HEADLESS_FRAME_TIME, false);
    }
    // Game seconds until the ring stops, from now.
    double TimeToStop(int limit = 2000) {
        // Returns -1 when the ring still runs after the limit, a value that misses the tests'
        // three-second check instead of passing for a short fill.
        double from = e->clock.Time();
        for (int i = 0; i < limit && ring->Running(); ++i) Frames(1);
        return ring->Running() ? -1 : e->clock.Time() - from;
    }
};

TEST(CiclularProgressTest, FillsInItsTimeInGameTime) {
    struct Row {
        float timeScale;
        double realSeconds;  // what three game seconds take at that scale
    } rows[] = {{1, 3}, {0.5f, 6}};
    for (const Row& r : rows) {
        RingWorld w;
        w.e->clock.timeScale = r.timeScale;
        EXPECT_EQ(w.ring->timeToComplete, 3);
        ASSERT_TRUE(w.ring->Running());
        w.Frames(60);
        EXPECT_GT(w.image->fillAmount, 0);
        EXPECT_LT(w.image->fillAmount, 1);
        // The 60 frames above were one real second, so they count for timeScale game seconds: at
        // 0.5 that is 0.5, plus 2.5 measured here, making 3.
        double gameSeconds = w.TimeToStop() + 1.0 * r.timeScale;
        // The ring can only stop on a frame, hence a tolerance of one and a half frames.
        EXPECT_NEAR(gameSeconds, 3, 1.5 / 60) << "at time scale " << r.timeScale;
        EXPECT_NEAR(w.e->clock.UnscaledTime(), r.realSeconds, 1.5 / 60);
        EXPECT_FLOAT_EQ(w.image->fillAmount, 1);
        // Progress may step past 1 on the last frame, while the image's fill must be 1.
        EXPECT_GE(w.ring->Progress(), 1);
        // Done: it fills no further.
        float left = w.ring->Progress();
        w.Frames(30);
        EXPECT_FLOAT_EQ(w.ring->Progress(), left);
    }
}

TEST(CiclularProgressTest, HidingStopsItAndShowingAgainStartsFromEmpty) {
    RingWorld w;
    w.Frames(90);  // half way
    float half = w.ring->Progress();
    EXPECT_NEAR(half, 0.5f, 0.02f);
    w.obj->SetActive(false);
    EXPECT_FALSE(w.ring->Running());
    // Five seconds, longer than a whole fill, so a ring still counting while hidden would show.
    w.Frames(300);
    EXPECT_FLOAT_EQ(w.ring->Progress(), half);

    w.obj->SetActive(true);
    // No frame has run since the object was shown, so the restart must happen in the activation
    // itself.
    EXPECT_FLOAT_EQ(w.ring->Progress(), 0);
    EXPECT_FLOAT_EQ(w.image->fillAmount, 0);
    EXPECT_NEAR(w.TimeToStop(), 3, 1.5 / 60);
}

}  // namespace
}  // namespace plimo
