/*
 * Polls the two writers that put the player's progress on the disk, folds their states into one
 * verdict, and logs and opens a dialog when that verdict flips in either direction. While a
 * failure lasts, further checks just refresh the recorded cause.
 */
#include "flow/SaveGuard.h"

#include "flow/GameManager.h"
#include "host/Log.h"
#include "progression/SaveQueue.h"
#include "services/NativePopupManager.h"

namespace plimo {

namespace {
// A lock is waited out, not a loss: the writes land when it is gone.
bool Refused(host::WriteTrouble t) { return t != host::WriteTrouble::NONE && t != host::WriteTrouble::BUSY; }
}  // namespace

void SaveGuard::Check() {
    host::WriteTrouble prefsTrouble = prefs ? prefs->Health().trouble : host::WriteTrouble::NONE;
    host::WriteTrouble saveTrouble = host::WriteTrouble::NONE;
    if (gm)
        if (const SaveQueue* q = gm->Inventory().Saves()) saveTrouble = q->Trouble();
    // The save's trouble outranks the preferences': with a refused save and a full preference
    // store, the save's cause is the one logged and shown. BUSY on either side counts as NONE
    // here.
    host::WriteTrouble now = Refused(saveTrouble) ? saveTrouble : Refused(prefsTrouble) ? prefsTrouble
                                                                                       : host::WriteTrouble::NONE;
    if (now != host::WriteTrouble::NONE && kept_) {
        kept_ = false;
        trouble_ = now;
        host::Log("Progress: cannot be kept on the disk (", host::Name(now), "); purchases are refused until it can.");
        if (popups) popups->Popup(TROUBLE_TITLE, now == host::WriteTrouble::FULL ? TROUBLE_FULL : TROUBLE_WRITE);
    } else if (now == host::WriteTrouble::NONE && !kept_) {
        kept_ = true;
        trouble_ = now;
        host::Log("Progress: kept on the disk again; purchases are open.");
        if (popups) popups->Popup(AGAIN_TITLE, AGAIN);
    } else if (!kept_) {
        trouble_ = now;
    }
}

}  // namespace plimo
