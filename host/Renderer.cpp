#include "host/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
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

// What the blur keeps between frames, so that a running blur allocates nothing.
struct Renderer::BlurWork {
    std::vector<uint8_t> readBack;  // window runs: the viewport read from the output
    std::vector<float> picture;     // the reduced picture, four channels a pixel
    std::vector<float> scratch;     // a pass's first half; a row of the reduction or the stretch
    std::vector<uint8_t> reduced;   // the filtered picture as pixels, for upload
    SDL_Texture* tex = nullptr;     // window runs: the filtered picture, stretched over the viewport
    int texW = 0, texH = 0;
    ~BlurWork() {
        if (tex) SDL_DestroyTexture(tex);
    }
};

Renderer::~Renderer() {
    textCache_.clear();
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    blurWork_.reset();  // its texture belongs to the renderer
    if (r_) SDL_DestroyRenderer(r_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::UpdateViewport() {
    if (window_) SDL_GetRendererOutputSize(r_, &outW_, &outH_);
    else if (surface_) outW_ = surface_->w, outH_ = surface_->h;
    float sa = screen_->Aspect();
    float oa = outH_ > 0 ? static_cast<float>(outW_) / outH_ : sa;
    // Letterbox: the screen's shape, as large as fits, centred.
    if (oa > sa) {
        float w = outH_ * sa;
        viewport_ = {(outW_ - w) / 2, 0, w, static_cast<float>(outH_)};
    } else {
        float h = outW_ / sa;
        viewport_ = {0, (outH_ - h) / 2, static_cast<float>(outW_), h};
    }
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

void Renderer::Upload(Texture& t, const Image& img) {
    if (img.width <= 0 || img.height <= 0) return;
    // ARGB is the software renderer's own pixel layout: copies need no conversion.
    t.tex_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!t.tex_) {
        Log("Renderer: texture ", img.width, "x", img.height, " failed: ", SDL_GetError());
        return;
    }
    std::vector<uint32_t> argb(static_cast<size_t>(img.width) * img.height);
    bool opaque = true;
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = &img.rgba[i * 4];
        argb[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        opaque = opaque && p[3] == 255;
    }
    SDL_UpdateTexture(t.tex_, nullptr, argb.data(), img.width * 4);
    t.opaque = opaque;
    // Opaque pictures copy without blending: the cheapest draw the software renderer has.
    SDL_SetTextureBlendMode(t.tex_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.tex_, SDL_ScaleModeLinear);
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
    SDL_Rect clip{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y), static_cast<int>(viewport_.w),
                  static_cast<int>(viewport_.h)};
    SDL_RenderSetClipRect(r_, &clip);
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

void Renderer::FillScreenRect(Rect r, Color col) {
    if (col.a <= 0) return;
    Vec2 o = ScreenToOutput({r.x, r.y});
    float k = OutputScale();
    SDL_FRect dst{o.x, o.y, r.w * k, r.h * k};
    SDL_Color c = ToSdl(col);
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

bool Renderer::SaveScreenshot(const std::string& path) {
    Image img = ReadPixels();
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img.SavePng(path);
}

bool Renderer::LoadFont(const std::string& path) {
    EnsureTtf();
    TTF_Font* f = TTF_OpenFont(path.c_str(), 24);
    if (!f) {
        Log("Renderer: font '", path, "' cannot be opened: ", TTF_GetError());
        return false;
    }
    TTF_CloseFont(f);
    fontPath_ = path;
    return true;
}

TTF_Font* Renderer::Font(int px) {
    px = std::clamp(px, 6, 400);
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = fontPath_.empty() ? nullptr : TTF_OpenFont(fontPath_.c_str(), px);
    fonts_[px] = f;
    return f;
}

TexturePtr Renderer::Text(const std::string& utf8, const TextStyle& style) {
    auto key = std::make_pair(utf8, style);
    if (auto it = textCache_.find(key); it != textCache_.end()) return it->second;
    // Text changes often (counters, timers): keep the cache from growing without end.
    if (textCache_.size() > 512) textCache_.clear();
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
    textCache_[key] = result;
    return result;
}

// ---- blur -------------------------------------------------------------------
//
// The filtering runs on the CPU on the reduced picture (135 x 240 at
// 540 x 960), which costs less than any way of doing it through SDL_Renderer:
// the software renderer would blend full-size layers, and a window renderer
// cannot sample its own output. Channels are filtered alike, so the bytes'
// order (ARGB in memory as B, G, R, A) does not matter.

namespace {

// Texels a filter reads for one output texel, with their weights; a texel
// read by two taps is listed once.
struct Taps {
    int n = 0;
    int at[8];
    float w[8];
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

// Source rows and columns beyond the picture repeat its edge, so the border
// keeps its colour instead of fading to black.
void Reduce(const uint8_t* src, int pitch, int w, int h, int qw, int qh, float* __restrict out,
            std::vector<float>& rowBuf) {
    rowBuf.resize(static_cast<size_t>(w) * 4);
    float* __restrict row = rowBuf.data();
    std::vector<Taps> cols(qw);
    for (int i = 0; i < qw; ++i) cols[i] = ReductionTaps(i, w, qw);
    const int n = w * 4;
    for (int j = 0; j < qh; ++j) {
        // Down first, over whole rows (the long, contiguous loop), then across.
        Taps rt = ReductionTaps(j, h, qh);
        const uint8_t* __restrict s0 = src + static_cast<size_t>(rt.at[0]) * pitch;
        float w0 = rt.w[0];
        for (int k = 0; k < n; ++k) row[k] = w0 * s0[k];
        for (int t = 1; t < rt.n; ++t) {
            const uint8_t* __restrict s = src + static_cast<size_t>(rt.at[t]) * pitch;
            float wt = rt.w[t];
            for (int k = 0; k < n; ++k) row[k] += wt * s[k];
        }
        float* o = out + static_cast<size_t>(j) * qw * 4;
        for (int i = 0; i < qw; ++i) {
            const Taps& ct = cols[i];
            float acc[4] = {0, 0, 0, 0};
            for (int t = 0; t < ct.n; ++t)
                for (int c = 0; c < 4; ++c) acc[c] += ct.w[t] * row[ct.at[t] * 4 + c];
            for (int c = 0; c < 4; ++c) o[i * 4 + c] = acc[c];
        }
    }
}

// One pass of the cone filter: the mean of four bilinear taps at (+-o, +-o).
// That is the same filter across and then down (each the mean of the samples
// at -o and +o), which reads 4 texels a pixel twice instead of 16 once.
void ConePass(float* __restrict img, float* __restrict tmp, int w, int h, float o) {
    Taps t;
    t.AddBilinear(-o, 0.5f, 0);
    t.AddBilinear(o, 0.5f, 0);
    const int stride = w * 4;
    const int lo = std::clamp(-t.Min(), 0, w);
    const int hi = std::clamp(w - t.Max(), lo, w);  // [lo, hi): every tap inside the row
    for (int y = 0; y < h; ++y) {
        const float* __restrict s = img + static_cast<size_t>(y) * stride;
        float* __restrict d = tmp + static_cast<size_t>(y) * stride;
        if (lo < hi) {
            const float* __restrict s0 = s + t.at[0] * 4;
            float w0 = t.w[0];
            for (int k = lo * 4; k < hi * 4; ++k) d[k] = w0 * s0[k];
            for (int i = 1; i < t.n; ++i) {
                const float* __restrict si = s + t.at[i] * 4;
                float wi = t.w[i];
                for (int k = lo * 4; k < hi * 4; ++k) d[k] += wi * si[k];
            }
        }
        auto edge = [&](int x) {
            float acc[4] = {0, 0, 0, 0};
            for (int i = 0; i < t.n; ++i) {
                const float* p = s + std::clamp(x + t.at[i], 0, w - 1) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += t.w[i] * p[c];
            }
            for (int c = 0; c < 4; ++c) d[x * 4 + c] = acc[c];
        };
        for (int x = 0; x < lo; ++x) edge(x);
        for (int x = hi; x < w; ++x) edge(x);
    }
    for (int y = 0; y < h; ++y) {
        float* __restrict d = img + static_cast<size_t>(y) * stride;
        const float* __restrict r0 = tmp + static_cast<size_t>(std::clamp(y + t.at[0], 0, h - 1)) * stride;
        float w0 = t.w[0];
        for (int k = 0; k < stride; ++k) d[k] = w0 * r0[k];
        for (int i = 1; i < t.n; ++i) {
            const float* __restrict ri = tmp + static_cast<size_t>(std::clamp(y + t.at[i], 0, h - 1)) * stride;
            float wi = t.w[i];
            for (int k = 0; k < stride; ++k) d[k] += wi * ri[k];
        }
    }
}

void ToBytes(const float* __restrict in, uint8_t* __restrict out, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        float v = in[k] + 0.5f;
        out[k] = static_cast<uint8_t>(v >= 255 ? 255 : v);
    }
}

// The filtered picture stretched over the viewport with linear filtering
// (texel centres aligned, edges repeated), written straight into the
// software renderer's picture.
void Stretch(const uint8_t* q, int qw, int qh, uint8_t* dst, int pitch, int w, int h, std::vector<float>& buf) {
    const int n = w * 4;
    buf.resize(static_cast<size_t>(n) * 2);
    std::vector<int> c0(w), c1(w);
    std::vector<float> ca(w);
    for (int x = 0; x < w; ++x) {
        double u = (x + 0.5) * qw / w - 0.5;
        double f = std::floor(u);
        c0[x] = std::clamp(static_cast<int>(f), 0, qw - 1) * 4;
        c1[x] = std::clamp(static_cast<int>(f) + 1, 0, qw - 1) * 4;
        ca[x] = static_cast<float>(u - f);
    }
    // Each reduced row is stretched across once, into one of two rows kept
    // for the output rows that lie between them.
    int kept[2] = {-1, -1};
    auto across = [&](int j) -> const float* {
        for (int s = 0; s < 2; ++s)
            if (kept[s] == j) return buf.data() + static_cast<size_t>(s) * n;
        int s = kept[0] == -1 || (kept[1] != -1 && kept[0] < kept[1]) ? 0 : 1;
        kept[s] = j;
        float* r = buf.data() + static_cast<size_t>(s) * n;
        const uint8_t* src = q + static_cast<size_t>(j) * qw * 4;
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                float a = src[c0[x] + c], b = src[c1[x] + c];
                r[x * 4 + c] = a + (b - a) * ca[x];
            }
        return r;
    };
    for (int y = 0; y < h; ++y) {
        double v = (y + 0.5) * qh / h - 0.5;
        double f = std::floor(v);
        int j0 = std::clamp(static_cast<int>(f), 0, qh - 1), j1 = std::clamp(static_cast<int>(f) + 1, 0, qh - 1);
        float b = static_cast<float>(v - f);
        const float* __restrict r0 = across(j0);
        const float* __restrict r1 = across(j1);
        uint8_t* __restrict d = dst + static_cast<size_t>(y) * pitch;
        for (int k = 0; k < n; ++k) {
            float val = r0[k] + (r1[k] - r0[k]) * b + 0.5f;
            d[k] = static_cast<uint8_t>(val >= 255 ? 255 : val);
        }
    }
}

}  // namespace

void Renderer::Blur(const PostBlur& blur) {
    if (!blur.enabled) return;
    int x0 = std::clamp(static_cast<int>(std::lround(viewport_.x)), 0, outW_);
    int y0 = std::clamp(static_cast<int>(std::lround(viewport_.y)), 0, outH_);
    int w = std::min(static_cast<int>(std::lround(viewport_.w)), outW_ - x0);
    int h = std::min(static_cast<int>(std::lround(viewport_.h)), outH_ - y0);
    if (w < 1 || h < 1) return;
    int qw = std::max(1, w / 4), qh = std::max(1, h / 4);
    if (!blurWork_) blurWork_ = std::make_unique<BlurWork>();
    BlurWork& b = *blurWork_;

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

    size_t count = static_cast<size_t>(qw) * qh * 4;
    b.picture.resize(count);
    Reduce(src, pitch, w, h, qw, qh, b.picture.data(), b.scratch);
    b.scratch.resize(std::max(b.scratch.size(), count));
    for (int i = 0; i < blur.iterations; ++i)
        ConePass(b.picture.data(), b.scratch.data(), qw, qh, 0.5f + i * std::max(0.0f, blur.spread));
    b.reduced.resize(count);
    ToBytes(b.picture.data(), b.reduced.data(), count);

    if (surface_) {
        uint8_t* dst = static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(y0) * pitch + x0 * 4;
        Stretch(b.reduced.data(), qw, qh, dst, pitch, w, h, b.scratch);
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
}

}  // namespace host
