/*
 * Works out scores directly on the round record it is given, so its results are there for the save
 * as well. A ghost's death is handled in two steps: OnGhostDied updates the statistics and the run
 * and returns points, but leaves the total alone; the caller then passes the points to AddScore,
 * or recomputes the total if only the run advanced. The total is rebuilt from the score without
 * bonuses each time, so a factor that grows also raises points earned earlier.
 */
#include "game/round/round_scoring.h"

#include <algorithm>
#include <cstddef>

#include "game/round_model/model/round_static_rms_data.h"

namespace nomzo {

namespace {

using S = EGhostState;

// The causes that count as eating the ghost: its statistic and the run.
bool CountsAsEaten(EGhostState cause) {
    // Tressa, Lirel, Morlo, Orlena and Mirru causes are left out: they earn fixed points but touch
    // neither the statistics nor the run.
    switch (cause) {
        case S::FRIGHTENED:
        case S::FRIGHTENED_PARROT:
        case S::FRIGHTENED_FIRE:
        case S::FRIGHTENED_KILLED_BY_SPELL:
        case S::FRIGHTENED_KILLED_BY_LIGHTNING:
        case S::FRIGHTENED_KILLED_BY_MINE:
        case S::FRIGHTENED_NIVRA:
        case S::FRIGHTENED_GORVIK:
            return true;
        default:
            return false;
    }
}

// The fixed points of a cause; null for a cause that scores along the
// eaten list or not at all.
const int* FixedPoints(EGhostState cause, const ScoreTuning& t) {
    switch (cause) {
        case S::FRIGHTENED_PARROT:
            return &t.ghostWithParrot;
        case S::FRIGHTENED_FIRE:
            return &t.ghostBlueFromFire;
        case S::FRIGHTENED_KILLED_BY_SPELL:
            return &t.ghostBySpell;
        case S::FRIGHTENED_KILLED_BY_LIGHTNING:
            return &t.ghostByLightning;
        case S::FRIGHTENED_KILLED_BY_MINE:
            return &t.ghostByMine;
        case S::FRIGHTENED_NIVRA:
            return &t.ghostFrozenByNivra;
        case S::FRIGHTENED_GORVIK:
            return &t.ghostShotByGorvik;
        case S::FRIGHTENED_TRESSA:
            return &t.ghostStunnedByTressa;
        case S::FRIGHTENED_LIREL:
            return &t.ghostUnderLirelFrog;
        case S::FRIGHTENED_MORLO:
            return &t.ghostGlitchedByMorlo;
        case S::FRIGHTENED_ORLENA:
        case S::FRIGHTENED_ORLENA_LAMP:
            return &t.ghostLitByOrlena;
        case S::FRIGHTENED_MIRRU:
        case S::FRIGHTENED_MIRRU_BURSTING:
            return &t.ghostInMirruBubble;
        default:
            return nullptr;
    }
}

bool ScoresAlongEatenList(EGhostState cause) {
    // NORMAL and DEAD raise the chain and score along the list without counting as eaten.
    return cause == S::NORMAL || cause == S::FRIGHTENED || cause == S::DEAD;
}

void CountEaten(GameplayStatsRMSData& s, EGhostID ghost) {
    switch (ghost) {
        case EGhostID::DRAVO:
            s.m_nEatenDravoGhosts += 1;
            break;
        case EGhostID::SOLLO:
            s.m_nEatenSolloGhosts += 1;
            break;
        case EGhostID::KEMMO:
            s.m_nEatenKemmoGhosts += 1;
            break;
        case EGhostID::CORLET:
            s.m_nEatenCorletGhosts += 1;
            break;
        default:
            break;
    }
}

}  // namespace

void RoundScoring::RecomputeTotal(int scoreToAdd) {
    RoundStaticRMSData& r = round_;
    r.nTotalScoreWithoutBonuses += scoreToAdd;
    // The factor is a percentage. With a ghost run of 2 at a run factor of 5 and nothing else, it
    // is 110, and 1230 points become 1353.
    const int factor = 100 + r.nBonusGhostRun * r.nBonusGhostRunFactor +
                       r.nBonusFruitRun * r.nBonusFruitRunFactor +
                       r.nBonusStageRun * r.nBonusStageRunFactor +
                       r.nBonusExtraLife * r.nBonusExtraLifeFactor;
    r.nBonusesScoreFactor = factor;
    // The product is formed in float, so it does not overflow an int, and the cast drops any
    // fraction.
    r.nTotalScore = static_cast<int>(static_cast<float>(r.nTotalScoreWithoutBonuses) *
                                     static_cast<float>(factor) / 100.0f);
    r.pGameplayStatsRMSData.m_nScore = r.nTotalScore;
}

int RoundScoring::AddScore(int score) {
    RoundStaticRMSData& r = round_;
    const int oldTotal = r.nTotalScore;
    RecomputeTotal(score);
    const int newTotal = r.nTotalScore;

    int lives = 0;
    const int m = tuning_.bonusLifeMinScore;
    // With a minimum of 10000, going from 9990 to 10050 earns a life. Going from 19990 to 20010
    // earns one only if every multiple counts. The test for m >= 1 also prevents a division by
    // zero.
    if (m >= 1 && (oldTotal / m == 0 || tuning_.extraLifeOnEveryMultiple) &&
        newTotal / m > oldTotal / m) {
        lives += 1;
    }
    const auto& list = tuning_.bonusLifeMinScoreList;
    const int count = static_cast<int>(list.size());
    if (count > 0 && r.nBonusLifeIdx >= 0 && r.nBonusLifeIdx < count) {
        // With totals of 10000, 20000 and 50000, index 0 and a new total of 25000, the last one
        // reached is 1. That gives two lives and moves the index to 2, so neither entry pays
        // again.
        const int start = r.nBonusLifeIdx;
        int lastReached = -1;
        for (int i = start; i < count; ++i) {
            if (newTotal >= list[static_cast<std::size_t>(i)]) {
                lastReached = i;
            } else if (lastReached >= 0) {
                break;
            }
        }
        if (lastReached >= 0) {
            lives += lastReached - start + 1;
            r.nBonusLifeIdx = lastReached + 1;
        }
    }
    return lives;
}

RoundScoring::GhostDeath RoundScoring::OnGhostDied(EGhostID ghost, EGhostState cause, bool stunned,
                                                   int& chain) {
    RoundStaticRMSData& r = round_;
    GhostDeath death;
    if (CountsAsEaten(cause)) {
        CountEaten(r.pGameplayStatsRMSData, ghost);
        // The first eaten ghost after the flag is cleared only sets it; the factor grows from the
        // next one on.
        if (r.bAddBonusGhostRunFactor) {
            r.nBonusGhostRunFactor += 1;
        } else {
            r.bAddBonusGhostRunFactor = true;
        }
        death.runAdvanced = true;
    }
    if (ScoresAlongEatenList(cause)) {
        chain += 1;
        const auto& list = tuning_.ghostEatenScoreList;
        if (!list.empty()) {
            // The chain is raised first, so the first ghost reads entry 0. Past the end the last
            // entry repeats: with 200 and 400, a third ghost still earns 400.
            death.points = list[std::min(static_cast<std::size_t>(chain - 1), list.size() - 1)];
        }
    } else if (const int* points = FixedPoints(cause, tuning_)) {
        death.points = *points;
    }
    // The bonus only tops up a death that already scores; stunning alone earns nothing.
    if (death.points > 0 && stunned) death.points += tuning_.stunBonus;
    return death;
}

}  // namespace nomzo
