#pragma once
// Reads pattern files (see docs/patterns.md) into templates: an object tree
// with the shapes, colliders, looks and behaviour of each piece. Every field is
// checked; an error names the file and the field.

#include <functional>
#include <memory>
#include <string>

#include "host/Animator.h"
#include "host/Object.h"
#include "host/Renderer.h"

namespace host {
class Random;
}

namespace plimo {

// Gives the picture of a piece: kind, look and size in world units.
using PatternArtFn = std::function<host::TexturePtr(const std::string& kind, const std::string& look, host::Vec2 size)>;

// What the pieces are made with: pictures, the animations of the animated
// kinds, and the drawing layer.
struct PatternKit {
    PatternArtFn art;
    std::shared_ptr<const host::AnimatorController> coin, jumpBlock, creeper;
    int layer = 0;
    // Where the decorative paces are drawn from (AnimationPlaybackSpeed); null: the game's generator.
    host::Random* paceRandom = nullptr;
};

struct PatternLoadResult {
    std::unique_ptr<host::Object> templ;
    std::string error;  // "file: objects[2].size: why"; empty on success
};

PatternLoadResult LoadPattern(const std::string& json, const std::string& file, const PatternKit& kit);

}  // namespace plimo
