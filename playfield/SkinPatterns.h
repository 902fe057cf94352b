#pragma once
// The markings a skin's "pattern" names: spots, stripes, scales, a galaxy ...
// Each is kept to the body and drawn at its stage: most under the belly
// patch, a few over it, one on the finished picture.

#include <string>
#include <vector>

#include "host/Painter.h"
#include "playfield/SkinLook.h"

namespace plimo::skinart {

// When a marking is drawn: under the belly patch, over it (buttons, freckles),
// or once the whole body is drawn (effects on the finished picture).
enum class Stage { UNDER_BELLY, OVER_BELLY, FINISH };

// Draws the look's markings that belong to `stage`, in the look's order.
void DrawPatterns(host::Painter& p, const SkinLook& look, Stage stage);
bool IsPattern(const std::string& kind);
// Every kind, in the order of the table.
const std::vector<std::string>& PatternKinds();

}  // namespace plimo::skinart
