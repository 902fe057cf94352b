/*
 * Shows recorded frames one after another in an interface image. Play takes a list of shared
 * pointers, so the frames outlive their removal from the recorder; Update turns elapsed time into
 * a frame number, and Show unpacks that frame into a texture, which is reused while the size stays
 * the same.
 */
#include "host/GifPlayer.h"

#include "host/Clock.h"
#include "host/GifRecorder.h"
#include "host/Image.h"
#include "host/Log.h"
#include "host/ui/Ui.h"

namespace host {

void GifPlayer::Play() {
    frames_ = recorder ? recorder->Frames() : std::vector<std::shared_ptr<const PackedFrame>>{};
    playing_ = true;
    ++starts_;
    index_ = 0;
    clock_ = 0;
    if (frames_.empty()) {
        Log("GifPlayer: nothing was recorded to play.");
        return;
    }
    Show(0);
}

void GifPlayer::Stop() {
    playing_ = false;
    frames_.clear();
}

void GifPlayer::Update() {
    if (!playing_ || frames_.empty() || !recorder) return;
    clock_ += ctx().clock->UnscaledDeltaTime();
    double period = 1.0 / recorder->FramePerSecond();
    if (clock_ < period) return;
    // A long frame skips pictures rather than slowing the replay down.
    size_t steps = static_cast<size_t>(clock_ / period);
    // The remainder is carried over. At 25 frames a second the period is 0.04 s, so a clock_ of
    // 0.09 moves 2 frames and keeps 0.01.
    clock_ -= steps * period;
    Show((index_ + steps) % frames_.size());
}

void GifPlayer::Show(size_t i) {
    index_ = i;
    if (!image || !ctx().renderer) return;
    const PackedFrame& f = *frames_[i];
    // index_ has already moved, so after a damaged frame the previous picture stays and the next
    // step goes on from here.
    if (!UnpackArgb(f, argb_)) {
        Log("GifPlayer: frame ", i, " of the replay is damaged; it is skipped.");
        return;
    }
    if (!texture_ || texture_->width != f.width || texture_->height != f.height) {
        Image img(f.width, f.height);
        for (size_t p = 0; p < argb_.size(); ++p) {
            uint32_t c = argb_[p];
            uint8_t* d = &img.rgba[p * 4];
            d[0] = c >> 16, d[1] = c >> 8, d[2] = c, d[3] = 255;
        }
        texture_ = ctx().renderer->MakeTexture(img);
    } else {
        ctx().renderer->UpdateTexture(*texture_, argb_.data());
    }
    image->texture = texture_;
    // Whatever colour stood in before the first picture, the replay shows untinted.
    image->color = {1, 1, 1, image->color.a};
}

}  // namespace host
