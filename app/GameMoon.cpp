// The Moon, the egg it keeps at the start of a run, and the starting point the
// egg rests on. The stage-clear texts and the continue button are part of the
// screens and are wired to the Moon there.

#include "app/Game.h"
#include "app/GameParts.h"
#include "flow/GameManager.h"
#include "flow/ToggleObjects.h"
#include "host/Animator.h"
#include "host/Drawable.h"
#include "host/Log.h"
#include "host/Particles.h"
#include "host/Physics.h"
#include "playfield/Frog.h"
#include "playfield/Moon.h"
#include "playfield/MoonArt.h"
#include "playfield/SceneryArt.h"

namespace plimo {

using host::Color;
using host::Vec2;

void Game::BuildMoon(host::Object& camObj) {
    host::Engine& e = *engine_;
    host::Scene& s = *e.scene;
    GameManager& gm = *gm_;
    const PlayTuning& t = tuning_;
    auto controller = [this](const char* name) { return LoadController(name); };
    auto sprite = [&](host::Object& o, std::function<host::Image()> draw, float size, int layer,
                      bool inFirstPicture = false) -> host::SpriteRenderer& {
        auto& sr = o.AddComponent<host::SpriteRenderer>();
        if (inFirstPicture) EarlyTex(e, artWorkers_.get(), earlyArt_, sr, std::move(draw));
        else LazyTex(e, sr, std::move(draw));
        sr.size = {size, size};
        sr.layer = layer;
        return sr;
    };

    // The starting point: the hill at the bottom of every stage.
    host::Object& start = s.Create("StartingPoint");
    start.SetPosition({0, t.startY, 0});
    host::Object& ground = start.AddChild("Ground");
    auto& hill = ground.AddComponent<host::SpriteRenderer>();
    // Earth under the hill, below the view once it is in place, so that the
    // start coming down from above at a new stage shows no cut edge.
    const float HILL = t.startHillHeight, UNDERSIDE = t.startUnderside;
    auto drawHill = [w = Px(landscapeWidth_), h = Px(HILL + UNDERSIDE), lw = landscapeWidth_, UNDERSIDE] {
        return scenery::Hill(w, h, lw, UNDERSIDE);
    };
    EarlyTex(e, artWorkers_.get(), earlyArt_, hill, drawHill);
    hill.size = {landscapeWidth_, HILL + UNDERSIDE};
    hill.pivot = {0.5f, UNDERSIDE / (HILL + UNDERSIDE)};  // it grows and shrinks from the ground up
    hill.layer = LAYER_SCENERY;
    auto& startAnim = start.AddComponent<host::Animator>();
    startAnim.controller = controller("starting_point");
    auto& toggle = start.AddComponent<ToggleObjects>();
    toggle.startingObj = &start;
    toggle.anim = &startAnim;
    startingPoint_ = &toggle;

    // Where the Moon waits for the frog at the end of a stage: carried by the
    // camera, a little above the middle of the view.
    host::Object& point = camObj.AddChild("MoonPoint");
    point.transform().localPosition = {0, MOON_POINT_Y, 10};

    host::Object& moonObj = s.Create("Moon");
    moonObj.SetPosition(Moon::initPos);
    auto& trigger = moonObj.AddComponent<host::CircleCollider2D>();
    trigger.isTrigger = true;
    trigger.radius = t.moonTriggerRadius;
    trigger.SetEnabled(false);  // only open while it receives the frog

    // The character: halo, disc and a face per mood (cross-faded by the animations).
    host::Object& body = moonObj.AddChild("Body");
    moonBody_ = &body;
    const float DISC = t.moonDiscSize, GLOW = DISC * t.moonGlowScale;
    auto& glow = sprite(body.AddChild("Glow"), [px = Px(GLOW)] { return moonart::Glow(px); }, GLOW,
                        LAYER_SCENERY + 5, true);
    glow.color.a = 0;
    sprite(body.AddChild("Disc"), [px = Px(DISC)] { return moonart::Disc(px); }, DISC, LAYER_PLAY - 4, true);
    const std::pair<const char*, moonart::Mood> faces[] = {{"FaceCalm", moonart::Mood::CALM},
                                                          {"FaceOpen", moonart::Mood::OPEN},
                                                          {"FaceHappy", moonart::Mood::HAPPY},
                                                          {"FaceSleepy", moonart::Mood::SLEEPY}};
    for (const auto& [name, mood] : faces) {
        // The calm face is the menu's; the others come with a stage's end.
        auto& f = sprite(body.AddChild(name), [m = mood, px = Px(DISC)] { return moonart::Face(m, px); }, DISC,
                         LAYER_PLAY - 3, mood == moonart::Mood::CALM);
        f.color.a = mood == moonart::Mood::CALM ? 1.0f : 0.0f;
    }
    host::Object& sparkles = moonObj.AddChild("Sparkles");
    auto& sp = sparkles.AddComponent<host::ParticleSystem>();
    sp.texture = MakeTex(e, scenery::Particle("star", Px(t.moonSparkleSize)), keep_);
    sp.layer = LAYER_AIM;
    sp.settings = SceneParticles("Moon_Sparkles");
    sparkles.SetActive(false);

    // The egg, at the frog's starting place below the Moon's home.
    host::Object& egg = moonObj.AddChild("Egg");
    egg_ = &egg;
    egg.transform().localPosition = {0, Frog::INIT_POS.y - t.eggDrop - Moon::initPos.y, 0};
    host::Object& ring = egg.AddChild("RingLight");
    auto& ringSprite = sprite(ring, [px = Px(t.eggRingSize)] { return moonart::Ring(px); }, t.eggRingSize, LAYER_PLAY - 2);
    ringSprite.color.a = t.eggRingAlpha;
    ring.SetActive(false);
    const float EGG = t.eggSize;
    sprite(egg.AddChild("Whole"), [px = Px(EGG)] { return scenery::Egg(px, false); }, EGG, LAYER_PLAY, true);
    // The broken halves sit in front of the frog, which climbs out between them.
    sprite(egg.AddChild("Top"), [px = Px(EGG)] { return moonart::EggTop(px); }, EGG, LAYER_FROG + 1).color.a = 0;
    sprite(egg.AddChild("Bottom"), [px = Px(EGG)] { return scenery::ShellBottom(px); }, EGG, LAYER_FROG + 1)
        .color.a = 0;
    host::Object& burst = egg.AddChild("Burst");
    auto& bp = burst.AddComponent<host::ParticleSystem>();
    bp.texture = MakeTex(e, moonart::ShellBit(Px(t.shellBitSize)), keep_);
    bp.layer = LAYER_FROG + 2;
    bp.settings = SceneParticles("Egg_Burst");
    burst.SetActive(false);

    auto& anim = moonObj.AddComponent<host::Animator>();
    anim.controller = controller("moon");
    auto& moon = moonObj.AddComponent<Moon>();
    moon.anim = &anim;
    moon.startingObjAnim = &startAnim;
    moon.moonPoint = &point;
    moon.moonParticle = &sparkles;
    moon.ringLight = &ring;
    moon.hatchBurst = &burst;
    moon_ = &moon;

    frog_->moonGrowPoint = &point;
    // Where the frog and the camera come back in at every new endless floor.
    host::Object& circle = s.Create("EndlessModeCirclePoint");
    circle.SetPosition({0, t.endlessEntryY, 0});
    gm.endlessModeCirclePoint = &circle;
    gm.moon = &moon;
    gm.toggle = &toggle;
}

}  // namespace plimo
