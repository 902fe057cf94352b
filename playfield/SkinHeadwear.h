/*
 * Declares free functions that each draw one head accessory through a caller's Painter, reading a
 * SkinLook and a SkinPart that they take as const. They share one signature and return nothing, so
 * a caller gets no result to check. None takes a Layer, so draw order is up to the caller.
 */
#pragma once
// Things a skin wears on its head: hats, helmets, crowns, ears, horns and
// the like. The accessory table (SkinAccessories.cpp) names them.

#include "playfield/FrogModel.h"

namespace plimo::skinart::headwear {

// Painter, SkinLook and SkinPart are unqualified here, so FrogModel.h, the only include, has to
// make them visible in this namespace.
void Bow(Painter& p, const SkinLook& k, const SkinPart& s);
void Crown(Painter& p, const SkinLook& k, const SkinPart& s);
void Leaf(Painter& p, const SkinLook& k, const SkinPart& s);
void Cap(Painter& p, const SkinLook& k, const SkinPart& s);
void TopHat(Painter& p, const SkinLook& k, const SkinPart& s);
void WizardHat(Painter& p, const SkinLook& k, const SkinPart& s);
void ChefHat(Painter& p, const SkinLook& k, const SkinPart& s);
void CowboyHat(Painter& p, const SkinLook& k, const SkinPart& s);
void Bandana(Painter& p, const SkinLook& k, const SkinPart& s);
void Helmet(Painter& p, const SkinLook& k, const SkinPart& s);
// Differs from Antenna only in its ending; with identical parameters, swapping the two still
// compiles.
void Antennae(Painter& p, const SkinLook& k, const SkinPart& s);
void Antenna(Painter& p, const SkinLook& k, const SkinPart& s);
// Ears count as a BACK accessory, so they have to be painted before the body to show behind it.
void Ears(Painter& p, const SkinLook& k, const SkinPart& s);
void CatEars(Painter& p, const SkinLook& k, const SkinPart& s);
void Horns(Painter& p, const SkinLook& k, const SkinPart& s);
void UnicornHorn(Painter& p, const SkinLook& k, const SkinPart& s);
void Shell(Painter& p, const SkinLook& k, const SkinPart& s);
void KnightHelmet(Painter& p, const SkinLook& k, const SkinPart& s);
void Stem(Painter& p, const SkinLook& k, const SkinPart& s);
void Calyx(Painter& p, const SkinLook& k, const SkinPart& s);
void BigStar(Painter& p, const SkinLook& k, const SkinPart& s);
void Planet(Painter& p, const SkinLook& k, const SkinPart& s);
void Crescent(Painter& p, const SkinLook& k, const SkinPart& s);
void Halo(Painter& p, const SkinLook& k, const SkinPart& s);
void Flower(Painter& p, const SkinLook& k, const SkinPart& s);

}  // namespace plimo::skinart::headwear
