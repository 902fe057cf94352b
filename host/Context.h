#pragma once
// What a component may reach of the engine: one bundle per game, handed to the
// scene, so that tests build a small world without globals.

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
struct Screen;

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
};

}  // namespace host
