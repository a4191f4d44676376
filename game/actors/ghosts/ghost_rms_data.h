/*
 * Holds the plain data from which a ghost in mid-round can be written to the gameplay save and
 * rebuilt. GhostRMSData gathers identity, look, timers, effects, position, nest road and speeds,
 * and carries a list of GhostMoveStateRMSData for the progress of the movement states. Each struct
 * is followed by a KILN_RECORD line that names its fields again for the record system. The member
 * defaults describe a ghost to which nothing has happened yet.
 */
#pragma once
// The saved records of a ghost and of its movement states. Field names are the
// stored keys of the gameplay save.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/actors/effects/interactive_effect_id.h"
#include "game/actors/ghosts/ghost_data.h"
#include "game/core/base/direction_vector2.h"
#include "game/round_model/model/ghost_types.h"
#include "kiln/core/math.h"
#include "kiln/data/math_json.h"
#include "kiln/data/record.h"

namespace nomzo {

struct GhostMoveStateRMSData {
    bool m_movingToNestEntrance = false;
    std::int32_t m_crtMovingIdx = 0;
    kiln::Vec2 m_offset{0.0f, 0.0f};
};
// A field added to the struct has to be named here as well, and renaming one changes its stored
// key.
KILN_RECORD(GhostMoveStateRMSData, m_movingToNestEntrance, m_crtMovingIdx, m_offset)

// ZORDER_GHOSTS of EGamplayZOrderType, the body layer of a fresh ghost.
inline constexpr std::int32_t kGhostDefaultZOrder = 186;

// Ids and cell numbers start at -1, meaning none, since 0 can be a real value.
struct GhostRMSData {
    kiln::Vec3 POSITION{0.0f, 0.0f, 0.0f};
    std::int32_t m_nUniqueID = -1;
    // GhostsData has no entry for NULL_, so a record left at this default yields white colours and
    // no frames.
    EGhostID m_ghostId = EGhostID::NULL_;
    // Kept as a plain number; GhostsData::GetSpriteData casts it back and returns no sprites for a
    // value outside the four directions.
    std::int32_t m_nGhostDirection = 0;  // EGhostSpriteDirection
    EGhostFrightenedColor m_FrightenedColor = EGhostFrightenedColor::BLUE;
    // GhostTuning::GetDrawOrder turns a layer into a draw order: 186 with offset 0 gives 186 -
    // 32767 = -32581.
    std::int32_t m_eZOrder = kGhostDefaultZOrder;  // EGamplayZOrderType
    float m_nBlueWhiteTimer = 0.0f;
    float m_fFrightenedParrotTimer = 0.0f;
    float m_fFrightenedFireTimer = 0.0f;
    float m_fKilledByMineAnimationTimer = 0.0f;
    // Repeated Morlo glitches add their duration to this timer, so it can exceed the length of one
    // glitch.
    float m_fFrightenedGenericTimer = 0.0f;
    bool m_bStunEffect = false;
    // Goes with m_bStunEffect: the source matters, because a Quizzet stun does not touch a ghost
    // waiting in the nest while a Zeus hat stun does.
    EStunnedBy m_eStunnedBy = EStunnedBy::NONE;
    bool m_bHighlight = false;
    bool m_bDancingLunetta = false;
    bool m_bDancingYelvi = false;
    bool m_bCrosshairFanya = false;
    bool m_bOrlenaLampIsRight = false;
    bool m_bCaughtByWiyanaLeaf = false;
    BerritBook::EReadingState m_eBerritBookReadingState = BerritBook::EReadingState::NONE;
    std::int32_t m_nCurrentGlitchApplied = -1;
    std::int32_t m_nLastGlitchApplied = -1;
    std::int32_t m_nOrlenaLampUniqueID = -1;
    IvoraCharm::EIvoraCharmState m_eIvoraCharmState = IvoraCharm::EIvoraCharmState::NULL_;
    float m_fFlyTime = 0.0f;
    EGhostState m_crtState = EGhostState::NORMAL;
    kiln::Vec2 m_positionStart{0.0f, 0.0f};
    kiln::Vec2 m_positionInNest{0.0f, 0.0f};
    std::int32_t m_crtCellId = -1;
    kiln::Vec2 m_targetPoint{0.0f, 0.0f};
    DirectionVector2 m_crtDirection{0, 0};
    bool m_shouldChangeDirection = false;
    kiln::Vec2 m_previousPos{0.0f, 0.0f};
    std::int32_t m_previousCellId = -1;
    // Goes back to -1 when the ghost dies.
    std::int32_t m_nAttackedBySpellID = -1;
    bool m_bFreezePosition = false;
    std::int32_t m_nVortexTargetTile = 0;
    float m_fUsingVortexRemainingTime = 0.0f;
    ETeleportState m_eUsingVortexState = ETeleportState::NONE;
    // Ordered from the door inwards: [0] is the entrance above the door, [1] the point inside
    // below it, and [2], for the ghosts resting at the sides, the point beside that. The order
    // must survive saving, as the points are read by index.
    std::vector<kiln::Vec2> m_enterNestRoadPosList;
    std::int32_t m_nestExitCounter = 0;
    bool m_nestExitCounterEnabled = true;
    // The ghost's own copy of its speed-up list (the difficulty data is never
    // written); none when the difficulty has no entry for the ghost.
    std::optional<GhostSpeedUpNotEatenPelletsCounterData> m_speedUpData;
    bool m_isInSpeedUp = false;
    // The speeds are this ghost's own and start at 0, unlike the defaults of GhostTuning, so a
    // record that was never filled describes a ghost that cannot move.
    float m_fSpeedUpSpeed = 0.0f;
    float m_fSpeedNormal = 0.0f;
    float m_fSpeedFrightened = 0.0f;
    float m_fSpeedOnASpeedSlowTile = 0.0f;
    float m_fSpeedOnASpeedUpTile = 0.0f;
    float m_fSpeedDead = 0.0f;
    float m_fSpeedInNest = 0.0f;
    // GhostMoveStateRMSData is declared and registered above because this list stores it by value.
    std::vector<GhostMoveStateRMSData> m_arrGhostMoveStateRMSData;
    EGhostMovingStateTypes m_crtMovingStateType = EGhostMovingStateTypes::NULL_;
    bool m_bEnableTrackMovement = false;
    std::vector<std::int32_t> m_arrTrackMovementPerTile;
    std::vector<InteractiveEffectID> m_arrInteractiveEffectIDs;
};
// This list repeats the whole struct, so both must change together.
KILN_RECORD(GhostRMSData, POSITION, m_nUniqueID, m_ghostId, m_nGhostDirection, m_FrightenedColor,
            m_eZOrder, m_nBlueWhiteTimer, m_fFrightenedParrotTimer, m_fFrightenedFireTimer,
            m_fKilledByMineAnimationTimer, m_fFrightenedGenericTimer, m_bStunEffect, m_eStunnedBy,
            m_bHighlight, m_bDancingLunetta, m_bDancingYelvi, m_bCrosshairFanya,
            m_bOrlenaLampIsRight, m_bCaughtByWiyanaLeaf, m_eBerritBookReadingState,
            m_nCurrentGlitchApplied, m_nLastGlitchApplied, m_nOrlenaLampUniqueID,
            m_eIvoraCharmState, m_fFlyTime, m_crtState, m_positionStart, m_positionInNest,
            m_crtCellId, m_targetPoint, m_crtDirection, m_shouldChangeDirection, m_previousPos,
            m_previousCellId, m_nAttackedBySpellID, m_bFreezePosition, m_nVortexTargetTile,
            m_fUsingVortexRemainingTime, m_eUsingVortexState, m_enterNestRoadPosList,
            m_nestExitCounter, m_nestExitCounterEnabled, m_speedUpData, m_isInSpeedUp,
            m_fSpeedUpSpeed, m_fSpeedNormal, m_fSpeedFrightened, m_fSpeedOnASpeedSlowTile,
            m_fSpeedOnASpeedUpTile, m_fSpeedDead, m_fSpeedInNest, m_arrGhostMoveStateRMSData,
            m_crtMovingStateType, m_bEnableTrackMovement, m_arrTrackMovementPerTile,
            m_arrInteractiveEffectIDs)

}  // namespace nomzo
