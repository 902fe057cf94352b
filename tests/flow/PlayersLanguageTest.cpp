// The words of the rating reward, the endless tip, the replay's share and its
// failures, the skin shop's full price and the coin shop's ad removal, in
// each of the eleven languages, read the way the game shows them: every term
// is in the language's own table, none is left in Chinese outside the Chinese
// tables, the reward says coins and carries the configured amount, and the
// endless tip names the stage that opens endless mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "flow/GameManager.h"
#include "flow/RateModify.h"
#include "flow/ScrollRectSnap.h"
#include "flow/TimeController.h"
#include "host/Localization.h"
#include "host/Net.h"
#include "services/EditorPopup.h"
#include "services/NativePopupManager.h"
#include "services/VoskSDK.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using test::Frames;

// How a language is written, for telling a text left in Chinese.
enum class Script { SPACED, JAPANESE, KOREAN, CHINESE };

struct Language {
    const char* name;
    Script script;
    const char* coins;  // the word for the game's coins, as its shop writes it
};

const Language LANGUAGES[] = {
    {"ENGLISH", Script::SPACED, "coins"},       {"FRENCH", Script::SPACED, "pièces"},
    {"GERMAN", Script::SPACED, "Münzen"},       {"ITALIAN", Script::SPACED, "monete"},
    {"JAPANESE", Script::JAPANESE, "コイン"},   {"KOREAN", Script::KOREAN, "코인"},
    {"PORTUGUESE", Script::SPACED, "moedas"},   {"RUSSIAN", Script::SPACED, "Монеты"},
    {"SPANISH", Script::SPACED, "monedas"},     {"S_CHINESE", Script::CHINESE, "金币"},
    {"T_CHINESE", Script::CHINESE, "金幣"},
};

// The code points of a UTF-8 text (the tables are checked for valid UTF-8 elsewhere).
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : 4;
        char32_t cp = n == 1 ? b : b & (0x7f >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}
bool IsHan(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF); }
bool IsKana(char32_t c) { return c >= 0x3040 && c <= 0x30FF; }

// Why `text` reads as Chinese in a language of `script`, or "" when it does
// not. Japanese writes with Chinese characters too: a Japanese word of
// kanji alone (完了) is Chinese only when it is what a Chinese table says
// (`chinese`, the same term's texts there); a sentence (`chinese` empty)
// always has a kana.
std::string LeftInChinese(const std::string& text, Script script, const std::vector<std::string>& chinese = {}) {
    if (script == Script::CHINESE) return "";
    bool han = false, kana = false;
    for (char32_t c : CodePoints(text)) han |= IsHan(c), kana |= IsKana(c);
    if (script != Script::JAPANESE) return han ? "Chinese characters" : "";
    if (!han || kana) return "";
    if (chinese.empty()) return "Chinese characters without a kana";
    return std::find(chinese.begin(), chinese.end(), text) != chinese.end() ? "a Chinese table's text" : "";
}

// A descendant by name, at any depth.
host::Object* FindDeep(host::Object& root, const std::string& name) {
    for (host::Object* c : root.Children()) {
        if (c->name == name) return c;
        if (host::Object* found = FindDeep(*c, name)) return found;
    }
    return nullptr;
}

std::string Shown(host::Object* o) {
    const host::ui::Text* t = o ? o->GetComponent<host::ui::Text>() : nullptr;
    return t ? t->Displayed() : std::string("(no text)");
}

constexpr int REWARD = 137;

TEST(PlayersLanguageTest, EveryWordOfTheRatingTheEndlessTipTheShareAndTheShopsInEachLanguage) {
    // The terms these screens and dialogs show.
    std::vector<std::string> terms = {"ENDLESS_LOCKED_TIP", "RATE_TITLE", "RATE_BODY", "RATE_NOW", "LATER", "完成",
                                      RateModify::REWARD_MESSAGE, RateModify::NO_REWARD_MESSAGE, "SHARE",
                                      "SHARE_TEXT_TITLE", "SHARE_TEXT_STAGE", "SHARE_TEXT_STAGE_HELP",
                                      "SHARE_TEXT_ENDLESS", "SHARE_TEXT_ENDLESS_DARE", GameManager::UPLOAD_FAILED_TITLE,
                                      "REPLAY_SAVE_FAILED", "REPLAY_SAVE_FAILED_TIP", "REPLAY_SAVED", "REPLAY_SAVED_AT",
                                      "REPLAY_PATH_COPIED", "分享", "分享完成!", "分享失败!", ScrollRectSnap::MAX_TERM,
                                      "NO_ADS", "SHOP_BONUS", "PRODUCT_ads_6", "PRODUCT_time_6"};
    for (int f = 0; f <= static_cast<int>(host::UploadFailure::OTHER); ++f)
        terms.push_back(GameManager::UploadFailureTerm(static_cast<host::UploadFailure>(f)));

    for (const Language& lang : LANGUAGES) {
        SCOPED_TRACE(lang.name);
        auto game = test::MakeGame();
        Frames(*game, 2);
        GameManager& gm = game->gm();
        host::Localization& loc = *gm.localization;
        loc.SetCurrentLanguage(lang.name);
        ASSERT_EQ(loc.CurrentLanguage(), lang.name);
        const host::Localization::Texts& table = *loc.TextsOf(lang.name);

        for (const std::string& term : terms) {
            auto it = table.find(term);
            if (it == table.end()) {
                ADD_FAILURE() << term << " is not in the table";
                continue;
            }
            std::vector<std::string> chinese;
            for (const char* zh : {"S_CHINESE", "T_CHINESE"})
                if (loc.TextsOf(zh) && loc.TextsOf(zh)->contains(term)) chinese.push_back(loc.TextsOf(zh)->at(term));
            EXPECT_EQ(LeftInChinese(it->second, lang.script, chinese), "") << term << ": " << it->second;
            for (const char* cake : {"月饼", "月餅"}) EXPECT_EQ(it->second.find(cake), std::string::npos) << term;
            // The file type is GIF, however the sentence around it is written.
            std::string lower = it->second;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower.find("gif") != std::string::npos) {
                EXPECT_NE(it->second.find("GIF"), std::string::npos) << term << ": " << it->second;
            }
        }

        // The rating reward: coins, the configured amount, in the player's words.
        ASSERT_TRUE(game->vosk().ReadDocument(
            nlohmann::json{{"errno", 100},
                           {"info",
                            {{"rate_interval", 1},
                             {"rrr", "text:喜欢吗\nbtn_text:好评-再说\nreward:" + std::to_string(REWARD) + "\nsingle_btn:0"}}}}
                .dump()));
        game->engine().ctx.slots.Get<TimeController>()->GetIntDailyRefresh(TimeCtrlKey::EveryDayRateCount).Set(1);
        gm.SetSelectedStage(20);
        gm.SetStateByIdx(static_cast<int>(PlayerState::READY));
        Frames(*game, 1);
        host::Object* rateScreen = gm.toggleUI[static_cast<int>(UIState::RATE)];
        RateModify* rate = rateScreen ? rateScreen->GetComponent<RateModify>() : nullptr;
        ASSERT_TRUE(rate && rate->Showing());
        EXPECT_EQ(LeftInChinese(rate->contentText->Displayed(), lang.script), "") << rate->contentText->Displayed();
        EXPECT_EQ(LeftInChinese(rate->btn0Text->Displayed(), lang.script), "") << rate->btn0Text->Displayed();
        rate->btn0->Click();
        Frames(*game, 1);
        game->engine().native.SendMessage(VoskSDK::OBJECT_NAME, VoskSDK::APPRAISE_RECEIVER, "");
        Frames(*game, 1);
        const EditorPopup* dialog = game->popups().Showing();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Title(), gm.Term("完成"));
        EXPECT_NE(dialog->Message().find(std::to_string(REWARD)), std::string::npos) << dialog->Message();
        EXPECT_NE(dialog->Message().find(lang.coins), std::string::npos) << dialog->Message();
        EXPECT_EQ(LeftInChinese(dialog->Message(), lang.script), "") << dialog->Message();
        game->popups().OnBackKey();
        Frames(*game, 2);

        // The endless tip names the stage whose reach opens endless mode, and takes it from the game.
        std::string written = table.at("ENDLESS_LOCKED_TIP");
        const size_t slot = written.find("{0}");
        EXPECT_NE(slot, std::string::npos) << "the stage is the game's, not the text's: " << written;
        if (slot != std::string::npos) written.erase(slot, 3);
        EXPECT_EQ(written.find_first_of("0123456789"), std::string::npos) << "no stage number of its own: " << written;
        gm.SetCurrStage(GameManager::ENDLESS_UNLOCK_STAGE - 1);
        gm.OnPlayEndlessBtnClick();
        ASSERT_TRUE(gm.endlessCannotTipObj->ActiveSelf());
        EXPECT_FALSE(gm.IsEndlessMode());
        const std::string tip = Shown(gm.endlessCannotTipObj->Find("Text"));
        EXPECT_NE(tip.find(std::to_string(GameManager::ENDLESS_UNLOCK_STAGE)), std::string::npos) << tip;
        EXPECT_EQ(tip.find(std::to_string(GameManager::ENDLESS_UNLOCK_STAGE - 1)), std::string::npos) << tip;
        gm.SetCurrStage(GameManager::ENDLESS_UNLOCK_STAGE);
        gm.OnPlayEndlessBtnClick();
        EXPECT_TRUE(gm.IsEndlessMode()) << "the stage the tip names opens it";

        // The share text, in the player's language, with the stage or the floor.
        gm.SetEndlessMode(false);
        gm.SetSelectedStage(12);
        const std::string stageBoast = gm.GetShareContentStr();
        gm.SetEndlessMode(true);
        gm.SetEndlessStage(37);
        const std::string floorBoast = gm.GetShareContentStr();
        EXPECT_NE(stageBoast.find("12"), std::string::npos) << stageBoast;
        EXPECT_NE(floorBoast.find("37"), std::string::npos) << floorBoast;
        EXPECT_EQ(LeftInChinese(stageBoast, lang.script), "") << stageBoast;
        EXPECT_EQ(LeftInChinese(floorBoast, lang.script), "") << floorBoast;

        // The skin shop's random price once every skin is owned: the table's word.
        for (int skin = 0; skin < GameManager::SKIN_MAX_COUNT; ++skin) {
            SkinData s;
            if (gm.LoadSkinData(skin, s) && !gm.IsInInventory(skin)) gm.GetNewSkin(s, 0);
        }
        gm.ShowUI(UIState::SKIN);  // the shop prices its random skin as it opens
        Frames(*game, 2);
        ASSERT_NE(game->skinShop(), nullptr);
        EXPECT_EQ(game->skinShop()->RandomPriceText(), gm.Term(ScrollRectSnap::MAX_TERM));

        // The coin shop's two ways to remove ads: nothing ends the second, so
        // it reads as the first does.
        gm.NeedScreen(UIState::SHOP);
        host::Object* shop = gm.toggleUI[static_cast<int>(UIState::SHOP)];
        ASSERT_NE(shop, nullptr);
        host::Object* timed = FindDeep(*shop, "Row_time_6");
        host::Object* plain = FindDeep(*shop, "Row_ads_6");
        ASSERT_TRUE(timed && plain);
        EXPECT_EQ(Shown(timed->Find("Line")), Shown(plain->Find("Line")));
        EXPECT_EQ(Shown(timed->Find("Title")), Shown(plain->Find("Title")));
        EXPECT_EQ(table.at("PRODUCT_time_6"), table.at("PRODUCT_ads_6")) << "the store's sheet says the same";
    }
}

}  // namespace
}  // namespace plimo
