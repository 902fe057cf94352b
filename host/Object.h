#pragma once
// Scene objects: a name, a tag, an active flag, a transform with a parent, and
// components. Objects live in a Scene; an object made with Object::Template
// lives outside any scene and is only copied (Scene::Instantiate).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Math.h"

namespace host {

class Component;
class Scene;

struct Transform {
    Vec3 localPosition;
    float localRotation = 0;  // degrees about z, counter-clockwise
    Vec3 localScale{1, 1, 1};
};

class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A detached object tree: built once, copied into a scene with Instantiate.
    static std::unique_ptr<Object> Template(std::string name);
    Object& AddChild(std::string name);  // for templates (scene objects use Scene::Create)

    std::string name;
    std::string tag;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // World-space accessors through the parent chain.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;      // local point -> world
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 Up() const { return Rotate({0, 1}, Rotation()); }
    Vec2 Right() const { return Rotate({1, 0}, Rotation()); }

    Object* Parent() const { return parent_; }
    void SetParent(Object* parent, bool keepWorldPosition = false);
    const std::vector<Object*>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetSiblingIndex(int index);  // clamped to the siblings there are
    // Child by name, or by "a/b" path, searching direct children level by level.
    Object* Find(std::string_view path) const;

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Scene* scene() const { return scene_; }
    bool IsTemplate() const { return scene_ == nullptr; }
    bool IsDestroyed() const { return destroyed_; }
    uint64_t Id() const { return id_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy() && !IsTemplate()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Object* ch : children_)
            if (includeInactive || ch->active_)
                if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Object* ch : children_)
            if (includeInactive || ch->active_) ch->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    Object(Scene* scene, std::string name, uint64_t id);
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool nowActive);

    Scene* scene_ = nullptr;
    uint64_t id_ = 0;
    Transform transform_;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Object>> ownedChildren_;  // templates own their children
    bool active_ = true;
    bool destroyed_ = false;
};

}  // namespace host
