/*
 * Mirrors scene objects into a Box2D world and copies the simulated motion back. A Rigidbody2D
 * owns a body while it is enabled; a Collider2D hangs its fixture on the nearest live rigidbody at
 * or above its object, or on a static body of its own. Step pushes moved transforms into the
 * bodies, runs the solver, copies the results back and only then delivers the contact events
 * queued by the listener, because handlers may create or destroy bodies, which Box2D forbids
 * during its step. Each fixture's user data leads back to its collider, which is how contacts and
 * queries find components.
 */
#include "host/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "host/Log.h"
#include "host/Scene.h"

namespace host {
namespace {

// Box2D's usual iteration counts: enough for a bouncing frog and stacked blocks.
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::DYNAMIC: return b2_dynamicBody;
        case BodyType::KINEMATIC: return b2_kinematicBody;
        default: return b2_staticBody;
    }
}

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// One contact change, held until Dispatch. Points and velocity are copied because Box2D's own
// contact may have changed or gone by then; only the start of a solid contact fills them in.
struct Physics::Event {
    Collider2D* a;
    Collider2D* b;
    bool begin;
    bool trigger;
    std::vector<ContactPoint> points;  // normals point from b towards a
    Vec2 relativeVelocity;             // a's velocity minus b's
};

// Queues what Box2D reports and calls no component itself. Reports come during the world step, and
// also outside it when a touching fixture or body is destroyed, since that ends its contacts;
// those wait for the next Dispatch.
class Physics::Listener : public b2ContactListener {
public:
    std::vector<Event> events;
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }

private:
    void Record(b2Contact* c, bool begin) {
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (!a || !b) return;
        Event e{a, b, begin, c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(), {}, {}};
        if (begin && !e.trigger) {
            // Box2D's normal points from A to B and is stored negated. For a body A resting on a
            // floor B it is (0, -1) in Box2D and (0, 1) in the event.
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            int n = c->GetManifold()->pointCount;
            for (int i = 0; i < n; ++i)
                e.points.push_back({{wm.points[i].x, wm.points[i].y}, {-wm.normal.x, -wm.normal.y}});
            // Read as the touch is announced, before the solver has answered this contact, so it
            // is the speed of approach: A falling at (0, -5) onto a resting B gives (0, -5).
            b2Vec2 va = c->GetFixtureA()->GetBody()->GetLinearVelocity();
            b2Vec2 vb = c->GetFixtureB()->GetBody()->GetLinearVelocity();
            e.relativeVelocity = {va.x - vb.x, va.y - vb.y};
        }
        events.push_back(std::move(e));
    }
};

// ---- Collider2D -------------------------------------------------------------

Collider2D::Collider2D(const Collider2D& o)
    : Component(o), isTrigger(o.isTrigger), offset(o.offset), friction(o.friction), bounciness(o.bounciness),
      density(o.density) {}

// A fixture's place on its body is fixed when it is made, so a new offset needs a new fixture.
void Collider2D::SetOffset(Vec2 o) {
    offset = o;
    Refresh();
}

// Rebuilds the fixture from the current settings and looks for the carrying body afresh. A
// collider that is not attached is left alone; it picks up its settings at the next Attach.
void Collider2D::Refresh() {
    if (!fixture_ && !ownBody_) return;
    Detach();
    Attach();
}

void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(); }
// Detach comes first because destroying the fixture can queue end events that name this collider;
// Forget then blanks those too, before the pointer goes stale.
void Collider2D::OnDestroy() {
    Detach();
    if (object().scene() && ctx().physics) ctx().physics->Forget(this);
}

// Finds or makes the body that carries this collider and creates the fixture on it. Does nothing
// when already attached, so repeated calls add no second fixture.
void Collider2D::Attach() {
    Physics* physics = ctx().physics;
    if (!physics || fixture_ || ownBody_) return;
    // The nearest live rigidbody on this object or above carries the shape.
    Rigidbody2D* rb = nullptr;
    // A disabled rigidbody is passed over, so the shape may go to one further up the parents.
    for (Object* o = &object(); o && !rb; o = o->Parent())
        if (auto* r = o->GetComponent<Rigidbody2D>(); r && r->ActiveAndEnabled()) rb = r;
    // A rigidbody waking in the same pass may not have its body yet: make it
    // now rather than building a static body only to move the shape over later.
    if (rb && !rb->body_) rb->CreateBody();
    if (rb && fixture_) return;  // the new body took this collider already
    b2Body* body;
    if (rb) {
        body = rb->body_;
        attached_ = rb;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        Vec3 p = object().Position();
        def.position.Set(p.x, p.y);
        def.angle = object().Rotation() * DEG2RAD;
        ownBody_ = physics->world().CreateBody(&def);
        // Remembered so that SyncToBodies moves the static body only after the object itself has
        // moved.
        ownLastPos_ = p;
        ownLastRot_ = object().Rotation();
        body = ownBody_;
        physics->TrackStatic(this);
    }
    // A fixture is placed in its body's own frame. With the body at (2, 0) unrotated, a centre at
    // (3, 1) becomes (1, 1); with the body at 90 degrees and the collider's object at 120, the
    // shape is turned by 30.
    Vec2 worldCenter = object().TransformPoint(offset);
    b2Vec2 local = body->GetLocalPoint({worldCenter.x, worldCenter.y});
    float localAngle = object().Rotation() * DEG2RAD - body->GetAngle();
    // Scale is built into the shape here. SyncToBodies carries over position and rotation only, so
    // a changed scale takes effect at the next Refresh.
    fixture_ = MakeShape(*body, {local.x, local.y}, localAngle, object().LossyScale());
    // Box2D works out a body's mass from shape density when a fixture is added, so the configured
    // mass has to be set again.
    if (attached_) attached_->ApplyMass();
}

// Copies the settings into the fixture as they are now; changing the fields later does not reach
// an existing fixture without a Refresh.
void Collider2D::FillDef(b2FixtureDef& def) const {
    def.isSensor = isTrigger;
    def.friction = friction;
    def.restitution = bounciness;
    def.density = density;
    // Stored from a Collider2D pointer, the same type ColliderOf casts back to, whichever shape
    // class is calling.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
}

// The fixture goes before the static body, because destroying a body frees its fixtures and would
// leave fixture_ dangling. With the pointers cleared, Attach can run again.
void Collider2D::Detach() {
    Physics* physics = object().scene() ? ctx().physics : nullptr;
    if (fixture_) {
        fixture_->GetBody()->DestroyFixture(fixture_);
        fixture_ = nullptr;
    }
    if (ownBody_ && physics) {
        physics->world().DestroyBody(ownBody_);
        physics->UntrackStatic(this);
    }
    ownBody_ = nullptr;
    attached_ = nullptr;
}

Vec2 Collider2D::WorldCenter() const { return object().TransformPoint(offset); }

bool Collider2D::OverlapPoint(Vec2 world) const {
    return fixture_ && fixture_->TestPoint({world.x, world.y});
}

b2Fixture* BoxCollider2D::MakeShape(b2Body& body, Vec2 center, float angle, Vec3 scale) {
    b2PolygonShape shape;
    // SetAsBox takes half extents. Size 2 at scale -1.5 gives 1.5: the absolute value handles
    // mirrored objects, and the minimum keeps a flat box from becoming a degenerate polygon.
    float hx = std::max(0.005f, std::abs(size.x * scale.x) / 2);
    float hy = std::max(0.005f, std::abs(size.y * scale.y) / 2);
    shape.SetAsBox(hx, hy, {center.x, center.y}, angle);
    b2FixtureDef def;
    def.shape = &shape;
    FillDef(def);
    return body.CreateFixture(&def);
}

b2Fixture* CircleCollider2D::MakeShape(b2Body& body, Vec2 center, float, Vec3 scale) {
    b2CircleShape shape;
    shape.m_p.Set(center.x, center.y);
    // A circle cannot be stretched into an ellipse, so the larger scale wins: radius 0.5 at scale
    // (2, 1) becomes 1.
    shape.m_radius = std::max(0.005f, radius * std::max(std::abs(scale.x), std::abs(scale.y)));
    b2FixtureDef def;
    def.shape = &shape;
    FillDef(def);
    return body.CreateFixture(&def);
}

// ---- Rigidbody2D ------------------------------------------------------------

Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Cloneable(o), mass(o.mass), gravityScale(o.gravityScale), linearDrag(o.linearDrag), angularDrag(o.angularDrag),
      freezeRotation(o.freezeRotation), useFullKinematicContacts(o.useFullKinematicContacts), type_(o.type_),
      simulated_(o.simulated_) {}

void Rigidbody2D::OnEnable() { CreateBody(); }
void Rigidbody2D::OnDisable() { DestroyBody(); }
void Rigidbody2D::OnDestroy() { DestroyBody(); }

// Builds the body from the fields and from the motion saved by DestroyBody, so disabling and
// enabling again resumes the old velocity. Does nothing if a body exists.
void Rigidbody2D::CreateBody() {
    Physics* physics = ctx().physics;
    if (!physics || body_) return;
    b2BodyDef def;
    def.type = ToB2(type_);
    Vec3 p = object().Position();
    def.position.Set(p.x, p.y);
    def.angle = object().Rotation() * DEG2RAD;
    def.linearVelocity.Set(savedVelocity_.x, savedVelocity_.y);
    def.angularVelocity = savedAngular_;
    def.awake = savedAwake_;
    def.enabled = simulated_;
    def.gravityScale = gravityScale;
    def.linearDamping = linearDrag;
    def.angularDamping = angularDrag;
    def.fixedRotation = freezeRotation;
    def.bullet = type_ == BodyType::DYNAMIC;  // a fast frog must not tunnel through thin walls
    body_ = physics->world().CreateBody(&def);
    // Starting from the current transform keeps the next SyncToBodies from treating the new body
    // as moved.
    lastPos_ = p;
    lastRot_ = object().Rotation();
    physics->Track(this);
    // Colliders already live below us move onto this body.
    std::vector<Collider2D*> colliders;
    object().GetComponentsInChildren(colliders);
    // Refresh searches for the nearest live rigidbody again, so a collider with a closer one stays
    // there. body_ is set by now; otherwise Attach would call back into CreateBody.
    for (Collider2D* c : colliders)
        if (c->ActiveAndEnabled()) c->Refresh();
    ApplyMass();
}

// Saves the motion for the next CreateBody, lets go of the fixtures and then destroys the body.
// Contacts that end with it are still queued by the listener.
void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    Physics* physics = ctx().physics;
    savedVelocity_ = velocity();
    savedAngular_ = body_->GetAngularVelocity();
    savedAwake_ = body_->IsAwake();
    std::vector<Collider2D*> colliders;
    object().GetComponentsInChildren(colliders, true);
    // These pointers must be cleared before the Attach calls below, which return early for a
    // collider that still holds a fixture.
    for (Collider2D* c : colliders)
        if (c->attached_ == this) {
            c->fixture_ = nullptr;  // destroyed with the body
            c->attached_ = nullptr;
        }
    physics->world().DestroyBody(body_);
    physics->Untrack(this);
    body_ = nullptr;
    // Colliders that stay live (children of an inactive body are not) fall back to static bodies.
    for (Collider2D* c : colliders)
        if (c->ActiveAndEnabled() && !c->fixture_ && !c->ownBody_) c->Attach();
}

// Overrides the mass Box2D derived from density with the configured one, kept above zero. A body
// without inertia gets a tenth of its mass, so mass 2 gives 0.2. Other body types have no use for
// mass.
void Rigidbody2D::ApplyMass() {
    if (!body_ || type_ != BodyType::DYNAMIC) return;
    b2MassData md;
    body_->GetMassData(&md);
    md.mass = std::max(0.0001f, mass);
    if (md.I <= 0) md.I = md.mass * 0.1f;
    body_->SetMassData(&md);
}

// type_ is set first because ApplyMass reads it, and ApplyMass runs last because Box2D recomputes
// the mass when the type changes.
void Rigidbody2D::SetBodyType(BodyType t) {
    type_ = t;
    if (body_) {
        body_->SetType(ToB2(t));
        body_->SetBullet(t == BodyType::DYNAMIC);
        ApplyMass();
    }
}

void Rigidbody2D::SetGravityScale(float g) {
    gravityScale = g;
    if (body_) body_->SetGravityScale(g);
}

void Rigidbody2D::SetMass(float m) {
    mass = m;
    ApplyMass();
}

// A disabled body keeps its fixtures but takes no part in collisions or queries, and
// SyncFromBodies skips it.
void Rigidbody2D::SetSimulated(bool on) {
    simulated_ = on;
    if (body_) body_->SetEnabled(on);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return savedVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

// Without a body the value waits in savedVelocity_ for CreateBody.
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!body_) {
        savedVelocity_ = v;
        return;
    }
    if (type_ == BodyType::STATIC) return;
    body_->SetLinearVelocity({v.x, v.y});
}

// Degrees per second outside, radians per second in Box2D.
float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * RAD2DEG : 0; }
void Rigidbody2D::SetAngularVelocity(float d) {
    if (body_) body_->SetAngularVelocity(d * DEG2RAD);
}
void Rigidbody2D::AddImpulse(Vec2 i) {
    if (body_) body_->ApplyLinearImpulseToCenter({i.x, i.y}, true);
}
// Counts for the next world step only, so a lasting push has to be added before every step;
// AddImpulse changes the velocity at once.
void Rigidbody2D::AddForce(Vec2 f) {
    if (body_) body_->ApplyForceToCenter({f.x, f.y}, true);
}
// Box2D zeroes the velocity of a body put to sleep; the branch without a body clears the saved
// velocity to match.
void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
    else savedAwake_ = false, savedVelocity_ = {};
}
void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
    else savedAwake_ = true;
}
bool Rigidbody2D::IsAwake() const { return body_ ? body_->IsAwake() : savedAwake_; }
Vec2 Rigidbody2D::position() const {
    if (!body_) return object().Position().xy();
    return {body_->GetPosition().x, body_->GetPosition().y};
}
// Moves the transform only. The body follows in the next SyncToBodies as a jump, without sweeping
// through what lies between, and until then position() returns the old place.
void Rigidbody2D::MovePosition(Vec2 p) {
    Vec3 cur = object().Position();
    object().SetPosition({p.x, p.y, cur.z});
}

// ---- Physics ----------------------------------------------------------------

Physics::Physics() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), listener_(std::make_unique<Listener>()) {
    world_->SetContactListener(listener_.get());
}

// Defined here, where Listener is a complete type that can be deleted.
Physics::~Physics() = default;

void Physics::SetGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }
Vec2 Physics::Gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}
size_t Physics::BodyCount() const { return static_cast<size_t>(world_->GetBodyCount()); }

// SyncToBodies and its neighbours use body_ of each listed entry without a check, so an entry may
// stay here only while its body exists. CreateBody and DestroyBody keep that pairing.
void Physics::Track(Rigidbody2D* rb) { bodies_.push_back(rb); }
void Physics::Untrack(Rigidbody2D* rb) { std::erase(bodies_, rb); }
void Physics::TrackStatic(Collider2D* c) { statics_.push_back(c); }
void Physics::UntrackStatic(Collider2D* c) { std::erase(statics_, c); }
// Blanks both sides of queued events so that Dispatch skips them, and drops remembered overlaps so
// that no later exit event names the destroyed collider.
void Physics::Forget(Collider2D* c) {
    for (auto& e : listener_->events)
        if (e.a == c || e.b == c) e.a = e.b = nullptr;
    std::erase_if(kinematicOverlaps_, [c](const auto& p) { return p.first == c || p.second == c; });
}

// Collects the pairs touching now and compares them with the set from the previous step: a new
// pair queues an enter, a missing one an exit. Must run before Dispatch for these to go out in the
// same Step.
void Physics::FindKinematicOverlaps() {
    // Triggers a kinematic body with full contacts touches on bodies Box2D
    // never pairs it with (static and kinematic ones), found by shape tests.
    std::set<std::pair<Collider2D*, Collider2D*>> now;
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->useFullKinematicContacts || rb->type_ != BodyType::KINEMATIC || !rb->body_->IsEnabled()) continue;
        for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* mine = ColliderOf(f);
            if (!mine) continue;
            struct Q : b2QueryCallback {
                b2Fixture* self;
                std::vector<b2Fixture*> hits;
                bool ReportFixture(b2Fixture* g) override {
                    // Dynamic bodies are left out because Box2D reports those pairs itself, and
                    // they would arrive twice.
                    if (g->GetBody() == self->GetBody() || g->GetBody()->GetType() == b2_dynamicBody) return true;
                    if (!g->IsSensor() && !self->IsSensor()) return true;  // only triggers are reported
                    if (b2TestOverlap(self->GetShape(), 0, g->GetShape(), 0, self->GetBody()->GetTransform(),
                                      g->GetBody()->GetTransform()))
                        hits.push_back(g);
                    return true;
                }
            } q;
            q.self = f;
            b2AABB box;
            // The bounding box only narrows the candidates; b2TestOverlap in the callback decides.
            // Child index 0 is enough because boxes and circles have a single child.
            f->GetShape()->ComputeAABB(&box, rb->body_->GetTransform(), 0);
            world_->QueryAABB(&q, box);
            for (b2Fixture* g : q.hits)
                if (Collider2D* other = ColliderOf(g)) now.insert({mine, other});
        }
    }
    for (const auto& p : now)
        if (!kinematicOverlaps_.count(p)) listener_->events.push_back({p.first, p.second, true, true, {}, {}});
    // A collider that was disabled has lost its fixture, so its pair is missing from now and ends
    // here.
    for (const auto& p : kinematicOverlaps_)
        if (!now.count(p)) listener_->events.push_back({p.first, p.second, false, true, {}, {}});
    kinematicOverlaps_ = std::move(now);
}

void Physics::SyncToBodies() {
    // Code that moves a transform (walls, movers, a reset frog) moves its body.
    for (Rigidbody2D* rb : bodies_) {
        Vec3 p = rb->object().Position();
        float r = rb->object().Rotation();
        // Compares exactly and ignores z, which has no meaning to Box2D. Untouched bodies are left
        // alone, so the solver's own state is not disturbed.
        if (p.x != rb->lastPos_.x || p.y != rb->lastPos_.y || r != rb->lastRot_) {
            rb->body_->SetTransform({p.x, p.y}, r * DEG2RAD);
            rb->lastPos_ = p;
            rb->lastRot_ = r;
        }
    }
    for (Collider2D* c : statics_) {
        Vec3 p = c->object().Position();
        float r = c->object().Rotation();
        if (p.x != c->ownLastPos_.x || p.y != c->ownLastPos_.y || r != c->ownLastRot_) {
            c->ownBody_->SetTransform({p.x, p.y}, r * DEG2RAD);
            c->ownLastPos_ = p;
            c->ownLastRot_ = r;
        }
    }
}

void Physics::SyncFromBodies() {
    for (Rigidbody2D* rb : bodies_) {
        // Static, disabled and sleeping bodies were not moved by the step.
        if (rb->type_ == BodyType::STATIC || !rb->body_->IsEnabled() || !rb->body_->IsAwake()) continue;
        b2Vec2 bp = rb->body_->GetPosition();
        Object& o = rb->object();
        Vec3 cur = o.Position();
        o.SetPosition({bp.x, bp.y, cur.z});
        if (!rb->freezeRotation) o.SetRotation(rb->body_->GetAngle() * RAD2DEG);
        // Read back from the object, not the body: conversion through degrees or a parent may
        // round, and the exact comparison in SyncToBodies would take the difference for a move.
        rb->lastPos_ = o.Position();
        rb->lastRot_ = o.Rotation();
    }
}

// Transforms changed by code are applied before the solver runs, and handlers run after the
// results are copied back, so they see the new positions. contactsMs covers everything after the
// solver, including the time spent in handlers.
void Physics::Step(float dt) {
    auto t0 = std::chrono::steady_clock::now();
    SyncToBodies();
    auto t1 = std::chrono::steady_clock::now();
    profile_.syncMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    world_->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    auto t2 = std::chrono::steady_clock::now();
    profile_.stepMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    SyncFromBodies();
    FindKinematicOverlaps();
    Dispatch();
    profile_.contactsMs = MsSince(t2);
}

namespace {
// Calls fn on the live components of the collider's object and then, if the rigidbody sits on
// another object, on that one's too, so a parent hears of contacts on its children's shapes.
// Indexing with a fresh size each turn allows a handler to add components.
void Deliver(Collider2D& self, const std::function<void(Component&)>& fn) {
    Object& o = self.object();
    for (size_t i = 0; i < o.Components().size(); ++i) {
        Component& c = *o.Components()[i];
        if (c.ActiveAndEnabled()) fn(c);
    }
    Rigidbody2D* rb = self.AttachedRigidbody();
    if (rb && &rb->object() != &o) {
        Object& ro = rb->object();
        for (size_t i = 0; i < ro.Components().size(); ++i) {
            Component& c = *ro.Components()[i];
            if (c.ActiveAndEnabled()) fn(c);
        }
    }
}
}  // namespace

void Physics::Dispatch() {
    // Taken out of the listener first, so events caused by the handlers queue for the next Step
    // instead of growing the list being walked.
    auto events = std::move(listener_->events);
    listener_->events.clear();
    for (size_t i = 0; i < events.size(); ++i) {
        Event& e = events[i];
        if (!e.a || !e.b) continue;
        // A begin event for a collider switched off by an earlier handler of this step is dropped.
        if (e.begin && (!e.a->ActiveAndEnabled() || !e.b->ActiveAndEnabled())) continue;
        Collider2D& a = *e.a;
        Collider2D& b = *e.b;
        if (e.trigger) {
            if (e.begin) {
                Deliver(a, [&](Component& c) { c.OnTriggerEnter(b); });
                Deliver(b, [&](Component& c) { c.OnTriggerEnter(a); });
            } else {
                Deliver(a, [&](Component& c) { c.OnTriggerExit(b); });
                Deliver(b, [&](Component& c) { c.OnTriggerExit(a); });
            }
            continue;
        }
        // Each side gets the contact from its own view. For A landing on floor B at speed 5, A
        // sees normal (0, 1) and velocity (0, -5), B sees (0, -1) and (0, 5). Exit events carry no
        // points.
        Collision ca{&a, &b, &b.object(), e.points, e.relativeVelocity};
        Collision cb{&b, &a, &a.object(), e.points, -e.relativeVelocity};
        for (auto& p : cb.contacts) p.normal = -p.normal;
        if (e.begin) {
            Deliver(a, [&](Component& c) { c.OnCollisionEnter(ca); });
            Deliver(b, [&](Component& c) { c.OnCollisionEnter(cb); });
        } else {
            Deliver(a, [&](Component& c) { c.OnCollisionExit(ca); });
            Deliver(b, [&](Component& c) { c.OnCollisionExit(cb); });
        }
    }
}

// Returns the first collider found at the point, triggers included, or null. With several there,
// which one comes first is up to Box2D's query order.
Collider2D* Physics::OverlapPoint(Vec2 w) const {
    struct Q : b2QueryCallback {
        b2Vec2 p;
        Collider2D* hit = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            if (f->TestPoint(p)) {
                hit = ColliderOf(f);
                return false;
            }
            return true;
        }
    } q;
    q.p = {w.x, w.y};
    // The small box only selects candidates; TestPoint makes the exact decision.
    b2AABB box;
    box.lowerBound = {w.x - 0.001f, w.y - 0.001f};
    box.upperBound = {w.x + 0.001f, w.y + 0.001f};
    world_->QueryAABB(&q, box);
    return q.hit;
}

// Takes the centre and the full size: centre (2, 1) with size (4, 2) covers (0, 0) to (4, 2).
// Triggers are included.
std::vector<Collider2D*> Physics::OverlapBox(Vec2 c, Vec2 size) const {
    b2PolygonShape probe;
    probe.SetAsBox(size.x / 2, size.y / 2, {c.x, c.y}, 0);
    struct Q : b2QueryCallback {
        const b2PolygonShape* probe;
        std::vector<Collider2D*> hits;
        bool ReportFixture(b2Fixture* f) override {
            // The probe's corners are already in world coordinates, so its transform is the
            // identity.
            b2Transform id;
            id.SetIdentity();
            if (b2TestOverlap(probe, 0, f->GetShape(), 0, id, f->GetBody()->GetTransform()))
                hits.push_back(ColliderOf(f));
            return true;
        }
    } q;
    q.probe = &probe;
    b2AABB box;
    box.lowerBound = {c.x - size.x / 2, c.y - size.y / 2};
    box.upperBound = {c.x + size.x / 2, c.y + size.y / 2};
    world_->QueryAABB(&q, box);
    return q.hits;
}

// Uses the bodies' transforms, so an object moved by code is tested at its old place until the
// next Step. An unattached collider overlaps nothing.
bool Physics::TestOverlap(const Collider2D& a, const Collider2D& b) {
    if (!a.fixture_ || !b.fixture_) return false;
    return b2TestOverlap(a.fixture_->GetShape(), 0, b.fixture_->GetShape(), 0, a.fixture_->GetBody()->GetTransform(),
                         b.fixture_->GetBody()->GetTransform());
}

}  // namespace host
