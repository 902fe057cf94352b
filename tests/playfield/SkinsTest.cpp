// The frog's skins: every shipped look reads, is named as the skin list names
// it, looks unlike every other one, keeps its parts inside the picture and its
// faces apart; a bad look names its file and field; a missing or damaged one
// falls back to frog_00.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/Log.h"
#include "host/Paths.h"
#include "playfield/FrogArt.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

const int SKIN_COUNT = 28;

std::string SkinsDir() { return std::string(PLIMO_CONTENT_DIR) + "/skins"; }

std::string SkinId(int i) {
    char id[24];  // room for any int, so the compiler sees no truncation
    std::snprintf(id, sizeof id, "frog_%02d", i);
    return id;
}

SkinLook ReadShipped(int i) {
    std::string path = SkinsDir() + "/" + SkinId(i) + ".json", text, error;
    SkinLook look;
    EXPECT_TRUE(host::ReadFile(path, text)) << path;
    EXPECT_TRUE(SkinLook::Parse(text, path, look, error)) << error;
    return look;
}

// A coarse thumbnail: the average colour (weighted by coverage) and coverage
// of each cell, so that two skins compare by what a player sees at a glance
// rather than by single pixels.
std::vector<float> Thumbnail(const host::Image& img, int cells) {
    std::vector<float> t(static_cast<size_t>(cells) * cells * 4, 0);
    int cw = img.width / cells, ch = img.height / cells;
    for (int y = 0; y < cells * ch; ++y)
        for (int x = 0; x < cells * cw; ++x) {
            const uint8_t* p = img.At(x, y);
            float a = p[3] / 255.0f;
            float* c = &t[(static_cast<size_t>(y / ch) * cells + x / cw) * 4];
            c[0] += p[0] / 255.0f * a, c[1] += p[1] / 255.0f * a, c[2] += p[2] / 255.0f * a, c[3] += a;
        }
    for (float& v : t) v /= static_cast<float>(cw * ch);
    return t;
}

float Distance(const std::vector<float>& a, const std::vector<float>& b) {
    float d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]);
    return d / static_cast<float>(a.size());
}

// Opaque-ish pixels within two pixels of the picture's edge: a part cut by
// the edge, or so close to it that a smaller picture would cut it.
int EdgePixels(const host::Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            bool rim = x < 2 || y < 2 || x >= img.width - 2 || y >= img.height - 2;
            n += rim && img.At(x, y)[3] > 8;
        }
    return n;
}

TEST(SkinsTest, ShippedSkinsReadCarryTheirEnglishNamesAndLookApart) {
    std::string texts;
    ASSERT_TRUE(host::ReadFile(std::string(PLIMO_CONTENT_DIR) + "/texts/ENGLISH.json", texts));
    auto english = nlohmann::json::parse(texts);
    std::vector<SkinLook> looks;
    std::vector<std::vector<float>> thumbs;
    for (int i = 0; i < SKIN_COUNT; ++i) {
        looks.push_back(ReadShipped(i));
        std::string key = "Skin_name_" + std::to_string(i);
        ASSERT_TRUE(english.contains(key)) << key;
        EXPECT_EQ(looks.back().name, english[key].get<std::string>()) << SkinId(i);
        thumbs.push_back(Thumbnail(FrogArt::Draw(looks.back(), 0, 120), 12));
    }
    // Two skins that came out alike (a copied file, a part that draws
    // nothing) are caught here: a skin and the same skin with freckles or a
    // shade of green apart measure about 0.001, the closest shipped pair
    // (Classic and Lime) about 0.03.
    const float APART = 0.01f;
    for (int i = 0; i < SKIN_COUNT; ++i)
        for (int j = i + 1; j < SKIN_COUNT; ++j)
            EXPECT_GT(Distance(thumbs[i], thumbs[j]), APART) << looks[i].name << " and " << looks[j].name;
}

TEST(SkinsTest, EveryFaceOfEveryShippedSkinStaysInsideItsPictureAndShowsItsExpression) {
    for (int i = 0; i < SKIN_COUNT; ++i) {
        SkinLook look = ReadShipped(i);
        auto faces = FrogArt::DrawFaces(look, 120);
        for (int f = 0; f < FACE_COUNT; ++f) {
            EXPECT_EQ(EdgePixels(faces[f]), 0) << look.name << " face " << f;
            // Something worn in front must not hide the face: every two faces
            // differ in a fair number of pixels.
            for (int g = f + 1; g < FACE_COUNT; ++g) {
                int differ = 0;
                for (size_t b = 0; b < faces[f].rgba.size(); b += 4)
                    for (int c = 0; c < 4; ++c)
                        if (std::abs(faces[f].rgba[b + c] - faces[g].rgba[b + c]) > 40) {
                            ++differ;
                            break;
                        }
                EXPECT_GT(differ, 120 * 120 / 100) << look.name << " faces " << f << " and " << g;
            }
        }
    }
}

TEST(SkinsTest, EveryPartStaysInsideThePicture) {
    SkinLook base = ReadShipped(0);
    auto check = [](const SkinLook& l, const std::string& what) {
        EXPECT_EQ(EdgePixels(FrogArt::Draw(l, 0, 96)), 0) << what;
    };
    for (const std::string& kind : SkinLook::PatternKinds()) {
        SkinLook l = base;
        l.patterns = {{kind, host::Color{0.1f, 0.3f, 0.1f}, host::Color{1, 0.8f, 0.3f}}};
        check(l, "pattern " + kind);
    }
    for (const std::string& kind : SkinLook::AccessoryKinds()) {
        SkinLook l = base;
        l.accessories = {{kind, host::Color{1, 0.35f, 0.4f}, host::Color{1, 0.9f, 0.4f}}};
        l.glow = host::Color{1, 1, 0.6f, 0.6f};
        l.sparkle = host::Color{1, 1, 1};
        check(l, "accessory " + kind);
    }
}

TEST(SkinsTest, PartsTakeTheirOwnColoursOrTheLookDefaults) {
    std::string error;
    SkinLook look;
    ASSERT_TRUE(SkinLook::Parse(R"({"name": "T", "accessoryColor": "#112233", "accessoryColor2": "#445566",
        "accessory": ["bow", {"kind": "cap", "color": "#abcdef"}], "pattern": "spots"})",
                                "t.json", look, error))
        << error;
    ASSERT_EQ(look.accessories.size(), 2u);
    EXPECT_EQ(look.accessories[0].kind, "bow");
    EXPECT_EQ(look.accessories[0].color, host::Color::Rgb8(0x11, 0x22, 0x33));
    EXPECT_EQ(look.accessories[0].color2, host::Color::Rgb8(0x44, 0x55, 0x66));
    EXPECT_EQ(look.accessories[1].color, host::Color::Rgb8(0xab, 0xcd, 0xef));
    EXPECT_EQ(look.accessories[1].color2, host::Color::Rgb8(0x44, 0x55, 0x66));
    ASSERT_EQ(look.patterns.size(), 1u);
    EXPECT_EQ(look.patterns[0].kind, "spots");
    // "none" is no part at all.
    ASSERT_TRUE(SkinLook::Parse(R"({"name": "T", "accessory": "none", "pattern": "none"})", "t.json", look, error));
    EXPECT_TRUE(look.accessories.empty());
    EXPECT_TRUE(look.patterns.empty());
}

TEST(SkinsTest, ABadLookNamesItsFileAndField) {
    struct Case {
        const char* what;
        const char* json;
        const char* error;  // expected in the message, after the file name
    } cases[] = {
        {"unknown accessory", R"({"name": "X", "accessory": "jetpack"})", "accessory: unknown accessory 'jetpack'"},
        {"unknown accessory in a list", R"({"name": "X", "accessory": ["bow", {"kind": "jetpack"}]})",
         "accessory[1]: unknown accessory 'jetpack'"},
        {"unknown pattern", R"({"name": "X", "pattern": "plaid"})", "pattern: unknown pattern 'plaid'"},
        {"unknown pattern in a list", R"({"name": "X", "pattern": ["dots", "plaid"]})",
         "pattern[1]: unknown pattern 'plaid'"},
        {"bad body colour", R"({"name": "X", "body": "#12345"})", "body: expected a colour"},
        {"colour that is not text", R"({"name": "X", "outline": 7})", "outline: expected a colour"},
        {"bad part colour", R"({"name": "X", "accessory": {"kind": "bow", "color": "red"}})",
         "accessory.color: expected a colour"},
        {"bad second part colour", R"({"name": "X", "pattern": [{"kind": "dots", "color2": "#ggg000"}]})",
         "pattern[0].color2: expected a colour"},
        {"bad glow", R"({"name": "X", "glow": "yellow"})", "glow: expected a colour"},
        // A colour read as far as a NUL would take whatever follows as nothing.
        {"a colour with more after a NUL", R"({"name": "X", "body": "#6cc24a\u0000#ffffff"})", "body: expected a colour"},
        {"a part colour with a NUL after its digits", R"({"name": "X", "accessory": {"kind": "bow", "color": "#ffffff\u0000"}})",
         "accessory.color: expected a colour"},
        {"unknown belly shape", R"({"name": "X", "bellyShape": "square"})", "bellyShape: unknown belly shape"},
        {"misspelt field", R"({"name": "X", "accesory": "bow"})", "accesory: unknown field"},
        {"unknown part field", R"({"name": "X", "accessory": {"kind": "bow", "size": 2}})",
         "accessory.size: unknown field"},
        {"part without a kind", R"({"name": "X", "accessory": {"color": "#ffffff"}})", "accessory.kind: missing"},
        {"no name", R"({"body": "#6cc24a"})", "name: expected the skin's name"},
        {"not an object", R"(["bow"])", "not a JSON object"},
        {"not JSON", R"({"name": "X", )", "not valid JSON (at line 1"},
        {"a name of the wrong type", R"({"name": 7})", "name: expected the skin's name"},
        {"too many parts", R"({"name": "X", "accessory": ["bow", "bow", "bow", "bow", "bow", "bow", "bow",
                                                         "bow", "bow", "bow", "bow", "bow", "bow"]})",
         "accessory: more than 12 parts"},
        {"nested without end", R"({"name": "X", "bellyShape": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["square"]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
         "nests deeper than 32 levels"},
    };
    for (auto& c : cases) {
        SkinLook look;
        look.name = "untouched";
        std::string error;
        EXPECT_FALSE(SkinLook::Parse(c.json, "skins/bad.json", look, error)) << c.what;
        EXPECT_NE(error.find(std::string("skins/bad.json: ") + c.error), std::string::npos)
            << c.what << ": " << error;
        EXPECT_EQ(look.name, "untouched") << c.what;
    }
}

TEST(SkinsTest, AMissingOrDamagedSkinWearsFrog00AndSaysSo) {
    namespace fs = std::filesystem;
    fs::path dir = test::Scratch("skins");
    fs::copy_file(SkinsDir() + "/frog_00.json", dir / "frog_00.json", fs::copy_options::overwrite_existing);
    std::ofstream(dir / "frog_05.json") << R"({"name": "Broken", "accessory": "jetpack"})";
    FrogArt art(nullptr, dir.string());
    host::LogCapture log;
    const SkinLook& classic = art.Look("frog_00");
    EXPECT_EQ(classic.name, "Classic");
    EXPECT_FALSE(log.Contains("frog_00"));

    const SkinLook& missing = art.Look("frog_09");
    EXPECT_EQ(missing.name, "Classic");
    EXPECT_EQ(missing.body, classic.body);
    EXPECT_TRUE(log.Contains("frog_09")) << log.Text();

    const SkinLook& damaged = art.Look("frog_05");
    EXPECT_EQ(damaged.name, "Classic");
    EXPECT_TRUE(log.Contains("frog_05")) << log.Text();
    EXPECT_TRUE(log.Contains("accessory: unknown accessory 'jetpack'")) << log.Text();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace plimo
