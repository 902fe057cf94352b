#pragma once
// Watches whether the player's progress reaches the disk: the preference
// store's writer and the save's. When the disk refuses it (full, read-only,
// the folder gone), the player is told once in the game's message dialog,
// in their language, and purchases are refused while it lasts, since what
// they grant could not be kept; the writers keep trying, and when they
// succeed again the player is told that too. Another program holding the
// store locked is not such a failure: the writes land when it lets go (or
// in the backup at quit). One per game, in the context's slots.

#include "host/Component.h"
#include "host/Prefs.h"

namespace plimo {

class GameManager;
class NativePopupManager;

class SaveGuard : public host::Component {
public:
    // The dialog's terms (content/texts).
    static constexpr const char* TROUBLE_TITLE = "SAVE_TROUBLE_TITLE";
    static constexpr const char* TROUBLE_FULL = "SAVE_TROUBLE_FULL";
    static constexpr const char* TROUBLE_WRITE = "SAVE_TROUBLE_WRITE";
    static constexpr const char* AGAIN_TITLE = "SAVE_AGAIN_TITLE";
    static constexpr const char* AGAIN = "SAVE_AGAIN";
    static constexpr const char* PURCHASE_PAUSED = "PURCHASE_PAUSED";

    const host::Prefs* prefs = nullptr;  // null: only the save is watched
    GameManager* gm = nullptr;           // its inventory's save writer
    NativePopupManager* popups = nullptr;

    // False from the moment a writer's failure is seen until both write again.
    bool ProgressKept() const { return kept_; }
    // What stops the progress now (NONE while it is kept).
    host::WriteTrouble Trouble() const { return trouble_; }
    // Looks at both writers now (every frame does).
    void Check();
    void Update() override { Check(); }

private:
    bool kept_ = true;
    host::WriteTrouble trouble_ = host::WriteTrouble::NONE;
};

}  // namespace plimo
