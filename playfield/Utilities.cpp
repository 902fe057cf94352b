/*
 * Small helpers over two bound pointers, the native bridge and the random generator, plus a
 * vibration object made from the bridge on first use. Bind sets the pointers and drops that
 * object; the random helpers draw through Rnd, which falls back to a local generator, and the
 * rounding ones go through RoundHalfEven. The pointers are not owned, so what they point to must
 * outlive its binding.
 */
#include "playfield/Utilities.h"

#include <cmath>

#include "host/Log.h"
#include "host/Native.h"
#include "host/Particles.h"
#include "host/Random.h"

namespace Osvik {

namespace {
host::Native* g_native = nullptr;
host::Random* g_random = nullptr;
std::unique_ptr<Vibration> g_vibration;

host::Random& Rnd() {
    // The fixed seed makes unbound draws follow the same sequence in each run.
    static host::Random own(12345);
    return g_random ? *g_random : own;
}

// Nearest integer, halves to even, whatever the caller's rounding mode.
double RoundHalfEven(double v) {
    double r = std::round(v);
    // std::round takes halves away from zero, so an exact half is redone on half the value: 2.5
    // becomes 2 * round(1.25) = 2, and 3.5 becomes 2 * round(1.75) = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return r;
}
}  // namespace

// ---- vibration ----------------------------------------------------------------

Vibration::Vibration(host::Native& native) : native_(native) {
    auto activity = host::AsObject(native_.GetStatic("plimo.HostActivity", "currentActivity"));
    if (activity) vibrator_ = host::AsObject(activity->Call("getSystemService", {std::string("vibrator")}));
    apiLevel_ = host::AsInt(native_.GetStatic("android.os.Build$VERSION", "SDK_INT"));
    // VibrationEffect exists only from API level 26, so older systems are not asked for it.
    if (apiLevel_ >= 26)
        defaultAmplitude_ = host::AsInt(native_.GetStatic("android.os.VibrationEffect", "DEFAULT_AMPLITUDE"), -1);
    if (!vibrator_) host::Log("Vibration: this device has no vibrator service.");
}

void Vibration::Vibrate(int64_t ms) {
    if (!vibrator_) return;
    if (apiLevel_ >= 26) {
        auto effect = native_.CallStatic("android.os.VibrationEffect", "createOneShot", {ms, defaultAmplitude_});
        vibrator_->Call("vibrate", {effect});
    } else {
        vibrator_->Call("vibrate", {ms});
    }
}

bool Vibration::HasVibrator() {
    if (!vibrator_) return false;
    auto v = vibrator_->Call("hasVibrator", {});
    // A reply that is not a bool counts as no vibrator.
    return std::holds_alternative<bool>(v) && std::get<bool>(v);
}

void Vibration::Cancel() {
    if (vibrator_) vibrator_->Call("cancel", {});
}

// ---- utilities ------------------------------------------------------------------

void Utilities::Bind(host::Native* native, host::Random* random) {
    g_native = native;
    g_random = random;
    // The old object holds a reference to the previous bridge; the next Vibrate builds one on the
    // new.
    g_vibration.reset();
}

void Utilities::Vibrate(bool strong) {
    if (!g_native) return;
    if (!g_vibration) g_vibration = std::make_unique<Vibration>(*g_native);
    g_vibration->Vibrate(strong ? 100 : 20);
}

// With min above max the result is max, as the upper limit is applied last.
int Utilities::Clamp(int index, int min, int max) { return std::min(std::max(index, min), max); }

bool Utilities::SucceedInGamble(float rate) { return rate >= Rnd().Value(); }

int Utilities::RandomValue(int min, int range) { return Rnd().Range(min, range); }

float Utilities::RandomValue(float min, float range) { return Rnd().Range(min, range); }

int Utilities::RandomRoundToInt(float min, float range) { return RoundToInt(RandomValue(min, range)); }

host::Vec3 Utilities::RandomNormalVector() {
    host::Random& r = Rnd();
    return host::Vec3{r.Value(), r.Value(), r.Value()}.Normalized();
}

int Utilities::RoundToInt(float value) { return static_cast<int>(RoundHalfEven(value)); }

float Utilities::RoundToFloat(float value, int iDigit) {
    // With two digits 0.125 is scaled to 12.5, rounded to 12 and returned as 0.12.
    double scale = std::pow(10.0, iDigit);
    return static_cast<float>(RoundHalfEven(value * scale) / scale);
}

float Utilities::Pow(float f, float p) { return std::pow(f, p); }

int Utilities::PowToInt(float f, float p) { return RoundToInt(std::pow(f, p)); }

uint32_t Utilities::ShuffleDraw(uint64_t& state, uint32_t bound) {
    // splitmix64: a small generator good enough to shuffle a list the same way for the same seed.
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // A bound of 0 gives 0 instead of a division by zero.
    return bound ? static_cast<uint32_t>(z % bound) : 0;
}

void Utilities::SetResolutionParticle(host::ParticleSystem& ps, float scale, bool UseDefaultScale) {
    auto& s = ps.settings;
    // Scales the current settings in place, so calls add up: 0.5 applied twice leaves a quarter of
    // the size.
    s.size = {s.size.min * scale, s.size.max * scale};
    s.speed = {s.speed.min * scale, s.speed.max * scale};
    s.radius *= scale;
    if (!UseDefaultScale) ps.object().transform().localScale = {1, 1, 1};
}

bool Utilities::CheckingSpecialText(const std::string& txt) {
    static const std::string special = "~!@#$%^&*()=+|\\/:;?\"<>'";
    return txt.find_first_of(special) != std::string::npos;
}

bool Utilities::IsExistInArray(int target, const std::vector<int>* array) {
    if (!array || array->empty()) return false;
    for (int v : *array)
        if (v == target) return true;
    return false;
}

}  // namespace Osvik
