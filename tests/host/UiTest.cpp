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

namespace {

// A card's opaque middle is copied without blending: the picture is the
// same byte for byte as when every part is blended.
TEST(UiSliceTest, AnOpaqueMiddleDrawsTheSameWithoutBlending) {
    auto e = plimo::test::MakeEngine(true);
    // A 64 x 64 card: clear corners, a translucent rim 6 pixels deep, an opaque middle.
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int edge = std::min(std::min(x, 63 - x), std::min(y, 63 - y));
            uint8_t* p = img.At(x, y);
            p[0] = static_cast<uint8_t>(40 + 3 * x), p[1] = static_cast<uint8_t>(200 - 2 * y), p[2] = 90;
            p[3] = edge < 2 ? 0 : edge < 6 ? 128 : 255;
        }
    TexturePtr fast = e->renderer->MakeTexture(img), slow = e->renderer->MakeTexture(img);
    ASSERT_EQ(fast->opaqueInset, 6);
    slow->opaqueInset = -1;  // as if the middle were see-through: blended
    auto draw = [&](const Texture& t) {
        e->renderer->BeginFrame({0.2f, 0.4f, 0.9f, 1});
        e->renderer->DrawScreenTextureSliced(t, {100, 200, 700, 900}, 16, 2, {1, 1, 1, 1});
        return e->renderer->ReadPixels();
    };
    Image a = draw(*fast), b = draw(*slow);
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    EXPECT_TRUE(a.rgba == b.rgba);
    // And the middle did land: a pixel there is the card's, not the clear colour.
    float k = e->renderer->OutputScale();
    Color mid = a.Pixel(static_cast<int>(450 * k), static_cast<int>(650 * k));
    EXPECT_GT(mid.g, 0.3f);
    EXPECT_LT(mid.b, 0.5f);
}

}  // namespace
