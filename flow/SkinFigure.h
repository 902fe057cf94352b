#pragma once
// A small picture of the frog in a chosen skin on the screens (the spare
// frogs of a run): an image whose picture follows the skin's name.

#include <functional>
#include <string>

#include "host/ui/Ui.h"

namespace plimo {

class SkinFigure : public host::Component {
public:
    host::ui::Image* image = nullptr;
    // The idle picture of a skin, from the frog's art.
    std::function<host::TexturePtr(const std::string& skin)> pictureOf;

    void SetSkin(const std::string& name) {
        skin_ = name;
        if (image && pictureOf) image->texture = pictureOf(name);
    }
    const std::string& Skin() const { return skin_; }

private:
    std::string skin_ = "frog_00";
};

}  // namespace plimo
