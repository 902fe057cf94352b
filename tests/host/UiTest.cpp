// The interface canvas: anchored layout on the reference canvas, the topmost
// target takes a tap, and a click needs the release over the pressed button.

#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/ui/Ui.h"
#include "support/TestWorld.h"

using namespace host;

namespace {

struct UiTest : ::testing::Test {
    std::unique_ptr<Engine> e = plimo::test::MakeEngine();
    Object& canvasObj = e->scene->Create("Canvas");
    ui::Canvas& canvas = canvasObj.AddComponent<ui::Canvas>();
    int clicks = 0;
    ui::Button* button = nullptr;
    void SetUp() override {
        ui::RectOf(canvasObj);
        // A 200 x 100 button 50 units in from the bottom-right corner.
        Object& b = ui::MakeElement(canvasObj, "ok", {1, 0}, {1, 0}, {-150, 100}, {200, 100});
        b.AddComponent<ui::Image>();
        button = &b.AddComponent<ui::Button>();
        button->AddListener([this] { ++clicks; });
        e->scene->FinishLoading();
    }
    void Tap(Vec2 down, Vec2 up) {
        e->input.QueuePress(down);
        e->Frame(1.0 / 60, false);
        e->input.QueueMove(up);
        e->input.QueueRelease();
        e->Frame(1.0 / 60, false);
        e->Frame(1.0 / 60, false);
    }
};

TEST_F(UiTest, LayoutScalesTheReferenceCanvasToTheScreen) {
    Rect r = button->object().GetComponent<ui::RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, 1080 - 250, 1e-3);
    EXPECT_NEAR(r.y, 1920 - 150, 1e-3);
    EXPECT_NEAR(r.w, 200, 1e-3);
    e->screen = {540, 960};  // half size: everything halves
    r = button->object().GetComponent<ui::RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, 415, 1e-3);
    EXPECT_NEAR(r.w, 100, 1e-3);
}

TEST_F(UiTest, ReleaseOverThePressedButtonClicksAndClaimsThePress) {
    Tap({930, 1820}, {935, 1822});
    EXPECT_EQ(clicks, 1);
    Tap({930, 1820}, {100, 100});  // dragged off before letting go
    EXPECT_EQ(clicks, 1);
    e->input.QueuePress({930, 1820});
    e->Frame(1.0 / 60, false);
    EXPECT_FALSE(e->input.PointerDown());  // the game never sees a press on a button
    e->input.QueueRelease();
    e->Frame(1.0 / 60, false);
}

TEST_F(UiTest, NonInteractableOrCoveredButtonsDoNotClick) {
    button->interactable = false;
    Tap({930, 1820}, {930, 1820});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(canvas.ClickableButtons().empty());
    button->interactable = true;
    Object& cover = ui::MakeElement(canvasObj, "cover", {0, 0}, {1, 1}, {}, {});
    cover.AddComponent<ui::Image>().color = {0, 0, 0, 0.5f};
    Tap({930, 1820}, {930, 1820});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(canvas.Raycast({930, 1820})->object().name, "cover");
    EXPECT_TRUE(canvas.ClickableButtons().empty());
}

}  // namespace
