#pragma once
// A small maze, a stage maze built from it and a Nomzo on a real engine, for
// the character's unit tests. The maze (7 x 5, '#' wall):
//
//   row 0   #######
//   row 1   .......   a tunnel at both ends
//   row 2   ..#.###   (2,0) opens a tunnel to the left as well
//   row 3   #...###   (3,3) is a dead end to the right
//   row 4   #######
//
// Tile (row, column) has its centre at (column + 0.5, 4.5 - row).
#include <memory>
#include <string>
#include <vector>

#include "game/actors/ghosts/testing/ghost_test_fixture.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/nomzo_round.h"
#include "game/actors/nomzo/nomzo_state_moving.h"
#include "game/actors/nomzo/nomzo_types_registration.h"
#include "game/core/testing/core_test_fixture.h"
#include "game/round/hud/gameplay_input.h"
#include "game/round/logics.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "kiln/core/game_object.h"
#include "kiln/render/texture.h"

namespace nomzo::testing {

// The fixture maze with Nomzo starting on (1,1) heading right.
inline std::shared_ptr<StageMazeData> MakeFixtureMaze(const std::vector<std::string>& rows) {
    auto maze = MazeFromText(rows);
    maze->m_szName = "nomzo_fixture";
    maze->m_pNomzo.m_nRowPosition = 1;
    maze->m_pNomzo.m_nColumnPosition = 1;
    maze->m_pNomzo.m_eStartDirection = EDirectionVector2Type::RIGHT;
    return maze;
}

inline const std::vector<std::string> kFixtureRows{
    "#######", ".......", "..#.###", "#...###", "#######",
};

class NomzoTest : public CoreTest {
protected:
    using Input = GameplayInput::InputTypes;
    using State = NomzoStatesManager::EStateTypes;

    NomzoTest() {
        RegisterNomzoTypes();
        mazeData_ = MakeFixtureMaze(kFixtureRows);
        kiln::GameObject* mazeObject = kiln::GameObject::Create("StageMaze");
        maze_ = mazeObject->AddComponent<StageMaze>();
        auto tiles = std::make_shared<GlobalTilesAssociationsData>();
        tiles->pTilesOriginalTexture_ = kiln::Texture::Create(4, 4, "nomzo_fixture_tiles");
        maze_->SetMazeSourceForTest(mazeData_, tiles, tuning_.tunnelLength);
        maze_->MyStart(false);
        kiln::GameObject* nomzoObject = kiln::GameObject::Create("Nomzo");
        kiln::GameObject* body = kiln::GameObject::Create("Body", &nomzoObject->transform());
        nomzo_ = nomzoObject->AddComponent<Nomzo>();
        nomzo_->m_pNomzoSpriteRenderer = body->AddComponent<kiln::SpriteRenderer>();
        tuning_.corneringOffsetFromCenter = 0.3f;
        tuning_.negativeDelaySpeedNormalMultiplicator = 0.5f;
        Install();
    }
    ~NomzoTest() override {
        NomzoRound::ResetForTests();
        Logics::ResetStaticsForTests();
    }

    void Install() {
        NomzoRound::Fixture fixture;
        fixture.maze = maze_;
        fixture.nomzo = nomzo_;
        fixture.tuning = tuning_;
        fixture.skin = skin_.get();
        fixture.globals = &globals_;
        NomzoRound::SetFixtureForTests(fixture);
    }

    // Starts the round: STARTING on the maze's start tile, then MOVING.
    void StartRound() {
        ASSERT_TRUE(maze_->isReady()) << maze_->preparationError();
        ASSERT_TRUE(nomzo_->MyStart());
        nomzo_->OnReadyToStart();
    }

    static kiln::Vec2 Centre(int row, int column) {
        return {static_cast<float>(column) + 0.5f, 4.5f - static_cast<float>(row)};
    }

    static Input InputFor(DirectionVector2 d) {
        if (d == DirectionVector2::left) return Input::SWIPE_LEFT;
        if (d == DirectionVector2::right) return Input::SWIPE_RIGHT;
        if (d == DirectionVector2::up) return Input::SWIPE_UP;
        return Input::SWIPE_DOWN;
    }

    // Puts the character at `pos` and starts it heading `direction`, as a
    // swipe kept during READY would.
    void PlaceMoving(kiln::Vec2 pos, DirectionVector2 direction) {
        ASSERT_TRUE(maze_->isReady()) << maze_->preparationError();
        ASSERT_TRUE(nomzo_->MyStart());
        nomzo_->SetPosition(pos);
        nomzo_->SetDirection(DirectionVector2::zero, false);
        nomzo_->SetCachedInput(static_cast<int>(InputFor(direction)));
        nomzo_->OnReadyToStart();
    }

    void Swipe(Input input) { nomzo_->On_InputDone(static_cast<int>(input)); }

    void Step(float h = 0.125f, int count = 1) {
        for (int i = 0; i < count; ++i) nomzo_->StepUpdate(h, h);
    }

    NomzoState_Moving& Moving() {
        return *static_cast<NomzoState_Moving*>(nomzo_->statesManager().GetState(State::MOVING));
    }

    NomzoTuning tuning_;
    GameplayGlobalsData globals_;
    std::shared_ptr<NomzoSkinData> skin_;
    std::shared_ptr<StageMazeData> mazeData_;
    StageMaze* maze_ = nullptr;
    Nomzo* nomzo_ = nullptr;
};

}  // namespace nomzo::testing
