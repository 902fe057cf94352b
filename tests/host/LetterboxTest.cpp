// Where the phone screen sits in a window or picture, and where a mouse
// position of the window lands on it: through the window's pixel density
// (a high-density display reports the mouse in window coordinates, half the
// pixels) and the bars.

#include <gtest/gtest.h>

#include "host/Renderer.h"

using namespace host;

// The smaller of the two scales decides the size, and the space left over is split between the
// bars. For 1200 x 800 the height decides: 800 / 1920 of 1080 is 450 wide, leaving 375 on each
// side.
TEST(LetterboxTest, TheScreenKeepsItsShapeCentredBetweenBars) {
    struct Row {
        const char* what;
        int outW, outH;
        Screen screen;
        // When true, size and position are whole pixels: on 1920 x 1080 the width 607.5 becomes
        // 608 and the left bar 656. When false, the exact 607.5 and 656.25 stay.
        bool wholePixels;
        Rect expect;
    };
    // In the square window 415.38 becomes 415, and half of the remaining 485 is cut from 242.5 to
    // 242, so the right bar is one pixel wider than the left.
    const Row rows[] = {
        {"the screen's own shape", 540, 960, {1080, 1920}, true, {0, 0, 540, 960}},
        {"wide: bars at the sides", 1200, 800, {1080, 1920}, true, {375, 0, 450, 800}},
        {"tall: bars above and below", 540, 1200, {1080, 1920}, true, {0, 120, 540, 960}},
        {"fullscreen on a 1080p display", 1920, 1080, {1080, 1920}, true, {656, 0, 608, 1080}},
        {"a tablet in a landscape window", 1000, 600, {1536, 2048}, true, {275, 0, 450, 600}},
        {"a tall phone in a square window", 900, 900, {1080, 2340}, true, {242, 0, 415, 900}},
        {"odd bars round down on the left", 1001, 800, {1080, 1920}, true, {275, 0, 450, 800}},
        {"the picture in memory keeps the exact fit", 1920, 1080, {1080, 1920}, false, {656.25f, 0, 607.5f, 1080}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Rect v = Letterbox(r.outW, r.outH, r.screen, r.wholePixels);
        EXPECT_FLOAT_EQ(v.x, r.expect.x);
        EXPECT_FLOAT_EQ(v.y, r.expect.y);
        EXPECT_FLOAT_EQ(v.w, r.expect.w);
        EXPECT_FLOAT_EQ(v.h, r.expect.h);
    }
}

TEST(LetterboxTest, AWindowPositionBecomesAScreenPoint) {
    const Screen phone{1080, 1920};
    struct Row {
        const char* what;
        int winW, winH, outW, outH;  // window coordinates and its pixels
        Vec2 at;                     // window coordinates
        Vec2 expect;                 // screen pixels
        bool onScreen;
    };
    // A position is first scaled to output pixels, then moved by the bar, then scaled to the
    // phone. In the high-density row with side bars, x = 300 becomes 600, less 375 is 225, times
    // 1080 / 450 is 540. Points on a bar are not clamped: x = 100 on the left bar gives (100 -
    // 375) * 2.4 = -660.
    const Row rows[] = {
        {"no bars: the top-left corner", 540, 960, 540, 960, {0, 0}, {0, 0}, true},
        {"no bars: the centre", 540, 960, 540, 960, {270, 480}, {540, 960}, true},
        {"high density: the centre", 540, 960, 1080, 1920, {270, 480}, {540, 960}, true},
        {"high density: a corner pixel", 540, 960, 1080, 1920, {539.5f, 959.5f}, {1079, 1919}, true},
        {"side bars: the screen's left edge", 1200, 800, 1200, 800, {375, 0}, {0, 0}, true},
        {"side bars: on the left bar", 1200, 800, 1200, 800, {100, 400}, {-660, 960}, false},
        {"side bars: on the right bar", 1200, 800, 1200, 800, {1000, 400}, {1500, 960}, false},
        {"side bars, high density: the centre", 600, 400, 1200, 800, {300, 200}, {540, 960}, true},
        {"top bar: above the screen", 540, 1200, 540, 1200, {270, 60}, {540, -120}, false},
        {"bottom bar: below the screen", 540, 1200, 540, 1200, {270, 1100}, {540, 1960}, false},
        {"top and bottom bars: the screen's bottom row", 540, 1200, 540, 1200, {270, 1079}, {540, 1918}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Built from the output's pixels, not the window's coordinates, so the position must be
        // brought to pixels before the bars are taken off.
        Rect vp = Letterbox(r.outW, r.outH, phone, true);
        Vec2 p = WindowToScreen(r.at, r.winW, r.winH, r.outW, r.outH, vp, phone);
        EXPECT_NEAR(p.x, r.expect.x, 0.01f);
        EXPECT_NEAR(p.y, r.expect.y, 0.01f);
        // The far edges are outside: x runs from 0 up to but not including 1080, and y likewise to
        // 1920. The bottom row's 1918 is therefore still on the screen, while 1960 is not.
        bool inside = p.x >= 0 && p.y >= 0 && p.x < phone.width && p.y < phone.height;
        EXPECT_EQ(inside, r.onScreen);
    }
}
