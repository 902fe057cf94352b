// The sound definitions in content/sounds (effects.json, music.json), read
// into voices: every field is checked (type, range, unknown names) so that a
// damaged content file is reported with the file and the field at fault and
// can never crash the game or ask for a huge buffer. Instruments are voice
// fields with a name; a voice or a note takes its instrument's fields and the
// voice may override any of them.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "host/FieldReader.h"
#include "playfield/SynthDefinitions.h"

namespace plimo::synth {

namespace {
using nlohmann::json;
}  // namespace

// Default stream formatting keeps six significant digits and drops trailing zeros: 0.5 stays 0.5,
// while 4294967356 reads 4.29497e+09. That suits messages, but not text that must be read back
// exactly.
std::string Fmt(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

namespace {

// Reads one definition file; the first error found is kept and everything
// after it is skipped.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Returning false lets a check report and give up in one statement. The deepest check fails
    // first, so keeping the first error keeps the most exact path. An empty path means the file as
    // a whole and leaves out its part of the message.
    bool Fail(const std::string& path, const std::string& message) {
        if (error_.empty()) error_ = file_ + ": " + (path.empty() ? "" : path + ": ") + message;
        return false;
    }
    const std::string& Error() const { return error_; }
    // Needed between items that are judged on their own: Fail never replaces an error, so without
    // this the next faulty item would be reported with the last one's reason.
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
        // Stops at the first unknown key. The JSON type keeps object keys sorted, so that is the
        // first by name, not by place in the file.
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
        // An absent field counts as success, so a caller whose field is required must test for it
        // itself, by `present`, by contains or by a default outside the range.
        auto it = obj.find(key);
        if (present) *present = it != obj.end();
        if (it == obj.end()) return true;
        std::string p = Join(path, key);
        if (!it->is_number()) return Fail(p, "must be a number");
        double v = it->get<double>();
        if (!std::isfinite(v)) return Fail(p, "must be a finite number");
        // With loOpen the lower limit itself is refused: a duration of 0 fails, while a start of 0
        // passes. `out` is written after the checks, so a refused value never reaches it.
        if (loOpen ? !(v > lo && v <= hi) : !(v >= lo && v <= hi)) {
            if (loOpen) return Fail(p, Fmt(v) + " is out of range: must be above " + Fmt(lo) + " and at most " + Fmt(hi));
            return Fail(p, Fmt(v) + " is out of range " + Fmt(lo) + ".." + Fmt(hi));
        }
        out = v;
        return true;
    }

    // An absent optional field leaves `out` as it was. Callers that must tell absent from empty
    // ask contains as well.
    bool String(const json& obj, const char* key, const std::string& path, std::string& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) return required ? Fail(Join(path, key), "is missing") : true;
        if (!it->is_string()) return Fail(Join(path, key), "must be a string");
        out = it->get<std::string>();
        return true;
    }

    // ----- voices and instruments

    bool VoiceFields(const json& obj, const std::string& path, VoiceSpec& v, bool isInstrument) {
        // Fields present in obj are written over v and the rest are left alone. That is how a
        // voice overrides its instrument: the caller fills v with the instrument first. After a
        // failure v may be half written and must be dropped.
        if (!IsObject(obj, path)) return false;
        // The instrument list has no "instrument" field, so one instrument cannot build on another
        // and no chain or loop of them can arise.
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
        // Asks for the key and not for an empty string, so "wave": "" is reported as an unknown
        // wave while a missing field keeps the inherited one.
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
        // These tell what this object gives, not what v holds: v may already carry a bend from its
        // instrument.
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
        // Refused just when both stand in the same object. An instrument with a bend and a voice
        // with a freqEnd is a normal override, settled below.
        if (hasEnd && hasBend) return Fail(Join(path, "bend"), "give either freqEnd or bend, not both");
        // The later of the two (a voice's over its instrument's) wins.
        if (hasEnd) v.hasBend = false;
        // The end frequency can't be worked out yet, because an instrument's bend applies to
        // whatever note plays it. FinishVoice computes it once freq is final; clearing freqEnd
        // drops an inherited one.
        if (hasBend) {
            v.hasBend = true;
            v.freqEnd = 0;
        }

        if (auto it = obj.find("vibrato"); it != obj.end()) {
            std::string p = Join(path, "vibrato");
            if (!IsObject(*it, p) || !KnownFields(*it, p, {"rate", "depth"}) ||
                !Number(*it, "rate", p, 0.1, 40, v.vibRate) || !Number(*it, "depth", p, 0, 12, v.vibDepth))
                return false;
            // Number lets nothing below 0.1 through, so a rate at or below 0 means that neither
            // the instrument nor this object gave one. A voice may therefore change the depth
            // alone if its instrument has the rate.
            if (v.vibRate <= 0) return Fail(Join(p, "rate"), "is missing");
        }
        if (auto it = obj.find("filter"); it != obj.end()) {
            std::string p = Join(path, "filter");
            if (!IsObject(*it, p) || !KnownFields(*it, p, {"type", "cutoff", "cutoffEnd", "time", "q"})) return false;
            std::string type;
            // The type is required just when no filter was inherited, so a voice can shift the
            // cutoff of its instrument's filter without naming the type again.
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
            // Tested after the merge with the instrument, since either of them may supply the
            // cutoff.
            if (v.cutoff <= 0) return Fail(Join(p, "cutoff"), "is missing");
        }
        if (auto it = obj.find("fm"); it != obj.end()) {
            std::string p = Join(path, "fm");
            if (!IsObject(*it, p) || !KnownFields(*it, p, {"ratio", "index", "decay"}) ||
                !Number(*it, "ratio", p, 0.01, 32, v.fmRatio) || !Number(*it, "index", p, 0, 20, v.fmIndex) ||
                !Number(*it, "decay", p, 0.001, kMaxSeconds, v.fmDecay))
                return false;
            // Whether the wave suits fm is left to FinishVoice, because a voice may still change
            // the wave it takes from its instrument.
            if (v.fmRatio <= 0) return Fail(Join(p, "ratio"), "is missing");
        }
        return true;
    }

    // The checks that need the whole voice (instrument, note and overrides).
    bool FinishVoice(VoiceSpec& v, const std::string& path) {
        // Runs on a voice whose instrument, note and overrides are merged. It must not run on a
        // bare instrument, which may rightly lack a duration or a frequency.
        if (v.duration <= 0) return Fail(Join(path, "duration"), "is missing");
        // The ring becomes part of the length and is zeroed so it can't be counted twice: duration
        // 0.5 with ring 0.3 becomes 0.8. It comes before the clip length and envelope checks,
        // which need the full length.
        v.duration += v.ring;
        v.ring = 0;
        if (v.start + v.duration > kMaxSeconds)
            return Fail(path, "ends at " + Fmt(v.start + v.duration) + " s, after the longest clip (" +
                                  Fmt(kMaxSeconds) + " s)");
        if (v.wave != Wave::Noise) {
            if (v.freq <= 0) return Fail(Join(path, "freq"), "is missing");
            // Number has checked a freq written in the file, but Parts computes one from a key.
            // MIDI note 15 gives about 19.4 Hz and is refused here, note 16 gives about 20.6 Hz
            // and passes.
            if (v.freq < 20 || v.freq > 20000)
                return Fail(Join(path, "freq"), Fmt(v.freq) + " is out of range 20..20000");
        }
        // A bend is in semitones: 12 from 440 Hz ends at 880, -12 at 220. A noise voice with freq
        // 0 gets 0 here, which the next check lets through as no end frequency.
        if (v.hasBend) v.freqEnd = v.freq * std::exp2(v.bend / 12);
        if (v.freqEnd != 0 && (v.freqEnd < 20 || v.freqEnd > 20000))
            return Fail(Join(path, v.hasBend ? "bend" : "freqEnd"), Fmt(v.freqEnd) + " Hz is out of range 20..20000");
        // Catches a voice that takes an fm instrument and overrides its wave, which neither object
        // shows alone.
        if (v.fmRatio > 0 && v.wave != Wave::Sine) return Fail(Join(path, "fm"), "needs wave 'sine'");
        // The file can give 0..1, so a negative sustain means none was given. With a decay the
        // note then falls to silence, without one it holds its full level.
        if (v.sustain < 0) v.sustain = v.decay > 0 ? 0 : 1;
        // A note shorter than its attack and release: both shrink in proportion
        // so the note still rises from and falls back to silence.
        double edges = v.attack + v.release;
        // Attack 0.1 and release 0.3 in a note of 0.2 are both halved, to 0.05 and 0.15, which
        // fills the note. The sum is taken beforehand so that both shrink by the same factor.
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
        // Drops any earlier error, which Fail would otherwise keep and Error would return here as
        // the instruments' fault.
        Clear();
        if (!IsObject(*it, "instruments")) {
            problems.push_back(Error());
            return;
        }
        for (auto in = it->begin(); in != it->end(); ++in) {
            if (in.key() == "about") continue;
            // A fresh spec for each instrument, so nothing leaks from the one before. FinishVoice
            // is not called: what is missing here may come from a voice or a note.
            VoiceSpec v;
            Clear();
            if (!VoiceFields(in.value(), "instruments." + in.key(), v, true)) {
                problems.push_back(Error());
                // The name is remembered so that NoInstrument can tell a refused instrument from a
                // misspelt one.
                refusedInstruments.insert(in.key());
                continue;
            }
            out[in.key()] = v;
        }
        // The faults are in `problems` by now. Left in place, the last one would hide the real
        // reason of the next failure.
        Clear();
    }

    // Sends the designer to the right place: "was left out" means the instrument's own line in the
    // problems has the cause, "unknown" means the name is not defined.
    bool NoInstrument(const std::string& path, const std::string& name) {
        if (refusedInstruments.count(name)) return Fail(path, "instrument '" + name + "' was left out");
        return Fail(path, "unknown instrument '" + name + "'");
    }

    bool Voices(const json& clip, const std::string& path, const std::map<std::string, VoiceSpec>& instruments,
                std::vector<VoiceSpec>& out) {
        // A clip without voices is fine here, as it may have parts. The callers refuse a clip that
        // ends up with neither.
        auto it = clip.find("voices");
        if (it == clip.end()) return true;
        std::string p = Join(path, "voices");
        if (!it->is_array()) return Fail(p, "must be a list [...]");
        // Checked before any voice is built, so an oversized list costs no work.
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
                // A copy, so the overrides and FinishVoice's changes stay with this voice and the
                // next one to name the instrument finds it untouched.
                v = in->second;
            }
            // The order matters: the overrides go in first, then the whole voice is checked and
            // completed. A failure leaves the earlier voices in `out`, so the caller has to
            // discard the clip.
            if (!VoiceFields(vj, vp, v, false) || !FinishVoice(v, vp)) return false;
            out.push_back(v);
        }
        return true;
    }

    // "C4", "F#5", "Bb3" (C4 is middle C, A4 440 Hz) or a MIDI number.
    static bool NoteNumber(const std::string& s, int& midi) {
        // Semitones above C, indexed by letter from A. An octave starts at C, which is why A and B
        // have the highest numbers.
        static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (s.size() < 2) return false;
        // The cast is needed because toupper is undefined for a negative char, which a non-ASCII
        // letter can be. The letter may be of either case, but a flat must be a small b: "bb3" is
        // B flat, "BB3" is refused.
        char l = char(std::toupper(static_cast<unsigned char>(s[0])));
        if (l < 'A' || l > 'G') return false;
        int n = steps[l - 'A'];
        size_t i = 1;
        // The step may leave 0..11 and still comes out right: Cb4 is 60 - 1 = 59, the same as B3,
        // and B#4 is 60 + 12 = 72, the same as C5.
        if (s[i] == '#') n++, i++;
        else if (s[i] == 'b') n--, i++;
        if (i >= s.size()) return false;
        bool neg = s[i] == '-';
        if (neg) i++;
        // Exactly one digit must be left, so "C10" and "C4x" fail. The length test comes first and
        // keeps s[i] within the string when a lone minus ends it.
        if (i + 1 != s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        int octave = (s[i] - '0') * (neg ? -1 : 1);
        // Octave -1 starts at 0, so A4 is 12 * 5 + 9 = 69 and F#5 is 12 * 6 + 6 = 78. The range
        // runs from C-1 to G9; G#9 would be 128 and is refused.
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
            // Pointers into the caller's map, which is const here, so they hold for the whole
            // part. A name listed twice is kept twice and doubles its voices.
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
            // `every` has an open lower limit, so a written 0 is refused and the 0 it starts with
            // can stand for absent.
            if (!Number(pj, "transpose", pp, -48, 48, transpose) || !Number(pj, "volume", pp, 0, 1, volume) ||
                !Number(pj, "repeat", pp, 1, 64, repeat) || !Number(pj, "every", pp, 0, 1000, every, true))
                return false;
            // Read as a double so that 2.5 is reported and not cut to 2 by the cast in the loop
            // below.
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
                // A number such as 60.5 is not an integer to the JSON type and falls through to
                // the last branch, which refuses it.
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
                    // An empty or blank string gives no words and so no keys, and is refused here
                    // instead of silently playing nothing.
                    if (keys.empty() || keys.size() > 8) return Fail(kp, "a chord has 1 to 8 notes");
                } else {
                    return Fail(kp, "the note must be a name like \"C5\" or a MIDI number");
                }
                double at = 0, len = 0, vel = 1;
                // The types are checked before the values are read, since get throws on a value
                // that is not a number.
                for (int f = 1; f < int(note.size()); ++f) {
                    if (!note[f].is_number() || !std::isfinite(note[f].get<double>()))
                        return Fail(kp, "start, length and velocity must be numbers");
                }
                at = note[1].get<double>();
                len = note[2].get<double>();
                if (note.size() == 4) vel = note[3].get<double>();
                // Limited in seconds, as the same beat falls later at a slower tempo: beat 40 is
                // 20 s at 120 bpm and 40 s at 60.
                if (at < 0 || at * beatSeconds > kMaxSeconds) return Fail(kp, "start " + Fmt(at) + " is out of range");
                if (!(len > 0) || len * beatSeconds > kMaxSeconds) return Fail(kp, "length " + Fmt(len) + " is out of range");
                if (vel < 0 || vel > 1) return Fail(kp, "velocity " + Fmt(vel) + " is out of range 0..1");
                // A note at beat 2 with every 8 and repeat 3 starts at beats 2, 10 and 18. The
                // repeats are spelled out as voices of their own and count towards the limit.
                for (int r = 0; r < int(repeat); ++r) {
                    double beat = at + r * every;
                    // Effects pass 0 for loopBeats, which turns this off. A note that starts
                    // inside the loop and lasts past its end is let through.
                    if (loopBeats > 0 && beat >= loopBeats)
                        return Fail(kp, "starts at beat " + Fmt(beat) + ", after the end of the loop (" +
                                            Fmt(loopBeats) + " beats)");
                    for (int key : keys) {
                        for (const VoiceSpec* in : ins) {
                            // A new copy for each key and instrument, because FinishVoice folds in
                            // the ring and may shorten the envelope. The note sets the pitch,
                            // start and length over the instrument's.
                            VoiceSpec v = *in;
                            // Equal temperament from A4, key 69, at 440 Hz: key 72 with transpose
                            // -12 counts as 60 and gives about 261.6 Hz. The transpose may be a
                            // fraction of a semitone.
                            v.freq = 440.0 * std::exp2((key + transpose - 69) / 12.0);
                            v.start = beat * beatSeconds;
                            v.duration = len * beatSeconds;
                            // The three levels multiply: an instrument at 0.8 in a part at 0.5
                            // with velocity 0.5 plays at 0.2. As none can exceed 1, a note is
                            // never louder than its instrument.
                            v.volume *= volume * vel;
                            if (!FinishVoice(v, kp)) return false;
                            out.push_back(v);
                            // `out` also holds the clip's "voices", so the limit covers both.
                            // Testing inside the innermost loop stops a short text with long
                            // chords and many repeats from growing past it by more than one voice.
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
        // An echo needs a time. The other fields keep their defaults when absent.
        if (e.time <= 0) return Fail(Join(p, "time"), "is missing");
        return true;
    }

private:
    std::string file_;
    // Empty means no fault so far.
    std::string error_;
};

// ---------------------------------------------------------------------------
// The two files.

// effects.json: {"instruments": {...}, "clips": {"COIN_0": {...}, ...}}
//   clip: {"peakDb": -3, "bpm": 120, "voices": [...], "parts": [...], "echo": {...}}
//      or {"from": "COIN_0", "transpose": 2, "peakDb": -4}
class EffectsReader {
public:
    // Keeps references, so the reader and the parsed file must outlive this object.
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
        // A stray field at the top is reported but costs no clips, unlike a stray field inside a
        // clip, which refuses that clip.
        if (!r_.KnownFields(root_, "", {"instruments", "clips"})) problems.push_back(r_.Error());
        // Must come before the clips, which look their instruments up here.
        r_.Instruments(root_, instruments_, problems);
        const auto& slots = SoundSlotNames();
        // This pass checks the names alone. A clip under an unknown name is reported and not put
        // out, yet another clip may still derive from it.
        for (auto c = clips_->begin(); c != clips_->end(); ++c) {
            r_.Clear();
            if (c.key() == "about") continue;
            if (c.key() == "BGM") r_.Fail("clips.BGM", "the music is defined in music.json");
            else if (std::find(slots.begin(), slots.end(), c.key()) == slots.end())
                r_.Fail("clips." + c.key(), "unknown slot '" + c.key() + "'");
            if (!r_.Ok()) problems.push_back(r_.Error());
        }
        // Going by the slots and not by the file puts the clips out in slot order and shows which
        // ones are missing.
        for (const std::string& slot : slots) {
            if (slot == "BGM") continue;
            r_.Clear();
            if (!clips_->contains(slot)) {
                r_.Fail("clips", "missing slot '" + slot + "'");
                problems.push_back(r_.Error());
                continue;
            }
            const ClipDef* def = nullptr;
            // The clip may have been built already as the base of an earlier one. It is copied out
            // because parsed_ must keep it for clips still to come.
            if (ClipChecked(slot, def)) out.push_back(*def);
        }
        r_.Clear();
        return true;
    }

private:
    // Clip, with a refusal recorded once and remembered, so a clip derived
    // from a refused one is refused in its turn without repeating the reason.
    bool ClipChecked(const std::string& name, const ClipDef*& result) {
        // Returns without setting an error: the reason is in the problems already, and a caller
        // that derives from this clip writes its own.
        if (failed_.count(name)) return false;
        r_.Clear();
        if (Clip(name, result)) return true;
        // The name can be in the set by now. If A comes from B and B from A, the inner visit to A
        // reports the circle, B is then left out, and the outer visit to A adds no second line.
        if (failed_.insert(name).second) problems_->push_back(r_.Error());
        // Clip returns from its failures without taking the name out, so it is done here.
        inProgress_.erase(name);
        return false;
    }

    bool Clip(const std::string& name, const ClipDef*& result) {
        // A clip is built once however many derive from it. The pointer stays good while more
        // clips are added, as a map does not move its elements.
        if (auto done = parsed_.find(name); done != parsed_.end()) {
            result = &done->second;
            return true;
        }
        const std::string path = "clips." + name;
        // Meeting a name that is still being built means the chain of "from" has come back to it;
        // without this the recursion would never end.
        if (inProgress_.count(name)) return r_.Fail(path + ".from", "'" + name + "' is derived from itself");
        inProgress_.insert(name);
        // On const JSON this lookup needs the key to exist. Read and the "from" check below both
        // make sure of it first.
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
                // The base's own fault is recorded by now and would otherwise be kept in place of
                // this clip's message.
                r_.Clear();
                return r_.Fail(path + ".from", "'" + base + "' was left out");
            }
            // Takes over the base's echo and peak level along with its voices, so a peakDb below
            // is an override.
            def = *from;
            def.name = name;
            // 12 semitones give a factor of 2, and 2 give about 1.12. Filters move with the pitch
            // to keep the timbre; times stay as they are. Bends are end frequencies by now, so
            // scaling both ends keeps the interval.
            const double k = std::exp2(transpose / 12);
            for (VoiceSpec& v : def.voices) {
                v.freq *= k;
                v.freqEnd *= k;
                v.cutoff *= k;
                v.cutoffEnd *= k;
                // Zero stands for a value not given and stays zero when scaled, so a cutoff is
                // held to the lower limit just when there is one. The pitch of a noise voice is
                // not checked, as in FinishVoice.
                if ((v.wave != Wave::Noise && (v.freq < 20 || v.freq > 20000)) || v.freqEnd > 20000 ||
                    v.cutoff > 20000 || v.cutoffEnd > 20000 || (v.cutoff > 0 && v.cutoff < 20))
                    return r_.Fail(path + ".transpose", "takes a frequency out of range 20..20000");
            }
            if (!r_.Number(cj, "peakDb", path, -40, -0.5, def.peakDb)) return false;
        } else {
            if (!r_.KnownFields(cj, path, {"peakDb", "bpm", "voices", "parts", "echo"})) return false;
            // Without a bpm a beat lasts one second, so the parts of a short effect can be written
            // in seconds.
            double bpm = 60;
            // The order counts: bpm is read before 60 / bpm is worked out, and its lower limit of
            // 20 rules out a division by zero. The 0 passed to Parts says that an effect has no
            // loop to fit.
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
    // inProgress_ holds the clips on the current chain of "from", failed_ those refused for good.
    std::set<std::string> inProgress_, failed_;
    std::vector<std::string>* problems_ = nullptr;
};

// music.json: {"bpm": 96, "bars": 8, "beatsPerBar": 4, "channels": 2, "peakDb": -14,
//              "echo": {...}, "instruments": {...}, "parts": [...], "voices": [...]}
bool ReadMusic(Reader& r, const json& root, ClipDef& def, std::vector<std::string>& problems) {
    // Stricter than the effects: there is a single clip here, so a stray field refuses the music
    // as a whole.
    if (!r.IsObject(root, "") ||
        !r.KnownFields(root, "", {"bpm", "bars", "beatsPerBar", "channels", "peakDb", "echo", "instruments",
                                  "parts", "voices"}))
        return false;
    std::map<std::string, VoiceSpec> instruments;
    double bpm = 0, bars = 0, beatsPerBar = 4, channels = 2;
    def.name = "BGM";
    def.loop = true;
    def.peakDb = -14;
    // Number accepts an absent field, so without these two tests the zeros above would reach the
    // division by bpm and the loop length.
    if (!root.contains("bpm")) return r.Fail("bpm", "is missing");
    if (!root.contains("bars")) return r.Fail("bars", "is missing");
    if (!r.Number(root, "bpm", "", 20, 400, bpm) || !r.Number(root, "bars", "", 1, 64, bars) ||
        !r.Number(root, "beatsPerBar", "", 1, 16, beatsPerBar) || !r.Number(root, "channels", "", 1, 2, channels) ||
        !r.Number(root, "peakDb", "", -40, -0.5, def.peakDb) || !r.EchoField(root, "", def.echo))
        return false;
    // A faulty instrument is noted but does not stop the music by itself; it does so when a voice
    // or part names it.
    r.Instruments(root, instruments, problems);
    if (bars != std::floor(bars)) return r.Fail("bars", "must be a whole number");
    if (beatsPerBar != std::floor(beatsPerBar)) return r.Fail("beatsPerBar", "must be a whole number");
    if (channels != std::floor(channels)) return r.Fail("channels", "must be 1 or 2");
    const double beats = bars * beatsPerBar;
    // 8 bars of 4 beats are 32 beats, which at 96 bpm last 20 s.
    def.loopSeconds = beats * 60 / bpm;
    if (def.loopSeconds > kMaxSeconds)
        return r.Fail("bars", "the loop lasts " + Fmt(def.loopSeconds) + " s, longer than " + Fmt(kMaxSeconds) + " s");
    def.channels = int(channels);
    if (!r.Voices(root, "", instruments, def.voices) || !r.Parts(root, "", instruments, 60 / bpm, beats, def.voices))
        return false;
    // Parts has held its notes to the loop in beats, but entries under "voices" give their start
    // in seconds and are first compared with the loop here.
    for (size_t i = 0; i < def.voices.size(); ++i)
        if (def.voices[i].start >= def.loopSeconds)
            return r.Fail("voices", "a voice starts after the end of the loop");
    if (def.voices.empty()) return r.Fail("parts", "the music has no notes");
    return true;
}

}  // namespace

// True means the file could be used, not that it is free of faults: effects may return true with
// clips left out, so the caller has to look at `problems` too.
bool ReadSoundFile(const std::string& fileName, const json& root, std::vector<ClipDef>& defs,
                   std::vector<std::string>& problems, std::string& error) {
    Reader r(fileName);
    // The exact name picks the format; any other name is read as a set of effects.
    if (fileName == "music.json") {
        ClipDef def;
        if (!ReadMusic(r, root, def, problems)) {
            problems.push_back(r.Error());
            // Takes the first line and not the last. If the list came in empty, a refused
            // instrument's own fault is shown before the complaint that it was left out.
            error = problems.front();
            return false;
        }
        defs.push_back(std::move(def));
        return true;
    }
    EffectsReader effects(r, root);
    if (!effects.Read(defs, problems)) {
        error = r.Error();
        return false;
    }
    return true;
}

}  // namespace plimo::synth
