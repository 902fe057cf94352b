// Where a text breaks when it is too wide for its box: at the offsets packed
// with the texts (ICU's rules and dictionaries, worked out at build time),
// so a word is never cut and no line begins with a closing mark; a text the
// game only learns at run time breaks by libunibreak's rules. Each case lays
// out a real text in a real box with the game's font and reads its lines.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>

#include "host/Archive.h"
#include "host/Engine.h"
#include "host/Fonts.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/ui/Ui.h"
#include "support/TestWorld.h"
#include "tools/TextBreaks.h"

using namespace host;

namespace {

struct BreakCase {
    const char* language;
    const char* text;
    float width;  // the box, in reference units (the font is 60 high)
    int maxLines;
    std::vector<std::string> lines;  // as laid out, each with the spaces it ends with
};

// Japanese words and phrases stay whole (スキン, 集め), Chinese words too,
// Korean breaks between its words only, the languages written with spaces
// break at spaces and after a hyphen, and nothing closing begins a line.
const BreakCase CASES[] = {
    {"JAPANESE", "新しいスキンを集めよう", 420, 2, {"新しいスキンを", "集めよう"}},
    {"JAPANESE", "コインを集めてスキンと交換", 420, 2, {"コインを集めて", "スキンと交換"}},
    {"JAPANESE", "スキンを集めよう", 300, 2, {"スキンを", "集めよう"}},
    {"JAPANESE", "新しい「スキン」", 360, 2, {"新しい", "「スキン」"}},
    {"JAPANESE", "チョコレートをゲット", 480, 2, {"チョコレートを", "ゲット"}},
    // Three lines chosen together: no lone "集め、" between two long ones.
    {"JAPANESE", "ステージをクリアしてスターを集め、スターボックスを開けよう！", 800, 3,
     {"ステージをクリアして", "スターを集め、", "スターボックスを開けよう！"}},
    {"S_CHINESE", "收集金币购买新的皮肤", 360, 2, {"收集金币", "购买新的皮肤"}},
    {"S_CHINESE", "快来领取“限时礼包”", 400, 2, {"快来领取", "“限时礼包”"}},
    {"T_CHINESE", "收集金幣購買新的造型", 360, 2, {"收集金幣", "購買新的造型"}},
    {"KOREAN", "여기서부터 계속 올라가요", 330, 3, {"여기서부터 ", "계속 ", "올라가요"}},
    {"KOREAN", "새로운 스킨을 모으세요!", 420, 2, {"새로운 스킨을 ", "모으세요!"}},
    {"GERMAN", "Video-Belohnung", 330, 2, {"Video-", "Belohnung"}},
    {"GERMAN", "Alle Belohnungen abgeholt", 520, 2, {"Alle Belohnungen ", "abgeholt"}},
    {"RUSSIAN", "Двойная видео-награда", 330, 3, {"Двойная ", "видео-", "награда"}},
    {"RUSSIAN", "Попытки на сегодня закончились!", 560, 2, {"Попытки на сегодня ", "закончились!"}},
    {"ENGLISH", "Limited-time bonus", 260, 3, {"Limited-", "time ", "bonus"}},
    {"ENGLISH", "Watch a video to double it!", 560, 2, {"Watch a video ", "to double it!"}},
};

// Characters no line may begin with (the kinsoku rule and its Western kin).
const char* const NO_LINE_START[] = {"。", "、", "，", "．", "」", "』", "）", "！", "？", "ー", "ゃ", "ゅ", "ょ",
                                     "っ", "ッ", "”", "’", "!", "?", ".", ",", ":", ";", ")"};
// And none may end with an opening one.
const char* const NO_LINE_END[] = {"「", "『", "（", "“", "‘", "("};

struct LineBreakTest : ::testing::Test {
    std::unique_ptr<Engine> e = plimo::test::MakeEngine(true);
    Localization loc;
    ui::Text* text = nullptr;

    void SetUp() override {
        FoundFont font = FindFont(LoadFontSetting(std::string(PLIMO_CONTENT_DIR) + "/fonts.json"));
        ASSERT_TRUE(e->renderer && !font.path.empty() && e->renderer->LoadFont(font.path, font.face));
        e->screen = {1080, 1920};  // one pixel per reference unit
        Object& canvas = e->scene->Create("Canvas");
        canvas.AddComponent<ui::Canvas>();
        ui::RectOf(canvas);
        text = &ui::MakeElement(canvas, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 400}).AddComponent<ui::Text>();
        text->fontSize = 60;
        e->ctx.localization = &loc;
        e->scene->FinishLoading();
    }
    void TearDown() override { e->ctx.localization = nullptr; }

    // The cases as the game's texts: term "caseN" in each case's language, the
    // other languages' files empty; their breaks packed as the build packs them.
    void Pack(std::string& archivePath) {
        std::map<std::string, nlohmann::json> files;
        for (const std::string& l : Localization::LANGUAGES) files[l] = nlohmann::json::object();
        for (size_t i = 0; i < std::size(CASES); ++i) files[CASES[i].language]["case" + std::to_string(i)] = CASES[i].text;
        auto dir = plimo::test::Scratch("line-breaks");
        for (auto& [language, doc] : files) std::ofstream(dir / (language + ".json")) << doc.dump();
        std::vector<ArchiveEntry> entries;
        std::string error;
        ASSERT_TRUE(tools::PackTextBreaks(dir.string(), entries, error)) << error;
        archivePath = (dir / "linebreaks").string();
        std::ofstream(archivePath, std::ios::binary) << Archive::Write(entries);
        ASSERT_TRUE(loc.Load(dir.string(), error)) << error;
    }

    std::vector<std::string> LinesOf(float width, int maxLines) {
        ui::RectOf(text->object()).sizeDelta = {width, 400};
        text->maxLines = maxLines;
        Rect ink;
        float fit = 0;
        std::vector<std::string> lines;
        EXPECT_TRUE(text->Measure(*e->renderer, ink, fit, &lines));
        return lines;
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : " | ") + l;
    return out;
}

TEST_F(LineBreakTest, TheGameTextsBreakBetweenWordsAndNeverBeforeAClosingMark) {
    std::string archive;
    Pack(archive);
    std::string error;
    ASSERT_TRUE(loc.LoadBreaks(archive, error)) << error;
    for (size_t i = 0; i < std::size(CASES); ++i) {
        const BreakCase& c = CASES[i];
        SCOPED_TRACE(std::string(c.language) + " " + c.text);
        loc.SetCurrentLanguage(c.language);
        text->SetTerm("case" + std::to_string(i));
        EXPECT_TRUE(loc.HasPackedBreaks(c.language, text->term));
        std::vector<std::string> lines = LinesOf(c.width, c.maxLines);
        EXPECT_EQ(Joined(lines), Joined(c.lines));
        for (size_t k = 1; k < lines.size(); ++k)
            for (const char* mark : NO_LINE_START)
                EXPECT_NE(lines[k].rfind(mark, 0), 0u) << "line " << k << " begins with " << mark;
        for (size_t k = 0; k + 1 < lines.size(); ++k)
            for (const char* mark : NO_LINE_END) {
                std::string l = lines[k].substr(0, lines[k].find_last_not_of(' ') + 1);
                EXPECT_FALSE(l.size() >= std::strlen(mark) && l.compare(l.size() - std::strlen(mark), std::strlen(mark), mark) == 0)
                    << "line " << k << " ends with " << mark;
            }
    }
}

// A text from the network has no packed breaks: the general rules still keep
// closing marks with what they close and break at spaces; Korean keeps its
// words whole.
TEST_F(LineBreakTest, ATextWithoutPackedBreaksFollowsTheGeneralRules) {
    struct Case {
        const char* language;
        const char* text;
        float width;
        int maxLines;
        std::vector<std::string> lines;
    } cases[] = {
        {"S_CHINESE", "喜欢这个游戏吗？给我们评分吧！", 560, 2, {"喜欢这个游戏吗？", "给我们评分吧！"}},
        {"JAPANESE", "気に入りましたか？評価してね！", 560, 2, {"気に入りましたか？", "評価してね！"}},
        {"KOREAN", "여기서부터 계속 올라가요", 330, 3, {"여기서부터 ", "계속 ", "올라가요"}},
        {"GERMAN", "Gefällt dir das Spiel? Bewerte uns!", 620, 2, {"Gefällt dir das Spiel? ", "Bewerte uns!"}},
        {"ENGLISH", "Limited-time bonus", 260, 3, {"Limited-", "time ", "bonus"}},
    };
    std::string error;
    ASSERT_TRUE(loc.Load(std::string(PLIMO_CONTENT_DIR) + "/texts", error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.text);
        loc.SetCurrentLanguage(c.language);
        text->SetTerm("");
        text->text = c.text;
        EXPECT_EQ(Joined(LinesOf(c.width, c.maxLines)), Joined(c.lines));
    }
}

// An argument put into a term neither moves the packed breaks around it nor
// is cut inside; a table worked out for another wording is not applied.
TEST_F(LineBreakTest, ArgumentsKeepThePackedBreaksAndAStaleTableIsIgnored) {
    auto dir = plimo::test::Scratch("line-breaks-args");
    nlohmann::json ja = {{"tip", "あと{0}回でスキン確定！"}, {"stale", "スキンを集めよう"}};
    for (const std::string& l : Localization::LANGUAGES)
        std::ofstream(dir / (l + ".json")) << (l == "JAPANESE" ? ja.dump() : "{}");
    std::vector<ArchiveEntry> entries;
    std::string error;
    ASSERT_TRUE(tools::PackTextBreaks(dir.string(), entries, error)) << error;
    std::ofstream(dir / "linebreaks", std::ios::binary) << Archive::Write(entries);
    // The wording changed after the table was packed.
    ja["stale"] = "スキンをたくさん集めよう";
    std::ofstream(dir / "JAPANESE.json") << ja.dump();
    ASSERT_TRUE(loc.Load(dir.string(), error)) << error;
    ASSERT_TRUE(loc.LoadBreaks((dir / "linebreaks").string(), error)) << error;
    loc.SetCurrentLanguage("JAPANESE");

    BreakableText t = loc.Translate("tip", {"12345"});
    EXPECT_EQ(t.text, "あと12345回でスキン確定！");
    std::string at;
    for (uint32_t b : t.breaks) at += t.text.substr(0, b) + " / ";
    EXPECT_EQ(at, "あと / あと12345回で / あと12345回でスキン / ");
    EXPECT_TRUE(loc.HasPackedBreaks("JAPANESE", "tip"));
    EXPECT_FALSE(loc.HasPackedBreaks("JAPANESE", "stale"));
    EXPECT_EQ(loc.Translate("stale").text, "スキンをたくさん集めよう");
}

// A damaged text from the network breaks where a line can start and stops
// nothing: libunibreak's own UTF-8 reader aborts the process on these bytes.
TEST_F(LineBreakTest, ADamagedTextBreaksOnlyAtWholeCharacters) {
    const std::string texts[] = {"\xc9\xff\xef\xff\xff", "ok \xc9\xff\xef\xff\xff \xe4\xb8\x80\xe4\xb8 x",
                                 std::string("\xe5\x96\x9c\xe6\x6d\x6f\x20\x00\xfb\x99", 10)};
    for (const std::string& t : texts)
        for (const char* language : {"S_CHINESE", "KOREAN", "ENGLISH"}) {
            BreakOffsets b = RuntimeBreaks(t, language);
            EXPECT_TRUE(BreaksFit(t, b)) << language;
        }
    EXPECT_EQ(RuntimeBreaks("ok \xc9\xff\xef\xff\xff \xe4\xb8\x80\xe4\xb8 x", "ENGLISH"), (BreakOffsets{3, 9, 12, 15}));
    // An empty argument must not leave the break before it in front of half a character.
    std::string pattern = "a {0}\x96" "b";
    BreakableText t = FormatWithBreaks(pattern, RuntimeBreaks(pattern, "ENGLISH"), {""}, "ENGLISH");
    EXPECT_EQ(t.text, "a \x96" "b");
    EXPECT_TRUE(BreaksFit(t.text, t.breaks)) << t.breaks.size();
}

// A session shows one language: each language's table is read the first
// time one of its texts is laid out, and a damaged one is said then, once.
TEST_F(LineBreakTest, ALanguagesTableIsReadWhenItsTextsAreFirstLaidOut) {
    auto dir = plimo::test::Scratch("line-breaks-later");
    std::vector<ArchiveEntry> entries{{"JAPANESE", "[1, 2"}, {"GERMAN", R"({"CANCEL": ["x"]})"}};
    std::ofstream(dir / "later", std::ios::binary) << Archive::Write(entries);
    std::string error;
    ASSERT_TRUE(loc.Load(std::string(PLIMO_CONTENT_DIR) + "/texts", error)) << error;
    LogCapture cap;
    ASSERT_TRUE(loc.LoadBreaks((dir / "later").string(), error)) << error;
    EXPECT_EQ(cap.Text(), "") << "no table is read before its language is laid out";
    EXPECT_FALSE(loc.HasPackedBreaks("GERMAN", "CANCEL"));
    EXPECT_TRUE(cap.Contains("GERMAN: CANCEL: not a list of numbers")) << cap.Text();
    EXPECT_FALSE(cap.Contains("JAPANESE")) << cap.Text();
    EXPECT_FALSE(loc.HasPackedBreaks("JAPANESE", "CANCEL"));
    EXPECT_FALSE(loc.HasPackedBreaks("JAPANESE", "OK"));
    size_t said = 0;
    for (size_t at = cap.Text().find("JAPANESE: must hold one object"); at != std::string::npos;
         at = cap.Text().find("JAPANESE: must hold one object", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << cap.Text();
}

// A damaged table is refused with a reason and costs nothing else: the
// texts still read and break.
TEST_F(LineBreakTest, ADamagedTableIsRefused) {
    auto dir = plimo::test::Scratch("line-breaks-damaged");
    std::ofstream(dir / "linebreaks", std::ios::binary) << "PLIMOARC\x01\x00\x00\x00\xff\xff";
    std::string error;
    EXPECT_FALSE(loc.LoadBreaks((dir / "linebreaks").string(), error));
    EXPECT_FALSE(error.empty());
    std::vector<ArchiveEntry> entries{{"JAPANESE", "[1, 2"}, {"GERMAN", R"({"CANCEL": ["x"], "OK": [-1]})"}};
    std::ofstream(dir / "partly", std::ios::binary) << Archive::Write(entries);
    EXPECT_TRUE(loc.LoadBreaks((dir / "partly").string(), error)) << error;
    ASSERT_TRUE(loc.Load(std::string(PLIMO_CONTENT_DIR) + "/texts", error)) << error;
    EXPECT_FALSE(loc.HasPackedBreaks("GERMAN", "CANCEL"));
    EXPECT_FALSE(loc.HasPackedBreaks("JAPANESE", "CANCEL"));
    loc.SetCurrentLanguage("GERMAN");
    EXPECT_EQ(loc.Translate("CANCEL").text, "Abbrechen");
}

}  // namespace
