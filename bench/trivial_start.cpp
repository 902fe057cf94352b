// The least a program can do to show what the game's first frame shows: the
// same software picture (540 x 960, as headless runs and the recorder use),
// the same font found the way every Debian program finds its fonts
// (fontconfig, by family name), one text drawn. bench/startup_bench starts it
// beside the game and compares the two.
//   trivial_start FAMILY
// prints "ready MS" (milliseconds from main to the drawn text) when done.

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    auto t0 = std::chrono::steady_clock::now();
    if (argc < 2) {
        std::fprintf(stderr, "usage: trivial_start FAMILY\n");
        return 2;
    }
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(argv[1]));
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, want, &result);
    FcChar8* file = nullptr;
    int face = 0;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
        std::fprintf(stderr, "trivial_start: no font for '%s'\n", argv[1]);
        return 1;
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &face);
    std::string path = reinterpret_cast<const char*>(file);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = picture ? SDL_CreateSoftwareRenderer(picture) : nullptr;
    if (!r || TTF_Init() != 0) {
        std::fprintf(stderr, "trivial_start: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), 48, face);
    if (!font) {
        std::fprintf(stderr, "trivial_start: %s\n", TTF_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(r, 0x8f, 0xd3, 0xf8, 0xff);
    SDL_RenderClear(r);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Plimo", SDL_Color{255, 255, 255, 255});
    SDL_Texture* t = text ? SDL_CreateTextureFromSurface(r, text) : nullptr;
    if (!t) {
        std::fprintf(stderr, "trivial_start: no text: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect at{(540 - text->w) / 2, 400, text->w, text->h};
    SDL_RenderCopy(r, t, nullptr, &at);
    SDL_RenderPresent(r);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("ready %.3f\n", ms);
    std::fflush(stdout);
    // The start is what is measured; the operating system takes the rest back.
    std::_Exit(0);
}
