#pragma once
// Nomzo's round records: everything the character, its state machine and its
// animator know, saved by field name inside the gameplay save so a running
// round can be resumed.
#include <cstdint>
#include <vector>

#include "game/actors/effects/interactive_effect_id.h"
#include "game/actors/nomzo/nomzo_types.h"
#include "game/core/base/direction_vector2.h"
#include "kiln/core/math.h"
#include "kiln/data/math_json.h"
#include "kiln/data/record.h"

namespace nomzo {

// The animation states of the skin, in the order of its index fields.
KILN_ENUM(ENomzoAnimState, std::int32_t, IDLE = 0, MOVE_RIGHT = 1, MOVE_LEFT = 2, MOVE_UP = 3,
          MOVE_DOWN = 4, LOOK_RIGHT = 5, LOOK_LEFT = 6, LOOK_UP = 7, LOOK_DOWN = 8, DEATH = 9);

// The state machine's states; NULL_ is none (NULL is a macro).
KILN_ENUM(ENomzoStateType, std::int32_t, NULL_ = -1, STARTING = 0, MOVING = 1, WAITING = 2,
          DYING = 3, END = 4, MAX = 5);

// One per state. Each state uses the fields it needs.
struct NomzoStateRMSData {
    float m_fFreezeTime = -1.0f;          // DYING: time left in the freeze before the death frames
    kiln::Vec2 m_pTargetPos{};            // MOVING: the point it heads for
    std::int32_t m_nOldNomzoCellId = -1;  // MOVING: the tile it last saw the character on
};
KILN_RECORD(NomzoStateRMSData, m_fFreezeTime, m_pTargetPos, m_nOldNomzoCellId)

struct NomzoStatesManagerRMSData {
    ENomzoStateType m_crtStateType = ENomzoStateType::NULL_;
    ENomzoStateType m_prevStateType = ENomzoStateType::NULL_;
    // The five state records in state order, filled at each save; empty in a
    // new record.
    std::vector<NomzoStateRMSData> m_arrNomzoStateRMSData;
};
KILN_RECORD(NomzoStatesManagerRMSData, m_crtStateType, m_prevStateType, m_arrNomzoStateRMSData)

struct NomzoAnimManagerRMSData {
    ENomzoAnimState m_eCrtAnimState = ENomzoAnimState::IDLE;
    ENomzoAnimState m_eNextAnimState = ENomzoAnimState::IDLE;
    float m_fAnimTimer = 0.0f;           // seconds since the last frame change
    std::int32_t m_nAnimFrameCount = 0;  // frames shown in the current state
    bool m_bShouldUpdateFrameAnim = true;
    bool m_bFreezeAnime = false;
};
KILN_RECORD(NomzoAnimManagerRMSData, m_eCrtAnimState, m_eNextAnimState, m_fAnimTimer,
            m_nAnimFrameCount, m_bShouldUpdateFrameAnim, m_bFreezeAnime)

struct NomzoRMSData {
    kiln::Vec3 POSITION{};  // written only when saving; z is the drawing depth
    DirectionVector2 m_wantedDirection{};
    DirectionVector2 m_crtDirection{};
    std::int32_t m_crtCellId = -1;
    std::int32_t m_previousCellId = -1;
    kiln::Vec2 m_previousPosition{};
    // Pellet delay: positive stops the character that long, negative slows
    // it while it counts back to 0.
    float m_fFreezeTime = 0.0f;
    float m_fEffectFromMovingBadFruitsTime = 0.0f;
    float m_fEffectZeusHatStunTime = 0.0f;
    float m_fEffectVoltrikTime = 0.0f;
    float m_fGlitchEffectTime = 0.0f;
    std::int32_t m_nCurrentGlitchApplied = -1;
    std::int32_t m_nLastGlitchApplied = -1;
    std::int32_t m_nPortalTargetTile = 0;
    float m_fUsingPortalRemainingTime = 0.0f;
    ETeleportState m_eUsingPortalState = ETeleportState::NONE;
    // A GameplayInput swipe (the INPUT_DONE event's int) received before the
    // character could move; -1 none.
    std::int32_t m_cachedInput = -1;
    bool m_isVisible = true;
    NomzoAnimManagerRMSData m_pNomzoAnimManagerRMSData;
    NomzoStatesManagerRMSData m_pNomzoStatesManagerRMSData;
    std::vector<InteractiveEffectID> m_arrInteractiveEffectIDs;
};
KILN_RECORD(NomzoRMSData, POSITION, m_wantedDirection, m_crtDirection, m_crtCellId,
            m_previousCellId, m_previousPosition, m_fFreezeTime, m_fEffectFromMovingBadFruitsTime,
            m_fEffectZeusHatStunTime, m_fEffectVoltrikTime, m_fGlitchEffectTime,
            m_nCurrentGlitchApplied, m_nLastGlitchApplied, m_nPortalTargetTile,
            m_fUsingPortalRemainingTime, m_eUsingPortalState, m_cachedInput, m_isVisible,
            m_pNomzoAnimManagerRMSData, m_pNomzoStatesManagerRMSData, m_arrInteractiveEffectIDs)

// A restored record's state and animation numbers come from a file: true when
// each names a real state, so they can be used as indexes.
bool IsNomzoRMSDataUsable(const NomzoRMSData& record);

}  // namespace nomzo
