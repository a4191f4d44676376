#pragma once
// The saved record of the ghosts manager, with the records of its ghosts;
// the gameplay save nests it.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/actors/ghosts/ghost_rms_data.h"
#include "kiln/data/record.h"

namespace nomzo {

struct GhostsManagerRMSData {
    std::int32_t m_nGhostsCounter = 0;
    std::int32_t m_nAnimFrameCount = 0;
    bool m_bShouldUpdateFrameAnim = false;
    float m_nAnimTimer = 0.0f;
    bool m_crtAttackSequenceIsAttack = false;
    float m_crtAttackSequenceTimer = -1.0f;
    std::int32_t m_crtAttackSequenceIdx = -1;
    std::int32_t m_nTileAboveNestLeftDoor_id = -1;
    std::int32_t m_nTileAboveNestRightDoor_id = -1;
    std::int32_t m_nestExitGlobalCounter = -1;
    std::int32_t m_nestExitGhostOrderIdx = 0;
    float m_nestExitNoEatTimer = -1.0f;
    std::vector<std::int32_t> m_arrNestExitGhostsInOrder;
    float m_timerGhostDeath = -1.0f;
    std::int32_t m_nCrtDyingGhostUniqueID = -1;
    // Filled only when saving; none in a record that never held ghosts.
    std::optional<std::vector<GhostRMSData>> m_GhostRMSDataList;
};
KILN_RECORD(GhostsManagerRMSData, m_nGhostsCounter, m_nAnimFrameCount, m_bShouldUpdateFrameAnim,
            m_nAnimTimer, m_crtAttackSequenceIsAttack, m_crtAttackSequenceTimer,
            m_crtAttackSequenceIdx, m_nTileAboveNestLeftDoor_id, m_nTileAboveNestRightDoor_id,
            m_nestExitGlobalCounter, m_nestExitGhostOrderIdx, m_nestExitNoEatTimer,
            m_arrNestExitGhostsInOrder, m_timerGhostDeath, m_nCrtDyingGhostUniqueID,
            m_GhostRMSDataList)

}  // namespace nomzo
