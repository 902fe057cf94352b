#pragma once
// What the sound files say, as the synthesiser takes it: the limits every
// definition is held to, and a clip's voices in seconds and Hz. Shared by the
// definition readers (SoundDefinitions.cpp), the generation
// (SoundGeneration.cpp) and the bank (Synth.cpp); nothing outside them
// includes it.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "playfield/Synth.h"

namespace plimo::synth {


constexpr int kRate = 44100;
constexpr int kBlock = 32;             // samples between control points
constexpr double kMaxSeconds = 30;     // longest voice, note or clip
constexpr size_t kMaxVoices = 4000;    // per clip, after notes are expanded
constexpr size_t kMaxNotes = 2000;     // per part
// All the voices of one file together, in seconds: the shipped sounds use
// about 250, and a damaged file must not hold up the start for minutes.
constexpr double kMaxVoiceSeconds = 1500;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Bandpass, Highpass };

// ---------------------------------------------------------------------------
// Definitions, in seconds and Hz, as read from the file.

struct VoiceSpec {
    Wave wave = Wave::Sine;
    double start = 0;
    double duration = 0;      // 0: not given yet (a note gives it)
    double ring = 0;          // added after a note's written length
    double freq = 0;          // 0: not given yet (a note gives it)
    double freqEnd = 0;       // 0: no sweep
    double bend = 0;          // semitones, the sweep of a note-played instrument
    bool hasBend = false;
    double sweepTime = 0;     // 0: the whole voice
    double vibRate = 0, vibDepth = 0;
    double attack = 0.005, decay = 0, sustain = -1, release = 0.01;
    double volume = 1, pan = 0, duty = 0.5, detune = 0;
    FilterType filter = FilterType::None;
    double cutoff = 0, cutoffEnd = 0, filterTime = 0, q = 0.7071;
    double fmRatio = 0, fmIndex = 0, fmDecay = 0;
};

struct Echo {
    double time = 0, feedback = 0, mix = 0, tone = 4000;
};

struct ClipDef {
    std::string name;
    double peakDb = -6;
    int channels = 1;
    bool loop = false;
    double loopSeconds = 0;
    Echo echo;
    std::vector<VoiceSpec> voices;
};

// A number as the messages write it.
std::string Fmt(double v);

// Reads one parsed definition file: the music (fileName "music.json") or the
// effects. Appends the clips that check out to `defs` and a line to
// `problems` for each one left out; false, with the reason in `error`, when
// the file gives nothing.
bool ReadSoundFile(const std::string& fileName, const nlohmann::json& root, std::vector<ClipDef>& defs,
                   std::vector<std::string>& problems, std::string& error);

// Synthesises one clip from its voices; false with the reason in `error`
// ("NAME: ...") when it cannot be made.
bool RenderClip(const ClipDef& def, SynthClip& out, std::string& error);

}  // namespace plimo::synth
