/*
 * Declares one flat record of tuning values and registers its fields, so that a JSON document can
 * fill it by field name. GameplayGlobalsData adds its fields to those it inherits from
 * GameplayGlobalsThemedData, and the macro at the end names that base along with the new fields.
 * The struct checks nothing itself: GameplayDataLoader decides which values are refused and which
 * only bring a warning, and it turns the link to the difficulty tables into a loaded asset.
 */
#pragma once
// The global gameplay tuning: the values shared by every maze
// (GameplayGlobalsData) and the difficulty tables it points to, one
// DifficultySettings per speed difficulty and the difficulty-by-stage
// entries that a stage selects by index (those in difficulty_data.h). Editor
// data, never written by the game; the constructor values are what a new
// asset holds.
//
// Rounds read these through GameplayDataManager; only the registry walks the
// difficulty tables.
#include <cstdint>
#include <vector>

#include "game/progression/game_type.h"
#include "game/round_model/data/data_link.h"
#include "game/round_model/data/difficulty_data.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/object_in_maze_position.h"
#include "kiln/core/math.h"
#include "kiln/data/math_json.h"
#include "kiln/data/record.h"

namespace nomzo {

// GameplayDataDefaultsTest pins several of the initial values below, so changing one of those
// means changing the test as well.
struct GameplayGlobalsData : GameplayGlobalsThemedData {
    std::vector<EGhostID> m_arrGhostsOrderOfNestExit;
    kiln::Color m_pGhostsScoreColor = kiln::Color::Clear();
    kiln::Color m_pFruitsScoreColor = kiln::Color::Clear();
    std::int32_t m_nMaxNbOfFruitsShowOnUI = 7;
    float m_fFruitsScoreTimeToShow = 0.0f;
    std::int32_t m_nNbOfBlinksOnClearStage = 2;
    // A document may leave this out and keep the 1, but the loader refuses an explicit 0.
    float m_fBlinkTimeOnClearStage = 1.0f;
    float m_fBlinkPauseTimeOnClearStage = 1.0f;
    // Not handed to rounds as it stands: the manager scales it with the blue time in force. In the
    // tests a value of 2 becomes 8 x 2 / 6, about 2.67, when the blue time is 8 s.
    float m_fGhostTimeBlinkInBlueTime = 1.0f;
    float m_fTunnelLength = 2.0f;
    float m_fCorneringOffsetFromCenter = 0.5f;
    // Written in JSON as the name of the tables asset. Loading the globals also loads the tables
    // and their difficulty entries, so a single refused entry makes the globals fail to load.
    DataLink<GlobalDifficultySettingsData> m_pGlobalDifficultySettingsData;
    float m_fGhostsAnimFramesTime = 0.5f;
    float m_fNomzoAnimFramesTime = 0.5f;
    float m_fPointsPerSecondsForTimedLevel = 0.0f;
    float m_fNomzoDyingFreezeTime = 1.0f;
    float m_fGhostDyingFreezeTime = 1.0f;
    float m_fFreezeTimeAfterClearStageBeforeBlink = 1.0f;
    // This multiplier and the other speed multipliers in this struct start at 0, not at the
    // neutral 1, so a new asset has to set them.
    float m_fMovingFruitsSpeedMultiplier = 0.0f;
    float m_fGoldenfishSpeedMultiplier = 0.0f;
    float m_fMovingBadFruitsSpeedMultiplier = 0.0f;
    float m_fMovingBadFruitsEffectTime = 0.0f;
    float m_fMovingFireSpeedMultiplier = 0.0f;
    std::int32_t m_nGhostBlueFromFireScore = 100;
    float m_fGhostBlueFromFireTime = 3.0f;
    float m_fFireReadyTimeUntilOn = 1.0f;
    float m_fDragonBreathReadyTimeUntilOn = 1.0f;
    float m_fDropRewardTimeToShow = 0.0f;
    float m_fNomzoSpeedBumpSpeedMultiplier = 0.0f;
    float m_fNomzoSpeedHighSpeedMultiplier = 0.0f;
    float m_fGhostSpeedBumpSpeedMultiplier = 0.0f;
    float m_fGhostSpeedHighSpeedMultiplier = 0.0f;
    float m_fNomzoUsingPortalTotalTime = 0.0f;
    float m_fNomzoExitPortalMaxScale = 0.0f;
    float m_fGhostUsingVortexTotalTime = 0.0f;
    float m_fTutorialSwipeHintTime = 0.0f;
    float m_fTutorialEatAllTime = 0.0f;
    std::int32_t m_nNbOfPowerPelletsForHint = 0;
    float m_fTunnelHintDisplayTimer = 0.0f;
    // A float in spite of its m_n prefix.
    float m_nFruitHighlightStage = 0.0f;
    std::int32_t m_nVoltrikCanSpawnPelletsCount = 0;
    float m_fVoltrikCanMoveSpeed = 0.0f;
    float m_fVoltrikCanDuration = 0.0f;
    float m_fVoltrikNomzoMoveSpeedBonus = 0.0f;
    float m_fVoltrikGhostSpeedPenalty = 0.0f;
    float m_fVoltrikEffectDuration = 0.0f;
    std::int32_t m_nVoltrikEffectRange = 0;
    std::int32_t m_nVoltrikGhostScore = 0;
    bool m_bVoltrikEffectIsInvulnerable = false;
    float m_fVoltrikEffectWarnTime = 0.0f;
    float m_fVoltrikLightningGhostKillTiming = 0.0f;
    // The demo values are separate fields that also start at 0; setting the plain Voltrik ones
    // does not fill them.
    std::int32_t m_nDemoVoltrikCanSpawnPelletsCount = 0;
    float m_fDemoVoltrikCanDuration = 0.0f;
    float m_fDemoVoltrikEffectDuration = 0.0f;
};
// The record knows a field by its place in this list, so a new member has to be added here as well
// as in the struct. Otherwise it keeps its initial value, and the loader has no field to match its
// JSON key with.
KILN_RECORD_DERIVED(
    GameplayGlobalsData, GameplayGlobalsThemedData, m_arrGhostsOrderOfNestExit, m_pGhostsScoreColor,
    m_pFruitsScoreColor, m_nMaxNbOfFruitsShowOnUI, m_fFruitsScoreTimeToShow,
    m_nNbOfBlinksOnClearStage, m_fBlinkTimeOnClearStage, m_fBlinkPauseTimeOnClearStage,
    m_fGhostTimeBlinkInBlueTime, m_fTunnelLength, m_fCorneringOffsetFromCenter,
    m_pGlobalDifficultySettingsData, m_fGhostsAnimFramesTime, m_fNomzoAnimFramesTime,
    m_fPointsPerSecondsForTimedLevel, m_fNomzoDyingFreezeTime, m_fGhostDyingFreezeTime,
    m_fFreezeTimeAfterClearStageBeforeBlink, m_fMovingFruitsSpeedMultiplier,
    m_fGoldenfishSpeedMultiplier, m_fMovingBadFruitsSpeedMultiplier, m_fMovingBadFruitsEffectTime,
    m_fMovingFireSpeedMultiplier, m_nGhostBlueFromFireScore, m_fGhostBlueFromFireTime,
    m_fFireReadyTimeUntilOn, m_fDragonBreathReadyTimeUntilOn, m_fDropRewardTimeToShow,
    m_fNomzoSpeedBumpSpeedMultiplier, m_fNomzoSpeedHighSpeedMultiplier,
    m_fGhostSpeedBumpSpeedMultiplier, m_fGhostSpeedHighSpeedMultiplier,
    m_fNomzoUsingPortalTotalTime, m_fNomzoExitPortalMaxScale, m_fGhostUsingVortexTotalTime,
    m_fTutorialSwipeHintTime, m_fTutorialEatAllTime, m_nNbOfPowerPelletsForHint,
    m_fTunnelHintDisplayTimer, m_nFruitHighlightStage, m_nVoltrikCanSpawnPelletsCount,
    m_fVoltrikCanMoveSpeed, m_fVoltrikCanDuration, m_fVoltrikNomzoMoveSpeedBonus,
    m_fVoltrikGhostSpeedPenalty, m_fVoltrikEffectDuration, m_nVoltrikEffectRange,
    m_nVoltrikGhostScore, m_bVoltrikEffectIsInvulnerable, m_fVoltrikEffectWarnTime,
    m_fVoltrikLightningGhostKillTiming, m_nDemoVoltrikCanSpawnPelletsCount,
    m_fDemoVoltrikCanDuration, m_fDemoVoltrikEffectDuration)

}  // namespace nomzo
