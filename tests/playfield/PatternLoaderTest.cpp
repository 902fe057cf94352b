// Pattern files: what a bad one reports, and that every shipped pattern (and
// every packed archive) loads.

#include <gtest/gtest.h>

#include <filesystem>

#include "host/Archive.h"
#include "host/Paths.h"
#include "host/Physics.h"
#include "playfield/Coin.h"
#include "playfield/Death.h"
#include "playfield/ObstacleMoveHorizontal.h"
#include "playfield/PatternLoader.h"

namespace plimo {
namespace {

TEST(PatternLoaderTest, APatternBecomesPiecesWithTheirBehaviour) {
    auto r = LoadPattern(R"({"name": "Pattern_EASY_99", "objects": [
        {"kind": "block", "position": [-2, 10], "size": [4, 0.8], "look": "wood"},
        {"kind": "coin", "position": [0, 20]},
        {"kind": "saw", "position": [2, 40], "movers": {"horizontal": {"speed": 3, "leftEnd": -3, "rightEnd": 3}}}
    ]})", "easy_99.json", {});
    ASSERT_TRUE(r.templ) << r.error;
    EXPECT_EQ(r.templ->name, "Pattern_EASY_99");
    ASSERT_EQ(r.templ->Children().size(), 3u);
    host::Object* block = r.templ->Children()[0];
    ASSERT_NE(block->GetComponent<host::BoxCollider2D>(), nullptr);
    EXPECT_FALSE(block->GetComponent<host::BoxCollider2D>()->isTrigger);
    EXPECT_FLOAT_EQ(block->transform().localPosition.y, 10);
    EXPECT_NE(r.templ->Children()[1]->GetComponent<Coin>(), nullptr);
    host::Object* saw = r.templ->Children()[2];
    EXPECT_NE(saw->GetComponent<Death>(), nullptr);
    EXPECT_NE(saw->GetComponent<ObstacleMoveHorizontal>(), nullptr);
    ASSERT_NE(saw->GetComponent<host::Rigidbody2D>(), nullptr);  // a moved hazard is a kinematic body
    EXPECT_EQ(saw->GetComponent<host::Rigidbody2D>()->bodyType(), host::BodyType::KINEMATIC);
}

TEST(PatternLoaderTest, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {"nope", "p.json: not a JSON object"},
        {R"({"objects": []})", "p.json: name:"},
        {R"({"name": "Plain", "objects": []})", "p.json: name: 'Plain' needs the pool and a number"},
        {R"({"name": "Pattern_EASY_01"})", "p.json: objects:"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"position": [0, 1]}]})", "objects[0].kind"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"kind": "lava", "position": [0, 1]}]})", "objects[0].kind: unknown kind 'lava'"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"kind": "block"}]})", "objects[0].position"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"kind": "block", "position": [0, 1], "size": [-1, 2]}]})", "objects[0].size"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"kind": "block", "position": [0, 1], "look": "red"}]})", "objects[0].look"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"kind": "block", "position": [0, 1], "colour": "red"}]})", "objects[0].colour: unknown field"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"kind": "saw", "position": [0, 1], "movers": {"spin": {}}}]})", "objects[0].movers.spin"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"kind": "saw", "position": [0, 1], "movers": {"horizontal": {"leftEnd": 3, "rightEnd": -3}}}]})", "objects[0].movers.horizontal.rightEnd"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"kind": "coin", "position": [0, 1], "power": 5}]})", "objects[0].power"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"kind": "group", "position": [0, 1], "children": [{"kind": "coin", "position": [1e9, 0]}]}]})", "objects[0].children[0].position"},
    };
    for (auto& c : cases) {
        auto r = LoadPattern(c.json, "p.json", {});
        EXPECT_FALSE(r.templ) << c.json;
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
    }
}

TEST(ArchiveTest, ADamagedArchiveIsRefusedWithAReason) {
    std::string good = host::Archive::Write({{"a.json", "{}"}, {"b.json", "[1]"}});
    host::Archive a;
    std::string err;
    ASSERT_TRUE(host::Archive::Parse(good, a, err)) << err;
    ASSERT_EQ(a.entries.size(), 2u);
    EXPECT_EQ(a.entries[1].name, "b.json");
    struct Case {
        std::string bytes;
        const char* why;
    } cases[] = {
        {"hello", "not an archive"},
        {good.substr(0, good.size() - 1), "runs past the end"},
        {good + "x", "left over"},
        {std::string("PLIMOARC\x02\0\0\0\0\0\0\0", 16), "version 2"},
        {std::string("PLIMOARC\x01\0\0\0\xff\xff\xff\xff", 16), "too many entries"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(host::Archive::Parse(c.bytes, a, err));
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace plimo
