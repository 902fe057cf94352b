// The clips and the bank: the sound set read from content/sounds and
// synthesised, slot by slot (SoundDefinitions.cpp reads the files,
// SoundGeneration.cpp makes the samples).

#include "playfield/Synth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

#include "host/FieldReader.h"
#include "host/Log.h"
#include "playfield/SynthDefinitions.h"

namespace plimo {

float SynthClip::Seconds() const {
    // Also keeps a clip without a format from dividing by zero.
    if (channels <= 0 || sampleRate <= 0) return 0;
    // pcm counts the samples of all channels together: 88200 samples in 2 channels at 44100 per
    // second last 1 second. Converting to double first avoids a whole-number division.
    return float(double(pcm.size()) / channels / sampleRate);
}

// The spelling and order match SoundType, and a clip reaches the bank only if its name is listed
// here. A new sound type needs its name added at the same position.
const std::vector<std::string>& SoundSlotNames() {
    static const std::vector<std::string> names = {
        "COIN_0",       "COIN_1",       "COIN_2",      "COIN_3",      "BUTTON_0",    "BUTTON_1",
        "BUTTON_CLOSE", "BOUNCE_0",     "BOUNCE_1",    "JUMPING_BLOCK", "JUMP_0",    "JUMP_1",
        "JUMP_2",       "JUMP_3",       "GAME_CLEAR_0", "GAME_CLEAR_1", "GAME_OVER", "PURCHASE",
        "SKIN_SCROLL",  "FROG_FALL_0",  "FROG_FALL_1", "MOON_DROP",   "BGM"};
    return names;
}

// The result points into `clips`, so it is valid only until the bank is filled again. It is null
// for a silent slot or an unknown name.
const SynthClip* SoundBank::Find(const std::string& name) const {
    const std::string key = name == "music" ? std::string("BGM") : name;
    for (const SynthClip& c : clips)
        if (c.name == key) return &c;
    return nullptr;
}

// Appends to `out` without clearing it. `error` may hold text even when the result is true: one
// line for each clip left out.
bool SynthesiseSoundFile(const std::string& fileName, const std::string& text, std::vector<SynthClip>& out,
                         std::string& error) {
    error.clear();
    try {
        nlohmann::json root;
        std::string why;
        if (!host::ParseContent(text, root, why)) {
            error = fileName + ": " + why;
            return false;
        }
        std::vector<synth::ClipDef> defs;
        std::vector<std::string> problems;
        const bool music = fileName == "music.json";
        // `out` may already hold the effects, so only growth from here shows that the music file
        // gave a clip.
        const size_t before = out.size();
        if (!synth::ReadSoundFile(fileName, root, defs, problems, error)) return false;
        // Clips in file order until the voices add up past what the start-up
        // can afford; the rest are left out.
        double voiceSeconds = 0;
        for (const synth::ClipDef& def : defs) {
            double seconds = 0;
            for (const synth::VoiceSpec& v : def.voices) seconds += v.duration;
            // A clip over the limit is skipped without being counted, so a shorter one after it
            // may still fit. If the limit were 100, with 90 used, a clip of 20 would be left out
            // and a following one of 5 accepted. The sum starts anew for each file.
            if (voiceSeconds + seconds > synth::kMaxVoiceSeconds) {
                std::string what = music ? fileName : fileName + ": clips." + def.name;
                problems.push_back(what + ": its voices last " + synth::Fmt(std::round(voiceSeconds + seconds)) +
                                   " s in all, more than the " + synth::Fmt(synth::kMaxVoiceSeconds) +
                                   " s the start-up can afford");
                continue;
            }
            // Counted before rendering, so a clip that then fails still uses up its share.
            voiceSeconds += seconds;
            SynthClip clip;
            std::string e;
            if (!synth::RenderClip(def, clip, e)) {
                problems.push_back(fileName + ": clips." + e);
                continue;
            }
            out.push_back(std::move(clip));
        }
        for (const std::string& p : problems) error += (error.empty() ? "" : "\n") + p;
        // Effects may lose all their clips and still succeed; music has to yield at least one.
        return !music || out.size() > before;
    } catch (const std::exception& e) {
        // The reader never throws by design; this guards against a case it missed.
        error = fileName + ": " + e.what();
        return false;
    }
}

bool SoundBank::Load(const std::string& soundsDir, SoundBank& out, std::string& error) {
    bool ok = Synthesise(soundsDir, out, error);
    // Runs after failure as well, because the problems gathered so far are then the only
    // explanation in the log.
    out.LogOutcome();
    return ok;
}

void SoundBank::LogOutcome() const {
    for (const std::string& p : problems) host::Log("Sounds: ", p);
    if (!clips.empty())
        host::Log("Sounds: synthesised ", clips.size(), " clips in ", synthMs, " ms", silent.empty() ? "" : "; silent: ",
                  silent);
}

bool SoundBank::Synthesise(const std::string& soundsDir, SoundBank& out, std::string& error) {
    out.clips.clear();
    out.problems.clear();
    out.synthMs = 0;
    std::vector<SynthClip> clips;
    double ms = 0;
    for (const char* file : {"effects.json", "music.json"}) {
        std::string text, why;
        std::string path = soundsDir + "/" + file;
        if (!host::ReadContentFile(path, text, why)) {
            out.problems.push_back(std::string(file) + ": " + (why == "cannot be read" ? "cannot read " + path : why));
            // One unreadable file does not stop the other, so the game can have effects without
            // music or the reverse.
            continue;
        }
        auto t0 = std::chrono::steady_clock::now();
        std::string problems;
        // The result is not needed: clips that were made are in `clips`, and whatever went wrong
        // comes back in `problems`, one per line, to be split below.
        SynthesiseSoundFile(file, text, clips, problems);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::istringstream lines(problems);
        for (std::string line; std::getline(lines, line);) out.problems.push_back(line);
    }
    std::string silent;
    for (const std::string& slot : SoundSlotNames()) {
        // Clips are moved into slot order; the first of two with the same name wins, and names
        // that are no slot are dropped. Silent slots leave no placeholder, so with COIN_1 missing,
        // COIN_2 sits at index 1. Look clips up by name, not by SoundType value.
        auto it = std::find_if(clips.begin(), clips.end(), [&](const SynthClip& c) { return c.name == slot; });
        if (it == clips.end()) silent += (silent.empty() ? "" : ", ") + slot;
        else out.clips.push_back(std::move(*it));
    }
    out.synthMs = ms;
    out.silent = silent;
    // A single clip is enough for success. `error` is written only on failure, so on success it
    // keeps whatever the caller had in it.
    if (out.clips.empty()) {
        error = out.problems.empty() ? "no clips" : out.problems.front();
        return false;
    }
    return true;
}

}  // namespace plimo

