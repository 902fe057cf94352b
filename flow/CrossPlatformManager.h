#pragma once
// The device back key: an open message dialog takes it first (its negative
// button, or it closes), then an overlay of the phone's own (the store's
// sheet cancels, a full-screen ad keeps it); otherwise it presses the visible close, back or
// pause button, as a tap would; on the main menu it asks the application to
// quit. One per game, reached through the context's slots (the game manager
// asks it whether the screen is tablet-like).

#include <functional>
#include <vector>

#include "host/Component.h"
#include "host/ui/Ui.h"

namespace plimo {

class GameManager;

class CrossPlatformManager : public host::Component {
public:
    GameManager* gm = nullptr;
    std::vector<host::ui::Button*> cancelOrPauseButtons;
    bool bIsTablet = false;
    std::function<void()> quitApplication;
    // While a blur animates the back key is ignored; the blur comes with the screens.
    std::function<bool()> blurAnimating;
    // What stands over the whole game as the phone's own windows do (the
    // store's purchase sheet, a full-screen ad): each is asked, after the
    // message dialog, whether it takes the key; the screens under it never see it.
    std::vector<std::function<bool()>> overlays;

    void Update() override;
    void OnBackButtonClicked();
};

}  // namespace plimo
