#pragma once
// What a component may reach of the engine: one bundle per game, handed to the
// scene, so that tests build a small world without globals.

#include <type_traits>
#include <utility>
#include <vector>

namespace host {

class Clock;
class Scheduler;
class Timers;
class Random;
class Input;
class Physics;
class Renderer;
class Audio;
class Native;
class Camera;
class Localization;
class Scene;
class ShareSheet;
struct Screen;

// The game's own owners (the run, the sound, the pool ...), carried for the
// game without the engine knowing them: the composition root puts a pointer
// in under a type, a component takes it out by the same type. The engine
// never looks inside, so host/ names none of the game's types; a test world
// puts in only what it needs, or a stand-in under the interface's type. A
// typed slot rather than one member per owner keeps the layers apart: a
// member would need the game's type here, a void* would lose the type check.
class Slots {
public:
    // Puts `p` under T (nullptr takes it out). T is always named, never
    // deduced: a game manager is put in as the interface it is reached by.
    template <class T>
    void Put(std::type_identity_t<T>* p) {
        for (auto& e : entries_)
            if (e.first == Key<T>()) {
                e.second = p;
                return;
            }
        if (p) entries_.emplace_back(Key<T>(), p);
    }
    // What was put under T, or nullptr.
    template <class T>
    T* Get() const {
        for (const auto& e : entries_)
            if (e.first == Key<T>()) return static_cast<T*>(e.second);
        return nullptr;
    }

private:
    // One address per type, the same in every translation unit (a static of
    // an inline function).
    template <class T>
    static const void* Key() {
        static const char key = 0;
        return &key;
    }
    std::vector<std::pair<const void*, void*>> entries_;
};

struct Context {
    Clock* clock = nullptr;
    Scheduler* scheduler = nullptr;
    Timers* timers = nullptr;
    Random* random = nullptr;
    Input* input = nullptr;
    Physics* physics = nullptr;    // null in worlds without physics
    Renderer* renderer = nullptr;  // null where nothing is drawn
    Scene* scene = nullptr;
    Screen* screen = nullptr;
    Audio* audio = nullptr;    // null where nothing sounds
    Native* native = nullptr;
    Camera* camera = nullptr;  // the play camera, once the scene has one
    Localization* localization = nullptr;  // null: texts show their terms
    ShareSheet* shareSheet = nullptr;      // the phone's share sheet (host/ShareSheet)
    Slots slots;               // the game's owners, by type
};

}  // namespace host
