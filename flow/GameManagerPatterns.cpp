// The game manager hands the stage builder what the run decides: the stage
// (or endless floor) selected, the scene and the game's random generator.

#include "flow/GameManager.h"
#include "host/Scene.h"
#include "playfield/Frog.h"

namespace plimo {

void GameManager::ResetPatterns() { stage_.ResetPatterns(*object().scene(), SelectedStage(), IsEndlessMode()); }

void GameManager::SetPatterns() {
    // Painted even when a replayed stage keeps its layout: an endless run
    // in between may have left another theme on the sky.
    SetStageColor(bgIdx);
    stage_.SetPatterns(*object().scene(), *ctx().random, SelectedStage(), IsEndlessMode());
}

void GameManager::LogLastPattern() {
    if (!frog) return;
    std::string key = stage_.LogLastPattern(frog->object().Position().y);
    if (!key.empty()) LogKey(key);
}

}  // namespace plimo
