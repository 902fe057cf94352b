#pragma once
// The game's one random generator. Seedable, so tests and the scripted driver
// reproduce a session exactly; every draw of the game goes through it.

#include <cstdint>
#include <random>

namespace host {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }
    // Integers in [min, max), upper bound excluded; min when the range is empty.
    int Range(int min, int max);
    // Floats in [min, max], both bounds included.
    float Range(float min, float max);
    // Uniform in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace host
