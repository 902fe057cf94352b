#include "host/Random.h"

namespace host {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // A plain modulo of a 64-bit draw: the bias is far below anything a player
    // could notice and, unlike std::uniform_int_distribution, it gives the same
    // numbers with every standard library.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return min + static_cast<int>(engine_() % span);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // 24 random bits map exactly onto [0, 1] with both ends reachable.
    double u = static_cast<double>(engine_() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(min + (max - min) * u);
}

}  // namespace host
