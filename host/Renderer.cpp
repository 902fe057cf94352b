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

Renderer::~Renderer() {
    textCache_.clear();
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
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

}  // namespace host
