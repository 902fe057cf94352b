// Draws every frog skin with its five faces onto one sheet, for looking at
// them side by side, checks that nothing reaches the edge of a picture, and
// prints how long each skin takes to draw (its five faces, as when it is
// first worn).
//
//   skin_gallery [OUT.png] [--size PX] [--only 3,7,12] [--skins DIR] [--parts]
//
// Defaults: skin_gallery.png, 200 px faces, every skin, the source tree's skins.
// --parts draws instead the first skin wearing each pattern, belly shape and
// accessory on its own, for trying out parts no skin uses yet.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/Image.h"
#include "host/Paths.h"
#include "playfield/FrogArt.h"
#include "tools/ContactSheet.h"

using host::Color;
using host::Image;

using plimo::sheet::Blit;
using plimo::sheet::FillRect;

namespace {

const int SKIN_COUNT = 28;

// Skin numbers in a 3x5 pixel font, so the sheet needs no font file.
void Number(Image& img, int n, int x, int y, int px, Color c) {
    static const char* glyphs[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                     "101101111001001", "111100111001111", "111100111101111", "111001010010010",
                                     "111101111101111", "111101111001111"};
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", n);
    for (const char* d = digits; *d; ++d) {
        const char* g = glyphs[*d - '0'];
        for (int i = 0; i < 15; ++i)
            if (g[i] == '1') FillRect(img, x + (i % 3) * px, y + (i / 3) * px, px, px, c, c);
        x += 4 * px;
    }
}

// How many opaque-ish pixels lie on the picture's outermost ring: a part cut
// by the edge of the picture shows up here.
int EdgePixels(const Image& img) {
    int n = 0;
    for (int i = 0; i < img.width; ++i) {
        n += img.At(i, 0)[3] > 8;
        n += img.At(i, img.height - 1)[3] > 8;
        n += img.At(0, i)[3] > 8;
        n += img.At(img.width - 1, i)[3] > 8;
    }
    return n;
}

// Every kind of part on the first skin, idle face, eight to a row.
int PartsSheet(const std::string& out, const std::string& dir, int size) {
    plimo::FrogArt art(nullptr, dir);
    const plimo::SkinLook base = art.Look("frog_00");
    std::vector<plimo::SkinLook> looks;
    for (const std::string& kind : plimo::SkinLook::PatternKinds()) {
        plimo::SkinLook l = base;
        l.patterns = {{kind, Color::Rgb8(0x2f, 0x7a, 0x2a), Color::Rgb8(0xff, 0xd3, 0x4d)}};
        looks.push_back(l);
    }
    for (const std::string& shape : plimo::SkinLook::BellyShapes()) {
        plimo::SkinLook l = base;
        l.bellyShape = shape;
        looks.push_back(l);
    }
    for (const std::string& kind : plimo::SkinLook::AccessoryKinds()) {
        plimo::SkinLook l = base;
        l.accessories = {{kind, Color::Rgb8(0xff, 0x5a, 0x6e), Color::Rgb8(0xff, 0xe0, 0x66)}};
        looks.push_back(l);
    }
    const int perRow = 8, rows = static_cast<int>((looks.size() + perRow - 1) / perRow);
    Image sheet(perRow * size, rows * size);
    FillRect(sheet, 0, 0, sheet.width, sheet.height, Color::Rgb8(0x8f, 0xd3, 0xff), Color::Rgb8(0xe2, 0xf5, 0xff));
    int problems = 0;
    for (size_t i = 0; i < looks.size(); ++i) {
        Image face = plimo::FrogArt::Draw(looks[i], 0, size);
        problems += EdgePixels(face) > 0;
        Blit(sheet, face, static_cast<int>(i % perRow) * size, static_cast<int>(i / perRow) * size);
    }
    if (!sheet.SavePng(out)) return 1;
    std::printf("wrote %s (%zu parts)%s\n", out.c_str(), looks.size(), problems ? ", some reach the edge" : "");
    return problems ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "skin_gallery.png";
    std::string dir = std::string(PLIMO_CONTENT_DIR) + "/skins";
    int size = plimo::FrogArt::PICTURE_SIZE;
    std::vector<int> only;
    bool parts = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            size = std::atoi(argv[++i]);
        } else if (a == "--skins" && i + 1 < argc) {
            dir = argv[++i];
        } else if (a == "--parts") {
            parts = true;
        } else if (a == "--only" && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            for (std::string n; std::getline(list, n, ',');) only.push_back(std::atoi(n.c_str()));
        } else {
            out = a;
        }
    }
    if (only.empty())
        for (int i = 0; i < SKIN_COUNT; ++i) only.push_back(i);
    if (parts) return PartsSheet(out, dir, size);

    const int columns = only.size() > 4 ? 2 : 1;
    const int label = 40, gap = 16;
    const int cellW = plimo::FACE_COUNT * size + 2 * gap, cellH = size + label + gap;
    const int rows = static_cast<int>((only.size() + columns - 1) / columns);
    Image sheet(columns * cellW, rows * cellH);
    FillRect(sheet, 0, 0, sheet.width, sheet.height, Color::Rgb8(0xf4, 0xf1, 0xe8), Color::Rgb8(0xf4, 0xf1, 0xe8));

    plimo::FrogArt art(nullptr, dir);
    int problems = 0;
    double total = 0, worst = 0;
    for (size_t n = 0; n < only.size(); ++n) {
        int skin = only[n];
        char id[16];
        std::snprintf(id, sizeof id, "frog_%02d", skin);
        if (!art.Has(id)) {
            std::printf("%s: no look file\n", id);
            ++problems;
        }
        const plimo::SkinLook& look = art.Look(id);
        int cx = static_cast<int>(n % columns) * cellW, cy = static_cast<int>(n / columns) * cellH;
        // A sky tile behind the day faces and a night one behind the last,
        // since the frog climbs from one into the other.
        FillRect(sheet, cx + gap / 2, cy + label, cellW - gap, size, Color::Rgb8(0x8f, 0xd3, 0xff),
                 Color::Rgb8(0xe2, 0xf5, 0xff));
        FillRect(sheet, cx + gap + 4 * size, cy + label, size, size, Color::Rgb8(0x23, 0x2a, 0x5c),
                 Color::Rgb8(0x4a, 0x3f, 0x8a));
        Number(sheet, skin, cx + gap, cy + 8, 5, Color::Rgb8(0x44, 0x3c, 0x55));
        // The best of three: start-up drawing shares the machine with nothing.
        double ms = 1e9;
        std::array<Image, plimo::FACE_COUNT> faces;
        for (int r = 0; r < 3; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            faces = plimo::FrogArt::DrawFaces(look, size);
            ms = std::min(ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        total += ms, worst = std::max(worst, ms);
        int edge = 0;
        for (int f = 0; f < plimo::FACE_COUNT; ++f) {
            Blit(sheet, faces[f], cx + gap + f * size, cy + label);
            edge += EdgePixels(faces[f]);
        }
        std::printf("%s %-14s %6.2f ms for 5 faces at %d px%s\n", id, look.name.c_str(), ms, size,
                    edge ? "  REACHES THE EDGE" : "");
        problems += edge > 0;
    }
    std::printf("average %.2f ms, slowest %.2f ms per skin\n", total / only.size(), worst);
    if (!sheet.SavePng(out)) return 1;
    std::printf("wrote %s\n", out.c_str());
    return problems ? 2 : 0;
}
