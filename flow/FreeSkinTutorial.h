#pragma once
// Stage five's free skin: the first time a player stands on stage five as the
// highest stage reached, the spotlight leads them into the skin shop and onto
// the random-skin button, which then gives a skin for nothing (no video, no
// coins). Once per installation ("FreeRandomSkinTutorial").
//
// Its steps: −1 waiting for the first tap (the way into the shop lit), 0 the
// shop open and the random-skin button lit, 1 the purchase under way (the
// shop ends the free-skin flag when its ride is over). A full-screen catcher
// over the screens takes each tap, so nothing else can be pressed meanwhile.
//
// Any other way out ends it cleanly: the shop closed before the second tap,
// the run leaving the wait before the first launch. The free-skin flag stops
// the frog being aimed, so no exit may leave it set.
//
// The skin it promises is owed from the moment it begins ("FreeRandomSkinOwed")
// until a skin has been given for it: a tutorial cut short (the back key, a
// pause, the ride interrupted) leaves the gift in the skin shop, whose random
// button then gives a skin for nothing, as often as it takes.

#include <array>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Observable.h"

namespace host {
class Object;
namespace ui {
class Button;
class Canvas;
class Text;
}  // namespace ui
}  // namespace host

namespace plimo {

class GameManager;
class TutorialUIMask;

class FreeSkinTutorial : public host::Component {
public:
    static constexpr const char* STORED_FLAG = "FreeRandomSkinTutorial";
    static constexpr const char* GIFT_OWED = "FreeRandomSkinOwed";
    static constexpr const char* FREE_TIP = "FREE_TIP";
    static constexpr float TIP_DROP = 30;  // (canvas units) the button's label moves down while its price is hidden
    static constexpr int STAGE = 5;

    GameManager* gm = nullptr;
    TutorialUIMask* mask = nullptr;
    host::ui::Button* tutorialMask = nullptr;  // the full-screen catcher; its parent shows with it
    host::ui::Canvas* catcherCanvas = nullptr;  // the catcher's canvas, which takes taps only meanwhile
    // [0] the way into the skin shop, [1] the random-skin button: the hole's
    // places, as local positions of the overlay.
    std::array<host::Object*, 2> freeSkinGetTutorialTrs{};
    host::Object* shopSign = nullptr;  // the way into the shop as drawn over the field; [0] goes on it
    // The random-skin button, whose place [1] follows, its label and its
    // price (hidden meanwhile): found in the skin shop when it opens.
    host::Object* randomButton = nullptr;
    host::ui::Text* freeSkinGetTip = nullptr;
    std::vector<host::Object*> randomTutorialPriceTips;
    std::vector<host::Object*> guides;                   // the lines and the shop sign over the overlay, per step

    // The run's set-up on stage five: begins once per installation.
    void GetFreeRandomSkinTutorialSequence();
    void SetFreeRandomSkinTutorialSignal(int signal);
    // The step: −1, 0 or 1 while it runs, NONE otherwise.
    static constexpr int NONE = -2;
    int Step() const { return running_ ? step_ : NONE; }
    bool Running() const { return running_; }
    // The tutorial's skin has not been given yet.
    bool GiftOwed() const;
    // A skin was given for it: nothing is owed any more.
    void GiftGiven();

    void Update() override;

private:
    void OnStep(int step);
    void ShowStepGuides(int step);
    void BindShop();
    // Puts spotlight place `i` on the centre of a screen element.
    void PlaceTarget(int i, host::Object* on);
    void Finish();

    host::Observable<int> _tutorialFreeSkinSignal{-1};
    host::Observable<int>::Token token_ = 0;
    bool running_ = false;
    int step_ = -1;
    bool fadeInPending_ = false;  // step 0 waits for the first spotlight to fade out
    bool tipMoved_ = false;
    float tipHomeY_ = 0;
    std::string tipHomeTerm_;
};

}  // namespace plimo
