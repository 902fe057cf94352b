// Sound: source allocation, the protected source, the switches and their
// stored values, and a loopback check that a played clip really reaches the
// mix at the pitch asked for.

#include <gtest/gtest.h>

#include <cmath>

#include "host/Engine.h"
#include "host/Prefs.h"
#include "playfield/SoundManager.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

// Runs a SoundManager in an engine whose audio goes to OpenAL's loopback device, so tests can
// inspect both the sources and the mixed samples. A test first stores the preferences it needs,
// then calls Build, which wires up four effect sources, the protected one and looping music. Time
// moves only through Frames, so a test steps at least one frame after a Play before looking at the
// result. Each test gets a fresh fixture, and so fresh preferences.
struct SoundTest : ::testing::Test {
    std::unique_ptr<host::Engine> e = test::MakeEngine(false, true);
    host::Prefs prefs;  // in memory
    SoundManager* sm = nullptr;
    host::AudioSource* music = nullptr;

    void SetUp() override { ASSERT_NE(e->audio, nullptr) << "OpenAL's loopback device is needed"; }
    // Separate from SetUp so that a test can store switches before the manager exists.
    void Build() {
        host::Object& o = e->scene->Create("SoundManager");
        sm = &o.AddComponent<SoundManager>();
        sm->prefs = &prefs;
        for (int i = 0; i < 4; ++i) sm->EffectSources.push_back(&o.AddChild("E").AddComponent<host::AudioSource>());
        sm->SeparatedSources = &o.AddChild("P").AddComponent<host::AudioSource>();
        music = &o.AddChild("M").AddComponent<host::AudioSource>();
        music->loop = true;
        music->playOnAwake = true;
        // Two seconds at 220 Hz are 440 whole cycles, so the loop joins without a jump.
        music->clip = Tone("music", 220, 2.0);
        sm->MusicSource = music;
        e->scene->FinishLoading();
        Frames(1);
    }
    // Makes a mono sine at 44100 samples a second. Its peak of 12000 fits in 16 bits and lies far
    // beyond the threshold of 1000 in MeasureHz.
    host::AudioClipPtr Tone(const std::string& name, double hz, double seconds) {
        int n = static_cast<int>(seconds * 44100);
        std::vector<int16_t> pcm(n);
        for (int i = 0; i < n; ++i) pcm[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / 44100));
        return e->audio->MakeClip(name, pcm.data(), pcm.size(), 44100, 1);
    }
    void Frames(int n) {
        // A fixed step, so 60 frames are one second of game time.
        for (int i = 0; i < n; ++i) e->Frame(1.0 / 60, false);
    }
};

TEST_F(SoundTest, FreshInstallStoresBothSwitchesOnAndPlaysMusic) {
    Build();
    EXPECT_TRUE(sm->IsAudioOn());
    EXPECT_TRUE(sm->IsViberationOn());
    // The default of -1 tells a stored 1 from a value never written.
    EXPECT_EQ(prefs.GetInt("UserAudioToggle", -1), 1);
    EXPECT_EQ(prefs.GetInt("UserVibrationToggle", -1), 1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(music->mute());
}

TEST_F(SoundTest, StoredSoundOffMutesMusicAndDropsEffects) {
    prefs.SetInt("UserAudioToggle", 0);
    Build();
    EXPECT_FALSE(sm->IsAudioOn());
    EXPECT_TRUE(music->mute());
    sm->Play(Tone("a", 440, 1));
    sm->PlayProtected(Tone("b", 440, 1));
    Frames(1);
    for (auto* s : sm->EffectSources) EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(sm->SeparatedSources->isPlaying());
    // Set before the frame whose mix is read below.
    e->audio->keepLastMix = true;
    Frames(1);
    int peak = 0;
    for (int16_t v : e->audio->LastMix()) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LE(peak, 4);  // the muted music makes no sound either (the mixer's dither aside)
    sm->ToggleAudio(true);
    EXPECT_FALSE(music->mute());
    EXPECT_EQ(prefs.GetInt("UserAudioToggle"), 1);
}

TEST_F(SoundTest, AFifthEffectTakesOverTheFirstSource) {
    Build();
    std::vector<host::AudioClipPtr> clips;
    // Two seconds each, so the first four are still sounding when the fifth asks for a source.
    for (int i = 0; i < 5; ++i) clips.push_back(Tone("t" + std::to_string(i), 300 + 50 * i, 2));
    for (int i = 0; i < 4; ++i) sm->Play(clips[i]);
    Frames(1);
    for (auto* s : sm->EffectSources) EXPECT_TRUE(s->isPlaying());
    sm->Play(clips[4]);
    Frames(1);
    EXPECT_EQ(sm->EffectSources[0]->clip, clips[4]);
    EXPECT_TRUE(sm->EffectSources[0]->isPlaying());
    EXPECT_EQ(sm->EffectSources[1]->clip, clips[1]);
    auto playing = sm->PlayingClips();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "t0"), 0);
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "t4"), 1);
}

TEST_F(SoundTest, TheProtectedSourceCutsOffItsLastClip) {
    Build();
    auto a = Tone("JUMPING_BLOCK_a", 500, 1), b = Tone("JUMPING_BLOCK_b", 600, 1);
    sm->PlayProtected(a);
    // Two frames are a thirtieth of a second, so the one-second clip has not ended by itself when
    // the next cuts in.
    Frames(2);
    sm->PlayProtected(b);
    Frames(1);
    auto playing = sm->PlayingClips();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "JUMPING_BLOCK_a"), 0);
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "JUMPING_BLOCK_b"), 1);
    EXPECT_TRUE(sm->EffectSources[0]->clip == nullptr);  // ordinary sources untouched
}

// Rising swings through zero per second of the sounding part: the frequency.
// The swing must pass well beyond the mixer's dither on both sides to count.
double MeasureHz(const std::vector<int16_t>& stereo, double& soundingSeconds) {
    // The samples are interleaved stereo, so the loop reads every second one, the left channel,
    // and i / 2 is the time in sample frames.
    int cycles = 0;
    size_t first = 0, last = 0;
    bool low = false;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        int v = stereo[i];
        if (v < -1000) low = true;
        if (low && v > 1000) {
            low = false;
            if (cycles++ == 0) first = i / 2;
            last = i / 2;
        }
    }
    // Measured from first to last swing, so n swings span n - 1 cycles: swings at frames 0, 73.5
    // and 147 would be 2 cycles in 1/300 s, 600 Hz.
    soundingSeconds = (last - first) / 44100.0;
    // Fewer than two swings span no time, so 0 is returned instead of dividing by zero.
    return cycles > 1 ? (cycles - 1) / soundingSeconds : 0;
}

TEST_F(SoundTest, APlayedClipReachesTheMixAtTheRequestedPitch) {
    Build();
    music->Stop();
    // With both ends of the range equal, the pitch can only be 1.5.
    sm->LowPitchRange = sm->HighPitchRange = 1.5f;
    auto tone = Tone("tone", 400, 0.6);
    e->audio->keepLastMix = true;
    Frames(1);
    sm->Play(tone);
    std::vector<int16_t> all;
    // One second of frames, enough to hold the 0.4 s of sound and the silence after it.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        auto& m = e->audio->LastMix();
        all.insert(all.end(), m.begin(), m.end());
    }
    double seconds = 0;
    double hz = MeasureHz(all, seconds);
    EXPECT_NEAR(hz, 600, 6);          // 400 Hz played 1.5 times as fast
    EXPECT_NEAR(seconds, 0.4, 0.02);  // 0.6 s played 1.5 times as fast
}

}  // namespace
}  // namespace plimo
