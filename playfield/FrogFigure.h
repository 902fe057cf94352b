#pragma once
// Draws the frog: the current skin's picture for the face its animator shows.

#include <string>

#include "host/Animator.h"
#include "host/Drawable.h"

namespace plimo {

class FrogArt;

class FrogFigure : public host::Drawable {
public:
    FrogArt* art = nullptr;
    host::Animator* anim = nullptr;
    float size = 1.4f;  // (world units, the picture's side)

    void SetSkin(const std::string& name) { skin_ = name; }
    const std::string& Skin() const { return skin_; }
    // The face picture index for an animator state.
    static int FaceForState(const std::string& state);
    void Draw(host::Renderer& r) override;

private:
    std::string skin_ = "frog_00";
};

}  // namespace plimo
