/*
 * Checks how RoundScoring turns ghost deaths and added points into score, statistics and bonus
 * lives. Each test fills a ScoreTuning, passes it with a RoundStaticRMSData to RoundScoring, then
 * reads both the returned values and the fields changed in the round. The caller owns the eaten
 * chain, an int that OnGhostDied advances, so a test decides when it starts again from 0.
 */
#include "game/round/round_scoring.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/round_model/model/round_static_rms_data.h"

namespace nomzo {
namespace {

using GhostState = EGhostState;

// Each field set here gets a different value, so a death scored from the wrong field shows in its
// points. None is 0 or 200, which the cases use for no points and for the first step of the eaten
// list.
ScoreTuning DistinctPoints() {
    ScoreTuning t;
    t.ghostBlueFromFire = 11;
    t.ghostByLightning = 12;
    t.ghostFrozenByNivra = 13;
    t.ghostShotByGorvik = 14;
    t.ghostStunnedByTressa = 15;
    t.ghostUnderLirelFrog = 16;
    t.ghostGlitchedByMorlo = 17;
    t.ghostLitByOrlena = 18;
    t.ghostInMirruBubble = 19;
    t.ghostWithParrot = 21;
    t.ghostBySpell = 22;
    t.ghostByMine = 23;
    return t;
}

TEST(RoundScoringTest, EachCauseOfAGhostsDeathScoresItsOwnPointsAndCountsWhereItEats) {
    static const std::vector<std::int32_t> eaten = {200, 400, 800};
    struct Case {
        EGhostState cause;
        int points;
        bool eats;  // counts in the statistics and advances the run
    };
    // NORMAL and DEAD take the list's first step without counting as eaten, so points and eats
    // have to be checked apart. Both ORLENA causes share 18 and both MIRRU causes share 19.
    const Case cases[] = {
        {GhostState::NORMAL, 200, false},
        {GhostState::DEAD, 200, false},
        {GhostState::FRIGHTENED, 200, true},
        {GhostState::FRIGHTENED_PARROT, 21, true},
        {GhostState::FRIGHTENED_FIRE, 11, true},
        {GhostState::FRIGHTENED_KILLED_BY_SPELL, 22, true},
        {GhostState::FRIGHTENED_KILLED_BY_LIGHTNING, 12, true},
        {GhostState::FRIGHTENED_KILLED_BY_MINE, 23, true},
        {GhostState::FRIGHTENED_NIVRA, 13, true},
        {GhostState::FRIGHTENED_GORVIK, 14, true},
        {GhostState::FRIGHTENED_TRESSA, 15, false},
        {GhostState::FRIGHTENED_LIREL, 16, false},
        {GhostState::FRIGHTENED_MORLO, 17, false},
        {GhostState::FRIGHTENED_ORLENA, 18, false},
        {GhostState::FRIGHTENED_ORLENA_LAMP, 18, false},
        {GhostState::FRIGHTENED_MIRRU, 19, false},
        {GhostState::FRIGHTENED_MIRRU_BURSTING, 19, false},
        {GhostState::FRIGHTENED_FIRE_KILL, 0, false},
        {GhostState::FRIGHTENED_KRILLO_KILL, 0, false},
        {GhostState::FRIGHTENED_SUCRA_KILL, 0, false},
    };
    ScoreTuning tuning = DistinctPoints();
    tuning.ghostEatenScoreList = eaten;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cause " << static_cast<int>(c.cause));
        // A fresh round and chain for each case keep the counters at 0 or 1 and the list at its
        // first step.
        RoundStaticRMSData round;
        int chain = 0;
        const RoundScoring::GhostDeath death =
            RoundScoring(round, tuning).OnGhostDied(EGhostID::SOLLO, c.cause, false, chain);
        EXPECT_EQ(death.points, c.points);
        EXPECT_EQ(death.runAdvanced, c.eats);
        EXPECT_EQ(round.pGameplayStatsRMSData.m_nEatenSolloGhosts, c.eats ? 1 : 0);
        // Only a death paid from the eaten list moves the chain. FRIGHTENED_PARROT scores 21 and
        // advances the run, yet leaves the chain at 0.
        EXPECT_EQ(chain, c.points == 200 ? 1 : 0);
    }
}

TEST(RoundScoringTest, TheEatenChainClimbsItsListAndStaysOnTheLastStep) {
    static const std::vector<std::int32_t> eaten = {200, 400, 800};
    ScoreTuning tuning;
    tuning.ghostEatenScoreList = eaten;
    tuning.stunBonus = 5;
    RoundStaticRMSData round;
    int chain = 0;
    RoundScoring scoring(round, tuning);
    std::vector<int> points;
    // The fourth death is past the list's end, so it repeats 800, and its true flag adds the stun
    // bonus of 5, giving 805.
    for (int i = 0; i < 4; ++i) {
        points.push_back(
            scoring.OnGhostDied(EGhostID::DRAVO, GhostState::FRIGHTENED, i == 3, chain).points);
    }
    EXPECT_EQ(points, (std::vector<int>{200, 400, 800, 805}));
    // The first eaten ghost starts the run; each later one grows its factor.
    EXPECT_TRUE(round.bAddBonusGhostRunFactor);
    // Four deaths give 3, because the first only sets the flag and the other three add 1 each.
    EXPECT_EQ(round.nBonusGhostRunFactor, 3);
    EXPECT_EQ(round.pGameplayStatsRMSData.m_nEatenDravoGhosts, 4);
    // Without points there is no stun bonus either.
    EXPECT_EQ(scoring.OnGhostDied(EGhostID::DRAVO, GhostState::FRIGHTENED_KRILLO_KILL, true, chain)
                  .points,
              0);
}

TEST(RoundScoringTest, TheTotalCarriesTheBonusFactorsAndEarnsBonusLives) {
    static const std::vector<std::int32_t> milestones = {3000, 5000, 9000};
    struct Case {
        const char* name;
        int minScore;
        bool everyMultiple;
        std::vector<int> adds;
        int lives;
        int total;
    };
    const Case cases[] = {
        {"the first pass of the minimum", 1000, false, {600, 600}, 1, 1200},
        {"not again without every multiple", 1000, false, {1200, 1000}, 1, 2200},
        {"again at every multiple", 1000, true, {1200, 1000}, 2, 2200},
        {"milestones reached in one add", 0, false, {5500}, 2, 5500},
        {"the next milestone after them", 0, false, {5500, 4000}, 3, 9500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreTuning tuning;
        tuning.bonusLifeMinScore = c.minScore;
        tuning.extraLifeOnEveryMultiple = c.everyMultiple;
        // A minimum of 0 marks the cases that use the milestone list. There 5500 passes 3000 and
        // 5000 in one add for two lives, and 9500 then passes 9000 for a third.
        if (c.minScore == 0) tuning.bonusLifeMinScoreList = milestones;
        RoundStaticRMSData round;
        RoundScoring scoring(round, tuning);
        int lives = 0;
        // The return value holds the lives earned by that add alone. With a minimum of 1000, the
        // step from 1200 to 2200 passes 2000, which pays only when every multiple counts.
        for (int add : c.adds) lives += scoring.AddScore(add);
        EXPECT_EQ(lives, c.lives);
        EXPECT_EQ(round.nTotalScore, c.total);
        EXPECT_EQ(round.pGameplayStatsRMSData.m_nScore, c.total);
    }

    // A run of two eaten ghosts adds its factor to the whole total.
    RoundStaticRMSData round;
    // 10 times 2 goes on top of a base of 100, so the factor is 120 and 1000 points become 1000 *
    // 120 / 100 = 1200.
    round.nBonusGhostRun = 10;
    round.nBonusGhostRunFactor = 2;
    ScoreTuning tuning;
    RoundScoring(round, tuning).AddScore(1000);
    EXPECT_EQ(round.nBonusesScoreFactor, 120);
    EXPECT_EQ(round.nTotalScoreWithoutBonuses, 1000);
    EXPECT_EQ(round.nTotalScore, 1200);
}

}  // namespace
}  // namespace nomzo
