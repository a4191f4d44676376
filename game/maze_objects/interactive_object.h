#pragma once
// The base class of every maze object other than Nomzo and the ghosts:
// pellets, tile markers, fruit, fires, portals, drops, scores, timers, hat
// objects and the themed characters with their companions. It sits on the
// root of the object's template, holds the object's saved record, walks from
// tile centre to tile centre, plays a sprite-frame animation through child
// renderers and reacts to contacts with Nomzo and the ghosts.
//
// Objects never run by themselves: InteractiveManager creates them from their
// kind's template, calls Init, places them, steps them once per fixed step,
// tests their boxes and removes them once marked.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/core/base/direction_vector2.h"
#include "game/maze_objects/interactive_object_rms_data.h"
#include "game/round_model/model/interactive_object_type.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/asset.h"
#include "kiln/data/type_registry.h"

namespace kiln {
class SpriteRenderer;
}

namespace nomzo {

class EditorData;

class Ghost;
class InteractiveManager;
struct AnimationsData;
struct AnimationData;

class InteractiveObject : public kiln::Component {
    KILN_COMPONENT(InteractiveObject);

public:
    InteractiveObject() = default;
    ~InteractiveObject() override = default;

    // ---- fields (template data) -------------------------------------------
    // The object's whole state; the template gives its start values and a
    // restore replaces it whole.
    InteractiveObjectRMSData m_pInteractiveObjectRMSData;
    // The object still checks whether its tutorial hint must show.
    bool m_bCheckShouldShowTutorial = true;
    // Named sprite-frame animations (an AnimationsData document); may be unset.
    kiln::AssetRef<EditorData> m_pAnimationsData;
    // Drawing layers (EGamplayZOrderType values) of the normal and back modules.
    std::int32_t m_eNormalLayer = 17;
    std::int32_t m_eBackLayer = 13;
    // Child renderers, made on demand, one per animation module index.
    std::vector<kiln::Handle<kiln::SpriteRenderer>> m_arrSpriteRenderer;
    int lastFrameID = -1;
    int animLastFrameCount = -1;
    bool animLoop = true;

    // ---- properties of the record -----------------------------------------
    InteractiveObjectRMSData& record() { return m_pInteractiveObjectRMSData; }
    const InteractiveObjectRMSData& record() const { return m_pInteractiveObjectRMSData; }

    const std::optional<CollideSettings>& collideWithNomzo() const {
        return m_pInteractiveObjectRMSData.m_pCollideWithNomzo;
    }
    void SetCollideWithNomzo(std::optional<CollideSettings> v) {
        m_pInteractiveObjectRMSData.m_pCollideWithNomzo = v;
    }
    const std::optional<CollideSettings>& collideWithGhosts() const {
        return m_pInteractiveObjectRMSData.m_pCollideWithGhosts;
    }
    void SetCollideWithGhosts(std::optional<CollideSettings> v) {
        m_pInteractiveObjectRMSData.m_pCollideWithGhosts = v;
    }
    float dynamicBoxColliderSize() const {
        return m_pInteractiveObjectRMSData.dynamicBoxColliderSize;
    }
    void SetDynamicBoxColliderSize(float v) {
        m_pInteractiveObjectRMSData.dynamicBoxColliderSize = v;
    }
    kiln::Vec2 dynamicBoxColliderOffset() const {
        return m_pInteractiveObjectRMSData.dynamicBoxColliderOffset;
    }
    void SetDynamicBoxColliderOffset(kiln::Vec2 v) {
        m_pInteractiveObjectRMSData.dynamicBoxColliderOffset = v;
    }
    bool markedToDestroy() const { return m_pInteractiveObjectRMSData.m_bMarkedToDestroy; }
    // A newly marked object joins its manager's removal list.
    void SetMarkedToDestroy(bool v);
    int uniqueID() const { return m_pInteractiveObjectRMSData.m_nUniqueID; }
    void SetUniqueID(int v) { m_pInteractiveObjectRMSData.m_nUniqueID = v; }
    EInteractiveObjectType type() const { return m_pInteractiveObjectRMSData.m_type; }
    void SetType(EInteractiveObjectType v) { m_pInteractiveObjectRMSData.m_type = v; }
    int parentMapCellId() const { return m_pInteractiveObjectRMSData.m_parentMapCellId; }
    void SetParentMapCellId(int v) { m_pInteractiveObjectRMSData.m_parentMapCellId = v; }
    bool needUpdate() const { return m_pInteractiveObjectRMSData.m_needUpdate; }
    void SetNeedUpdate(bool v) { m_pInteractiveObjectRMSData.m_needUpdate = v; }
    bool enableMe() const { return m_pInteractiveObjectRMSData.m_enableMe; }
    void SetEnableMe(bool v) { m_pInteractiveObjectRMSData.m_enableMe = v; }
    bool ignoreBlockers() const { return m_pInteractiveObjectRMSData.m_ignoreBlockers; }
    void SetIgnoreBlockers(bool v) { m_pInteractiveObjectRMSData.m_ignoreBlockers = v; }
    bool collidedWithNomzo() const { return m_pInteractiveObjectRMSData.m_collidedWithNomzo; }
    void SetCollidedWithNomzo(bool v) { m_pInteractiveObjectRMSData.m_collidedWithNomzo = v; }
    EGhostID eCollidedWithGhost() const { return m_pInteractiveObjectRMSData.m_eCollidedWithGhost; }
    void SetECollidedWithGhost(EGhostID v) { m_pInteractiveObjectRMSData.m_eCollidedWithGhost = v; }
    bool disableAutodestroyOnTimer() const {
        return m_pInteractiveObjectRMSData.m_bDisableAutodestroyOnTimer;
    }
    void SetDisableAutodestroyOnTimer(bool v) {
        m_pInteractiveObjectRMSData.m_bDisableAutodestroyOnTimer = v;
    }
    float autodestroyTimer() const { return m_pInteractiveObjectRMSData.m_fAutodestroyTimer; }
    void SetAutodestroyTimerValue(float v) { m_pInteractiveObjectRMSData.m_fAutodestroyTimer = v; }
    int attackedBySpellID() const { return m_pInteractiveObjectRMSData.m_nAttackedBySpellID; }
    void SetAttackedBySpellID(int v) { m_pInteractiveObjectRMSData.m_nAttackedBySpellID = v; }
    int linkedWithObjectID() const { return m_pInteractiveObjectRMSData.m_nLinkedWithObjectID; }
    void SetLinkedWithObjectID(int v) { m_pInteractiveObjectRMSData.m_nLinkedWithObjectID = v; }
    int linkedWithObjectID2() const { return m_pInteractiveObjectRMSData.m_nLinkedWithObjectID2; }
    void SetLinkedWithObjectID2(int v) { m_pInteractiveObjectRMSData.m_nLinkedWithObjectID2 = v; }
    float genericTimer() const { return m_pInteractiveObjectRMSData.m_fGenericTimer; }
    void SetGenericTimer(float v) { m_pInteractiveObjectRMSData.m_fGenericTimer = v; }
    float genericTimer2() const { return m_pInteractiveObjectRMSData.m_fGenericTimer2; }
    void SetGenericTimer2(float v) { m_pInteractiveObjectRMSData.m_fGenericTimer2 = v; }
    int genericCounter() const { return m_pInteractiveObjectRMSData.m_nGenericCounter; }
    void SetGenericCounter(int v) { m_pInteractiveObjectRMSData.m_nGenericCounter = v; }
    int crtTileId() const { return m_pInteractiveObjectRMSData.m_crtTileId; }
    void SetCrtTileId(int v) { m_pInteractiveObjectRMSData.m_crtTileId = v; }
    kiln::Vec2 targetPoint() const { return m_pInteractiveObjectRMSData.m_targetPoint; }
    DirectionVector2 crtDirection() const { return m_pInteractiveObjectRMSData.m_crtDirection; }
    void SetCrtDirection(DirectionVector2 v) { m_pInteractiveObjectRMSData.m_crtDirection = v; }
    float animTimer() const { return m_pInteractiveObjectRMSData.m_fAnimTimer; }
    void SetAnimTimer(float v) { m_pInteractiveObjectRMSData.m_fAnimTimer = v; }
    int animFrameCount() const { return m_pInteractiveObjectRMSData.m_nAnimFrameCount; }
    void SetAnimFrameCount(int v) { m_pInteractiveObjectRMSData.m_nAnimFrameCount = v; }
    int crtAnimState() const { return m_pInteractiveObjectRMSData.m_eCrtAnimState; }
    void SetCrtAnimState(int v) { m_pInteractiveObjectRMSData.m_eCrtAnimState = v; }
    int nextAnimState() const { return m_pInteractiveObjectRMSData.m_eNextAnimState; }
    void SetNextAnimStateValue(int v) { m_pInteractiveObjectRMSData.m_eNextAnimState = v; }

    // The world position (x, y) of the object's transform.
    kiln::Vec2 position() const;

    // ---- virtual operations -------------------------------------------------
    // Copies the world position into POSITION and hands out the record.
    virtual const InteractiveObjectRMSData& PrepareForSave();
    // Adopts a stored record whole, moves to its position, shows or hides
    // as saved and redraws the saved animation frame.
    virtual void LoadFromSave(const InteractiveObjectRMSData& record);
    // Prepares a new copy for a kind; subclasses call the base first.
    virtual void Init(EInteractiveObjectType kind);
    virtual void ShowMe(bool bEnableShow);
    // Restores the object after Nomzo lost a life.
    virtual void Reset() {}
    virtual void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime);
    virtual void OnAutoDestroy();
    // Just before removal: leaves the parent tile's content list.
    virtual void OnDestroyedMe();
    // Whether the contact was taken. The base records the contact only.
    virtual bool OnCollidedWithNomzo();
    virtual bool OnCollidedWithGhost(Ghost& ghost);
    virtual void SetPosition(float x, float y);
    void SetPosition(kiln::Vec2 point) { SetPosition(point.x, point.y); }
    // The maze cell SetPosition files a place under (-1 off the maze).
    static int CellAt(kiln::Vec2 point);
    // SetPosition with the place's cell found already (by CellAt): an actor
    // moves all its effects to its own place every step.
    void SetPositionInCell(kiln::Vec2 point, int cell);
    virtual void SetAsContentToMapCell(int tile);
    virtual void OnGameUnpause() {}

    // Movement hooks (the walking scheme itself is below).
    virtual float GetCurrentSpeed() { return 0.0f; }
    virtual void SetDirection(DirectionVector2 direction);
    virtual bool UseNewRandomTargetPoint() { return true; }
    virtual void OnReachedTargetPoint();
    virtual kiln::Vec2 GetWantedTargetToReach() { return {0.0f, 0.0f}; }
    virtual bool CanMoveToDirection(DirectionVector2 dir, kiln::Vec2& finalePos,
                                    bool bCheckTurnRestriction);
    virtual bool CanMove(float fStepDeltaTime, float fRealStepDeltaTime);
    virtual std::span<const DirectionVector2> GetValidDirections();

    // Animation hooks.
    virtual void SetNextAnimState(int state);
    virtual std::string GetStateName(int state);
    virtual void InitAnimation(int state);
    virtual void On_AnimStateChanged(int newAnimState);
    virtual void UpdateAnimation();
    virtual float GetAnimFramesTime();
    virtual int GetDrawOrder(int layer, int module);
    virtual bool CanAnimate(float fStepDeltaTime, float fRealStepDeltaTime);
    virtual void OnAnimationEnded() {}

    // ---- other operations ----------------------------------------------------
    // A life time above 0 arms automatic removal; 0 or less switches it off.
    void SetAutodestroyTimer(float seconds);
    void SetStunEffect(bool bStun);
    void SetTargetPoint(kiln::Vec2 point) { m_pInteractiveObjectRMSData.m_targetPoint = point; }

    bool CheckDynamicCollisionsWithNomzo();
    bool CheckDynamicCollisionsWithGhost(Ghost& ghost);
    bool CollideWithDynamicBox(kiln::Vec2 point) const;

    // Whether the tile lies within nRange - 1 tiles (a square) of the tile
    // two rows below the nest's left door; false for a range of 0 or less.
    bool IsNearNest(int nTileToCheck, int nRange) const;

    // Tutorial hints.
    // The ETutorialType value of the object's hint; 0 (NONE) for none.
    int GetTutorialType() const;
    bool HasTutorialToShow() const;
    void TryToShowTutorial();

    // Walking from tile centre to tile centre.
    void MovingStepUpdate(float fStepDeltaTime, float fRealStepDeltaTime);
    void SetNewRandomTargetPoint();
    void SetNewWantedTargetPoint();
    void CalculateNewDirectionAndTarget(kiln::Vec2 targetToReach, DirectionVector2& newDirection,
                                        kiln::Vec2& newTargetPos);
    void SetNewDirectionAndTarget(DirectionVector2 newDir, kiln::Vec2 newTargetPoint);
    void SetTrackMovement(bool bEnable);
    void UpdateTrackMovement(DirectionVector2 newDirection);
    void ResetTrackMovement();
    bool IsLowPriorityDirection(DirectionVector2 newDirection) const;

    // Frame animation.
    void ForceAnimationNow(int state);
    int GetCurrentFrameID();
    int GetCurrentAnimProgress() const;
    float GetCurrentAnimProgressNormalized() const;
    float GetAnimDuration(int anim);

    // The animations document read as AnimationsData; null when unset or
    // when it does not read.
    const AnimationsData* animationsData() const;

    // The global freeze of every maze object (set by the ghosts manager).
    static bool IsFrozen();

protected:
    bool isMoving() const { return m_pInteractiveObjectRMSData.m_bIsMoving; }
    void SetIsMoving(bool v) { m_pInteractiveObjectRMSData.m_bIsMoving = v; }
    bool considerOppositeDirection() const {
        return m_pInteractiveObjectRMSData.m_bConsiderOppositeDirection;
    }
    void SetConsiderOppositeDirection(bool v) {
        m_pInteractiveObjectRMSData.m_bConsiderOppositeDirection = v;
    }
    bool stunEffect() const { return m_pInteractiveObjectRMSData.m_bStunEffect; }
    kiln::Vec2 previousPos() const { return m_pInteractiveObjectRMSData.m_previousPos; }
    int previousTileId() const { return m_pInteractiveObjectRMSData.m_previousTileId; }
    bool moveOnHidingPlaces() const { return m_pInteractiveObjectRMSData.m_bMoveOnHidingPlaces; }
    void SetMoveOnHidingPlaces(bool v) { m_pInteractiveObjectRMSData.m_bMoveOnHidingPlaces = v; }

    // The animation of the current state; null without data or animation.
    const AnimationData* CurrentAnimation() const;

    // The scene object is shown as the record says, without touching it
    // (for subclasses that rebuild their look after a restore).
    void ApplyShown();

private:
    friend class InteractiveManager;
    // The manager whose lists hold the object, and the object's place in its
    // list of every object (later objects have higher places); both are set
    // and cleared by that manager.
    kiln::Handle<InteractiveManager> m_pListedBy;
    std::uint64_t m_nListPlace = 0;
};

}  // namespace nomzo
