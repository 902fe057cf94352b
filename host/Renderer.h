#pragma once
// Drawing through SDL_Renderer. One class, two outputs: a window (the
// accelerated renderer where the machine has one) or a picture in memory drawn
// by SDL's software renderer (headless runs, tests, the replay recorder).
// The game cannot tell them apart.
//
// Three coordinate spaces: world units (the orthographic camera's view),
// screen pixels (the phone screen the game believes in, origin top-left) and
// output pixels (the window or memory picture, letterboxed to the screen's shape).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host/Image.h"
#include "host/Math.h"
#include "host/Screen.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace host {

class Renderer;

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    int width = 0, height = 0;  // (pixels)
    bool opaque = false;
    // How far in from every edge the picture is wholly opaque (a card inside
    // its rounded, shadowed rim); -1 when no such middle exists. A nine-slice
    // draws its middle without blending when its border reaches past this.
    int opaqueInset = -1;
    // The SDL texture, drawn and uploaded now if it was made lazily.
    SDL_Texture* sdl() const;
    bool Ready() const { return tex_ != nullptr || !draw_; }
    // Draws a lazy texture's picture now (a stage warms what it will show).
    void Realize() const { sdl(); }

private:
    friend class Renderer;
    Texture() = default;
    mutable SDL_Texture* tex_ = nullptr;
    mutable std::function<Image()> draw_;  // set while a lazy picture is not drawn yet
    Renderer* owner_ = nullptr;
};
using TexturePtr = std::shared_ptr<Texture>;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

// Where the phone screen sits in an output of `outW` x `outH` pixels: its
// shape, as large as fits, centred, with bars at the sides or at the top and
// bottom. A window rounds it to whole pixels so the bars' edges stay crisp;
// the picture in memory keeps the exact fit its screenshots were made with.
Rect Letterbox(int outW, int outH, const Screen& screen, bool wholePixels);

// A window position (what the mouse reports, in window coordinates) as a
// point of the screen: window coordinates become output pixels by the
// window's pixel density (2 on a high-density display), then the letterbox
// is taken off. A point on a bar lies outside 0..width x 0..height.
Vec2 WindowToScreen(Vec2 windowPos, int windowW, int windowH, int outW, int outH, Rect viewport,
                    const Screen& screen);

struct Vertex {
    Vec2 pos;  // world units or screen pixels, by the call
    Color color;
    Vec2 uv;
};

struct TextStyle {
    float pixelSize = 32;  // (output pixels)
    bool bold = false;
    int outline = 0;  // (output pixels)
    // Drawn in its colour rather than tinted later: the cheap copy path.
    uint32_t rgba = 0xffffffff;
    bool operator<(const TextStyle& o) const {
        return std::tie(pixelSize, bold, outline, rgba) < std::tie(o.pixelSize, o.bold, o.outline, o.rgba);
    }
    static uint32_t Pack(Color c);
};

// The blur behind a screen: the picture drawn so far, reduced to a quarter of
// its width and height, softened by `iterations` passes of a four-tap cone
// filter whose taps move `spread` reduced pixels further out each pass, and
// stretched back. Even 0 passes soften it (the reduction alone), which is how
// a blur animation starts.
struct PostBlur {
    bool enabled = false;
    int iterations = 0;
    float spread = 0;  // (reduced pixels) added to the taps' offset per pass
    // Set while the blur has settled behind a screen: the picture under it is
    // then shown again from the last blur instead of being drawn and blurred
    // anew each frame (a list scrolling over a blurred play field must not
    // pay for the play field). Any change of the fields above drops it.
    bool still = false;
    // Bumped by the owner whenever the blur goes away, so that a blur taken
    // away and brought back between two frames is not mistaken for the same.
    uint32_t generation = 0;
};

class Renderer {
public:
    static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, const Screen& screen);
    static std::unique_ptr<Renderer> Headless(int outputWidth, int outputHeight, const Screen& screen);
    ~Renderer();
    Renderer(const Renderer&) = delete;

    // Reads the output size again and recomputes the letterbox (a window
    // resized, made fullscreen or moved to a display of another density);
    // true when anything changed.
    bool UpdateViewport();
    int OutputWidth() const { return outW_; }
    int OutputHeight() const { return outH_; }
    Rect Viewport() const { return viewport_; }  // output pixels
    float OutputScale() const;                    // output pixels per screen pixel
    Vec2 OutputToScreen(Vec2 output) const;
    // A mouse position of the window as screen pixels (see WindowToScreen).
    Vec2 WindowToScreen(Vec2 windowPos) const;
    // Output pixels per screen pixel that art is drawn for when it is made.
    // The picture in memory shows art at its own scale. A window can grow
    // after the art is made, so it draws for the largest letterbox any of the
    // machine's displays gives it when fullscreen: art is then only ever
    // shown at its size or reduced, never enlarged (docs/design-notes.md).
    float ArtScale() const { return artScale_ > 0 ? artScale_ : OutputScale(); }

    TexturePtr MakeTexture(const Image& img);
    // A texture whose picture is drawn the first time it is needed, so that
    // loading many pieces does not pay for pictures never shown.
    TexturePtr MakeLazyTexture(int width, int height, std::function<Image()> draw);

    // The world view of this frame.
    void SetView(Vec2 center, float orthoSize);
    Vec2 WorldToScreen(Vec2 w) const;
    float WorldToScreenScale() const;  // screen pixels per world unit

    // `clearView` false when the first thing drawn covers the whole view anyway.
    void BeginFrame(Color clear, bool clearView = true);
    // Pixels per world unit to draw art at for a camera of this orthographic
    // size (at the art scale; copied 1:1 when the window is at its largest,
    // and always in the picture in memory).
    float PixelsPerWorldUnit(float orthoSize) const { return ArtScale() * screen_->height / (2 * orthoSize); }
    // A textured quad in the world; pivot is the point of the picture (0..1,
    // y up) placed at `center`.
    void DrawSprite(const Texture& tex, Vec2 center, Vec2 size, float rotDeg, bool flipX, bool flipY, Color tint,
                    Vec2 pivot = {0.5f, 0.5f});
    // Whether DrawSprite would put any of such a quad in the picture (it
    // skips what is too small or wholly outside).
    bool SpriteInView(Vec2 center, Vec2 size, Vec2 pivot) const;
    void DrawWorldGeometry(const std::vector<Vertex>& v, const std::vector<int>& idx, const Texture* tex = nullptr);
    // Screen-space drawing, rectangles in screen pixels.
    void DrawScreenTexture(const Texture& tex, Rect r, Color tint, float rotDeg = 0);
    // Part of a texture: `uv` is the source rectangle in 0..1 texture coordinates (y down).
    void DrawScreenTexturePart(const Texture& tex, Rect r, Rect uv, Color tint);
    // Nine-slice: the picture's corners, `border` of its pixels in from each
    // edge, drawn at `cornerScale` output pixels per picture pixel; the edges
    // and the middle stretch to fill `r` (screen pixels). The cuts fall on
    // whole output pixels, so the nine parts meet without seams.
    void DrawScreenTextureSliced(const Texture& tex, Rect r, int border, float cornerScale, Color tint);
    // Triangles in screen pixels (fills cut into shapes, such as a radial ring).
    void DrawScreenGeometry(const std::vector<Vertex>& v, const std::vector<int>& idx, const Texture* tex);
    void FillScreenRect(Rect r, Color c);
    // Drawing is kept inside a rectangle of screen pixels (a scrolling list's
    // window) until the matching PopClip; clips nest, each inside the one
    // before, and a frame starts clipped to the viewport.
    void PushClip(Rect screen);
    void PopClip();
    // The current clip in screen pixels.
    Rect ClipRect() const;
    void Present();
    bool SaveScreenshot(const std::string& path);
    // The current picture, for the replay recorder and tests.
    Image ReadPixels();
    // The viewport's picture as ARGB pixels, `stride` pixels a row: the
    // memory picture itself when headless (no copy), read back into `scratch`
    // from a window. False when there is no picture.
    bool PlayFieldPixels(const uint32_t*& pixels, int& width, int& height, int& stride, std::vector<uint32_t>& scratch);
    // Puts new ARGB pixels of the texture's own size into it (a replay frame).
    void UpdateTexture(Texture& t, const uint32_t* argb);
    // Replaces the viewport's picture by its blur; nothing when `blur` is off.
    // Only a blur that `mayHold` (the play camera's) is kept for showing again;
    // any other blur drawn since then means it is computed afresh.
    void Blur(const PostBlur& blur, bool mayHold = false);
    // Puts the last held blur back over the viewport when `blur` is still and
    // nothing it depends on has changed; false (nothing drawn) otherwise,
    // and the caller draws and blurs as usual.
    bool ShowHeldBlur(const PostBlur& blur);
    // The next still blur is computed afresh (the blur went away, so what is
    // under it may be anything when it comes back).
    void DropHeldBlur();

    // The font every text is drawn in: a file and the face in it (a .ttc
    // holds several).
    bool LoadFont(const std::string& path, int faceIndex = 0);
    bool HasFont() const { return !fontPath_.empty(); }
    // Text as a texture in the style's colour; cached by text and style.
    TexturePtr Text(const std::string& utf8, const TextStyle& style);

private:
    Renderer() = default;
    friend class Texture;
    void Upload(Texture& t, const Image& img);
    bool Software() const;  // SDL's software renderer (headless, or a window without acceleration)
    TTF_Font* Font(int pixelSize);
    Vec2 ScreenToOutput(Vec2 s) const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* r_ = nullptr;
    mutable bool software_ = false, softwareKnown_ = false;
    const Screen* screen_ = nullptr;
    int outW_ = 0, outH_ = 0;
    Rect viewport_;
    Vec2 viewCenter_;
    float orthoSize_ = 9.6f;
    float artScale_ = 0;  // 0: the output scale
    std::string fontPath_;
    int fontFace_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, TextStyle>, TexturePtr> textCache_;
    size_t textCacheBytes_ = 0;
    // A screen's texts take well under a megabyte at 540 x 960; the cache
    // held 7 MB of old ones through a session before it was bounded by size.
    static constexpr size_t MAX_CACHED_TEXTS = 512, MAX_CACHED_TEXT_BYTES = 3 << 20;
    struct BlurWork;
    std::unique_ptr<BlurWork> blurWork_;
    struct ClipBox {
        int x, y, w, h;  // output pixels
    };
    std::vector<ClipBox> clips_;  // pushed clips, the innermost last
    void ApplyClip();  // buffers and texture kept from frame to frame
};

}  // namespace host
