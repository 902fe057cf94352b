// The save file: the writer against files .NET's BinaryFormatter wrote for the
// same graphs (tests/fixtures), the reader against other conforming encodings
// of the graph and against damaged files, the sanitiser, and the file
// rotation with its backup.
//
// Set PLIMO_SAVE_CORPUS_DIR to a folder to have the encoded variants and the
// damaged files written there as seeds for fuzz/save_reader_fuzz.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "progression/SaveFile.h"
#include "support/Watchdog.h"

namespace plimo {
namespace {

namespace fs = std::filesystem;

// Checks the save code from its bytes up to its files. WritePlayerData is compared with stored
// fixtures and with Encode, a second encoder built on Nrbf, and ReadPlayerData is given other
// encodings of the same graphs as well as damaged ones. SanitisePlayerData is tested on graphs in
// memory. The disk tests then save and load real files in a folder of their own, with obstacles
// under the save's names, leftovers of a crash and a process killed in the middle of a save.
// Loading goes from the file through the reader to the sanitiser, so the disk tests lean on what
// the earlier ones establish.
const fs::path FIXTURES = fs::path(__FILE__).parent_path().parent_path() / "fixtures";

// A file that cannot be opened gives an empty vector and no error, so comparisons with it fail on
// the contents. Tests that need a clear message check for empty first.
std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Does nothing unless the variable is set and not empty. The folder has to exist already, since
// WriteBytes creates none.
void KeepForCorpus(const std::string& name, const std::vector<uint8_t>& bytes) {
    const char* dir = std::getenv("PLIMO_SAVE_CORPUS_DIR");
    if (dir && *dir) WriteBytes(fs::path(dir) / (name + ".save"), bytes);
}

// Pads to two digits, so 3 gives "frog_03". Names of the 28 skins are thus all 7 bytes long, which
// the byte patterns in Damages count on.
std::string SkinName(int idx) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "frog_%02d", idx);
    return buf;
}

// The graphs tools/savefile-reference/SaveReference.cs builds: `count` skins
// numbered round the 28, every third with a custom trail.
PlayerData Inventory(int count, int32_t stage = 5, int32_t coin = 300) {
    PlayerData d;
    d.currStage = stage;
    d.currCoin = coin;
    // The index starts again after 27, so entry 28 is skin 0 once more and large counts hold
    // repeated skins. Entries 1, 4, 7 and so on get the custom trail.
    for (int i = 0; i < count; ++i) d.currSkinData.push_back({i % 28, SkinName(i % 28), i % 3 == 1});
    return d;
}

// Must stay equal to what playerData.save holds. Damages also edits the bytes of this graph by
// pattern, so a change to the number of skins shifts the object ids and lengths it searches for.
PlayerData FixtureData() {
    PlayerData d;
    d.currStage = 37;
    d.currCoin = 1250;
    for (int idx : {0, 3, 7, 12, 25}) d.currSkinData.push_back({idx, SkinName(idx), idx == 12});
    return d;
}

// A refused read is recorded as a failure but does not stop the test; the caller still gets
// whatever is in d and goes on to compare it.
PlayerData Read(const std::vector<uint8_t>& bytes, std::string& error) {
    PlayerData d;
    d.currStage = -777;  // nothing of this may survive a successful read
    EXPECT_TRUE(ReadPlayerData(bytes.data(), bytes.size(), d, error)) << error;
    return d;
}

// ---- An encoder of our own, record by record -------------------------------
// Written apart from the game's writer so that the two check each other, and
// able to encode the same graph in the other ways the format allows.

constexpr const char* LIBRARY = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr const char* LIST_NAME =
    "System.Collections.Generic.List`1[[TempSkinData, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";

// Collects the bytes of a save in b. Each method appends one value or record and returns the
// builder, so a chain of calls reads in file order. Nothing is checked here, which lets tests also
// build graphs that the reader has to refuse.
struct Nrbf {
    std::vector<uint8_t> b;
    Nrbf& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Nrbf& I32(int32_t v) {
        // Lowest byte first, whatever the machine's own order. The cast to unsigned makes the
        // shift well defined for negative values: 300 becomes 2C 01 00 00 and -1 becomes four FF
        // bytes.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Nrbf& Str(const std::string& s) {
        size_t n = s.size();
        do {
            // The length goes out seven bits at a time, lowest first, with the top bit set while
            // more follow: 200 becomes C8 01. The loop runs at least once, so an empty string
            // still gets its single zero byte.
            uint8_t c = n & 0x7F;
            n >>= 7;
            U8(n ? c | 0x80 : c);
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // One type byte and four integers, 17 bytes in all: the root's id, a header id of -1, and
    // format version 1.0. Damages cuts and patches the file at these offsets.
    Nrbf& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Nrbf& Library(int32_t id, const std::string& name = LIBRARY) { return U8(12).I32(id).Str(name); }
    Nrbf& Ref(int32_t id) { return U8(9).I32(id); }
    Nrbf& String(int32_t id, const std::string& s) { return U8(6).I32(id).Str(s); }
    Nrbf& End() { return U8(11); }
    template <class F>
    Nrbf& Do(F f) {
        // Lets a function that writes to this same builder take its turn in the middle of a chain,
        // as Encode does to put the list right after the reference to it.
        f();
        return *this;
    }
    // Class records up to their values.
    Nrbf& PlayerDataClass(int32_t id, int32_t lib) {
        // The record gives the member names first, then one type byte for each member, and only
        // then the details some types need: Int32 for the two numbers and the class name for the
        // list. The library id closes it, and the values follow separately.
        U8(5).I32(id).Str("PlayerData").I32(3).Str("currStage").Str("currCoin").Str("currSkinData");
        return U8(0).U8(0).U8(3).U8(8).U8(8).Str(LIST_NAME).I32(lib);
    }
    Nrbf& ListClass(int32_t id, int32_t lib, int32_t coreLib = 0) {
        // Without a core library the List is a system class, record 4, which carries no library id
        // of its own. With one it becomes record 5 and the id is added at the end. The library
        // given for the _items element type is written either way.
        U8(coreLib ? 5 : 4).I32(id).Str(LIST_NAME).I32(3).Str("_items").Str("_size").Str("_version");
        U8(4).U8(0).U8(0).Str("TempSkinData[]").I32(lib).U8(8).U8(8);
        return coreLib ? I32(coreLib) : *this;
    }
    Nrbf& SkinClass(int32_t id, int32_t lib) {
        // The string member has no detail after its type byte, so only Int32 and Boolean follow
        // for the three members.
        U8(5).I32(id).Str("TempSkinData").I32(3).Str("skinIdx").Str("skinName").Str("hasCustomTrail");
        return U8(0).U8(1).U8(0).U8(8).U8(1).I32(lib);
    }
    // Names an earlier class record whose members and types apply again, so only the values have
    // to follow. The reader must have met that record already.
    Nrbf& ClassWithId(int32_t id, int32_t metadata) { return U8(1).I32(id).I32(metadata); }
    Nrbf& SkinArray(int32_t id, int32_t length, int32_t lib) {
        // A one-dimensional array with its element class and library spelled out. The elements
        // follow as separate records, and a run of nulls counts as several of them.
        return U8(7).I32(id).U8(0).I32(1).I32(length).U8(4).Str("TempSkinData").I32(lib);
    }
    Nrbf& ObjectArray(int32_t id, int32_t length) { return U8(16).I32(id).I32(length); }
    Nrbf& Nulls(int32_t n) {  // one run, the way BinaryFormatter writes it
        // The shortest record for each run: one byte for a single null, two bytes up to 255, and
        // five from 256 on. Three spare slots become 13 3, and 256 become 14 00 01 00 00.
        if (n == 1) return U8(10);
        if (n < 256) return U8(13).U8(static_cast<uint8_t>(n));
        return U8(14).I32(n);
    }
};

// Picks one of the layouts the format allows for the same graph. The defaults give the layout
// BinaryFormatter writes, which the round-trip tests compare byte for byte; each setting departs
// from it in one respect.
struct Style {
    bool fullSkinRecords = false;  // every TempSkinData as ClassWithMembersAndTypes
    enum Padding { RUNS, NONE, SINGLE_NULLS, MULTIPLE } padding = RUNS;
    bool objectArray = false;      // _items as ArraySingleObject
    bool inlineObjects = false;    // the list and the skins written where they are referenced
    bool listWithCoreLibrary = false;  // the List with an explicit mscorlib BinaryLibrary
    bool sharedNames = false;      // an equal name as a MemberReference to the first string
    bool stringsLast = false;      // names as records after everything else, referenced before
    bool skinsFirst = false;       // the skins before the objects that refer to them
    int32_t capacity = -1;         // the array's length; -1: what List's growth gives
};

// Doubles from 4 until the entries fit. Five entries get 8 slots, 257 get 512 and so leave 255
// spare, and 768 get 1024 and leave 256. The spare slots decide which null record is written.
int32_t Capacity(size_t n) {
    if (n == 0) return 0;
    int32_t c = 4;
    while (static_cast<size_t>(c) < n) c *= 2;
    return c;
}

// Ids are handed out in a fixed order: 1 the player, 2 the library, 3 the list, 4 the array, then
// the skins from 5 and their names after them. With five skins the names start at 10. References
// can therefore be written before the objects they point to.
std::vector<uint8_t> Encode(const PlayerData& d, const Style& s = {}) {
    const int32_t n = static_cast<int32_t>(d.currSkinData.size());
    // A capacity set by the style wins; otherwise no padding means exactly one slot for each
    // entry, and the remaining styles take the size a growing List would have reached.
    const int32_t cap = s.capacity >= 0 ? s.capacity : s.padding == Style::NONE ? n : Capacity(d.currSkinData.size());
    const int32_t LIB = 2, CORE = 30;
    Nrbf w;
    w.Header().Library(LIB);
    if (s.listWithCoreLibrary) w.Library(CORE, "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
    // String ids follow the skins'; a shared name takes the first one's.
    std::vector<int32_t> nameIds;
    std::vector<bool> nameWritten(n, false);
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = 5 + n + i;
        // An equal earlier name passes on its id. If several match, they already share the first
        // one's id, so it does not matter that the loop runs on to the last match.
        if (s.sharedNames)
            for (int32_t j = 0; j < i; ++j)
                if (d.currSkinData[j].skinName == d.currSkinData[i].skinName) id = nameIds[j];
        nameIds.push_back(id);
    }
    auto skin = [&](int32_t i) {
        // The first skin is written with its full class record under id 5, and the later ones
        // refer to that id for their layout unless the style asks for full records throughout.
        const TempSkinData& t = d.currSkinData[i];
        if (i == 0 || s.fullSkinRecords) w.SkinClass(5 + i, LIB);
        else w.ClassWithId(5 + i, 5);
        w.I32(t.skinIdx);
        // Only the skin whose name kept its own id owns the string. The others write a reference,
        // as does the owner too when the strings are to come last.
        bool first = nameIds[i] == 5 + n + i;
        if (s.stringsLast || !first) w.Ref(nameIds[i]);
        else w.String(nameIds[i], t.skinName);
        w.U8(t.hasCustomTrail);
    };
    auto elements = [&] {
        for (int32_t i = 0; i < n; ++i) {
            if (s.inlineObjects) skin(i);
            else w.Ref(5 + i);
        }
        // What is left of the array has to be filled with nulls, as one run, as single records, or
        // as the long form even for a short run. Nothing is written when no slot is left, because
        // the reader refuses a run of 0.
        int32_t rest = cap - n;
        if (s.padding == Style::SINGLE_NULLS) for (int32_t i = 0; i < rest; ++i) w.Nulls(1);
        else if (s.padding == Style::MULTIPLE && rest > 0) w.U8(14).I32(rest);
        else if (rest > 0) w.Nulls(rest);
    };
    auto array = [&] {
        if (s.objectArray) w.ObjectArray(4, cap);
        else w.SkinArray(4, cap, LIB);
        elements();
    };
    // _size and _version are both the entry count, since adding entries one by one to a new List
    // raises its version once for each.
    auto list = [&] { w.ListClass(3, LIB, s.listWithCoreLibrary ? CORE : 0).Ref(4).I32(n).I32(n); };
    // Written ahead of the player, the skins come before anything refers to them. Inline skins are
    // left out here and further down, as the array's own slots already hold them.
    if (s.skinsFirst && !s.inlineObjects)
        for (int32_t i = 0; i < n; ++i) skin(i);
    w.PlayerDataClass(1, LIB).I32(d.currStage).I32(d.currCoin);
    // Inline, the list record stands where the member's value belongs; otherwise a reference goes
    // there and the list follows once the player record is complete.
    if (s.inlineObjects) list();
    else w.Ref(3).Do(list);
    array();  // an array is never written in a member's place
    if (!s.skinsFirst && !s.inlineObjects)
        for (int32_t i = 0; i < n; ++i) skin(i);
    if (s.stringsLast)
        for (int32_t i = 0; i < n; ++i)
            if (nameIds[i] == 5 + n + i) w.String(nameIds[i], d.currSkinData[i].skinName);
    w.End();
    return w.b;
}

// ---- The writer -----------------------------------------------------------

TEST(SaveFileFixture, ReadsToTheInventoryItHolds) {
    std::vector<uint8_t> bytes = ReadBytes(FIXTURES / "playerData.save");
    // An absent fixture stops the test here with its path, before the reader is blamed for an
    // empty input.
    ASSERT_FALSE(bytes.empty()) << "missing " << (FIXTURES / "playerData.save");
    std::string error;
    PlayerData d = Read(bytes, error);
    EXPECT_EQ(d.currStage, 37);
    EXPECT_EQ(d.currCoin, 1250);
    ASSERT_EQ(d.currSkinData.size(), 5u);
    const int idx[] = {0, 3, 7, 12, 25};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(d.currSkinData[i].skinIdx, idx[i]);
        EXPECT_EQ(d.currSkinData[i].skinName, SkinName(idx[i]));
        EXPECT_EQ(d.currSkinData[i].hasCustomTrail, idx[i] == 12);
    }
}

TEST(SaveFileFixture, WriterReproducesItByteForByte) {
    std::vector<uint8_t> fixture = ReadBytes(FIXTURES / "playerData.save");
    std::vector<uint8_t> ours = WritePlayerData(FixtureData());
    // The lengths are compared first so that the loop cannot run past the shorter one. The loop
    // then stops at the first difference and names its offset, which is easier to place in the
    // format than two dumps.
    ASSERT_EQ(ours.size(), fixture.size());
    for (size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], fixture[i]) << "first difference at byte " << i;
}

struct RoundTrip {
    const char* name;
    PlayerData data;
    const char* reference;  // a file BinaryFormatter wrote for this graph, or null
};

// The second name mixes characters of two, three and four bytes in UTF-8, so the length prefix has
// to count bytes and not characters. The third is empty, and the coins are below zero.
PlayerData Named() {
    PlayerData d;
    d.currStage = 2;
    d.currCoin = -40;
    // A name of 200 bytes takes a two-byte length prefix.
    d.currSkinData = {{1, std::string(200, 'x'), false},
                      {2, "grenouille \u00e9t\u00e9 \u9752\u86d9 \U0001F438", true},
                      {3, "", false}};
    return d;
}

// The largest stage and the smallest coin count fill all four bytes of their fields, so a slip in
// sign or byte order cannot hide.
PlayerData Extremes() { return Inventory(2, INT32_MAX, INT32_MIN); }

PlayerData LongName() {
    PlayerData d;
    // 20000 is written as A0 9C 01.
    d.currSkinData = {{4, std::string(20000, 'n'), true}};  // three length bytes
    return d;
}

class SaveFileRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Three sources have to agree on the bytes: the game's writer, Encode, and the stored file where
// the case has one. The last two cases have none and rely on Encode alone. Reading the bytes back
// afterwards covers the reader on the same graphs.
TEST_P(SaveFileRoundTrip, WritesWhatBinaryFormatterWritesAndReadsItBack) {
    const RoundTrip& c = GetParam();
    std::vector<uint8_t> bytes = WritePlayerData(c.data);
    // The encoder above, written from the format rather than from the writer.
    EXPECT_EQ(bytes, Encode(c.data));
    if (c.reference) {
        EXPECT_EQ(bytes, ReadBytes(FIXTURES / "savefile" / c.reference));
    }
    std::string error;
    EXPECT_EQ(Read(bytes, error), c.data);
    KeepForCorpus(std::string("roundtrip_") + c.name, bytes);
}

// The counts are chosen for the spare slots they leave: four fill the array exactly, so no null
// record follows, five leave three, and 27 leave five.
INSTANTIATE_TEST_SUITE_P(SaveFileGraphs, SaveFileRoundTrip,
    ::testing::Values(RoundTrip{"empty", Inventory(0), "count0.save"},
                      RoundTrip{"one", Inventory(1), "count1.save"},
                      RoundTrip{"four", Inventory(4), "count4.save"},
                      RoundTrip{"five", Inventory(5), "count5.save"},
                      RoundTrip{"seven", Inventory(7), "count7.save"},  // one spare slot: a lone ObjectNull
                      RoundTrip{"twentySeven", Inventory(27), "count27.save"},
                      RoundTrip{"allSkins", Inventory(28), "count28.save"},
                      // 255 spare slots, the most ObjectNullMultiple256 holds, and 256.
                      RoundTrip{"twoHundredFiftySeven", Inventory(257), "count257.save"},
                      RoundTrip{"sevenHundredSixtyEight", Inventory(768), "count768.save"},
                      RoundTrip{"names", Named(), "names.save"},
                      RoundTrip{"extremes", Extremes(), "extremes.save"},
                      RoundTrip{"longName", LongName(), nullptr},
                      RoundTrip{"newPlayer", PlayerData{}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFileRoundTrip, IgnoresWhatALongerEarlierSaveLeftBehind) {
    std::vector<uint8_t> longer = WritePlayerData(Inventory(28));
    std::vector<uint8_t> bytes = WritePlayerData(FixtureData());
    ASSERT_LT(bytes.size(), longer.size());
    // Lays the short save over the start of the long one, as a write in place without cutting the
    // file would. The reader has to stop at MessageEnd and leave the rest alone.
    bytes.insert(bytes.end(), longer.begin() + static_cast<long>(bytes.size()), longer.end());
    std::string error;
    EXPECT_EQ(Read(bytes, error), FixtureData());
    KeepForCorpus("trailing", bytes);
}

TEST(SaveFileRoundTrip, EqualNamesAreWrittenAsSeparateStrings) {
    // BinaryFormatter shares a string only when it is the same instance,
    // which names the game built one by one never are.
    PlayerData d;
    d.currSkinData = {{4, "frog_04", false}, {5, "frog_04", false}};
    std::vector<uint8_t> bytes = WritePlayerData(d);
    Style shared;
    shared.sharedNames = true;
    EXPECT_EQ(bytes, Encode(d));
    // With sharing, the second name would be a 5-byte reference in place of a 13-byte string
    // record, so the two encodings have to differ.
    EXPECT_NE(bytes, Encode(d, shared));
}

// ---- Other conforming encodings -------------------------------------------

struct Variant {
    const char* name;
    PlayerData data;
    Style style;
};

// Lets a case in the table change just the settings it is about. The parameter is a plain function
// pointer, so the lambdas given to it cannot capture anything.
Style With(void (*set)(Style&)) {
    Style s;
    set(s);
    return s;
}

PlayerData SharedNames() {
    PlayerData d = Inventory(3);
    // The third skin takes the first one's name while its index stays 2, so a reader that tied
    // names to indices would be caught.
    d.currSkinData[2].skinName = d.currSkinData[0].skinName;
    return d;
}

class SaveFileVariant : public ::testing::TestWithParam<Variant> {};

TEST_P(SaveFileVariant, ReadsToTheSameGraph) {
    const Variant& c = GetParam();
    std::vector<uint8_t> bytes = Encode(c.data, c.style);
    KeepForCorpus(std::string("variant_") + c.name, bytes);
    std::string error;
    // Compares graphs and not bytes, since these encodings are meant to differ from what the
    // writer would produce.
    EXPECT_EQ(Read(bytes, error), c.data);
}

// A capacity of 300 leaves 295 spare slots after five skins, which takes the long null record. An
// empty list with capacity 4 has an array of nothing but nulls and must still read as no skins.
INSTANTIATE_TEST_SUITE_P(SaveFileEncodings, SaveFileVariant,
    ::testing::Values(
        Variant{"allFullClassRecords", FixtureData(), With([](Style& s) { s.fullSkinRecords = true; })},
        Variant{"sharedStringByReference", SharedNames(), With([](Style& s) { s.sharedNames = true; })},
        Variant{"noPaddingNulls", FixtureData(), With([](Style& s) { s.padding = Style::NONE; })},
        Variant{"singleObjectNulls", Inventory(27), With([](Style& s) { s.padding = Style::SINGLE_NULLS; })},
        Variant{"objectNullMultiple", FixtureData(), With([](Style& s) { s.padding = Style::MULTIPLE; })},
        Variant{"arraySingleObject", FixtureData(), With([](Style& s) { s.objectArray = true; })},
        Variant{"objectsInline", FixtureData(), With([](Style& s) { s.inlineObjects = true; })},
        Variant{"inlineFullRecords", Inventory(6), With([](Style& s) {
                    s.inlineObjects = true;
                    s.fullSkinRecords = true;
                    s.objectArray = true;
                })},
        Variant{"listWithCoreLibrary", FixtureData(), With([](Style& s) { s.listWithCoreLibrary = true; })},
        Variant{"stringsAfterTheirReferences", FixtureData(), With([](Style& s) { s.stringsLast = true; })},
        Variant{"skinsBeforeTheirArray", FixtureData(), With([](Style& s) { s.skinsFirst = true; })},
        Variant{"largerCapacity", FixtureData(), With([](Style& s) { s.capacity = 300; })},
        Variant{"emptyWithCapacity", Inventory(0), With([](Style& s) { s.capacity = 4; })}),
    [](const auto& info) { return std::string(info.param.name); });

// Graphs our writer never makes but .NET would read without complaint.
struct Oddity {
    const char* name;
    std::vector<uint8_t> bytes;
    PlayerData expected;
};

// Writes everything up to the player's last member and closes the file. The callback supplies that
// member's value and whatever objects it refers to. The default stage and coins match the expected
// graph called nine.
std::vector<uint8_t> PlayerWithList(const std::function<void(Nrbf&)>& list, int32_t stage = 9, int32_t coin = 8) {
    Nrbf w;
    w.Header().Library(2).PlayerDataClass(1, 2).I32(stage).I32(coin);
    list(w);
    return w.End().b;
}

std::vector<Oddity> Oddities() {
    PlayerData nine;
    nine.currStage = 9;
    nine.currCoin = 8;
    // A null name reads as an empty one. The case with the other library version writes an empty
    // name and so expects the same graph.
    PlayerData unnamed = nine;
    unnamed.currSkinData = {{6, "", true}};
    PlayerData twice = nine;
    // One skin object referred to from two slots yields two entries. Dropping the repeat is left
    // to the sanitiser.
    twice.currSkinData = {{6, "frog_06", false}, {6, "frog_06", false}};
    PlayerData shorter = nine;
    shorter.currSkinData = {{6, "frog_06", false}};
    PlayerData reordered;
    reordered.currStage = 12;
    reordered.currCoin = 34;
    // Types and values follow the order of the names, so the null list comes first, then 34 coins,
    // then stage 12. Values have to be matched to members by name and not by position.
    Nrbf members;  // PlayerData's members in another order than ours
    members.Header().Library(2).U8(5).I32(1).Str("PlayerData").I32(3).Str("currSkinData").Str("currCoin").Str("currStage");
    members.U8(3).U8(0).U8(0).Str(LIST_NAME).U8(8).U8(8).I32(2).U8(10).I32(34).I32(12).End();
    Nrbf otherLibrary;  // our library at another version, declared just before the skin needs it
    // Library 7 is declared between the array and the skin, so library records have to be taken
    // among the objects too. The class is accepted although its library version differs from the
    // one the player uses.
    otherLibrary.Header().Library(2).PlayerDataClass(1, 2).I32(9).I32(8).Ref(3);
    otherLibrary.ListClass(3, 2).Ref(4).I32(1).I32(1).ObjectArray(4, 1);
    otherLibrary.Library(7, "Assembly-CSharp, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    otherLibrary.SkinClass(5, 7).I32(6).String(6, "").U8(1).End();
    return {
        {"nullList", PlayerWithList([](Nrbf& w) { w.U8(10); }), nine},
        {"nullArrayOfAnEmptyList", PlayerWithList([](Nrbf& w) { w.Ref(3).ListClass(3, 2).U8(10).I32(0).I32(7); }), nine},
        {"nullName", PlayerWithList([](Nrbf& w) {
             w.Ref(3).ListClass(3, 2).Ref(4).I32(1).I32(1).SkinArray(4, 1, 2).Ref(5);
             w.SkinClass(5, 2).I32(6).U8(10).U8(1);
         }), unnamed},
        {"oneSkinTwice", PlayerWithList([](Nrbf& w) {
             w.Ref(3).ListClass(3, 2).Ref(4).I32(2).I32(2).SkinArray(4, 4, 2).Ref(5).Ref(5).Nulls(2);
             w.SkinClass(5, 2).I32(6).String(6, "frog_06").U8(0);
         }), twice},
        {"staleSlotPastSize", PlayerWithList([](Nrbf& w) {
             // RemoveAt clears the slot, but a writer that did not is still read.
             w.Ref(3).ListClass(3, 2).Ref(4).I32(1).I32(5).SkinArray(4, 4, 2).Ref(5).Ref(5).Nulls(2);
             w.SkinClass(5, 2).I32(6).String(6, "frog_06").U8(0);
         }), shorter},
        {"membersInAnotherOrder", members.b, reordered},
        {"libraryAnotherVersionDeclaredLate", otherLibrary.b, unnamed},
    };
}

TEST(SaveFileVariant, ReadsGraphsOurWriterNeverMakes) {
    for (const Oddity& c : Oddities()) {
        SCOPED_TRACE(c.name);
        KeepForCorpus(std::string("oddity_") + c.name, c.bytes);
        std::string error;
        EXPECT_EQ(Read(c.bytes, error), c.expected);
    }
}

// ---- Damaged files ---------------------------------------------------------

std::vector<uint8_t> Replace(std::vector<uint8_t> b, const std::vector<uint8_t>& from, const std::vector<uint8_t>& to,
                             int occurrence = 0) {
    // Finds the wanted match, counted from 0, and puts the new bytes in its place; the two may
    // differ in length. A pattern that is not there fails the test, so a table entry cannot
    // silently test undamaged bytes.
    auto it = b.begin();
    for (int k = 0;; ++k) {
        it = std::search(it, b.end(), from.begin(), from.end());
        if (it == b.end()) {
            ADD_FAILURE() << "pattern not found";
            return b;
        }
        if (k == occurrence) break;
        // Moves on by one byte and not by the pattern's length, so overlapping matches count, and
        // the same match is not found again.
        ++it;
    }
    // Erasing and inserting both invalidate iterators, so the position is taken from what erase
    // returns.
    it = b.erase(it, it + static_cast<long>(from.size()));
    b.insert(it, to.begin(), to.end());
    return b;
}

// A literal passed here ends at its first zero byte, so patterns that contain zeros are written as
// number lists instead.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The error text must occur in the reader's message, so each case checks that the refusal came for
// the intended reason and not merely that one came.
struct Damage {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;  // what the message must say
};

std::vector<Damage> Damages() {
    const std::vector<uint8_t> good = WritePlayerData(FixtureData());
    // These patterns rest on the writer's id order for five skins: 3 is the list, 4 the array, 5
    // to 9 the skins and 10 to 14 their names. That is how the cases below can point a reference
    // at an object of the wrong kind, such as 10 for a string where a list is expected.
    const std::vector<uint8_t> listRef = {9, 3, 0, 0, 0};
    const std::vector<uint8_t> itemsRef = {9, 4, 0, 0, 0};
    const std::vector<uint8_t> firstSkinRef = {9, 5, 0, 0, 0};
    // Id 6 with the layout of object 5. Changing the second number to 10 points at a string, and
    // to 7 at a record that comes later; neither is an earlier class.
    const std::vector<uint8_t> secondSkin = {1, 6, 0, 0, 0, 5, 0, 0, 0};
    // The last four bytes are the length, 8 slots for five skins. The cases change them to
    // 2147483647 and to -1, or change the rank before them.
    const std::vector<uint8_t> arrayHead = {7, 4, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0};
    // Raising _size to 6 reaches the first null slot, and raising it to 9 passes the 8 slots of
    // the array, so the two give different messages.
    const std::vector<uint8_t> sizes = {5, 0, 0, 0, 5, 0, 0, 0};  // the list's _size and _version
    // The literal is split because f is a hexadecimal digit and would otherwise be read as part of
    // the \x07 escape.
    const std::vector<uint8_t> frog03 = Bytes("\x07" "frog_03");
    std::vector<uint8_t> grown = good;  // the library name claims more bytes than the file has
    // Byte 22 is the length of the library name, after the 17-byte header, the record type and the
    // id. With the three inserted bytes the prefix reads FF FF FF 07, a length of 16777215.
    grown[22] = 0xFF;
    grown.insert(grown.begin() + 23, {0xFF, 0xFF, 0x07});

    Nrbf deep;  // a PlayerData in place of the list, in place of the list, ...
    deep.Header().Library(2).PlayerDataClass(1, 2).I32(1).I32(0);
    // Each record is the last member of the one before it, so the depth grows by one for each and
    // nothing has to follow the innermost null. Twelve goes past the limit of 8.
    for (int i = 0; i < 12; ++i) deep.ClassWithId(10 + i, 1).I32(1).I32(0);
    deep.U8(10).End();

    Nrbf amplified;  // one long name, listed again and again: more than a file could hold
    amplified.Header().Library(2).PlayerDataClass(1, 2).I32(1).I32(0).Ref(3);
    // Three entries share one name of 400000 bytes, which makes 1200000 bytes once each entry has
    // its own. The limit thus has to count the names as listed, not as stored.
    amplified.ListClass(3, 2).Ref(4).I32(3).I32(3).SkinArray(4, 3, 2).Ref(5).Ref(5).Ref(5);
    amplified.SkinClass(5, 2).I32(0).String(6, std::string(400000, 'a')).U8(0).End();

    Nrbf inlineArray;  // the grammar allows a class in a member's place, but not an array
    inlineArray.Header().Library(2).PlayerDataClass(1, 2).I32(1).I32(0).Ref(3);
    inlineArray.ListClass(3, 2).SkinArray(4, 1, 2).Ref(5).I32(1).I32(1);
    inlineArray.SkinClass(5, 2).I32(0).String(6, "frog_00").U8(0).End();

    // In spareSlotToNothing _size drops to 4, so the dangling reference lies in a slot the list
    // does not use and is still refused, whereas a null there is fine. In hugeArrayLength the
    // expected message names MessageEnd and not the length: the claim of 2147483647 slots is not
    // refused as a number.
    return {
        {"empty", {}, "ends inside"},
        {"noHeader", std::vector<uint8_t>(good.begin() + 17, good.end()), "SerializationHeader"},
        {"headerOnly", std::vector<uint8_t>(good.begin(), good.begin() + 17), "no MessageEnd"},
        {"otherFormatVersion", Replace(good, {1, 0, 0, 0, 0, 0, 0, 0, 12}, {2, 0, 0, 0, 0, 0, 0, 0, 12}), "version 2.0"},
        {"classWithMembers", Replace(good, {5, 1, 0, 0, 0, 10}, {3, 1, 0, 0, 0, 10}), "ClassWithMembers)"},
        {"methodCall", Replace(good, listRef, {21, 3, 0, 0, 0}), "MethodCall"},
        {"memberPrimitiveTyped", Replace(good, listRef, {8, 8, 3, 0, 0, 0}), "MemberPrimitiveTyped"},
        {"unknownRecordType", Replace(good, secondSkin, {0x55}), "record type 85"},
        {"lengthPastTheEnd", grown, "more than the bytes left"},
        {"lengthPrefixTooLong", Replace(good, Bytes("\x0aPlayerData"), {0x8A, 0x80, 0x80, 0x80, 0x80, 0x01}),
         "bad length prefix"},
        {"hugeArrayLength", Replace(good, arrayHead, {7, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}),
         "MessageEnd"},
        {"negativeArrayLength", Replace(good, arrayHead, {7, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
         "array length -1"},
        {"nullRunPastTheArray", Replace(good, {13, 3}, {13, 4}), "slots are left"},
        {"emptyNullRun", Replace(good, {13, 3}, {13, 0, 13, 3}), "a run of 0 nulls"},
        {"nullRunInAClass", Replace(good, listRef, {13, 1}), "outside an array"},
        {"twoDimensions", Replace(good, arrayHead, {7, 4, 0, 0, 0, 2, 2, 0, 0, 0, 8, 0, 0, 0}), "single dimension"},
        {"arrayOfStrings", Replace(good, Bytes("\x04\x0cTempSkinData\x02"), Bytes("\x01\x02")), "member type 1"},
        {"unknownClass", Replace(good, Bytes("\x0aPlayerData"), Bytes("\x0aPlayerDatb")), "'PlayerDatb'"},
        {"unknownMember", Replace(good, Bytes("currCoin"), Bytes("currGems")), "no member 'currGems'"},
        {"memberTwice", Replace(good, Bytes("\x08" "currCoin"), Bytes("\x09" "currStage")), "appears twice"},
        {"fourMembers", Replace(good, {12, 'T', 'e', 'm', 'p', 'S', 'k', 'i', 'n', 'D', 'a', 't', 'a', 3, 0},
                                {12, 'T', 'e', 'm', 'p', 'S', 'k', 'i', 'n', 'D', 'a', 't', 'a', 4, 0}),
         "4 members"},
        {"coinsAsInt64", Replace(good, {0, 0, 3, 8, 8}, {0, 0, 3, 8, 9}), "primitive type 9"},
        {"coinsAsString", Replace(good, {0, 0, 3, 8, 8}, {0, 1, 3, 8}), "currCoin has the wrong type"},
        {"nameAsObject", Replace(good, {0, 1, 0, 8, 1}, {0, 2, 0, 8, 1}), "skinName has the wrong type"},
        {"listOfSomethingElse", Replace(good, Bytes("List`1[[TempSkinData"), Bytes("List`1[[TempSkinDatb"), 0),
         "expected a List of TempSkinData"},
        {"playerDataFromAnotherLibrary", Replace(good, Bytes("Assembly-CSharp, V"), Bytes("Assembly-CSharq, V"), 0),
         "not Assembly-CSharp"},
        {"unknownLibrary", Replace(good, {']', ']', 2, 0, 0, 0, 37}, {']', ']', 9, 0, 0, 0, 37}),
         "library id 9 has no BinaryLibrary record"},
        {"libraryTwice", Replace(good, {5, 1, 0, 0, 0, 10}, {12, 2, 0, 0, 0, 1, 'x', 5, 1, 0, 0, 0, 10}),
         "library id 2 is used twice"},
        {"booleanTwo", Replace(good, Bytes("frog_12\x01"), Bytes("frog_12\x02")), "boolean value 2"},
        {"nameNotUtf8", Replace(good, frog03, {7, 'f', 'r', 'o', 'g', '_', 0xC0, 0xB3}), "not valid UTF-8"},
        {"nameCutInsideACharacter",  // the byte after the name would complete it
         Replace(good, {7, 'f', 'r', 'o', 'g', '_', '0', '3', 0}, {7, 'f', 'r', 'o', 'g', '_', '0', 0xC3, 0xA9}),
         "not valid UTF-8"},
        {"nameWithASurrogate", Replace(good, frog03, {7, 'f', 'r', 'o', 'g', 0xED, 0xA0, 0x80}), "not valid UTF-8"},
        {"playerDataAsSystemClass", Replace(good, {5, 1, 0, 0, 0, 10}, {4, 1, 0, 0, 0, 10}), "written as a system class"},
        {"namesAddUpPastTheLimit", amplified.b, "names add up to more than"},
        {"referenceToNothing", Replace(good, firstSkinRef, {9, 99, 0, 0, 0}), "object 99, which is not in the file"},
        {"spareSlotToNothing", Replace(Replace(good, sizes, {4, 0, 0, 0, 5, 0, 0, 0}), {9, 9, 0, 0, 0}, {9, 99, 0, 0, 0}),
         "object 99, which is not in the file"},
        {"rootMissing", Replace(good, {0, 1, 0, 0, 0}, {0, 42, 0, 0, 0}), "root object 42"},
        {"rootIsASkin", Replace(good, {0, 1, 0, 0, 0}, {0, 5, 0, 0, 0}), "not a PlayerData"},
        {"listIsAString", Replace(good, listRef, {9, 10, 0, 0, 0}), "a string, not a List<TempSkinData>"},
        {"skinIsTheList", Replace(good, firstSkinRef, {9, 3, 0, 0, 0}), "refers back to object 3"},
        {"itemsAreTheList", Replace(good, itemsRef, listRef), "refers back to object 3"},
        {"listIsThePlayer", Replace(good, listRef, {9, 1, 0, 0, 0}), "refers back to object 1"},
        {"duplicateId", Replace(good, secondSkin, {1, 5, 0, 0, 0, 5, 0, 0, 0}), "object id 5 is used twice"},
        {"duplicateStringId", Replace(good, {6, 11, 0, 0, 0}, {6, 10, 0, 0, 0}), "object id 10 is used twice"},
        {"idZero", Replace(good, secondSkin, {1, 0, 0, 0, 0, 5, 0, 0, 0}), "object id 0"},
        {"metadataFromAString", Replace(good, secondSkin, {1, 6, 0, 0, 0, 10, 0, 0, 0}), "not an earlier class record"},
        {"metadataFromLater", Replace(good, secondSkin, {1, 6, 0, 0, 0, 7, 0, 0, 0}), "not an earlier class record"},
        {"sizePastTheArray", Replace(good, sizes, {9, 0, 0, 0, 5, 0, 0, 0}), "more than its array's 8 slots"},
        {"negativeSize", Replace(good, sizes, {0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0}), "_size is -1"},
        {"nullEntry", Replace(good, sizes, {6, 0, 0, 0, 6, 0, 0, 0}), "list entry 5 (of 6) is null"},
        {"nullEntryInside", Replace(good, {9, 7, 0, 0, 0}, {10}), "list entry 2 (of 5) is null"},
        {"nestedEndlessly", deep.b, "nested more than 8 deep"},
        {"arrayInsideAMember", inlineArray.b, "BinaryArray) inside a member value"},
    };
}

TEST(SaveFileDamaged, EachIsRefusedWithTheReasonAndWhere) {
    for (const Damage& c : Damages()) {
        SCOPED_TRACE(c.name);
        KeepForCorpus(std::string("damaged_") + c.name, c.bytes);
        PlayerData d = FixtureData();
        // A value found neither in the fixture nor in the damaged bytes, so the last check can
        // tell an untouched output from one that was partly filled.
        d.currCoin = 4242;
        std::string error;
        EXPECT_FALSE(ReadPlayerData(c.bytes.data(), c.bytes.size(), d, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // rfind with position 0 only matches at the start, so the message has to begin with the
        // offset.
        EXPECT_EQ(error.rfind("at byte ", 0), 0u) << error;
        EXPECT_EQ(d.currCoin, 4242) << "a refused read changed the output";
    }
}

TEST(SaveFileDamaged, EveryTruncationIsRefused) {
    // Every record boundary and every offset inside a record, of the
    // canonical layout and of one with everything written inline.
    Style inlined;
    inlined.inlineObjects = true;
    for (const auto& bytes : {WritePlayerData(FixtureData()), Encode(Inventory(6), inlined)}) {
        // Starts with no bytes at all and ends with just the last one missing. That last cut loses
        // only MessageEnd, so even a complete graph without its closing record is refused.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            PlayerData d;
            std::string error;
            ASSERT_FALSE(ReadPlayerData(bytes.data(), cut, d, error)) << "cut at " << cut;
            ASSERT_NE(error.find("at byte"), std::string::npos) << error;
        }
    }
}

TEST(SaveFileDamaged, RandomDamageNeverBreaksTheReader) {
    // Flipped bytes anywhere: each read either refuses with a reason or
    // yields a graph that writes and reads back to itself.
    const std::vector<uint8_t> good = WritePlayerData(Inventory(9));
    // The fixed seed gives the same 3000 damaged files on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> b = good;
        int flips = 1 + static_cast<int>(rng() % 4);
        // Between one and four places are overwritten. Two may coincide and a new byte may equal
        // the old one, so some rounds carry less damage than their count says.
        for (int k = 0; k < flips; ++k) b[rng() % b.size()] = static_cast<uint8_t>(rng());
        PlayerData d;
        std::string error;
        if (!ReadPlayerData(b.data(), b.size(), d, error)) {
            ++refused;
            ASSERT_FALSE(error.empty());
            continue;
        }
        // A read that succeeds need not match the original, as a changed coin byte is still a
        // valid save. What must hold is that the graph survives another write and read unchanged.
        std::vector<uint8_t> again = WritePlayerData(d);
        PlayerData back;
        ASSERT_TRUE(ReadPlayerData(again.data(), again.size(), back, error)) << error;
        ASSERT_EQ(back, d);
    }
    // Most flips land in names, ids and type information the reader checks.
    EXPECT_GT(refused, 1500);
}

// ---- The sanitiser ---------------------------------------------------------

struct Sanitise {
    // The notes must match in number and order: the stage comes first, then the entries by their
    // position before anything was dropped.
    const char* name;
    int32_t stage;
    std::vector<int32_t> skins;
    int32_t expectedStage;
    std::vector<int32_t> expectedSkins;
    std::vector<const char*> notes;  // one substring per note, in order
};

class SaveFileSanitise : public ::testing::TestWithParam<Sanitise> {};

TEST_P(SaveFileSanitise, DropsAndClampsWithANoteEach) {
    const Sanitise& c = GetParam();
    PlayerData d;
    d.currStage = c.stage;
    d.currCoin = -5;  // coins are the player's business, even below zero
    for (size_t i = 0; i < c.skins.size(); ++i)
        d.currSkinData.push_back({c.skins[i], "entry " + std::to_string(i), i % 2 == 0});
    std::vector<std::string> notes;
    // The names set above carry the original positions, which is how the checks below can tell
    // which of several equal skins was kept.
    SanitisePlayerData(d, notes);
    EXPECT_EQ(d.currStage, c.expectedStage);
    EXPECT_EQ(d.currCoin, -5);
    std::vector<int32_t> kept;
    for (const auto& s : d.currSkinData) kept.push_back(s.skinIdx);
    EXPECT_EQ(kept, c.expectedSkins);
    // The entries kept are the first of each skin, untouched.
    for (const auto& s : d.currSkinData) {
        // Looks up where the skin first stood in the input. For 3, 5, 3, 5, 3 the two entries kept
        // have to be called "entry 0" and "entry 1".
        size_t first = static_cast<size_t>(std::find(c.skins.begin(), c.skins.end(), s.skinIdx) - c.skins.begin());
        EXPECT_EQ(s.skinName, "entry " + std::to_string(first));
        EXPECT_EQ(s.hasCustomTrail, first % 2 == 0);
    }
    ASSERT_EQ(notes.size(), c.notes.size());
    for (size_t i = 0; i < notes.size(); ++i) EXPECT_NE(notes[i].find(c.notes[i]), std::string::npos) << notes[i];
}

// The limits are tried from both sides: 0 and 27 stay, -1 and 28 go. Stage 0 and negative stages
// become 1.
INSTANTIATE_TEST_SUITE_P(SaveFileCases, SaveFileSanitise,
    ::testing::Values(
        Sanitise{"clean", 4, {0, 27, 13}, 4, {0, 27, 13}, {}},
        Sanitise{"outOfRange", 4, {-1, 0, 28, 27, 1000}, 4, {0, 27},
                 {"entry 0 has skinIdx -1", "entry 2 has skinIdx 28", "entry 4 has skinIdx 1000"}},
        Sanitise{"duplicates", 4, {3, 5, 3, 5, 3}, 4, {3, 5},
                 {"entry 2 repeats skin 3", "entry 3 repeats skin 5", "entry 4 repeats skin 3"}},
        Sanitise{"stageZero", 0, {}, 1, {}, {"stage 0 counts as stage 1"}},
        Sanitise{"stageNegative", -30, {2}, 1, {2}, {"stage -30 counts as stage 1"}},
        Sanitise{"everything", INT32_MIN, {7, 99, 7}, 1, {7},
                 {"stage -2147483648", "entry 1 has skinIdx 99", "entry 2 repeats skin 7"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- On disk ---------------------------------------------------------------

std::string TestFolderName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A slash left in the name would make nested folders out of it.
    std::replace(name.begin(), name.end(), '/', '-');  // parameterised tests are "Name/Case"
    return "plimo-save-" + std::to_string(::getpid()) + "-" + name;
}

// Gives each test an empty folder and the save's file names in it. Members are initialised in the
// order they are declared, and each builds on the one before, so dir has to stay first and bak
// after path.
struct SaveFileDisk : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / TestFolderName();
    std::string path = (dir / "playerData.save").string();
    std::string bak = path + ".bak";
    void SetUp() override {
        // A run that was killed never reached TearDown, so its files may still be here when the
        // same process id comes round again.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A failed save makes ASSERT leave this helper only; the test goes on and its later checks
    // fail as well.
    void Save(const PlayerData& d) {
        std::string error;
        ASSERT_TRUE(SavePlayerDataFile(path, d, error)) << error;
    }
    LoadResult Load(PlayerData& d, std::string& log) {
        // Fills the output with values no test expects, so a load that leaves part of it unset
        // shows up in the comparison. The log is passed on as the caller left it, and loading has
        // to clear it.
        d.currStage = -777;
        d.currSkinData = {{1, "stale", true}};
        return LoadPlayerDataFile(path, d, log);
    }
};

TEST_F(SaveFileDisk, FirstLaunchIsANewPlayerWithNothingToWorryAbout) {
    PlayerData d;
    // Text already in the log has to be gone afterwards, as the tests here reuse one string for
    // several loads.
    std::string log = "left from before";
    EXPECT_EQ(Load(d, log), LoadResult::NEW_PLAYER);
    EXPECT_EQ(d, PlayerData{});
    EXPECT_EQ(log, "");
}

TEST_F(SaveFileDisk, SavesKeepThePreviousOneAsBackup) {
    Save(Inventory(3));
    EXPECT_EQ(ReadBytes(path), WritePlayerData(Inventory(3)));
    EXPECT_FALSE(fs::exists(bak));  // nothing to keep the first time
    Save(FixtureData());
    EXPECT_EQ(ReadBytes(path), WritePlayerData(FixtureData()));
    EXPECT_EQ(ReadBytes(bak), WritePlayerData(Inventory(3)));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    PlayerData d;
    std::string log;
    EXPECT_EQ(Load(d, log), LoadResult::LOADED);
    EXPECT_EQ(d, FixtureData());
    EXPECT_EQ(log, "");
}

TEST_F(SaveFileDisk, OverwritesATemporaryFileLeftByACrash) {
    // The leftover is longer than the new save, so any of it that survived under the new bytes
    // would show in the comparison.
    WriteBytes(path + ".tmp", std::vector<uint8_t>(5000, 0xAB));
    Save(FixtureData());
    EXPECT_EQ(ReadBytes(path), WritePlayerData(FixtureData()));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SaveFileDisk, ADamagedFileLoadsTheBackup) {
    Save(Inventory(3));
    Save(FixtureData());
    std::vector<uint8_t> b = ReadBytes(path);
    // Half a file is refused at any length, as the truncation test shows, so the load has to turn
    // to the backup.
    b.resize(b.size() / 2);
    WriteBytes(path, b);
    PlayerData d;
    std::string log;
    EXPECT_EQ(Load(d, log), LoadResult::FROM_BACKUP);
    EXPECT_EQ(d, Inventory(3));
    EXPECT_NE(log.find("is damaged (at byte"), std::string::npos) << log;
    EXPECT_NE(log.find("loaded the backup"), std::string::npos) << log;
    // The damaged file is set aside, so the next save keeps the good backup.
    EXPECT_EQ(ReadBytes(path + ".damaged"), b);
    Save(Inventory(4));
    // Nothing stood under the save's name any more, so this save had no file to rotate and the
    // backup keeps the older good one.
    EXPECT_EQ(ReadBytes(bak), WritePlayerData(Inventory(3)));
    EXPECT_EQ(Load(d, log), LoadResult::LOADED);
    EXPECT_EQ(d, Inventory(4));
}

TEST_F(SaveFileDisk, AMissingFileWithABackupLoadsTheBackup) {
    // A crash between keeping the backup and moving the new file in.
    Save(FixtureData());
    // Leaves the only good copy under the backup's name and nothing under the save's.
    fs::rename(path, bak);
    PlayerData d;
    std::string log;
    EXPECT_EQ(Load(d, log), LoadResult::FROM_BACKUP);
    EXPECT_EQ(d, FixtureData());
    EXPECT_NE(log.find("is missing"), std::string::npos) << log;
}

TEST_F(SaveFileDisk, BothDamagedStartsANewPlayer) {
    // The first byte is a valid header type, but the header is cut short. The backup fails as
    // well, and the log has to name each file with its own fault.
    WriteBytes(path, {0, 1, 2, 3});
    WriteBytes(bak, Bytes("not a save at all"));
    PlayerData d;
    std::string log;
    EXPECT_EQ(Load(d, log), LoadResult::NEW_PLAYER);
    EXPECT_EQ(d, PlayerData{});
    EXPECT_NE(log.find("'" + path + "' is damaged"), std::string::npos) << log;
    EXPECT_NE(log.find("the backup '" + bak + "' is damaged"), std::string::npos) << log;
    EXPECT_NE(log.find("starting a new player"), std::string::npos) << log;
}

TEST_F(SaveFileDisk, ADamagedFileWithoutBackupStartsANewPlayerAndSaysSo) {
    WriteBytes(path, Bytes("garbage"));
    PlayerData d;
    std::string log;
    EXPECT_EQ(Load(d, log), LoadResult::NEW_PLAYER);
    EXPECT_EQ(d, PlayerData{});
    EXPECT_NE(log.find("is damaged"), std::string::npos) << log;
    EXPECT_NE(log.find("is missing"), std::string::npos) << log;
}

TEST_F(SaveFileDisk, AnOversizedFileIsNotReadAsASave) {
    std::vector<uint8_t> b = WritePlayerData(FixtureData());
    // The reader ignores bytes after MessageEnd, so these contents alone would load. Only the
    // limit on the file's size can refuse them, and the backup gets the same bytes so that it
    // offers no way out.
    b.resize(b.size() + (2 << 20), 0);  // a valid save followed by 2 MiB
    WriteBytes(path, b);
    WriteBytes(bak, b);
    PlayerData d;
    std::string log;
    EXPECT_EQ(Load(d, log), LoadResult::NEW_PLAYER);
    EXPECT_NE(log.find("larger than"), std::string::npos) << log;
}

TEST_F(SaveFileDisk, LoadingSanitisesAndLogsEachChange) {
    PlayerData d;
    d.currStage = 0;
    d.currSkinData = {{0, "frog_00", false}, {40, "frog_40", false}, {0, "frog_00", true}};
    // Saving writes the graph as it is given, with its stage 0, its unknown skin and its repeat.
    // The corrections are made on loading.
    Save(d);
    PlayerData got;
    std::string log;
    EXPECT_EQ(Load(got, log), LoadResult::LOADED);
    EXPECT_EQ(got.currStage, 1);
    ASSERT_EQ(got.currSkinData.size(), 1u);
    EXPECT_EQ(got.currSkinData[0], (TempSkinData{0, "frog_00", false}));
    // Positions are those in the file: the repeated skin is still entry 2, although entry 1 is
    // dropped too.
    for (const char* note : {"stage 0 counts as stage 1", "entry 1 has skinIdx 40", "entry 2 repeats skin 0"})
        EXPECT_NE(log.find(note), std::string::npos) << log;
}

TEST_F(SaveFileDisk, ASaveIntoAMissingFolderFailsAndSaysWhere) {
    std::string error;
    std::string nowhere = (dir / "no-such-folder" / "playerData.save").string();
    EXPECT_FALSE(SavePlayerDataFile(nowhere, FixtureData(), error));
    // The temporary file is the first one a save has to create, so its name is the one reported.
    // Saving does not create the folder.
    EXPECT_NE(error.find(nowhere + ".tmp"), std::string::npos) << error;
}

TEST_F(SaveFileDisk, AFolderInTheWayWithoutABackupIsMovedAsideAndSavingGoesOn) {
    fs::create_directories(path);
    PlayerData d;
    std::string log;
    EXPECT_EQ(Load(d, log), LoadResult::NEW_PLAYER);
    EXPECT_NE(log.find("'" + path + "' is a folder, not a file; kept as '" + path + ".damaged'"), std::string::npos)
        << log;
    EXPECT_TRUE(fs::is_directory(path + ".damaged"));
    // With the folder moved away, the name is free again and an ordinary save can be put there.
    Save(FixtureData());
    EXPECT_EQ(Load(d, log), LoadResult::LOADED) << log;
    EXPECT_EQ(d, FixtureData());
}

enum class Thing { PIPE, FOLDER, DAMAGED_FILE };

// One obstacle: what it is, which of the save's names it takes, and when it appears. One that is
// there at the start is first met by loading, and a later one by saving, so both paths have to
// move it aside by themselves.
struct InTheWay {
    const char* name;
    const char* suffix;   // under which of the save's names: "" (the save), ".bak", ".tmp", ".bak.tmp"
    Thing thing;
    bool earlierDamaged;  // an earlier "<name>.damaged" holds something of the player's
    bool atStart;         // there when the game starts, or appearing during the session
};

struct SaveFileInTheWay : SaveFileDisk, ::testing::WithParamInterface<InTheWay> {};

// Whatever stands under one of the save's names is moved aside and kept, the
// start never blocks, and every later save works, with its backup.
TEST_P(SaveFileInTheWay, IsMovedAsideAndSavingGoesOn) {
    const InTheWay& p = GetParam();
    const std::string at = path + p.suffix;
    const std::string earlier = at + ".damaged";
    const bool onTheSave = std::string(p.suffix).empty();
    Save(Inventory(2));
    // Two saves are needed to have both a save and a backup before the obstacle arrives.
    Save(Inventory(3));  // the save, with Inventory(2) as its backup
    if (p.earlierDamaged) WriteBytes(earlier, Bytes("the player's own copy"));
    auto place = [&] {
        // The name may hold a real save or backup at this point, which has to go before a pipe or
        // folder can take it. Removing a name that does not exist does no harm.
        fs::remove(at);
        if (p.thing == Thing::PIPE) {
            ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
        } else if (p.thing == Thing::FOLDER) {
            fs::create_directories(at);
            WriteBytes(fs::path(at) / "inside", Bytes("kept"));
        } else {
            WriteBytes(at, Bytes("no save at all"));
        }
    };
    // Opening a pipe for reading waits until someone writes to it, so a wrong open would hang the
    // test and not fail it. The watchdog covers everything from here on.
    test::Watchdog dog(p.name);
    PlayerData d;
    std::string log;
    if (p.atStart) {
        place();
        // When the save itself is replaced, the load falls back to the older Inventory(2). An
        // obstacle under one of the other names leaves the save readable.
        EXPECT_EQ(Load(d, log), onTheSave ? LoadResult::FROM_BACKUP : LoadResult::LOADED) << log;
        EXPECT_EQ(d, onTheSave ? Inventory(2) : Inventory(3));
    } else {
        EXPECT_EQ(Load(d, log), LoadResult::LOADED) << log;
        place();
    }
    std::string error, notes;
    // The first save has to get past the obstacle, and the second shows that the rotation works
    // again, with Inventory(4) ending up as the backup.
    for (int n : {4, 5}) EXPECT_TRUE(SavePlayerDataFile(path, Inventory(n), error, &notes)) << error;
    EXPECT_EQ(Load(d, log), LoadResult::LOADED) << log;
    EXPECT_EQ(d, Inventory(5));
    EXPECT_EQ(ReadBytes(bak), WritePlayerData(Inventory(4)));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(fs::exists(path + ".bak.tmp"));
    // Kept beside the earlier one, never over it.
    const std::string aside = p.earlierDamaged ? at + ".damaged.2" : at + ".damaged";
    // The kept thing must still be what it was: a pipe is only checked by its type, as reading it
    // would wait, while a folder and a file are checked by their contents.
    if (p.thing == Thing::PIPE) EXPECT_TRUE(fs::is_fifo(aside)) << aside;
    else if (p.thing == Thing::FOLDER) EXPECT_EQ(ReadBytes(fs::path(aside) / "inside"), Bytes("kept")) << aside;
    else EXPECT_EQ(ReadBytes(aside), Bytes("no save at all")) << aside;
    if (p.earlierDamaged) {
        EXPECT_EQ(ReadBytes(earlier), Bytes("the player's own copy"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    SaveFileNames, SaveFileInTheWay,
    ::testing::Values(InTheWay{"pipeAsTheSave", "", Thing::PIPE, false, true},
                      InTheWay{"pipeAsTheSaveLater", "", Thing::PIPE, false, false},
                      InTheWay{"folderAsTheSave", "", Thing::FOLDER, true, true},
                      InTheWay{"folderAsTheSaveLater", "", Thing::FOLDER, false, false},
                      InTheWay{"damagedSave", "", Thing::DAMAGED_FILE, true, true},
                      InTheWay{"damagedSaveLater", "", Thing::DAMAGED_FILE, true, false},
                      InTheWay{"pipeAsTheBackup", ".bak", Thing::PIPE, false, true},
                      InTheWay{"folderAsTheBackup", ".bak", Thing::FOLDER, true, true},
                      InTheWay{"folderAsTheBackupLater", ".bak", Thing::FOLDER, false, false},
                      InTheWay{"pipeAsTheTemporary", ".tmp", Thing::PIPE, false, true},
                      InTheWay{"pipeAsTheTemporaryLater", ".tmp", Thing::PIPE, true, false},
                      InTheWay{"folderAsTheTemporary", ".tmp", Thing::FOLDER, false, true},
                      InTheWay{"folderAsTheTemporaryLater", ".tmp", Thing::FOLDER, true, false},
                      InTheWay{"pipeAsTheBackupsLink", ".bak.tmp", Thing::PIPE, false, false},
                      InTheWay{"folderAsTheBackupsLink", ".bak.tmp", Thing::FOLDER, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What a crash can leave in the temporary file, and what the next start makes of it.
struct Leftover {
    // Each case combines whether the save exists, whether the temporary file is whole, and which
    // of the two is newer. Only a whole temporary file that is newer, or that has no save beside
    // it, may be loaded.
    const char* name;
    bool saveInPlace;       // false: the save is missing, as the old rotation's crash left it
    bool temporaryOlder;    // the temporary file is older than the save
    bool temporaryWhole;    // the temporary file is complete (else cut off half way)
    LoadResult result;
    PlayerData expected;    // what loads
    const char* logged;     // a line of the log; null: nothing is logged
};

class SaveFileLeftover : public SaveFileDisk, public ::testing::WithParamInterface<Leftover> {};

TEST_P(SaveFileLeftover, LoadsTheNewestCompleteSave) {
    const Leftover& p = GetParam();
    Save(Inventory(2));
    Save(Inventory(3));
    // Renaming replaces the old backup, so Inventory(2) is gone and the backup now holds
    // Inventory(3). That is the graph expected when the temporary file turns out to be useless.
    if (!p.saveInPlace) fs::rename(path, bak);
    std::vector<uint8_t> next = WritePlayerData(Inventory(4));
    if (!p.temporaryWhole) next.resize(next.size() / 2);
    WriteBytes(path + ".tmp", next);
    if (p.temporaryOlder) {
        // Sets both times to a moment in 2001, far before the save written just now, so the order
        // does not depend on how finely the file system keeps time.
        timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (path + ".tmp").c_str(), times, 0), 0);
    }
    PlayerData d;
    std::string log;
    EXPECT_EQ(Load(d, log), p.result) << log;
    EXPECT_EQ(d, p.expected);
    if (p.logged) EXPECT_NE(log.find(p.logged), std::string::npos) << log;
    else EXPECT_EQ(log, "");
    // What loaded stays: a second start finds the same.
    EXPECT_EQ(Load(d, log), p.result) << log;
    EXPECT_EQ(d, p.expected);
}

INSTANTIATE_TEST_SUITE_P(
    SaveFileCrashes, SaveFileLeftover,
    ::testing::Values(
        Leftover{"completeAndNewer", true, false, true, LoadResult::LOADED, Inventory(4),
                 "holds a complete save that was not put in place"},
        Leftover{"completeWithTheSaveMissing", false, false, true, LoadResult::LOADED, Inventory(4),
                 "holds a complete save"},
        Leftover{"cutOffHalfWay", true, false, false, LoadResult::LOADED, Inventory(3), ".tmp' is damaged"},
        Leftover{"cutOffWithTheSaveMissing", false, false, false, LoadResult::FROM_BACKUP, Inventory(3),
                 "loaded the backup"},
        Leftover{"completeButOlder", true, true, true, LoadResult::LOADED, Inventory(3), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The hook is a plain function and cannot carry the step with it, so the step is kept here. The
// child sets its own copy after the fork, and the parent's stays as it was.
SaveStep stopAt;
void StopHere(SaveStep step) {
    // SIGKILL cannot be caught, so no destructor runs and no buffer is flushed, as when the system
    // ends a process.
    if (step == stopAt) ::raise(SIGKILL);
}

// A real process saves and is killed at each step of the save in turn; the
// next start must find the newest complete save, with the one before it as the
// backup, and saving must go on.
TEST_F(SaveFileDisk, AKillAtAnyStepOfASaveLosesNothing) {
    for (int k = 0; k < SAVE_STEP_COUNT; ++k) {
        SCOPED_TRACE("killed after step " + std::to_string(k));
        // Each step starts from the same two saves, so one round's leftovers cannot help or spoil
        // the next.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Save(Inventory(2));
        Save(Inventory(3));
        // Empties the output buffers before the fork; otherwise the child would inherit a copy of
        // text not yet printed.
        std::fflush(nullptr);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            stopAt = static_cast<SaveStep>(k);
            // Set in the child alone, so the parent's own saves further down run through without
            // being stopped.
            SetSaveStepHook(StopHere);
            std::string error;
            SavePlayerDataFile(path, Inventory(4), error);
            ::_exit(3);  // the step never came
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that reached _exit has status 3 and fails here, which happens if a step is
        // counted by SAVE_STEP_COUNT but not reported during a save.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        // Once all its bytes are in the temporary file, the new save is the newest complete one.
        const bool newest = k >= static_cast<int>(SaveStep::TEMPORARY_WRITTEN);
        PlayerData d;
        std::string log;
        EXPECT_EQ(Load(d, log), LoadResult::LOADED) << log;
        EXPECT_EQ(d, newest ? Inventory(4) : Inventory(3)) << log;
        // The backup has to be the save just before the one that loaded: Inventory(3) behind
        // Inventory(4), or Inventory(2) behind Inventory(3). A recovery that overwrote the backup
        // with the same save would fail here.
        EXPECT_EQ(ReadBytes(bak), WritePlayerData(newest ? Inventory(3) : Inventory(2)));
        Save(Inventory(5));
        EXPECT_EQ(Load(d, log), LoadResult::LOADED) << log;
        EXPECT_EQ(d, Inventory(5));
        // Saving after the recovery turns whichever save was loaded into the backup, so the
        // rotation has picked up where the kill left it.
        EXPECT_EQ(ReadBytes(bak), WritePlayerData(newest ? Inventory(4) : Inventory(3)));
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        EXPECT_FALSE(fs::exists(path + ".bak.tmp"));
    }
}

}  // namespace
}  // namespace plimo
