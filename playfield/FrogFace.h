#pragma once
// The frog's faces, drawn over the finished body of any skin: eyes and mouth
// for each face, in the order of the frog's face enumeration (idle, standby,
// jumping, bounce, die).

#include "host/Painter.h"
#include "playfield/SkinLook.h"

namespace plimo::skinart {

void DrawEyes(host::Painter& p, const SkinLook& look, int face);
void DrawMouth(host::Painter& p, const SkinLook& look, int face);

}  // namespace plimo::skinart
