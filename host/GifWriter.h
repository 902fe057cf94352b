#pragma once
// Writes recorded frames as one animated GIF (giflib): one global palette cut
// from the frames' own palettes, each frame after the first cropped to the
// rectangle that changed, a delay that keeps the frame rate on average
// (centiseconds 3, 3, 4 at 30 a second), and the looping extension.

#include <memory>
#include <string>
#include <vector>

#include "host/GifFrame.h"

namespace host {

struct GifWriteOptions {
    int framesPerSecond = 30;
    int repeat = 0;  // 0: loops forever; n: plays n + 1 times
};

// False, with the reason in `why`, when nothing could be written; a file
// half written is removed.
bool WriteGif(const std::string& path, const std::vector<std::shared_ptr<const PackedFrame>>& frames,
              const GifWriteOptions& options, std::string* why = nullptr);

}  // namespace host
