#pragma once
// The round's score arithmetic, as a plain unit over the round record: the
// total with its bonus factors, the bonus lives a new total earns, and what a
// dead ghost is worth by the way it died (the statistic it counts, whether it
// advances the ghost run, its points). No scene, no events: LevelManager
// reads the tuning into ScoreTuning, calls this, and raises the events, shows
// the scores and plays the sounds.
#include <cstdint>
#include <span>

#include "game/round_model/model/ghost_types.h"

namespace nomzo {

struct RoundStaticRMSData;

// The tuning the arithmetic reads. The lists are the round data's own, valid
// for the call they are given to.
struct ScoreTuning {
    // A bonus life at this total (0: none), and again at every multiple
    // when asked.
    int bonusLifeMinScore = 0;
    bool extraLifeOnEveryMultiple = false;
    // Further bonus lives, one at each of these totals, in order.
    std::span<const std::int32_t> bonusLifeMinScoreList;
    // A ghost eaten in blue time scores along this list, one step per ghost.
    std::span<const std::int32_t> ghostEatenScoreList;
    // Fixed points by the cause of a ghost's death.
    int ghostBlueFromFire = 0;
    int ghostByLightning = 0;
    int ghostFrozenByNivra = 0;
    int ghostShotByGorvik = 0;
    int ghostStunnedByTressa = 0;
    int ghostUnderLirelFrog = 0;
    int ghostGlitchedByMorlo = 0;
    int ghostLitByOrlena = 0;
    int ghostInMirruBubble = 0;
    // The hats' points.
    int ghostWithParrot = 0;
    int ghostBySpell = 0;
    int ghostByMine = 0;
    int stunBonus = 0;
};

class RoundScoring {
public:
    RoundScoring(RoundStaticRMSData& round, const ScoreTuning& tuning)
        : round_(round), tuning_(tuning) {}

    // Adds `score` (before bonuses) to the total, recomputed with the bonus
    // factors of now.
    void RecomputeTotal(int scoreToAdd);
    // The same, and returns the bonus lives the new total earns.
    int AddScore(int score);

    struct GhostDeath {
        // Points to add (0: none); the stun bonus is in them.
        int points = 0;
        // Whether the ghost run's factor grew, so the total is recomputed
        // even without points.
        bool runAdvanced = false;
    };
    // A ghost `ghost` died from `cause` (its state when it died). Counts the
    // ghost in the statistics and the run where the cause is an eating one;
    // `chain` is the round's count of ghosts killed, raised where the cause
    // scores along the eaten list.
    GhostDeath OnGhostDied(EGhostID ghost, EGhostState cause, bool stunned, int& chain);

private:
    RoundStaticRMSData& round_;
    const ScoreTuning& tuning_;
};

}  // namespace nomzo
