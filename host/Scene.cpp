/*
 * Owns the objects, keeps a flat list of their components, and runs component hooks over that
 * list. Objects enter through Adopt and components through Register; per-component flags then
 * limit Awake and Start to one run each and pair OnEnable with OnDisable. The update phases call
 * only components that are live and started. Destroy deactivates and marks a subtree at once, but
 * its memory stays until FlushDestroyed.
 */
#include "host/Scene.h"

#include <algorithm>

#include "host/Log.h"
#include "host/Routine.h"

namespace host {

Scene::Scene(Context& ctx) : ctx_(ctx) { ctx_.scene = this; }

Scene::~Scene() {
    // Let components release engine resources (bodies, textures) while the
    // engine still exists; no routine may outlive its owner.
    for (Component* c : components_)
        if (c && c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
    // A separate pass, so that live components have all had OnDisable before the first OnDestroy.
    for (Component* c : components_)
        if (c) {
            if (ctx_.scheduler) ctx_.scheduler->StopAll(c);
            c->OnDestroy();
        }
    components_.clear();
    objects_.clear();
}

Object& Scene::Adopt(std::unique_ptr<Object> obj, Object* parent) {
    Object& ref = *obj;
    objects_.push_back(std::move(obj));
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    } else {
        roots_.push_back(&ref);
    }
    return ref;
}

Object& Scene::Create(std::string name, Object* parent) {
    return Adopt(std::unique_ptr<Object>(new Object(this, std::move(name), ++lastId_)), parent);
}

// Copies depth first, filling map with source-to-copy pairs and made with the new components. It
// leaves them unregistered, since their references may still point into the source tree.
Object& Scene::CopyTree(const Object& src, Object* parent, ObjectMap& map, std::vector<Component*>& made) {
    Object& dst = Create(src.name, parent);
    dst.tag = src.tag;
    dst.transform_ = src.transform_;
    dst.active_ = src.active_;
    map[&src] = &dst;
    for (auto& c : src.components_) {
        auto copy = c->Clone();
        if (!copy) {
            Log("Instantiate: a component of '", src.name, "' cannot be copied and was left out.");
            continue;
        }
        copy->object_ = &dst;
        made.push_back(copy.get());
        dst.components_.push_back(std::move(copy));
    }
    for (Object* ch : src.children_) CopyTree(*ch, &dst, map, made);
    return dst;
}

Object& Scene::Instantiate(const Object& source, Object* parent) {
    ObjectMap map;
    std::vector<Component*> made;
    Object& root = CopyTree(source, parent, map, made);
    // Needs the complete map, because a component may refer to an object copied after it.
    for (Component* c : made) c->RemapReferences(map);
    for (Component* c : made) Register(*c);
    // While loading, FinishLoading does the activation instead.
    if (!loading_ && root.ActiveInHierarchy()) root.PropagateActive(true);
    return root;
}

void Scene::Destroy(Object& obj) {
    if (obj.destroyed_) return;
    if (obj.ActiveInHierarchy()) obj.PropagateActive(false);
    // Marks the whole subtree so Find skips it at once. Only the top is queued, as DestroyNow
    // recurses into children.
    std::vector<Object*> stack{&obj};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (Object* ch : o->children_) stack.push_back(ch);
    }
    pendingDestroy_.push_back(&obj);
}

// Goes by creation order, so of two objects with one name the older wins; inactive objects count
// too.
Object* Scene::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

void Scene::FinishLoading() {
    if (!loading_) return;
    loading_ = false;
    // Awake for every active object first, then OnEnable, as a loaded scene does.
    std::vector<Object*> roots = roots_;
    // Walks a copy, since a hook may add or move roots and change roots_ mid-loop.
    for (Object* r : roots)
        if (r->ActiveInHierarchy()) r->PropagateActive(true);
}

void Scene::Register(Component& c) { components_.push_back(&c); }

void Scene::Wake(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.Awake();
}

void Scene::Enable(Component& c) {
    if (c.live_ || !c.enabled_) return;
    c.live_ = true;
    c.OnEnable();
}

void Scene::Disable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    // Deactivation ends the routines the component runs.
    if (ctx_.scheduler) ctx_.scheduler->StopAll(&c);
    c.OnDisable();
}

// Expects obj.parent_ to hold the new parent already. Moving from root to root puts the object
// last in roots_.
void Scene::Reparent(Object& obj, Object* oldParent) {
    if (!oldParent) std::erase(roots_, &obj);
    if (!obj.parent_) roots_.push_back(&obj);
}

void Scene::RunStarts() {
    // Components registered by a Start lie past n and wait for the next call. Indexing survives
    // growth of the vector.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && !c->started_ && c->live_) {
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::RunFixedUpdate() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && c->started_) c->FixedUpdate();
    }
}

void Scene::RunUpdate() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && c->started_) c->Update();
    }
}

void Scene::RunLateUpdate() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && c->started_) c->LateUpdate();
    }
}

void Scene::DestroyNow(Object& obj) {
    // Iterates over a copy because each child erases itself from children_.
    for (Object* ch : std::vector<Object*>(obj.children_)) DestroyNow(*ch);
    for (auto& c : obj.components_) {
        if (ctx_.scheduler) ctx_.scheduler->StopAll(c.get());
        c->OnDestroy();
        auto it = std::find(components_.begin(), components_.end(), c.get());
        // Nulled, not erased, so positions in components_ hold until FlushDestroyed compacts the
        // list; the hook loops skip nulls.
        if (it != components_.end()) *it = nullptr;
    }
    if (obj.parent_) std::erase(obj.parent_->children_, &obj);
    else std::erase(roots_, &obj);
    obj.parent_ = nullptr;
    obj.children_.clear();
}

void Scene::FlushDestroyed() {
    if (pendingDestroy_.empty()) return;
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (Object* o : pending) DestroyNow(*o);
    std::erase(components_, nullptr);
    // Objects are freed last, since DestroyNow still reaches parents and children through raw
    // pointers.
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyed_; });
}

}  // namespace host
