// Sound where nobody listens: silent voices keep the mixer's time (what plays
// and the frame it ends on are what OpenAL's loopback mix says), and a window
// on a machine without a sound device says so in one line, with nothing of
// the sound libraries' own on the terminal.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/Audio.h"
#include "host/Log.h"
#include "support/TestWorld.h"

namespace host {
namespace {

constexpr double FRAME = 1.0 / 60;

struct Case {
    const char* what;
    int frames;       // the clip's length
    int rate;         // its sample rate
    float pitch;
    bool loop;
    int stopAfter;    // frames after which it is stopped (-1: never)
    float repitch;    // a new pitch a few frames in (0: none)
};

// Plays the same clips on both and compares, frame by frame, what plays.
TEST(AudioTest, SilentVoicesEndOnTheFrameTheMixEndsThem) {
    Audio mix(true, true);
    Audio silent(true, false);
    ASSERT_EQ(silent.mode(), Audio::Mode::SILENT);
    if (!mix.Loopback()) GTEST_SKIP() << "OpenAL's loopback device is needed to compare with";
    const Case cases[] = {
        {"one frame of samples", 1, 44100, 1, false, -1, 0},
        {"exactly one frame's worth", 735, 44100, 1, false, -1, 0},
        {"a sample past a frame", 736, 44100, 1, false, -1, 0},
        {"a jump, a little lower", 9000, 44100, 0.9f, false, -1, 0},
        {"a jump, a little higher", 9000, 44100, 1.13f, false, -1, 0},
        {"the lowest pitch", 2000, 44100, 0.1f, false, -1, 0},
        {"the highest pitch", 44100, 44100, 4, false, -1, 0},
        {"another rate", 22050, 22050, 1, false, -1, 0},
        {"an odd rate and pitch", 12345, 32000, 1.37f, false, -1, 0},
        {"looped", 3000, 44100, 1, true, -1, 0},
        {"stopped early", 44100, 44100, 1, false, 10, 0},
        {"pitch changed while playing", 20000, 44100, 1, false, -1, 1.7f},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> pcm(static_cast<size_t>(c.frames), 1000);
        AudioClipPtr a = mix.MakeClip(c.what, pcm.data(), pcm.size(), c.rate, 1);
        AudioClipPtr b = silent.MakeClip(c.what, pcm.data(), pcm.size(), c.rate, 1);
        ASSERT_TRUE(a->Playable() && b->Playable()) << c.what;
        unsigned va = mix.NewVoice(), vb = silent.NewVoice();
        ASSERT_NE(va, 0u);
        ASSERT_NE(vb, 0u);
        // Both clocks start the clip part way into a frame, as a game's play does.
        mix.Advance(FRAME / 3);
        silent.Advance(FRAME / 3);
        mix.PlayVoice(va, *a, c.loop, 1, c.pitch);
        silent.PlayVoice(vb, *b, c.loop, 1, c.pitch);
        int ended = -1;
        for (int f = 0; f < 120 * 60 && ended < 0; ++f) {
            if (f == c.stopAfter) {
                mix.StopVoice(va);
                silent.StopVoice(vb);
            }
            if (c.repitch > 0 && f == 3) {
                mix.SetVoiceTone(va, 1, c.repitch);
                silent.SetVoiceTone(vb, 1, c.repitch);
            }
            bool pa = mix.VoicePlaying(va), pb = silent.VoicePlaying(vb);
            ASSERT_EQ(pb, pa) << c.what << ", frame " << f;
            if (!pa) ended = f;
            if (c.loop && f == 600) break;  // ten seconds of a loop still playing is enough
            mix.Advance(FRAME);
            silent.Advance(FRAME);
        }
        if (!c.loop) {
            EXPECT_GE(ended, 0) << c.what << " never ended";
        }
        mix.FreeVoice(va);
        silent.FreeVoice(vb);
    }
}

// What a window says, on stderr itself (file descriptor 2, where the sound
// libraries write), while its sound device is looked for.
struct Stderr {
    Stderr() {
        path_ = (plimo::test::Scratch("audio-stderr") / "stderr.txt").string();
        std::fflush(stderr);
        saved_ = ::dup(2);
        FILE* f = std::fopen(path_.c_str(), "w");
        ::dup2(::fileno(f), 2);
        std::fclose(f);
    }
    std::string Finish() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path_;
    int saved_ = -1;
};

TEST(AudioTest, AWindowWithoutASoundDeviceSaysSoOnceAndNothingElse) {
    SetLogQuiet(false);
    LogCapture log;
    Stderr err;
    std::string text;
    {
        Audio a(false, false);
        EXPECT_FALSE(a.Available()) << "the device is opened after the first frame, not with the engine";
        a.Poll();
        a.WaitOpened();
        text = err.Finish();
        SetLogQuiet(true);
        if (a.mode() == Audio::Mode::DEVICE) GTEST_SKIP() << "this machine has a sound device";
        EXPECT_TRUE(a.Available());
        EXPECT_EQ(a.mode(), Audio::Mode::SILENT);
    }
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
    EXPECT_EQ(text.find("AL lib"), std::string::npos) << text;
    // One line, ours, and the only one on the terminal.
    EXPECT_EQ(log.Text(), "Audio: no sound device; the game plays silent.\n") << log.Text();
    EXPECT_EQ(text, log.Text()) << text;
}

}  // namespace
}  // namespace host
