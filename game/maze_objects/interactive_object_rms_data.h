#pragma once
// The saved records of the maze objects: one InteractiveObjectRMSData per
// object, the manager's InteractiveManagerRMSData, and the small records the
// level manager keeps about them. The field names are the stored keys of the
// round save, so they never change.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/base/direction_vector2.h"
#include "game/round_model/model/ghost_types.h"
#include "game/round_model/model/interactive_object_type.h"
#include "kiln/core/math.h"
#include "kiln/data/math_json.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EParrotState, std::int32_t, IDLE_SPAWN = 0, IDLE_IDLE = 1, IDLE_END = 2, ATTACK_START = 3,
          ATTACK_IDLE = 4, ATTACK_TREMBLE = 5, ATTACK_END = 6, COUNT = 7);
KILN_ENUM(ESpellState, std::int32_t, ATTACK = 0, ATTACK_LOOP = 1, DESTROY = 2, COUNT = 3);
KILN_ENUM(EMineState, std::int32_t, START = 0, IDLE = 1, END = 2, TRAP = 3, COUNT = 4);

// How one party (Nomzo, or the ghosts) meets an object.
struct CollideSettings {
    // Contact with that party is possible at all.
    bool m_bCanCollide = false;
    // Contact is found every step by the manager's box test; otherwise when
    // the party enters the object's tile.
    bool m_bHasDynamicCollision = false;

    bool IsDynamic() const { return m_bCanCollide && m_bHasDynamicCollision; }
    bool operator==(const CollideSettings&) const = default;
};
KILN_RECORD(CollideSettings, m_bCanCollide, m_bHasDynamicCollision)

struct InteractiveObjectRMSData {
    kiln::Vec3 POSITION{};
    // Absent in a fresh record; a template gives them.
    std::optional<CollideSettings> m_pCollideWithNomzo;
    std::optional<CollideSettings> m_pCollideWithGhosts;
    float dynamicBoxColliderSize = 1.0f;
    kiln::Vec2 dynamicBoxColliderOffset{};
    bool m_bMarkedToDestroy = false;
    std::int32_t m_nUniqueID = 0;
    EInteractiveObjectType m_type = EInteractiveObjectType::NULL_;
    std::int32_t m_parentMapCellId = -1;
    bool m_needUpdate = false;
    bool m_enableMe = true;
    bool m_ignoreBlockers = true;
    bool m_collidedWithNomzo = false;
    EGhostID m_eCollidedWithGhost = EGhostID::NULL_;
    bool m_bDisableAutodestroyOnTimer = true;
    float m_fAutodestroyTimer = -1.0f;
    std::int32_t m_nAttackedBySpellID = -1;
    std::int32_t m_nLinkedWithObjectID = -1;
    std::int32_t m_nLinkedWithObjectID2 = -1;
    float m_fGenericTimer = -1.0f;
    float m_fGenericTimer2 = -1.0f;
    std::int32_t m_nGenericCounter = -1;
    bool m_bIsMoving = false;
    bool m_bConsiderOppositeDirection = false;
    bool m_bStunEffect = false;
    std::int32_t m_crtTileId = -1;
    kiln::Vec2 m_targetPoint{};
    DirectionVector2 m_crtDirection{};
    kiln::Vec2 m_previousPos{};
    std::int32_t m_previousTileId = -1;
    bool m_bMoveOnHidingPlaces = false;
    float m_fAnimTimer = 0.0f;
    std::int32_t m_nAnimFrameCount = -1;
    std::int32_t m_eCrtAnimState = -1;
    std::int32_t m_eNextAnimState = -1;
    bool m_bEnableTrackMovement = false;
    std::vector<std::int32_t> m_arrTrackMovementPerTile;
    std::int32_t m_nScore = 0;
    float m_fHideTimer = -1.0f;
    EParrotState m_eParrotState = EParrotState::IDLE_SPAWN;
    EGhostID m_eParrotGhostID = EGhostID::NULL_;
    ESpellState m_eSpellState = ESpellState::ATTACK;
    EMineState m_eMineState = EMineState::START;
    std::int32_t m_nTileStartIdx = -1;
    std::int32_t m_nTileEndIdx = -1;
    std::int32_t m_nCurrentTargetTileIDX = -1;
    bool m_bActive = true;
    bool m_bOnOff = false;
    float m_fOnOffTimer = 0.0f;
};
KILN_RECORD(InteractiveObjectRMSData, POSITION, m_pCollideWithNomzo, m_pCollideWithGhosts,
            dynamicBoxColliderSize, dynamicBoxColliderOffset, m_bMarkedToDestroy, m_nUniqueID,
            m_type, m_parentMapCellId, m_needUpdate, m_enableMe, m_ignoreBlockers,
            m_collidedWithNomzo, m_eCollidedWithGhost, m_bDisableAutodestroyOnTimer,
            m_fAutodestroyTimer, m_nAttackedBySpellID, m_nLinkedWithObjectID,
            m_nLinkedWithObjectID2, m_fGenericTimer, m_fGenericTimer2, m_nGenericCounter,
            m_bIsMoving, m_bConsiderOppositeDirection, m_bStunEffect, m_crtTileId, m_targetPoint,
            m_crtDirection, m_previousPos, m_previousTileId, m_bMoveOnHidingPlaces, m_fAnimTimer,
            m_nAnimFrameCount, m_eCrtAnimState, m_eNextAnimState, m_bEnableTrackMovement,
            m_arrTrackMovementPerTile, m_nScore, m_fHideTimer, m_eParrotState, m_eParrotGhostID,
            m_eSpellState, m_eMineState, m_nTileStartIdx, m_nTileEndIdx, m_nCurrentTargetTileIDX,
            m_bActive, m_bOnOff, m_fOnOffTimer)

struct InteractiveManagerRMSData {
    // The saved objects, in the order of the manager's list of all objects.
    std::vector<InteractiveObjectRMSData> m_arrInteractiveObjectRMSData;
    // Eaten-pellet counts at which the next fruit of each kind appears,
    // consumed from the head.
    std::vector<std::int32_t> m_numPelletsTriggerFruitList;
    std::vector<std::int32_t> m_numPelletsTriggerMovingFruitList;
    std::vector<std::int32_t> m_numPelletsTriggerGoldenfishList;
    std::vector<std::int32_t> m_numPelletsTriggerMovingBadFruitList;
    // The next unique object id; 0 at every round start.
    std::int32_t m_nObjectsCounter = 0;
};
KILN_RECORD(InteractiveManagerRMSData, m_arrInteractiveObjectRMSData, m_numPelletsTriggerFruitList,
            m_numPelletsTriggerMovingFruitList, m_numPelletsTriggerGoldenfishList,
            m_numPelletsTriggerMovingBadFruitList, m_nObjectsCounter)

// The level manager's ignored-pellet pairs (NumOfPelletsIgnoredPerInteractiveObjectType)
// live beside its record in game/round/level_manager.h.

}  // namespace nomzo
