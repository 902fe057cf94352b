#pragma once
// The play field's tuning, read from content/tuning/play.json: the frog's
// body, the camera, the side walls, and the sizes and places of the scene's
// pieces (the Moon, the egg, the goal, the scenery, the aim arrow). Every value must lie in a range this
// game plays well in; one outside it (or of the wrong type) keeps the built-in
// value with a line in the log. The ranges also keep every number that reaches
// Box2D or the renderer finite and modest, so a damaged file cannot trip the
// physics' assertions.

#include <string>

#include "host/Math.h"

namespace plimo {

struct PlayTuning {
    float frogMass = 1, frogGravityScale = 1.6f, frogLinearDrag = 0.05f, frogRadius = 0.48f;
    float frogBounciness = 0.55f, frogFriction = 0.2f;
    float cameraSize = 9.6f, cameraStartY = 7.5f, cameraDamping = 4;
    float wallThickness = 1, wallHeight = 60, wallBounciness = 0.6f, wallFriction = 0.1f;
    float musicVolume = 0.8f;
    // The frog's plain trail and the aim arrow.
    float trailAlpha = 0.75f, trailWidth = 0.55f;
    float aimShaftStart = 0.62f, aimShaftWidth = 0.32f, aimShaftLength = 0.6f, aimHeadSize = 0.72f;
    float hintX = 1.1f, hintY = 0.2f, hintHandSize = 1.1f;
    // The course: pattern slots from the first one up, the goal, the hazard line.
    float firstSlotY = 20, slotSpacing = 70, endlessEntryY = 6;
    float goalWidth = 14, goalHeight = 1.2f, goalRibbonWidth = 10.8f, goalRibbonHeight = 0.9f, goalGlowSize = 1.6f;
    float hazardBelowView = 1.65f, hazardWidth = 20;
    // The starting hill, the Moon and its egg.
    float startY = -3, startHillHeight = 4, startUnderside = 2.2f;
    float moonDiscSize = 4.2f, moonGlowScale = 1.6f, moonTriggerRadius = 1.4f, moonSparkleSize = 0.6f;
    float eggSize = 1.6f, eggDrop = 0.05f, eggRingSize = 2.6f, eggRingAlpha = 0.8f, shellBitSize = 0.4f;
    // The scenery behind the course (world units; heights above the view's bottom).
    float landscapeMinWidth = 12, landscapeMargin = 1.2f, bgMoonSize = 5.5f, cloudBankHeight = 7;
    float mountainsY = 2.2f, mountainsHeight = 5, hillsY = 0.8f, hillsHeight = 4;
    float plantX = 4.3f, plantY = 1, plantWidth = 2, plantHeight = 2.2f;
    float wallFaceOverlap = 0.3f, wallFaceTile = 4;
    // The fish swimming across the sky and the ring of light pulsing round the egg.
    float fishMinSpeed = 1.4f, fishMaxSpeed = 2.8f, fishSize = 1.5f, eggWaveSize = 1.7f;
    host::Color cameraBackground = host::Color::Rgb8(0x8f, 0xd3, 0xf8);
    host::Color goalGlow = host::Color::Rgb8(0xff, 0xf0, 0x7a);

    // Reads the file; a missing or unreadable one leaves every built-in value.
    static PlayTuning Load(const std::string& path);
    static PlayTuning Parse(const std::string& text, const std::string& file);
};

// Where each value lives in play.json and the range it must lie in.
struct TuningField {
    const char* group;
    const char* key;
    float PlayTuning::*member;
    float lo, hi;
};

inline constexpr TuningField TUNING_FIELDS[] = {
    // (kg) A launch is an impulse, so the mass divides the launch speed.
    {"frog", "mass", &PlayTuning::frogMass, 0.25f, 4},
    // Gravity on the frog as a multiple of the world's; without it the frog never comes down.
    {"frog", "gravityScale", &PlayTuning::frogGravityScale, 0.25f, 5},
    // (1/s) Air drag; above a few the frog stops in mid-air.
    {"frog", "linearDrag", &PlayTuning::frogLinearDrag, 0, 5},
    // (world units) The collider; the picture is 2 units wide, the body about 1.2.
    {"frog", "radius", &PlayTuning::frogRadius, 0.2f, 1.2f},
    // Restitution and friction as Box2D takes them: above 1 a bounce would add energy.
    {"frog", "bounciness", &PlayTuning::frogBounciness, 0, 1},
    {"frog", "friction", &PlayTuning::frogFriction, 0, 1},
    // (world units) Half the view's height; the screens are laid out for about 9.6.
    {"camera", "orthographicSize", &PlayTuning::cameraSize, 5, 20},
    // (world y) Where the view starts, near the egg at the bottom of the first slot.
    {"camera", "startY", &PlayTuning::cameraStartY, -10, 40},
    // (1/s) How fast the camera closes on the frog; it moves by damping x frame time, so this stays below 1/0.02.
    {"camera", "damping", &PlayTuning::cameraDamping, 0.5f, 30},
    // (world units) The walls beside the view; they must cover the whole view height (2 x 20 at most).
    {"walls", "thickness", &PlayTuning::wallThickness, 0.2f, 5},
    {"walls", "height", &PlayTuning::wallHeight, 40, 400},
    {"walls", "bounciness", &PlayTuning::wallBounciness, 0, 1},
    {"walls", "friction", &PlayTuning::wallFriction, 0, 1},
    // (world units) Where the earth drawn beside a wide view starts under the wall, and its repeat.
    {"walls", "faceOverlap", &PlayTuning::wallFaceOverlap, 0, 1},
    {"walls", "faceTile", &PlayTuning::wallFaceTile, 1, 10},
    {"music", "volume", &PlayTuning::musicVolume, 0, 1},
    {"trail", "alpha", &PlayTuning::trailAlpha, 0, 1},
    {"trail", "width", &PlayTuning::trailWidth, 0.05f, 2},
    // (world units) The shaft starts this far from the frog and stretches with the power.
    {"aim", "shaftStart", &PlayTuning::aimShaftStart, 0, 2},
    {"aim", "shaftWidth", &PlayTuning::aimShaftWidth, 0.05f, 1},
    {"aim", "shaftLength", &PlayTuning::aimShaftLength, 0.1f, 2},
    {"aim", "headSize", &PlayTuning::aimHeadSize, 0.1f, 2},
    // (world units) The hand that shows how to aim, beside the egg.
    {"hint", "x", &PlayTuning::hintX, -4, 4},
    {"hint", "y", &PlayTuning::hintY, -2, 3},
    {"hint", "handSize", &PlayTuning::hintHandSize, 0.3f, 3},
    // (world y) The patterns are 70 units tall: their slots must keep that spacing
    // (the range only keeps a damaged file from tearing the course apart).
    {"course", "firstSlotY", &PlayTuning::firstSlotY, 10, 40},
    {"course", "slotSpacing", &PlayTuning::slotSpacing, 60, 80},
    // (world y) Where the frog and the camera come back in at every new endless floor.
    {"course", "endlessEntryY", &PlayTuning::endlessEntryY, 0, 15},
    // (world units) The goal's trigger is wider than the course so no frog slips past it.
    {"goal", "width", &PlayTuning::goalWidth, 10.8f, 30},
    {"goal", "height", &PlayTuning::goalHeight, 0.2f, 5},
    {"goal", "ribbonWidth", &PlayTuning::goalRibbonWidth, 2, 14},
    {"goal", "ribbonHeight", &PlayTuning::goalRibbonHeight, 0.1f, 3},
    {"goal", "glowSize", &PlayTuning::goalGlowSize, 0.2f, 5},
    // (world units) How far below the view falling ends the run, and the line's width.
    {"hazard", "belowView", &PlayTuning::hazardBelowView, 0.5f, 5},
    {"hazard", "width", &PlayTuning::hazardWidth, 10.8f, 60},
    // (world units) The hill the egg rests on; the underside is earth below the ground line.
    {"start", "y", &PlayTuning::startY, -8, 2},
    {"start", "hillHeight", &PlayTuning::startHillHeight, 1, 8},
    {"start", "underside", &PlayTuning::startUnderside, 0, 6},
    {"moon", "discSize", &PlayTuning::moonDiscSize, 1, 8},
    {"moon", "glowScale", &PlayTuning::moonGlowScale, 1, 3},
    // (world units) The trigger that receives the frog at the end of a stage.
    {"moon", "triggerRadius", &PlayTuning::moonTriggerRadius, 0.3f, 4},
    {"moon", "sparkleSize", &PlayTuning::moonSparkleSize, 0.1f, 2},
    {"egg", "size", &PlayTuning::eggSize, 0.5f, 4},
    // (world units) How far below the frog's starting place the egg rests.
    {"egg", "drop", &PlayTuning::eggDrop, 0, 1},
    {"egg", "ringSize", &PlayTuning::eggRingSize, 0.5f, 6},
    {"egg", "ringAlpha", &PlayTuning::eggRingAlpha, 0, 1},
    {"egg", "shellBitSize", &PlayTuning::shellBitSize, 0.1f, 1.5f},
    // (world units) The landscapes are as wide as the view plus a margin, and
    // never narrower than a tall screen's leaning view needs.
    {"scenery", "landscapeMinWidth", &PlayTuning::landscapeMinWidth, 10.8f, 30},
    {"scenery", "landscapeMargin", &PlayTuning::landscapeMargin, 0, 4},
    {"scenery", "bgMoonSize", &PlayTuning::bgMoonSize, 1, 12},
    {"scenery", "cloudBankHeight", &PlayTuning::cloudBankHeight, 1, 15},
    {"scenery", "mountainsY", &PlayTuning::mountainsY, -2, 8},
    {"scenery", "mountainsHeight", &PlayTuning::mountainsHeight, 1, 10},
    {"scenery", "hillsY", &PlayTuning::hillsY, -2, 8},
    {"scenery", "hillsHeight", &PlayTuning::hillsHeight, 1, 10},
    {"scenery", "plantX", &PlayTuning::plantX, 0, 6},
    {"scenery", "plantY", &PlayTuning::plantY, -2, 6},
    {"scenery", "plantWidth", &PlayTuning::plantWidth, 0.5f, 5},
    {"scenery", "plantHeight", &PlayTuning::plantHeight, 0.5f, 5},
    // (world units per second) Each fish swims at a speed drawn between these.
    {"fish", "minSpeed", &PlayTuning::fishMinSpeed, 0.2f, 8},
    {"fish", "maxSpeed", &PlayTuning::fishMaxSpeed, 0.2f, 8},
    // (world units) A fish's picture across, before its kind's own share.
    {"fish", "size", &PlayTuning::fishSize, 0.5f, 4},
    // (world units) The ring of light round the egg at its start; it swells to 2.5 times this.
    {"egg", "waveSize", &PlayTuning::eggWaveSize, 0.3f, 4},
};

// The colours of the file ("#rrggbb" or "#rrggbbaa"); a bad one keeps its built-in colour.
struct TuningColor {
    const char* group;
    const char* key;
    host::Color PlayTuning::*member;
};

inline constexpr TuningColor TUNING_COLORS[] = {
    // Seen only where the sky picture is missing.
    {"camera", "background", &PlayTuning::cameraBackground},
    {"goal", "glowColor", &PlayTuning::goalGlow},
};

}  // namespace plimo
