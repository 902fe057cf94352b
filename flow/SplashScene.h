#pragma once
// The first thing the player sees: our logo brightening out of black, held,
// darkening again, then a black cover while the game scene is made behind
// it, and the cover fading away to the main menu. The splash object goes
// once the cover has gone.
//
// Timed in game time on the physics step, as the game is: the frames of a
// slow start-up do not shorten the logo's time on screen.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/ui/Ui.h"

namespace plimo {

class SplashScene : public host::Component {
public:
    enum class Step { FADE_IN, SHOW, FADE_OUT, LOADING, COVER_FADE };

    host::ui::Image* logo = nullptr;   // the logo; its whole subtree brightens and darkens with it
    host::ui::Image* black = nullptr;  // the full-screen black cover
    float fadeInDuration = 0.4f;       // (game seconds)
    float showLogoDuration = 2;
    float fadeOutDuration = 0.4f;      // the logo's fade out, and the cover's
    // Shown while the logo is held (a progress ring that fills meanwhile); may be null.
    host::Object* holdRing = nullptr;

    // Starts making the game scene; `sceneLoaded` tells when it stands. The
    // composition root makes it between two frames, so the wait is real.
    std::function<void()> loadScene;
    std::function<bool()> sceneLoaded;
    // Called just before the splash object is destroyed.
    std::function<void()> onFinished;

    void Start() override;
    Step CurrentStep() const { return step_; }
    static std::string_view StepName(Step s);
    // Game seconds of the physics steps since the splash began.
    double Elapsed() const { return elapsed_; }

private:
    host::Routine Run();
    // The logo's colour channels times k (0 black, 1 its own colours), alpha as it is.
    void ShadeLogo(float k);

    Step step_ = Step::FADE_IN;
    double elapsed_ = 0;
    std::vector<std::pair<host::ui::Graphic*, host::Color>> logoParts_;  // and their own colours
};

}  // namespace plimo
