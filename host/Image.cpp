/*
 * Saves and loads images as PNG files through SDL surfaces, each freed before its function
 * returns.
 */
#include "host/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "host/Log.h"

namespace host {

bool Image::SavePng(const std::string& path) const {
    // The surface borrows the pixels of `rgba` without copying them, so it must be freed while the
    // image still lives.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log("Cannot write '", path, "': ", IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool Image::LoadPng(const std::string& path, Image& out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out = Image(c->w, c->h);
    // Copied row by row because a surface's pitch may exceed w * 4, while `rgba` has no padding.
    for (int y = 0; y < c->h; ++y) std::memcpy(out.At(0, y), static_cast<uint8_t*>(c->pixels) + y * c->pitch, c->w * 4);
    SDL_FreeSurface(c);
    return true;
}

}  // namespace host
