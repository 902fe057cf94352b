#pragma once
// The maker's small utility library: phone vibration, and a few numeric,
// random and list helpers. Random draws use the game's generator (bound by the
// game at start); rounding is to the nearest, halves to even.

#include <cstdint>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/Math.h"

namespace host {
class Native;
class Random;
class NativeObject;
class ParticleSystem;
}  // namespace host

namespace Osvik {

// The device vibration bridge: the host activity's "vibrator" service, with a
// one-shot effect on API level 26 and up.
class Vibration {
public:
    explicit Vibration(host::Native& native);
    void Vibrate(int64_t milliseconds);
    bool HasVibrator();
    void Cancel();

private:
    host::Native& native_;
    std::shared_ptr<host::NativeObject> vibrator_;
    int64_t apiLevel_ = 0;
    int64_t defaultAmplitude_ = -1;
};

class Utilities {
public:
    // The game binds its native bridge and random generator; unbound, vibration
    // does nothing and draws use a generator of the library's own.
    static void Bind(host::Native* native, host::Random* random);

    static void Vibrate(bool strong);
    static int Clamp(int index, int min, int max);
    static bool SucceedInGamble(float rate);
    static int RandomValue(int min, int range);
    static float RandomValue(float min, float range);
    static int RandomRoundToInt(float min, float range);
    static host::Vec3 RandomNormalVector();
    static int RoundToInt(float value);
    static float RoundToFloat(float value, int iDigit);
    static float Pow(float f, float p);
    static int PowToInt(float f, float p);
    template <class T>
    static std::vector<T>& ShuffleList(std::vector<T>& list, int seed);
    template <class T>
    static std::vector<T>& MoveIdx(std::vector<T>& list, int oldIndex, int newIndex);
    static void SetResolutionParticle(host::ParticleSystem& ps, float scale, bool UseDefaultScale = false);
    static bool CheckingSpecialText(const std::string& txt);
    static bool IsExistInArray(int target, const std::vector<int>* array);

private:
    static uint32_t ShuffleDraw(uint64_t& state, uint32_t bound);
};

template <class T>
std::vector<T>& Utilities::ShuffleList(std::vector<T>& list, int seed) {
    uint64_t state = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ull + 1;
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        size_t j = i + ShuffleDraw(state, static_cast<uint32_t>(list.size() - i));
        std::swap(list[i], list[j]);
    }
    return list;
}

template <class T>
std::vector<T>& Utilities::MoveIdx(std::vector<T>& list, int oldIndex, int newIndex) {
    if (oldIndex < 0 || oldIndex >= static_cast<int>(list.size())) return list;
    T item = std::move(list[oldIndex]);
    list.erase(list.begin() + oldIndex);
    newIndex = std::clamp(newIndex, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + newIndex, std::move(item));
    return list;
}

}  // namespace Osvik
