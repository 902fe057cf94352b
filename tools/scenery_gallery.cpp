// A contact sheet of the colour themes as the art draws them: each theme's
// sky with its clouds, mountains, hills and ground tinted as the game tints
// them, with the fish, a bubble and the egg's ring of light drawn over it.
// For looking at the themes side by side while tuning content/tuning/themes.json:
//   scenery_gallery [OUT.png] [--themes FILE]
// Defaults: scenery_gallery.png and the source tree's themes.

#include <cstdio>
#include <string>

#include "playfield/SceneryArt.h"
#include "playfield/StageColors.h"
#include "tools/ContactSheet.h"

using plimo::StageColors;
namespace scenery = plimo::scenery;

int main(int argc, char** argv) {
    std::string out = "scenery_gallery.png", themes = std::string(PLIMO_CONTENT_DIR) + "/tuning/themes.json";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--themes" && i + 1 < argc) themes = argv[++i];
        else out = a;
    }
    const StageColors c = StageColors::Load(themes);
    constexpr int W = 270, H = 480, GAP = 6, COLS = 6;
    const float ppu = W / 10.8f;  // a 9:16 view 10.8 units across
    constexpr int FISH = 320;  // the fish once more, large, under the themes
    host::Image sheet(COLS * (W + GAP) + GAP, 2 * (H + GAP) + GAP + FISH / 2 + GAP);
    plimo::sheet::FillRect(sheet, 0, 0, sheet.width, sheet.height, host::Color::Rgb8(0x22, 0x22, 0x2a),
                           host::Color::Rgb8(0x22, 0x22, 0x2a));
    auto px = [&](float units) { return static_cast<int>(units * ppu + 0.5f); };
    host::Image mountains = scenery::FarMountains(px(12), px(5), 12), hills = scenery::RollingHills(px(12), px(4), 12);
    host::Image ground = scenery::Hill(px(12), px(4), 12), cloud = scenery::Cloud(1, px(3.8f));
    host::Image bubble = scenery::Particle("bubble", px(0.4f)), ring = scenery::Particle("ring", px(2.6f));
    for (int i = 0; i < StageColors::COUNT; ++i) {
        const plimo::MaskOffset& o = c.offsetPreset[i];
        host::Image view = scenery::Sky(W, H, {c.bgColors[i], c.gmColors_up[i], c.gmColors_down[i], o.x, o.y, o.z, o.w});
        plimo::sheet::Blit(view, scenery::Tinted(cloud, c.cloudColors_edge[i]), px(0.6f), px(4.5f));
        plimo::sheet::Blit(view, scenery::Tinted(mountains, c.mountainColors[i]), -px(0.6f), H - px(7.2f));
        plimo::sheet::Blit(view, scenery::Tinted(hills, c.hillColors[i]), -px(0.6f), H - px(4.8f));
        plimo::sheet::Blit(view, scenery::Tinted(ground, c.groundColors[i]), -px(0.6f), H - px(4));
        for (int k = 0; k < scenery::FISH_KINDS; ++k)
            plimo::sheet::Blit(view, scenery::Fish(k, px(1.6f)), px(1.5f + 3.2f * k), px(9.5f + 1.4f * k));
        for (int k = 0; k < 5; ++k) plimo::sheet::Blit(view, bubble, px(2 + 1.7f * k), px(13.5f - 0.8f * (k % 3)));
        plimo::sheet::Blit(view, ring, W / 2 - ring.width / 2, H - px(4.2f) - ring.height / 2);
        plimo::sheet::Blit(sheet, view, GAP + (i % COLS) * (W + GAP), GAP + (i / COLS) * (H + GAP));
    }
    for (int k = 0; k < scenery::FISH_KINDS; ++k)
        plimo::sheet::Blit(sheet, scenery::Fish(k, FISH), GAP + k * (FISH + GAP), 2 * (H + GAP) + GAP);
    plimo::sheet::Blit(sheet, scenery::Particle("bubble", FISH / 2), GAP + 3 * (FISH + GAP), 2 * (H + GAP) + GAP);
    plimo::sheet::Blit(sheet, scenery::Particle("ring", FISH / 2), GAP + 3 * (FISH + GAP) + FISH / 2 + GAP,
                       2 * (H + GAP) + GAP);
    if (!sheet.SavePng(out)) return 1;
    std::printf("%s: %d themes\n", out.c_str(), StageColors::COUNT);
    return 0;
}
