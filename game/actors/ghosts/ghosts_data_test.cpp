/*
 * Checks how theme looks are found by ghost, direction and frame, using a small hand-built set
 * with both usable and unusable indexes, and checks the speed-up list a new ghost keeps for
 * itself. The first test works on plain data and needs no round. The second runs on the ghost
 * fixture, where the shared tuning has to be filled in before the ghosts are made, because they
 * take their lists from it.
 */
#include "game/actors/ghosts/ghosts_data.h"

#include <gtest/gtest.h>

#include "game/actors/ghosts/testing/ghost_test_fixture.h"
#include "kiln/render/sprite.h"
#include "kiln/render/texture.h"

namespace nomzo::testing {
namespace {

GameSpriteData Frame(const std::string& name) {
    GameSpriteData frame;
    frame.name = name;
    frame.sprite =
        kiln::Sprite::Create(kiln::Texture::Create(2, 2, name), {0.5f, 0.5f}, 100.0f, name);
    return frame;
}

// SOLLO is the only ghost that resolves. KEMMO is set to -1, DRAVO keeps its default of -1, and
// CORLET points at entry 3 of a list that holds one.
GhostsData Looks() {
    GhostsData looks;
    GhostSpriteAndColorData sollo;
    sollo.normalColor = kiln::Color{1.0f, 0.5f, 0.8f, 1.0f};
    GhostSpriteData down;
    down.bodyNormal = {Frame("a"), Frame("b"), Frame("c")};
    down.eyesDead = {GameSpriteData{}};  // a frame without a sprite
    sollo.ghostSpriteData = {down};
    sollo.GHOST_DOWN = 0;
    sollo.GHOST_UP = 4;  // past the end of the list
    looks.ghostsData = {sollo};
    looks.SOLLO = 0;
    looks.KEMMO = -1;
    looks.CORLET = 3;  // past the end of the list
    return looks;
}

TEST(GhostsDataTest, LookupsWrapFramesAndRefuseIndexesOutsideTheLists) {
    const GhostsData looks = Looks();
    const int down = static_cast<int>(EGhostSpriteDirection::GHOST_DOWN);
    const int up = static_cast<int>(EGhostSpriteDirection::GHOST_UP);
    ASSERT_NE(looks.GetBodyNormal(EGhostID::SOLLO, down, 7), nullptr);
    // With three frames, frame 7 wraps to 7 mod 3 = 1, the second one.
    EXPECT_EQ(looks.GetBodyNormal(EGhostID::SOLLO, down, 7)->name, "b");
    EXPECT_EQ(looks.GetBodyNormal(EGhostID::SOLLO, down, 0)->name, "a");
    EXPECT_EQ(looks.GetEyesDead(EGhostID::SOLLO, down, 0), nullptr);
    // Here the frame list itself is empty, while the dead eyes above have a frame that lacks a
    // sprite.
    EXPECT_EQ(looks.GetEyesNormal(EGhostID::SOLLO, down, 0), nullptr);
    EXPECT_EQ(looks.GetBodyNormal(EGhostID::SOLLO, up, 0), nullptr);
    EXPECT_EQ(looks.GetBodyNormal(EGhostID::SOLLO, 9, 0), nullptr);
    EXPECT_EQ(looks.GetNormalColor(EGhostID::SOLLO), (kiln::Color{1.0f, 0.5f, 0.8f, 1.0f}));

    for (EGhostID id : {EGhostID::KEMMO, EGhostID::CORLET, EGhostID::DRAVO, EGhostID::NULL_}) {
        EXPECT_EQ(looks.GetSpriteAndColorData(id), nullptr);
        EXPECT_EQ(looks.GetBodyNormal(id, down, 0), nullptr);
        EXPECT_EQ(looks.GetNormalColor(id), kiln::Color::White());
        EXPECT_EQ(looks.GetFrightenedBlueColor(id), kiln::Color::White());
    }
}

TEST_F(GhostTest, ASpeedUpListTakesTheStageThresholdsInAGhostsOwnCopy) {
    UseMaze(NestMazeRows());
    GhostTuning& tuning = GhostTuning::Get();
    GhostSpeedUpNotEatenPelletsCounterData entry;
    entry.m_eGhostId = EGhostID::DRAVO;
    // The counts 99, 98 and 97 differ from both flags below, so finding 20 or 10 in a ghost proves
    // they were replaced.
    entry.m_arrSpeedUpDataList = {{99, 0.9f}, {98, 1.0f}, {97, 1.1f}};
    tuning.speedUpNotEatenPelletsCounterList = {entry};
    tuning.remainingPelletsFirstDiffFlag = 20;
    tuning.remainingPelletsSecondDiffFlag = 10;

    Ghost* dravo = MakeGhost<GhostDravo>(EGhostID::DRAVO);
    Ghost* sollo = MakeGhost<GhostSollo>(EGhostID::SOLLO);
    ASSERT_TRUE(dravo->rms().m_speedUpData.has_value());
    const auto& own = dravo->rms().m_speedUpData->m_arrSpeedUpDataList;
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0].m_nNbOfNotEatenPellets, 20);
    EXPECT_EQ(own[1].m_nNbOfNotEatenPellets, 10);
    // The first entry takes the first flag and the later ones the second, so 10 appears twice.
    EXPECT_EQ(own[2].m_nNbOfNotEatenPellets, 10);
    // The tuning is shared, so the replacement must not reach it.
    EXPECT_EQ(
        tuning.speedUpNotEatenPelletsCounterList[0].m_arrSpeedUpDataList[0].m_nNbOfNotEatenPellets,
        99);
    EXPECT_FALSE(sollo->rms().m_speedUpData.has_value());
}

}  // namespace
}  // namespace nomzo::testing
