/*
 * The animator's state name becomes an index from 0 to 4, which picks one picture from the current
 * skin's set in the shared art; with no art or no picture, nothing is drawn.
 */
#include "playfield/FrogFigure.h"

#include "playfield/FrogArt.h"

namespace plimo {

int FrogFigure::FaceForState(const std::string& s) {
    if (s == "stanby") return 1;
    if (s == "jump" || s == "fly") return 2;
    if (s == "bounce") return 3;
    if (s == "die") return 4;
    // Names not matched above, "idle" among them, get face 0.
    return 0;
}

void FrogFigure::Draw(host::Renderer& r) {
    if (!art) return;
    const FrogArt::Faces& faces = art->Get(skin_);
    int face = FaceForState(anim ? anim->CurrentStateName() : "idle");
    const host::TexturePtr& t = faces[face];
    if (!t) return;
    host::Vec3 s = object().LossyScale();
    r.DrawSprite(*t, object().Position().xy(), {size * s.x, size * s.y}, object().Rotation(), s.x < 0, s.y < 0,
                 {1, 1, 1, 1});
}

}  // namespace plimo
