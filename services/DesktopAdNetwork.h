#pragma once
// The ad network of this machine: what the publisher's native ad library is
// on a phone. It answers the ad bridge's native calls (initAd, the
// availability queries, the loads and the shows) as that library does, shows
// its ads as overlays over the game, and reports back with the same JSON
// messages ("onVideoComplete", "onVideoSkipped", the clicks) through the
// native-to-game channel, so the game's side cannot tell the difference.
//
// Ads take a moment to load (LOAD_SECONDS of real time). The network can be
// switched to no network (the device's), no fill (every load fails), and the
// next rewarded video can be told to complete by itself, to be skipped, or to
// never report back, which is what the driver and the tests use; left alone,
// the player decides, as with a real ad.
//
// Everything here runs on the main thread: native calls come from the bridge
// there, and the overlays are updated in this component's Update.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "host/Component.h"

namespace host {
class Native;
class Object;
namespace ui {
class Button;
class Text;
class Image;
}  // namespace ui
}  // namespace host

namespace plimo {

enum class AdKind { RewardVideo = 0, FullVideo = 1, Interstitial = 2, Banner = 3, Splash = 4 };
inline constexpr int AD_KIND_COUNT = 5;
// "rewardVideo", "fullVideo", "interstitial", "banner", "splash".
std::string_view Name(AdKind k);

// What the next rewarded video does.
enum class VideoOutcome { PLAYER, COMPLETE, SKIP, NEVER };
std::string_view Name(VideoOutcome o);

// One overlay as the game's art draws it. The network fills in the texts and
// shows the buttons as the ad runs; a null part is simply not there.
struct AdView {
    host::Object* root = nullptr;
    host::ui::Button* body = nullptr;       // the creative: a tap is the ad's click
    host::ui::Button* close = nullptr;      // ends the ad (a video: with its reward once it has run)
    host::ui::Button* skip = nullptr;       // a video before its end: closes it without the reward
    host::Object* countdownPlate = nullptr;
    host::ui::Text* countdown = nullptr;    // the seconds left
    host::ui::Text* status = nullptr;       // "Reward in 5 s", "Reward earned!"
    // Moves the creative's picture on (a video plays); `phase` in [0, 1).
    std::function<void(float phase)> animate;
};

class DesktopAdNetwork : public host::Component {
public:
    static constexpr const char* NETWORK_NAME = "Plimo House Ads";
    static constexpr double LOAD_SECONDS = 1.5;
    // How long each kind runs before it may be closed (real seconds); a
    // rewarded video pays only after its whole length.
    static constexpr double VIDEO_SECONDS = 6, FULL_VIDEO_SECONDS = 5, INTERSTITIAL_SECONDS = 3, SPLASH_SECONDS = 3;
    // A skip asked for by the driver comes this long after the start.
    static constexpr double SCRIPTED_SKIP_SECONDS = 1;
    // Creatives the art has; each show takes the next.
    static constexpr int CREATIVES = 4;

    // Answers the native calls of `adClass` from now on.
    void Install(host::Native& native, const std::string& adClass);

    // Builds an overlay of a kind under `parent`: the game's art.
    std::function<AdView(AdKind kind, int creative, host::Object& parent)> buildView;

    bool fill = true;
    VideoOutcome nextVideo = VideoOutcome::PLAYER;
    // Whether the device has a network (the engine's switch); set by Install.
    bool Online() const;
    void SetOnline(bool online);

    bool Loaded(AdKind k) const { return loaded_[static_cast<int>(k)]; }
    bool Loading(AdKind k) const { return loading_[static_cast<int>(k)] >= 0; }
    bool BannerShown() const { return bannerView_.root != nullptr; }
    // The full-screen ad on screen, if any.
    bool Showing() const { return show_.view.root != nullptr; }
    // The device back key while a full-screen ad shows: the ad keeps it (it
    // is left by its own close or skip button, as on the phone) so that the
    // screens under it do not move; false when none shows.
    bool OnBackKey() const { return Showing(); }
    AdKind ShowingKind() const { return show_.kind; }
    double SecondsLeft() const;
    int Clicks() const { return clicks_; }
    // Ends a load at once (tests, the driver's "ads load").
    void FinishLoads();

    void Update() override;

private:
    struct Show {
        AdKind kind = AdKind::Interstitial;
        double elapsed = 0, length = 0;
        VideoOutcome outcome = VideoOutcome::PLAYER;
        AdView view;
        bool earned = false;  // a rewarded video ran to its end
    };
    void StartLoad(AdKind k);
    void ShowFull(AdKind k);
    void ShowBannerView();
    void HideBannerView();
    void Close(bool completed);
    void Clicked(AdKind k);
    void Report(const std::string& callback);
    void Refresh();
    // How the last load came out. A load that fails the way the one before
    // did is not logged again: every touch asks for what is missing, and a
    // network without fill would otherwise leave four lines a floor of an
    // endless run. The line comes again when the outcome changes.
    enum class LoadOutcome { NONE, LOADED, NO_FILL, NO_NETWORK };
    void LoadCameOut(AdKind k, LoadOutcome o);
    LoadOutcome lastLoad_ = LoadOutcome::NONE;

    host::Native* native_ = nullptr;
    std::string target_, method_;  // where the messages go (from initAd)
    std::array<bool, AD_KIND_COUNT> loaded_{};
    std::array<double, AD_KIND_COUNT> loading_{-1, -1, -1, -1, -1};  // seconds left, -1: not loading
    bool bannerWanted_ = false;
    AdView bannerView_;
    Show show_;
    int creative_ = 0;
    int clicks_ = 0;
};

}  // namespace plimo
