// Generation: oscillators, envelopes, filters, FM and the echo, mixed into a
// clip and normalised to its peak level.
//
// A voice is rendered in blocks of kBlock samples. Everything that changes
// slowly (envelope, pitch sweep, vibrato, FM index, filter cutoff) is
// computed once per block boundary and ramped linearly inside the block, so
// the per-sample loops are plain arithmetic with no calls and no branches on
// the voice's settings. The music's 20 s of stereo are most of the sound
// set's cost, which a worker pays while the game builds its scene.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "playfield/SynthDefinitions.h"

namespace plimo::synth {

namespace {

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

}  // namespace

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

}  // namespace plimo::synth
