#pragma once
// What the play field asks of the run and tells it. The frog, the pieces of a
// pattern, the Moon, the camera and the background know the run only through
// this: the game manager implements it, and the composition root puts it in
// the context's slots (ctx().slots.Get<RunLink>()), so the play field builds
// and is tested without the flow above it, with a small stand-in run.
//
// Questions are answered from the run's state as it is now; the operations
// say what happened on the field, and the run decides what follows (a death
// is a game over unless the ending has begun, and so on).

#include "host/Audio.h"
#include "playfield/MoonAnimation.h"
#include "playfield/PlayerState.h"
#include "playfield/SoundType.h"

namespace plimo {

class RunLink {
public:
    virtual ~RunLink() = default;

    // ---- asked ----
    virtual PlayerState RunState() const = 0;
    // No pause, no ending, no game over, no tutorial holding the input, the
    // egg in place, at most one finger, and no free-skin tutorial on screen.
    virtual bool FrogMayBeSteered() const = 0;
    virtual bool InAimSlowMotion() const = 0;
    // The egg (or the restart) is in place: the stage can be aimed.
    virtual bool EggReady() const = 0;
    // The first-stage tutorial holds the frog in the air until a valid aim.
    virtual bool InTutorialHold() const = 0;
    // The stage-clear sequence has begun: hazards and the goal are ignored.
    virtual bool EndingBegun() const = 0;
    virtual bool RunLost() const = 0;
    virtual bool InEndless() const = 0;
    // The Moon has grown and waits for the frog's flight.
    virtual bool MoonAwaitsFrog() const = 0;
    // The stage whose clear is being shown (the stage number has moved on).
    virtual int StageJustCleared() const = 0;
    // How far the camera has risen of the stage's scroll distance (0..1).
    virtual float ScrollFraction() const = 0;
    virtual int ColourSetIndex() const = 0;
    // The world height of the goal line of the stage being played.
    virtual float GoalLineHeight() const = 0;
    virtual int WornSkin() const = 0;
    // The skin lent for this run, handed out once (0: none).
    virtual int TakeLentSkin() = 0;
    // The clip of a sound slot (empty while the sounds are missing).
    virtual host::AudioClipPtr SoundClip(SoundType t) const = 0;

    // ---- told ----
    // The aim's slow motion on or off (a press, a release).
    virtual void ToggleAimSlowMotion() = 0;
    // The frog left the egg: the run is played from now on.
    virtual void FrogFirstFired() = 0;
    // A valid aim ended the tutorial's hold.
    virtual void TutorialHoldReleased() = 0;
    virtual void CueMoon(MoonAnimation a) = 0;
    // Plays one slot of the group [first, first + count), drawn uniformly.
    virtual void PlaySound(SoundType first, int count) = 0;
    virtual void FrogDied() = 0;
    virtual void FrogReachedGoal() = 0;
    virtual void CoinTaken() = 0;
    // The screen is tablet-like (the camera found it so at start).
    virtual void TabletScreen() = 0;
    // The Moon's hooks in the stage-clear sequence: it has grown for the
    // frog, the frog is swallowed and the texts come, it is back over the
    // start (the next stage is set up), and the egg is in place.
    virtual void MoonOpenedForFrog() = 0;
    virtual void EndingSceneDone() = 0;
    virtual void MoonBackAtStart() = 0;
    virtual void EggInPlace() = 0;
};

}  // namespace plimo
