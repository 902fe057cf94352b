#pragma once
// The game's sounds are not recordings: every clip is synthesised at start-up
// from the definitions in content/sounds (effects.json, music.json), so a
// designer tunes a sound by editing numbers and the build ships no audio files.
//
// A clip is a list of voices (one oscillator or noise source each, with its
// envelope, pitch sweep, vibrato, filter and optional FM); melodies and the
// music are written as notes played by named instruments. The mix of a clip is
// normalised to the peak level its definition asks for.

#include <cstdint>
#include <string>
#include <vector>

namespace plimo {

struct SynthClip {
    std::string name;        // the slot name, e.g. "COIN_0", or "BGM" for the music loop
    int sampleRate = 44100;
    int channels = 1;        // effects mono, the music loop may be stereo (interleaved)
    std::vector<int16_t> pcm;
    bool loop = false;       // the music loop
    float Seconds() const;   // pcm.size() / channels / sampleRate
};

class SoundBank {
public:
    // Reads <soundsDir>/effects.json and <soundsDir>/music.json and synthesises
    // every clip that checks out. A clip (or an instrument it plays) with a bad
    // field, a missing slot and a file that cannot be read leave those slots
    // silent, each with a line naming the file and the field in `problems` and
    // the log (e.g. "effects.json: clips.COIN_2.voices[1].wave: unknown wave
    // 'sawtooth2'"); nothing is thrown. false, with the first problem in
    // `error`, only when not one clip could be made.
    static bool Load(const std::string& soundsDir, SoundBank& out, std::string& error);
    // Load without a word to the log, for a worker thread: the owner logs the
    // outcome (LogOutcome) on its own thread.
    static bool Synthesise(const std::string& soundsDir, SoundBank& out, std::string& error);
    void LogOutcome() const;
    // The 23 slots in this exact order (a silent one left out), then nothing else:
    // COIN_0 COIN_1 COIN_2 COIN_3 BUTTON_0 BUTTON_1 BUTTON_CLOSE BOUNCE_0 BOUNCE_1 JUMPING_BLOCK
    // JUMP_0 JUMP_1 JUMP_2 JUMP_3 GAME_CLEAR_0 GAME_CLEAR_1 GAME_OVER PURCHASE SKIN_SCROLL
    // FROG_FALL_0 FROG_FALL_1 MOON_DROP BGM      (BGM holds the music loop, loop = true)
    std::vector<SynthClip> clips;
    // By slot name; "music" is accepted for BGM. nullptr when absent.
    const SynthClip* Find(const std::string& name) const;
    std::vector<std::string> problems;  // what was left out at the last Load, and why
    double synthMs = 0;      // how long Load took to synthesise, for the log and benchmark
    std::string silent;      // the slots left silent, for the log
};

// The slot names in the order SoundBank::clips holds them.
const std::vector<std::string>& SoundSlotNames();

// One definition file on its own: `text` is the file's contents and `fileName`
// ("effects.json" or "music.json") says which kind it is and prefixes errors.
// Appends the clips that check out to `out` in file order, with a line in
// `error` for each one left out; false when the file gives nothing (not JSON,
// not a set of clips, or music that does not read). The benchmark times the
// music alone with it; SoundBank::Load is built on it.
bool SynthesiseSoundFile(const std::string& fileName, const std::string& text,
                         std::vector<SynthClip>& out, std::string& error);

}  // namespace plimo
