#pragma once
// Small screen helpers: the sound and vibration switches' two looks, and
// elements hidden on the builds of some store channels.

#include <array>

#include "host/Component.h"

namespace plimo {

class UIManager : public host::Component {
public:
    // [0] the look for on, [1] the look for off.
    std::array<host::Object*, 2> toggleSoundBtn{};
    std::array<host::Object*, 2> toggleHapticBtn{};

    void ToggleSound(bool b) { Show(toggleSoundBtn, b); }
    void ToggleHaptic(bool b) { Show(toggleHapticBtn, b); }

private:
    static void Show(std::array<host::Object*, 2>& looks, bool on) {
        if (looks[0]) looks[0]->SetActive(on);
        if (looks[1]) looks[1]->SetActive(!on);
    }
};

// Hidden again whenever shown on a build of the given channel (or on all).
class MobileHideObj : public host::Component {
public:
    bool executeInAndroid = false;
    int androidChannel = 0;
    bool isHideAllChannel = false;
    bool executeInIos = false;  // kept for the scene data; no effect
    // The build's channel; none yet, so only isHideAllChannel hides.
    static int BuildChannel() { return -1; }

    void OnEnable() override {
        if ((executeInAndroid && BuildChannel() == androidChannel) || isHideAllChannel) object().SetActive(false);
    }
};

}  // namespace plimo
