#pragma once
// What the actors and the maze objects tell the round's rules, and what they
// read of them: what was eaten and what died, and the round's clocks and
// counters. LevelManager implements it; the code below the round reaches it
// through round_access::Rules() and never names the level manager, so the
// rules sit above the characters and objects they judge.
#include "game/round_model/model/round_types.h"

namespace nomzo {

class Ghost;
class InteractiveObject;
class ThemedRoundRules;
enum class EGhostState : int;
enum class EInteractiveObjectType : int;

class RoundRules {
public:
    virtual ~RoundRules() = default;

    // These rules as the themed characters see them, or null when they do not
    // judge themed characters. The themed characters ask on every step, so
    // this is a plain virtual answer rather than a cast through the hierarchy.
    virtual ThemedRoundRules* Themed() { return nullptr; }

    // --- What happened -------------------------------------------------------
    virtual void OnPelletEaten(int nTileId) = 0;
    virtual void OnPowerPelletEaten(int nTileId) = 0;
    virtual void OnFatPelletEaten(int nTileId) = 0;
    virtual void OnFastPelletEaten(int nTileId) = 0;
    virtual void OnBonusFruitPelletEaten(int nTileId) = 0;
    virtual void OnUnlockHatTriggerEaten(EInteractiveObjectType eUnlockHatTrigger, int nTileId) = 0;
    virtual void OnFruitEaten(InteractiveObject* pFruit, bool bByNomzo, bool bBySpell,
                              bool bByMine) = 0;
    // eGhostOldState is the ghost's state before it died: the cause of death.
    virtual void OnGhostDied(Ghost* ghost, EGhostState eGhostOldState, bool bStunEffect,
                             bool bEaten) = 0;
    virtual void OnNomzoDied() = 0;
    virtual void OnNomzoDeathAnimEnded() = 0;
    // The maze finished blinking after it was cleared.
    virtual void OnEndBlinkingIsFinished() = 0;
    // The coffee break after a cleared maze is over.
    virtual void OnCoffeeBreakIsFinished() = 0;
    virtual void GenerateSwipeAnimationEvent() = 0;
    virtual void IncrementNumOfPelletsIgnored(EInteractiveObjectType eInteractiveObjectType,
                                              int increment) = 0;
    virtual void SetFTunnelHintDisplayTimer(float value) = 0;

    // --- The round's state -----------------------------------------------------
    virtual bool IsBlueTimeOn() const = 0;
    virtual float blueTimeTimer() const = 0;
    virtual float freezeAllTimer() const = 0;
    virtual EFreezeBy freezeType() const = 0;
    virtual bool gameIsInPause() const = 0;
    virtual bool isATimedLevel() const = 0;
    virtual float timedLevelTimer() const = 0;
    virtual bool isABonusTimeLevel() const = 0;
    virtual float bonusTimeTimer() const = 0;
    virtual int totalNumOfPelletsToEat() const = 0;
    virtual int crtNumOfPelletsEaten() const = 0;
    virtual int crtNumOfPelletsNotEaten() const = 0;
    virtual int GetNumOfPelletsIgnored(EInteractiveObjectType eInteractiveObjectType) const = 0;
    virtual float fTunnelHintDisplayTimer() const = 0;
};

}  // namespace nomzo
