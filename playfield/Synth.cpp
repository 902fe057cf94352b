// The sound synthesiser and the loader of its definitions.
//
// Reading: every field is checked (type, range, unknown names) so that a
// damaged content file is reported with the file and the field at fault and
// can never crash the game or ask for a huge buffer. Instruments are voice
// fields with a name; a voice or a note takes its instrument's fields and the
// voice may override any of them.
//
// Rendering: a voice is rendered in blocks of kBlock samples. Everything that
// changes slowly (envelope, pitch sweep, vibrato, FM index, filter cutoff) is
// computed once per block boundary and ramped linearly inside the block, so
// the per-sample loops are plain arithmetic with no calls and no branches on
// the voice's settings. Start-up synthesises the whole sound set, including
// 20 s of stereo music, so these loops are what the start-up time is made of.

#include "playfield/Synth.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/FieldReader.h"
#include "host/Log.h"

namespace plimo {

float SynthClip::Seconds() const {
    if (channels <= 0 || sampleRate <= 0) return 0;
    return float(double(pcm.size()) / channels / sampleRate);
}

const std::vector<std::string>& SoundSlotNames() {
    static const std::vector<std::string> names = {
        "COIN_0",       "COIN_1",       "COIN_2",      "COIN_3",      "BUTTON_0",    "BUTTON_1",
        "BUTTON_CLOSE", "BOUNCE_0",     "BOUNCE_1",    "JUMPING_BLOCK", "JUMP_0",    "JUMP_1",
        "JUMP_2",       "JUMP_3",       "GAME_CLEAR_0", "GAME_CLEAR_1", "GAME_OVER", "PURCHASE",
        "SKIN_SCROLL",  "FROG_FALL_0",  "FROG_FALL_1", "MOON_DROP",   "BGM"};
    return names;
}

const SynthClip* SoundBank::Find(const std::string& name) const {
    const std::string key = name == "music" ? std::string("BGM") : name;
    for (const SynthClip& c : clips)
        if (c.name == key) return &c;
    return nullptr;
}

namespace {

using nlohmann::json;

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

std::string Fmt(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// Reads one definition file; the first error found is kept and everything
// after it is skipped.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    bool Fail(const std::string& path, const std::string& message) {
        if (error_.empty()) error_ = file_ + ": " + (path.empty() ? "" : path + ": ") + message;
        return false;
    }
    const std::string& Error() const { return error_; }
    void Clear() { error_.clear(); }
    bool Ok() const { return error_.empty(); }
    // Instruments left out for a fault of their own: a voice naming one says so.
    std::set<std::string> refusedInstruments;

    bool IsObject(const json& j, const std::string& path) {
        if (!j.is_object()) return Fail(path, "must be an object {...}");
        return true;
    }

    // Every field of an object must be one the reader knows; "about" is a
    // free-text note for designers and allowed everywhere.
    bool KnownFields(const json& obj, const std::string& path, std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (it.key() == "about") continue;
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) return Fail(Join(path, it.key()), "unknown field '" + it.key() + "'");
        }
        return true;
    }

    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    // obj[key] as a number in lo..hi (above lo when loOpen). Untouched when
    // the field is absent; `present` tells which.
    bool Number(const json& obj, const char* key, const std::string& path, double lo, double hi,
                double& out, bool loOpen = false, bool* present = nullptr) {
        auto it = obj.find(key);
        if (present) *present = it != obj.end();
        if (it == obj.end()) return true;
        std::string p = Join(path, key);
        if (!it->is_number()) return Fail(p, "must be a number");
        double v = it->get<double>();
        if (!std::isfinite(v)) return Fail(p, "must be a finite number");
        if (loOpen ? !(v > lo && v <= hi) : !(v >= lo && v <= hi)) {
            if (loOpen) return Fail(p, Fmt(v) + " is out of range: must be above " + Fmt(lo) + " and at most " + Fmt(hi));
            return Fail(p, Fmt(v) + " is out of range " + Fmt(lo) + ".." + Fmt(hi));
        }
        out = v;
        return true;
    }

    bool String(const json& obj, const char* key, const std::string& path, std::string& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) return required ? Fail(Join(path, key), "is missing") : true;
        if (!it->is_string()) return Fail(Join(path, key), "must be a string");
        out = it->get<std::string>();
        return true;
    }

    // ----- voices and instruments

    bool VoiceFields(const json& obj, const std::string& path, VoiceSpec& v, bool isInstrument) {
        if (!IsObject(obj, path)) return false;
        if (isInstrument) {
            if (!KnownFields(obj, path, {"wave", "start", "duration", "ring", "freq", "freqEnd", "bend", "sweepTime",
                                         "vibrato", "attack", "decay", "sustain", "release", "volume", "pan",
                                         "duty", "detune", "filter", "fm"}))
                return false;
        } else if (!KnownFields(obj, path, {"instrument", "wave", "start", "duration", "ring", "freq", "freqEnd",
                                            "bend", "sweepTime", "vibrato", "attack", "decay", "sustain",
                                            "release", "volume", "pan", "duty", "detune", "filter", "fm"})) {
            return false;
        }
        std::string wave;
        if (!String(obj, "wave", path, wave, false)) return false;
        if (obj.contains("wave")) {
            static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                              {"triangle", Wave::Triangle},
                                                              {"square", Wave::Square},
                                                              {"saw", Wave::Saw},
                                                              {"noise", Wave::Noise}};
            auto w = waves.find(wave);
            if (w == waves.end()) return Fail(Join(path, "wave"), "unknown wave '" + wave + "'");
            v.wave = w->second;
        }
        bool hasEnd = false, hasBend = false;
        if (!Number(obj, "start", path, 0, kMaxSeconds, v.start) ||
            !Number(obj, "duration", path, 0, kMaxSeconds, v.duration, true) ||
            !Number(obj, "ring", path, 0, 10, v.ring) ||
            !Number(obj, "freq", path, 20, 20000, v.freq) ||
            !Number(obj, "freqEnd", path, 20, 20000, v.freqEnd, false, &hasEnd) ||
            !Number(obj, "bend", path, -48, 48, v.bend, false, &hasBend) ||
            !Number(obj, "sweepTime", path, 0, kMaxSeconds, v.sweepTime, true) ||
            !Number(obj, "attack", path, 0.001, 10, v.attack) ||
            !Number(obj, "decay", path, 0.001, kMaxSeconds, v.decay) ||
            !Number(obj, "sustain", path, 0, 1, v.sustain) ||
            !Number(obj, "release", path, 0.002, 10, v.release) ||
            !Number(obj, "volume", path, 0, 1, v.volume) ||
            !Number(obj, "pan", path, -1, 1, v.pan) ||
            !Number(obj, "duty", path, 0.05, 0.95, v.duty) ||
            !Number(obj, "detune", path, -100, 100, v.detune))
            return false;
        if (hasEnd && hasBend) return Fail(Join(path, "bend"), "give either freqEnd or bend, not both");
        // The later of the two (a voice's over its instrument's) wins.
        if (hasEnd) v.hasBend = false;
        if (hasBend) {
            v.hasBend = true;
            v.freqEnd = 0;
        }

        if (auto it = obj.find("vibrato"); it != obj.end()) {
            std::string p = Join(path, "vibrato");
            if (!IsObject(*it, p) || !KnownFields(*it, p, {"rate", "depth"}) ||
                !Number(*it, "rate", p, 0.1, 40, v.vibRate) || !Number(*it, "depth", p, 0, 12, v.vibDepth))
                return false;
            if (v.vibRate <= 0) return Fail(Join(p, "rate"), "is missing");
        }
        if (auto it = obj.find("filter"); it != obj.end()) {
            std::string p = Join(path, "filter");
            if (!IsObject(*it, p) || !KnownFields(*it, p, {"type", "cutoff", "cutoffEnd", "time", "q"})) return false;
            std::string type;
            if (!String(*it, "type", p, type, v.filter == FilterType::None)) return false;
            if (it->contains("type")) {
                if (type == "lowpass") v.filter = FilterType::Lowpass;
                else if (type == "bandpass") v.filter = FilterType::Bandpass;
                else if (type == "highpass") v.filter = FilterType::Highpass;
                else return Fail(Join(p, "type"), "unknown filter '" + type + "' (lowpass, bandpass or highpass)");
            }
            if (!Number(*it, "cutoff", p, 20, 20000, v.cutoff) ||
                !Number(*it, "cutoffEnd", p, 20, 20000, v.cutoffEnd) ||
                !Number(*it, "time", p, 0, kMaxSeconds, v.filterTime, true) ||
                !Number(*it, "q", p, 0.3, 20, v.q))
                return false;
            if (v.cutoff <= 0) return Fail(Join(p, "cutoff"), "is missing");
        }
        if (auto it = obj.find("fm"); it != obj.end()) {
            std::string p = Join(path, "fm");
            if (!IsObject(*it, p) || !KnownFields(*it, p, {"ratio", "index", "decay"}) ||
                !Number(*it, "ratio", p, 0.01, 32, v.fmRatio) || !Number(*it, "index", p, 0, 20, v.fmIndex) ||
                !Number(*it, "decay", p, 0.001, kMaxSeconds, v.fmDecay))
                return false;
            if (v.fmRatio <= 0) return Fail(Join(p, "ratio"), "is missing");
        }
        return true;
    }

    // The checks that need the whole voice (instrument, note and overrides).
    bool FinishVoice(VoiceSpec& v, const std::string& path) {
        if (v.duration <= 0) return Fail(Join(path, "duration"), "is missing");
        v.duration += v.ring;
        v.ring = 0;
        if (v.start + v.duration > kMaxSeconds)
            return Fail(path, "ends at " + Fmt(v.start + v.duration) + " s, after the longest clip (" +
                                  Fmt(kMaxSeconds) + " s)");
        if (v.wave != Wave::Noise) {
            if (v.freq <= 0) return Fail(Join(path, "freq"), "is missing");
            if (v.freq < 20 || v.freq > 20000)
                return Fail(Join(path, "freq"), Fmt(v.freq) + " is out of range 20..20000");
        }
        if (v.hasBend) v.freqEnd = v.freq * std::exp2(v.bend / 12);
        if (v.freqEnd != 0 && (v.freqEnd < 20 || v.freqEnd > 20000))
            return Fail(Join(path, v.hasBend ? "bend" : "freqEnd"), Fmt(v.freqEnd) + " Hz is out of range 20..20000");
        if (v.fmRatio > 0 && v.wave != Wave::Sine) return Fail(Join(path, "fm"), "needs wave 'sine'");
        if (v.sustain < 0) v.sustain = v.decay > 0 ? 0 : 1;
        // A note shorter than its attack and release: both shrink in proportion
        // so the note still rises from and falls back to silence.
        double edges = v.attack + v.release;
        if (edges > v.duration) {
            v.attack *= v.duration / edges;
            v.release *= v.duration / edges;
        }
        return true;
    }

    // A bad instrument is left out (its line added to `problems`); the clips
    // that play it are then left out too, and the others still sound.
    void Instruments(const json& root, std::map<std::string, VoiceSpec>& out, std::vector<std::string>& problems) {
        auto it = root.find("instruments");
        if (it == root.end()) return;
        Clear();
        if (!IsObject(*it, "instruments")) {
            problems.push_back(Error());
            return;
        }
        for (auto in = it->begin(); in != it->end(); ++in) {
            if (in.key() == "about") continue;
            VoiceSpec v;
            Clear();
            if (!VoiceFields(in.value(), "instruments." + in.key(), v, true)) {
                problems.push_back(Error());
                refusedInstruments.insert(in.key());
                continue;
            }
            out[in.key()] = v;
        }
        Clear();
    }

    bool NoInstrument(const std::string& path, const std::string& name) {
        if (refusedInstruments.count(name)) return Fail(path, "instrument '" + name + "' was left out");
        return Fail(path, "unknown instrument '" + name + "'");
    }

    bool Voices(const json& clip, const std::string& path, const std::map<std::string, VoiceSpec>& instruments,
                std::vector<VoiceSpec>& out) {
        auto it = clip.find("voices");
        if (it == clip.end()) return true;
        std::string p = Join(path, "voices");
        if (!it->is_array()) return Fail(p, "must be a list [...]");
        if (it->size() > kMaxVoices) return Fail(p, "has more than " + std::to_string(kMaxVoices) + " voices");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& vj = (*it)[i];
            std::string vp = p + "[" + std::to_string(i) + "]";
            VoiceSpec v;
            if (!IsObject(vj, vp)) return false;
            if (vj.contains("instrument")) {
                std::string name;
                if (!String(vj, "instrument", vp, name, true)) return false;
                auto in = instruments.find(name);
                if (in == instruments.end()) return NoInstrument(Join(vp, "instrument"), name);
                v = in->second;
            }
            if (!VoiceFields(vj, vp, v, false) || !FinishVoice(v, vp)) return false;
            out.push_back(v);
        }
        return true;
    }

    // "C4", "F#5", "Bb3" (C4 is middle C, A4 440 Hz) or a MIDI number.
    static bool NoteNumber(const std::string& s, int& midi) {
        static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (s.size() < 2) return false;
        char l = char(std::toupper(static_cast<unsigned char>(s[0])));
        if (l < 'A' || l > 'G') return false;
        int n = steps[l - 'A'];
        size_t i = 1;
        if (s[i] == '#') n++, i++;
        else if (s[i] == 'b') n--, i++;
        if (i >= s.size()) return false;
        bool neg = s[i] == '-';
        if (neg) i++;
        if (i + 1 != s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        int octave = (s[i] - '0') * (neg ? -1 : 1);
        midi = 12 * (octave + 1) + n;
        return midi >= 0 && midi <= 127;
    }

    // A part: notes played by one or more instruments.
    //   {"instrument": "marimba" | ["padL", "padR"], "notes": [[note, start, length, velocity?], ...],
    //    "transpose": semitones, "volume": 0..1, "repeat": n, "every": beats}
    // A note is a name, a chord of names ("C4 E4 G4") or a MIDI number; start
    // and length are in beats.
    bool Parts(const json& clip, const std::string& path, const std::map<std::string, VoiceSpec>& instruments,
               double beatSeconds, double loopBeats, std::vector<VoiceSpec>& out) {
        auto it = clip.find("parts");
        if (it == clip.end()) return true;
        std::string p = Join(path, "parts");
        if (!it->is_array()) return Fail(p, "must be a list [...]");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& pj = (*it)[i];
            std::string pp = p + "[" + std::to_string(i) + "]";
            if (!IsObject(pj, pp) ||
                !KnownFields(pj, pp, {"instrument", "notes", "transpose", "volume", "repeat", "every"}))
                return false;
            std::vector<const VoiceSpec*> ins;
            auto ij = pj.find("instrument");
            if (ij == pj.end()) return Fail(Join(pp, "instrument"), "is missing");
            std::vector<std::string> names;
            if (ij->is_string()) {
                names.push_back(ij->get<std::string>());
            } else if (ij->is_array() && !ij->empty()) {
                for (const json& n : *ij) {
                    if (!n.is_string()) return Fail(Join(pp, "instrument"), "must be a name or a list of names");
                    names.push_back(n.get<std::string>());
                }
            } else {
                return Fail(Join(pp, "instrument"), "must be a name or a list of names");
            }
            for (const std::string& n : names) {
                auto f = instruments.find(n);
                if (f == instruments.end()) return NoInstrument(Join(pp, "instrument"), n);
                ins.push_back(&f->second);
            }
            double transpose = 0, volume = 1, repeat = 1, every = 0;
            if (!Number(pj, "transpose", pp, -48, 48, transpose) || !Number(pj, "volume", pp, 0, 1, volume) ||
                !Number(pj, "repeat", pp, 1, 64, repeat) || !Number(pj, "every", pp, 0, 1000, every, true))
                return false;
            if (repeat != std::floor(repeat)) return Fail(Join(pp, "repeat"), "must be a whole number");
            if (repeat > 1 && every <= 0) return Fail(Join(pp, "every"), "is missing (beats between repeats)");
            auto nj = pj.find("notes");
            if (nj == pj.end()) return Fail(Join(pp, "notes"), "is missing");
            std::string np = Join(pp, "notes");
            if (!nj->is_array()) return Fail(np, "must be a list of [note, start, length] lists");
            if (nj->size() > kMaxNotes) return Fail(np, "has more than " + std::to_string(kMaxNotes) + " notes");
            for (size_t k = 0; k < nj->size(); ++k) {
                const json& note = (*nj)[k];
                std::string kp = np + "[" + std::to_string(k) + "]";
                if (!note.is_array() || note.size() < 3 || note.size() > 4)
                    return Fail(kp, "must be [note, start, length] or [note, start, length, velocity]");
                std::vector<int> keys;
                if (note[0].is_number_integer()) {
                    // Read wide: get<int> of 4294967356 would wrap to a valid note.
                    double m = note[0].get<double>();
                    if (m < 0 || m > 127) return Fail(kp, "MIDI note " + Fmt(m) + " is out of range 0..127");
                    keys.push_back(int(m));
                } else if (note[0].is_string()) {
                    std::istringstream words(note[0].get<std::string>());
                    std::string w;
                    while (words >> w) {
                        int m;
                        if (!NoteNumber(w, m)) return Fail(kp, "unknown note '" + w + "' (write C4, F#5, Bb3 or a MIDI number)");
                        keys.push_back(m);
                    }
                    if (keys.empty() || keys.size() > 8) return Fail(kp, "a chord has 1 to 8 notes");
                } else {
                    return Fail(kp, "the note must be a name like \"C5\" or a MIDI number");
                }
                double at = 0, len = 0, vel = 1;
                for (int f = 1; f < int(note.size()); ++f) {
                    if (!note[f].is_number() || !std::isfinite(note[f].get<double>()))
                        return Fail(kp, "start, length and velocity must be numbers");
                }
                at = note[1].get<double>();
                len = note[2].get<double>();
                if (note.size() == 4) vel = note[3].get<double>();
                if (at < 0 || at * beatSeconds > kMaxSeconds) return Fail(kp, "start " + Fmt(at) + " is out of range");
                if (!(len > 0) || len * beatSeconds > kMaxSeconds) return Fail(kp, "length " + Fmt(len) + " is out of range");
                if (vel < 0 || vel > 1) return Fail(kp, "velocity " + Fmt(vel) + " is out of range 0..1");
                for (int r = 0; r < int(repeat); ++r) {
                    double beat = at + r * every;
                    if (loopBeats > 0 && beat >= loopBeats)
                        return Fail(kp, "starts at beat " + Fmt(beat) + ", after the end of the loop (" +
                                            Fmt(loopBeats) + " beats)");
                    for (int key : keys) {
                        for (const VoiceSpec* in : ins) {
                            VoiceSpec v = *in;
                            v.freq = 440.0 * std::exp2((key + transpose - 69) / 12.0);
                            v.start = beat * beatSeconds;
                            v.duration = len * beatSeconds;
                            v.volume *= volume * vel;
                            if (!FinishVoice(v, kp)) return false;
                            out.push_back(v);
                            if (out.size() > kMaxVoices)
                                return Fail(pp, "makes more than " + std::to_string(kMaxVoices) + " voices");
                        }
                    }
                }
            }
        }
        return true;
    }

    bool EchoField(const json& clip, const std::string& path, Echo& e) {
        auto it = clip.find("echo");
        if (it == clip.end()) return true;
        std::string p = Join(path, "echo");
        if (!IsObject(*it, p) || !KnownFields(*it, p, {"time", "feedback", "mix", "tone"}) ||
            !Number(*it, "time", p, 0.01, 2, e.time) || !Number(*it, "feedback", p, 0, 0.9, e.feedback) ||
            !Number(*it, "mix", p, 0, 1, e.mix) || !Number(*it, "tone", p, 200, 20000, e.tone))
            return false;
        if (e.time <= 0) return Fail(Join(p, "time"), "is missing");
        return true;
    }

private:
    std::string file_;
    std::string error_;
};

// ---------------------------------------------------------------------------
// Rendering.

constexpr float kPhaseToUnit = 1.0f / 4294967296.0f;

// sin(2 pi x) of a phase, as a polynomial rather than a table so the loops
// that call it vectorise (a table lookup is a gather). The phase read as
// signed is x in -0.5..0.5 cycles; it is folded into 0..0.25 and the odd
// polynomial there is fitted to within 6e-7 (about -124 dB).
inline float Sine(uint32_t phase) {
    const float x = float(int32_t(phase)) * kPhaseToUnit;
    const float a = std::fabs(x);
    const float b = std::min(a, 0.5f - a);
    const float b2 = b * b;
    const float r = b * (6.2831641f + b2 * (-41.337153f + b2 * (81.341155f + b2 * -70.997426f)));
    return std::copysign(r, x);
}

// x where `keep`, else 0, as a bit mask: both sides are always computed, and
// under strict floating point only this form lets the compiler vectorise.
inline float Keep(float x, bool keep) {
    return std::bit_cast<float>(std::bit_cast<uint32_t>(x) & (0u - uint32_t(keep)));
}

// Band-limited step correction (polyBLEP) for an edge at t = 0 of a wave
// whose phase advances dt (1/dt = inv) per sample: removes most of the
// aliasing of square and saw edges, which otherwise whistle on high notes.
// Written without branches so that it vectorises.
inline float Blep(float t, float dt, float inv) {
    const float u = t * inv;
    const float v = (t - 1.0f) * inv;
    return Keep(u + u - u * u - 1.0f, t < dt) + Keep(v * v + v + v + 1.0f, t > 1.0f - dt);
}

inline uint32_t PhaseIncrement(double hz) {
    double cycles = hz / kRate;
    cycles -= std::floor(cycles);
    return uint32_t(std::min(cycles * 4294967296.0, 4294967295.0));
}

uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h ? h : 1;
}

struct Controls {
    std::vector<float> env;      // envelope at each block boundary
    std::vector<uint32_t> inc;   // phase increment at each boundary
    std::vector<uint32_t> modInc;
    std::vector<float> fmIndex;  // in cycles
    std::vector<float> cutoff;   // Hz
    bool steady = true;          // the pitch never moves
};

// Envelope, pitch and the rest at every block boundary of a voice of n samples.
void ComputeControls(const VoiceSpec& v, int64_t n, Controls& c) {
    const int64_t blocks = (n + kBlock - 1) / kBlock;
    c.env.resize(blocks + 1);
    const double attack = v.attack * kRate, release = v.release * kRate;
    const double decay = v.decay * kRate;
    // Exponential decay, stepped by multiplication from the end of the attack.
    const double stepFactor = decay > 0 ? std::exp(-kBlock / decay) : 1;
    double decayed = -1;  // exp(-(t - attack) / decay); -1 until the attack ends
    for (int64_t k = 0; k <= blocks; ++k) {
        const double t = double(std::min<int64_t>(k * kBlock, n));
        double a = t < attack ? t / attack : 1;
        double d = 1;
        if (decay > 0 && t > attack) {
            if (decayed < 0 || k == blocks) decayed = std::exp(-(t - attack) / decay);
            else decayed *= stepFactor;
            d = v.sustain + (1 - v.sustain) * decayed;
        }
        double r = t > n - release ? std::max(0.0, (n - t) / release) : 1;
        // Below -120 dB a decay is silence; ending it there also keeps the
        // filters out of denormal numbers, which are many times slower.
        const double e = a * d * r;
        c.env[k] = e < 1e-6 ? 0.0f : float(e);
    }

    const double detune = std::exp2(v.detune / 1200);
    const bool sweeps = v.freqEnd > 0 && v.freqEnd != v.freq;
    const bool wobbles = v.vibDepth > 0;
    const double sweepSamples = (v.sweepTime > 0 ? v.sweepTime : v.duration) * kRate;
    const double base = v.freq * detune;
    const double fmRatio = v.fmRatio;
    c.steady = !sweeps && !wobbles;
    c.inc.resize(blocks + 1);
    if (fmRatio > 0) c.modInc.resize(blocks + 1);
    for (int64_t k = 0; k <= blocks; ++k) {
        if (c.steady && k > 0) {  // one pitch: the first boundary's, everywhere
            c.inc[k] = c.inc[0];
            if (fmRatio > 0) c.modInc[k] = c.modInc[0];
            continue;
        }
        const double t = double(std::min<int64_t>(k * kBlock, n));
        double f = base;
        if (sweeps) f *= t < sweepSamples ? std::pow(v.freqEnd / v.freq, t / sweepSamples) : v.freqEnd / v.freq;
        if (wobbles) f *= std::exp2(v.vibDepth / 12 * std::sin(2 * kPi * v.vibRate * t / kRate));
        f = std::min(f, kRate * 0.49);
        c.inc[k] = PhaseIncrement(f);
        if (fmRatio > 0) c.modInc[k] = PhaseIncrement(std::min(f * fmRatio, kRate * 0.49));
    }

    if (fmRatio > 0) {
        c.fmIndex.resize(blocks + 1);
        const double fmDecay = v.fmDecay * kRate;
        const double fadeStep = fmDecay > 0 ? std::exp(-kBlock / fmDecay) : 1;
        double fade = 1;
        for (int64_t k = 0; k <= blocks; ++k) {
            const double t = double(std::min<int64_t>(k * kBlock, n));
            double index = v.fmIndex / (2 * kPi);  // radians to cycles
            if (fmDecay > 0) {
                if (k == 0 || k == blocks) fade = std::exp(-t / fmDecay);
                else fade *= fadeStep;
                index *= fade;
            }
            // Under a thousandth of a cycle the sidebands are some 50 dB
            // down: the voice carries on as a plain sine, at half the cost.
            c.fmIndex[k] = index < 1e-3 ? 0.0f : float(index);
        }
    }

    if (v.filter != FilterType::None && v.cutoffEnd > 0 && v.cutoffEnd != v.cutoff) {
        c.cutoff.resize(blocks + 1);
        const double time = (v.filterTime > 0 ? v.filterTime : v.duration) * kRate;
        for (int64_t k = 0; k <= blocks; ++k) {
            const double t = double(std::min<int64_t>(k * kBlock, n));
            c.cutoff[k] = float(t < time ? v.cutoff * std::pow(v.cutoffEnd / v.cutoff, t / time) : v.cutoffEnd);
        }
    }
}

// Phase gained inside a block from a ramping increment: i * (i - 1) / 2
// steps. With it every sample's phase is known directly, no sample depends on
// the one before, and the compiler runs the smooth waves four or eight at once.
constexpr std::array<uint32_t, kBlock + 1> kRampSum = [] {
    std::array<uint32_t, kBlock + 1> r{};
    for (uint32_t i = 0; i <= kBlock; ++i) r[i] = i * (i - 1) / 2;
    return r;
}();

// Ramps inside a block: the increments are interpolated as signed steps, as
// neighbouring boundaries never differ by half a cycle per sample.
inline uint32_t Step(uint32_t from, uint32_t to, int len) {
    return uint32_t(int32_t((int64_t(to) - int64_t(from)) / len));
}

// The phase of each sample of a block relative to its first: i increments
// plus the ramp. A voice at a steady pitch fills them once.
inline void FillOffsets(uint32_t* __restrict offs, uint32_t inc, uint32_t dinc) {
    for (int i = 0; i < kBlock; ++i) offs[i] = uint32_t(i) * inc + kRampSum[i] * dinc;
}

inline uint32_t Advance(uint32_t phase, int len, uint32_t inc, uint32_t dinc) {
    return phase + uint32_t(len) * inc + kRampSum[len] * dinc;
}

// One block of an oscillator from `phase` with the gain ramped from g by dg.
// dt is the block's phase step in cycles (1/dt = inv), for the band-limited
// edges. A block is always kBlock samples, even the last one of a voice (only
// its first samples are used): loops of a fixed count vectorise at every
// optimisation level.
template <Wave W>
void OscBlock(float* __restrict out, uint32_t phase, const uint32_t* __restrict offs, float dt, float inv, float g,
              float dg, float duty, uint32_t& noise) {
    if constexpr (W == Wave::Noise) {
        uint32_t x = noise;
        for (int i = 0; i < kBlock; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            out[i] = float(int32_t(x)) * (1.0f / 2147483648.0f) * (g + float(i) * dg);
        }
        noise = x;
        return;
    }
    for (int i = 0; i < kBlock; ++i) {
        const uint32_t p = phase + offs[i];
        float s;
        if constexpr (W == Wave::Sine) {
            s = Sine(p);
        } else if constexpr (W == Wave::Triangle) {
            // The phase read as signed is -0.5..0.5 of a cycle.
            s = 4.0f * std::fabs(float(int32_t(p)) * kPhaseToUnit) - 1.0f;
        } else {
            // 0..1 of a cycle (through int32 so the conversion vectorises).
            const float t = float(int32_t(p >> 1)) * (2.0f * kPhaseToUnit);
            if constexpr (W == Wave::Saw) {
                s = 2.0f * t - 1.0f - Blep(t, dt, inv);
            } else {
                float t2 = t + 1.0f - duty;
                t2 -= Keep(1.0f, t2 >= 1.0f);
                // Minus the pulse's own average so a narrow pulse carries no DC.
                s = (t < duty ? 1.0f : -1.0f) + Blep(t, dt, inv) - Blep(t2, dt, inv) - (2.0f * duty - 1.0f);
            }
        }
        out[i] = s * (g + float(i) * dg);
    }
}

void FmBlock(float* __restrict out, uint32_t phase, const uint32_t* __restrict offs, uint32_t modPhase,
             const uint32_t* __restrict modOffs, float index, float dindex, float g, float dg) {
    for (int i = 0; i < kBlock; ++i) {
        // The modulation in cycles, to 1/65536 of a cycle: whole cycles fall
        // away in the shift, so any index up to the maximum fits in 32 bits.
        const float offset = Sine(modPhase + modOffs[i]) * (index + float(i) * dindex);
        const uint32_t shift = uint32_t(int32_t(offset * 65536.0f)) << 16;
        out[i] = Sine(phase + offs[i] + shift) * (g + float(i) * dg);
    }
}

// Zero-delay state-variable filter (the trapezoidal form): stable under fast
// cutoff sweeps, which the whooshes and plucks rely on.
struct Svf {
    float a1 = 0, a2 = 0, a3 = 0, k = 1;
    float ic1 = 0, ic2 = 0;
    void Set(float cutoff, float q) {
        float g = float(std::tan(kPi * std::min(cutoff, kRate * 0.45f) / kRate));
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    template <FilterType T>
    void Run(float* x, int len) {
        for (int i = 0; i < len; ++i) {
            float v0 = x[i];
            float v3 = v0 - ic2;
            float v1 = a1 * ic1 + a2 * v3;
            float v2 = ic2 + a2 * ic1 + a3 * v3;
            ic1 = 2 * v1 - ic1;
            ic2 = 2 * v2 - ic2;
            if constexpr (T == FilterType::Lowpass) x[i] = v2;
            else if constexpr (T == FilterType::Bandpass) x[i] = v1 * k;  // unity gain at the centre
            else x[i] = v0 - k * v1 - v2;
        }
        // A filter ringing down to nothing would reach denormal numbers.
        if (std::fabs(ic1) < 1e-15f) ic1 = 0;
        if (std::fabs(ic2) < 1e-15f) ic2 = 0;
    }
};

// Where a voice's samples go: the clip's channels, at the voice's gains.
struct Target {
    float* ch[2] = {nullptr, nullptr};
    float gain[2] = {0, 0};
    int channels = 1;
    int64_t frames = 0;
    bool loop = false;
};

// Adds one block at frame `pos`; a loop's voices that ring past its end
// carry on at its start.
inline void MixBlock(const Target& t, int64_t pos, const float* __restrict src, int len) {
    while (len > 0) {
        const int n = int(std::min<int64_t>(len, t.frames - pos));
        for (int c = 0; c < t.channels; ++c) {
            float* __restrict dst = t.ch[c] + pos;
            const float g = t.gain[c];
            if (n == kBlock) {
                for (int j = 0; j < kBlock; ++j) dst[j] += src[j] * g;
            } else {
                for (int j = 0; j < n; ++j) dst[j] += src[j] * g;
            }
        }
        if (!t.loop) return;
        src += n;
        len -= n;
        pos = 0;
    }
}

// Renders one voice of n samples from frame `at`, block by block: each
// block goes through oscillator, filter and mix while it is in the cache.
template <Wave W>
void RenderVoice(const VoiceSpec& v, const Controls& c, int64_t n, uint32_t phase, uint32_t noise, const Target& t,
                 int64_t at) {
    const bool fm = W == Wave::Sine && v.fmRatio > 0;
    const bool sweeping = !c.cutoff.empty();
    const float duty = float(v.duty), q = float(v.q);
    Svf filter;
    float cutoff = float(v.cutoff);
    if (v.filter != FilterType::None) filter.Set(cutoff, q);
    uint32_t modPhase = 0;
    alignas(32) float buf[kBlock];
    alignas(32) uint32_t offs[kBlock], modOffs[kBlock];
    if (c.steady) {
        FillOffsets(offs, c.inc[0], 0);
        if (fm) FillOffsets(modOffs, c.modInc[0], 0);
    }
    int64_t pos = t.loop ? at % t.frames : at;
    for (int64_t s = 0, k = 0; s < n; s += kBlock, ++k) {
        const int len = int(std::min<int64_t>(kBlock, n - s));
        const uint32_t dinc = c.steady ? 0 : Step(c.inc[k], c.inc[k + 1], len);
        if (!c.steady) FillOffsets(offs, c.inc[k], dinc);
        const float g = c.env[k], dg = (c.env[k + 1] - c.env[k]) / len;
        if (fm && (c.fmIndex[k] > 0 || c.fmIndex[k + 1] > 0)) {
            const uint32_t dmod = c.steady ? 0 : Step(c.modInc[k], c.modInc[k + 1], len);
            if (!c.steady) FillOffsets(modOffs, c.modInc[k], dmod);
            FmBlock(buf, phase, offs, modPhase, modOffs, c.fmIndex[k], (c.fmIndex[k + 1] - c.fmIndex[k]) / len,
                    g, dg);
            modPhase = Advance(modPhase, len, c.modInc[k], dmod);
        } else if (fm) {
            OscBlock<Wave::Sine>(buf, phase, offs, 0, 0, g, dg, duty, noise);
        } else {
            const float dt = float(c.inc[k] + uint32_t(len / 2) * dinc) * kPhaseToUnit;
            OscBlock<W>(buf, phase, offs, dt, 1.0f / dt, g, dg, duty, noise);
        }
        phase = Advance(phase, len, c.inc[k], dinc);
        if (v.filter != FilterType::None) {
            // A sweep sets new coefficients each block, from the cutoff
            // midway through it, for as long as it moves.
            if (sweeping) {
                const float mid = 0.5f * (c.cutoff[k] + c.cutoff[k + 1]);
                if (mid != cutoff) filter.Set(mid, q);
                cutoff = mid;
            }
            switch (v.filter) {
                case FilterType::Lowpass: filter.Run<FilterType::Lowpass>(buf, len); break;
                case FilterType::Bandpass: filter.Run<FilterType::Bandpass>(buf, len); break;
                case FilterType::Highpass: filter.Run<FilterType::Highpass>(buf, len); break;
                case FilterType::None: break;
            }
        }
        MixBlock(t, pos, buf, len);
        pos += len;
        if (t.loop && pos >= t.frames) pos -= t.frames;
    }
}

void RenderVoice(const VoiceSpec& v, const Controls& c, int64_t n, uint32_t seed, const Target& t, int64_t at) {
    switch (v.wave) {
        case Wave::Sine: RenderVoice<Wave::Sine>(v, c, n, 0, 0, t, at); break;
        // Triangle and saw start mid-ramp, where they cross zero.
        case Wave::Triangle: RenderVoice<Wave::Triangle>(v, c, n, 0x40000000u, 0, t, at); break;
        case Wave::Saw: RenderVoice<Wave::Saw>(v, c, n, 0x80000000u, 0, t, at); break;
        case Wave::Square: RenderVoice<Wave::Square>(v, c, n, 0, 0, t, at); break;
        case Wave::Noise: RenderVoice<Wave::Noise>(v, c, n, 0, seed, t, at); break;
    }
}

// Feedback echo with a softened (low-passed) repeat. In stereo the repeats
// alternate between the sides. A loop first runs its last few seconds through
// the echo unheard, so its start already carries the echoes of its end.
void ApplyEcho(const Echo& e, std::vector<float>* ch, int channels, bool loop) {
    const int64_t frames = int64_t(ch[0].size());
    const int delay = std::max(1, int(std::lround(e.time * kRate)));
    const float fb = float(e.feedback), mix = float(e.mix);
    const float lp = float(1 - std::exp(-2 * kPi * e.tone / kRate));
    std::vector<float> dl(delay, 0.0f), dr(channels == 2 ? delay : 0, 0.0f);
    float sl = 0, sr = 0;
    int pos = 0;
    // Repeats until they are 60 dB down.
    const int repeats = fb > 0 ? int(std::ceil(std::log(1e-3) / std::log(std::max(fb, 0.01f)))) + 1 : 1;
    const int64_t preroll = loop ? std::min<int64_t>(frames, int64_t(delay) * repeats) : 0;
    for (int64_t n = -preroll; n < frames; ++n) {
        const bool heard = n >= 0;
        const int64_t i = heard ? n : n + frames;
        const float outL = dl[pos];
        if (channels == 2) {
            const float outR = dr[pos];
            sl += lp * (outL - sl);
            sr += lp * (outR - sr);
            dl[pos] = 0.5f * (ch[0][i] + ch[1][i]) + fb * sr;
            dr[pos] = fb * sl;
            if (heard) {
                ch[0][i] += mix * outL;
                ch[1][i] += mix * outR;
            }
        } else {
            sl += lp * (outL - sl);
            dl[pos] = ch[0][i] + fb * sl;
            if (heard) ch[0][i] += mix * outL;
        }
        if (++pos == delay) pos = 0;
    }
}

// Sum and peak of a buffer kept in eight running lanes, so that the loops
// vectorise (one accumulator would pin the order of the additions).
double Sum(const float* x, int64_t n) {
    double total = 0;
    for (int64_t b = 0; b < n; b += 8192) {
        const int64_t e = std::min(n, b + 8192);
        float lanes[8] = {};
        int64_t i = b;
        for (; i + 8 <= e; i += 8)
            for (int j = 0; j < 8; ++j) lanes[j] += x[i + j];
        for (; i < e; ++i) lanes[0] += x[i];
        for (float l : lanes) total += l;
    }
    return total;
}

float Peak(const float* x, int64_t n) {
    float lanes[8] = {};
    int64_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int j = 0; j < 8; ++j) {
            const float a = std::fabs(x[i + j]);
            lanes[j] = lanes[j] < a ? a : lanes[j];
        }
    for (; i < n; ++i) lanes[0] = std::max(lanes[0], std::fabs(x[i]));
    float m = 0;
    for (float l : lanes) m = std::max(m, l);
    return m;
}

// The mix is scaled to its peak level, at most -0.5 dBFS, so a sample never
// needs clamping; adding 32768.5 makes truncation round (the sum is positive).
inline int16_t ToPcm(float s) {
    return int16_t(int32_t(s + 32768.5f) - 32768);
}

bool RenderClip(const ClipDef& def, SynthClip& out, std::string& error) {
    const int channels = def.channels;
    double end = 0;
    for (const VoiceSpec& v : def.voices) end = std::max(end, v.start + v.duration);
    // An effect lasts until its last voice ends, plus its echoes until they
    // are 40 dB under the sound; the echo tail fades out over its second half.
    double tail = 0.02, fadeSeconds = 0.005;
    if (def.echo.mix > 0) {
        int repeats = 1;
        for (double level = def.echo.mix; level > 0.01 && repeats < 40; level *= def.echo.feedback) ++repeats;
        const double echoTail = std::min(3.0, def.echo.time * repeats);
        tail += echoTail;
        fadeSeconds = echoTail / 2;
    }
    const int64_t frames = def.loop ? int64_t(std::lround(def.loopSeconds * kRate))
                                    : int64_t(std::ceil((end + tail) * kRate));
    if (frames <= 0) {
        error = def.name + ": is empty";
        return false;
    }
    std::vector<float> ch[2];
    for (int c = 0; c < channels; ++c) ch[c].assign(frames, 0.0f);

    Controls controls;
    const uint32_t seedBase = Hash(def.name);
    Target target;
    target.channels = channels;
    target.frames = frames;
    target.loop = def.loop;
    for (int c = 0; c < channels; ++c) target.ch[c] = ch[c].data();
    for (size_t i = 0; i < def.voices.size(); ++i) {
        const VoiceSpec& v = def.voices[i];
        const int64_t n = std::max<int64_t>(1, std::lround(v.duration * kRate));
        uint32_t seed = seedBase ^ uint32_t(0x9E3779B9u * (i + 1));
        if (!seed) seed = 1;
        // Constant-power pan; mono clips take the voice at its volume.
        target.gain[0] = target.gain[1] = float(v.volume);
        if (channels == 2) {
            double angle = (v.pan + 1) * kPi / 4;
            target.gain[0] = float(v.volume * std::cos(angle) * std::sqrt(2.0));
            target.gain[1] = float(v.volume * std::sin(angle) * std::sqrt(2.0));
        }
        ComputeControls(v, n, controls);
        RenderVoice(v, controls, n, seed, target, std::lround(v.start * kRate));
    }

    if (def.echo.mix > 0) ApplyEcho(def.echo, ch, channels, def.loop);

    for (int c = 0; c < channels; ++c) {
        float* x = ch[c].data();
        if (def.loop) {
            // A loop is periodic: its average is its DC, removed exactly.
            const float mean = float(Sum(x, frames) / double(frames));
            int64_t i = 0;
            for (; i + kBlock <= frames; i += kBlock)
                for (int j = 0; j < kBlock; ++j) x[i + j] -= mean;
            for (; i < frames; ++i) x[i] -= mean;
        } else {
            // A gentle 15 Hz high-pass takes out what DC the short decays
            // leave, then the end fades so the clip stops on silence.
            const float r = float(std::exp(-2 * kPi * 15.0 / kRate));
            float prevIn = 0, prevOut = 0;
            for (int64_t i = 0; i < frames; ++i) {
                float y = x[i] - prevIn + r * prevOut;
                prevIn = x[i];
                prevOut = y;
                x[i] = y;
            }
            const int64_t fade = std::min<int64_t>(frames, std::lround(fadeSeconds * kRate));
            for (int64_t i = 0; i < fade; ++i) x[frames - 1 - i] *= float(i) / float(fade);
        }
    }

    float peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, Peak(ch[c].data(), frames));
    if (!(peak > 1e-9f)) {
        error = def.name + ": is silent (every volume is 0?)";
        return false;
    }
    const float gain = float(32767.0 * std::pow(10.0, def.peakDb / 20) / peak);
    out.name = def.name;
    out.sampleRate = kRate;
    out.channels = channels;
    out.loop = def.loop;
    out.pcm.resize(size_t(frames) * channels);
    int16_t* __restrict pcm = out.pcm.data();
    const float* __restrict left = ch[0].data();
    const float* __restrict right = channels == 2 ? ch[1].data() : nullptr;
    int64_t i = 0;
    for (; i + kBlock <= frames; i += kBlock) {  // blocks of a fixed count vectorise
        if (channels == 1) {
            for (int j = 0; j < kBlock; ++j) pcm[i + j] = ToPcm(left[i + j] * gain);
        } else {
            for (int j = 0; j < kBlock; ++j) {
                pcm[2 * (i + j)] = ToPcm(left[i + j] * gain);
                pcm[2 * (i + j) + 1] = ToPcm(right[i + j] * gain);
            }
        }
    }
    for (; i < frames; ++i) {
        if (channels == 1) {
            pcm[i] = ToPcm(left[i] * gain);
        } else {
            pcm[2 * i] = ToPcm(left[i] * gain);
            pcm[2 * i + 1] = ToPcm(right[i] * gain);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// The two files.

// effects.json: {"instruments": {...}, "clips": {"COIN_0": {...}, ...}}
//   clip: {"peakDb": -3, "bpm": 120, "voices": [...], "parts": [...], "echo": {...}}
//      or {"from": "COIN_0", "transpose": 2, "peakDb": -4}
class EffectsReader {
public:
    EffectsReader(Reader& r, const json& root) : r_(r), root_(root) {}

    // Every clip that checks out goes to `out`; each one left out (and each
    // instrument, unknown slot or missing slot) adds a line to `problems`.
    // false only when the file is not a set of clips at all.
    bool Read(std::vector<ClipDef>& out, std::vector<std::string>& problems) {
        problems_ = &problems;
        if (!r_.IsObject(root_, "")) return false;
        auto it = root_.find("clips");
        if (it == root_.end()) return r_.Fail("clips", "is missing");
        clips_ = &*it;
        if (!r_.IsObject(*clips_, "clips")) return false;
        if (!r_.KnownFields(root_, "", {"instruments", "clips"})) problems.push_back(r_.Error());
        r_.Instruments(root_, instruments_, problems);
        const auto& slots = SoundSlotNames();
        for (auto c = clips_->begin(); c != clips_->end(); ++c) {
            r_.Clear();
            if (c.key() == "about") continue;
            if (c.key() == "BGM") r_.Fail("clips.BGM", "the music is defined in music.json");
            else if (std::find(slots.begin(), slots.end(), c.key()) == slots.end())
                r_.Fail("clips." + c.key(), "unknown slot '" + c.key() + "'");
            if (!r_.Ok()) problems.push_back(r_.Error());
        }
        for (const std::string& slot : slots) {
            if (slot == "BGM") continue;
            r_.Clear();
            if (!clips_->contains(slot)) {
                r_.Fail("clips", "missing slot '" + slot + "'");
                problems.push_back(r_.Error());
                continue;
            }
            const ClipDef* def = nullptr;
            if (ClipChecked(slot, def)) out.push_back(*def);
        }
        r_.Clear();
        return true;
    }

private:
    // Clip, with a refusal recorded once and remembered, so a clip derived
    // from a refused one is refused in its turn without repeating the reason.
    bool ClipChecked(const std::string& name, const ClipDef*& result) {
        if (failed_.count(name)) return false;
        r_.Clear();
        if (Clip(name, result)) return true;
        if (failed_.insert(name).second) problems_->push_back(r_.Error());
        inProgress_.erase(name);
        return false;
    }

    bool Clip(const std::string& name, const ClipDef*& result) {
        if (auto done = parsed_.find(name); done != parsed_.end()) {
            result = &done->second;
            return true;
        }
        const std::string path = "clips." + name;
        if (inProgress_.count(name)) return r_.Fail(path + ".from", "'" + name + "' is derived from itself");
        inProgress_.insert(name);
        const json& cj = (*clips_)[name];
        ClipDef def;
        def.name = name;
        if (!r_.IsObject(cj, path)) return false;
        if (cj.contains("from")) {
            if (!r_.KnownFields(cj, path, {"from", "transpose", "peakDb"})) return false;
            std::string base;
            double transpose = 0;
            if (!r_.String(cj, "from", path, base, true) ||
                !r_.Number(cj, "transpose", path, -24, 24, transpose))
                return false;
            if (!clips_->contains(base) || base == "about")
                return r_.Fail(path + ".from", "unknown clip '" + base + "'");
            const ClipDef* from = nullptr;
            if (!ClipChecked(base, from)) {
                r_.Clear();
                return r_.Fail(path + ".from", "'" + base + "' was left out");
            }
            def = *from;
            def.name = name;
            const double k = std::exp2(transpose / 12);
            for (VoiceSpec& v : def.voices) {
                v.freq *= k;
                v.freqEnd *= k;
                v.cutoff *= k;
                v.cutoffEnd *= k;
                if ((v.wave != Wave::Noise && (v.freq < 20 || v.freq > 20000)) || v.freqEnd > 20000 ||
                    v.cutoff > 20000 || v.cutoffEnd > 20000 || (v.cutoff > 0 && v.cutoff < 20))
                    return r_.Fail(path + ".transpose", "takes a frequency out of range 20..20000");
            }
            if (!r_.Number(cj, "peakDb", path, -40, -0.5, def.peakDb)) return false;
        } else {
            if (!r_.KnownFields(cj, path, {"peakDb", "bpm", "voices", "parts", "echo"})) return false;
            double bpm = 60;
            if (!r_.Number(cj, "peakDb", path, -40, -0.5, def.peakDb) ||
                !r_.Number(cj, "bpm", path, 20, 400, bpm) || !r_.EchoField(cj, path, def.echo) ||
                !r_.Voices(cj, path, instruments_, def.voices) ||
                !r_.Parts(cj, path, instruments_, 60 / bpm, 0, def.voices))
                return false;
            if (def.voices.empty()) return r_.Fail(path, "has no voices and no parts");
            if (def.voices.size() > kMaxVoices) return r_.Fail(path, "has too many voices");
        }
        inProgress_.erase(name);
        result = &(parsed_[name] = std::move(def));
        return true;
    }

    Reader& r_;
    const json& root_;
    const json* clips_ = nullptr;
    std::map<std::string, VoiceSpec> instruments_;
    std::map<std::string, ClipDef> parsed_;
    std::set<std::string> inProgress_, failed_;
    std::vector<std::string>* problems_ = nullptr;
};

// music.json: {"bpm": 96, "bars": 8, "beatsPerBar": 4, "channels": 2, "peakDb": -14,
//              "echo": {...}, "instruments": {...}, "parts": [...], "voices": [...]}
bool ReadMusic(Reader& r, const json& root, ClipDef& def, std::vector<std::string>& problems) {
    if (!r.IsObject(root, "") ||
        !r.KnownFields(root, "", {"bpm", "bars", "beatsPerBar", "channels", "peakDb", "echo", "instruments",
                                  "parts", "voices"}))
        return false;
    std::map<std::string, VoiceSpec> instruments;
    double bpm = 0, bars = 0, beatsPerBar = 4, channels = 2;
    def.name = "BGM";
    def.loop = true;
    def.peakDb = -14;
    if (!root.contains("bpm")) return r.Fail("bpm", "is missing");
    if (!root.contains("bars")) return r.Fail("bars", "is missing");
    if (!r.Number(root, "bpm", "", 20, 400, bpm) || !r.Number(root, "bars", "", 1, 64, bars) ||
        !r.Number(root, "beatsPerBar", "", 1, 16, beatsPerBar) || !r.Number(root, "channels", "", 1, 2, channels) ||
        !r.Number(root, "peakDb", "", -40, -0.5, def.peakDb) || !r.EchoField(root, "", def.echo))
        return false;
    r.Instruments(root, instruments, problems);
    if (bars != std::floor(bars)) return r.Fail("bars", "must be a whole number");
    if (beatsPerBar != std::floor(beatsPerBar)) return r.Fail("beatsPerBar", "must be a whole number");
    if (channels != std::floor(channels)) return r.Fail("channels", "must be 1 or 2");
    const double beats = bars * beatsPerBar;
    def.loopSeconds = beats * 60 / bpm;
    if (def.loopSeconds > kMaxSeconds)
        return r.Fail("bars", "the loop lasts " + Fmt(def.loopSeconds) + " s, longer than " + Fmt(kMaxSeconds) + " s");
    def.channels = int(channels);
    if (!r.Voices(root, "", instruments, def.voices) || !r.Parts(root, "", instruments, 60 / bpm, beats, def.voices))
        return false;
    for (size_t i = 0; i < def.voices.size(); ++i)
        if (def.voices[i].start >= def.loopSeconds)
            return r.Fail("voices", "a voice starts after the end of the loop");
    if (def.voices.empty()) return r.Fail("parts", "the music has no notes");
    return true;
}

}  // namespace

bool SynthesiseSoundFile(const std::string& fileName, const std::string& text, std::vector<SynthClip>& out,
                         std::string& error) {
    error.clear();
    try {
        json root;
        std::string why;
        if (!host::ParseContent(text, root, why)) {
            error = fileName + ": " + why;
            return false;
        }
        Reader r(fileName);
        std::vector<ClipDef> defs;
        std::vector<std::string> problems;
        const bool music = fileName == "music.json";
        const size_t before = out.size();
        if (music) {
            ClipDef def;
            if (!ReadMusic(r, root, def, problems)) {
                problems.push_back(r.Error());
                error = problems.front();
                return false;
            }
            defs.push_back(std::move(def));
        } else {
            EffectsReader effects(r, root);
            if (!effects.Read(defs, problems)) {
                error = r.Error();
                return false;
            }
        }
        // Clips in file order until the voices add up past what the start-up
        // can afford; the rest are left out.
        double voiceSeconds = 0;
        for (const ClipDef& def : defs) {
            double seconds = 0;
            for (const VoiceSpec& v : def.voices) seconds += v.duration;
            if (voiceSeconds + seconds > kMaxVoiceSeconds) {
                std::string what = music ? fileName : fileName + ": clips." + def.name;
                problems.push_back(what + ": its voices last " + Fmt(std::round(voiceSeconds + seconds)) +
                                   " s in all, more than the " + Fmt(kMaxVoiceSeconds) + " s the start-up can afford");
                continue;
            }
            voiceSeconds += seconds;
            SynthClip clip;
            std::string e;
            if (!RenderClip(def, clip, e)) {
                problems.push_back(fileName + ": clips." + e);
                continue;
            }
            out.push_back(std::move(clip));
        }
        for (const std::string& p : problems) error += (error.empty() ? "" : "\n") + p;
        return !music || out.size() > before;
    } catch (const std::exception& e) {
        // The reader never throws by design; this guards against a case it missed.
        error = fileName + ": " + e.what();
        return false;
    }
}

bool SoundBank::Load(const std::string& soundsDir, SoundBank& out, std::string& error) {
    bool ok = Synthesise(soundsDir, out, error);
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
            continue;
        }
        auto t0 = std::chrono::steady_clock::now();
        std::string problems;
        SynthesiseSoundFile(file, text, clips, problems);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::istringstream lines(problems);
        for (std::string line; std::getline(lines, line);) out.problems.push_back(line);
    }
    std::string silent;
    for (const std::string& slot : SoundSlotNames()) {
        auto it = std::find_if(clips.begin(), clips.end(), [&](const SynthClip& c) { return c.name == slot; });
        if (it == clips.end()) silent += (silent.empty() ? "" : ", ") + slot;
        else out.clips.push_back(std::move(*it));
    }
    out.synthMs = ms;
    out.silent = silent;
    if (out.clips.empty()) {
        error = out.problems.empty() ? "no clips" : out.problems.front();
        return false;
    }
    return true;
}

}  // namespace plimo
