// The game manager hands the stage builder what the run decides: the stage
// (or endless floor) selected, the scene and the game's random generator;
// a new stage in stage mode is also a start the rating prompt counts.

#include "flow/GameManager.h"
#include "flow/RateModify.h"
#include "host/Scene.h"
#include "playfield/Frog.h"
#include "services/VoskSDK.h"

namespace plimo {

void GameManager::ResetPatterns() { stage_.ResetPatterns(*object().scene(), SelectedStage(), IsEndlessMode()); }

void GameManager::SetPatterns() {
    // Painted even when a replayed stage keeps its layout: an endless run
    // in between may have left another theme on the sky.
    SetStageColor(bgIdx);
    // A replayed stage keeps its layout and is no new stage start.
    const bool newStage = IsEndlessMode() || stage_.BuiltStage() != SelectedStage();
    stage_.SetPatterns(*object().scene(), *ctx().random, SelectedStage(), IsEndlessMode());
    // After the stage is built, so that nothing the prompt meets can leave a
    // stage half set up.
    if (newStage && !IsEndlessMode()) ExecuteRate();
}

void GameManager::ExecuteRate() {
    if (!rateModify_) {
        // The screen is built only once a prompt could come of a stage start:
        // without a configuration that asks for prompts (the usual case) it
        // is never drawn.
        VoskSDK* vosk = ctx().slots.Get<VoskSDK>();
        if (!vosk || vosk->RateInterval() <= 0) return;
        NeedScreen(UIState::RATE);
        host::Object* screen = toggleUI[static_cast<int>(UIState::RATE)];
        rateModify_ = screen ? screen->GetComponent<RateModify>() : nullptr;
        if (!rateModify_) return;
    }
    rateModify_->ExecuteRate();
}

void GameManager::LogLastPattern() {
    if (!frog) return;
    std::string key = stage_.LogLastPattern(frog->object().Position().y);
    if (!key.empty()) LogKey(key);
}

}  // namespace plimo
