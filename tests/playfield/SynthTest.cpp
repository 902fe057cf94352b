// The synthesised sound set: every shipped sound loads with the length, level
// and clean edges it was designed with; a damaged definition leaves out only
// its own clip, with the file and the field named; the same definitions always
// give the same samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "host/Log.h"
#include "playfield/Synth.h"

namespace plimo {
namespace {

using nlohmann::json;

// Points at the shipped sounds, so the tests that load this folder check the real definitions:
// retuning a sound can mean changing a length, a level or a time window here as well.
const std::string kSounds = std::string(PLIMO_CONTENT_DIR) + "/sounds";

// Decibels relative to 16-bit full scale: 32768 gives 0 dB and 16384 about -6. The floor of 1e-9
// keeps the logarithm finite, so pure silence comes out near -270 dB instead of minus infinity.
double Db(double linear) { return 20 * std::log10(std::max(linear, 1e-9) / 32768.0); }

struct Levels {
    double peakDb = -200, rmsDb = -200, dc = 0;
};

// Levels of one channel (0 or 1) of a clip.
Levels Measure(const SynthClip& c, int channel) {
    double sum = 0, sq = 0;
    int peak = 0;
    size_t n = 0;
    // Channels are interleaved, so the walk starts at the channel's own index and steps by the
    // channel count: channel 1 of a stereo clip reads samples 1, 3, 5 and so on. n counts the
    // samples of this channel only, which is what the averages below must divide by.
    for (size_t i = channel; i < c.pcm.size(); i += c.channels, ++n) {
        sum += c.pcm[i];
        sq += double(c.pcm[i]) * c.pcm[i];
        peak = std::max(peak, std::abs(int(c.pcm[i])));
    }
    Levels l;
    l.peakDb = Db(peak);
    // An empty clip leaves n at zero; the division then gives NaN, and since comparisons with NaN
    // are false, the caller's loudness and offset checks fail instead of letting the clip through.
    l.rmsDb = Db(std::sqrt(sq / double(n)));
    l.dc = sum / double(n) / 32768.0;
    return l;
}

// Zero crossings per second of a mono clip between two times: the pitch (or
// the centre of a noise band), to check a sound rises or falls as designed.
double CrossingRate(const SynthClip& c, double from, double to) {
    // Only the end of the window is cut to the clip. The start has to lie inside the clip and
    // before the end, because b - a is unsigned and is also the divisor of the result.
    size_t a = size_t(from * c.sampleRate), b = std::min(c.pcm.size(), size_t(to * c.sampleRate));
    int crossings = 0;
    // A crossing is a change of sign between neighbours, with zero counted as positive, so a run
    // of zeros after a positive sample adds nothing.
    for (size_t i = a + 1; i < b; ++i) crossings += (c.pcm[i - 1] < 0) != (c.pcm[i] < 0);
    // A cycle crosses zero twice, hence the halving: a 440 Hz tone over 0.05 s gives about 44
    // crossings, 22 cycles, and so 440 per second.
    return crossings / 2.0 / (double(b - a) / c.sampleRate);
}

// The quiet flag outlives a single test, so TearDown has to clear it for whatever runs next. The
// damaged-definition test reads messages through LogCapture while the log is quiet, so a capture
// must go on receiving them in that state.
class SynthTest : public ::testing::Test {
protected:
    void SetUp() override { host::SetLogQuiet(true); }
    void TearDown() override { host::SetLogQuiet(false); }
};

// Both bounds are inclusive.
struct Expect {
    double minSeconds, maxSeconds;
};

// The designed lengths; the loudest a short effect may be depends on how often
// it plays (checked below).
const std::map<std::string, Expect> kLengths = {
    {"COIN_0", {0.15, 0.3}},         {"COIN_1", {0.15, 0.3}},        {"COIN_2", {0.15, 0.3}},
    {"COIN_3", {0.15, 0.3}},         {"BUTTON_0", {0.04, 0.1}},      {"BUTTON_1", {0.04, 0.1}},
    {"BUTTON_CLOSE", {0.05, 0.16}},  {"BOUNCE_0", {0.15, 0.3}},      {"BOUNCE_1", {0.15, 0.3}},
    {"JUMPING_BLOCK", {0.3, 0.5}},   {"JUMP_0", {0.2, 0.36}},        {"JUMP_1", {0.2, 0.36}},
    {"JUMP_2", {0.2, 0.36}},         {"JUMP_3", {0.2, 0.36}},        {"GAME_CLEAR_0", {1.0, 1.85}},
    {"GAME_CLEAR_1", {1.0, 1.85}},   {"GAME_OVER", {1.0, 1.55}},     {"PURCHASE", {0.45, 0.7}},
    {"SKIN_SCROLL", {0.02, 0.05}},   {"FROG_FALL_0", {0.25, 0.4}},   {"FROG_FALL_1", {0.25, 0.4}},
    {"MOON_DROP", {0.4, 0.6}},       {"BGM", {16, 24}},
};

// Each clip is checked alone first, while its peak is gathered by name; the comparisons between
// sounds come after the loop, because they need the peaks of the whole set.
TEST_F(SynthTest, EveryShippedSoundLoadsWithItsLengthLevelAndCleanEdges) {
    SoundBank bank;
    std::string error;
    ASSERT_TRUE(SoundBank::Load(kSounds, bank, error)) << error;
    ASSERT_EQ(bank.clips.size(), SoundSlotNames().size());
    // The comparison above makes indexing the slot names by clip position valid. The literal count
    // catches a slot that vanished from the name list and the bank together, which the first check
    // would accept.
    ASSERT_EQ(bank.clips.size(), 23u);
    EXPECT_GT(bank.synthMs, 0);

    std::map<std::string, double> peak;
    for (size_t i = 0; i < bank.clips.size(); ++i) {
        const SynthClip& c = bank.clips[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, SoundSlotNames()[i]);  // the documented slot order
        // Compares addresses, not contents: Find must hand out the clip held in the bank, and two
        // clips sharing a name would fail here for one of them.
        EXPECT_EQ(bank.Find(c.name), &c);
        EXPECT_EQ(c.sampleRate, 44100);
        const bool music = c.name == "BGM";
        EXPECT_EQ(c.loop, music);
        EXPECT_EQ(c.channels, music ? 2 : 1);
        // A stray half frame would leave the two channels with different sample counts, so the
        // rest of the test is not worth running.
        ASSERT_EQ(c.pcm.size() % c.channels, 0u);
        // A slot without an entry in the table makes at() throw and fails the test, so a new sound
        // needs its designed length added there.
        const Expect& e = kLengths.at(c.name);
        EXPECT_GE(c.Seconds(), e.minSeconds);
        EXPECT_LE(c.Seconds(), e.maxSeconds);

        for (int ch = 0; ch < c.channels; ++ch) {
            Levels l = Measure(c, ch);
            EXPECT_LT(l.peakDb, -1.0) << "clips";                // headroom, never at full scale
            // The music gets a lower floor because it is mixed well below the effects, with its
            // peak near -14 dB.
            EXPECT_GT(l.rmsDb, music ? -40.0 : -36.0) << "silent";
            EXPECT_LT(std::fabs(l.dc), 0.002) << "DC offset";
            // The first channel inserts -200 and the second finds the value already there, so a
            // stereo clip ends up with the peak of its louder channel.
            double& loudest = peak.try_emplace(c.name, -200.0).first->second;
            loudest = std::max(loudest, l.peakDb);
        }
        // The music is left out because it joins its own start and need not be silent there; the
        // seam test covers it instead.
        if (!music) {
            // Starts from and falls back to silence: no click at either end.
            const size_t edge = 44;  // 1 ms
            // The permitted level widens with the distance from the edge: 40 for the outermost
            // sample, 340 for the next, 12940 for the last one looked at. Effects are mono, so k
            // counts samples in time. Both ends are held to the same ramp.
            for (size_t k = 0; k < edge; ++k) {
                EXPECT_LE(std::abs(c.pcm[k]), 40 + int(k) * 300) << "sample " << k;
                EXPECT_LE(std::abs(c.pcm[c.pcm.size() - 1 - k]), 40 + int(k) * 300) << "sample from end " << k;
            }
        }
    }
    // "music" is a second name for the BGM slot. Two null results would also be equal, but the
    // loop above has already looked BGM up.
    EXPECT_EQ(bank.Find("music"), bank.Find("BGM"));
    EXPECT_EQ(bank.Find("COIN_4"), nullptr);

    // Effects peak near -3 dBFS at most; the music sits well under them; the
    // sounds heard all the time are quieter than the rare fanfares.
    for (const auto& [name, db] : peak) {
        if (name != "BGM") {
            EXPECT_LE(db, -2.5) << name;
        }
    }
    EXPECT_NEAR(peak["BGM"], -14, 1.0);
    for (const char* frequent : {"JUMP_0", "JUMP_1", "JUMP_2", "JUMP_3", "BOUNCE_0", "BOUNCE_1", "BUTTON_0",
                                 "BUTTON_1", "BUTTON_CLOSE", "SKIN_SCROLL"}) {
        // Four decibels down means less than about 63% of the fanfare's peak amplitude. It is a
        // relative bound, so making a fanfare quieter can fail this without any change to the
        // frequent sounds.
        EXPECT_LT(peak[frequent], peak["GAME_CLEAR_0"] - 4) << frequent;
        EXPECT_LT(peak[frequent], peak["GAME_CLEAR_1"] - 4) << frequent;
    }
}

TEST_F(SynthTest, TheMusicLoopsWithoutASeam) {
    SoundBank bank;
    std::string error;
    ASSERT_TRUE(SoundBank::Load(kSounds, bank, error)) << error;
    const SynthClip* m = bank.Find("BGM");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->loop);
    // Two samples make one frame here; the first test is what holds the music to two channels.
    const size_t frames = m->pcm.size() / 2;
    for (int ch = 0; ch < 2; ++ch) {
        SCOPED_TRACE(ch);
        // The index wraps, so at(frames) is the first sample again and the expressions below can
        // run straight across the seam.
        auto at = [&](size_t i) { return double(m->pcm[(i % frames) * 2 + ch]); };
        // The step from the last sample to the first is no larger than the
        // music's ordinary steps, and the change in slope across the seam is
        // ordinary too: it plays on as if it had not been cut.
        double sq = 0, sq2 = 0;
        // Starts at 2 because the curve needs two earlier samples. The loop stops before the wrap,
        // so a bad seam cannot raise the averages it is about to be judged by.
        for (size_t i = 2; i < frames; ++i) {
            sq += (at(i) - at(i - 1)) * (at(i) - at(i - 1));
            double curve = at(i) - 2 * at(i - 1) + at(i - 2);
            sq2 += curve * curve;
        }
        const double rmsStep = std::sqrt(sq / double(frames)), rmsCurve = std::sqrt(sq2 / double(frames));
        // Four times the typical step leaves room for a lively passage at the seam, and the 8
        // added units of the 16-bit scale keep the limit from shrinking to nothing in quiet music.
        EXPECT_LE(std::fabs(at(frames) - at(frames - 1)), 4 * rmsStep + 8);
        // Two second differences reach over the seam: this one is centred on the last sample, the
        // next one on the first. A kink can hide from the step check, since the values may meet
        // while the slope jumps.
        EXPECT_LE(std::fabs(at(frames) - 2 * at(frames - 1) + at(frames - 2)), 4 * rmsCurve + 8);
        EXPECT_LE(std::fabs(at(frames + 1) - 2 * at(frames) + at(frames - 1)), 4 * rmsCurve + 8);
        // And it is not faded out and in: the music is as loud around the
        // seam as anywhere.
        auto rms = [&](size_t from, size_t n) {
            double s = 0;
            for (size_t i = from; i < from + n; ++i) s += at(i) * at(i);
            return std::sqrt(s / double(n));
        };
        const size_t quarter = size_t(m->sampleRate) / 4;
        const double whole = rms(0, frames);
        // A quarter of a second on either side, 11025 frames at 44100 Hz, must keep at least 30%
        // of the overall RMS level, which is about 10.5 dB down.
        EXPECT_GT(rms(frames - quarter, quarter), 0.3 * whole);
        EXPECT_GT(rms(0, quarter), 0.3 * whole);
    }
}

// Each sound is reduced to two crossing rates, one early and one late, and only their ratio is
// tested, so the absolute pitch can be retuned freely.
TEST_F(SynthTest, SoundsMoveTheWayTheyAreMeantTo) {
    SoundBank bank;
    std::string error;
    ASSERT_TRUE(SoundBank::Load(kSounds, bank, error)) << error;
    struct Shape {
        const char* name;
        // The windows are tied to the timing of the shipped clips. Lengthening or shortening a
        // sound may call for moving them, even when it still rises or falls as before.
        double a0, a1, b0, b1;  // two windows, seconds
        bool rises;
    };
    const Shape shapes[] = {
        {"COIN_0", 0.01, 0.06, 0.08, 0.2, true},             // ba-ding
        {"JUMPING_BLOCK", 0.02, 0.12, 0.25, 0.35, true},     // sproing
        {"JUMP_0", 0.02, 0.08, 0.18, 0.26, true},            // whoosh up
        {"JUMP_2", 0.02, 0.08, 0.2, 0.3, true},
        {"FROG_FALL_0", 0.06, 0.12, 0.2, 0.28, false},       // gulp down
        {"FROG_FALL_1", 0.01, 0.05, 0.2, 0.28, false},
        {"MOON_DROP", 0.03, 0.1, 0.3, 0.45, false},          // whoosh down into a thud
        {"BUTTON_CLOSE", 0.0, 0.04, 0.05, 0.1, false},
        {"GAME_OVER", 0.02, 0.2, 1.0, 1.3, false},           // the sting descends
        {"GAME_CLEAR_0", 0.0, 0.15, 0.6, 1.0, true},         // the arpeggio climbs
    };
    for (const Shape& s : shapes) {
        const SynthClip* c = bank.Find(s.name);
        ASSERT_NE(c, nullptr) << s.name;
        const double a = CrossingRate(*c, s.a0, s.a1), b = CrossingRate(*c, s.b0, s.b1);
        if (s.rises) {
            // The change must be at least 15% in either direction: from an early rate of 400, a
            // rising sound has to pass 460 and a falling one has to drop below about 348.
            EXPECT_GT(b, a * 1.15) << s.name << " " << a << " -> " << b;
        } else {
            EXPECT_LT(b, a / 1.15) << s.name << " " << a << " -> " << b;
        }
    }
    // The coin variants are pitched apart, in order.
    double last = 0;
    // The window is the late one used for COIN_0 above. Each coin must lie more than 5% over the
    // one before, a little under a semitone; the first is measured against zero and so only has to
    // sound at all.
    for (const char* coin : {"COIN_0", "COIN_1", "COIN_2", "COIN_3"}) {
        double rate = CrossingRate(*bank.Find(coin), 0.08, 0.2);
        EXPECT_GT(rate, last * 1.05) << coin;
        last = rate;
    }
}

// Both loads run in one process, so a noise generator that carried its state over from the first
// load to the second would fail here.
TEST_F(SynthTest, TheSameDefinitionsAlwaysGiveTheSameSamples) {
    SoundBank a, b;
    std::string error;
    ASSERT_TRUE(SoundBank::Load(kSounds, a, error)) << error;
    ASSERT_TRUE(SoundBank::Load(kSounds, b, error)) << error;
    ASSERT_EQ(a.clips.size(), b.clips.size());
    for (size_t i = 0; i < a.clips.size(); ++i) {
        EXPECT_EQ(a.clips[i].name, b.clips[i].name);
        // Comparing inside EXPECT_TRUE keeps the sample arrays out of the failure message, which
        // then shows just the clip's name.
        EXPECT_TRUE(a.clips[i].pcm == b.clips[i].pcm) << a.clips[i].name;
    }
    // Variants really differ, noise included.
    EXPECT_FALSE(a.Find("JUMP_0")->pcm == a.Find("JUMP_1")->pcm);
    EXPECT_FALSE(a.Find("COIN_0")->pcm == a.Find("COIN_1")->pcm);
}

// ---------------------------------------------------------------------------
// Damaged definitions, on small definitions of the test's own so that the
// cases do not depend on how the shipped sounds are tuned.

json SmallEffects() {
    // The effects slots are all filled, since a missing one is itself a problem. Each has two
    // voices, so that a case can damage voices[1] as well as voices[0].
    json clips = json::object();
    for (const std::string& slot : SoundSlotNames()) {
        if (slot == "BGM") continue;
        clips[slot] = {{"peakDb", -6},
                       {"voices", json::array({{{"wave", "sine"}, {"duration", 0.05}, {"freq", 440}},
                                               {{"wave", "triangle"}, {"duration", 0.05}, {"freq", 660}}})}};
    }
    // No clip uses "pluck", so a case can damage the instrument alone and expect no slot to fall
    // silent.
    return {{"instruments", {{"pluck", {{"wave", "triangle"}, {"decay", 0.1}}}}}, {"clips", clips}};
}

json SmallMusic() {
    // One bar at 120 bpm is four beats, or 2 s, and the single chord starts at beat 0 with length
    // 4, filling the loop. Lists are written with json::array because bare braces holding only
    // pairs that begin with a string would turn into an object.
    return {{"bpm", 120},
            {"bars", 1},
            {"instruments", {{"pad", {{"wave", "triangle"}, {"volume", 0.5}}}}},
            {"parts", json::array({{{"instrument", "pad"}, {"notes", json::array({json::array({"C4 E4", 0, 4})})}}})}};
}

// Owns a scratch folder that lives as long as the object. The destructor deletes everything in it,
// so it has to outlive any Load that reads from it and must not be copied.
class SoundDir {
public:
    SoundDir() {
        static int count = 0;
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for several folders within one run.
        dir_ = std::filesystem::temp_directory_path() /
               ("plimo-synth-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        std::filesystem::create_directories(dir_);
    }
    ~SoundDir() { std::filesystem::remove_all(dir_); }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a Load can open it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    std::string Path() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

// Every slot of effects.json, for a case that silences them all.
const std::vector<std::string> kAllEffects = [] {
    // Runs while globals are being initialised, so SoundSlotNames must not lean on a global of
    // another source file that may not be set up yet. Dropping the last name relies on BGM closing
    // the slot order.
    std::vector<std::string> v = SoundSlotNames();
    v.pop_back();  // BGM
    return v;
}();

struct BadCase {
    const char* what;
    // Left null by the cases that supply raw text, since broken JSON cannot be produced by editing
    // a parsed document.
    std::function<void(json& effects, json& music)> damage;
    std::string expected;             // one problem: the whole message, or its start
    // Empty where a problem is reported but costs no sound, as with an unknown slot or a faulty
    // instrument that nothing plays.
    std::vector<std::string> silent;  // the slots left out; every other slot still sounds
    const char* rawEffects = nullptr;  // the file's text instead of JSON
    const char* rawMusic = nullptr;
};

// A damaged definition costs only its own clip: the problem is named, that
// slot stays silent and every other sound still loads (one bad clip used to
// silence the whole game).
TEST_F(SynthTest, DamagedDefinitionsLeaveOutOnlyTheirOwnSlotsNamingTheFileAndTheField) {
    {
        // The control run: the small definitions have no problems of their own, so whatever a case
        // reports or silences below comes from its damage.
        SoundDir dir;
        dir.Write("effects.json", SmallEffects().dump());
        dir.Write("music.json", SmallMusic().dump());
        SoundBank bank;
        std::string error;
        ASSERT_TRUE(SoundBank::Load(dir.Path(), bank, error)) << "the undamaged definitions load: " << error;
        EXPECT_EQ(bank.clips.size(), SoundSlotNames().size());
        EXPECT_TRUE(bank.problems.empty());
    }
    const std::vector<BadCase> cases = {
        {"unknown wave",
         [](json& e, json&) { e["clips"]["COIN_2"]["voices"][1]["wave"] = "sawtooth2"; },
         "effects.json: clips.COIN_2.voices[1].wave: unknown wave 'sawtooth2'", {"COIN_2"}},
        {"negative duration",
         [](json& e, json&) { e["clips"]["BUTTON_0"]["voices"][0]["duration"] = -0.1; },
         "effects.json: clips.BUTTON_0.voices[0].duration: -0.1 is out of range", {"BUTTON_0"}},
        {"huge duration",
         [](json& e, json&) { e["clips"]["BOUNCE_1"]["voices"][0]["duration"] = 1e9; },
         "effects.json: clips.BOUNCE_1.voices[0].duration: 1e+09 is out of range", {"BOUNCE_1"}},
        {"missing slot", [](json& e, json&) { e["clips"].erase("GAME_OVER"); },
         "effects.json: clips: missing slot 'GAME_OVER'", {"GAME_OVER"}},
        {"unknown slot", [](json& e, json&) { e["clips"]["COIN_4"] = e["clips"]["COIN_0"]; },
         "effects.json: clips.COIN_4: unknown slot 'COIN_4'", {}},
        {"frequency too low", [](json& e, json&) { e["clips"]["BOUNCE_0"]["voices"][0]["freq"] = 5; },
         "effects.json: clips.BOUNCE_0.voices[0].freq: 5 is out of range 20..20000", {"BOUNCE_0"}},
        {"frequency too high", [](json& e, json&) { e["clips"]["BOUNCE_0"]["voices"][1]["freqEnd"] = 30000; },
         "effects.json: clips.BOUNCE_0.voices[1].freqEnd: 30000 is out of range 20..20000", {"BOUNCE_0"}},
        {"frequency as text", [](json& e, json&) { e["clips"]["JUMP_1"]["voices"][0]["freq"] = "880"; },
         "effects.json: clips.JUMP_1.voices[0].freq: must be a number", {"JUMP_1"}},
        {"volume above 1", [](json& e, json&) { e["clips"]["PURCHASE"]["voices"][0]["volume"] = 2; },
         "effects.json: clips.PURCHASE.voices[0].volume: 2 is out of range 0..1", {"PURCHASE"}},
        {"misspelt field", [](json& e, json&) { e["clips"]["JUMP_3"]["voices"][0]["frequency"] = 440; },
         "effects.json: clips.JUMP_3.voices[0].frequency: unknown field 'frequency'", {"JUMP_3"}},
        {"unknown filter",
         [](json& e, json&) { e["clips"]["MOON_DROP"]["voices"][0]["filter"] = {{"type", "notch"}, {"cutoff", 500}}; },
         "effects.json: clips.MOON_DROP.voices[0].filter.type: unknown filter 'notch'", {"MOON_DROP"}},
        {"unknown instrument", [](json& e, json&) { e["clips"]["COIN_1"]["voices"][0]["instrument"] = "tuba"; },
         "effects.json: clips.COIN_1.voices[0].instrument: unknown instrument 'tuba'", {"COIN_1"}},
        {"a refused instrument",
         [](json& e, json&) {
             // The damaged instrument and the voice using it each cause a message. This case looks
             // for the voice's one and the silent slot; the next case damages the instrument alone
             // and looks for the instrument's.
             e["instruments"]["pluck"]["attack"] = 50;
             e["clips"]["COIN_1"]["voices"][0]["instrument"] = "pluck";
         },
         "effects.json: clips.COIN_1.voices[0].instrument: instrument 'pluck' was left out", {"COIN_1"}},
        {"the refused instrument's own line", [](json& e, json&) { e["instruments"]["pluck"]["attack"] = 50; },
         "effects.json: instruments.pluck.attack: 50 is out of range 0.001..10", {}},
        {"clip derived from itself", [](json& e, json&) { e["clips"]["COIN_3"] = {{"from", "COIN_3"}}; },
         "effects.json: clips.COIN_3.from: 'COIN_3' is derived from itself", {"COIN_3"}},
        {"clip derived from a refused one",
         [](json& e, json&) {
             // Refusal passes along the derivation: the numeric wave costs COIN_2 its clip, and
             // COIN_3, built from it, has nothing to start from. The expected message is the one
             // about COIN_3.
             e["clips"]["COIN_2"]["voices"][0]["wave"] = 3;
             e["clips"]["COIN_3"] = {{"from", "COIN_2"}};
         },
         "effects.json: clips.COIN_3.from: 'COIN_2' was left out", {"COIN_2", "COIN_3"}},
        {"a clip that is not an object", [](json& e, json&) { e["clips"]["SKIN_SCROLL"] = 5; },
         "effects.json: clips.SKIN_SCROLL: must be an object", {"SKIN_SCROLL"}},
        {"voices that are not a list", [](json& e, json&) { e["clips"]["BUTTON_1"]["voices"] = "sine"; },
         "effects.json: clips.BUTTON_1.voices: must be a list", {"BUTTON_1"}},
        {"level of the wrong type", [](json& e, json&) { e["clips"]["FROG_FALL_0"]["peakDb"] = "loud"; },
         "effects.json: clips.FROG_FALL_0.peakDb: must be a number", {"FROG_FALL_0"}},
        {"effects not JSON", nullptr, "effects.json: not valid JSON", kAllEffects, "{\"clips\": {\"COIN_0\": "},
        {"effects without clips", [](json& e, json&) { e.erase("clips"); }, "effects.json: clips: is missing", kAllEffects},
        {"music not JSON", nullptr, "music.json: not valid JSON", {"BGM"}, nullptr, "[1, 2"},
        {"tempo zero", [](json&, json& m) { m["bpm"] = 0; }, "music.json: bpm: 0 is out of range 20..400", {"BGM"}},
        {"loop too long", [](json&, json& m) { m["bars"] = 40; }, "music.json: bars: the loop lasts 80 s", {"BGM"}},
        {"unknown note", [](json&, json& m) { m["parts"][0]["notes"][0][0] = "H5"; },
         "music.json: parts[0].notes[0]: unknown note 'H5'", {"BGM"}},
        {"MIDI number past the int range", [](json&, json& m) { m["parts"][0]["notes"][0][0] = 4294967356u; },
         "music.json: parts[0].notes[0]: MIDI note 4.29497e+09 is out of range 0..127", {"BGM"}},
        {"note after the loop", [](json&, json& m) { m["parts"][0]["notes"][0][1] = 9; },
         "music.json: parts[0].notes[0]: starts at beat 9, after the end of the loop (4 beats)", {"BGM"}},
        {"unknown part instrument", [](json&, json& m) { m["parts"][0]["instrument"] = "kazoo"; },
         "music.json: parts[0].instrument: unknown instrument 'kazoo'", {"BGM"}},
        {"negative note length", [](json&, json& m) { m["parts"][0]["notes"][0][2] = -1; },
         "music.json: parts[0].notes[0]: length -1 is out of range", {"BGM"}},
        {"far too much to synthesise",
         [](json&, json& m) {
             // Aims at the total amount of sound, not at the loop's length. Fifteen bars make 60
             // beats, or 30 s, and even the last repeat ends inside them, near beat 58.6. But 64
             // repeats of eight notes are 512 voices of 29 s each, close to 14,800 s altogether.
             m["bars"] = 15;
             m["parts"][0]["repeat"] = 64;
             m["parts"][0]["every"] = 0.01;
             m["parts"][0]["notes"][0] = json::array({"C4 E4 G4 C5 E5 G5 C6 E6", 0, 58});
         },
         "music.json: its voices last", {"BGM"}},
        {"instrument field out of range", [](json&, json& m) { m["instruments"]["pad"]["attack"] = 50; },
         "music.json: instruments.pad.attack: 50 is out of range 0.001..10", {"BGM"}},
        {"an unused instrument of the music out of range",
         [](json&, json& m) { m["instruments"]["bell"] = {{"wave", "sine"}, {"volume", 3}}; },
         "music.json: instruments.bell.volume: 3 is out of range 0..1", {}},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh for each case, so one case's damage cannot leak into the next.
        json effects = SmallEffects(), music = SmallMusic();
        if (c.damage) c.damage(effects, music);
        SoundDir dir;
        dir.Write("effects.json", c.rawEffects ? c.rawEffects : effects.dump());
        dir.Write("music.json", c.rawMusic ? c.rawMusic : music.dump());
        SoundBank bank;
        std::string error;
        // Must exist before Load runs, as the problems are logged during the call.
        host::LogCapture cap;
        // Damage is not a failed load: the result stays true even when a file is not JSON at all,
        // and the faults are found in bank.problems.
        ASSERT_TRUE(SoundBank::Load(dir.Path(), bank, error)) << error;
        bool named = false;
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        // Other problems may stand beside the expected one, as a single fault can cause several.
        for (const std::string& p : bank.problems) named = named || p.rfind(c.expected, 0) == 0;
        EXPECT_TRUE(named) << cap.Text();
        EXPECT_TRUE(cap.Contains("Sounds: " + c.expected)) << cap.Text();
        for (const std::string& slot : SoundSlotNames()) {
            bool silent = std::find(c.silent.begin(), c.silent.end(), slot) != c.silent.end();
            // Checked in both directions: a listed slot must be absent, and an unlisted one must
            // still be found, so damage that spreads to another sound fails too.
            EXPECT_EQ(bank.Find(slot) == nullptr, silent) << slot;
        }
    }
    // A folder without the files says which one it could not read.
    SoundDir empty;
    SoundBank bank;
    std::string error;
    // An unreadable file, unlike a damaged one, does fail the load. Both files are absent here,
    // and the error has to name effects.json.
    EXPECT_FALSE(SoundBank::Load(empty.Path(), bank, error));
    EXPECT_EQ(error.rfind("effects.json: cannot read", 0), 0u) << error;
    EXPECT_TRUE(bank.clips.empty());
}

}  // namespace
}  // namespace plimo
