// Every phone and tablet shape from 3:4 to 9:21 plays and lays out: the walls
// stand on the course's edges, the frog waits safely in its egg, and no two
// parts of a screen cover each other. Layout is read from the dump's `rects`
// (screen pixels by element path), as a script would read it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "flow/Fader.h"
#include "flow/FreeSkinTutorial.h"
#include "flow/RateModify.h"
#include "flow/TimeController.h"
#include "flow/GameManager.h"
#include "flow/ScrollRectSnap.h"
#include "flow/IAPManger.h"
#include "flow/JumpTutorial.h"
#include "flow/TutorialUIMask.h"
#include "host/Browser.h"
#include "host/Camera.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Physics.h"
#include "host/ui/Ui.h"
#include "playfield/CameraFollow.h"
#include "playfield/Frog.h"
#include "playfield/Moon.h"
#include "playfield/Wall.h"
#include "host/Native.h"
#include "services/AdSDK.h"
#include "services/DesktopAdNetwork.h"
#include "services/MoreGameWebView.h"
#include "services/NativePopupManager.h"
#include "services/SandboxStore.h"
#include "app/GameParts.h"
#include "services/VoskSDK.h"
#include "support/TestWorld.h"
#include "support/TextChecks.h"

namespace plimo {
namespace {

using nlohmann::json;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool Overlaps(const Box& o, float slack = 1) const {
        return x + w - slack > o.x && o.x + o.w - slack > x && y + h - slack > o.y &&
               o.y + o.h - slack > y;
    }
    void Add(const Box& o) {
        float x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
        x = std::min(x, o.x), y = std::min(y, o.y);
        w = x1 - x, h = y1 - y;
    }
};

Box BoxOf(const json& r) { return {r["x"].get<float>(), r["y"].get<float>(), r["w"].get<float>(), r["h"].get<float>()}; }

// A screen's parts: the children of each pooled container (a container's own
// subtree counts as one part unless it is pooled itself), plus world pictures.
struct ScreenLayout {
    const char* name;
    std::vector<std::string> pools;
    std::vector<std::string> world;                        // "egg", "moon"
    std::vector<std::pair<std::string, std::string>> may;  // parts allowed to overlap (by path suffix)
};

std::map<std::string, Box> PartsOf(const json& rects, const ScreenLayout& s) {
    std::map<std::string, Box> parts;
    std::set<std::string> pools(s.pools.begin(), s.pools.end());
    for (auto it = rects.begin(); it != rects.end(); ++it) {
        std::string key = it.key();
        if (size_t hash = key.find('#'); hash != std::string::npos) key = key.substr(0, hash);
        for (const std::string& pool : s.pools) {
            if (key.rfind(pool + "/", 0) != 0) continue;
            std::string rest = key.substr(pool.size() + 1);
            std::string part = pool + "/" + rest.substr(0, rest.find('/'));
            if (pools.count(part)) continue;  // pooled: its children are parts of their own
            Box b = BoxOf(it.value());
            if (auto p = parts.find(part); p != parts.end()) p->second.Add(b);
            else parts[part] = b;
        }
    }
    for (const std::string& w : s.world)
        if (rects.contains(w)) parts[w] = BoxOf(rects[w]);
    return parts;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every part inside the screen, no two overlapping unless the layout allows it,
// every text at least `minFit` of its set size; returns what is wrong.
std::vector<std::string> LayoutFaults(const json& rects, const ScreenLayout& s, int w, int h, float minFit) {
    std::vector<std::string> faults;
    auto parts = PartsOf(rects, s);
    for (const std::string& w : s.world)
        if (!rects.contains(w)) faults.push_back(std::string(s.name) + ": the " + w + " is not in view");
    if (parts.size() < 2) faults.push_back(std::string(s.name) + ": nothing to check (" + std::to_string(parts.size()) + " parts)");
    for (auto a = parts.begin(); a != parts.end(); ++a) {
        const Box& b = a->second;
        if (b.x < -1 || b.y < -1 || b.x + b.w > w + 1 || b.y + b.h > h + 1)
            faults.push_back(std::string(s.name) + ": " + a->first + " leaves the screen");
        for (auto c = std::next(a); c != parts.end(); ++c) {
            if (!b.Overlaps(c->second)) continue;
            bool allowed = false;
            for (auto& [p, q] : s.may)
                allowed = allowed || (EndsWith(a->first, p) && EndsWith(c->first, q)) ||
                          (EndsWith(a->first, q) && EndsWith(c->first, p));
            if (!allowed) faults.push_back(std::string(s.name) + ": " + a->first + " overlaps " + c->first);
        }
    }
    for (auto it = rects.begin(); it != rects.end(); ++it) {
        bool ours = false;
        for (const std::string& pool : s.pools) ours = ours || it.key().rfind(pool + "/", 0) == 0;
        if (ours && it.value().contains("fit") && it.value()["fit"].get<float>() < minFit)
            faults.push_back(std::string(s.name) + ": " + it.key() + " shrunk to " + it.value()["fit"].dump());
    }
    return faults;
}

const ScreenLayout MAIN_MENU{"main menu", {"MainMenu"}, {"moon"}, {}};
const ScreenLayout IN_GAME{"in game", {"InGame"}, {"egg"}, {}};
const ScreenLayout PAUSE{"pause", {"Pause/Card"}, {}, {}};
// With the banner across the bottom, which nothing of the screen may reach.
const ScreenLayout GAME_OVER{"game over",
                           {"GameOver/Card", "GameOver/Card/Revive", "GameOver/Card/Continue", "DesktopAdNetwork"},
                           {},
                           {{"Revive/Ring", "Revive/revive"}}};
const ScreenLayout STAGE_CLEAR{"stage clear",
                             {"StageClear", "StageClear/Texts", "StageClear/VideoReward"},
                             {"moon"},
                             {{"VideoReward/Ring", "moon"}}};

const ScreenLayout OPTIONS{"options", {"Option/Card"}, {}, {}};
const ScreenLayout LANGUAGE{"language", {"Language/Card"}, {}, {}};
const ScreenLayout CREDITS{"credits", {"Credit/Card"}, {}, {}};
const ScreenLayout STAR_BOX_SHUT{"star box shut", {"StarBox/Card"}, {}, {}};
const ScreenLayout STAR_BOX_OPEN{"star box open", {"StarBox/Card", "StarBox/Card/Buttons"}, {}, {}};
const ScreenLayout SELECT_STAGE{"select stage", {"SelectStage/Card"}, {}, {}};
const ScreenLayout STORE_SHEET{"purchase sheet", {"SandboxStore/StoreSheet/Card"}, {}, {}};
const ScreenLayout MORE_GAMES{"more games", {"MoreGame/MoreGameWebView_Ver/Background"}, {}, {}};
// Far down the list the stage numbers have four digits.
const ScreenLayout SELECT_STAGE_END{"select stage end", {"SelectStage/Card"}, {}, {}};

const ScreenLayout SKIN_SHOP{"skin shop", {"Skin/Card"}, {}, {}};
// A special skin not earned yet: its how-to-earn text in the button's place.
const ScreenLayout SKIN_SHOP_EARN{"skin shop earn", {"Skin/Card"}, {}, {}};
const ScreenLayout SKIN_SHOP_CONFIRM{"skin shop confirm", {"Skin/Confirm/Card"}, {}, {}};
const ScreenLayout COIN_SHOP{"coin shop", {"Shop/Card"}, {}, {}};
const ScreenLayout STAR_FROG_TIP{"star frog tip", {"TutorialStarFrog/Card"}, {}, {}};
// The shine behind the frog reaches under the prompt.
const ScreenLayout RATE{"rate", {"Rate/Card"}, {}, {{"Card/Show", "Card/Text"}}};
// Stage five's free skin: the way into the shop lit, then the shop's random button.
// The tip stands over the dimmed screen below it.
const ScreenLayout FREE_SKIN_MENU{"free skin tip", {"FreeSkinTutorial/Step0"}, {}, {}};
const ScreenLayout FREE_SKIN_SHOP{"free skin shop", {"FreeSkinTutorial/Step1", "Skin/Card"}, {},
                                  {{"Step1/Tip", "Card/Coins"}, {"Step1/Tip", "Card/Owned"}}};
// The game-over screen's replay panel, playing.
const ScreenLayout REPLAY{"replay", {"GameOver/Replay/Card"}, {}, {}};

using test::READABLE;

void Click(Game& g, const std::string& name) {
    host::ui::Button* b = g.FindClickableButton(name);
    ASSERT_NE(b, nullptr) << "no clickable " << name;
    auto* rt = b->object().GetComponent<host::ui::RectTransform>();
    host::Vec2 at = rt->ScreenRect().Center();
    test::Press(g, at);
    test::Release(g);
}

// Checks a screen's layout; with PLIMO_LAYOUT_SHOTS set to a folder, also
// writes its picture there, so every screen on every shape can be looked at.
void Check(std::vector<std::string>& all, Game& g, const std::string& shape, const ScreenLayout& layout, int w, int h) {
    json rects = g.Rects();
    for (const std::string& f : LayoutFaults(rects, layout, w, h, READABLE)) all.push_back(shape + " " + f);
    // Its texts' lines and ribbon titles (their sizes are checked above).
    for (const std::string& f : test::TextFaults(rects, layout.pools, g.localization().CurrentLanguage(), 0))
        all.push_back(shape + " " + layout.name + ": " + f);
    if (const char* dir = std::getenv("PLIMO_LAYOUT_SHOTS"); dir && *dir) {
        g.engine().Render();
        std::string name = layout.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        g.engine().renderer->SaveScreenshot(std::string(dir) + "/" + shape + "_" + name + ".png");
    }
}

struct Shape {
    int w, h;
};

// Stage one's jump tutorial: its line inside the screen and read at its size,
// clear of the pause button and of the spotlight round the hanging frog.
void CheckTutorial(std::vector<std::string>& all, Game& g, const std::string& shape, int w, int h) {
    json rects = g.Rects();
    if (!rects.contains("TutorialUIMask/Tip")) {
        all.push_back(shape + " tutorial: its tip is not shown");
        return;
    }
    Box tip = BoxOf(rects["TutorialUIMask/Tip"]);
    if (tip.x < -1 || tip.y < -1 || tip.x + tip.w > w + 1 || tip.y + tip.h > h + 1)
        all.push_back(shape + " tutorial: the tip leaves the screen");
    if (rects["TutorialUIMask/Tip"]["fit"].get<float>() < READABLE)
        all.push_back(shape + " tutorial: the tip shrunk to " + rects["TutorialUIMask/Tip"]["fit"].dump());
    for (const std::string& f : test::TextFaults(rects, {"TutorialUIMask"}, g.localization().CurrentLanguage(), 0))
        all.push_back(shape + " tutorial: " + f);
    if (rects.contains("InGame/pause") && tip.Overlaps(BoxOf(rects["InGame/pause"])))
        all.push_back(shape + " tutorial: the tip overlaps the pause button");
    host::Vec2 c = g.jumpTutorial().mask->HoleScreenPoint();
    float r = JumpTutorial::HOLE_RADIUS * h / (2 * g.engine().camera->orthographicSize);
    if (tip.Overlaps(Box{c.x - r, c.y - r, 2 * r, 2 * r}))
        all.push_back(shape + " tutorial: the tip overlaps the spotlight");
    if (c.y - r < 0 || c.y + r > h) all.push_back(shape + " tutorial: the spotlight leaves the screen");
}

// The stage-clear reward ring goes round the Moon: the Moon's disc lies
// inside the ring's hole, so the ring never crosses its face.
void CheckRewardRing(std::vector<std::string>& all, Game& g, const std::string& shape, int w, int h) {
    json rects = g.Rects();
    const char* RING = "StageClear/VideoReward/Ring";
    if (!rects.contains(RING) || !rects.contains("moon")) {
        all.push_back(shape + " stage clear: the reward ring or the Moon is not shown");
        return;
    }
    Box ring = BoxOf(rects[RING]), moon = BoxOf(rects["moon"]);
    float canvasScale = std::min(w / 1080.0f, h / 1920.0f);
    float hole = ring.w / 2 - REWARD_RING_TRACK * canvasScale;
    float moonRadius = std::max(moon.w, moon.h) / 2;
    float dx = (ring.x + ring.w / 2) - (moon.x + moon.w / 2), dy = (ring.y + ring.h / 2) - (moon.y + moon.h / 2);
    float reach = std::sqrt(dx * dx + dy * dy) + moonRadius;
    if (reach > hole)
        all.push_back(shape + " stage clear: the reward ring crosses the Moon (its hole " + std::to_string(hole) +
                      " px, the Moon reaching " + std::to_string(reach) + " px from its centre)");
}

// A launch from where the egg waits: press above it, drag down past it, let go.
void Launch(Game& g, const Shape& s) {
    json rects = g.Rects();
    ASSERT_TRUE(rects.contains("egg"));
    Box egg = BoxOf(rects["egg"]);
    host::Vec2 c{egg.x + egg.w / 2, egg.y + egg.h / 2};
    test::Press(g, {c.x, c.y - s.h * 0.1f});
    test::MoveTo(g, {c.x, c.y + s.h * 0.02f}, 3);
    test::Release(g);
}
const Shape SHAPES[] = {{720, 1280},  {1080, 1920}, {1440, 2560}, {1080, 2340},
                        {1080, 2400}, {1200, 1920}, {1536, 2048}, {2048, 2732}};

TEST(ScreenShapesTest, EveryShapePlaysAndLaysOut) {
    std::vector<std::string> faults;
    for (const Shape& s : SHAPES) {
        std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(shape);
        auto game = test::MakeGame({.render = true, .screen = {s.w, s.h}});
        Game& g = *game;
        GameManager& gm = g.gm();
        test::Frames(g, 30);
        Check(faults, g, shape, MAIN_MENU, s.w, s.h);
        // The star box, shut for want of stars, then opened and collected.
        Click(g, "starbox");
        test::Frames(g, 40);
        Check(faults, g, shape, STAR_BOX_SHUT, s.w, s.h);
        Click(g, "close");
        test::Frames(g, 30);
        gm.SetAllStarCountSource([] { return 20; });
        Click(g, "starbox");
        test::Frames(g, 200);  // the present has burst open
        Check(faults, g, shape, STAR_BOX_OPEN, s.w, s.h);
        Click(g, "get");
        test::Frames(g, 30);
        EXPECT_EQ(gm.CurrUIState(), UIState::MAINMENU);

        // The walls stand on the course's edges, never inside it.
        std::vector<host::BoxCollider2D*> walls;
        g.walls().object().GetComponentsInChildren(walls);
        ASSERT_EQ(walls.size(), 2u);
        EXPECT_LE(walls[0]->offset.x + walls[0]->size.x / 2, -Wall::COURSE_HALF_WIDTH + 1e-3f);
        EXPECT_GE(walls[1]->offset.x - walls[1]->size.x / 2, Wall::COURSE_HALF_WIDTH - 1e-3f);

        // The stage select, at the start of the list and at its end.
        Click(g, "stages");
        test::Frames(g, 30);
        Check(faults, g, shape, SELECT_STAGE, s.w, s.h);
        Click(g, "close");
        test::Frames(g, 30);
        int reached = gm.CurrStage();
        gm.SetCurrStage(3999);
        Click(g, "stages");
        test::Frames(g, 30);
        Check(faults, g, shape, SELECT_STAGE_END, s.w, s.h);
        Click(g, "close");
        test::Frames(g, 30);
        gm.SetCurrStage(reached);

        // The skin shop on the worn frog, on a special one, with the
        // confirmation of a purchase; and the coin shop.
        Click(g, "skin");
        test::Frames(g, 30);
        Check(faults, g, shape, SKIN_SHOP, s.w, s.h);
        gm.SkinShop()->CentreOn(6);
        test::Frames(g, 60);
        Check(faults, g, shape, SKIN_SHOP_EARN, s.w, s.h);
        gm.Inventory().AddCoins(500);
        gm.SkinShop()->CentreOn(2);
        test::Frames(g, 60);
        Click(g, "buy");
        test::Frames(g, 5);
        Check(faults, g, shape, SKIN_SHOP_CONFIRM, s.w, s.h);
        Click(g, "confirmCancel");
        test::Frames(g, 5);
        gm.Inventory().AddCoins(-500);
        Click(g, "close");
        test::Frames(g, 30);
        Click(g, "shop");
        test::Frames(g, 30);
        Check(faults, g, shape, COIN_SHOP, s.w, s.h);
        Click(g, "close");
        test::Frames(g, 30);

        // Into the first stage from the menu; the frog waits in its egg, in
        // view, untouched for five seconds, and lives.
        Click(g, "play");
        ASSERT_TRUE(test::FramesUntil(g, [&] { return gm.IsReady(); }, 240));
        test::Frames(g, 300);
        EXPECT_EQ(gm.playerState(), PlayerState::READY);
        EXPECT_FALSE(gm.IsGameOver());
        json rects = g.Rects();
        ASSERT_TRUE(rects.contains("egg"));
        Box egg = BoxOf(rects["egg"]);
        EXPECT_GE(egg.y, 0);
        EXPECT_LE(egg.y + egg.h, s.h);
        Check(faults, g, shape, IN_GAME, s.w, s.h);

        // The frog is launched from where it waits, and paused in the air.
        Launch(g, s);
        test::Frames(g, 10);
        EXPECT_EQ(gm.playerState(), PlayerState::PLAYING);
        // Stage one holds the frog in the air under its spotlight, in every
        // language, until an aim from there; the resume holds it again.
        auto aimFromTheAir = [&] {
            ASSERT_TRUE(test::FramesUntil(g, [&] { return g.jumpTutorial().CurrentStep() == JumpTutorial::Step::AIMING; }, 120));
            test::Press(g, {s.w * 0.5f, s.h * 0.5f});
            test::MoveTo(g, {s.w * 0.5f, s.h * 0.58f}, 3);
            test::Release(g);
            test::Frames(g, 2);
            EXPECT_FALSE(g.jumpTutorial().Running());
        };
        ASSERT_TRUE(test::FramesUntil(g, [&] { return g.jumpTutorial().CurrentStep() == JumpTutorial::Step::AIMING; }, 120));
        test::Frames(g, 30);  // the spotlight has faded in
        const auto& langs = host::Localization::LANGUAGES;
        const int opening = static_cast<int>(std::find(langs.begin(), langs.end(), "S_CHINESE") - langs.begin());
        for (int i = 0; i < static_cast<int>(langs.size()); ++i) {
            gm.SelectLanguage(i);
            test::Frames(g, 1);
            CheckTutorial(faults, g, shape + " " + langs[i], s.w, s.h);
        }
        gm.SelectLanguage(opening);
        aimFromTheAir();
        Click(g, "pause");
        test::Frames(g, 30);
        Check(faults, g, shape, PAUSE, s.w, s.h);
        Click(g, "resume");
        test::Frames(g, 20);
        aimFromTheAir();

        // Past the goal: the stage-clear screen with its stars around the Moon.
        Frog& f = g.frog();
        f.object().SetPosition({0, gm.GoalLine()->Position().y - 2.5f, f.object().Position().z});
        f.rb->SetVelocity({0, 12});
        ASSERT_TRUE(test::FramesUntil(g, [&] { return g.moon().anim->CurrentStateName() == "full_idle"; }, 900));
        test::Frames(g, 90);  // the texts have faded in
        Check(faults, g, shape, STAGE_CLEAR, s.w, s.h);
        CheckRewardRing(faults, g, shape, s.w, s.h);

        // On into the next stage: the Moon drops back down as the egg.
        Click(g, "continue");
        ASSERT_TRUE(test::FramesUntil(g, [&] { return gm.IsReady(); }, 400));
        rects = g.Rects();
        ASSERT_TRUE(rects.contains("egg"));
        EXPECT_GE(BoxOf(rects["egg"]).y, 0);
        EXPECT_LE(BoxOf(rects["egg"]).y + BoxOf(rects["egg"]).h, s.h);

        // The game-over screen at its fullest: an endless run with a revive on offer.
        gm.SetVideoReadySource([] { return true; });
        gm.SetEndlessMode(true);
        gm.fader->FadeOutAndIn(static_cast<int>(PlayerState::READY));
        ASSERT_TRUE(test::FramesUntil(g, [&] { return !gm.fader->IsPlaying(); }, 120));
        ASSERT_TRUE(test::FramesUntil(g, [&] { return gm.IsReady(); }, 300));
        Launch(g, s);
        test::Frames(g, 5);
        // Dropped onto the hazard line under the view.
        host::Object* dead = g.engine().scene->Find("DeadLine");
        ASSERT_NE(dead, nullptr);
        f.object().SetPosition({0, dead->Position().y, f.object().Position().z});
        ASSERT_TRUE(test::FramesUntil(g, [&] {
            // Built when the run ends.
            host::Object* over = gm.toggleUI[static_cast<int>(UIState::GAMEOVER)];
            return over && over->ActiveSelf();
        }, 400));
        test::Frames(g, 180);
        ASSERT_TRUE(gm.gameoverUI[0]->ActiveInHierarchy());  // the revive offer, the card at its tallest
        EXPECT_TRUE(g.Rects().contains("DesktopAdNetwork/AdBanner"));
        Check(faults, g, shape, GAME_OVER, s.w, s.h);
        Click(g, "replay");
        test::Frames(g, 20);
        Check(faults, g, shape, REPLAY, s.w, s.h);
        Click(g, "replayClose");
        test::Frames(g, 2);
        EXPECT_FALSE(gm.ReplayPanelOpen());
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// Every screen in every language: nothing overlaps and nothing is shrunk out
// of reading. Texts follow a change of language at once, so each screen is
// reached once and read in all eleven.
TEST(ScreenShapesTest, EveryLanguageReads) {
    std::vector<std::string> faults;
    const Shape shapes[] = {{720, 1280}, {1080, 1920}, {1080, 2340}, {1536, 2048}};
    for (const Shape& s : shapes) {
        std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
        MoreGameSettings promo;
        promo.moreGameUrl = "https://promo.example.com";
        promo.gameId = 1;
        auto game = test::MakeGame({.render = true, .screen = {s.w, s.h}, .moreGame = promo});
        Game& g = *game;
        GameManager& gm = g.gm();
        const auto& langs = host::Localization::LANGUAGES;
        auto inEveryLanguage = [&](const ScreenLayout& layout) {
            for (int i = 0; i < static_cast<int>(langs.size()); ++i) {
                gm.SelectLanguage(i);
                test::Frames(g, 1);
                Check(faults, g, shape + " " + langs[i], layout, s.w, s.h);
            }
        };
        test::Frames(g, 30);
        // The main menu with the tip a locked endless button gives.
        Click(g, "endless");
        test::Frames(g, 2);
        ASSERT_TRUE(gm.endlessCannotTipObj->ActiveInHierarchy());
        inEveryLanguage(MAIN_MENU);
        test::Frames(g, 120);
        // Options, languages and credits, opened and closed with their buttons.
        for (auto [button, layout] : {std::pair{"options", &OPTIONS}, {"language", &LANGUAGE}, {"close", nullptr},
                                    {"credits", &CREDITS}, {"close", nullptr}, {"close", nullptr},
                                    {"stages", &SELECT_STAGE}, {"close", nullptr}, {"skin", &SKIN_SHOP},
                                    {"close", nullptr}, {"shop", &COIN_SHOP}, {"close", nullptr}}) {
            Click(g, button);
            test::Frames(g, 30);
            if (layout) inEveryLanguage(*layout);
        }
        // The skin shop on a special skin not earned yet, and the
        // confirmation of a purchase.
        Click(g, "skin");
        test::Frames(g, 30);
        gm.SkinShop()->CentreOn(6);
        test::Frames(g, 60);
        inEveryLanguage(SKIN_SHOP_EARN);
        gm.Inventory().AddCoins(500);
        gm.SkinShop()->CentreOn(2);
        test::Frames(g, 60);
        Click(g, "buy");
        test::Frames(g, 5);
        inEveryLanguage(SKIN_SHOP_CONFIRM);
        Click(g, "confirmCancel");
        test::Frames(g, 5);
        gm.Inventory().AddCoins(-500);
        Click(g, "close");
        test::Frames(g, 30);
        ASSERT_EQ(gm.CurrUIState(), UIState::MAINMENU);
        // The star box, shut and open.
        Click(g, "starbox");
        test::Frames(g, 40);
        inEveryLanguage(STAR_BOX_SHUT);
        Click(g, "close");
        test::Frames(g, 30);
        gm.SetAllStarCountSource([] { return 20; });
        Click(g, "starbox");
        test::Frames(g, 200);
        inEveryLanguage(STAR_BOX_OPEN);
        Click(g, "get");
        test::Frames(g, 30);
        // The store's purchase sheet with the longest product name.
        g.iap().Purchase("time_6");
        test::Frames(g, 5);
        ASSERT_TRUE(g.store().SheetShown());
        inEveryLanguage(STORE_SHEET);
        g.store().AnswerSheet(false);
        test::Frames(g, 3);
        g.popups().OnBackKey();
        test::Frames(g, 3);
        ASSERT_EQ(gm.CurrUIState(), UIState::MAINMENU);
        // The publisher's more-games page (its address opened nowhere).
        MoreGameWebView::openUrl = [](const std::string&) { return true; };
        Click(g, "moreGames");
        test::Frames(g, 3);
        inEveryLanguage(MORE_GAMES);
        Click(g, "onClose");
        test::Frames(g, 3);
        MoreGameWebView::openUrl = host::OpenInBrowser;
        Click(g, "play");
        ASSERT_TRUE(test::FramesUntil(g, [&] { return gm.IsReady(); }, 240));
        test::Frames(g, 90);  // the aiming hint is up
        inEveryLanguage(IN_GAME);
        // The pause with the tip it gives once endless mode opens.
        gm.NeedScreen(UIState::PAUSE);  // as the tip's own timer does: the pause is built when first needed
        gm.pauseTipText->SetTerm("STAR_ENOUGHT_ENDLESS");
        gm.SetStateByIdx(static_cast<int>(PlayerState::PAUSING));
        test::Frames(g, 30);
        inEveryLanguage(PAUSE);
        gm.DelayedResume();
        test::Frames(g, 60);
        Launch(g, s);
        test::Frames(g, 5);
        // A stage's game over: the frog drops onto the hazard line with its last life.
        gm.SetSelectedStageStarCount(1);
        host::Object* dead = g.engine().scene->Find("DeadLine");
        Frog& f = g.frog();
        f.object().SetPosition({0, dead->Position().y, f.object().Position().z});
        ASSERT_TRUE(test::FramesUntil(g, [&] {
            // Built when the run ends.
            host::Object* over = gm.toggleUI[static_cast<int>(UIState::GAMEOVER)];
            return over && over->ActiveSelf();
        }, 400));
        test::Frames(g, 120);
        inEveryLanguage(GAME_OVER);
        Click(g, "replay");
        test::Frames(g, 20);
        inEveryLanguage(REPLAY);
        Click(g, "replayClose");
        test::Frames(g, 2);

        // A stage cleared: the stage-clear screen's texts round the Moon.
        test::StartStage(g, 2);
        Launch(g, s);
        test::Frames(g, 5);
        f.object().SetPosition({0, gm.GoalLine()->Position().y - 2.5f, f.object().Position().z});
        f.rb->SetVelocity({0, 12});
        ASSERT_TRUE(test::FramesUntil(g, [&] { return g.moon().anim->CurrentStateName() == "full_idle"; }, 900));
        test::Frames(g, 90);
        inEveryLanguage(STAGE_CLEAR);
        // Stage eight's star frog tip, shown once when it is first set up.
        gm.SetCurrStage(8);
        test::StartStage(g, 8);
        ASSERT_TRUE(test::FramesUntil(g, [&] { return gm.CurrUIState() == UIState::TUTORIAL_STAR_FROG; }, 120));
        test::Frames(g, 30);
        inEveryLanguage(STAR_FROG_TIP);
        gm.ShowUI(UIState::INGAME);
        test::Frames(g, 10);
        // The rating prompt with the configuration's wording, which comes
        // without packed breaks.
        ASSERT_TRUE(g.vosk().ReadDocument(json{{"errno", 100},
                                               {"info",
                                                {{"rate_interval", 1},
                                                 {"rrr", "text:喜欢 Plimo 吗？\\n给我们一个五星好评吧！\nbtn_text:五星好评-下次再说\nreward:50\nsingle_btn:0\n"}}}}
                                              .dump()));
        g.engine().ctx.slots.Get<TimeController>()->GetIntDailyRefresh(TimeCtrlKey::EveryDayRateCount).Set(1);
        gm.NeedScreen(UIState::RATE);
        ASSERT_TRUE(gm.toggleUI[static_cast<int>(UIState::RATE)]->GetComponent<RateModify>()->ShowRate()) << [] { std::string o; for (auto& l : host::RecentLogLines(8)) o += l + "\n"; return o; }();
        ASSERT_TRUE(test::FramesUntil(g, [&] { return gm.CurrUIState() == UIState::RATE; }, 60));
        test::Frames(g, 30);
        inEveryLanguage(RATE);
        g.gm().toggleUI[static_cast<int>(UIState::RATE)]->GetComponent<RateModify>()->btnClose->Click();
        test::Frames(g, 10);
        // An endless run's game over, with a revive on offer.
        gm.SetStateByIdx(0);
        test::Frames(g, 5);
        gm.SetVideoReadySource([] { return true; });
        gm.SetEndlessMode(true);
        gm.fader->FadeOutAndIn(static_cast<int>(PlayerState::READY));
        ASSERT_TRUE(test::FramesUntil(g, [&] { return !gm.fader->IsPlaying(); }, 120));
        ASSERT_TRUE(test::FramesUntil(g, [&] { return gm.IsReady(); }, 300));
        Launch(g, s);
        test::Frames(g, 5);
        f.object().SetPosition({0, dead->Position().y, f.object().Position().z});
        ASSERT_TRUE(test::FramesUntil(g, [&] { return gm.CurrUIState() == UIState::GAMEOVER; }, 400));
        test::Frames(g, 180);
        inEveryLanguage(GAME_OVER);
        gm.SetEndlessMode(false);
        // Stage five's free skin, begun while it is the furthest stage reached.
        gm.SetStateByIdx(0);
        test::Frames(g, 5);
        gm.SetCurrStage(5);
        test::StartStage(g, 5);
        ASSERT_TRUE(g.freeSkinTutorial().Running());
        test::Frames(g, 40);
        inEveryLanguage(FREE_SKIN_MENU);
        g.freeSkinTutorial().tutorialMask->Click();
        test::Frames(g, 60);
        inEveryLanguage(FREE_SKIN_SHOP);
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace plimo

namespace plimo {
namespace {

// The ads on every shape and in every language: the banner under the main
// menu's and the run's buttons, never over them, and each full-screen ad's
// row, texts and buttons clear of each other and whole.
TEST(ScreenShapesTest, TheAdsLayOutOnEveryShapeInEveryLanguage) {
    std::vector<std::string> faults;
    const Shape shapes[] = {{720, 1280}, {1080, 1920}, {1080, 2340}, {1536, 2048}, {2048, 2732}};
    // The ad's own parts and the creative's texts; the creative itself fills the screen.
    auto fullScreen = [](const char* name, const std::string& kind) {
        std::string root = "DesktopAdNetwork/Ad_" + kind;
        return ScreenLayout{name, {root, root + "/Creative"}, {}, {}};
    };
    const ScreenLayout MENU_AND_BANNER{"menu and banner", {"MainMenu", "DesktopAdNetwork"}, {}, {}};
    for (const Shape& s : shapes) {
        std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(shape);
        auto game = test::MakeGame({.render = true, .screen = {s.w, s.h}, .showSplashAd = true});
        Game& g = *game;
        DesktopAdNetwork& net = g.adNetwork();
        const auto& langs = host::Localization::LANGUAGES;
        auto inEveryLanguage = [&](const ScreenLayout& layout) {
            for (int i = 0; i < static_cast<int>(langs.size()); ++i) {
                g.gm().SelectLanguage(i);
                test::Frames(g, 1);
                Check(faults, g, shape + " " + langs[i], layout, s.w, s.h);
            }
        };
        test::Frames(g, 2);
        ASSERT_TRUE(net.Showing());
        inEveryLanguage(fullScreen("splash", "splash"));
        ASSERT_TRUE(test::FramesUntil(g, [&] { return net.BannerShown() && !net.Showing(); }, 400));
        inEveryLanguage(MENU_AND_BANNER);
        struct Show {
            const char* name;
            AdKind kind;
        };
        for (const Show& show : {Show{"rewarded video", AdKind::RewardVideo}, Show{"full video", AdKind::FullVideo},
                                 Show{"interstitial", AdKind::Interstitial}}) {
            net.FinishLoads();
            test::Frames(g, 1);
            // Straight to the network: the bridge would pick the full video over an interstitial.
            const char* call = show.kind == AdKind::RewardVideo ? "showVideo"
                               : show.kind == AdKind::FullVideo ? "showFullVideo"
                                                                 : "showInterstitial";
            g.engine().native.CallStatic(AdSDK::AD_CLASS, call, {std::string()});
            ASSERT_TRUE(net.Showing());
            ASSERT_EQ(net.ShowingKind(), show.kind) << show.name;
            test::Frames(g, 2);
            inEveryLanguage(fullScreen(show.name, std::string(Name(show.kind))));
            // Its end: the close button in the countdown's place.
            test::Frames(g, 60 * 6 + 5);
            inEveryLanguage(fullScreen(show.name, std::string(Name(show.kind))));
            ASSERT_NE(g.FindClickableButton("adClose"), nullptr);
            g.FindClickableButton("adClose")->onClick.back()();
            test::Frames(g, 2);
        }
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace plimo
