#pragma once
// The single owner of the maze objects of one round, a component of the live
// round object. At round start it makes every object the maze data lists, or
// restores the saved ones; once per fixed step it steps them, tests their
// boxes and removes the marked ones; it saves them with the round and reacts
// to eaten pellets, deaths, round ends and pauses.
//
// The scene copies belong to the round's object pool, which only deactivates
// a removed copy and frees it with the round object, so the pointers in the
// lists below stay valid for the manager's whole life (the manager is a
// component of that same round object).
//
// Removal never happens under a running pass: an object is marked and the
// sweep before or after the step takes it out. The round-end, death and
// nest-door removals mark and hide at once, since they may come from inside
// a walk over a tile's contents (a pellet's contact ending the round).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/maze_objects/interactive_object_rms_data.h"
#include "game/round_model/model/interactive_object_type.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/signal.h"
#include "kiln/data/asset.h"
#include "kiln/data/record.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/expected.h"

namespace nomzo {

class EditorData;

class Ghost;
class InteractiveObject;
class InteractiveTimer;
class NestDoor;
class StageMaze;
class StageMazeTile;

class InteractiveManager : public kiln::Component {
    KILN_COMPONENT(InteractiveManager);

public:
    // One row of the kind-to-template table (editor data).
    struct InteractiveObjectAssoc {
        std::string n;  // display label, refreshed to the kind's name
        EInteractiveObjectType type = EInteractiveObjectType::NULL_;
        std::string prefab;  // the template's name

        // The kind's name, with "\t - NULL!!!" appended when no template.
        void UpdateName();
    };

    InteractiveManager();
    ~InteractiveManager() override;

    // The manager of the live round as round_access::Objects() answers (a
    // test's link, else the round object's); before the round object has
    // wired it, or without one, the manager the scene created last; or null.
    static InteractiveManager* Instance();
    static void ResetInstance();

    // ---- saved state and lists ------------------------------------------------
    InteractiveManagerRMSData m_pInteractiveManagerRMSData;
    std::vector<InteractiveObject*> m_interactiveObjectsList;
    std::vector<InteractiveObject*> m_interactiveObjectsWithUpdateList;
    std::vector<InteractiveObject*> m_interactiveObjectsWithDynamicCollList;
    std::vector<InteractiveObject*> m_interactiveObjectsWithTutorialList;
    std::vector<std::int32_t> m_vortexTilesList;
    // Per-kind lists the themed characters read (their classes cast).
    std::vector<InteractiveObject*> m_quilloWallsList;
    std::vector<InteractiveObject*> m_quilloGlimraVortexesList;
    std::vector<InteractiveObject*> m_quilloHubboTriggersList;
    InteractiveObject* pHubbo = nullptr;
    std::vector<InteractiveObject*> m_quilloSucraTriggersList;
    std::vector<InteractiveObject*> m_quilloTaluTriggersList;
    InteractiveObject* pMirrorNomzo = nullptr;
    std::vector<InteractiveObject*> m_quilloLirelFrogsList;
    std::vector<InteractiveObject*> m_quilloBerritBooksList;
    NestDoor* m_pNestDoor = nullptr;
    InteractiveTimer* m_pInteractiveTimer = nullptr;

    // The kind-to-template table; when unset the registry's table is used.
    kiln::AssetRef<EditorData> m_pInteractiveObjectsAssocList;

    // ---- properties ---------------------------------------------------------------
    std::vector<std::int32_t>& numPelletsTriggerFruitList() {
        return m_pInteractiveManagerRMSData.m_numPelletsTriggerFruitList;
    }
    std::vector<std::int32_t>& numPelletsTriggerMovingFruitList() {
        return m_pInteractiveManagerRMSData.m_numPelletsTriggerMovingFruitList;
    }
    std::vector<std::int32_t>& numPelletsTriggerGoldenfishList() {
        return m_pInteractiveManagerRMSData.m_numPelletsTriggerGoldenfishList;
    }
    std::vector<std::int32_t>& numPelletsTriggerMovingBadFruitList() {
        return m_pInteractiveManagerRMSData.m_numPelletsTriggerMovingBadFruitList;
    }
    int objectsCounter() const { return m_pInteractiveManagerRMSData.m_nObjectsCounter; }
    void SetObjectsCounter(int v) { m_pInteractiveManagerRMSData.m_nObjectsCounter = v; }
    NestDoor* nestDoor() const { return m_pNestDoor; }
    void SetNestDoor(NestDoor* door) { m_pNestDoor = door; }
    InteractiveTimer* interactiveTimer() const { return m_pInteractiveTimer; }
    void SetInteractiveTimer(InteractiveTimer* timer) { m_pInteractiveTimer = timer; }

    // ---- round start, creation, step, save ------------------------------------
    void OnCreated() override;
    void OnDestroyed() override;

    // Makes every object of the maze data, or restores the saved ones.
    void MyStart();
    // An object of the kind, filed into the lists; null when the tile already
    // holds one of that kind, or the kind has no template. cellIdx -1: no tile.
    InteractiveObject* AddInteractiveObject(EInteractiveObjectType intObjType, int cellIdx);
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime);
    InteractiveManagerRMSData& PrepareForSave();
    void LoadFromSave(const InteractiveManagerRMSData& record);
    int GetObjectsCounterAndIncrement();

    void CreateInteractiveObjects();
    void ReadFruitsData();
    void AddInteractiveObjectToList(InteractiveObject& object);
    void SortTutorialsList();
    // Removes the marked objects, taking the last in the list first (an
    // object marked during the pass is taken in it when it lies before the
    // one being removed, else at the next pass).
    void DestroyMarkedObjects();
    // Marks and hides the object; the next removal pass takes it out.
    void DestroyInteractiveObject(InteractiveObject& object, bool bNomzoDied = false);
    void RemoveInteractiveObjectFromList(InteractiveObject& object);
    void CheckDynamicCollisions();

    // ---- pellet and round events -----------------------------------------------
    void OnPelletEaten(int nTileId);
    void OnRoundEnded(bool bNomzoDied);
    void OnNomzoDied() { OnRoundEnded(true); }
    void HideInteractiveObjects(bool bNomzoDied, bool RoundEnded);
    void ResetAfterNomzoDeath();
    static void SetFreeze(bool bFreeze);
    static bool IsFrozen() { return m_bFreeze; }
    void OnSetStunEffect(bool bNewValue);
    void OnHideNestDoor();
    void AddInteractiveTimer(EInteractiveObjectType kind);
    void ForceUpdateInteractiveTimer();
    void OnGameUnpause();
    int GetTotalNumOfPellets() const;
    bool ExistActiveObject(EInteractiveObjectType kind, int nUniqueID) const;
    InteractiveObject* GetInteractiveObjectCollideWith(EInteractiveObjectType kind,
                                                       const InteractiveObject& object) const;
    bool DestroyInteractiveParrot(EGhostID ghostId);
    int GetVortexTargetTileID(int nCurrentTileID);

    // The first live object with that unique id, or null.
    InteractiveObject* FindObjectByUniqueID(int nUniqueID) const;
    // The object of a kind whose parent tile is `tile`, or null.
    InteractiveObject* FindOnTile(int tile, EInteractiveObjectType kind) const;
    // Every live object of a kind, in creation order.
    std::vector<InteractiveObject*> FindObjectsOfType(EInteractiveObjectType kind) const;

    // The hat-charge event: handlers run in subscription order. Add returns a
    // token for Remove.
    // Emitted whenever the selected hat's charge changes.
    static inline kiln::Signal<> OnHatRefreshCharge;
    static void GenerateHatRefreshChargeEvent();

    // Where the hints' shown counts live and how a hint opens; the game's
    // set-up installs them. Without them no hint is active. `show` opens a
    // maze object's hint during play; `showHint` asks for one of the
    // tutorial level's popups, which opens only when the level's pause
    // equals inPause.
    struct TutorialHooks {
        std::function<bool(int tutorialType)> isActive;
        std::function<void(int tutorialType)> show;
        std::function<void(int tutorialType, bool inPause)> showHint;
    };
    static void ShowTutorialHint(int tutorialType, bool inPause) {
        if (s_tutorialHooks.showHint) s_tutorialHooks.showHint(tutorialType, inPause);
    }
    static void SetTutorialHooks(TutorialHooks hooks) { s_tutorialHooks = std::move(hooks); }
    static const TutorialHooks& tutorialHooks() { return s_tutorialHooks; }

    // ---- content ----------------------------------------------------------------
    // The template of a kind from the table; null for none.
    std::shared_ptr<const kiln::Template> FindTemplate(EInteractiveObjectType kind) const;
    // Checks the maze data the round will start from: every listed kind must
    // sit on a tile of the grid, and the nest door and the fire and portal
    // paths must point into it.
    static kiln::Expected<void> ValidateMazeData(const struct StageMazeData& maze);
    // Part of that check: a maze with Lunetta keeps the two tiles four rows
    // below its nest door inside the grid (her clock stands there).
    static kiln::Expected<void> CheckLunettaClockTiles(const struct StageMazeData& maze);

    // The run-time tile of a tile id; null for -1 or any id off the grid.
    static StageMazeTile* TileAt(int tileId);

private:
    friend class InteractiveObject;
    // A listed object that has just been marked, kept with its place in the
    // list so the removal pass needs no walk over every object.
    struct MarkedObject {
        std::uint64_t place;
        InteractiveObject* object;
    };
    void AddToDestroyList(InteractiveObject& object);

    void ClearPerKindLists();
    // The selected hat's charge by one eaten pellet (its parrot, stun, spell
    // or mine once a charge is full).
    void ChargeSelectedHat(int nTileId);
    void RelinkAfterRestore(InteractiveObject& object);
    void MakeTutorialHighlights(int tile);

    std::vector<MarkedObject> m_markedToDestroyList;
    std::uint64_t m_nNextListPlace = 1;

    static inline bool m_bFreeze = false;
    static inline kiln::Handle<InteractiveManager> s_instance;
    static inline TutorialHooks s_tutorialHooks;
};
KILN_RECORD(InteractiveManager::InteractiveObjectAssoc, n, type, prefab)

// The component types of the maze objects, for the type registry; installs
// the tiles' contents (TileContents) too.
void RegisterMazeObjectsTypes();

}  // namespace nomzo
