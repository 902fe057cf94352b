#pragma once
// Components: behaviour attached to an object. A component overrides only the
// hooks it needs; the scene calls them in the frame order of the engine.

#include <memory>
#include <unordered_map>

#include "host/Context.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace host {

class Collider2D;
class Drawable;

struct ContactPoint {
    Vec2 point;
    Vec2 normal;
};

struct Collision {
    Collider2D* collider = nullptr;       // ours
    Collider2D* otherCollider = nullptr;  // theirs
    Object* other = nullptr;
    std::vector<ContactPoint> contacts;
    Vec2 relativeVelocity;
};

// Old object -> its copy, for components whose fields point into the copied tree.
using ObjectMap = std::unordered_map<const Object*, Object*>;

class Component {
public:
    Component() = default;
    // Copies carry settings only; the copy is attached and woken on its own.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    Context& ctx() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool ActiveAndEnabled() const;

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider2D&) {}
    virtual void OnTriggerExit(Collider2D&) {}

    // Template copying: components that can appear in a template override both.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    virtual void RemapReferences(const ObjectMap&) {}

    virtual Drawable* AsDrawable() { return nullptr; }

private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
};

// Gives a component a Clone() through its copy constructor.
template <class T, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

// A field pointing at another object: remapped when a template is copied.
template <class T>
T* Remap(T* ptr, const ObjectMap& map) {
    if (!ptr) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
        auto it = map.find(ptr);
        return it == map.end() ? ptr : it->second;
    } else {
        auto it = map.find(&ptr->object());
        if (it == map.end()) return ptr;
        return it->second->template GetComponent<T>();
    }
}

}  // namespace host
