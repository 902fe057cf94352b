/*
 * Each late update turns the frog's fire power into one colour and gives it to whichever arrow
 * sprites are set.
 */
#include "playfield/AimTint.h"

#include "playfield/Frog.h"

namespace plimo {

host::Color AimTint::ForPower(float power) {
    if (power < Frog::STARTING_FORCE_MIN) return {1, 1, 1, 0.75f};
    float t = (power - Frog::STARTING_FORCE_MIN) / (Frog::FORCE_LIMIT_MAX - Frog::STARTING_FORCE_MIN);
    host::Color warm = host::Color::Rgb8(0xff, 0xe0, 0x4a), hot = host::Color::Rgb8(0xff, 0x55, 0x3d);
    // Power above the limit pushes t past 1; the clamp holds it at hot.
    return host::Lerp(warm, hot, host::Clamp01(t));
}

void AimTint::LateUpdate() {
    if (!frog) return;
    host::Color c = ForPower(frog->FirePower());
    if (shaft) shaft->color = c;
    if (head) head->color = c;
}

}  // namespace plimo
