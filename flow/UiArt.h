#pragma once
// Pictures of the interface: round and pill buttons with icons, cards, panels
// and ribbons, stars, hearts and coins, progress rings and bars, badges and
// switches. Drawn once at start-up at the pixels they cover and scaled by the
// renderer. Every picture has a transparent background outside its shape.

#include "host/Image.h"
#include "host/Math.h"

namespace plimo::uiart {

// Symbols drawn in a button's ink. New symbols go at the end: screens keep
// their numbers in data. The endless mode's sign is ENDLESS because the C
// library already owns the name INFINITY as a macro.
enum class Icon {
    NONE,
    PLAY,
    PAUSE,
    HOME,
    ENDLESS,        // an infinity sign, for endless mode
    SKIN,           // a frog head
    SHOP,           // a shopping bag
    GEAR,           // options
    STAGES,         // four rounded squares
    CLOSE,          // an X
    RETRY,          // a circular arrow
    NEXT,           // a chevron to the right
    VIDEO,          // a film camera: watch a video
    SOUND_ON,       // a speaker with waves
    SOUND_OFF,      // a speaker with a cross
    VIBRATION_ON,   // a phone with buzz lines
    VIBRATION_OFF,  // a phone with a slash
    LANGUAGE,       // a globe
    INFO,           // an "i", for the credits
    STAR,
    HEART,
    COIN,
    GIFT,   // a present with a bow
    SHARE,  // three linked dots
    CHECK,
    NO_ADS,  // the film camera struck through: ads removed
};
inline constexpr int ICON_COUNT = static_cast<int>(Icon::NO_ADS) + 1;

// A glossy round button: top and bottom colours, a darker lip below.
host::Image RoundButton(int size, host::Color top, host::Color bottom, Icon icon);
// A wide glossy button for texts, with `icon` (or nothing, Icon::NONE) at its
// left end; the text goes on the rest (see PillButtonTextLeft).
host::Image PillButton(int width, int height, host::Color top, host::Color bottom, Icon icon);
// Where a centred text may start, in pixels from the left, so it clears the icon.
int PillButtonTextLeft(int width, int height, Icon icon);
// A rounded card with a light border, for panels.
host::Image Card(int width, int height, host::Color fill, host::Color border);
// A rounded pill used behind short texts (stage labels).
host::Image Pill(int width, int height, host::Color fill);

// A big rounded panel for full screens (options, game over, shop): light rim,
// top-to-bottom gradient, a soft shadow below.
host::Image Panel(int width, int height, host::Color top, host::Color bottom);
// How many pixels of a Panel picture its rounded corners and shadow take in
// from each edge: the border that nine-slicing keeps whole.
int PanelSliceBorder(int width, int height);
// A title ribbon with folded ends behind panel titles; the text sits on the
// middle band (RibbonBand gives its rectangle).
host::Image Ribbon(int width, int height, host::Color color);
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;  // pixels, y down
};
PixelRect RibbonBand(int width, int height);

// A chunky rounded five-point star: golden when filled, an empty socket when not.
host::Image Star(int size, bool filled);
// A heart for the lives row, filled or an empty socket.
host::Image Heart(int size, bool filled);
// A golden coin with a stamped star.
host::Image Coin(int size);

// Progress ring pictures, all sharing one geometry so they stack when drawn at
// the same size: `thickness` is the ring's width in pixels. Ring is the fill a
// radial cut reveals; RingTrack, a little wider, is drawn behind it.
host::Image Ring(int size, float thickness, host::Color color);
host::Image RingTrack(int size, float thickness);
// The centre radius of that ring in pixels, for placing RingHandle on it.
float RingRadius(int size, float thickness);
// A small glowing dot that rides on the ring.
host::Image RingHandle(int size);

// A rounded progress bar: a dark translucent frame with a light rim, and the
// fill to draw inside it, whole (the screen cuts it horizontally). A fill the
// size of the frame's inner rectangle (BarInner) lines up with the rim.
host::Image BarFrame(int width, int height);
PixelRect BarInner(int width, int height);
host::Image BarFill(int width, int height, host::Color left, host::Color right);

// A round notification badge behind a number, with a white rim.
host::Image Badge(int size, host::Color color);
// A small red "new" dot.
host::Image Dot(int size);
// A twinkling star of the night sky: a soft glow, a bright core and four thin points.
host::Image Sparkle(int size);

// A present: its box, and its lid with the bow drawn apart, both on square
// pictures of the same size, so the lid sits on the box where the two are
// drawn over each other and can fly off on its own.
host::Image GiftBox(int size, host::Color top, host::Color bottom, host::Color ribbon);
host::Image GiftLid(int size, host::Color top, host::Color bottom, host::Color ribbon);
// A soft burst of light rays behind a prize.
host::Image Shine(int size, host::Color color);

// A stage's tile in the stage select: a glossy rounded square in two tones
// with a darker lip below, like the buttons, for its number and stars.
host::Image StageTile(int width, int height, host::Color top, host::Color bottom);
// A padlock, slate with a silver shackle, for a stage not reached yet.
host::Image Padlock(int size);

// A band of one colour fading to clear, solid along its top edge or its
// bottom one: the soft edges of a list where it runs under its frame.
host::Image EdgeFade(int width, int height, host::Color color, bool solidAtTop);

// An on/off switch: a green knob on the right when on, grey on the left when off.
host::Image ToggleSwitch(int width, int height, bool on);

}  // namespace plimo::uiart
