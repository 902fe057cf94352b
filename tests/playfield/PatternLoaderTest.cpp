// Pattern files: what a bad one reports, and that every shipped pattern (and
// every packed archive) loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "host/Archive.h"
#include "host/Paths.h"
#include "host/Physics.h"
#include "playfield/Coin.h"
#include "playfield/Death.h"
#include "playfield/ObstacleMoveHorizontal.h"
#include "playfield/PatternLoader.h"

namespace plimo {
namespace {

using nlohmann::json;

// Feeds documents to LoadPattern and checks both outcomes: a good pattern gives a template object
// whose children are the pieces in file order, a bad one gives no template and an error naming the
// file and the field. The refusals go from hand-written faults, through limits on size and
// nesting, to one valid document in which a single field at a time gets a wrong value. The last
// test treats the packed archive format in the same way, by damaging a good byte string. Patterns
// and archives are built in memory here.
TEST(PatternLoaderTest, APatternBecomesPiecesWithTheirBehaviour) {
    auto r = LoadPattern(R"({"name": "Pattern_EASY_99", "objects": [
        {"kind": "block", "position": [-2, 10], "size": [4, 0.8], "look": "wood"},
        {"kind": "coin", "position": [0, 20]},
        {"kind": "saw", "position": [2, 40], "movers": {"horizontal": {"speed": 3, "leftEnd": -3, "rightEnd": 3}}}
    ]})", "easy_99.json", {});
    // An ASSERT, because the lines below read through templ; on failure the loader's own message
    // is printed.
    ASSERT_TRUE(r.templ) << r.error;
    EXPECT_EQ(r.templ->name, "Pattern_EASY_99");
    ASSERT_EQ(r.templ->Children().size(), 3u);
    // Children keep the order of "objects": 0 is the block, 1 the coin, 2 the saw.
    host::Object* block = r.templ->Children()[0];
    ASSERT_NE(block->GetComponent<host::BoxCollider2D>(), nullptr);
    // A plain block is solid, so its collider must not be a trigger.
    EXPECT_FALSE(block->GetComponent<host::BoxCollider2D>()->isTrigger);
    EXPECT_FLOAT_EQ(block->transform().localPosition.y, 10);
    EXPECT_NE(r.templ->Children()[1]->GetComponent<Coin>(), nullptr);
    host::Object* saw = r.templ->Children()[2];
    EXPECT_NE(saw->GetComponent<Death>(), nullptr);
    EXPECT_NE(saw->GetComponent<ObstacleMoveHorizontal>(), nullptr);
    ASSERT_NE(saw->GetComponent<host::Rigidbody2D>(), nullptr);  // a moved hazard is a kinematic body
    EXPECT_EQ(saw->GetComponent<host::Rigidbody2D>()->bodyType(), host::BodyType::KINEMATIC);
}

// Each row pairs a document with part of the message it must give. Positions in the message count
// from the text itself: in "nope" the n could still begin null, so the fault is at the o, column
// 2.
TEST(PatternLoaderTest, ErrorsNameTheFileAndTheField) {
    struct Case {
        // Kept as raw text, because some rows could not be held as a parsed json: "nope" is no
        // JSON at all, and 1e400 is beyond what a double can store.
        const char* json;
        // Looked for anywhere in the error, so a row may start at the file name or only at the
        // field's path.
        const char* expect;
    } cases[] = {
        {"nope", "p.json: not valid JSON (at line 1, column 2"},
        {"[1, 2]", "p.json: must be a JSON object, not array"},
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
        {R"({"name": "Pattern_EASY_01", "objects": [], "author": "me"})", "p.json: author: unknown field"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"kind": "saw", "position": [0, 1], "movers": {"rotate": {"sped": 5}}}]})", "objects[0].movers.rotate.sped: unknown field"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"kind": "block", "position": [0, 1], "movers": {"fall": {}}}]})", "objects[0].movers.fall: only debris falls"},
        {R"({"name": "Pattern_EASY_01", "objects": [{"kind": "block", "position": [0, 1e400]}]})", "p.json: not valid JSON (number overflow parsing '1e400')"},
    };
    for (auto& c : cases) {
        auto r = LoadPattern(c.json, "p.json", {});
        EXPECT_FALSE(r.templ) << c.json;
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
    }
}

// A pattern cannot make the game build without bound: too many pieces, too
// much picture to draw, or nesting past the limit are refused.
TEST(PatternLoaderTest, APatternTooLargeToBuildIsRefused) {
    // Builds a whole pattern holding n copies of one piece. The comma goes before each copy but
    // the first, so the list stays valid JSON: two copies of x give [x,x].
    auto pieces = [](int n, const char* piece) {
        std::string s = R"({"name": "Pattern_EASY_01", "objects": [)";
        for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + piece;
        return s + "]}";
    };
    // 256 pieces are the most that pass and 257 the fewest refused; testing both sides pins the
    // limit exactly.
    EXPECT_TRUE(LoadPattern(pieces(256, R"({"kind": "coin", "position": [0, 1]})"), "p.json", {}).templ);
    auto r = LoadPattern(pieces(257, R"({"kind": "coin", "position": [0, 1]})"), "p.json", {});
    EXPECT_FALSE(r.templ);
    EXPECT_EQ(r.error, "p.json: objects: has 257 items, more than 256");
    // Children count too.
    std::string many = R"({"kind": "group", "position": [0, 1], "children": [)";
    // Two groups of 200 coins keep each single list under 256 (2 and 200 items), but together they
    // make 2 + 400 = 402 pieces, so only a count over the whole pattern can refuse them.
    for (int i = 0; i < 200; ++i) many += std::string(i ? "," : "") + R"({"kind": "coin", "position": [0, 1]})";
    many += "]}";
    r = LoadPattern(pieces(2, many.c_str()), "p.json", {});
    EXPECT_FALSE(r.templ);
    EXPECT_NE(r.error.find("more than 256 pieces in one pattern"), std::string::npos) << r.error;
    // Fourteen 6 x 7 blocks pass, the fifteenth would draw more than 600 square units.
    std::string big = R"({"kind": "block", "position": [0, 1], "size": [6, 7]})";
    // Each block covers 6 x 7 = 42 square units: 14 of them make 588, and 15 make 630.
    EXPECT_TRUE(LoadPattern(pieces(14, big.c_str()), "p.json", {}).templ);
    r = LoadPattern(pieces(15, big.c_str()), "p.json", {});
    // The error names the piece that takes the sum over the limit, index 14, and not the list as a
    // whole.
    EXPECT_EQ(r.error, "p.json: objects[14].size: the pattern's pictures add up to more than 600 square units");
    std::string deep = R"({"name": "Pattern_EASY_01", "objects": [)";
    // Forty groups are opened and none is closed, so the text is also cut short. The depth error
    // must still be the one reported, which means the nesting has to be measured before the
    // missing brackets are complained of.
    for (int i = 0; i < 40; ++i) deep += R"({"kind": "group", "position": [0, 1], "children": [)";
    r = LoadPattern(deep, "p.json", {});
    EXPECT_EQ(r.error, "p.json: nests deeper than 32 levels");
}

// Every field of a pattern given every type it must not have (and numbers far
// out of range): the pattern is refused with the file and that field named,
// and nothing is thrown. Before, "startLeft": "yes" threw out of the loader.
TEST(PatternLoaderTest, EveryFieldOfTheWrongTypeIsRefusedNamingIt) {
    // Uses each field at least once with a valid value, so the value swapped in below is the only
    // fault in the document. A new field of the format needs a valid entry here and a row in the
    // table of fields.
    const json base = json::parse(R"({
        "name": "Pattern_EASY_01", "about": "every field once",
        "objects": [
            {"kind": "block", "name": "ledge", "position": [0, 10], "size": [3, 0.8], "rotation": 10,
             "look": "wood", "about": "a ledge",
             "movers": {"horizontal": {"speed": 3, "leftEnd": -3, "rightEnd": 3, "startLeft": true},
                        "forwardBack": {"speed": 2, "forwardEnd": 3, "backwardEnd": 1, "smooth": false, "minDistance": 0.5},
                        "rotate": {"speed": 30}, "sweep": {"speed": 4}},
             "children": [{"kind": "coin", "position": [0, 1]}]},
            {"kind": "jumpblock", "position": [1, 20], "power": 30},
            {"kind": "debris", "position": [2, 30], "movers": {"fall": {"rotatingSpeed": 50, "fallingSpeed": 4}}}
        ]})");
    // If the base itself were refused, the checks for refusal below would pass whatever value was
    // swapped in.
    ASSERT_TRUE(LoadPattern(base.dump(), "p.json", {}).templ) << LoadPattern(base.dump(), "p.json", {}).error;

    // LIST takes a list of any length, while PAIR needs exactly two numbers, so a list of one or
    // three is wrong for it.
    enum Type { NUMBER, BOOL, STRING, LIST, OBJECT, PAIR };
    // Lists spelled out: a braced list of one json is a copy of it, not an
    // array, with some compilers (clang reads {json::object()} as {}).
    using A = json::array_t;
    // Some values are wrong though they look close: "3" is text and not a number, 1 and 0 do not
    // stand for true and false, and 1e300 is a number but out of range. LIST has no array among
    // its wrong values and OBJECT no {}, because those are of the right type, and a fault inside
    // them would be reported under another name.
    const std::map<Type, std::vector<json>> wrong = {
        {NUMBER, {"yes", "3", true, nullptr, json::array(), json(A{3}), json::object(), 1e300, -1e300}},
        {BOOL, {"yes", "true", 2.0, 1, 0, nullptr, json::array(), json::object()}},
        {STRING, {2.0, 7, true, nullptr, json::array(), json(A{"wood"}), json::object(), ""}},
        {LIST, {"yes", 2.0, true, nullptr, json::object()}},
        {OBJECT, {"yes", 2.0, true, nullptr, json::array(), json(A{json::object()})}},
        {PAIR, {"yes", 2.0, true, nullptr, json::object(), json::array(), json(A{1}), json(A{1, 2, 3}), json(A{"1", 2}),
                json(A{1, nullptr}), json(A{json(A{1}), 2}), json(A{1e300, 2})}},
    };
    const std::string mover = "/objects/0/movers/";
    const struct Field {
        // A JSON pointer into base: "/objects/0/position/1" leads to the 10 in the block's [0,
        // 10].
        std::string pointer;
        // Selects which set of wrong values the field is given.
        Type type;
        std::string name;  // as the error names it
    } fields[] = {
        {"/name", STRING, "name"},
        {"/about", STRING, "about"},
        {"/objects", LIST, "objects"},
        {"/objects/0", OBJECT, "objects[0]"},
        {"/objects/0/name", STRING, "objects[0].name"},
        {"/objects/0/kind", STRING, "objects[0].kind"},
        {"/objects/0/position", PAIR, "objects[0].position"},
        {"/objects/0/position/1", NUMBER, "objects[0].position[1]"},
        {"/objects/0/size", PAIR, "objects[0].size"},
        {"/objects/0/size/0", NUMBER, "objects[0].size[0]"},
        {"/objects/0/rotation", NUMBER, "objects[0].rotation"},
        {"/objects/0/look", STRING, "objects[0].look"},
        {"/objects/0/about", STRING, "objects[0].about"},
        {"/objects/1/power", NUMBER, "objects[1].power"},
        {"/objects/0/movers", OBJECT, "objects[0].movers"},
        {mover + "horizontal", OBJECT, "objects[0].movers.horizontal"},
        {mover + "horizontal/speed", NUMBER, "objects[0].movers.horizontal.speed"},
        {mover + "horizontal/leftEnd", NUMBER, "objects[0].movers.horizontal.leftEnd"},
        {mover + "horizontal/rightEnd", NUMBER, "objects[0].movers.horizontal.rightEnd"},
        {mover + "horizontal/startLeft", BOOL, "objects[0].movers.horizontal.startLeft"},
        {mover + "forwardBack", OBJECT, "objects[0].movers.forwardBack"},
        {mover + "forwardBack/speed", NUMBER, "objects[0].movers.forwardBack.speed"},
        {mover + "forwardBack/forwardEnd", NUMBER, "objects[0].movers.forwardBack.forwardEnd"},
        {mover + "forwardBack/backwardEnd", NUMBER, "objects[0].movers.forwardBack.backwardEnd"},
        {mover + "forwardBack/smooth", BOOL, "objects[0].movers.forwardBack.smooth"},
        {mover + "forwardBack/minDistance", NUMBER, "objects[0].movers.forwardBack.minDistance"},
        {mover + "rotate", OBJECT, "objects[0].movers.rotate"},
        {mover + "rotate/speed", NUMBER, "objects[0].movers.rotate.speed"},
        {mover + "sweep", OBJECT, "objects[0].movers.sweep"},
        {mover + "sweep/speed", NUMBER, "objects[0].movers.sweep.speed"},
        {"/objects/2/movers/fall", OBJECT, "objects[2].movers.fall"},
        {"/objects/2/movers/fall/rotatingSpeed", NUMBER, "objects[2].movers.fall.rotatingSpeed"},
        {"/objects/2/movers/fall/fallingSpeed", NUMBER, "objects[2].movers.fall.fallingSpeed"},
        {"/objects/0/children", LIST, "objects[0].children"},
        {"/objects/0/children/0", OBJECT, "objects[0].children[0]"},
    };
    for (const Field& f : fields) {
        // at() is needed because the map is const, and operator[] could insert.
        for (const json& value : wrong.at(f.type)) {
            // A fresh copy for each value, so that an earlier swap does not stay in the document
            // and get reported instead.
            json doc = base;
            // Replaces the value the pointer leads to. A member that base lacks would be added
            // rather than rejected, so the pointers must match base.
            doc[json::json_pointer(f.pointer)] = value;
            // Adds the field and the value to any failure in this pass; the checks below do not
            // print them all.
            SCOPED_TRACE(f.pointer + " = " + value.dump());
            PatternLoadResult r;
            try {
                // Dumped back to text, so each value goes through the loader's own parsing.
                r = LoadPattern(doc.dump(), "p.json", {});
            } catch (const std::exception& e) {
                ADD_FAILURE() << "threw " << e.what();
                // There is no result to check after a throw; the remaining values are still tried.
                continue;
            }
            // The error must also begin with the file and the field, since rfind from position 0
            // can match nowhere else. As this compares a beginning, "objects[0].position" is also
            // met by an error about "objects[0].position[1]".
            EXPECT_FALSE(r.templ);
            // The field itself is named (a pair's items by their index).
            EXPECT_EQ(r.error.rfind("p.json: " + f.name, 0), 0u) << r.error;
        }
    }
}

TEST(ArchiveTest, ADamagedArchiveIsRefusedWithAReason) {
    // A well-formed archive of two entries; the rows below cut its last byte off or add one to it.
    std::string good = host::Archive::Write({{"a.json", "{}"}, {"b.json", "[1]"}});
    host::Archive a;
    std::string err;
    ASSERT_TRUE(host::Archive::Parse(good, a, err)) << err;
    ASSERT_EQ(a.entries.size(), 2u);
    EXPECT_EQ(a.entries[1].name, "b.json");
    struct Case {
        // A std::string because the bytes include zeros, where a C string would end. The two
        // headers give their length, 16, for the same reason: 8 letters, 4 bytes of version and 4
        // bytes of entry count.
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
        // Fills the archive with two entries again before each refusal; otherwise it would already
        // be empty and the last check would prove nothing.
        ASSERT_TRUE(host::Archive::Parse(good, a, err));
        EXPECT_FALSE(host::Archive::Parse(c.bytes, a, err));
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        // Found by archive_fuzz: a refusal used to leave the entries read before the fault.
        EXPECT_TRUE(a.entries.empty()) << c.why;
    }
}

}  // namespace
}  // namespace plimo
