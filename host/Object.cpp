/*
 * Implements a tree of named objects that store local transforms and work out world values by
 * walking up through their parents. Changes to a parent or an active flag compare the effective
 * state before and after, and PropagateActive carries a flip down the subtree, waking, enabling or
 * disabling components through the scene. An object without a scene keeps its tree and components
 * but triggers none of those calls.
 */
#include "host/Object.h"

#include <algorithm>

#include "host/Component.h"
#include "host/Log.h"
#include "host/Scene.h"

namespace host {

Object::Object(Scene* scene, std::string n, uint64_t id) : name(std::move(n)), scene_(scene), id_(id) {}
Object::~Object() = default;

std::unique_ptr<Object> Object::Template(std::string name) {
    return std::unique_ptr<Object>(new Object(nullptr, std::move(name), 0));
}

Object& Object::AddChild(std::string childName) {
    // In a scene, the scene creates the child. Otherwise ownedChildren_ owns it, while children_
    // holds the plain pointer that lookups and ordering use.
    if (scene_) return scene_->Create(std::move(childName), this);
    ownedChildren_.push_back(std::unique_ptr<Object>(new Object(nullptr, std::move(childName), 0)));
    Object& ch = *ownedChildren_.back();
    ch.parent_ = this;
    children_.push_back(&ch);
    return ch;
}

// x and y go through the parent's scale, rotation and offset, but z is only added up. With an
// unrotated parent at (10, 0, 2) scaled by 2, a local (3, 0, 1) gives (16, 0, 3).
Vec3 Object::Position() const {
    if (!parent_) return transform_.localPosition;
    Vec2 p = parent_->TransformPoint(transform_.localPosition.xy());
    return {p.x, p.y, parent_->Position().z + transform_.localPosition.z};
}

void Object::SetPosition(Vec3 world) {
    if (!parent_) {
        transform_.localPosition = world;
        return;
    }
    Vec2 l = parent_->InverseTransformPoint(world.xy());
    transform_.localPosition = {l.x, l.y, world.z - parent_->Position().z};
}

float Object::Rotation() const {
    float r = transform_.localRotation;
    for (const Object* p = parent_; p; p = p->parent_) {
        // A mirrored parent turns its children the other way.
        if (p->transform_.localScale.x * p->transform_.localScale.y < 0) r = -r;
        // Added after the flip, because a parent's mirroring turns what is below it, not its own
        // angle. A local 30 under a parent mirrored in x and turned by 10 gives -30 + 10 = -20.
        r += p->transform_.localRotation;
    }
    return r;
}

// Undoes Rotation: for a world angle of -20 under that same parent, -20 - 10 = -30, flipped back
// to 30. The sign of the combined scale suffices, since two mirrored ancestors cancel out.
void Object::SetRotation(float worldDegrees) {
    float parentRot = parent_ ? parent_->Rotation() : 0;
    float r = worldDegrees - parentRot;
    if (parent_) {
        Vec3 s = parent_->LossyScale();
        if (s.x * s.y < 0) r = -r;
    }
    transform_.localRotation = r;
}

Vec3 Object::LossyScale() const {
    Vec3 s = transform_.localScale;
    for (const Object* p = parent_; p; p = p->parent_) {
        s.x *= p->transform_.localScale.x;
        s.y *= p->transform_.localScale.y;
        s.z *= p->transform_.localScale.z;
    }
    return s;
}

Vec2 Object::TransformPoint(Vec2 local) const {
    const Transform& t = transform_;
    Vec2 p = Rotate({local.x * t.localScale.x, local.y * t.localScale.y}, t.localRotation) + t.localPosition.xy();
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Reverses TransformPoint step by step: ancestors first, then offset, rotation and scale.
Vec2 Object::InverseTransformPoint(Vec2 world) const {
    Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Transform& t = transform_;
    p = Rotate(p - t.localPosition.xy(), -t.localRotation);
    // A zero scale has no inverse; the tiny divisor keeps the result finite, though very large.
    float sx = t.localScale.x != 0 ? t.localScale.x : 1e-6f;
    float sy = t.localScale.y != 0 ? t.localScale.y : 1e-6f;
    return {p.x / sx, p.y / sy};
}

void Object::SetParent(Object* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    // Must be read before the links change, as all three depend on the old parent. Scale is not
    // preserved, so the world size may change.
    Vec3 world = Position();
    float rot = Rotation();
    bool wasActive = ActiveInHierarchy();
    Object* old = parent_;
    if (old) std::erase(old->children_, this);
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (scene_) scene_->Reparent(*this, old);
    if (keepWorldPosition) {
        SetPosition(world);
        SetRotation(rot);
    }
    bool nowActive = ActiveInHierarchy();
    if (scene_ && wasActive != nowActive) PropagateActive(nowActive);
}

int Object::SiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Object::SetAsFirstSibling() {
    if (!parent_) return;
    auto& c = parent_->children_;
    std::erase(c, this);
    c.insert(c.begin(), this);
}

void Object::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    // Removed first, so the index counts among the other siblings. In A, B, C, moving A to 2
    // leaves B, C and inserts at the end: B, C, A. An index of 9 is clamped to 2, a negative one
    // to 0.
    std::erase(c, this);
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(c.size())));
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Object::SetAsLastSibling() {
    if (!parent_) return;
    auto& c = parent_->children_;
    std::erase(c, this);
    c.push_back(this);
}

Object* Object::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Object* ch : children_) {
        if (ch->name != head) continue;
        if (slash == std::string_view::npos) return ch;
        // A failed branch does not end the search: a later sibling of the same name is tried too.
        if (Object* deeper = ch->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return !destroyed_;
}

void Object::SetActive(bool active) {
    if (active_ == active) return;
    bool was = ActiveInHierarchy();
    active_ = active;
    bool now = ActiveInHierarchy();
    // Under an inactive parent only the flag changes; it takes effect when the parent is
    // activated.
    if (scene_ && was != now) PropagateActive(now);
}

void Object::PropagateActive(bool nowActive) {
    // Wake and enable top-down; disable bottom-up so children let go first.
    if (nowActive) {
        // Goes by index because waking a component may attach another and reallocate the vector.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (!c.awoken_) scene_->Wake(c);
            // Asked again because Wake may have deactivated the object.
            if (c.enabled_ && ActiveInHierarchy()) scene_->Enable(c);
        }
        // Walks a copy, as callbacks may change the child list. Children switched off themselves
        // are skipped with their subtrees.
        for (Object* ch : std::vector<Object*>(children_))
            if (ch->active_) ch->PropagateActive(true);
    } else {
        for (Object* ch : std::vector<Object*>(children_))
            if (ch->active_) ch->PropagateActive(false);
        for (auto& c : components_) scene_->Disable(*c);
    }
}

void Object::Attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (!scene_) return;
    scene_->Register(ref);
    // During loading the component is only stored and registered; waking and enabling are not done
    // here.
    if (scene_->Loading()) return;
    if (ActiveInHierarchy()) {
        scene_->Wake(ref);
        if (ref.enabled_ && ActiveInHierarchy()) scene_->Enable(ref);
    }
}

}  // namespace host
