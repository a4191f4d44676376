#pragma once
// The difficulty records of the tuning: what a stage's difficulty selects
// (speeds, the attack sequence, the nest exit counts, the end-of-round speed
// ups) and what a speed difficulty changes. The ghosts, the maze data and the
// loader read these without the whole globals record (gameplay_globals_data.h).
#include <cstdint>
#include <string>
#include <vector>

#include "game/progression/game_type.h"
#include "game/round_model/data/data_link.h"
#include "game/round_model/maze/object_in_maze_position.h"
#include "kiln/data/record.h"

namespace nomzo {

// Pellets a ghost waits for before it leaves the nest.
struct GhostNestExitPelletsCounterData {
    EGhostID m_eGhostId = static_cast<EGhostID>(-1);
    std::int32_t m_nNbOfPelletsForExit = 0;
};
KILN_RECORD(GhostNestExitPelletsCounterData, m_eGhostId, m_nNbOfPelletsForExit)

// How a ghost speeds up near the end of a round: at and below each
// threshold of pellets still to eat, the step's speed.
struct GhostSpeedUpNotEatenPelletsCounterData {
    struct SpeedUpData {
        std::int32_t m_nNbOfNotEatenPellets = 0;
        float m_fSpeed = 0.0f;
    };
    EGhostID m_eGhostId = static_cast<EGhostID>(-1);
    std::vector<SpeedUpData> m_arrSpeedUpDataList;
};
KILN_RECORD(GhostSpeedUpNotEatenPelletsCounterData::SpeedUpData, m_nNbOfNotEatenPellets, m_fSpeed)
KILN_RECORD(GhostSpeedUpNotEatenPelletsCounterData, m_eGhostId, m_arrSpeedUpDataList)

// Frightened time for one speed difficulty.
struct SpeedDifficultySpecific {
    ESpeedDifficultyID m_eSpeedDifficultyID = ESpeedDifficultyID::SPEED_ORIGINAL;
    float m_fBlueTime = 1.0f;
};
KILN_RECORD(SpeedDifficultySpecific, m_eSpeedDifficultyID, m_fBlueTime)

struct DifficultySettings {
    std::string Name;  // editor label
    ESpeedDifficultyID m_eSpeedDifficulty = ESpeedDifficultyID::SPEED_ORIGINAL;
    // Factor on the round's fixed step: the whole game runs faster or slower.
    float m_fGlobalSpeedMultiplier = 1.0f;
    float m_fGhostsOrientationChangeTimeMultiplier = 1.0f;
    float m_fGhostsInactivityCounterLimitMultiplier = 1.0f;
    float m_fGhostSpeedDead = 1.0f;
    float m_fGhostSpeedInNest = 1.0f;
};
KILN_RECORD(DifficultySettings, Name, m_eSpeedDifficulty, m_fGlobalSpeedMultiplier,
            m_fGhostsOrientationChangeTimeMultiplier, m_fGhostsInactivityCounterLimitMultiplier,
            m_fGhostSpeedDead, m_fGhostSpeedInNest)

// The tuning a stage selects by its m_nDifficultyFromStage0To20.
struct GlobalDifficultyFromStageData {
    std::string m_szName;  // the asset's name, set when it is loaded
    float m_fNomzoSpeedNormal = 1.0f;
    float m_fNomzoSpeedEnergized = 1.0f;
    float m_fGhostSpeedNormal = 1.0f;
    float m_fGhostSpeedFrightened = 1.0f;
    float m_fGhostSpeedOnASpeedSlowTile = 1.0f;
    float m_fGhostSpeedOnASpeedUpTile = 1.0f;
    // Alternating scatter and chase durations, in seconds.
    std::vector<float> m_arrGhostsAttackSequence;
    std::vector<GhostNestExitPelletsCounterData> m_arrGhostNestExitPelletsCounterList;
    float m_fNestExitNoEatTime = 0.0f;
    std::vector<GhostSpeedUpNotEatenPelletsCounterData> m_arrGhostSpeedUpNotEatenPelletsCounterList;
    float m_fPositiveMovementDelayEtalon = 1.0f;
    float m_fNegativeMovementDelayNomzoSpeedNormalMultiplicator = 1.0f;
    float m_fNegativeMovementDelayNomzoSpeedEnergizedMultiplicator = 1.0f;
    std::vector<SpeedDifficultySpecific> m_arrSpeedDifficultySpecificList;
};
KILN_RECORD(GlobalDifficultyFromStageData, m_fNomzoSpeedNormal, m_fNomzoSpeedEnergized,
            m_fGhostSpeedNormal, m_fGhostSpeedFrightened, m_fGhostSpeedOnASpeedSlowTile,
            m_fGhostSpeedOnASpeedUpTile, m_arrGhostsAttackSequence,
            m_arrGhostNestExitPelletsCounterList, m_fNestExitNoEatTime,
            m_arrGhostSpeedUpNotEatenPelletsCounterList, m_fPositiveMovementDelayEtalon,
            m_fNegativeMovementDelayNomzoSpeedNormalMultiplicator,
            m_fNegativeMovementDelayNomzoSpeedEnergizedMultiplicator,
            m_arrSpeedDifficultySpecificList)

struct GlobalDifficultySettingsData {
    std::vector<DifficultySettings> m_arrDifficultySettings;
    std::vector<DataLink<GlobalDifficultyFromStageData>> m_arrGlobalDifficultyFromStageData;
};
KILN_RECORD(GlobalDifficultySettingsData, m_arrDifficultySettings,
            m_arrGlobalDifficultyFromStageData)

}  // namespace nomzo
