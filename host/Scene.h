#pragma once
// The scene: owns every live object and calls the component hooks. While the
// scene is loading (being built by code), new components wait to be woken
// until FinishLoading, so that references between objects can be wired first;
// afterwards a new component wakes at once, as a copied template's do.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Context.h"
#include "host/Object.h"

namespace host {

class Scene {
public:
    explicit Scene(Context& ctx);
    ~Scene();
    Scene(const Scene&) = delete;

    Context& ctx() { return ctx_; }

    Object& Create(std::string name, Object* parent = nullptr);
    // Deep copy of a template (or of a live object); components are cloned and
    // their references into the copied tree remapped.
    Object& Instantiate(const Object& source, Object* parent = nullptr);
    // Takes effect at the end of the frame, like every removal.
    void Destroy(Object& obj);

    // First object with this name anywhere in the scene (root objects first).
    Object* Find(std::string_view name) const;
    const std::vector<Object*>& Roots() const { return roots_; }

    void FinishLoading();
    // Another part made by code into a running scene (the game scene behind
    // the splash): its components wait again for FinishLoading, so that they
    // are wired first; what is already awake carries on untouched.
    void BeginLoading() { loading_ = true; }
    bool Loading() const { return loading_; }

    // Frame phases (the engine calls them in order).
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

    template <class T>
    void ForEach(const std::function<void(T&)>& fn) {
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i)
            if (components_[i])
                if (auto* t = dynamic_cast<T*>(components_[i])) fn(*t);
    }
    // Components in creation order (removed ones are null until the next flush).
    const std::vector<Component*>& AllComponents() const { return components_; }

    // Called by Object and Component.
    void Register(Component& c);
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void Reparent(Object& obj, Object* oldParent);

private:
    Object& Adopt(std::unique_ptr<Object> obj, Object* parent);
    Object& CopyTree(const Object& src, Object* parent, ObjectMap& map, std::vector<Component*>& made);
    void DestroyNow(Object& obj);

    Context& ctx_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Component*> components_;
    std::vector<Object*> pendingDestroy_;
    uint64_t lastId_ = 0;
    bool loading_ = true;
};

}  // namespace host
