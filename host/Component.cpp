/*
 * Switches a component on or off and runs its routines through the scene and scheduler its owning
 * object leads to.
 */
#include "host/Component.h"

#include "host/Log.h"
#include "host/Routine.h"
#include "host/Scene.h"

namespace host {

// Needs an attached object that has a scene; neither pointer is checked here.
Context& Component::ctx() const { return object_->scene()->ctx(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Scene* s = object_ ? object_->scene() : nullptr;
    // While detached, loading or inactive, only the flag changes; no hook is triggered from here.
    if (!s || s->Loading() || !object_->ActiveInHierarchy()) return;
    if (enabled) {
        // A component that starts out disabled is woken here, before its first enable.
        if (!awoken_) s->Wake(*this);
        s->Enable(*this);
    } else {
        s->Disable(*this);
    }
}

bool Component::ActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) {
    // As in any engine of this kind, an inactive object cannot run routines.
    if (!object_ || !object_->ActiveInHierarchy()) {
        Log("Routine not started: object '", object_ ? object_->name : "?", "' is inactive.");
        return 0;
    }
    return ctx().scheduler->Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    // Id 0, returned by a refused start, is ignored.
    if (id && object_ && object_->scene()) ctx().scheduler->Stop(id);
}

void Component::StopAllRoutines() {
    if (object_ && object_->scene()) ctx().scheduler->StopAll(this);
}

bool Component::IsRoutineRunning(RoutineId id) const {
    return id && object_ && object_->scene() && ctx().scheduler->IsRunning(id);
}

}  // namespace host
