// The replay recorder and its GIF: what it keeps, what it writes, and that
// giflib reads back the file a player would share.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "host/GifQuantizer.h"
#include "host/GifRecorder.h"
#include "host/GifWriter.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "support/TestWorld.h"

namespace host {
namespace {

// A picture that changes from frame to frame: a sky gradient, a square that
// moves, and a stripe of the frame's own shade, so frames can be told apart.
std::vector<uint32_t> Picture(int w, int h, int frame) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red and green rise down the picture (60 to just under 180, 150 to just under 230)
            // and blue falls from 250 to the right, so no channel leaves 0 to 255.
            uint32_t r = 60 + 120 * y / h, g = 150 + 80 * y / h, b = 250 - 40 * x / w;
            // The square's left edge steps one pixel a frame and wraps after w - 20 of them: at w
            // = 36 it runs from 0 to 15, which keeps the square inside. A width of exactly 20
            // would divide by zero. At 12 the divisor is -8, the edge runs from 0 to 7, and the
            // square is cut at the right side.
            bool square = x >= frame % (w - 20) && x < frame % (w - 20) + 20 && y >= h / 2 && y < h / 2 + 20;
            if (square) r = 40, g = 200, b = 60;
            // Shades move by 3 a frame and first repeat after 256 frames, so a test can work out a
            // frame's number from its top-left pixel. This comes after the square so that the
            // stripe wins where they meet.
            if (y < 4) r = g = b = static_cast<uint32_t>(frame * 3 % 256);
            px[static_cast<size_t>(y) * w + x] = 0xff000000u | r << 16 | g << 8 | b;
        }
    return px;
}

// Members are built in the order they are declared: the engine must come before rec, which refers
// to a component inside the engine's scene. Each test reads the outcome of a save from savedPath
// and failure, which the two callbacks fill.
struct GifRecorderTest : ::testing::Test {
    std::unique_ptr<Engine> engine = plimo::test::MakeEngine();
    GifRecorder& rec = engine->scene->Create("Camera").AddComponent<GifRecorder>();
    std::filesystem::path dir = plimo::test::Scratch("gif");
    std::string savedPath, failure;
    void SetUp() override {
        rec.waitForWorker = true;  // the worker's pace decides nothing here
        rec.SetStorage(dir.string(), nullptr);
        rec.OnFileSaved = [this](int, const std::string& p) { savedPath = p; };
        rec.OnSaveFailed = [this](int, const std::string& why) { failure = why; };
    }
    // The loop's number is also the picture's number, so after a known count of frames a test can
    // say which pictures the buffer should still hold.
    void Feed(int first, int count, int w, int h) {
        for (int i = first; i < first + count; ++i) {
            auto px = Picture(w, h, i);
            rec.AddFrame(px.data(), w, h, w);
        }
    }
};

TEST_F(GifRecorderTest, KeepsOnlyTheLastBufferOfFrames) {
    // 30 frames a second for 5 seconds give the 150 frames expected below; of the 200 fed, numbers
    // 0 to 49 must have been pushed out.
    rec.Setup(false, 36, 64, 30, 5, 0, 15);
    EXPECT_EQ(rec.MaxFrames(), 150u);
    Feed(0, 200, 36, 64);
    auto frames = rec.Frames();
    ASSERT_EQ(frames.size(), 150u);
    // The oldest kept is frame 50: its top stripe has frame 50's shade.
    std::vector<uint32_t> argb;
    ASSERT_TRUE(UnpackArgb(*frames.front(), argb));
    // The lowest byte is blue, which equals the other two channels in the grey stripe: frame 50
    // gives 150, and frame 199 below gives 597 % 256 = 85.
    EXPECT_NEAR(static_cast<int>(argb[0] & 0xff), 50 * 3 % 256, 4);
    ASSERT_TRUE(UnpackArgb(*frames.back(), argb));
    EXPECT_NEAR(static_cast<int>(argb[0] & 0xff), 199 * 3 % 256, 4);
    rec.FlushMemory();
    EXPECT_EQ(rec.FrameCount(), 0u);
}

TEST_F(GifRecorderTest, TheFrameClockTakesThirtyFramesASecondWhateverTheFrameRate) {
    rec.Setup(false, 36, 64, 30, 5, 0, 15);
    rec.Record();
    // The recorder is not set up again between rates, so a fraction of a frame left by one rate
    // may carry into the next; the tolerance of one covers that. No frame time is longer than 1/30
    // s, so one call never has to stand for two recorded frames.
    for (double dt : {1.0 / 60, 1.0 / 30, 1.0 / 144, 1.0 / 45}) {
        int wanted = 0;
        // Rounded, because 2.0 / dt may land a hair under the whole number and a plain cast would
        // then lose a frame.
        int n = static_cast<int>(std::lround(2.0 / dt));  // two seconds
        for (int i = 0; i < n; ++i) wanted += rec.WantsFrame(dt);
        EXPECT_NEAR(wanted, 60, 1) << "frame time " << dt;
    }
    rec.Pause();
    // A whole second would be more than enough to want a frame if the recorder were still running.
    EXPECT_FALSE(rec.WantsFrame(1.0));
}

TEST_F(GifRecorderTest, TheSavedGifReadsBackWithItsFramesSizeLoopAndColours) {
    const int w = 48, h = 80;
    rec.Setup(false, w, h, 30, 1, 0, 15);
    // The source is twice the size: the recorder's box filter halves it.
    Feed(0, 40, 2 * w, 2 * h);
    rec.Save();
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_FALSE(savedPath.empty());
    EXPECT_EQ(std::filesystem::path(savedPath).parent_path(), dir);

    int err = 0;
    GifFileType* gif = DGifOpenFileName(savedPath.c_str(), &err);
    ASSERT_NE(gif, nullptr) << GifErrorString(err);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, w);
    EXPECT_EQ(gif->SHeight, h);
    EXPECT_EQ(gif->ImageCount, 30);  // one second's worth of the 40 fed
    bool loops = false;
    int delays = 0;
    // Holds palette indices, not colours, and lives across the loop, since a later frame leaves
    // out the pixels that did not change. This works because every frame is looked up in the one
    // global colour map.
    std::vector<uint8_t> screen(static_cast<size_t>(w) * h, 0);
    double worst = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& im = gif->SavedImages[i];
        for (int k = 0; k < im.ExtensionBlockCount; ++k) {
            const ExtensionBlock& e = im.ExtensionBlocks[k];
            // The loop setting takes two blocks: the 11-byte application name, then 3 bytes of
            // data whose last two are the repeat count, low byte first. A count of zero means
            // repeat for ever.
            if (e.Function == APPLICATION_EXT_FUNC_CODE && e.ByteCount == 11 &&
                std::string(reinterpret_cast<char*>(e.Bytes), 11) == "NETSCAPE2.0" && k + 1 < im.ExtensionBlockCount) {
                const ExtensionBlock& sub = im.ExtensionBlocks[k + 1];
                loops = sub.ByteCount == 3 && sub.Bytes[1] == 0 && sub.Bytes[2] == 0;
            }
        }
        GraphicsControlBlock gcb;
        // No raster byte can equal this value, so a frame without a control block has all its
        // pixels drawn.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) delays += gcb.DelayTime;
        // Frames after the first hold only what changed, the rest transparent;
        // lay them over the last as a viewer does.
        const GifImageDesc& d = im.ImageDesc;
        // A frame may cover only part of the screen, so its own rows and columns are shifted by
        // Top and Left.
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                int c = im.RasterBits[y * d.Width + x];
                if (c != gcb.TransparentColor) screen[static_cast<size_t>(d.Top + y) * w + d.Left + x] = static_cast<uint8_t>(c);
            }
        // The buffer keeps the last 30 of the 40 pictures fed, so image 0 of the GIF is picture
        // 10.
        auto src = Picture(2 * w, 2 * h, 10 + i);
        const ColorMapObject* map = gif->SColorMap;
        ASSERT_NE(map, nullptr);
        double sum = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const GifColorType& c = map->Colors[screen[static_cast<size_t>(y) * w + x]];
                // Takes the lower right pixel of the 2x2 block that was averaged into (x, y), in a
                // source whose rows are 2 * w long. It is not the average itself, so edges add a
                // little to the error even with perfect colours.
                uint32_t s = src[static_cast<size_t>(2 * y + 1) * 2 * w + 2 * x + 1];
                sum += std::abs(c.Red - static_cast<int>((s >> 16) & 0xff)) + std::abs(c.Green - static_cast<int>((s >> 8) & 0xff)) +
                       std::abs(c.Blue - static_cast<int>(s & 0xff));
            }
        worst = std::max(worst, sum / (3.0 * w * h));
    }
    EXPECT_TRUE(loops) << "no NETSCAPE2.0 block repeating for ever";
    EXPECT_EQ(delays, 100);  // 30 frames of 3 or 4 hundredths: one second
    EXPECT_LT(worst, 6.0) << "mean error per channel of the worst frame";
    DGifCloseFile(gif, &err);
}

TEST_F(GifRecorderTest, EverySaveHasAFileOfItsOwn) {
    rec.Setup(false, 12, 20, 30, 1, 0, 15);
    Feed(0, 5, 12, 20);
    std::set<std::string> paths;
    // Nothing is fed between the saves, so the buffer must survive a save, and the names must
    // differ even when all three fall within the same second.
    for (int i = 0; i < 3; ++i) {
        rec.Save();
        paths.insert(savedPath);
    }
    EXPECT_EQ(paths.size(), 3u);
    for (const std::string& p : paths) EXPECT_TRUE(std::filesystem::exists(p)) << p;
}

TEST_F(GifRecorderTest, ASaveKeepsOnlyTheNewestReplaysOfItsFolderAndTouchesNothingElse) {
    namespace fs = std::filesystem;
    // Replays of earlier days, and what only looks like one.
    const std::vector<std::string> old = {
        "replay_20200101_000000_0000000000000001.gif", "replay_20200102_000000_0000000000000002.gif",
        "replay_20200103_000000_0000000000000003.gif", "replay_20200104_000000_0000000000000004.gif",
        "replay_20200105_000000_0000000000000005.gif"};
    // Each of these replay-like names breaks the pattern in one way: a digit that is not
    // hexadecimal, one digit too many, a longer ending, a letter in front, or a separator moved by
    // one place with the total length unchanged.
    const std::vector<std::string> others = {"replay_20200101_000000_000000000000000G.gif",
                                             "replay_20200101_000000_00000000000000001.gif",
                                             "replay_20200101_000000_0000000000000001.gif.tmp",
                                             "xreplay_20200101_000000_0000000000000001.gif",
                                             "replay_2020010_0000000_0000000000000001.gif", "playerData.save"};
    for (const auto& n : old) std::ofstream(dir / n) << "GIF89a";
    for (const auto& n : others) std::ofstream(dir / n) << "not a replay";
    // The limit counts the new file too: five old replays and one new make six, so the three
    // oldest must go.
    rec.keepSaved = 3;
    rec.Setup(false, 12, 20, 30, 1, 0, 15);
    Feed(0, 5, 12, 20);
    rec.Save();
    ASSERT_FALSE(savedPath.empty()) << failure;
    std::vector<std::string> replays;
    for (const auto& e : fs::directory_iterator(dir))
        if (GifRecorder::IsReplayFileName(e.path().filename().string())) replays.push_back(e.path().filename().string());
    // A directory is listed in no particular order. The date leads in the names, so sorting them
    // puts the oldest first and the new replay last.
    std::sort(replays.begin(), replays.end());
    ASSERT_EQ(replays.size(), 3u);
    EXPECT_EQ(replays[0], old[3]);
    EXPECT_EQ(replays[1], old[4]);
    EXPECT_EQ(replays[2], fs::path(savedPath).filename().string()) << "the new one is kept";
    for (const auto& n : others) EXPECT_TRUE(fs::exists(dir / n)) << n;

    // A save into another folder leaves that folder's files alone.
    fs::path elsewhere = plimo::test::Scratch("pictures");
    // Five matching names are more than keepSaved allows, so any pruning in this folder would
    // show.
    for (const auto& n : old) std::ofstream(elsewhere / n) << "GIF89a";
    rec.SaveTo(elsewhere.string());
    EXPECT_EQ(fs::path(savedPath).parent_path(), elsewhere);
    for (const auto& n : old) EXPECT_TRUE(fs::exists(elsewhere / n)) << n;
}

TEST(GifRecorderNames, TheReplaysOwnNamesAndNoOthers) {
    EXPECT_TRUE(GifRecorder::IsReplayFileName(GifRecorder::NewFileName()));
    EXPECT_TRUE(GifRecorder::IsReplayFileName("replay_20240229_235959_0123456789abcdef.gif"));
    // Near misses: capitals in the digits or the ending, a shifted or wrong separator, a digit too
    // few, missing parts, and a valid name behind a path.
    for (const char* n : {"replay_20240229_235959_0123456789ABCDEF.gif", "replay_20240229_235959_0123456789abcdef.GIF",
                          "replay_2024022_2359590_0123456789abcdef.gif", "replay_20240229-235959_0123456789abcdef.gif",
                          "replay_20240229_235959_0123456789abcde.gif", "replay_.gif", "", "../replay_20240229_235959_0123456789abcdef.gif"})
        EXPECT_FALSE(GifRecorder::IsReplayFileName(n)) << n;
}

TEST_F(GifRecorderTest, NothingRecordedFailsTheSaveWithAReason) {
    rec.Setup(false, 12, 20, 30, 1, 0, 15);
    rec.Save();
    EXPECT_TRUE(savedPath.empty());
    EXPECT_FALSE(failure.empty());
}

TEST(GifQuantizerTest, AFewColoursComeBackExactlyAndManyComeBackClose) {
    struct Case {
        int colours;
        int quality;
        // The mean difference per channel over the whole picture, not the largest of a single
        // pixel. With 7 or 200 colours a palette of 256 has room for all of them, so the error
        // must be 0.
        int maxError;
    };
    for (Case c : {Case{7, 1, 0}, Case{7, 15, 0}, Case{200, 1, 0}, Case{4096, 15, 12}, Case{4096, 30, 14}}) {
        const int w = 128, h = 96;
        std::vector<uint32_t> px(w * h);
        for (int i = 0; i < w * h; ++i) {
            // Stepping by a large prime scatters the colours instead of laying them in runs. With
            // 7 colours, pixel 1 gets k = 2, which is red 74, green 22, blue 2.
            int k = (i * 7919) % c.colours;
            px[i] = static_cast<uint32_t>((k * 37) % 256) << 16 | static_cast<uint32_t>((k * 11) % 256) << 8 |
                    static_cast<uint32_t>(k % 256);
        }
        QuantizedFrame q = QuantizeFrame(px.data(), w, h, c.quality);
        ASSERT_LE(q.palette.size(), 256u);
        double err = 0;
        for (int i = 0; i < w * h; ++i) {
            uint32_t a = px[i], b = q.palette[q.indices[i]];
            // The shifts pick blue, green and red. Alpha is left out, as the source pixels here
            // have it at zero.
            for (int s : {0, 8, 16}) err += std::abs(static_cast<int>((a >> s) & 0xff) - static_cast<int>((b >> s) & 0xff));
        }
        EXPECT_LE(err / (3.0 * w * h), c.maxError) << c.colours << " colours at quality " << c.quality;
    }
}

}  // namespace
}  // namespace host
