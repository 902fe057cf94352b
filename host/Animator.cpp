/*
 * Plays keyframed animation on an object and its children from a state machine read from JSON.
 * Load reads a content file and Parse checks it into states and transitions, so the playing code
 * can index states and sample keys without checking them again. Once entered, a state is driven by
 * Advance, which takes a triggered transition, moves the clock, calls the hooks passed, follows an
 * end transition and then writes the pose through Apply. The current state index, its clock, the
 * pending triggers and the pose a blend starts from are shared by these steps, so their order
 * matters.
 */
#include "host/Animator.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

#include "host/Drawable.h"
#include "host/FieldReader.h"
#include "host/Log.h"
#include "host/Paths.h"

namespace host {

using nlohmann::json;

// Finds the first key at or after t and eases from the key before it. Outside the keys the nearest
// end value holds, and a track with no keys gives 0. This relies on times in order, which
// ReadTrack enforces.
float AnimTrack::Sample(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().t) return keys.front().v;
    if (t >= keys.back().t) return keys.back().v;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].t) continue;
        const AnimKey& a = keys[i - 1];
        const AnimKey& b = keys[i];
        float u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
        // The curve bends each stretch between two keys, not the track as a whole. STEP holds the
        // earlier key's value until t has passed the later key.
        switch (ease) {
            case Ease::LINEAR: break;
            case Ease::SMOOTH: u = Smootherstep(u); break;
            case Ease::OUT: u = EaseOutSine(u); break;
            case Ease::IN: u = 1 - std::cos(u * PI / 2); break;
            case Ease::STEP: u = 0; break;
            case Ease::BACK: {
                // Overshoots by about a tenth and settles: a springy arrival.
                constexpr float c = 1.70158f;
                float v = u - 1;
                // With v running from -1 to 0 this starts at 0 and ends at 1. Halfway, v is -0.5
                // and u comes to about 1.088, already past the target.
                u = 1 + (c + 1) * v * v * v + c * v * v;
                break;
            }
            case Ease::BOUNCE: {
                // Lands, hops twice lower and rests: something dropped.
                constexpr float n = 7.5625f, d = 2.75f;
                // The first arc reaches 1 at u = 1/2.75, about 0.36. The later ones dip to 0.75,
                // 0.9375 and 0.984375 and each returns to 1, so the pieces join without a jump.
                if (u < 1 / d) u = n * u * u;
                else if (u < 2 / d) { u -= 1.5f / d; u = n * u * u + 0.75f; }
                else if (u < 2.5f / d) { u -= 2.25f / d; u = n * u * u + 0.9375f; }
                else { u -= 2.625f / d; u = n * u * u + 0.984375f; }
                break;
            }
        }
        return Lerp(a.v, b.v, u);
    }
    return keys.back().v;
}

// Returns the index that Animator keeps as its current state, or -1 when no state has that name.
// Parse also uses it to spot duplicates.
int AnimatorController::Find(const std::string& s) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == s) return static_cast<int>(i);
    return -1;
}

// Returns null with `error` set when the file can't be read or is refused. The path is put before
// a read error here, while Parse hands it to its reader as the file name.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path, std::string& error) {
    std::string text, why;
    if (!ReadContentFile(path, text, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    return Parse(text, path, error);
}

namespace {

// A controller is one machine: the first fault refuses the whole file, and
// its object stays still (there is no half of a state machine worth playing).
constexpr size_t MAX_STATES = 64, MAX_TRACKS = 64, MAX_KEYS = 256, MAX_HOOKS = 64, MAX_TRANSITIONS = 256;
constexpr size_t MAX_NAME = 128;

struct Property {
    const char* name;
    float lo, hi;  // the values a key may take: positions and turns within reach, scales and colours as written
};
// ReadTrack looks up its range here and uses it unchecked, so every property its list accepts
// needs a row. A new property also needs a branch in both Read and Apply, which compare the same
// spelling.
constexpr Property PROPERTIES[] = {
    {"x", -1000, 1000}, {"y", -1000, 1000}, {"rotation", -36000, 36000}, {"scale", -100, 100},
    {"scaleX", -100, 100}, {"scaleY", -100, 100}, {"alpha", 0, 1}, {"r", 0, 1}, {"g", 0, 1}, {"b", 0, 1},
};

struct EaseName {
    const char* name;
    Ease ease;
};
constexpr EaseName EASES[] = {{"linear", Ease::LINEAR}, {"smooth", Ease::SMOOTH}, {"out", Ease::OUT}, {"in", Ease::IN},
                              {"step", Ease::STEP},     {"back", Ease::BACK},     {"bounce", Ease::BOUNCE}};

// Reads one track into `tr`, stopping at the first fault. The property and ease names are checked
// before the tables are searched, so both searches find a row.
bool ReadTrack(FieldReader& f, const json& t, const std::string& at, AnimTrack& tr) {
    std::string property, ease = "smooth";
    if (!f.KnownFields(t, at, {"target", "property", "ease", "keys"}) ||
        !f.Text(t, at, "target", tr.target, MAX_NAME) ||
        !f.OneOf(t, at, "property", property, {"x", "y", "rotation", "scale", "scaleX", "scaleY", "alpha", "r", "g", "b"},
                 true) ||
        !f.OneOf(t, at, "ease", ease, {"linear", "smooth", "out", "in", "step", "back", "bounce"}))
        return false;
    tr.property = property;
    for (const EaseName& e : EASES)
        if (ease == e.name) tr.ease = e.ease;
    const Property* range = nullptr;
    for (const Property& p : PROPERTIES)
        if (property == p.name) range = &p;
    const json* keys = FieldReader::Find(t, "keys");
    std::string kat = at + ".keys";
    if (!keys) return f.Fail(kat, "a non-empty list of [time, value] is required");
    if (!f.IsList(*keys, kat, MAX_KEYS)) return false;
    if (keys->empty()) return f.Fail(kat, "a non-empty list of [time, value] is required");
    double last = 0;
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& key = (*keys)[i];
        std::string item = FieldReader::Item(kat, i);
        if (!key.is_array() || key.size() != 2) return f.Fail(item, "each key is [time, value]");
        double time = 0, value = 0;
        if (!f.NumberValue(key[0], item + "[0]", time, 0, 1) ||
            !f.NumberValue(key[1], item + "[1]", value, range->lo, range->hi))
            return false;
        // Equal times pass, which lets a value jump: with [0.5, 1] and [0.5, 3], Sample gives 1 at
        // 0.5 and goes on from 3 just after it.
        if (time < last) return f.Fail(item + "[0]", "times must rise within 0..1");
        last = time;
        tr.keys.push_back({static_cast<float>(time), static_cast<float>(value)});
    }
    return true;
}

// Reads one state with its tracks and hooks, both optional. The lower bound on length matters
// because NormalizedTime divides by it.
bool ReadState(FieldReader& f, const json& s, const std::string& at, AnimState& st) {
    if (!f.KnownFields(s, at, {"name", "length", "loop", "tracks", "hooks"}) ||
        !f.String(s, at, "name", st.name, MAX_NAME, true) || !f.Number(s, at, "length", st.length, 0.001f, 600) ||
        !f.Bool(s, at, "loop", st.loop))
        return false;
    if (const json* tracks = FieldReader::Find(s, "tracks")) {
        if (!f.IsList(*tracks, at + ".tracks", MAX_TRACKS)) return false;
        for (size_t k = 0; k < tracks->size(); ++k) {
            AnimTrack tr;
            if (!ReadTrack(f, (*tracks)[k], FieldReader::Item(at + ".tracks", k), tr)) return false;
            st.tracks.push_back(std::move(tr));
        }
    }
    if (const json* hooks = FieldReader::Find(s, "hooks")) {
        if (!f.IsList(*hooks, at + ".hooks", MAX_HOOKS)) return false;
        for (size_t k = 0; k < hooks->size(); ++k) {
            const json& h = (*hooks)[k];
            std::string hat = FieldReader::Item(at + ".hooks", k);
            // Time 0 and argument 0 stand unless the file gives others, and a hook at time 0 is
            // called by Enter.
            AnimHook hook{0, "", 0};
            if (!f.KnownFields(h, hat, {"name", "at", "arg"}) || !f.String(h, hat, "name", hook.name, MAX_NAME, true) ||
                !f.Number(h, hat, "at", hook.t, 0, 1) || !f.Whole(h, hat, "arg", hook.arg, -1000, 1000))
                return false;
            st.hooks.push_back(std::move(hook));
        }
    }
    return true;
}

}  // namespace

// Builds the controller in one pass, states first, because the default and the transitions are
// checked against the finished list of names. On a fault it returns null with the reader's error,
// and the partly built controller is dropped.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& file,
                                                              std::string& error) {
    FieldReader f(file);
    json j;
    auto c = std::make_shared<AnimatorController>();
    auto refuse = [&]() -> std::shared_ptr<AnimatorController> {
        error = f.Error();
        return nullptr;
    };
    if (!f.ParseObject(text, j) || !f.KnownFields(j, "", {"name", "states", "default", "transitions"}) ||
        !f.Text(j, "", "name", c->name, MAX_NAME))
        return refuse();
    const json* states = FieldReader::Find(j, "states");
    if (!states || !states->is_array() || states->empty()) {
        f.Fail("states", "a non-empty list is required");
        return refuse();
    }
    if (!f.IsList(*states, "states", MAX_STATES)) return refuse();
    for (size_t i = 0; i < states->size(); ++i) {
        AnimState st;
        std::string at = FieldReader::Item("states", i);
        if (!ReadState(f, (*states)[i], at, st)) return refuse();
        if (c->Find(st.name) >= 0) {
            f.Fail(at + ".name", "state '" + st.name + "' appears twice");
            return refuse();
        }
        c->states.push_back(std::move(st));
    }
    // The first state is the default unless the file names another. The check below means that
    // Awake and OnEnable always find a state to enter.
    c->defaultState = c->states.front().name;
    if (!f.String(j, "", "default", c->defaultState, MAX_NAME)) return refuse();
    if (c->Find(c->defaultState) < 0) {
        f.Fail("default", "no state '" + c->defaultState + "'");
        return refuse();
    }
    if (const json* transitions = FieldReader::Find(j, "transitions")) {
        if (!f.IsList(*transitions, "transitions", MAX_TRANSITIONS)) return refuse();
        for (size_t i = 0; i < transitions->size(); ++i) {
            const json& t = (*transitions)[i];
            std::string at = FieldReader::Item("transitions", i);
            AnimTransition tr{"*", "", "", 0};
            if (!f.KnownFields(t, at, {"from", "trigger", "to", "blend"}) || !f.String(t, at, "from", tr.from, MAX_NAME) ||
                !f.Text(t, at, "trigger", tr.trigger, MAX_NAME) || !f.String(t, at, "to", tr.to, MAX_NAME, true) ||
                !f.Number(t, at, "blend", tr.blend, 0, 10))
                return refuse();
            // An empty trigger marks an end transition, taken when a state that doesn't loop runs
            // out. Advance matches those by the exact state name, so "*" would not work as a
            // wildcard there.
            if (tr.from != "*" && c->Find(tr.from) < 0) f.Fail(at + ".from", "no state '" + tr.from + "'");
            else if (c->Find(tr.to) < 0) f.Fail(at + ".to", "no state '" + tr.to + "'");
            else if (tr.trigger.empty() && tr.from == "*") f.Fail(at + ".trigger", "an end transition needs a 'from'");
            if (!f.Ok()) return refuse();
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

// Enters the default state only if none has been entered yet, so an earlier Play is kept.
void Animator::Awake() {
    if (controller && state_ < 0) Enter(controller->Find(controller->defaultState));
}

void Animator::OnEnable() {
    // Like an engine animator, a re-enabled one starts over in its default state.
    if (controller) Enter(controller->Find(controller->defaultState));
    // Cleared after Enter, so triggers set by hooks called on entry are dropped along with the old
    // ones.
    triggers_.clear();
}

// Only records the name; Advance acts on it later. Setting it twice before it is used counts once,
// and a trigger that matches no transition stays pending until one does or the animator is enabled
// again.
void Animator::SetTrigger(const std::string& name) { triggers_.insert(name); }

// Switches at once, without a blend and cutting short one under way, and writes the first pose
// without waiting for Advance. An unknown name is logged and the current state plays on.
void Animator::Play(const std::string& s) {
    if (!controller) return;
    int i = controller->Find(s);
    if (i < 0) {
        Log("Animator '", object().name, "': no state '", s, "'.");
        return;
    }
    Enter(i);
    Apply();
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    if (!controller || state_ < 0) return none;
    return controller->states[state_].name;
}

// Counts in lengths of the state and is not wrapped or clamped: 5 seconds into a state 2 long
// gives 2.5, the middle of the third lap. FireHooks needs the whole laps, and Apply reduces the
// value itself.
float Animator::NormalizedTime() const {
    if (!controller || state_ < 0) return 0;
    return time_ / controller->states[state_].length;
}

// Starts state `s` from time 0 and ends any blend under way. With a blend, the present values must
// be read here, before Apply writes the new state's pose over them.
void Animator::Enter(int s, float blend) {
    state_ = s;
    time_ = 0;
    blendTime_ = blendLength_ = 0;
    blendFrom_.clear();
    if (blend > 0 && s >= 0) {
        // Remember where each animated property stands, to ease from there.
        for (const AnimTrack& tr : controller->states[s].tracks) {
            Object* target = Target(tr.target);
            // A missing target still adds an entry, because Apply pairs this list with the state's
            // tracks by index.
            blendFrom_.push_back(target ? Read(*target, tr.property) : 0.0f);
        }
        blendLength_ = blend;
    }
    // Hooks at time 0 fire on entry.
    if (s >= 0)
        for (const AnimHook& h : controller->states[s].hooks)
            if (h.t == 0) Call(h);
}

// Calls the hooks passed between two normalized times. The start is left out and the end included,
// so a hook that falls exactly on a step's end is not called again by the next step.
void Animator::FireHooks(float from, float to) {
    const AnimState& st = controller->states[state_];
    for (const AnimHook& h : st.hooks) {
        if (h.t == 0 && !st.loop) continue;  // delivered on entry
        // Looping states pass each hook once per lap.
        float lapFrom = std::floor(from - h.t), lapTo = std::floor(to - h.t);
        // For a hook at 0.25, going from 0.9 to 1.3 takes the floor from 0 to 1, so it is called.
        // A step that spans several laps still calls it once.
        bool crossed = st.loop ? lapTo > lapFrom : (from < h.t && to >= h.t);
        if (crossed) Call(h);
    }
}

void Animator::Call(const AnimHook& h) {
    auto it = hooks_.find(h.name);
    // A hook that nobody listens for is ignored.
    if (it == hooks_.end()) return;
    // A copy: a handler may add handlers.
    for (auto& fn : std::vector<std::function<void(int)>>(it->second)) fn(h.arg);
}

void Animator::Advance(float dt) {
    if (!controller || state_ < 0) return;
    // Triggered transitions, first match in the controller's order; a blend
    // under way is not interrupted, its triggers wait for it to finish.
    if (!IsBlending()) {
        for (const AnimTransition& t : controller->transitions) {
            if (t.trigger.empty() || !triggers_.count(t.trigger)) continue;
            if (t.from != "*" && t.from != CurrentStateName()) continue;
            // Only the trigger that was used is removed. One transition is taken per call, and
            // other triggers wait for a later one.
            triggers_.erase(t.trigger);
            Enter(controller->Find(t.to), t.blend);
            break;
        }
    }
    // Taken after the triggered transition, so the whole of `dt` counts towards the state just
    // entered.
    const AnimState& st = controller->states[state_];
    float before = NormalizedTime();
    time_ += dt * speed;
    // Stopping exactly at the blend's length ends the blend and keeps the weight in Apply from
    // passing 1.
    if (IsBlending()) blendTime_ = std::min(blendLength_, blendTime_ + dt * speed);
    float after = NormalizedTime();
    FireHooks(before, after);
    if (!st.loop && after >= 1) {
        for (const AnimTransition& t : controller->transitions)
            if (t.trigger.empty() && t.from == st.name) {
                // Time past the end is not carried over, as Enter starts the next state at 0.
                // Without an end transition the state stays current and Apply holds its last pose.
                Enter(controller->Find(t.to), t.blend);
                break;
            }
    }
    Apply();
}

// An empty path means the animator's own object. Other paths are searched for once and the result
// kept, even when nothing was found, so a child added later under that path is not picked up.
Object* Animator::Target(const std::string& path) {
    if (path.empty()) return &object();
    auto it = targets_.find(path);
    if (it == targets_.end()) it = targets_.emplace(path, object().Find(path)).first;
    return it->second;
}

// The counterpart of Apply, giving the value a blend starts from. "scale" reads only x, since
// Apply writes one value to both axes. Colours without a SpriteRenderer give 0, and Apply skips
// them too.
float Animator::Read(Object& target, const std::string& p) {
    const Transform& x = target.transform();
    if (p == "x") return x.localPosition.x;
    if (p == "y") return x.localPosition.y;
    if (p == "rotation") return x.localRotation;
    if (p == "scale" || p == "scaleX") return x.localScale.x;
    if (p == "scaleY") return x.localScale.y;
    if (auto* d = target.GetComponent<SpriteRenderer>()) {
        if (p == "alpha") return d->color.a;
        if (p == "r") return d->color.r;
        if (p == "g") return d->color.g;
        if (p == "b") return d->color.b;
    }
    return 0;
}

// Writes only the properties the current state has tracks for; others keep what an earlier state
// left in them. Tracks run in order, so a later "scaleX" overrides the x of an earlier "scale".
void Animator::Apply() {
    const AnimState& st = controller->states[state_];
    float nt = NormalizedTime();
    // A looping state keeps the fraction of its lap, 2.5 becoming 0.5, while one that doesn't loop
    // stays at its end.
    float t = st.loop ? nt - std::floor(nt) : std::min(nt, 1.0f);
    float w = IsBlending() ? Smootherstep(blendTime_ / blendLength_) : 1.0f;
    for (size_t k = 0; k < st.tracks.size(); ++k) {
        const AnimTrack& tr = st.tracks[k];
        Object* target = Target(tr.target);
        if (!target) continue;
        float v = tr.Sample(t);
        // The target value is the new state's moving sample, not a fixed pose. From 10 towards a
        // sample of 20, halfway through the blend gives 15.
        if (w < 1 && k < blendFrom_.size()) v = blendFrom_[k] + (v - blendFrom_[k]) * w;
        Transform& x = target->transform();
        const std::string& p = tr.property;
        if (p == "x") x.localPosition.x = v;
        else if (p == "y") x.localPosition.y = v;
        else if (p == "rotation") x.localRotation = v;
        else if (p == "scale") x.localScale.x = x.localScale.y = v;
        else if (p == "scaleX") x.localScale.x = v;
        else if (p == "scaleY") x.localScale.y = v;
        else if (auto* d = target->GetComponent<SpriteRenderer>()) {
            if (p == "alpha") d->color.a = v;
            else if (p == "r") d->color.r = v;
            else if (p == "g") d->color.g = v;
            else if (p == "b") d->color.b = v;
        }
    }
}

}  // namespace host
