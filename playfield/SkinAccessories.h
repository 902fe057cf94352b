#pragma once
// The things a skin's "accessory" names. Each belongs to a layer: BACK ones
// are drawn before the body (what shows behind it: ears, wings, capes), BODY
// ones over the trunk (scarves, masks), FRONT ones after the face (hats,
// noses, helmets).

#include <string>
#include <vector>

#include "host/Painter.h"
#include "playfield/SkinLook.h"

namespace plimo::skinart {

enum class Layer { BACK, BODY, FRONT };

// Draws the look's accessories that belong to `layer`, in the look's order.
void DrawAccessories(host::Painter& p, const SkinLook& look, Layer layer);
bool IsAccessory(const std::string& kind);
// Every kind, in the order of the table.
const std::vector<std::string>& AccessoryKinds();

}  // namespace plimo::skinart
