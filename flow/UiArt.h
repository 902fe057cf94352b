#pragma once
// Pictures of the interface: round and pill buttons with icons, cards and
// the soft badges behind texts. Drawn once at start-up at a generous size and
// scaled by the renderer.

#include "host/Image.h"
#include "host/Math.h"

namespace plimo::uiart {

enum class Icon { NONE, PLAY, PAUSE, HOME };

// A glossy round button: top and bottom colours, a darker lip below.
host::Image RoundButton(int size, host::Color top, host::Color bottom, Icon icon);
// A rounded card with a light border, for panels.
host::Image Card(int width, int height, host::Color fill, host::Color border);
// A rounded pill used behind short texts (stage labels).
host::Image Pill(int width, int height, host::Color fill);

}  // namespace plimo::uiart
