#pragma once
// Pictures of the desktop ad network's overlays. There are no real ads on
// this machine, so the network shows house ads of our own for made-up toys
// and treats, drawn in the interface's style (bright gradients, rounded
// shapes, a dark ink outline) so that an ad looks like part of a finished
// game and never like a hole in it. No picture holds a word: the overlay
// lays its localized texts over them, in the places given here, so every
// language gets the same picture.
//
// Full-screen pictures (AdCreative, AdSplashBackdrop) are opaque everywhere
// and composed for any portrait screen from 720x1280 to 1536x2048: the
// product keeps its proportions in the middle and the background grows to
// fill. The places for the texts are bands across the whole width, given
// as fractions of the height from the top:
//
//   0.00 - 0.08   the overlay's own row: the "Ad" badge at the left, the
//                 countdown and then the close button at the right
//   0.09 - 0.18   AD_HEADLINE_BAND: the product's name (AD_HEADLINE_n)
//   0.18 - 0.24   AD_SUBLINE_BAND: its slogan (AD_SUBLINE_n)
//   0.27 - 0.79   AD_PRODUCT_BAND: the product; nothing goes over it
//   0.82 - 0.93   AD_ACTION_BAND: the call-to-action button (AD_INSTALL),
//                 or, in a video, the skip button and the reward line
//
// The background behind the text bands and the button is kept plain (a
// faint ray at most: no product, no confetti behind the texts), so white
// text with the interface's ink outline reads on it.

#include "flow/UiArt.h"
#include "host/Image.h"

namespace plimo::uiart {

// How many made-up products there are; AdCreative and AdBanner take any
// variant and wrap it into 0..AD_VARIANTS-1, so a network that counts its
// shows never runs off the end. The texts AD_HEADLINE_n and AD_SUBLINE_n
// go with variant n.
inline constexpr int AD_VARIANTS = 4;

// A band across the picture, in fractions of its height from the top.
struct AdBand {
    float top, bottom;
};
inline constexpr AdBand AD_HEADLINE_BAND{0.09f, 0.18f};
inline constexpr AdBand AD_SUBLINE_BAND{0.18f, 0.24f};
inline constexpr AdBand AD_PRODUCT_BAND{0.27f, 0.79f};
inline constexpr AdBand AD_ACTION_BAND{0.82f, 0.93f};

// One full-screen house ad. `phase` in [0, 1) is the time within the video's
// loop: bubbles rise, a sneaker bobs, a flame flickers, sparkles twinkle. A
// video is a few frames drawn ahead at evenly spaced phases and shown in
// turn; phase 0 and phase 1 draw the same picture, so the loop has no seam.
// The product stands in the middle of AD_PRODUCT_BAND.
//   0  Fizzberry: a juice box with a face, berries and rising bubbles
//   1  Zoomers: a sneaker with a lightning stripe and speed lines
//   2  Jelly Pop: a puzzle game on a phone, its jellies bursting out
//   3  Teddy's Rocket: a toy rocket with a teddy bear at the window
host::Image AdCreative(int width, int height, int variant, float phase);

// A banner strip, about 6.4:1 like a phone's 320x50 banner, with the same
// products: a picture tile at the left end, a line of text in the middle
// (AdBannerText) and an empty call-to-action pill at the right end for the
// AD_INSTALL label (AdBannerAction). Opaque inside its rounded outline,
// clear at the corners.
host::Image AdBanner(int width, int height, int variant);
// Where the banner's line of text goes: right of the tile, left of the pill,
// the middle 60% of the height. About 0.18 to 0.64 of the width at 6.4:1.
PixelRect AdBannerText(int width, int height);
// The pill's face, for its label: about 0.70 to 0.95 of the width at 6.4:1,
// above the pill's lip.
PixelRect AdBannerAction(int width, int height);

// The small plate marking an ad as one, for the localized word AD_LABEL
// across its whole face: yellow with the ink outline, any width (the
// overlay sizes it to the word, about 2:1 for "Ad"), clear outside.
host::Image AdBadge(int width, int height);

// A round plate for the countdown's seconds, written in white across its
// middle: dark and see-through with a white rim, so it reads on every ad.
// Close is uiart::RoundButton with Icon::CLOSE, skip uiart::PillButton.
host::Image AdCountdown(int size);

// The splash ad shown at start-up: a house ad for this very game, the frog
// leaping from the hills towards a smiling Moon in a dusk sky. Opaque, with
// the same bands as AdCreative (the game's name on the headline band, the
// tagline on the subline band).
host::Image AdSplashBackdrop(int width, int height);

}  // namespace plimo::uiart
