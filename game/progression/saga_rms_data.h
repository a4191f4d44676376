#pragma once
// The player's saga progress, kept inside the progress save: per world its
// gate and per level its completion and goal count, and the state at the
// last click on a level, which the saga map replays from.
#include <vector>

#include "kiln/data/record.h"

namespace nomzo {

struct WorldListData;

struct BaseMazeRMSData {
    int m_nIdx = 0;
    // Kept as stored; nothing writes it.
    int m_nStageReached = 0;
};
KILN_RECORD(BaseMazeRMSData, m_nIdx, m_nStageReached)

struct SagaMazeRMSData : BaseMazeRMSData {
    bool m_bIsMazeCompleted = false;
    // Won games in which the level's goal was reached; non-zero means the
    // world item of the level is collected.
    std::vector<unsigned int> m_arrGameObjectivesCompleted = std::vector<unsigned int>(1, 0u);
};
KILN_RECORD_DERIVED(SagaMazeRMSData, BaseMazeRMSData, m_bIsMazeCompleted,
                    m_arrGameObjectivesCompleted)

struct WorldRMSData {
    int m_nIdx = -1;
    // The gate was opened; never set for world 0, which is always open.
    bool m_bUnlocked = false;
    // The saga map has shown the gate opening.
    bool m_bShowedUnlock = false;
    std::vector<SagaMazeRMSData> m_SagaMazeRMSDataList;
};
KILN_RECORD(WorldRMSData, m_nIdx, m_bUnlocked, m_bShowedUnlock, m_SagaMazeRMSDataList)

struct SagaLastClickedLevelStateRMSData {
    int m_nWorldIdx = -1;
    int m_nLevelIdx = -1;
    unsigned int m_nNoSagaMazeObjectiveCompleted = 0;
    int m_nLastUnlockedWordIdx = -1;
    int m_nLastWordIdxWithLevelsUnlocked = -1;
    int m_nLastUnlockedLevelId = -1;

    // Back to the defaults, except the last open world, which stays.
    void Reset();
    // A clicked level is recorded.
    bool IsValid() const { return m_nWorldIdx >= 0 && m_nLevelIdx >= 0; }
};
KILN_RECORD(SagaLastClickedLevelStateRMSData, m_nWorldIdx, m_nLevelIdx,
            m_nNoSagaMazeObjectiveCompleted, m_nLastUnlockedWordIdx,
            m_nLastWordIdxWithLevelsUnlocked, m_nLastUnlockedLevelId)

struct SagaManagerRMSData {
    std::vector<WorldRMSData> m_WorldRMSDataList;
    SagaLastClickedLevelStateRMSData m_pSagaLastClickedLevelStateRMSData;

    // A fresh record for the current world list: one entry per world and
    // level, nothing won, only world 0 open (and its opening shown).
    void Init();
    void Init(const WorldListData* worlds);
    // Brings a stored record to the shape of `worlds`, which may have grown
    // since it was written (an update adding worlds or levels): missing
    // worlds and levels are appended at their defaults, entries are
    // renumbered by position and every level keeps one goal count. Entries
    // beyond the list are kept, so a shrunk list loses no progress. Returns
    // whether anything changed.
    bool ExtendTo(const WorldListData* worlds);
};
KILN_RECORD(SagaManagerRMSData, m_WorldRMSDataList, m_pSagaLastClickedLevelStateRMSData)

}  // namespace nomzo
