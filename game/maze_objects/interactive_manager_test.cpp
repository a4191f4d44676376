/*
 * Drives one manager through rounds built from a small text maze and checks its lists, tile
 * contents, ids and saved record after each event. Objects come either from the real templates or
 * from probes, whose counters and hooks show when the manager steps, resets or removes them and
 * let a test act from inside a pass. Most tests first load the maze, then create objects, trigger
 * an event and call Step, because an event such as an eaten pellet just marks the object and a
 * removal pass takes it out of the lists. The save tests carry the record into a second round and
 * compare ids, kinds and tiles. The last test changes state shared beyond its own round, so it
 * puts that state back before it ends.
 */
#include "game/maze_objects/interactive_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/pellets.h"
#include "game/maze_objects/testing/maze_objects_test_fixture.h"
#include "game/maze_objects/tile_markers.h"
#include "game/progression/hats_globals_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "kiln/data/record.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;

// A maze object that records what the manager does to it, and can act on
// the manager from inside its step.
class ProbeObject : public InteractiveObject {
    KILN_COMPONENT(ProbeObject);

public:
    // Asking for updates puts the probe in the manager's update list. The pellets, markers and
    // door of the small maze stay out of that list, so a probe without this request would not be
    // stepped.
    void Init(EInteractiveObjectType kind) override {
        InteractiveObject::Init(kind);
        SetNeedUpdate(true);
    }
    // The count rises before the hook runs, so a hook sees the current step already counted.
    void StepUpdate(float f, float fReal) override {
        InteractiveObject::StepUpdate(f, fReal);
        ++steps;
        if (onStep) onStep(*this);
    }
    // Counts the call without running the base Reset, so a probe keeps the rest of its state
    // through a reset.
    void Reset() override { ++resets; }
    // The hook runs before the base class does its own part of the removal, so a test can mark or
    // make other objects while this one is still being taken out.
    void OnDestroyedMe() override {
        if (onDestroyed) onDestroyed(*this);
        InteractiveObject::OnDestroyedMe();
    }

    int steps = 0;
    int resets = 0;
    // Both hooks may stay empty. They are tested before each call because calling an empty
    // std::function throws.
    std::function<void(ProbeObject&)> onStep;
    std::function<void(ProbeObject&)> onDestroyed;
};

KILN_REGISTER_COMPONENT(ProbeObject, InteractiveObject) {}

// The type string has to match the component's registered name, since the template finds the class
// by that text.
constexpr const char* kProbeTemplate =
    R"({"objects": [{"name": "Probe", "components": [{"type": "ProbeObject"}]}]})";

// Adds probe objects to the shared maze fixture. The class is registered in the constructor,
// before a test body can load the template that names it.
class InteractiveManagerTest : public MazeObjectsTest {
protected:
    InteractiveManagerTest() { kiln::RegisterComponents<ProbeObject>(); }

    // A table where the listed kinds make probes and the pellets stay real.
    void UseProbesFor(std::initializer_list<EInteractiveObjectType> probeKinds) {
        // Builds the table as JSON text. Each probe row ends in a comma, which stays valid because
        // the pellet and nest door rows close the array even when the list of probe kinds is
        // empty.
        AddTemplate("TestProbe", kProbeTemplate);
        std::string rows = "[";
        for (EInteractiveObjectType kind : probeKinds) {
            rows += R"({"n": "", "type": )" + std::to_string(static_cast<int>(kind)) +
                    R"(, "prefab": "TestProbe"},)";
        }
        rows += R"({"n": "", "type": 0, "prefab": "MazePellet"},
                   {"n": "", "type": 13, "prefab": "MazeNestDoor"}])";
        table_ = DataFromText("TestTable", rows);
        // The table is a field of the manager, so a test that goes on to a new round installs it
        // again before it makes or restores probes.
        manager_->m_pInteractiveObjectsAssocList = table_;
    }

    // Gives null when the manager makes nothing or when the kind's template holds another class.
    // With the default tile of -1 the rule of one object per kind on a tile does not apply, so a
    // test can make several of the same kind.
    ProbeObject* Probe(EInteractiveObjectType kind, int tile = -1) {
        return dynamic_cast<ProbeObject*>(manager_->AddInteractiveObject(kind, tile));
    }
};

// Cells are addressed as Tile(row, column), counted from zero: o at (1, 3) is the power pellet, H
// at (2, 3) the hiding place, B at (2, 5) the speed bump, f at (4, 1) the fat pellet, and d and D
// at (3, 4) and (3, 5) the two halves of the nest door. The pellet totals in the tests below are
// counted from this drawing, so changing a cell means changing them too.
const std::vector<std::string> kSmallMaze = {
    "#########",  // 0
    "#..o....#",  // 1
    "#.#H#B#.#",  // 2
    "#.. dD..#",  // 3
    "#f..S..s#",  // 4
    "#########",  // 5
};

TEST_F(InteractiveManagerTest, FreshRecordReadsBackWithItsDefaults) {
    const InteractiveObjectRMSData fresh;
    const kiln::Json json = kiln::ToJson(fresh);
    InteractiveObjectRMSData back;
    back.m_nUniqueID = 99;  // a read replaces every stored key
    kiln::FromJson(json, back);
    // Comparing the JSON covers the stored keys together. The checks that follow pin the default
    // values themselves, because both records would share a wrong default and still match.
    EXPECT_EQ(kiln::ToJson(back), json);
    EXPECT_EQ(back.m_nUniqueID, 0);
    EXPECT_EQ(back.m_type, NULL_);
    EXPECT_EQ(back.m_nAttackedBySpellID, -1);
    EXPECT_EQ(back.m_nLinkedWithObjectID, -1);
    EXPECT_EQ(back.m_parentMapCellId, -1);
    EXPECT_EQ(back.m_crtTileId, -1);
    EXPECT_EQ(back.m_nTileStartIdx, -1);
    EXPECT_FLOAT_EQ(back.dynamicBoxColliderSize, 1.0f);
    EXPECT_FLOAT_EQ(back.m_fAutodestroyTimer, -1.0f);
    EXPECT_FLOAT_EQ(back.m_fGenericTimer2, -1.0f);
    EXPECT_EQ(back.m_nGenericCounter, -1);
    EXPECT_TRUE(back.m_enableMe && back.m_ignoreBlockers && back.m_bDisableAutodestroyOnTimer &&
                back.m_bActive);
    EXPECT_FALSE(back.m_pCollideWithNomzo.has_value());
    EXPECT_FALSE(back.m_pCollideWithGhosts.has_value());
    // Pins two key names of the stored form, since a round saved under other names would not be
    // read back.
    EXPECT_TRUE(json.contains("POSITION") && json["m_crtDirection"].contains("x"));
}

TEST_F(InteractiveManagerTest, TableLabelsNameTheKindAndAMissingTemplate) {
    InteractiveManager::InteractiveObjectAssoc row;
    row.type = PORTAL_1;
    row.UpdateName();
    EXPECT_EQ(row.n, "PORTAL_1\t - NULL!!!");
    row.prefab = "MazePellet";
    // The label is rebuilt from the kind on each call, so the missing-template mark goes away once
    // a template is named.
    row.UpdateName();
    EXPECT_EQ(row.n, "PORTAL_1");
}

TEST_F(InteractiveManagerTest, RoundStartMakesTheMazeContentsAndCountsThePellets) {
    UseMaze(kSmallMaze);
    manager_->CreateInteractiveObjects();

    // 16 small, 1 power, 1 fat, 1 fast pellet; markers with no template make nothing.
    EXPECT_EQ(manager_->GetTotalNumOfPellets(), 19);
    EXPECT_NE(dynamic_cast<PowerPellet*>(ObjectOn(Tile(1, 3), POWER_PELLET)), nullptr);
    EXPECT_NE(dynamic_cast<HidingPlace*>(ObjectOn(Tile(2, 3), HIDING_PLACE)), nullptr);
    EXPECT_NE(dynamic_cast<SpeedBump*>(ObjectOn(Tile(2, 5), SPEED_BUMP)), nullptr);
    ASSERT_NE(manager_->nestDoor(), nullptr);
    EXPECT_EQ(manager_->nestDoor()->parentMapCellId(), Tile(3, 4));

    // Ids follow creation order; the tile knows its content; no second of a kind.
    std::set<int> ids;
    // A set drops duplicates, so equal sizes mean that no two objects share an id.
    for (const InteractiveObject* o : manager_->m_interactiveObjectsList) ids.insert(o->uniqueID());
    EXPECT_EQ(ids.size(), manager_->m_interactiveObjectsList.size());
    EXPECT_EQ(manager_->objectsCounter(), static_cast<int>(ids.size()));
    EXPECT_TRUE(stageMaze_->GetTile(Tile(1, 1))->HasContentOfType(PELLET));
    EXPECT_EQ(manager_->AddInteractiveObject(PELLET, Tile(1, 1)), nullptr);
    // This one fails for a different reason than the pellet above: the cell at (3, 3) is blank,
    // but the table has no template for the kind.
    EXPECT_EQ(manager_->AddInteractiveObject(QUILLO_BRUTO, Tile(3, 3)), nullptr);
    // A tile off the grid makes nothing rather than indexing past the tiles.
    EXPECT_EQ(manager_->AddInteractiveObject(PELLET, 999), nullptr);
    EXPECT_TRUE(manager_->m_interactiveObjectsWithUpdateList.empty());
}

TEST_F(InteractiveManagerTest, EatenPelletsLeaveTheirTileAndTheListsAtTheNextPass) {
    UseMaze(kSmallMaze);
    manager_->CreateInteractiveObjects();
    InteractiveObject* pellet = ObjectOn(Tile(1, 1), PELLET);
    ASSERT_NE(pellet, nullptr);

    // The contact marks the pellet and leaves it in the list, which is why the count of marked
    // objects below is 1 rather than 0.
    EXPECT_TRUE(pellet->OnCollidedWithNomzo());
    EXPECT_TRUE(pellet->markedToDestroy());
    EXPECT_TRUE(pellet->collidedWithNomzo());
    const auto& all = manager_->m_interactiveObjectsList;
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const InteractiveObject* o) { return o->markedToDestroy(); }),
              1);
    // Marked objects are not saved even before they are swept.
    const auto& saved = manager_->PrepareForSave().m_arrInteractiveObjectRMSData;
    // The drawing has 16 small pellets. The marked one is still listed but is left out of the
    // record, which leaves 15.
    EXPECT_EQ(std::count_if(saved.begin(), saved.end(),
                            [](const InteractiveObjectRMSData& r) { return r.m_type == PELLET; }),
              15);

    Step();
    EXPECT_EQ(ObjectOn(Tile(1, 1), PELLET), nullptr);
    EXPECT_FALSE(stageMaze_->GetTile(Tile(1, 1))->HasContentOfType(PELLET));
    EXPECT_FALSE(pellet->gameObject().activeSelf());  // back in the pool, not freed
    EXPECT_EQ(manager_->GetTotalNumOfPellets(), 18);
    // The start list still names the eaten pellet.
    EXPECT_TRUE(stageMaze_->GetTile(Tile(1, 1))->HasStartContentOfType(PELLET));
}

TEST_F(InteractiveManagerTest, SavedRoundResumesEveryObjectWithItsIdAndTile) {
    UseMaze(kSmallMaze);
    manager_->CreateInteractiveObjects();
    ObjectOn(Tile(1, 2), PELLET)->OnCollidedWithNomzo();
    ObjectOn(Tile(4, 1), FAT_PELLET)->OnCollidedWithNomzo();
    // Sweeps out the two eaten pellets. The comparison list below is read from the live list,
    // which keeps marked objects until a pass, while the saved record leaves them out, so the two
    // would differ without this step.
    Step();
    manager_->numPelletsTriggerFruitList() = {70, 90};

    // Through the stored text, as the round save keeps it.
    const kiln::Json stored = kiln::ToJson(manager_->PrepareForSave());
    InteractiveManagerRMSData read;
    kiln::FromJson(stored, read);
    // Keeps plain numbers instead of object pointers, so the comparison does not depend on the old
    // round's objects once the new round exists.
    std::vector<std::pair<int, std::pair<int, int>>> before;
    for (const InteractiveObject* o : manager_->m_interactiveObjectsList) {
        before.push_back({o->uniqueID(), {static_cast<int>(o->type()), o->parentMapCellId()}});
    }

    NewRound();
    manager_->LoadFromSave(read);

    std::vector<std::pair<int, std::pair<int, int>>> after;
    for (const InteractiveObject* o : manager_->m_interactiveObjectsList) {
        after.push_back({o->uniqueID(), {static_cast<int>(o->type()), o->parentMapCellId()}});
        EXPECT_EQ(o->position(), stageMaze_->GetTile(o->parentMapCellId())->tileCenterPosition());
    }
    // Both sides are vectors, so the order of the objects has to survive the restore as well as
    // their ids, kinds and tiles.
    EXPECT_EQ(after, before);
    // 19 pellets less one small and one fat leaves 17.
    EXPECT_EQ(manager_->GetTotalNumOfPellets(), 17);
    EXPECT_EQ(manager_->nestDoor(), ObjectOn(Tile(3, 4), NEST_DOOR));
    EXPECT_EQ(manager_->numPelletsTriggerFruitList(), (std::vector<std::int32_t>{70, 90}));
    EXPECT_EQ(ObjectOn(Tile(1, 2), PELLET), nullptr);
    // The next object takes the saved counter, not a value after the re-creations.
    EXPECT_EQ(manager_->objectsCounter(), read.m_nObjectsCounter);
    InteractiveObject* fresh = manager_->AddInteractiveObject(PELLET, Tile(1, 2));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->uniqueID(), read.m_nObjectsCounter);
}

TEST_F(InteractiveManagerTest, RestoreNeverHandsOutAnIdThatALiveObjectHolds) {
    UseMaze(kSmallMaze);
    UseProbesFor({FIRE__STATIC_BLUE_GHOSTS});
    Probe(FIRE__STATIC_BLUE_GHOSTS, Tile(3, 1));
    // Taken by value, because PrepareForSave returns a reference and the edits below should change
    // just this copy, which is also needed after the round is replaced.
    InteractiveManagerRMSData saved = manager_->PrepareForSave();
    // A counter behind a saved id (an object made again during the restore
    // would otherwise share the next one).
    saved.m_arrInteractiveObjectRMSData[0].m_nUniqueID = 40;
    saved.m_nObjectsCounter = 3;

    NewRound();
    UseProbesFor({FIRE__STATIC_BLUE_GHOSTS});
    manager_->LoadFromSave(saved);
    // The restored id 40 is above the saved counter of 3, so the counter moves on to 40 + 1 = 41
    // and the next object cannot repeat an id.
    EXPECT_EQ(manager_->objectsCounter(), 41);
}

TEST_F(InteractiveManagerTest, StepHandlesObjectsMadeAndMarkedDuringThePass) {
    UseMaze(kSmallMaze);
    UseProbesFor({FIRE__STATIC_BLUE_GHOSTS, FIRE__STATIC_BLUE_GHOSTS_ON_OFF, FRUIT});
    ProbeObject* first = Probe(FIRE__STATIC_BLUE_GHOSTS);
    ProbeObject* second = Probe(FIRE__STATIC_BLUE_GHOSTS_ON_OFF);
    ProbeObject* made = nullptr;
    // Runs inside the manager's walk over the update list. It marks an object whose turn is still
    // to come and adds a new one, so the walk has to cope with a list that grows and with entries
    // that became marked.
    first->onStep = [&](ProbeObject&) {
        second->SetMarkedToDestroy(true);
        if (!made) made = Probe(FRUIT);
    };

    Step();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(first->steps, 1);
    EXPECT_EQ(second->steps, 0);  // marked before its turn
    EXPECT_EQ(made->steps, 1);    // joined the end of the list in this pass
    // The object marked during the step is already gone when the same Step returns, which shows
    // that the sweep after the objects' updates ran.
    EXPECT_EQ(std::count(manager_->m_interactiveObjectsList.begin(),
                         manager_->m_interactiveObjectsList.end(), second),
              0);
    // The first probe and the one it made remain; the marked one has left this list too.
    EXPECT_EQ(manager_->m_interactiveObjectsWithUpdateList.size(), 2u);
}

// The removal pass takes marked objects last listed first, whatever order
// they were marked in; one marked while it runs goes in the same pass when it
// is listed before the object being removed, else at the next, as does one
// made during the pass.
TEST_F(InteractiveManagerTest, MarkedObjectsGoLastListedFirstWhateverTheMarkingOrder) {
    UseMaze(kSmallMaze);
    UseProbesFor({FRUIT});
    std::vector<ProbeObject*> p;
    // No tile is given, so six objects of one kind can exist side by side. Their index here is
    // also their order in the manager's list.
    for (int i = 0; i < 6; ++i) p.push_back(Probe(FRUIT));
    ASSERT_EQ(std::count(p.begin(), p.end(), nullptr), 0);
    std::vector<ProbeObject*> gone;
    for (ProbeObject* probe : p) {
        probe->onDestroyed = [&gone](ProbeObject& o) { gone.push_back(&o); };
    }
    ProbeObject* made = nullptr;
    // Replaces the recording hook set in the loop, so it has to note its own object before it acts
    // on the others.
    p[3]->onDestroyed = [&](ProbeObject& o) {
        gone.push_back(&o);
        p[2]->SetMarkedToDestroy(true);  // before it in the list: this pass
        p[4]->SetMarkedToDestroy(true);  // after it: the next pass
        made = Probe(FRUIT);
        made->onDestroyed = [&gone](ProbeObject& m) { gone.push_back(&m); };
        made->SetMarkedToDestroy(true);
    };
    p[1]->SetMarkedToDestroy(true);
    p[3]->SetMarkedToDestroy(true);
    p[0]->SetMarkedToDestroy(true);
    p[5]->SetMarkedToDestroy(true);
    p[5]->SetMarkedToDestroy(false);  // unmarked again: stays

    // Marked at the start are 0, 1 and 3. Number 3 is listed last, so it goes first, and its hook
    // marks 2, 4 and the new object. 2 lies before it and joins this pass, giving 3, 2, 1, 0,
    // while 4 and the new object lie after it and wait.
    manager_->DestroyMarkedObjects();
    EXPECT_EQ(gone, (std::vector<ProbeObject*>{p[3], p[2], p[1], p[0]}));
    ASSERT_NE(made, nullptr);
    const auto& all = manager_->m_interactiveObjectsList;
    EXPECT_EQ(all, (std::vector<InteractiveObject*>{p[4], p[5], made}));

    gone.clear();
    p[5]->SetMarkedToDestroy(true);
    // 4 and the new object are still marked from the last pass and 5 is marked now. From the end
    // of the list that gives the new object, then 5, then 4.
    manager_->DestroyMarkedObjects();
    EXPECT_EQ(gone, (std::vector<ProbeObject*>{made, p[5], p[4]}));
    EXPECT_TRUE(all.empty());
}

TEST_F(InteractiveManagerTest, DeathAndRoundEndHideResetAndRemoveByKind) {
    UseMaze(kSmallMaze);
    UseProbesFor({GOLDENFISH, QUILLO_BRUTO, QUILLO_GORVIK_TARGET, QUILLO_SELKA_FAIRY});
    ProbeObject* fish = Probe(GOLDENFISH);
    ProbeObject* bruto = Probe(QUILLO_BRUTO);
    ProbeObject* target = Probe(QUILLO_GORVIK_TARGET);
    ProbeObject* fairy = Probe(QUILLO_SELKA_FAIRY);
    InteractiveObject* pellet = manager_->AddInteractiveObject(PELLET, Tile(1, 1));

    // With neither a death nor a round end given, bruto has to stay enabled.
    manager_->HideInteractiveObjects(false, false);
    EXPECT_TRUE(bruto->enableMe());

    manager_->OnNomzoDied();
    // Removed kinds go at once (hidden and out of every pass), the rest stay.
    EXPECT_TRUE(fish->markedToDestroy());
    EXPECT_FALSE(fish->gameObject().activeSelf());
    EXPECT_TRUE(fairy->markedToDestroy());
    EXPECT_FALSE(bruto->markedToDestroy());
    EXPECT_TRUE(bruto->enableMe());

    // The death call above left bruto enabled. Hiding such kinds is a separate call, which turns
    // off bruto and the target but leaves the pellet as it was.
    manager_->HideInteractiveObjects(true, false);
    EXPECT_FALSE(bruto->enableMe());
    EXPECT_FALSE(target->enableMe());
    EXPECT_TRUE(pellet->enableMe());

    // Sweeps out the fish and the fairy before the reset walks the objects, so the fairy's reset
    // count stays at 0.
    Step();
    manager_->ResetAfterNomzoDeath();
    EXPECT_EQ(bruto->resets, 1);
    EXPECT_EQ(target->resets, 0);  // hidden, not reset
    EXPECT_EQ(fairy->resets, 0);   // removed before its reset could run
    // Reading the id through the old pointer is still valid, because a removed copy is deactivated
    // in the pool and not freed while the round lives.
    EXPECT_EQ(manager_->FindObjectByUniqueID(fish->uniqueID()), nullptr);

    manager_->OnRoundEnded(false);
    EXPECT_FALSE(pellet->markedToDestroy());
    EXPECT_FALSE(bruto->markedToDestroy());
}

TEST_F(InteractiveManagerTest, NestDoorGoesWhenTheMazeBlinksAndTheTimerNeedsIt) {
    UseMaze(kSmallMaze);
    manager_->CreateInteractiveObjects();
    NestDoor* door = manager_->nestDoor();
    ASSERT_NE(door, nullptr);
    manager_->AddInteractiveTimer(TIMER);
    ASSERT_NE(manager_->interactiveTimer(), nullptr);
    const kiln::Vec2 doorCentre = stageMaze_->GetTile(Tile(3, 4))->tileCenterPosition();
    // The timer is placed relative to the left half of the door: a door centre at (4.5, 2) would
    // put it at (5, -1.85).
    EXPECT_EQ(manager_->interactiveTimer()->position(),
              (kiln::Vec2{doorCentre.x + 0.5f, doorCentre.y - 3.85f}));

    // Fetched before the door is hidden, because the manager's own pointer names just the left
    // half and the test needs to see that both halves are marked.
    InteractiveObject* rightHalf = ObjectOn(Tile(3, 5), NEST_DOOR);
    ASSERT_NE(rightHalf, nullptr);
    manager_->OnHideNestDoor();
    EXPECT_EQ(manager_->nestDoor(), nullptr);
    EXPECT_TRUE(door->markedToDestroy());
    EXPECT_TRUE(rightHalf->markedToDestroy());
    manager_->OnHideNestDoor();  // nothing left to remove
    Step();
    EXPECT_FALSE(stageMaze_->GetTile(Tile(3, 4))->HasContentOfType(NEST_DOOR));
    // Clears the earlier timer first, so that the null checked below can come from nothing but the
    // missing door.
    manager_->SetInteractiveTimer(nullptr);
    manager_->AddInteractiveTimer(TIMER);
    EXPECT_EQ(manager_->interactiveTimer(), nullptr);  // no door, no timer
}

TEST_F(InteractiveManagerTest, QueriesFindObjectsByIdKindAndTile) {
    UseMaze(kSmallMaze);
    UseProbesFor({HAT_PIRATE__PARROT, VORTEX});
    ProbeObject* parrot = Probe(HAT_PIRATE__PARROT, Tile(1, 4));
    // The parrot is looked up by the ghost stored in its record, so the record is filled in by
    // hand here. The request for DRAVO has to leave it alone and the one for KEMMO has to remove
    // it.
    parrot->record().m_eParrotGhostID = EGhostID::KEMMO;
    EXPECT_TRUE(manager_->ExistActiveObject(HAT_PIRATE__PARROT, parrot->uniqueID()));
    EXPECT_FALSE(manager_->ExistActiveObject(VORTEX, parrot->uniqueID()));
    EXPECT_FALSE(manager_->DestroyInteractiveParrot(EGhostID::DRAVO));
    EXPECT_TRUE(manager_->DestroyInteractiveParrot(EGhostID::KEMMO));
    // No Step has run yet: a marked object stops counting as active at once, before it is swept.
    EXPECT_FALSE(manager_->ExistActiveObject(HAT_PIRATE__PARROT, parrot->uniqueID()));

    Probe(VORTEX, Tile(3, 1));
    Probe(VORTEX, Tile(3, 7));
    // Of the two vortexes, the one on the current tile must not be picked, which leaves a single
    // answer. The call is repeated because one correct answer could be luck if the current tile
    // were among the choices.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(manager_->GetVortexTargetTileID(Tile(3, 1)), Tile(3, 7));
    EXPECT_EQ(manager_->GetVortexTargetTileID(Tile(1, 1)) == Tile(3, 1) ||
                  manager_->GetVortexTargetTileID(Tile(1, 1)) == Tile(3, 7),
              true);
}

TEST_F(InteractiveManagerTest, StunPausesTheLifeTimeOfFruitOnly) {
    UseMaze(kSmallMaze);
    UseProbesFor({FRUIT, QUILLO_BRUTO});
    ProbeObject* fruit = Probe(FRUIT);
    ProbeObject* bruto = Probe(QUILLO_BRUTO);
    fruit->SetAutodestroyTimer(0.5f);
    bruto->SetAutodestroyTimer(0.5f);
    manager_->OnSetStunEffect(true);
    // Long enough for bruto's life time of 0.5 to run out, while the stunned fruit keeps its full
    // 0.5.
    Step(60);
    EXPECT_FALSE(fruit->markedToDestroy());
    EXPECT_FLOAT_EQ(fruit->autodestroyTimer(), 0.5f);
    EXPECT_EQ(manager_->FindObjectByUniqueID(bruto->uniqueID()), nullptr);  // timed out
    manager_->OnSetStunEffect(false);
    // The fruit's timer starts from the untouched 0.5 once the stun ends, so these 31 steps have
    // to cover all of it.
    Step(31);
    EXPECT_EQ(manager_->FindObjectByUniqueID(fruit->uniqueID()), nullptr);
    // A life time of 0 switches removal off instead of removing at once.
    ProbeObject* other = Probe(FRUIT);
    other->SetAutodestroyTimer(0.0f);
    Step(5);
    EXPECT_NE(manager_->FindObjectByUniqueID(other->uniqueID()), nullptr);
}

TEST_F(InteractiveManagerTest, PlacingAnObjectAgainTakesItOffItsOldTile) {
    UseMaze(kSmallMaze);
    UseProbesFor({FRUIT});
    ProbeObject* fruit = Probe(FRUIT, Tile(3, 1));
    ASSERT_NE(fruit, nullptr);
    // An object belongs to one tile at a time, so the move has to clear the old tile's content,
    // fill the new one and shift the position to the new centre.
    fruit->SetAsContentToMapCell(Tile(3, 2));
    EXPECT_FALSE(stageMaze_->GetTile(Tile(3, 1))->HasContentOfType(FRUIT));
    EXPECT_TRUE(stageMaze_->GetTile(Tile(3, 2))->HasContentOfType(FRUIT));
    EXPECT_EQ(fruit->position(), stageMaze_->GetTile(Tile(3, 2))->tileCenterPosition());
    // A tile off the grid leaves the object where it was.
    fruit->SetAsContentToMapCell(-1);
    EXPECT_EQ(fruit->parentMapCellId(), Tile(3, 2));
}

TEST_F(InteractiveManagerTest, MazeDataWithPlacesOffTheGridIsRefused) {
    UseMaze(kSmallMaze);
    StageMazeData bad = *maze_;
    // The unchanged copy has to pass first, so that each refusal below can be put down to the
    // single change made before it.
    EXPECT_TRUE(InteractiveManager::ValidateMazeData(bad));
    // The drawing is 9 columns wide, so valid columns run from 0 to 8.
    bad.m_pNestDoorLeft.m_nColumnPosition = 40;
    EXPECT_FALSE(InteractiveManager::ValidateMazeData(bad));
    bad = *maze_;
    // The grid has 9 x 6 = 54 cells, so tile id 999 lies far outside it.
    bad.m_arrPortalPositionEndDataList.push_back({"end", 999});
    EXPECT_FALSE(InteractiveManager::ValidateMazeData(bad));
    bad = *maze_;
    // One tile fewer than the grid has cells, so the tile list and the grid size no longer agree.
    bad.m_arrTilesData.pop_back();
    EXPECT_FALSE(InteractiveManager::ValidateMazeData(bad));
}

TEST_F(InteractiveManagerTest, MagicianHatChargesUntilItsStackIsFull) {
    UseMaze(kSmallMaze);
    RoundStaticRMSData& round = round_access::RoundRecord();
    // The round record is held by reference and edited in place, so a full copy is kept to restore
    // it at the end. The test uses EXPECT checks, which do not return early, so the restoring
    // lines are reached even after a failed check.
    const RoundStaticRMSData kept = round;
    round.eSelectedHatType = EHatType::HAT_MAGICIAN;
    round.nSelectedHatNumberOfPellets = 0;
    round.nHatMagicianNbOfSpellsStacked = 0;
    const auto keptSelected = HatsGlobalsData::s_selectedHat;
    HatsGlobalsData hats;
    hats.m_arrHatDataList.resize(1);
    hats.m_arrHatDataList[0].m_eHatType = EHatType::HAT_MAGICIAN;
    // Ten pellets make one spell and two spells fill the stack, so charging ends after 20 pellets.
    hats.m_arrHatDataList[0].m_HatLevelDataList = {
        nlohmann::json{{"m_nNumberOfPelletsToEatToCharge", 10}, {"m_nMaxSpellsToStack", 2}}};
    // Hands out the address of a local object, which is why the pointer has to be set back to null
    // before this function returns.
    HatsGlobalsData::SetForTests(&hats);
    HatsGlobalsData::s_selectedHat = [] { return EHatType::HAT_MAGICIAN; };
    int events = 0;
    kiln::Connection listening = InteractiveManager::OnHatRefreshCharge.Connect([&] { ++events; });

    // Pellet 10 stacks the first spell and pellet 20 the second. The last five find the stack
    // full, so they change neither the pellet count nor the number of events, and both stay at 20.
    for (int i = 0; i < 25; ++i) manager_->OnPelletEaten(Tile(1, 1));
    EXPECT_EQ(round.nHatMagicianNbOfSpellsStacked, 2);
    EXPECT_EQ(round.nSelectedHatNumberOfPellets, 20);
    EXPECT_EQ(events, 20);
    manager_->OnPelletEaten(-1);  // a pellet without a tile never counts
    EXPECT_EQ(events, 20);

    // The signal is static and outlives this test, while the handler refers to a local counter, so
    // it has to be disconnected before that counter goes away.
    listening.Disconnect();
    HatsGlobalsData::s_selectedHat = keptSelected;
    HatsGlobalsData::SetForTests(nullptr);
    round = kept;
}

}  // namespace
}  // namespace nomzo::testing
