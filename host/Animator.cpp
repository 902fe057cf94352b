#include "host/Animator.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

#include "host/Drawable.h"
#include "host/Log.h"
#include "host/Paths.h"

namespace host {

using nlohmann::json;

float AnimTrack::Sample(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().t) return keys.front().v;
    if (t >= keys.back().t) return keys.back().v;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].t) continue;
        const AnimKey& a = keys[i - 1];
        const AnimKey& b = keys[i];
        float u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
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
                u = 1 + (c + 1) * v * v * v + c * v * v;
                break;
            }
            case Ease::BOUNCE: {
                // Lands, hops twice lower and rests: something dropped.
                constexpr float n = 7.5625f, d = 2.75f;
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

int AnimatorController::Find(const std::string& s) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == s) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadFile(path, text)) {
        error = path + ": cannot be read";
        return nullptr;
    }
    return Parse(text, path, error);
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& file,
                                                              std::string& error) {
    static const std::set<std::string> kProps{"x", "y", "rotation", "scale", "scaleX", "scaleY",
                                              "alpha", "r", "g", "b"};
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file + ": not a JSON object";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    auto fail = [&](const std::string& field, const std::string& why) {
        error = file + ": " + field + ": " + why;
        return nullptr;
    };
    c->name = j.value("name", "");
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return fail("states", "a non-empty list is required");
    for (size_t i = 0; i < j["states"].size(); ++i) {
        const json& s = j["states"][i];
        std::string at = "states[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return fail(at + ".name", "a state needs a name");
        AnimState st;
        st.name = s["name"];
        st.length = s.value("length", 1.0f);
        if (!(st.length > 0)) return fail(at + ".length", "must be above 0");
        st.loop = s.value("loop", false);
        if (s.contains("tracks")) {
            for (size_t k = 0; k < s["tracks"].size(); ++k) {
                const json& t = s["tracks"][k];
                std::string tat = at + ".tracks[" + std::to_string(k) + "]";
                AnimTrack tr;
                tr.target = t.value("target", "");
                tr.property = t.value("property", "");
                if (!kProps.count(tr.property)) return fail(tat + ".property", "unknown property '" + tr.property + "'");
                std::string ease = t.value("ease", "smooth");
                static const std::set<std::string> kEases{"linear", "smooth", "out", "in", "step", "back", "bounce"};
                if (!kEases.count(ease)) return fail(tat + ".ease", "unknown ease '" + ease + "'");
                tr.ease = ease == "linear" ? Ease::LINEAR : ease == "out" ? Ease::OUT : ease == "in" ? Ease::IN
                        : ease == "step" ? Ease::STEP : ease == "back" ? Ease::BACK
                        : ease == "bounce" ? Ease::BOUNCE : Ease::SMOOTH;
                if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
                    return fail(tat + ".keys", "a non-empty list of [time, value] is required");
                float last = -1;
                for (const json& key : t["keys"]) {
                    if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number())
                        return fail(tat + ".keys", "each key is [time, value]");
                    AnimKey ak{key[0].get<float>(), key[1].get<float>()};
                    if (ak.t < last || ak.t < 0 || ak.t > 1) return fail(tat + ".keys", "times must rise within 0..1");
                    last = ak.t;
                    tr.keys.push_back(ak);
                }
                st.tracks.push_back(std::move(tr));
            }
        }
        if (s.contains("hooks")) {
            for (size_t k = 0; k < s["hooks"].size(); ++k) {
                const json& h = s["hooks"][k];
                std::string hat = at + ".hooks[" + std::to_string(k) + "]";
                if (!h.is_object() || !h.contains("name") || !h["name"].is_string())
                    return fail(hat + ".name", "a hook needs a name");
                float t = h.value("at", 0.0f);
                if (t < 0 || t > 1) return fail(hat + ".at", "must lie within 0..1");
                if (h.contains("arg") && !h["arg"].is_number_integer()) return fail(hat + ".arg", "must be a whole number");
                st.hooks.push_back({t, h["name"], h.value("arg", 0)});
            }
        }
        if (c->Find(st.name) >= 0) return fail(at + ".name", "state '" + st.name + "' appears twice");
        c->states.push_back(std::move(st));
    }
    c->defaultState = j.value("default", c->states.front().name);
    if (c->Find(c->defaultState) < 0) return fail("default", "no state '" + c->defaultState + "'");
    if (j.contains("transitions")) {
        for (size_t i = 0; i < j["transitions"].size(); ++i) {
            const json& t = j["transitions"][i];
            std::string at = "transitions[" + std::to_string(i) + "]";
            AnimTransition tr{t.value("from", "*"), t.value("trigger", ""), t.value("to", ""), t.value("blend", 0.0f)};
            if (tr.blend < 0 || tr.blend > 10) return fail(at + ".blend", "must lie within 0..10 seconds");
            if (tr.from != "*" && c->Find(tr.from) < 0) return fail(at + ".from", "no state '" + tr.from + "'");
            if (c->Find(tr.to) < 0) return fail(at + ".to", "no state '" + tr.to + "'");
            if (tr.trigger.empty() && tr.from == "*") return fail(at + ".trigger", "an end transition needs a 'from'");
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

void Animator::Awake() {
    if (controller && state_ < 0) Enter(controller->Find(controller->defaultState));
}

void Animator::OnEnable() {
    // Like an engine animator, a re-enabled one starts over in its default state.
    if (controller) Enter(controller->Find(controller->defaultState));
    triggers_.clear();
}

void Animator::SetTrigger(const std::string& name) { triggers_.insert(name); }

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

float Animator::NormalizedTime() const {
    if (!controller || state_ < 0) return 0;
    return time_ / controller->states[state_].length;
}

void Animator::Enter(int s, float blend) {
    state_ = s;
    time_ = 0;
    blendTime_ = blendLength_ = 0;
    blendFrom_.clear();
    if (blend > 0 && s >= 0) {
        // Remember where each animated property stands, to ease from there.
        for (const AnimTrack& tr : controller->states[s].tracks) {
            Object* target = Target(tr.target);
            blendFrom_.push_back(target ? Read(*target, tr.property) : 0.0f);
        }
        blendLength_ = blend;
    }
    // Hooks at time 0 fire on entry.
    if (s >= 0)
        for (const AnimHook& h : controller->states[s].hooks)
            if (h.t == 0) Call(h);
}

void Animator::FireHooks(float from, float to) {
    const AnimState& st = controller->states[state_];
    for (const AnimHook& h : st.hooks) {
        if (h.t == 0 && !st.loop) continue;  // delivered on entry
        // Looping states pass each hook once per lap.
        float lapFrom = std::floor(from - h.t), lapTo = std::floor(to - h.t);
        bool crossed = st.loop ? lapTo > lapFrom : (from < h.t && to >= h.t);
        if (crossed) Call(h);
    }
}

void Animator::Call(const AnimHook& h) {
    auto it = hooks_.find(h.name);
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
            triggers_.erase(t.trigger);
            Enter(controller->Find(t.to), t.blend);
            break;
        }
    }
    const AnimState& st = controller->states[state_];
    float before = NormalizedTime();
    time_ += dt * speed;
    if (IsBlending()) blendTime_ = std::min(blendLength_, blendTime_ + dt * speed);
    float after = NormalizedTime();
    FireHooks(before, after);
    if (!st.loop && after >= 1) {
        for (const AnimTransition& t : controller->transitions)
            if (t.trigger.empty() && t.from == st.name) {
                Enter(controller->Find(t.to), t.blend);
                break;
            }
    }
    Apply();
}

Object* Animator::Target(const std::string& path) {
    if (path.empty()) return &object();
    auto it = targets_.find(path);
    if (it == targets_.end()) it = targets_.emplace(path, object().Find(path)).first;
    return it->second;
}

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

void Animator::Apply() {
    const AnimState& st = controller->states[state_];
    float nt = NormalizedTime();
    float t = st.loop ? nt - std::floor(nt) : std::min(nt, 1.0f);
    float w = IsBlending() ? Smootherstep(blendTime_ / blendLength_) : 1.0f;
    for (size_t k = 0; k < st.tracks.size(); ++k) {
        const AnimTrack& tr = st.tracks[k];
        Object* target = Target(tr.target);
        if (!target) continue;
        float v = tr.Sample(t);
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
