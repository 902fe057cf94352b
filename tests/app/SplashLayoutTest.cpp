// The splash on every screen shape and in every language: each of its
// pictures and texts inside the screen, the name at its full size, the line
// under it readable.

#include <gtest/gtest.h>

#include "app/Game.h"
#include "flow/SplashScene.h"
#include "host/Localization.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

constexpr float READABLE = 0.85f;  // as the screens' layout tests ask of every text

// What is wrong with the splash's layout while its logo is held.
std::vector<std::string> SplashFaults(const std::string& shape, int w, int h, const std::string& language) {
    std::vector<std::string> faults;
    auto game = test::MakeGame({.render = true, .screen = {w, h}, .splash = true});
    game->engine().ctx.localization->SetCurrentLanguage(language);
    for (int i = 0; i < 200 && game->splash()->CurrentStep() != SplashScene::Step::SHOW; ++i)
        game->Frame(host::HEADLESS_FRAME_TIME, false);
    nlohmann::json rects = game->Dump()["rects"];
    const std::string where = shape + " " + language + ": ";
    for (const char* key : {"Splash/Logo/Emblem/Moon", "Splash/Logo/Emblem/Frog", "Splash/Logo/Name",
                            "Splash/Logo/Tagline", "Splash/Logo/Ring/Track"})
        if (!rects.contains(key)) faults.push_back(where + key + " is not shown");
    for (const auto& item : rects.items()) {
        if (item.key().rfind("Splash/Logo/", 0) != 0) continue;
        const nlohmann::json& r = item.value();
        float x = r["x"], y = r["y"], rw = r["w"], rh = r["h"];
        if (x < -0.5f || y < -0.5f || x + rw > w + 0.5f || y + rh > h + 0.5f)
            faults.push_back(where + item.key() + " leaves the screen: " + r.dump());
    }
    if (rects.contains("Splash/Logo/Name") && rects["Splash/Logo/Name"]["fit"] != 1)
        faults.push_back(where + "the name is drawn smaller: " + rects["Splash/Logo/Name"].dump());
    if (rects.contains("Splash/Logo/Tagline") && rects["Splash/Logo/Tagline"]["fit"].get<float>() < READABLE)
        faults.push_back(where + "the line shrunk to " + rects["Splash/Logo/Tagline"]["fit"].dump());
    // The name stands under the Moon and the frog, the line under the name, the ring under it.
    if (faults.empty()) {
        auto bottom = [&](const char* k) { return rects[k]["y"].get<float>() + rects[k]["h"].get<float>(); };
        auto top = [&](const char* k) { return rects[k]["y"].get<float>(); };
        if (bottom("Splash/Logo/Emblem/Moon") > top("Splash/Logo/Name") ||
            bottom("Splash/Logo/Name") > top("Splash/Logo/Tagline") ||
            bottom("Splash/Logo/Tagline") > top("Splash/Logo/Ring/Track"))
            faults.push_back(where + "the logo's parts overlap: " + rects.dump());
    }
    return faults;
}

TEST(SplashLayoutTest, EveryShapeAndEveryLanguageFitsTheLogo) {
    struct Shape {
        const char* name;
        int w, h;
    } shapes[] = {{"720x1280", 720, 1280}, {"1080x1920", 1080, 1920}, {"1080x2340", 1080, 2340}, {"1536x2048", 1536, 2048}};
    std::vector<std::string> all;
    for (const Shape& s : shapes)
        for (const char* lang : {"ENGLISH", "S_CHINESE", "JAPANESE"})
            for (const std::string& f : SplashFaults(s.name, s.w, s.h, lang)) all.push_back(f);
    // The longest lines, on the narrowest shape.
    for (const std::string& lang : host::Localization::LANGUAGES)
        for (const std::string& f : SplashFaults("1080x2340", 1080, 2340, lang)) all.push_back(f);
    for (const std::string& f : all) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace plimo
