#pragma once
// The round's tuning as the ghosts read it. The ghosts manager copies the
// values from the round's data registry when the round starts, so the ghosts
// ask one place; unit tests fill it directly. Values that change during a
// round (the blink threshold follows the stun time) are asked live.
#include <memory>
#include <vector>

#include "game/actors/ghosts/ghost_data.h"
#include "game/actors/ghosts/ghosts_data.h"

namespace nomzo {

struct GameplayGlobalsData;

struct GhostTuning {
    float speedNormal = 1.0f;
    float speedFrightened = 0.5f;
    float speedOnASpeedSlowTile = 0.4f;
    float speedOnASpeedUpTile = 1.2f;
    float speedDead = 2.0f;
    float speedInNest = 0.5f;
    std::vector<GhostNestExitPelletsCounterData> nestExitPelletsCounterList;
    std::vector<GhostSpeedUpNotEatenPelletsCounterData> speedUpNotEatenPelletsCounterList;
    int remainingPelletsFirstDiffFlag = -666;
    int remainingPelletsSecondDiffFlag = -666;
    std::vector<float> attackSequence;
    float orientationChangeTimeMultiplier = 1.0f;
    bool restMode = true;
    float nestExitNoEatTime = 4.0f;
    std::vector<EGhostID> orderOfNestExit;
    std::vector<int> nestExitGlobalValues;
    // Standard blink threshold when no round data answers live.
    float ghostTimeBlinkInBlueTime = 2.0f;
    bool classicGame = true;
    // The maze's ROAD colour, for the Zeus stun mask.
    kiln::Color roadColor = kiln::Color::Black();
    std::shared_ptr<const GhostsData> ghostsData;

    static GhostTuning& Get();
    // The round's globals as the ghosts read them, copied with the rest of
    // the tuning (held apart, so this header does not need the whole record).
    static GameplayGlobalsData& Globals();
    // Replaces the current tuning with the live round's values; keeps the
    // current ones where the round has no data.
    static void LoadFromRound();
    static void ResetForTests();

    // The remaining frightened time at which ghosts start blinking, never
    // negative nor undefined.
    static float BlinkThreshold();
    static int GetDrawOrder(int layer, int offset) { return layer + offset - 32767; }
};

}  // namespace nomzo
