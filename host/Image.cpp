#include "host/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <cstring>

#include "host/Log.h"

namespace host {

namespace {

// SDL_image and the libraries behind it (TIFF, JPEG, WebP and theirs) cost
// every start about 2 ms of loading, for pictures written and read only by
// screenshots, the galleries and tests: it is opened the first time one is.
struct ImageApi {
    decltype(&IMG_SavePNG) savePng = nullptr;
    decltype(&IMG_Load) load = nullptr;
};

const ImageApi& Images() {
    static const ImageApi api = [] {
        ImageApi api;
        void* lib = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            Log("Images: SDL_image cannot be loaded (", why ? why : "unknown", "); no picture is written or read.");
            return api;
        }
        api.savePng = reinterpret_cast<decltype(&IMG_SavePNG)>(dlsym(lib, "IMG_SavePNG"));
        api.load = reinterpret_cast<decltype(&IMG_Load)>(dlsym(lib, "IMG_Load"));
        return api;
    }();
    return api;
}

}  // namespace

bool Image::SavePng(const std::string& path) const {
    if (!Images().savePng) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    bool ok = Images().savePng(s, path.c_str()) == 0;
    if (!ok) Log("Cannot write '", path, "': ", SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool Image::LoadPng(const std::string& path, Image& out) {
    if (!Images().load) return false;
    SDL_Surface* s = Images().load(path.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out = Image(c->w, c->h);
    for (int y = 0; y < c->h; ++y) std::memcpy(out.At(0, y), static_cast<uint8_t*>(c->pixels) + y * c->pitch, c->w * 4);
    SDL_FreeSurface(c);
    return true;
}

}  // namespace host
