#pragma once
// 2D physics over Box2D 2.4. Components describe bodies and colliders; the
// Physics object owns the Box2D world, keeps bodies and transforms in step
// and delivers contacts and triggers after each step, when it is safe to
// change the world.
//
// Box2D reports no contact between two bodies that are both kinematic or
// static; where the game needs that case it asks for an overlap test.

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"

class b2World;
class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace host {

class Rigidbody2D;

class Collider2D : public Component {
public:
    // Settings are read when the shape is made: change them before the
    // object goes live, or call Refresh() after.
    bool isTrigger = false;
    Vec2 offset;                  // (world units, in the object's space)
    float friction = 0.4f;
    float bounciness = 0.0f;      // restitution 0..1
    float density = 1.0f;

    void SetOffset(Vec2 o);
    // Rebuilds the Box2D shape after a change of offset, size or scale.
    void Refresh();
    Rigidbody2D* AttachedRigidbody() const { return attached_; }
    // World-space bounds of the shape (centre, full size), for tests and overlap logic.
    Vec2 WorldCenter() const;
    bool OverlapPoint(Vec2 world) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& o);
    virtual b2Fixture* MakeShape(b2Body& body, Vec2 bodyLocalCenter, float bodyLocalAngle, Vec3 scale) = 0;
    void FillDef(b2FixtureDef& def) const;

private:
    friend class Physics;
    friend class Rigidbody2D;
    void Attach();
    void Detach();

    Rigidbody2D* attached_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // a static body of its own when no rigidbody carries it
    Vec3 ownLastPos_;
    float ownLastRot_ = 0;
};

class BoxCollider2D : public Cloneable<BoxCollider2D, Collider2D> {
public:
    Vec2 size{1, 1};  // (world units before scale)
    void SetSize(Vec2 s) { size = s; Refresh(); }

protected:
    b2Fixture* MakeShape(b2Body& body, Vec2 center, float angle, Vec3 scale) override;
};

class CircleCollider2D : public Cloneable<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;  // (world units before scale)

protected:
    b2Fixture* MakeShape(b2Body& body, Vec2 center, float angle, Vec3 scale) override;
};

enum class BodyType { DYNAMIC, KINEMATIC, STATIC };

class Rigidbody2D : public Cloneable<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& o);

    // Settings (apply before the body exists or through the setters).
    float mass = 1.0f;          // (kg)
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;    // (1/s)
    float angularDrag = 0.05f;  // (1/s)
    bool freezeRotation = false;
    // A kinematic body normally meets only dynamic ones. With this set it also
    // reports triggers it overlaps on static and kinematic bodies (Box2D makes no
    // contacts between those, so the world tests the shapes itself each step).
    bool useFullKinematicContacts = false;

    // Settings changed after the body exists go through these.
    void SetGravityScale(float g);
    void SetMass(float m);
    BodyType bodyType() const { return type_; }
    void SetBodyType(BodyType t);
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degPerSecond);
    void AddImpulse(Vec2 impulse);
    void AddForce(Vec2 force);
    void Sleep();
    void WakeUp();
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    Vec2 position() const;
    void MovePosition(Vec2 p);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    b2Body* body() const { return body_; }

private:
    friend class Physics;
    friend class Collider2D;
    void ApplyMass();
    void CreateBody();
    void DestroyBody();

    b2Body* body_ = nullptr;
    BodyType type_ = BodyType::DYNAMIC;
    bool simulated_ = true;
    // Kept while the body is gone (object inactive) and restored with it.
    Vec2 savedVelocity_;
    float savedAngular_ = 0;
    bool savedAwake_ = true;
    Vec3 lastPos_;
    float lastRot_ = 0;
};

struct PhysicsProfile {
    double syncMs = 0, stepMs = 0, contactsMs = 0;
};

class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;

    void SetGravity(Vec2 g);
    Vec2 Gravity() const;

    // One fixed step: transforms moved by code go to their bodies, Box2D steps,
    // moved bodies go back to their transforms, then contacts and triggers are delivered.
    void Step(float dt);

    Collider2D* OverlapPoint(Vec2 world) const;
    std::vector<Collider2D*> OverlapBox(Vec2 center, Vec2 size) const;
    // Whether the two colliders' shapes overlap now (any body types).
    static bool TestOverlap(const Collider2D& a, const Collider2D& b);

    b2World& world() { return *world_; }
    const PhysicsProfile& profile() const { return profile_; }
    size_t BodyCount() const;

    // Bookkeeping used by the components.
    void Track(Rigidbody2D* rb);
    void Untrack(Rigidbody2D* rb);
    void TrackStatic(Collider2D* c);
    void UntrackStatic(Collider2D* c);
    void Forget(Collider2D* c);

private:
    struct Event;
    class Listener;
    void SyncToBodies();
    void SyncFromBodies();
    void Dispatch();
    void FindKinematicOverlaps();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> statics_;
    // Trigger pairs found by FindKinematicOverlaps, kept to report begin and end once.
    std::set<std::pair<Collider2D*, Collider2D*>> kinematicOverlaps_;
    PhysicsProfile profile_;
};

}  // namespace host
