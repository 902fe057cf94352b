// The blur behind the screens, on the software picture: it spreads hard
// edges by how many passes and how far apart their taps are, keeps the mean
// colour, leaves the letterbox alone, and applies at the two points of the
// frame (after the world, before a canvas) without touching what comes after.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "host/Drawable.h"
#include "host/Engine.h"
#include "host/ui/Ui.h"
#include "support/TestWorld.h"

using namespace host;

namespace {

// 144 x 256 output pixels for the 1080 x 1920 screen: 36 x 64 reduced pixels.
constexpr int W = 144, H = 256;

int Grey(const Image& img, int x, int y) { return img.At(x, y)[0]; }

double Mean(const Image& img) {
    double sum = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) sum += Grey(img, x, y);
    return sum / (img.width * img.height);
}

// Columns of row `y` that are neither black nor white: how wide an edge has become.
int EdgeWidth(const Image& img, int y, int x0 = 0, int x1 = -1) {
    if (x1 < 0) x1 = img.width;
    int n = 0;
    for (int x = x0; x < x1; ++x) n += Grey(img, x, y) > 8 && Grey(img, x, y) < 247;
    return n;
}

struct PostBlurTest : ::testing::Test {
    Screen screen;
    std::unique_ptr<Renderer> r = Renderer::Headless(W, H, screen);

    // Black, with the left half of the screen white: one vertical edge at
    // x = 72; or the top half white: one across at y = 128.
    Image HalfWhite(const PostBlur& blur, bool top = false) {
        r->BeginFrame({0, 0, 0, 1});
        r->FillScreenRect(top ? Rect{0, 0, 1080, 960} : Rect{0, 0, 540, 1920}, {1, 1, 1, 1});
        r->Blur(blur);
        return r->ReadPixels();
    }
};

TEST_F(PostBlurTest, SpreadsAnEdgeMoreWithMorePassesAndSpreadAndKeepsTheMean) {
    ASSERT_TRUE(r);
    Image sharp = HalfWhite({});
    EXPECT_EQ(EdgeWidth(sharp, H / 2), 0);
    struct Case {
        PostBlur blur;
        int minWidth;        // the edge at least this wide (output pixels)
        bool farSidesKept;  // the strongest blur reaches across the whole small picture
    };
    // The reduction alone already softens (the first step of a blur in); each
    // setting further down spreads the edge wider than the one before.
    const std::vector<Case> cases = {
        {{true, 0, 0}, 4, true},
        {{true, 1, 0}, 8, true},
        {{true, 3, 0}, 14, true},
        {{true, 3, 0.6f}, 26, true},
        {{true, 6, 1}, 90, false},
    };
    int previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blur.iterations << " passes, spread " << c.blur.spread);
        Image img = HalfWhite(c.blur);
        int width = EdgeWidth(img, H / 2);
        EXPECT_GE(width, c.minWidth);
        EXPECT_GT(width, previous);
        previous = width;
        EXPECT_NEAR(Mean(img), Mean(sharp), 1.5);
        // The same filter down as across.
        Image across = HalfWhite(c.blur, true);
        int down = 0;
        for (int y = 0; y < H; ++y) down += Grey(across, W / 2, y) > 8 && Grey(across, W / 2, y) < 247;
        EXPECT_EQ(down, width);
        // A vertical edge stays vertical: every row alike, and the far sides keep their colour.
        EXPECT_EQ(EdgeWidth(img, 2), width);
        EXPECT_EQ(EdgeWidth(img, H - 3), width);
        if (c.farSidesKept) {
            EXPECT_GE(Grey(img, 0, H / 2), 247);
            EXPECT_LE(Grey(img, W - 1, H / 2), 8);
        }
        // Monotonic across the edge: the filter has no ringing or shifted taps.
        for (int x = 1; x < W; ++x) EXPECT_LE(Grey(img, x, H / 2), Grey(img, x - 1, H / 2) + 1) << "x " << x;
        // Symmetric about the edge (white and black swap, so the greys add to 255).
        for (int d = 0; d < 12; ++d)
            EXPECT_NEAR(Grey(img, 71 - d, H / 2) + Grey(img, 72 + d, H / 2), 255, 2) << "d " << d;
    }
}

TEST_F(PostBlurTest, TwoPassesOfALineMatchTheConeFilterWorkedByHand) {
    // A white line 4 pixels wide on black: reduced column 18 alone. Pass 0
    // (taps at +-0.5) spreads it [1/4 1/2 1/4]; pass 1 (taps at +-1.1, each a
    // 0.1/0.9 mix of two texels) is [0.05 0.45 0 0.45 0.05]. Together, from
    // column 15 to 21:
    const double reduced[7] = {0.0125, 0.1375, 0.2375, 0.225, 0.2375, 0.1375, 0.0125};
    r->BeginFrame({0, 0, 0, 1});
    float k = screen.width / static_cast<float>(W);
    r->FillScreenRect({72 * k, 0, 4 * k, 1920}, {1, 1, 1, 1});
    r->Blur({true, 2, 0.6f});
    Image img = r->ReadPixels();
    auto texel = [&](int i) { return i >= 15 && i <= 21 ? std::round(reduced[i - 15] * 255) : 0.0; };
    for (int x = 52; x < 96; ++x) {
        // The linear stretch: output pixel centres between reduced texel centres.
        double u = (x + 0.5) / 4 - 0.5;
        int f = static_cast<int>(std::floor(u));
        double a = u - f;
        double expected = texel(f) + (texel(f + 1) - texel(f)) * a;
        EXPECT_NEAR(Grey(img, x, H / 2), expected, 1.01) << "x " << x;
    }
}

TEST_F(PostBlurTest, AveragesAOnePixelCheckerboardToFlatGrey) {
    // Sampling a single texel per tap would leave the pattern or turn it
    // white or black; the four-texel taps average it away.
    for (const PostBlur& blur : {PostBlur{true, 0, 0}, PostBlur{true, 4, 0.8f}}) {
        r->BeginFrame({0, 0, 0, 1});
        float k = screen.width / static_cast<float>(W);  // screen pixels per output pixel
        for (int y = 0; y < H; ++y)
            for (int x = y % 2; x < W; x += 2) r->FillScreenRect({x * k, y * k, k, k}, {1, 1, 1, 1});
        Image before = r->ReadPixels();
        ASSERT_NEAR(Mean(before), 127.5, 0.5);
        r->Blur(blur);
        Image img = r->ReadPixels();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) ASSERT_NEAR(Grey(img, x, y), 127.5, 1.5) << x << "," << y;
    }
}

TEST_F(PostBlurTest, OffLeavesThePictureAsItWas) {
    Image sharp = HalfWhite({});
    Image off = HalfWhite({false, 6, 1});
    EXPECT_EQ(off.rgba, sharp.rgba);
}

TEST_F(PostBlurTest, BlursOnlyTheViewportOfALetterboxedPicture) {
    // A picture wider than the screen's shape: bars left and right.
    auto wide = Renderer::Headless(W + 40, H, screen);
    ASSERT_TRUE(wide);
    Rect vp = wide->Viewport();
    ASSERT_NEAR(vp.x, 20, 0.5);
    wide->BeginFrame({0, 0, 0, 1});
    wide->FillScreenRect({0, 0, 540, 1920}, {1, 1, 1, 1});
    wide->Blur({true, 3, 0.6f});
    Image img = wide->ReadPixels();
    for (int y = 0; y < H; y += 8) {
        for (int x = 0; x < 20; ++x) ASSERT_EQ(Grey(img, x, y), 0) << x << "," << y;            // left bar
        for (int x = 20 + W; x < W + 40; ++x) ASSERT_EQ(Grey(img, x, y), 0) << x << "," << y;  // right bar
    }
    // Inside, the edge spread while the viewport's own border kept its colour
    // (the bar's black did not bleed into the white side).
    EXPECT_GE(EdgeWidth(img, H / 2, 20, 20 + W), 10);
    EXPECT_GE(Grey(img, 20, H / 2), 247);
    EXPECT_GE(Grey(img, 30, H / 2), 247);
}

TEST_F(PostBlurTest, ADimOverTheWholePictureBlendsAsAnyOtherFill) {
    // The dim shown with a blur covers the screen and takes a faster way than
    // a smaller fill: both must give the same bytes.
    float k = screen.width / static_cast<float>(W);
    auto background = [&] {
        r->BeginFrame({0, 0, 0, 1});
        for (int x = 0; x < W; ++x)
            r->FillScreenRect({x * k, 0, k, 1920},
                              {x / float(W), (x * 7 % W) / float(W), (x * 13 % W) / float(W), 1});
        r->FillScreenRect({0, 0, 1080, 640}, {0.9f, 0.2f, 0.4f, 0.5f});  // half a colour over the top third
    };
    for (Color c : {Color{0, 0, 0, 0.2f}, Color{0.3f, 0.6f, 0.9f, 0.5f}, Color{1, 1, 1, 0.02f}, Color{1, 0.5f, 0, 0.9f}}) {
        SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b << " " << c.a);
        background();
        Image before = r->ReadPixels();
        r->FillScreenRect({-500, -500, 3000, 3000}, c);
        Image whole = r->ReadPixels();
        background();
        r->FillScreenRect({k, k, 1080 - 2 * k, 1920 - 2 * k}, c);  // one pixel short of each edge
        Image inset = r->ReadPixels();
        int changed = 0;
        for (int y = 1; y < H - 1; ++y)
            for (int x = 1; x < W - 1; ++x) {
                ASSERT_EQ(std::memcmp(whole.At(x, y), inset.At(x, y), 4), 0) << x << "," << y;
                changed += std::memcmp(whole.At(x, y), before.At(x, y), 4) != 0;
            }
        EXPECT_GT(changed, (W - 2) * (H - 2) / 2);
        EXPECT_NE(std::memcmp(whole.At(0, 0), before.At(0, 0), 4), 0);  // the whole picture, edges too
    }
}

TEST_F(PostBlurTest, AStillBlurIsShownAgainOnlyWhileNothingItDependsOnChanged) {
    // The first still blur is of the half-white picture; afterwards the
    // picture under it is all black, so a held blur shows as the old one.
    const PostBlur settled{true, 6, 1, true};
    r->BeginFrame({0, 0, 0, 1});
    r->FillScreenRect({0, 0, 540, 1920}, {1, 1, 1, 1});
    r->Blur(settled, true);
    const Image first = r->ReadPixels();
    ASSERT_GT(Mean(first), 100);

    struct Case {
        const char* what;
        std::function<void(PostBlur&)> change;
        bool shownAgain;
    };
    const std::vector<Case> cases = {
        {"the same blur", [](PostBlur&) {}, true},
        {"another spread", [](PostBlur& b) { b.spread = 0.9f; }, false},
        {"fewer passes", [](PostBlur& b) { b.iterations = 5; }, false},
        {"still no more", [](PostBlur& b) { b.still = false; }, false},
        {"taken away and back", [](PostBlur& b) { ++b.generation; }, false},
        {"off", [](PostBlur& b) { b.enabled = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hold the half-white blur again, then ask with the changed blur over black.
        r->BeginFrame({0, 0, 0, 1});
        r->FillScreenRect({0, 0, 540, 1920}, {1, 1, 1, 1});
        r->Blur(settled, true);
        PostBlur asked = settled;
        c.change(asked);
        r->BeginFrame({0, 0, 0, 1});
        EXPECT_EQ(r->ShowHeldBlur(asked), c.shownAgain);
        Image img = r->ReadPixels();
        if (c.shownAgain)
            EXPECT_EQ(img.rgba, first.rgba);
        else
            EXPECT_EQ(Mean(img), 0) << "nothing drawn when it is not shown again";
    }

    // Another blur drawn since (a screen's blur behind it), a dropped hold,
    // and a blur that may not be held all mean computing afresh.
    auto holdThen = [&](const std::function<void()>& between) {
        r->BeginFrame({0, 0, 0, 1});
        r->FillScreenRect({0, 0, 540, 1920}, {1, 1, 1, 1});
        r->Blur(settled, true);
        between();
        r->BeginFrame({0, 0, 0, 1});
        return r->ShowHeldBlur(settled);
    };
    EXPECT_FALSE(holdThen([&] { r->Blur({true, 2, 0.5f, true}); }));
    EXPECT_FALSE(holdThen([&] { r->DropHeldBlur(); }));
    r->BeginFrame({0, 0, 0, 1});
    r->Blur(settled, false);
    EXPECT_FALSE(r->ShowHeldBlur(settled));
}

TEST(PostBlurWindowTest, AWindowBlursAsTheSoftwarePictureDoes) {
    // A window reads its picture back and stretches the result on the
    // graphics card: the same blur by another road. SDL's offscreen driver
    // gives a real window renderer without a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EngineOptions o;
    o.headless = false;
    o.windowWidth = W;
    o.windowHeight = H;
    o.audio = false;
    Engine windowed(o);
    unsetenv("SDL_VIDEODRIVER");
    if (windowed.Headless() || !windowed.renderer) GTEST_SKIP() << "no window renderer on this machine";
    ASSERT_EQ(windowed.renderer->OutputWidth(), W);
    ASSERT_EQ(windowed.renderer->OutputHeight(), H);
    Screen screen;
    auto soft = Renderer::Headless(W, H, screen);
    for (const PostBlur& blur : {PostBlur{true, 0, 0}, PostBlur{true, 3, 0.6f}, PostBlur{true, 6, 1}}) {
        SCOPED_TRACE(testing::Message() << blur.iterations << " passes, spread " << blur.spread);
        Image pictures[2];
        int i = 0;
        for (Renderer* r : {windowed.renderer.get(), soft.get()}) {
            r->BeginFrame({0, 0, 0, 1});
            r->FillScreenRect({0, 0, 540, 1920}, {1, 1, 1, 1});
            r->FillScreenRect({0, 1200, 1080, 300}, {0.2f, 0.7f, 0.4f, 1});
            r->Blur(blur);
            pictures[i++] = r->ReadPixels();
        }
        EXPECT_GE(EdgeWidth(pictures[0], H / 2), 4);
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(pictures[0].At(x, y)[c] - pictures[1].At(x, y)[c]));
        EXPECT_LE(worst, 2);
    }
}

// The two points of the frame, through the engine.
struct PostBlurFrameTest : ::testing::Test {
    std::unique_ptr<Engine> e = [] {
        EngineOptions o;
        o.windowWidth = W;
        o.audio = false;
        return std::make_unique<Engine>(o);
    }();
    Camera* cam = nullptr;
    ui::Canvas* behind = nullptr;  // draws before the overlay
    ui::Canvas* overlay = nullptr;
    TexturePtr white;

    void SetUp() override {
        ASSERT_TRUE(e->renderer);
        ASSERT_EQ(e->renderer->OutputHeight(), H);
        Image px(4, 4);
        for (auto& b : px.rgba) b = 255;
        white = e->renderer->MakeTexture(px);
        Object& camObj = e->scene->Create("camera");
        cam = &camObj.AddComponent<Camera>();
        cam->backgroundColor = {0, 0, 0, 1};
        e->camera = cam;
        // The world: the left half of the view white (the view is 10.8 x 19.2 units).
        Object& half = e->scene->Create("half");
        half.transform().localPosition = {-2.7f, 0, 0};
        auto& sprite = half.AddComponent<SpriteRenderer>();
        sprite.texture = white;
        sprite.size = {5.4f, 19.2f};
        // A sharp white bar on each canvas, at different heights, on the
        // world's black side well clear of its edge.
        behind = &MakeCanvas("behind", 0, 0.2f);
        overlay = &MakeCanvas("overlay", 1, 0.7f);
        e->scene->FinishLoading();
    }
    ui::Canvas& MakeCanvas(const char* name, int sortOrder, float y) {
        Object& o = e->scene->Create(name);
        auto& c = o.AddComponent<ui::Canvas>();
        c.sortOrder = sortOrder;
        ui::RectOf(o);
        // From 75% to 90% of the screen's width (output x 108 to 130), 10% of its height.
        Object& bar = ui::MakeElement(o, "bar", {0.75f, y}, {0.9f, y + 0.1f}, {}, {0, 0});
        bar.AddComponent<ui::Image>().color = {1, 1, 1, 1};
        return c;
    }
    Image Picture() {
        e->Render();
        return e->renderer->ReadPixels();
    }
    // Rows through the world alone, and through each bar (y up in anchors).
    static int WorldRow() { return H / 2; }
    static int BehindRow() { return static_cast<int>(H * (1 - 0.25f)); }
    static int OverlayRow() { return static_cast<int>(H * (1 - 0.75f)); }
    // Grey pixels around a bar: its own edges, not the world's.
    static int BarEdge(const Image& img, int row) { return EdgeWidth(img, row, 100, W); }
};

TEST_F(PostBlurFrameTest, CameraBlurSoftensTheWorldButNoCanvas) {
    Image sharp = Picture();
    EXPECT_EQ(EdgeWidth(sharp, WorldRow()), 0);
    cam->blur = {true, 3, 0.6f};
    Image img = Picture();
    EXPECT_GE(EdgeWidth(img, WorldRow()), 10);
    // Both bars are drawn after the world's blur.
    EXPECT_EQ(BarEdge(img, BehindRow()), 0);
    EXPECT_EQ(BarEdge(img, OverlayRow()), 0);
    cam->blur.enabled = false;
    EXPECT_EQ(Picture().rgba, sharp.rgba);
}

TEST_F(PostBlurFrameTest, BlurBehindACanvasSoftensEverythingBeforeItButNotItself) {
    Image sharp = Picture();
    overlay->blurBehind = {true, 3, 0.6f};
    Image img = Picture();
    EXPECT_GE(EdgeWidth(img, WorldRow()), 10);  // the world
    EXPECT_GE(BarEdge(img, BehindRow()), 4);    // the canvas drawn earlier
    EXPECT_EQ(BarEdge(img, OverlayRow()), 0);   // the overlay's own bar
    EXPECT_EQ(Grey(img, 118, OverlayRow()), 255);
    // A canvas further down the order is not blurred by the one before it.
    overlay->blurBehind.enabled = false;
    behind->blurBehind = {true, 3, 0.6f};
    img = Picture();
    EXPECT_EQ(BarEdge(img, BehindRow()), 0);
    EXPECT_EQ(BarEdge(img, OverlayRow()), 0);
    EXPECT_GE(EdgeWidth(img, WorldRow()), 10);
    behind->blurBehind.enabled = false;
    EXPECT_EQ(Picture().rgba, sharp.rgba);
}

}  // namespace
