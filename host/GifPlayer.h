#pragma once
// Plays the replay recorder's frames into an interface image, looping at the
// recorder's frame rate (real time, so a paused or slowed game does not slow
// the replay). Play takes the frames held at that moment; one frame is
// unpacked into the image's texture at a time, so the player holds a single
// picture, never the whole replay.

#include <memory>
#include <vector>

#include "host/Component.h"
#include "host/GifFrame.h"
#include "host/Renderer.h"

namespace host {

class GifRecorder;
namespace ui {
class Image;
}

class GifPlayer : public Component {
public:
    ui::Image* image = nullptr;
    GifRecorder* recorder = nullptr;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    int Starts() const { return starts_; }  // how often Play began from the first frame
    size_t FrameIndex() const { return index_; }
    size_t FrameTotal() const { return frames_.size(); }

    void Update() override;

private:
    void Show(size_t i);
    std::vector<std::shared_ptr<const PackedFrame>> frames_;
    std::vector<uint32_t> argb_;
    TexturePtr texture_;
    bool playing_ = false;
    int starts_ = 0;
    size_t index_ = 0;
    double clock_ = 0;
};

}  // namespace host
