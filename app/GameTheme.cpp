// The colour themes, the fish that swim across the sky, the bubbles rising
// behind the course and the ring of light round the egg: built once the
// world, the Moon and the game manager exist, and handed to the game manager,
// which picks the theme and runs the fish.

#include <map>

#include "app/ArtWorkers.h"
#include "app/Game.h"
#include "app/GameParts.h"
#include "flow/GameManager.h"
#include "host/Drawable.h"
#include "host/Particles.h"
#include "playfield/BackgroundScrollDown.h"
#include "playfield/Fish.h"
#include "playfield/Moon.h"
#include "playfield/ObjectPoolManager.h"
#include "playfield/RingLight.h"
#include "playfield/SceneryArt.h"
#include "playfield/SkyBackdrop.h"
#include "playfield/StageColors.h"
#include "playfield/ThemedScenery.h"
#include "playfield/Wall.h"

namespace plimo {

namespace {
// The fish kinds by their pool keys, with each kind's share of the tuned size.
struct FishKind {
    const char* name;
    float size;
};
constexpr FishKind FISH_KINDS[scenery::FISH_KINDS] = {{"Fish_Goldie", 1.0f}, {"Fish_Bluefin", 1.12f}, {"Fish_Puffer", 0.9f}};
// Six swim at most, and all six may be of one kind: the pools never grow during play.
constexpr int FISH_PER_KIND = GameManager::FISH_COUNT_MAX;
}  // namespace

void Game::BuildTheming(host::Object& camObj) {
    host::Engine& e = *engine_;
    host::Scene& s = *e.scene;
    GameManager& gm = *gm_;
    const PlayTuning& t = tuning_;

    // The colours, and where each of them goes.
    gm.stageColors = StageColors::Load(contentDir_ + "/tuning/themes.json");
    host::Object& themeObj = s.Create("StageTheme");
    auto& themed = themeObj.AddComponent<ThemedScenery>();
    auto backdrop = [&](const char* name) {
        host::Object* o = s.Find(name);
        return o ? o->GetComponent<SkyBackdrop>() : nullptr;
    };
    auto spriteOf = [&](const char* path) {
        host::Object* o = camObj.Find(path);
        return o ? o->GetComponent<host::SpriteRenderer>() : nullptr;
    };
    themed.sky = backdrop("Sky");
    themed.clouds = backdrop("Clouds");
    themed.cloudBank = spriteOf("CloudBank");
    themed.mountains = spriteOf("BgFar/Mountains");
    themed.hills = spriteOf("BgMid/Hills");
    if (host::Object* start = s.Find("StartingPoint"))
        if (host::Object* ground = start->Find("Ground")) themed.ground = ground->GetComponent<host::SpriteRenderer>();
    if (bgScroll_)
        for (host::Object* plant : bgScroll_->scrollObjectsByType)
            themed.plants.push_back(plant->GetComponent<host::SpriteRenderer>());
    themed.camera = e.camera;
    if (wall_) themed.wallFace = wall_->object().GetComponent<WallFace>();
    if (themed.sky && e.renderer) {
        host::Renderer* r = e.renderer.get();
        float k = r->ArtScale();
        int w = static_cast<int>(e.screen.width * k + 0.5f), h = static_cast<int>(e.screen.height * k + 0.5f);
        themed.sky->paintSky = [r, w, h](const scenery::SkyGradient& g) { return r->MakeTexture(scenery::Sky(w, h, g)); };
    }
    if (e.renderer) {
        // The landscapes, the starting hill and the cloud bank as the world
        // draws them (BuildWorld, BuildMoon), for drawing again in a theme's tint.
        const float lw = landscapeWidth_, HILL = t.startHillHeight, UNDERSIDE = t.startUnderside;
        std::map<host::SpriteRenderer*, std::function<host::Image()>> art;
        if (themed.mountains)
            art[themed.mountains] = [w = Px(lw), h = Px(t.mountainsHeight), lw] { return scenery::FarMountains(w, h, lw); };
        if (themed.hills)
            art[themed.hills] = [w = Px(lw), h = Px(t.hillsHeight), lw] { return scenery::RollingHills(w, h, lw); };
        if (themed.ground)
            art[themed.ground] = [w = Px(lw), h = Px(HILL + UNDERSIDE), lw, UNDERSIDE] {
                return scenery::Hill(w, h, lw, UNDERSIDE);
            };
        if (themed.cloudBank)
            art[themed.cloudBank] = [w = Px(lw), h = Px(t.cloudBankHeight), lw] { return scenery::CloudBank(w, h, lw); };
        for (const auto& layer : art) themed.bakedLayers.push_back(layer.first);
        themed.bakeTint = [this, art](host::SpriteRenderer& sr, host::Color tint) {
            auto it = art.find(&sr);
            if (it == art.end()) return;
            // This picture replaces the one still owed to the first frames.
            auto mine = [&sr](const PendingArt& a) { return a.sprite == &sr; };
            std::erase_if(earlyArt_, mine);
            std::erase_if(artAfterFirstFrame_, mine);
            std::function<host::Image()> draw = [d = it->second, tint] { return scenery::Tinted(d(), tint); };
            sr.texture = nullptr;
            if (!artWorkers_) return LazyTex(*engine_, sr, std::move(draw));
            // On a worker from now, so the frame that first shows it seldom waits.
            host::Renderer* r = engine_->renderer.get();
            std::shared_future<host::Image> picture = artWorkers_->Draw(std::move(draw));
            sr.makeTexture = [r, picture] { return r->MakeTexture(picture.get()); };
        };
    }
    gm.scenery = &themed;

    // Bubbles rise from below the view, in front of the clouds and behind the hills.
    host::Object& bubbles = camObj.AddChild("Bubbles");
    bubbles.transform().localPosition = {0, -t.cameraSize - 0.5f, 0};
    auto& bp = bubbles.AddComponent<host::ParticleSystem>();
    bp.settings = SceneParticles("Bubbles");
    bp.settings.playOnEnable = false;  // the run starts them
    bp.layer = LAYER_SKY + 36;
    if (e.renderer) bp.texture = MakeTex(e, scenery::Particle("bubble", Px(0.6f)), keep_);
    gm.bubble = &bp;

    // The fish, pooled: each kind's picture drawn once, the first time one swims into view.
    for (const FishKind& kind : FISH_KINDS) {
        float wide = t.fishSize * kind.size;
        auto fish = host::Object::Template(kind.name);
        auto& sr = fish->AddComponent<host::SpriteRenderer>();
        sr.size = {wide, wide / 2};
        sr.layer = LAYER_SKY + 35;
        int index = static_cast<int>(&kind - FISH_KINDS);
        if (e.renderer)
            sr.texture = e.renderer->MakeLazyTexture(Px(wide), Px(wide) / 2,
                                                     [index, px = Px(wide)] { return scenery::Fish(index, px); });
        auto& f = fish->AddComponent<Fish>();
        f.minSpeed = std::min(t.fishMinSpeed, t.fishMaxSpeed);
        f.maxSpeed = std::max(t.fishMinSpeed, t.fishMaxSpeed);
        pool_->poolList.push_back(fish.get());
        pool_->poolAmount.push_back(FISH_PER_KIND);
        gm.fishNames.push_back(kind.name);
        fishTemplates_.push_back(std::move(fish));
    }

    // The pulse round the egg: on a child of the ring, whose own scale the Moon's animations keep.
    if (moon_ && moon_->ringLight) {
        host::Object& wave = moon_->ringLight->AddChild("Wave");
        auto& ws = wave.AddComponent<host::SpriteRenderer>();
        LazyTex(e, ws, [px = Px(t.eggWaveSize)] { return scenery::Particle("ring", px); });
        ws.size = {t.eggWaveSize, t.eggWaveSize};
        ws.layer = LAYER_PLAY - 2;
        wave.transform().localScale = RingLight::ZERO_SCALE;
        wave.AddComponent<RingLight>().ringSprite = &ws;
    }
}

}  // namespace plimo
