#include "host/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "host/Log.h"

namespace host {
namespace {

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

bool g_ttfReady = false;

void EnsureTtf() {
    if (!g_ttfReady && TTF_Init() == 0) g_ttfReady = true;
}

}  // namespace

// The software renderer copies a picture fastest at its own size, on whole
// pixels and without colour or alpha modulation; art is made at the size it
// is shown, so most draws take that path.
static void Snap(SDL_FRect& dst, const Texture& tex) {
    if (std::fabs(dst.w - tex.width) < 0.75f && std::fabs(dst.h - tex.height) < 0.75f) {
        dst.w = static_cast<float>(tex.width);
        dst.h = static_cast<float>(tex.height);
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
}

static void Modulate(SDL_Texture* t, Color tint) {
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
}


uint32_t TextStyle::Pack(Color c) {
    SDL_Color s = ToSdl(c);
    return (uint32_t(s.r) << 24) | (uint32_t(s.g) << 16) | (uint32_t(s.b) << 8) | s.a;
}

Texture::~Texture() {
    if (tex_) SDL_DestroyTexture(tex_);
}

SDL_Texture* Texture::sdl() const {
    if (!tex_ && draw_ && owner_) {
        auto draw = std::move(draw_);
        draw_ = nullptr;
        owner_->Upload(const_cast<Texture&>(*this), draw());
    }
    return tex_;
}

Rect Letterbox(int outW, int outH, const Screen& screen, bool wholePixels) {
    float sa = screen.Aspect();
    float oa = outH > 0 ? static_cast<float>(outW) / outH : sa;
    if (wholePixels) {
        if (oa > sa) {
            float w = std::round(outH * sa);
            return {std::floor((outW - w) / 2), 0, w, static_cast<float>(outH)};
        }
        float h = std::round(outW / sa);
        return {0, std::floor((outH - h) / 2), static_cast<float>(outW), h};
    }
    if (oa > sa) {
        float w = outH * sa;
        return {(outW - w) / 2, 0, w, static_cast<float>(outH)};
    }
    float h = outW / sa;
    return {0, (outH - h) / 2, static_cast<float>(outW), h};
}

Vec2 WindowToScreen(Vec2 p, int windowW, int windowH, int outW, int outH, Rect viewport, const Screen& screen) {
    float dx = windowW > 0 ? static_cast<float>(outW) / windowW : 1;
    float dy = windowH > 0 ? static_cast<float>(outH) / windowH : 1;
    float k = screen.width > 0 && viewport.w > 0 ? viewport.w / screen.width : 1;
    return {(p.x * dx - viewport.x) / k, (p.y * dy - viewport.y) / k};
}

namespace {

// The largest output scale the window reaches on any display of the machine:
// fullscreen there, letterboxed. A display's bounds are in window
// coordinates, so they are taken at the pixel density the window has now.
float LargestWindowScale(SDL_Window* window, int outW, const Screen& screen, float now) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    float density = ww > 0 ? static_cast<float>(outW) / ww : 1;
    float best = now;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        int w = static_cast<int>(std::lround(bounds.w * density)), h = static_cast<int>(std::lround(bounds.h * density));
        Rect fit = Letterbox(w, h, screen, true);
        if (screen.width > 0) best = std::max(best, fit.w / screen.width);
    }
    return best;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, const Screen& screen) {
    auto r = std::unique_ptr<Renderer>(new Renderer());
    r->window_ = window;
    r->screen_ = &screen;
    r->r_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->r_) r->r_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->r_) {
        Log("Renderer: cannot create a window renderer: ", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->r_, SDL_BLENDMODE_BLEND);
    EnsureTtf();
    r->UpdateViewport();
    r->artScale_ = LargestWindowScale(window, r->outW_, screen, r->OutputScale());
    return r;
}

std::unique_ptr<Renderer> Renderer::Headless(int w, int h, const Screen& screen) {
    auto r = std::unique_ptr<Renderer>(new Renderer());
    r->screen_ = &screen;
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        Log("Renderer: cannot create a ", w, "x", h, " picture: ", SDL_GetError());
        return nullptr;
    }
    r->r_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->r_) {
        Log("Renderer: cannot create the software renderer: ", SDL_GetError());
        SDL_FreeSurface(r->surface_);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->r_, SDL_BLENDMODE_BLEND);
    EnsureTtf();
    r->UpdateViewport();
    return r;
}

// The blur works a pixel at a time on vectors of its four channels (the
// vector extensions of GCC and Clang), so the compiler emits SIMD
// instructions without a special build option.
namespace blurv {
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));
typedef uint16_t H4 __attribute__((vector_size(8)));
typedef uint16_t H8 __attribute__((vector_size(16)));
typedef uint8_t B4 __attribute__((vector_size(4)));
typedef uint8_t B8 __attribute__((vector_size(8)));
}  // namespace blurv

// What the blur keeps between frames, so that a running blur allocates nothing.
struct Renderer::BlurWork {
    std::vector<uint8_t> readBack;     // window runs: the viewport read from the output
    std::vector<uint16_t> rows;        // a row summed down, or two rows stretched across
    std::vector<blurv::F4> picture;    // the reduced picture
    std::vector<blurv::F4> scratch;    // a pass's first half
    std::vector<uint8_t> reduced;      // the filtered picture as pixels, for upload
    SDL_Texture* tex = nullptr;        // window runs: the filtered picture, stretched over the viewport
    int texW = 0, texH = 0;
    // The last blur, kept for showing again while it is still.
    bool held = false;
    int heldIterations = 0;
    float heldSpread = 0;
    uint32_t heldGeneration = 0;
    SDL_Rect heldRect{};
    std::vector<uint8_t> stretched;  // software runs: the viewport as the blur left it
    ~BlurWork() {
        if (tex) SDL_DestroyTexture(tex);
    }
};

Renderer::~Renderer() {
    textCache_.clear();
    textCacheBytes_ = 0;
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    blurWork_.reset();  // its texture belongs to the renderer
    if (r_) SDL_DestroyRenderer(r_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool Renderer::UpdateViewport() {
    int w = outW_, h = outH_;
    if (window_) SDL_GetRendererOutputSize(r_, &w, &h);
    else if (surface_) w = surface_->w, h = surface_->h;
    Rect vp = Letterbox(w, h, *screen_, window_ != nullptr);
    bool changed = w != outW_ || h != outH_ || vp.x != viewport_.x || vp.y != viewport_.y || vp.w != viewport_.w ||
                   vp.h != viewport_.h;
    outW_ = w;
    outH_ = h;
    viewport_ = vp;
    return changed;
}

Vec2 Renderer::WindowToScreen(Vec2 p) const {
    int ww = outW_, wh = outH_;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    return host::WindowToScreen(p, ww, wh, outW_, outH_, viewport_, *screen_);
}

float Renderer::OutputScale() const { return screen_->width > 0 ? viewport_.w / screen_->width : 1; }

Vec2 Renderer::ScreenToOutput(Vec2 s) const {
    float k = OutputScale();
    return {viewport_.x + s.x * k, viewport_.y + s.y * k};
}

Vec2 Renderer::OutputToScreen(Vec2 o) const {
    float k = OutputScale();
    return {(o.x - viewport_.x) / k, (o.y - viewport_.y) / k};
}

TexturePtr Renderer::MakeTexture(const Image& img) {
    auto t = std::shared_ptr<Texture>(new Texture());
    t->width = img.width;
    t->height = img.height;
    t->owner_ = this;
    Upload(*t, img);
    return t;
}

TexturePtr Renderer::MakeLazyTexture(int w, int h, std::function<Image()> draw) {
    auto t = std::shared_ptr<Texture>(new Texture());
    t->width = w;
    t->height = h;
    t->owner_ = this;
    t->draw_ = std::move(draw);
    return t;
}

namespace {
// In place, a word a pixel. g++ vectorises this at -O3 only (clang at -O2).
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("O3")))
#endif
void SwapRedAndBlue(uint32_t* __restrict row, int n) {
    for (int x = 0; x < n; ++x) {
        uint32_t v = row[x];
        row[x] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
    }
}
}  // namespace

void Renderer::Upload(Texture& t, const Image& img) {
    if (img.width <= 0 || img.height <= 0) return;
    // ARGB is the software renderer's own pixel layout: copies need no conversion.
    // Its textures are plain surfaces, so the picture is written straight into
    // one (a streaming texture, locked) instead of into a copy handed over
    // afterwards: a full-screen picture held twice for a moment, and written
    // twice, was a fifth of the start's drawing. Other renderers keep what they
    // are handed, so they get a static texture and a copy.
    const bool direct = Software();
    t.tex_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, direct ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                               img.width, img.height);
    if (!t.tex_) {
        Log("Renderer: texture ", img.width, "x", img.height, " failed: ", SDL_GetError());
        return;
    }
    std::vector<uint32_t> copy;
    uint32_t* argb = nullptr;
    int pitch = img.width * 4;
    void* locked = nullptr;
    if (direct && SDL_LockTexture(t.tex_, nullptr, &locked, &pitch) == 0) {
        argb = static_cast<uint32_t*>(locked);
    } else {
        locked = nullptr;
        pitch = img.width * 4;
        copy.resize(static_cast<size_t>(img.width) * img.height);
        argb = copy.data();
    }
    bool opaque = true;
    int inset = 0;  // the deepest a see-through pixel lies from the nearest edge
    const int w = img.width;
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* __restrict src = &img.rgba[static_cast<size_t>(y) * w * 4];
        uint32_t* __restrict row =
            reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(argb) + static_cast<size_t>(y) * pitch);
        if constexpr (std::endian::native == std::endian::little) {
            // RGBA bytes read as one word are A B G R from the top: swapping
            // the red and blue bytes gives ARGB. Copied first and swapped in
            // place, the loop works on words alone, which compilers vectorise.
            std::memcpy(row, src, static_cast<size_t>(w) * 4);
            SwapRedAndBlue(row, w);
        } else {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = src + x * 4;
                row[x] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            }
        }
        // A see-through pixel is as deep as its distance from the nearer
        // side, so the row's deepest is the one nearest the middle: looked
        // for from the middle outwards, and only in rows deep enough to matter.
        const int dy = std::min(y + 1, img.height - y);
        if (!opaque && dy <= inset) continue;
        for (int l = (w - 1) / 2, r = w / 2; l >= 0; --l, ++r) {
            if (src[l * 4 + 3] != 255 || src[r * 4 + 3] != 255) {
                opaque = false;
                inset = std::max(inset, std::min(dy, l + 1));
                break;
            }
        }
    }
    if (locked) SDL_UnlockTexture(t.tex_);
    else SDL_UpdateTexture(t.tex_, nullptr, argb, pitch);
    t.opaque = opaque;
    t.opaqueInset = 2 * inset < std::min(img.width, img.height) ? inset : -1;
    // Opaque pictures copy without blending: the cheapest draw the software renderer has.
    SDL_SetTextureBlendMode(t.tex_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.tex_, SDL_ScaleModeLinear);
}

bool Renderer::Software() const {
    if (softwareKnown_) return software_;
    SDL_RendererInfo info{};
    software_ = r_ && SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    softwareKnown_ = true;
    return software_;
}

void Renderer::SetView(Vec2 center, float orthoSize) {
    viewCenter_ = center;
    orthoSize_ = orthoSize;
}

float Renderer::WorldToScreenScale() const { return screen_->height / (2 * orthoSize_); }

Vec2 Renderer::WorldToScreen(Vec2 w) const {
    float k = WorldToScreenScale();
    return {screen_->width / 2.0f + (w.x - viewCenter_.x) * k, screen_->height / 2.0f - (w.y - viewCenter_.y) * k};
}

void Renderer::BeginFrame(Color clear, bool clearView) {
    bool letterboxed = viewport_.w < outW_ - 0.5f || viewport_.h < outH_ - 0.5f;
    if (letterboxed || window_) {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
    }
    if (clearView) {
        SDL_Color c = ToSdl(clear);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
        SDL_FRect vp{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
        SDL_RenderFillRectF(r_, &vp);
    }
    clips_.clear();
    ApplyClip();
}

void Renderer::ApplyClip() {
    SDL_Rect clip{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y), static_cast<int>(viewport_.w),
                  static_cast<int>(viewport_.h)};
    if (!clips_.empty()) clip = {clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
    SDL_RenderSetClipRect(r_, &clip);
}

void Renderer::PushClip(Rect screen) {
    // Whole output pixels, inside the clip already in force.
    Vec2 a = ScreenToOutput({screen.x, screen.y}), b = ScreenToOutput({screen.x + screen.w, screen.y + screen.h});
    int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
    ClipBox outer = clips_.empty() ? ClipBox{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
                                             static_cast<int>(viewport_.w), static_cast<int>(viewport_.h)}
                                   : clips_.back();
    x0 = std::max(x0, outer.x), y0 = std::max(y0, outer.y);
    x1 = std::min(x1, outer.x + outer.w), y1 = std::min(y1, outer.y + outer.h);
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    ApplyClip();
}

void Renderer::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

Rect Renderer::ClipRect() const {
    float k = OutputScale();
    Rect o = viewport_;
    if (!clips_.empty())
        o = {static_cast<float>(clips_.back().x), static_cast<float>(clips_.back().y), static_cast<float>(clips_.back().w),
             static_cast<float>(clips_.back().h)};
    Vec2 at = OutputToScreen({o.x, o.y});
    return k > 0 ? Rect{at.x, at.y, o.w / k, o.h / k} : Rect{};
}

bool Renderer::SpriteInView(Vec2 center, Vec2 size, Vec2 pivot) const {
    float k = WorldToScreenScale() * OutputScale();
    float w = std::abs(size.x) * k, h = std::abs(size.y) * k;
    if (w < 0.5f || h < 0.5f) return false;
    Vec2 o = ScreenToOutput(WorldToScreen(center));
    // Either way the picture may be flipped, with the cull's margin of DrawSprite.
    float reach = std::max(w, h);
    float x0 = o.x - std::max(pivot.x, 1 - pivot.x) * w, y0 = o.y - std::max(pivot.y, 1 - pivot.y) * h;
    return !(x0 > outW_ + reach || y0 > outH_ + reach || x0 + 2 * w < -reach || y0 + 2 * h < -reach);
}

void Renderer::DrawSprite(const Texture& tex, Vec2 center, Vec2 size, float rotDeg, bool flipX, bool flipY,
                          Color tint, Vec2 pivot) {
    if (!tex.sdl() || tint.a <= 0) return;
    float k = WorldToScreenScale() * OutputScale();
    float w = std::abs(size.x) * k, h = std::abs(size.y) * k;
    if (w < 0.5f || h < 0.5f) return;
    if (flipX) pivot.x = 1 - pivot.x;
    if (flipY) pivot.y = 1 - pivot.y;
    Vec2 o = ScreenToOutput(WorldToScreen(center));
    SDL_FRect dst{o.x - pivot.x * w, o.y - (1 - pivot.y) * h, w, h};
    // Cull what lies wholly outside the picture.
    float reach = std::max(w, h);
    if (dst.x > outW_ + reach || dst.y > outH_ + reach || dst.x + w < -reach || dst.y + h < -reach) return;
    Snap(dst, tex);
    SDL_FPoint pc{pivot.x * dst.w, (1 - pivot.y) * dst.h};
    // An opaque picture copies without blending, unless it is drawn fading
    // (a sky crossing into the next one), which the copy would ignore.
    if (tex.opaque) SDL_SetTextureBlendMode(tex.sdl(), tint.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    Modulate(tex.sdl(), tint);
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (rotDeg == 0 && flip == 0) SDL_RenderCopyF(r_, tex.sdl(), nullptr, &dst);
    else SDL_RenderCopyExF(r_, tex.sdl(), nullptr, &dst, -rotDeg, &pc, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::DrawWorldGeometry(const std::vector<Vertex>& v, const std::vector<int>& idx, const Texture* tex) {
    if (v.empty()) return;
    std::vector<SDL_Vertex> out(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        Vec2 o = ScreenToOutput(WorldToScreen(v[i].pos));
        out[i] = {{o.x, o.y}, ToSdl(v[i].color), {v[i].uv.x, v[i].uv.y}};
    }
    if (tex && tex->sdl()) Modulate(tex->sdl(), {1, 1, 1, 1});
    SDL_RenderGeometry(r_, tex ? tex->sdl() : nullptr, out.data(), static_cast<int>(out.size()),
                       idx.empty() ? nullptr : idx.data(), static_cast<int>(idx.size()));
}

void Renderer::DrawScreenTexture(const Texture& tex, Rect r, Color tint, float rotDeg) {
    if (!tex.sdl() || tint.a <= 0) return;
    Vec2 o = ScreenToOutput({r.x, r.y});
    float k = OutputScale();
    SDL_FRect dst{o.x, o.y, r.w * k, r.h * k};
    Snap(dst, tex);
    Modulate(tex.sdl(), tint);
    if (rotDeg == 0) SDL_RenderCopyF(r_, tex.sdl(), nullptr, &dst);
    else SDL_RenderCopyExF(r_, tex.sdl(), nullptr, &dst, -rotDeg, nullptr, SDL_FLIP_NONE);
}

void Renderer::DrawScreenTexturePart(const Texture& tex, Rect r, Rect uv, Color tint) {
    if (!tex.sdl() || tint.a <= 0 || r.w <= 0 || r.h <= 0) return;
    Vec2 o = ScreenToOutput({r.x, r.y});
    float k = OutputScale();
    SDL_FRect dst{o.x, o.y, r.w * k, r.h * k};
    SDL_Rect src{static_cast<int>(uv.x * tex.width + 0.5f), static_cast<int>(uv.y * tex.height + 0.5f),
                 std::max(1, static_cast<int>(uv.w * tex.width + 0.5f)), std::max(1, static_cast<int>(uv.h * tex.height + 0.5f))};
    Modulate(tex.sdl(), tint);
    SDL_RenderCopyF(r_, tex.sdl(), &src, &dst);
}

void Renderer::DrawScreenTextureSliced(const Texture& tex, Rect r, int border, float cornerScale, Color tint) {
    if (!tex.sdl() || tint.a <= 0 || r.w <= 0 || r.h <= 0 || tex.width <= 0 || tex.height <= 0) return;
    Vec2 o = ScreenToOutput({r.x, r.y});
    float k = OutputScale();
    int x0 = static_cast<int>(std::lround(o.x)), y0 = static_cast<int>(std::lround(o.y));
    int x3 = static_cast<int>(std::lround(o.x + r.w * k)), y3 = static_cast<int>(std::lround(o.y + r.h * k));
    int b = std::clamp(border, 0, std::min(tex.width, tex.height) / 2);
    int bx = std::min(static_cast<int>(std::lround(b * cornerScale)), (x3 - x0) / 2);
    int by = std::min(static_cast<int>(std::lround(b * cornerScale)), (y3 - y0) / 2);
    int xs[4] = {x0, x0 + bx, x3 - bx, x3}, ys[4] = {y0, y0 + by, y3 - by, y3};
    int us[4] = {0, b, tex.width - b, tex.width}, vs[4] = {0, b, tex.height - b, tex.height};
    Modulate(tex.sdl(), tint);
    // The middle of a card is most of its area and wholly opaque: copied
    // without blending it costs the software renderer a fraction (a tall card
    // at 540 x 960 blended took about 2 ms). Its filtering reads a pixel past
    // the cut, hence the one pixel to spare.
    bool opaqueMiddle = !tex.opaque && tex.opaqueInset >= 0 && b > tex.opaqueInset + 1 && tint.a >= 0.999f;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect src{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            SDL_Rect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            if (opaqueMiddle && i == 1 && j == 1) {
                // Batched drawing reads the mode when it runs: run it before the mode goes back.
                SDL_SetTextureBlendMode(tex.sdl(), SDL_BLENDMODE_NONE);
                SDL_RenderCopy(r_, tex.sdl(), &src, &dst);
                SDL_RenderFlush(r_);
                SDL_SetTextureBlendMode(tex.sdl(), SDL_BLENDMODE_BLEND);
            } else {
                SDL_RenderCopy(r_, tex.sdl(), &src, &dst);
            }
        }
}

void Renderer::DrawScreenGeometry(const std::vector<Vertex>& v, const std::vector<int>& idx, const Texture* tex) {
    if (v.empty()) return;
    std::vector<SDL_Vertex> out(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        Vec2 o = ScreenToOutput(v[i].pos);
        out[i] = {{o.x, o.y}, ToSdl(v[i].color), {v[i].uv.x, v[i].uv.y}};
    }
    if (tex && tex->sdl()) Modulate(tex->sdl(), {1, 1, 1, 1});
    SDL_RenderGeometry(r_, tex ? tex->sdl() : nullptr, out.data(), static_cast<int>(out.size()),
                       idx.empty() ? nullptr : idx.data(), static_cast<int>(idx.size()));
}

namespace {
bool BlendFillCovering(SDL_Renderer* r, SDL_Surface* s, const SDL_FRect& dst, SDL_Color c);
}

void Renderer::FillScreenRect(Rect r, Color col) {
    if (col.a <= 0) return;
    Vec2 o = ScreenToOutput({r.x, r.y});
    float k = OutputScale();
    SDL_FRect dst{o.x, o.y, r.w * k, r.h * k};
    SDL_Color c = ToSdl(col);
    if (BlendFillCovering(r_, surface_, dst, c)) return;
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r_, &dst);
}

void Renderer::Present() {
    SDL_RenderSetClipRect(r_, nullptr);
    if (window_) SDL_RenderPresent(r_);
}

Image Renderer::ReadPixels() {
    Image img(outW_, outH_);
    SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), outW_ * 4);
    return img;
}

bool Renderer::PlayFieldPixels(const uint32_t*& pixels, int& width, int& height, int& stride,
                               std::vector<uint32_t>& scratch) {
    int x = static_cast<int>(std::lround(viewport_.x)), y = static_cast<int>(std::lround(viewport_.y));
    width = std::min(static_cast<int>(std::lround(viewport_.w)), outW_ - x);
    height = std::min(static_cast<int>(std::lround(viewport_.h)), outH_ - y);
    if (width <= 0 || height <= 0 || x < 0 || y < 0) return false;
    if (surface_) {
        if (surface_->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface_)) return false;
        stride = surface_->pitch / 4;
        pixels = static_cast<const uint32_t*>(surface_->pixels) + static_cast<size_t>(y) * stride + x;
        return true;
    }
    // A window's picture lives on the graphics card: reading it back waits
    // for the card, which is why the recorder asks only 30 times a second.
    scratch.resize(static_cast<size_t>(width) * height);
    SDL_Rect r{x, y, width, height};
    if (SDL_RenderReadPixels(r_, &r, SDL_PIXELFORMAT_ARGB8888, scratch.data(), width * 4) != 0) return false;
    pixels = scratch.data();
    stride = width;
    return true;
}

void Renderer::UpdateTexture(Texture& t, const uint32_t* argb) {
    if (!t.tex_ || !argb) return;
    SDL_UpdateTexture(t.tex_, nullptr, argb, t.width * 4);
}

bool Renderer::SaveScreenshot(const std::string& path) {
    Image img = ReadPixels();
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img.SavePng(path);
}

bool Renderer::LoadFont(const std::string& path, int faceIndex) {
    EnsureTtf();
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 24, faceIndex);
    if (!f) {
        Log("Renderer: font '", path, "' (face ", faceIndex, ") cannot be opened: ", TTF_GetError());
        return false;
    }
    TTF_CloseFont(f);
    for (auto& [size, old] : fonts_)
        if (old) TTF_CloseFont(old);
    fonts_.clear();
    textCache_.clear();
    textCacheBytes_ = 0;
    fontPath_ = path;
    fontFace_ = faceIndex;
    return true;
}

TTF_Font* Renderer::Font(int px) {
    px = std::clamp(px, 6, 400);
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = fontPath_.empty() ? nullptr : TTF_OpenFontIndex(fontPath_.c_str(), px, fontFace_);
    fonts_[px] = f;
    return f;
}

TexturePtr Renderer::Text(const std::string& utf8, const TextStyle& style) {
    auto key = std::make_pair(utf8, style);
    if (auto it = textCache_.find(key); it != textCache_.end()) return it->second;
    // Text changes often (counters, timers, eleven languages): keep the cache
    // from growing without end, by count and by the pictures' bytes.
    if (textCache_.size() > MAX_CACHED_TEXTS || textCacheBytes_ > MAX_CACHED_TEXT_BYTES) {
        textCache_.clear();
    textCacheBytes_ = 0;
        textCacheBytes_ = 0;
    }
    TTF_Font* f = Font(static_cast<int>(std::lround(style.pixelSize)));
    TexturePtr result;
    if (f && !utf8.empty()) {
        TTF_SetFontStyle(f, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        TTF_SetFontOutline(f, style.outline);
        SDL_Color col{static_cast<Uint8>(style.rgba >> 24), static_cast<Uint8>(style.rgba >> 16),
                      static_cast<Uint8>(style.rgba >> 8), static_cast<Uint8>(style.rgba)};
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), col);
        TTF_SetFontOutline(f, 0);
        if (s) {
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(s);
            if (conv) {
                Image img(conv->w, conv->h);
                for (int y = 0; y < conv->h; ++y)
                    std::memcpy(img.At(0, y), static_cast<uint8_t*>(conv->pixels) + y * conv->pitch, conv->w * 4);
                SDL_FreeSurface(conv);
                result = MakeTexture(img);
            }
        }
    }
    if (!result) result = std::shared_ptr<Texture>(new Texture());
    textCacheBytes_ += static_cast<size_t>(result->width) * static_cast<size_t>(result->height) * 4;
    textCache_[key] = result;
    return result;
}

// ---- blur -------------------------------------------------------------------
//
// The filtering runs on the CPU on the reduced picture (135 x 240 at
// 540 x 960), which costs less than any way of doing it through SDL_Renderer:
// the software renderer would blend full-size layers, and a window renderer
// cannot sample its own output. A window then stretches it back as a
// texture with linear filtering; the software picture is written directly.
// Channels are filtered alike, so the bytes' order (ARGB in memory as B, G,
// R, A) does not matter.

namespace {

using namespace blurv;

// Texels a filter reads for one output texel, with their weights; a texel
// read by two taps is listed once.
struct Taps {
    int n = 0;
    int at[4];
    float w[4];
    void Add(int texel, float weight) {
        if (weight <= 0) return;
        for (int i = 0; i < n; ++i)
            if (at[i] == texel) {
                w[i] += weight;
                return;
            }
        at[n] = texel;
        w[n++] = weight;
    }
    // A bilinear sample at `pos` (texel-centre coordinates) reads the two texels around it.
    void AddBilinear(double pos, float weight, int clampTo) {
        double f = std::floor(pos);
        float a = static_cast<float>(pos - f);
        int i = static_cast<int>(f);
        auto c = [clampTo](int t) { return clampTo > 0 ? std::clamp(t, 0, clampTo - 1) : t; };
        Add(c(i), weight * (1 - a));
        Add(c(i + 1), weight * a);
    }
    int Min() const { return n ? *std::min_element(at, at + n) : 0; }
    int Max() const { return n ? *std::max_element(at, at + n) : 0; }
    // Always four, the spare ones weightless: loops without a tap count run faster.
    void Pad() {
        for (; n < 4; ++n) {
            at[n] = at[0];
            w[n] = 0;
        }
    }
};

// Reduced texel `i` of `dstN` across `srcN` source texels: the mean of two
// bilinear samples one source texel either side of its centre (in 2D the four
// taps at (+-1, +-1)). At an exact quarter this is the mean of a 4 x 4 block.
Taps ReductionTaps(int i, int srcN, int dstN) {
    double centre = (i + 0.5) * srcN / dstN - 0.5;
    Taps t;
    t.AddBilinear(centre - 1, 0.5f, srcN);
    t.AddBilinear(centre + 1, 0.5f, srcN);
    return t;
}

inline H8 Load8(const uint8_t* p) {
    B8 b;
    std::memcpy(&b, p, sizeof b);
    return __builtin_convertvector(b, H8);
}

inline F4 PixelF(const uint16_t* p) {
    H4 h;
    std::memcpy(&h, p, sizeof h);
    return __builtin_convertvector(h, F4);
}

// Source rows and columns beyond the picture repeat its edge, so the border
// keeps its colour instead of fading to black.
void Reduce(const uint8_t* src, int pitch, int w, int h, int qw, int qh, F4* out, std::vector<uint16_t>& rowBuf) {
    const int n = w * 4;
    rowBuf.resize(static_cast<size_t>(n) + 8);
    uint16_t* row = rowBuf.data();
    std::vector<Taps> cols(qw);
    for (int i = 0; i < qw; ++i) {
        cols[i] = ReductionTaps(i, w, qw);
        cols[i].Pad();
    }
    for (int j = 0; j < qh; ++j) {
        // Down first, over whole rows (the long, contiguous loop), in 1/256ths
        // that add up to exactly 256 (a flat colour stays exact): an 8-bit
        // value times its weight fits 16 bits, eight lanes at a time.
        Taps rt = ReductionTaps(j, h, qh);
        rt.Pad();
        uint16_t iw[4];
        int sum = 0, big = 0;
        for (int t = 0; t < 4; ++t) {
            iw[t] = static_cast<uint16_t>(std::lround(rt.w[t] * 256));
            sum += iw[t];
            if (rt.w[t] > rt.w[big]) big = t;
        }
        iw[big] = static_cast<uint16_t>(iw[big] + 256 - sum);
        const uint8_t* s0 = src + static_cast<size_t>(rt.at[0]) * pitch;
        const uint8_t* s1 = src + static_cast<size_t>(rt.at[1]) * pitch;
        const uint8_t* s2 = src + static_cast<size_t>(rt.at[2]) * pitch;
        const uint8_t* s3 = src + static_cast<size_t>(rt.at[3]) * pitch;
        int k = 0;
        for (; k + 8 <= n; k += 8) {
            H8 acc = Load8(s0 + k) * iw[0] + Load8(s1 + k) * iw[1] + Load8(s2 + k) * iw[2] + Load8(s3 + k) * iw[3];
            std::memcpy(row + k, &acc, sizeof acc);
        }
        for (; k < n; ++k) row[k] = static_cast<uint16_t>(s0[k] * iw[0] + s1[k] * iw[1] + s2[k] * iw[2] + s3[k] * iw[3]);
        // Then across, a pixel at a time.
        F4* o = out + static_cast<size_t>(j) * qw;
        for (int i = 0; i < qw; ++i) {
            const Taps& c = cols[i];
            o[i] = (PixelF(row + c.at[0] * 4) * c.w[0] + PixelF(row + c.at[1] * 4) * c.w[1] +
                    PixelF(row + c.at[2] * 4) * c.w[2] + PixelF(row + c.at[3] * 4) * c.w[3]) *
                   (1.0f / 256);
        }
    }
}

// One pass of the cone filter: the mean of four bilinear taps at (+-o, +-o).
// That is the same filter across and then down (each the mean of the samples
// at -o and +o), which reads 4 texels a pixel twice instead of 16 once.
void ConePass(F4* img, F4* tmp, int w, int h, float o) {
    Taps t;
    t.AddBilinear(-o, 0.5f, 0);
    t.AddBilinear(o, 0.5f, 0);
    t.Pad();
    const int a0 = t.at[0], a1 = t.at[1], a2 = t.at[2], a3 = t.at[3];
    const F4 w0 = F4{} + t.w[0], w1 = F4{} + t.w[1], w2 = F4{} + t.w[2], w3 = F4{} + t.w[3];
    const int lo = std::clamp(-t.Min(), 0, w);
    const int hi = std::clamp(w - t.Max(), lo, w);  // [lo, hi): every tap inside the row
    for (int y = 0; y < h; ++y) {
        const F4* s = img + static_cast<size_t>(y) * w;
        F4* d = tmp + static_cast<size_t>(y) * w;
        auto edge = [&](int x) {
            auto at = [&](int a) { return s[std::clamp(x + a, 0, w - 1)]; };
            d[x] = at(a0) * w0 + at(a1) * w1 + at(a2) * w2 + at(a3) * w3;
        };
        for (int x = 0; x < lo; ++x) edge(x);
        for (int x = lo; x < hi; ++x) d[x] = s[x + a0] * w0 + s[x + a1] * w1 + s[x + a2] * w2 + s[x + a3] * w3;
        for (int x = hi; x < w; ++x) edge(x);
    }
    for (int y = 0; y < h; ++y) {
        F4* d = img + static_cast<size_t>(y) * w;
        auto row = [&](int a) { return tmp + static_cast<size_t>(std::clamp(y + a, 0, h - 1)) * w; };
        const F4 *r0 = row(a0), *r1 = row(a1), *r2 = row(a2), *r3 = row(a3);
        for (int x = 0; x < w; ++x) d[x] = r0[x] * w0 + r1[x] * w1 + r2[x] * w2 + r3[x] * w3;
    }
}

void ToBytes(const F4* in, uint8_t* out, size_t pixels) {
    const I4 top = {255, 255, 255, 255};
    for (size_t i = 0; i < pixels; ++i) {
        I4 v = __builtin_convertvector(in[i] + 0.5f, I4);
        v = v > top ? top : v;
        B4 b = __builtin_convertvector(v, B4);
        std::memcpy(out + i * 4, &b, sizeof b);
    }
}

// The filtered picture stretched over the viewport with linear filtering
// (texel centres aligned, edges repeated), straight into the software
// renderer's picture: about twice as fast as SDL's own stretch of a texture.
// In 1/256ths: an 8-bit value times its weight fits 16 bits.
void Stretch(const uint8_t* q, int qw, int qh, uint8_t* dst, int pitch, int w, int h, std::vector<uint16_t>& buf) {
    const int n = w * 4;
    buf.resize(static_cast<size_t>(n) * 2 + 8);
    auto weight = [](double f) { return static_cast<uint16_t>(std::lround(f * 256)); };
    struct Col {
        int c0, c1;
        uint16_t a;
    };
    std::vector<Col> cols(w);
    for (int x = 0; x < w; ++x) {
        double u = (x + 0.5) * qw / w - 0.5;
        double f = std::floor(u);
        int i = static_cast<int>(f);
        cols[x] = {std::clamp(i, 0, qw - 1) * 4, std::clamp(i + 1, 0, qw - 1) * 4, weight(u - f)};
    }
    // Each reduced row is stretched across once, into one of two rows kept
    // for the output rows that lie between them.
    int kept[2] = {-1, -1};
    auto across = [&](int j) -> const uint16_t* {
        for (int slot = 0; slot < 2; ++slot)
            if (kept[slot] == j) return buf.data() + static_cast<size_t>(slot) * n;
        int slot = kept[0] == -1 || (kept[1] != -1 && kept[0] < kept[1]) ? 0 : 1;
        kept[slot] = j;
        uint16_t* r = buf.data() + static_cast<size_t>(slot) * n;
        const uint8_t* src = q + static_cast<size_t>(j) * qw * 4;
        for (int x = 0; x < w; ++x) {
            B4 b0, b1;
            std::memcpy(&b0, src + cols[x].c0, 4);
            std::memcpy(&b1, src + cols[x].c1, 4);
            uint16_t a = cols[x].a;
            H4 v = (__builtin_convertvector(b0, H4) * static_cast<uint16_t>(256 - a) +
                    __builtin_convertvector(b1, H4) * a + 128) >> 8;
            std::memcpy(r + x * 4, &v, sizeof v);
        }
        return r;
    };
    for (int y = 0; y < h; ++y) {
        double v = (y + 0.5) * qh / h - 0.5;
        double f = std::floor(v);
        int j = static_cast<int>(f);
        const uint16_t* r0 = across(std::clamp(j, 0, qh - 1));
        const uint16_t* r1 = across(std::clamp(j + 1, 0, qh - 1));
        uint16_t b1 = weight(v - f), b0 = static_cast<uint16_t>(256 - b1);
        uint8_t* d = dst + static_cast<size_t>(y) * pitch;
        int k = 0;
        for (; k + 8 <= n; k += 8) {
            H8 e0, e1;
            std::memcpy(&e0, r0 + k, sizeof e0);
            std::memcpy(&e1, r1 + k, sizeof e1);
            B8 out = __builtin_convertvector((e0 * b0 + e1 * b1 + 128) >> 8, B8);
            std::memcpy(d + k, &out, sizeof out);
        }
        for (; k < n; ++k) d[k] = static_cast<uint8_t>((r0[k] * b0 + r1[k] * b1 + 128) >> 8);
    }
}

// A translucent fill over the whole picture (the dim shown with a blur) in
// the software renderer. SDL blends it a pixel at a time, about 2.4 ms at
// 540 x 960; its arithmetic eight channels at a time gives the same bytes
// in a seventh of that. Anything smaller than the clip is left to SDL.
bool BlendFillCovering(SDL_Renderer* r, SDL_Surface* s, const SDL_FRect& dst, SDL_Color c) {
    if (!s || c.a == 255) return false;
    SDL_Rect clip{0, 0, s->w, s->h};
    if (SDL_RenderIsClipEnabled(r)) SDL_RenderGetClipRect(r, &clip);
    if (dst.x > clip.x || dst.y > clip.y || dst.x + dst.w < clip.x + clip.w || dst.y + dst.h < clip.y + clip.h)
        return false;
    SDL_RenderFlush(r);
    // As SDL does for ARGB8888: the colour premultiplied by its alpha, plus
    // the picture times 255 - alpha, each divided by 255 rounding down (that
    // division exact as (x + 1 + x / 256) / 256 for these products).
    const uint16_t a = c.a, inva = static_cast<uint16_t>(255 - a);
    const uint16_t pb = static_cast<uint16_t>(c.b * a / 255), pg = static_cast<uint16_t>(c.g * a / 255),
                   pr = static_cast<uint16_t>(c.r * a / 255);
    const H8 add = {pb, pg, pr, a, pb, pg, pr, a};  // bytes in memory: B, G, R, A
    const int n = clip.w * 4;
    for (int y = clip.y; y < clip.y + clip.h; ++y) {
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch + clip.x * 4;
        int k = 0;
        for (; k + 8 <= n; k += 8) {
            H8 x = Load8(p + k) * inva;
            B8 out = __builtin_convertvector(((x + 1 + (x >> 8)) >> 8) + add, B8);
            std::memcpy(p + k, &out, sizeof out);
        }
        for (; k < n; ++k) {
            unsigned x = p[k] * inva;
            p[k] = static_cast<uint8_t>(((x + 1 + (x >> 8)) >> 8) + add[k % 4]);
        }
    }
    return true;
}

}  // namespace

void Renderer::Blur(const PostBlur& blur, bool mayHold) {
    if (!blur.enabled) return;
    int x0 = std::clamp(static_cast<int>(std::lround(viewport_.x)), 0, outW_);
    int y0 = std::clamp(static_cast<int>(std::lround(viewport_.y)), 0, outH_);
    int w = std::min(static_cast<int>(std::lround(viewport_.w)), outW_ - x0);
    int h = std::min(static_cast<int>(std::lround(viewport_.h)), outH_ - y0);
    if (w < 1 || h < 1) return;
    int qw = std::max(1, w / 4), qh = std::max(1, h / 4);
    if (!blurWork_) blurWork_ = std::make_unique<BlurWork>();
    BlurWork& b = *blurWork_;
    b.held = false;

    // The picture so far: the software renderer's own pixels, or read back from the window.
    const uint8_t* src = nullptr;
    int pitch = 0;
    if (surface_) {
        SDL_RenderFlush(r_);
        pitch = surface_->pitch;
        src = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y0) * pitch + x0 * 4;
    } else {
        b.readBack.resize(static_cast<size_t>(w) * h * 4);
        SDL_Rect rect{x0, y0, w, h};
        if (SDL_RenderReadPixels(r_, &rect, SDL_PIXELFORMAT_ARGB8888, b.readBack.data(), w * 4) != 0) {
            Log("Renderer: the blur cannot read the picture: ", SDL_GetError());
            return;
        }
        src = b.readBack.data();
        pitch = w * 4;
    }

    size_t pixels = static_cast<size_t>(qw) * qh;
    b.picture.resize(pixels);
    b.scratch.resize(pixels);
    Reduce(src, pitch, w, h, qw, qh, b.picture.data(), b.rows);
    for (int i = 0; i < blur.iterations; ++i)
        ConePass(b.picture.data(), b.scratch.data(), qw, qh, 0.5f + i * std::max(0.0f, blur.spread));
    b.reduced.resize(pixels * 4);
    ToBytes(b.picture.data(), b.reduced.data(), pixels);

    auto hold = [&] {
        b.held = mayHold && blur.still;
        b.heldIterations = blur.iterations;
        b.heldSpread = blur.spread;
        b.heldGeneration = blur.generation;
        b.heldRect = {x0, y0, w, h};
    };
    if (surface_) {
        uint8_t* dst = static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(y0) * pitch + x0 * 4;
        Stretch(b.reduced.data(), qw, qh, dst, pitch, w, h, b.rows);
        if (mayHold && blur.still) {
            b.stretched.resize(static_cast<size_t>(w) * h * 4);
            for (int y = 0; y < h; ++y)
                std::memcpy(b.stretched.data() + static_cast<size_t>(y) * w * 4, dst + static_cast<size_t>(y) * pitch,
                            static_cast<size_t>(w) * 4);
        }
        hold();
        return;
    }
    if (!b.tex || b.texW != qw || b.texH != qh) {
        if (b.tex) SDL_DestroyTexture(b.tex);
        b.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, qw, qh);
        b.texW = qw;
        b.texH = qh;
        if (!b.tex) {
            Log("Renderer: the blur's texture failed: ", SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(b.tex, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(b.tex, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(b.tex, nullptr, b.reduced.data(), qw * 4);
    SDL_Rect dst{x0, y0, w, h};
    SDL_RenderCopy(r_, b.tex, nullptr, &dst);
    hold();
}

bool Renderer::ShowHeldBlur(const PostBlur& blur) {
    if (!blur.enabled || !blur.still || !blurWork_) return false;
    BlurWork& b = *blurWork_;
    int x0 = std::clamp(static_cast<int>(std::lround(viewport_.x)), 0, outW_);
    int y0 = std::clamp(static_cast<int>(std::lround(viewport_.y)), 0, outH_);
    int w = std::min(static_cast<int>(std::lround(viewport_.w)), outW_ - x0);
    int h = std::min(static_cast<int>(std::lround(viewport_.h)), outH_ - y0);
    const SDL_Rect& k = b.heldRect;
    if (!b.held || b.heldIterations != blur.iterations || b.heldSpread != blur.spread ||
        b.heldGeneration != blur.generation || k.x != x0 || k.y != y0 ||
        k.w != w || k.h != h)
        return false;
    if (surface_) {
        if (b.stretched.size() != static_cast<size_t>(w) * h * 4) return false;
        SDL_RenderFlush(r_);
        uint8_t* dst = static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(y0) * surface_->pitch + x0 * 4;
        for (int y = 0; y < h; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * surface_->pitch, b.stretched.data() + static_cast<size_t>(y) * w * 4,
                        static_cast<size_t>(w) * 4);
        return true;
    }
    if (!b.tex) return false;
    SDL_RenderCopy(r_, b.tex, nullptr, &k);
    return true;
}

void Renderer::DropHeldBlur() {
    if (blurWork_) blurWork_->held = false;
}

}  // namespace host
