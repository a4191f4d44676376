/*
 * Tests portals for Nomzo and vortices for ghosts on one small maze. UseTeleportMaze builds the
 * maze, the round and Nomzo, publishes them through the test links and only then creates the
 * objects. Contacts are mostly made by entering a tile, so the path from the tile to its object is
 * covered along with the object's own rules. Both kinds share the idea of a passage with a state
 * and a target tile, and the tests check those values without playing the passage to its end.
 */
#include "game/maze_objects/portal.h"

#include <gtest/gtest.h>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/nomzo_round.h"
#include "game/maze_objects/testing/maze_objects_test_fixture.h"
#include "game/maze_objects/vortex.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;

const std::vector<std::string> kTeleportMaze = {
    "#########",  // 0
    "#.......#",  // 1
    "#.#.#.#.#",  // 2
    "#.. dD..#",  // 3
    "#.......#",  // 4
    "#########",  // 5
};

class TeleportTest : public MazeObjectsTest {
protected:
    // Builds the round with one portal link for each pair of tiles. A negative tile leaves that
    // side out of its list, which is how a test gets start and end lists of different lengths. An
    // empty argument gives a maze without portals.
    void UseTeleportMaze(const std::vector<std::pair<int, int>>& links) {
        maze_ = ObjectsMazeFromText(kTeleportMaze);
        for (std::size_t i = 0; i < links.size(); ++i) {
            if (links[i].first >= 0) {
                // The position in links becomes the pair index, so the first link makes PORTAL_1,
                // the second PORTAL_2 and the third PORTAL_3.
                maze_->m_arrPortalPositionStartDataList.push_back(
                    {"start", links[i].first, static_cast<int>(i)});
            }
            if (links[i].second >= 0) {
                maze_->m_arrPortalPositionEndDataList.push_back({"end", links[i].second});
            }
        }
        mazeObject_ = kiln::GameObject::Create("maze");
        stageMaze_ = mazeObject_->AddComponent<StageMaze>();
        auto tiles = std::make_shared<GlobalTilesAssociationsData>();
        tiles->pTilesOriginalTexture_ = kiln::Texture::Create(4, 4, "teleport_tiles");
        stageMaze_->SetMazeSourceForTest(maze_, tiles, 2.0f);
        NewRound();
        nomzo_ = kiln::GameObject::Create("Nomzo")->AddComponent<Nomzo>();
        NomzoRound::Fixture fixture;
        fixture.maze = stageMaze_;
        fixture.nomzo = nomzo_;
        // The maze and Nomzo go to both NomzoRound and round_access. The portal finds Nomzo
        // through round_access, so both must name the same object.
        NomzoRound::SetFixtureForTests(fixture);
        round_access::Links l;
        l.maze = stageMaze_;
        l.pool = pool_;
        l.objects = manager_;
        l.nomzo = nomzo_;
        l.mazeData = maze_;
        round_access::SetLinksForTests(l);
        // Must come after SetLinksForTests: AddPortals asks round_access for the manager and makes
        // nothing without one.
        manager_->CreateInteractiveObjects();
    }
    ~TeleportTest() override { NomzoRound::ResetForTests(); }

    // Null when the tile has no object of that kind or the object isn't a Portal.
    Portal* PortalOn(int tile, EInteractiveObjectType kind) {
        return dynamic_cast<Portal*>(ObjectOn(tile, kind));
    }

    Nomzo* nomzo_ = nullptr;
};

// Maze tile ids are row * 9 + column here.
constexpr int T(int row, int col) {
    // T(4, 7) is 4 * 9 + 7 = 43. The 9 is the width of kTeleportMaze, so a maze of another width
    // needs another factor.
    return row * 9 + col;
}

// Four links are given but only indexes 0 to 2 are valid, so the last one is refused and three
// pairs leave 6 portals. The ends point at each other: the portal on tile 10 aims at 43 and the
// one on 43 at 10.
TEST_F(TeleportTest, PairsLinkTheirTwoTilesAndOnlyThreeOfThem) {
    UseTeleportMaze(
        {{T(1, 1), T(4, 7)}, {T(1, 7), T(4, 1)}, {T(1, 3), T(4, 3)}, {T(1, 5), T(4, 5)}});
    const EInteractiveObjectType kinds[] = {PORTAL_1, PORTAL_2, PORTAL_3};
    const std::pair<int, int> tiles[] = {
        {T(1, 1), T(4, 7)}, {T(1, 7), T(4, 1)}, {T(1, 3), T(4, 3)}};
    for (int i = 0; i < 3; ++i) {
        Portal* a = PortalOn(tiles[i].first, kinds[i]);
        Portal* b = PortalOn(tiles[i].second, kinds[i]);
        ASSERT_NE(a, nullptr) << i;
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(a->currentTargetTileIDX(), tiles[i].second);
        EXPECT_EQ(b->currentTargetTileIDX(), tiles[i].first);
    }
    // The fourth link makes nothing.
    EXPECT_EQ(manager_->FindObjectsOfType(PORTAL_1).size() +
                  manager_->FindObjectsOfType(PORTAL_2).size() +
                  manager_->FindObjectsOfType(PORTAL_3).size(),
              6u);
}

TEST_F(TeleportTest, StartAndEndListsOfDifferentLengthsMakeNoPortal) {
    // Two starts, tiles 10 and 16, against the single end 43. Even the first link, which has both
    // its tiles, makes no portal.
    UseTeleportMaze({{T(1, 1), T(4, 7)}, {T(1, 7), -1}});
    EXPECT_TRUE(manager_->FindObjectsOfType(PORTAL_1).empty());
    EXPECT_TRUE(manager_->FindObjectsOfType(PORTAL_2).empty());
}

TEST_F(TeleportTest, NomzoEntersAPortalOnceUntilItsPassageIsOver) {
    UseTeleportMaze({{T(1, 1), T(4, 7)}});
    Portal* entry = PortalOn(T(1, 1), PORTAL_1);
    ASSERT_NE(entry, nullptr);
    // Entering goes through the tile, which has to pass the contact on to the portal lying on it.
    stageMaze_->GetTile(T(1, 1))->OnNomzoEnteredMe();
    EXPECT_EQ(nomzo_->eUsingPortalState(), ETeleportState::ENTER);
    EXPECT_EQ(nomzo_->nPortalTargetTile(), T(4, 7));
    EXPECT_FLOAT_EQ(nomzo_->fUsingPortalRemainingTime(),
                    GameplayDataManager::Current()
                        ? GameplayDataManager::Current()->GetNomzoUsingPortalTotalTime()
                        : 0.0f);
    EXPECT_EQ(nomzo_->transform().position().xy(), entry->position());
    // Arriving at the other end mid-passage does not send it back.
    nomzo_->SetEUsingPortalState(ETeleportState::EXIT);
    stageMaze_->GetTile(T(4, 7))->OnNomzoEnteredMe();
    EXPECT_EQ(nomzo_->eUsingPortalState(), ETeleportState::EXIT);
    EXPECT_EQ(nomzo_->nPortalTargetTile(), T(4, 7));
    EXPECT_FALSE(entry->markedToDestroy());
}

// The vortices are added by hand on tiles 10 and 43. With just two of them, the target of a ghost
// entering one is certain to be the other.
TEST_F(TeleportTest, AGhostInAVortexGoesToAnotherOneAndOnlyWhenFree) {
    UseTeleportMaze({});
    manager_->AddInteractiveObject(VORTEX, T(1, 1));
    manager_->AddInteractiveObject(VORTEX, T(4, 7));
    kiln::GameObject* g = kiln::GameObject::Create("Ghost");
    Ghost* ghost = g->AddComponent<Ghost>();
    GhostData data;
    data.m_eGhostId = EGhostID::SOLLO;
    ghost->Init(data, 1);
    // Placed one tile to the side first, so the next SetPosition is a real change from tile 11 to
    // the vortex on tile 10.
    ghost->SetPosition(stageMaze_->GetTile(T(1, 2))->tileCenterPosition());

    // Stepping onto the vortex tile starts the passage to the other vortex.
    ghost->SetPosition(stageMaze_->GetTile(T(1, 1))->tileCenterPosition());
    EXPECT_EQ(ghost->eUsingVortexState(), ETeleportState::ENTER);
    EXPECT_EQ(ghost->rms().m_nVortexTargetTile, T(4, 7));

    // In a passage already, or dead: no effect.
    ghost->SetUsingVortex(ETeleportState::EXIT, 0.2f, T(4, 7));
    stageMaze_->GetTile(T(4, 7))->OnGhostEnteredMe(ghost);
    EXPECT_EQ(ghost->eUsingVortexState(), ETeleportState::EXIT);
    // The passage is cleared first, so that being dead is the only reason left for the vortex to
    // refuse the ghost.
    ghost->SetUsingVortex(ETeleportState::NONE, 0.0f, -1);
    ghost->rms().m_crtState = Ghost::EState::DEAD;
    stageMaze_->GetTile(T(4, 7))->OnGhostEnteredMe(ghost);
    EXPECT_EQ(ghost->eUsingVortexState(), ETeleportState::NONE);
    // Nomzo passes over a vortex.
    stageMaze_->GetTile(T(1, 1))->OnNomzoEnteredMe();
    EXPECT_EQ(nomzo_->eUsingPortalState(), ETeleportState::NONE);
}

// With no other vortex to choose, the target is the ghost's own tile, 28. The passage still
// starts, so the ghost goes through ENTER like any other.
TEST_F(TeleportTest, ALoneVortexKeepsItsGhostOnItsTile) {
    UseTeleportMaze({});
    Vortex* vortex = dynamic_cast<Vortex*>(manager_->AddInteractiveObject(VORTEX, T(3, 1)));
    ASSERT_NE(vortex, nullptr);
    Ghost* ghost = kiln::GameObject::Create("Ghost")->AddComponent<Ghost>();
    GhostData data;
    data.m_eGhostId = EGhostID::KEMMO;
    ghost->Init(data, 2);
    // This first placement is already on the vortex tile and is enough to start the passage; no
    // earlier position is needed.
    ghost->SetPosition(stageMaze_->GetTile(T(3, 1))->tileCenterPosition());
    EXPECT_EQ(ghost->eUsingVortexState(), ETeleportState::ENTER);
    EXPECT_EQ(ghost->rms().m_nVortexTargetTile, T(3, 1));
}

TEST_F(TeleportTest, PortalsAndVorticesResumeWithTheirLinks) {
    UseTeleportMaze({{T(1, 1), T(4, 7)}, {T(1, 7), T(4, 1)}});
    manager_->AddInteractiveObject(VORTEX, T(1, 3));
    manager_->AddInteractiveObject(VORTEX, T(4, 5));
    // Held by value, so the saved data doesn't depend on the objects of the round it came from.
    const InteractiveManagerRMSData saved = manager_->PrepareForSave();

    // The new round doesn't call CreateInteractiveObjects, so the portals and vortices found below
    // can only come from the save.
    NewRound();
    manager_->LoadFromSave(saved);
    ASSERT_NE(PortalOn(T(4, 1), PORTAL_2), nullptr);
    EXPECT_EQ(PortalOn(T(4, 1), PORTAL_2)->currentTargetTileIDX(), T(1, 7));
    EXPECT_EQ(PortalOn(T(1, 1), PORTAL_1)->currentTargetTileIDX(), T(4, 7));
    EXPECT_TRUE(stageMaze_->GetTile(T(4, 7))->HasContentOfType(PORTAL_1));
    // The vortex tiles are filed again, so a ghost still finds the other one.
    EXPECT_EQ(manager_->m_vortexTilesList.size(), 2u);
    // From tile 12 the only other vortex is on 41. The answer depends on the manager's tile list,
    // which the load has to fill again.
    EXPECT_EQ(manager_->GetVortexTargetTileID(T(1, 3)), T(4, 5));
}

}  // namespace
}  // namespace nomzo::testing
