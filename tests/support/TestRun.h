#pragma once
// The play field without the game: a run that answers what the field asks
// from plain fields a test sets and writes down what it is told, and a world
// with a frog in it (no camera, so pointer pixels are world units).

#include <memory>
#include <vector>

#include "host/Engine.h"
#include "playfield/RunLink.h"

namespace plimo {
class Frog;
}

namespace plimo::test {

struct TestRun : RunLink {
    // ---- answers ----
    PlayerState state = PlayerState::READY;
    bool steerable = true;
    bool slowMotion = false;
    bool eggReady = true;
    bool tutorialHold = false;
    bool endingBegun = false;
    bool lost = false;
    bool endless = false;
    bool moonAwaitsFrog = false;
    int stageJustCleared = 0;
    float scroll = 0;
    int colourSet = 0;
    float goalLineY = 160;
    int wornSkin = 0;
    int lentSkin = 0;

    // ---- what it was told ----
    int slowMotionToggles = 0;
    int firstFires = 0;
    int holdReleases = 0;
    int deaths = 0;
    int goals = 0;
    int coins = 0;
    int tabletScreens = 0;
    int moonOpened = 0, endingsDone = 0, moonsBack = 0, eggsInPlace = 0;
    std::vector<MoonAnimation> moonCues;
    std::vector<SoundType> sounds;  // the first slot of each group played

    PlayerState RunState() const override { return state; }
    bool FrogMayBeSteered() const override { return steerable; }
    bool InAimSlowMotion() const override { return slowMotion; }
    bool EggReady() const override { return eggReady; }
    bool InTutorialHold() const override { return tutorialHold; }
    bool EndingBegun() const override { return endingBegun; }
    bool RunLost() const override { return lost; }
    bool InEndless() const override { return endless; }
    bool MoonAwaitsFrog() const override { return moonAwaitsFrog; }
    int StageJustCleared() const override { return stageJustCleared; }
    float ScrollFraction() const override { return scroll; }
    int ColourSetIndex() const override { return colourSet; }
    float GoalLineHeight() const override { return goalLineY; }
    int WornSkin() const override { return wornSkin; }
    int TakeLentSkin() override;
    host::AudioClipPtr SoundClip(SoundType) const override { return nullptr; }

    // The run's own answers follow what it is told, as the game manager's do:
    // slow motion flips, the first fire starts play, a death ends it.
    void ToggleAimSlowMotion() override;
    void FrogFirstFired() override;
    void TutorialHoldReleased() override;
    void CueMoon(MoonAnimation a) override { moonCues.push_back(a); }
    void PlaySound(SoundType first, int) override { sounds.push_back(first); }
    void FrogDied() override;
    void FrogReachedGoal() override { ++goals; }
    void CoinTaken() override { ++coins; }
    void TabletScreen() override { ++tabletScreens; }
    void MoonOpenedForFrog() override { ++moonOpened; }
    void EndingSceneDone() override { ++endingsDone; }
    void MoonBackAtStart() override { ++moonsBack; }
    void EggInPlace() override { ++eggsInPlace; }
};

// An engine (no picture, no sound) whose context holds `run`, with a frog
// resting in its egg: a body not yet simulated, a collider, and the aim arrow
// (shaft and head). Frames are 1/60 s.
struct FieldWorld {
    FieldWorld();
    ~FieldWorld();
    std::unique_ptr<host::Engine> engine;
    TestRun run;
    Frog* frog = nullptr;

    void Frames(int n);
    // Touches in screen pixels, one frame each.
    void Press(host::Vec2 p);
    void MoveTo(host::Vec2 p);
    void Release();
    // Press, drag by `drag` (pixels = world units here, y down) and release.
    void Aim(host::Vec2 drag);
};

}  // namespace plimo::test
