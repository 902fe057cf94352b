// The scrolling view and the recycling list: a slow drag follows the finger,
// a flick glides on, the ends stretch and spring back, a tap still clicks a
// row's button while a drag does not, rows outside the window neither draw
// nor take taps, and a list of 1333 rows keeps only the rows in view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "host/Engine.h"
#include "host/ui/RecyclingList.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Ui.h"
#include "support/TestWorld.h"

using namespace host;

namespace {

constexpr double DT = 1.0 / 60;

// A 600 x 1000 window in the middle of the 1080 x 1920 screen (one screen
// pixel per reference unit), over a column of 20 rows 250 tall, each a button.
struct ScrollFixture : ::testing::Test {
    std::unique_ptr<Engine> e;
    Object* canvasObj = nullptr;
    ui::ScrollRect* scroll = nullptr;
    ui::RectTransform* content = nullptr;
    std::map<int, int> clicks;  // row -> clicks
    static constexpr float VIEW_H = 1000, ROW_H = 250;
    static constexpr int ROWS = 20;

    void Build(bool render = false, bool rows = true) {
        clicks.clear();
        e = plimo::test::MakeEngine(render);
        canvasObj = &e->scene->Create("Canvas");
        canvasObj->AddComponent<ui::Canvas>();
        ui::RectOf(*canvasObj);
        Object& view = ui::MakeElement(*canvasObj, "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, VIEW_H});
        view.AddComponent<ui::Image>().color = {0, 0, 0, 0};
        view.AddComponent<ui::RectMask>();
        scroll = &view.AddComponent<ui::ScrollRect>();
        Object& c = ui::MakeElement(view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, ROWS * ROW_H}, {0.5f, 1});
        content = &ui::RectOf(c);
        scroll->content = content;
        if (rows)
            for (int i = 0; i < ROWS; ++i) {
                Object& r = ui::MakeElement(c, "Row" + std::to_string(i), {0, 1}, {1, 1}, {0, -i * ROW_H}, {0, ROW_H},
                                            {0.5f, 1});
                r.AddComponent<ui::Image>();
                r.AddComponent<ui::Button>().AddListener([this, i] { ++clicks[i]; });
            }
        e->scene->FinishLoading();
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Frame(DT, false);
    }
    float Y() const { return content->anchoredPosition.y; }
    // Press at `from`, move in a straight line over `seconds`, hold still
    // for `hold` seconds, let go.
    void Drag(Vec2 from, Vec2 to, double seconds, double hold = 0) {
        e->input.QueuePress(from);
        Frames(1);
        int steps = std::max(1, static_cast<int>(std::lround(seconds / DT)));
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            e->input.QueueMove(from + (to - from) * t);
            Frames(1);
        }
        Frames(static_cast<int>(std::lround(hold / DT)));
        e->input.QueueRelease();
        Frames(1);
    }
    float MaxOffset() const { return ROWS * ROW_H - VIEW_H; }
};

const Vec2 MIDDLE{540, 960};

TEST_F(ScrollFixture, ASlowDragFollowsTheFingerAndAFlickGlidesFurther) {
    struct Case {
        const char* name;
        double seconds, hold;
        float minTravel, maxTravel;  // after the list has come to rest
    } cases[] = {
        // Held still before letting go: the list stays where the finger left it.
        {"slow drag", 1.0, 0.2, 299, 301},
        // The same distance in a tenth of a second: the glide carries it on.
        {"flick", 0.1, 0, 900, 4500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        // Up the screen: the content rises, later rows come into view.
        e->input.QueuePress(MIDDLE);
        Frames(1);
        e->input.QueueMove(MIDDLE - Vec2{0, 150});
        Frames(1);
        EXPECT_NEAR(Y(), 150, 0.5f) << "the content sits under the finger";
        e->input.QueueRelease();
        Frames(1);
        scroll->StopMovement();
        scroll->SetContentPosition({0, 0});
        Drag(MIDDLE, MIDDLE - Vec2{0, 300}, c.seconds, c.hold);
        Frames(240);
        EXPECT_FALSE(scroll->Dragging());
        EXPECT_EQ(scroll->Velocity().y, 0) << "come to rest";
        EXPECT_GE(Y(), c.minTravel);
        EXPECT_LE(Y(), c.maxTravel);
    }
}

TEST_F(ScrollFixture, TheGlideSlowsDownAndKeepsInsideTheEnds) {
    Build();
    Drag(MIDDLE, MIDDLE - Vec2{0, 400}, 0.1);
    float v0 = scroll->Velocity().y;
    EXPECT_GT(v0, 2000);  // 400 units in a tenth of a second
    Vec2 rest = scroll->RestingPosition();
    Frames(30);
    float v1 = scroll->Velocity().y;
    EXPECT_GT(v1, 0);
    EXPECT_LT(v1, v0 * 0.5f);  // decelerating by 0.135 a second: 0.37 after half of one
    Frames(300);
    // It rests where the glide was bound for, the end permitting.
    EXPECT_NEAR(Y(), std::min(rest.y, MaxOffset()), 15);
    // A flick hard at the bottom end bounces back to it.
    Drag(MIDDLE, MIDDLE - Vec2{0, 700}, 0.1);
    Frames(300);
    EXPECT_NEAR(Y(), MaxOffset(), 0.05f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-3);
}

TEST_F(ScrollFixture, PulledPastAnEndItStretchesAndSpringsBack) {
    struct Case {
        const char* name;
        float startAt;  // content position
        float pull;     // screen pixels, down the screen
        float rest;     // where it springs back to
    } cases[] = {
        {"top", 0, 400, 0},
        {"bottom", 4000, -400, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        scroll->SetContentPosition({0, c.startAt});
        Frames(1);
        e->input.QueuePress(MIDDLE);
        Frames(1);
        for (int i = 1; i <= 20; ++i) {
            e->input.QueueMove(MIDDLE + Vec2{0, c.pull * i / 20});
            Frames(1);
        }
        float stretched = std::fabs(Y() - c.rest);
        EXPECT_GT(stretched, 40) << "past the end the content still follows";
        EXPECT_LT(stretched, std::fabs(c.pull) * 0.5f) << "at a rubber band's reduced rate";
        Frames(20);  // held there, it stays stretched
        EXPECT_NEAR(std::fabs(Y() - c.rest), stretched, 0.01f);
        e->input.QueueRelease();
        Frames(60);
        EXPECT_NEAR(Y(), c.rest, 0.05f);
        EXPECT_EQ(scroll->Velocity().y, 0);
    }
}

TEST_F(ScrollFixture, ATapClicksTheRowUnderItADragDoesNot) {
    struct Case {
        const char* name;
        Vec2 move;  // screen pixels, while pressed
        int clicks;
    } cases[] = {
        {"a tap that wobbles", {6, -8}, 1},
        {"a drag", {0, -200}, 0},
        {"a sideways drag", {200, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        // Row 1 is under the middle of the window's upper half.
        Vec2 at{540, 960 - VIEW_H / 2 + ROW_H * 1.5f};
        e->input.QueuePress(at);
        Frames(1);
        e->input.QueueMove(at + c.move * 0.5f);
        Frames(1);
        e->input.QueueMove(at + c.move);
        Frames(1);
        e->input.QueueRelease();
        Frames(2);
        int total = 0;
        for (auto& kv : clicks) total += kv.second;
        EXPECT_EQ(total, c.clicks);
        EXPECT_EQ(clicks[1], c.clicks);
    }
    // A touch that catches a glide stops it and clicks nothing.
    Build();
    Drag(MIDDLE, MIDDLE - Vec2{0, 300}, 0.1);
    ASSERT_GT(scroll->Velocity().y, 500);
    e->input.QueuePress(MIDDLE);
    Frames(1);
    float caught = Y();
    e->input.QueueRelease();
    Frames(30);
    EXPECT_NEAR(Y(), caught, 0.01f);
    for (auto& kv : clicks) EXPECT_EQ(kv.second, 0) << "row " << kv.first;
}

TEST_F(ScrollFixture, RowsOutsideTheWindowNeitherDrawNorTakeTaps) {
    Build(true);
    // Row 5 lies below the window (its top at 1250 units down the content).
    ui::Canvas& cv = *canvasObj->GetComponent<ui::Canvas>();
    Vec2 below{540, 960 + VIEW_H / 2 + 100};  // on row 5's area, outside the window
    EXPECT_EQ(cv.Raycast(below), nullptr);
    EXPECT_FALSE(ui::Canvas::InsideMasks(*content->object().Find("Row5"), below));
    // Rows are drawn white; outside the window the picture keeps the clear colour.
    e->Render();
    Image img = e->renderer->ReadPixels();
    float k = e->renderer->OutputScale();
    auto white = [&](Vec2 screen) {
        int x = static_cast<int>(screen.x * k), y = static_cast<int>(screen.y * k);
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
        return p[0] > 250 && p[1] > 250 && p[2] > 250;
    };
    EXPECT_TRUE(white(MIDDLE));
    EXPECT_TRUE(white({540, 960 + VIEW_H / 2 - 5}));
    EXPECT_FALSE(white({540, 960 + VIEW_H / 2 + 5}));
    EXPECT_FALSE(white(below));
    EXPECT_FALSE(white({540, 960 - VIEW_H / 2 - 5}));
}

TEST_F(ScrollFixture, NormalizedPositionRunsFromTopToBottom) {
    Build();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);
    std::vector<float> seen;
    scroll->onValueChanged.push_back([&](Vec2 n) { seen.push_back(n.y); });
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), MaxOffset(), 0.01f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), MaxOffset() * 0.75f, 0.01f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[1], 0.25f, 1e-4);
}

// A horizontal strip of 300-wide cards that settles on a card from outside,
// as the skin shop's strip would: on the drag's end it picks the card
// nearest where the glide would rest and goes there.
TEST(ScrollStripTest, AHorizontalFlickGlidesAndCanBeSnappedFromOutside) {
    auto e = plimo::test::MakeEngine();
    Object& canvasObj = e->scene->Create("Canvas");
    canvasObj.AddComponent<ui::Canvas>();
    ui::RectOf(canvasObj);
    Object& view = ui::MakeElement(canvasObj, "Strip", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 400});
    view.AddComponent<ui::Image>().color = {0, 0, 0, 0};
    view.AddComponent<ui::RectMask>();
    auto& strip = view.AddComponent<ui::ScrollRect>();
    strip.horizontal = true;
    strip.vertical = false;
    Object& c = ui::MakeElement(view, "Cards", {0, 0}, {0, 1}, {0, 0}, {300 * 28, 0}, {0, 0.5f});
    strip.content = &ui::RectOf(c);
    bool snapping = false;
    float snapTo = 0;
    strip.onEndDrag.push_back([&](Vec2) {
        float rest = strip.RestingPosition().x;
        snapTo = std::clamp(std::round(rest / 300) * 300, -300.0f * 27, 0.0f);
        strip.StopMovement();
        snapping = true;
    });
    e->scene->FinishLoading();
    auto frame = [&] {
        e->Frame(DT, false);
        if (snapping && !strip.Dragging()) {
            // A simple ease towards the card, as a tween would do.
            Vec2 p = strip.ContentPosition();
            p.x += (snapTo - p.x) * 0.3f;
            if (std::fabs(snapTo - p.x) < 0.5f) {
                p.x = snapTo;
                snapping = false;
            }
            strip.SetContentPosition(p);
        }
    };
    frame();
    // A quick swipe to the left: the strip moves left past the finger's 250 and lands on a card.
    e->input.QueuePress({700, 960});
    frame();
    for (int i = 1; i <= 6; ++i) {
        e->input.QueueMove({700.0f - 250 * i / 6, 960 + 3.0f * i});
        frame();
    }
    e->input.QueueRelease();
    frame();
    EXPECT_LT(snapTo, -600) << "the glide would have gone on past the finger";
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_FALSE(snapping);
    EXPECT_EQ(strip.ContentPosition().x, snapTo);
    EXPECT_EQ(std::fmod(snapTo, 300.0f), 0);
    EXPECT_EQ(strip.ContentPosition().y, 0) << "a vertical wobble moves nothing";
    EXPECT_EQ(strip.Velocity().x, 0);
    EXPECT_GT(strip.HorizontalNormalizedPosition(), 0);
}

// ---- the recycling list ----

struct ListFixture : ScrollFixture {
    ui::RecyclingList* list = nullptr;
    std::unique_ptr<Object> row = Object::Template("Row");
    int fills = 0;
    static constexpr int N = 1333;

    void BuildList() {
        Build(false, false);
        ui::RectOf(*row);
        row->AddComponent<ui::Image>();
        list = &scroll->object().AddComponent<ui::RecyclingList>();
        list->scroll = scroll;
        list->rowTemplate = row.get();
        list->rowHeight = ROW_H;
        list->fill = [this](Object& r, int i) {
            r.name = "Row" + std::to_string(i);
            ++fills;
        };
        list->SetCount(N);
        Frames(1);
    }
    // Every row in view exists, each where its index puts it and filled
    // for that index, and no other row is live.
    void ExpectRows(int first, int last) {
        EXPECT_EQ(list->LiveRows(), last - first + 1);
        for (int i = first; i <= last; ++i) {
            Object* r = list->RowAt(i);
            ASSERT_NE(r, nullptr) << "row " << i;
            EXPECT_TRUE(r->ActiveSelf());
            EXPECT_EQ(r->name, "Row" + std::to_string(i));
            EXPECT_NEAR(ui::RectOf(*r).anchoredPosition.y, -i * ROW_H, 1e-3);
        }
        EXPECT_EQ(list->RowAt(first - 1), nullptr);
        EXPECT_EQ(list->RowAt(last + 1), nullptr);
        int active = 0;
        for (Object* ch : content->object().Children()) active += ch->ActiveSelf();
        EXPECT_EQ(active, last - first + 1);
    }
};

TEST_F(ListFixture, OnlyTheRowsInViewAndASpareEachSideExist) {
    BuildList();
    EXPECT_NEAR(content->sizeDelta.y, N * ROW_H, 1e-2);
    // Rows 0 to 3 fill the window; one spare below.
    EXPECT_EQ(list->FirstVisibleRow(), 0);
    EXPECT_EQ(list->LastVisibleRow(), 3);
    ExpectRows(0, 4);
    // Dragged up 600: rows 2 to 6 show, one spare each side.
    Drag(MIDDLE, MIDDLE - Vec2{0, 600}, 1.0, 0.2);
    Frames(2);
    EXPECT_NEAR(Y(), 600, 0.5f);
    EXPECT_EQ(list->FirstVisibleRow(), 2);
    ExpectRows(1, 7);
    // Jumps, to the middle and past the end (which stops at the last rows).
    struct Jump {
        int to, first, last;
    } jumps[] = {{1000, 999, 1004}, {N - 1, N - 5, N - 1}, {0, 0, 4}, {-3, 0, 4}};
    for (const Jump& j : jumps) {
        SCOPED_TRACE(j.to);
        list->JumpTo(j.to);
        ExpectRows(j.first, j.last);
        Frames(1);
        ExpectRows(j.first, j.last);
    }
    // Never more rows made than a window and its spares need.
    EXPECT_LE(list->MadeRows(), 7);
    // At rest, a frame fills nothing.
    int before = fills;
    Frames(30);
    EXPECT_EQ(fills, before);
    // A reload fills every live row again, and only those.
    list->Reload();
    EXPECT_EQ(fills, before + list->LiveRows());
}

TEST_F(ListFixture, AFlickAcrossHundredsOfRowsKeepsTheRowsInLine) {
    BuildList();
    for (int k = 0; k < 5; ++k) {
        Drag(MIDDLE + Vec2{0, 300}, MIDDLE - Vec2{0, 500}, 0.08);
        for (int f = 0; f < 40; ++f) {
            Frames(1);
            int first = std::max(0, list->FirstVisibleRow() - 1), last = std::min(N - 1, list->LastVisibleRow() + 1);
            ASSERT_EQ(list->LiveRows(), last - first + 1);
            for (int i = first; i <= last; ++i) ASSERT_NE(list->RowAt(i), nullptr);
        }
    }
    EXPECT_GT(list->FirstVisibleRow(), 20);
    EXPECT_LE(list->MadeRows(), 7);
}

}  // namespace
