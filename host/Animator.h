#pragma once
// State-machine animation driven by data (content/animations/*.json).
//
// A controller holds states; a state has a length, loops or not, property
// tracks (position, rotation, scale, alpha, colour of objects below the
// animator) and hooks: names called when the state's normalized time passes a
// point. Transitions fire on trigger names, from one state or from any state,
// or when a state that does not loop reaches its end.
//
// Triggers set during a frame are applied in the animation phase after the
// frame hooks, so the state read right after SetTrigger is still the old one.
// A trigger that no transition takes stays set until one does (or Reset).

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/Component.h"

namespace host {

enum class Ease { LINEAR, SMOOTH, OUT, IN, STEP, BACK, BOUNCE };

struct AnimKey {
    float t;  // normalized time 0..1 within the state
    float v;
};

struct AnimTrack {
    std::string target;    // path below the animator's object ("" = itself)
    std::string property;  // x y rotation scale scaleX scaleY alpha r g b
    std::vector<AnimKey> keys;
    Ease ease = Ease::SMOOTH;
    float Sample(float t) const;
};

struct AnimHook {
    float t;
    std::string name;
    int arg = 0;  // handed to handlers that take a number (e.g. which state to play)
};

struct AnimState {
    std::string name;
    float length = 1;  // (game seconds)
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimHook> hooks;
};

struct AnimTransition {
    std::string from;     // state name, or "*" for any state
    std::string trigger;  // empty: taken when `from` ends (non-looping states)
    std::string to;
    // Seconds over which the new state's tracks take over from the pose the
    // old one left (0: at once). Triggers set meanwhile wait for the blend's end.
    float blend = 0;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string defaultState;
    int Find(const std::string& state) const;

    // Reads and checks a controller; on error `error` names the file and field.
    static std::shared_ptr<AnimatorController> Load(const std::string& path, std::string& error);
    static std::shared_ptr<AnimatorController> Parse(const std::string& json, const std::string& file,
                                                     std::string& error);
};

class Animator : public Cloneable<Animator> {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    bool HasTrigger(const std::string& name) const { return triggers_.count(name) > 0; }
    // Jumps to a state at once (normalized time 0).
    void Play(const std::string& state);

    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    float NormalizedTime() const;  // grows past 1 as a state keeps playing
    bool IsBlending() const { return blendTime_ < blendLength_; }

    // Hook names call these, in the order they were added.
    void OnHook(const std::string& name, std::function<void()> fn) {
        hooks_[name].push_back([f = std::move(fn)](int) { f(); });
    }
    void OnHook(const std::string& name, std::function<void(int)> fn) { hooks_[name].push_back(std::move(fn)); }

    // Advances by `dt` game seconds: transitions, time, hooks, tracks.
    void Advance(float dt);
    void Awake() override;
    void OnEnable() override;

private:
    void Enter(int state, float blend = 0);
    void Apply();
    Object* Target(const std::string& path);
    static float Read(Object& target, const std::string& property);
    void FireHooks(float from, float to);

    int state_ = -1;
    float time_ = 0;  // seconds in the current state
    std::set<std::string> triggers_;
    std::map<std::string, std::vector<std::function<void(int)>>> hooks_;
    void Call(const AnimHook& h);
    std::map<std::string, Object*> targets_;
    float blendTime_ = 0, blendLength_ = 0;
    std::vector<float> blendFrom_;  // per track of the current state: the value it blends from
};

}  // namespace host
