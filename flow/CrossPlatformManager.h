#pragma once
// The device back key: it presses the visible close, back or pause button, as
// a tap would; on the main menu it asks the application to quit.

#include <functional>
#include <vector>

#include "host/Component.h"
#include "host/ui/Ui.h"

namespace plimo {

class GameManager;

class CrossPlatformManager : public host::Component {
public:
    static CrossPlatformManager* Instance() { return instance_; }
    ~CrossPlatformManager() override;

    GameManager* gm = nullptr;
    std::vector<host::ui::Button*> cancelOrPauseButtons;
    bool bIsTablet = false;
    std::function<void()> quitApplication;
    // While a blur animates the back key is ignored; the blur comes with the screens.
    std::function<bool()> blurAnimating;

    void Awake() override;
    void Update() override;
    void OnBackButtonClicked();

private:
    static CrossPlatformManager* instance_;
};

}  // namespace plimo
