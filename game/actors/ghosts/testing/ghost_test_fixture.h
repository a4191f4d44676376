#pragma once
// A real engine with a small maze drawn from text, and ghosts built on it,
// for the ghosts' unit tests. Each text row is a maze row (row 0 at the top):
//   '#' wall, '.' road, 'H' hiding place, 'N' no turn while straight is open,
//   'L'/'R'/'U'/'D' no entry moving left/right/up/down, 'd' one
//   half of the nest door (a wall; the first 'd' is the left half).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_move_states.h"
#include "game/actors/ghosts/ghost_personalities.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/core/game_types.h"
#include "game/round_model/maze/stage_maze.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/time.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"
#include "kiln/render/texture.h"
#include "kiln/services/random.h"

namespace nomzo::testing {

inline std::shared_ptr<StageMazeData> MazeFromText(const std::vector<std::string>& rows) {
    auto maze = std::make_shared<StageMazeData>();
    maze->m_szName = "ghost_fixture";
    maze->m_nHeight = static_cast<int>(rows.size());
    maze->m_nWidth = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    bool doorFound = false;
    for (int row = 0; row < maze->m_nHeight; ++row) {
        for (int col = 0; col < maze->m_nWidth; ++col) {
            const char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            TileData tile;
            tile.m_eTileType = c == '#' ? ETileType::BLOCKER : ETileType::WALKABLE;
            switch (c) {
                case 'H':
                    tile.m_arrInteractiveObjects.push_back(EInteractiveObjectType::HIDING_PLACE);
                    break;
                case 'N':
                    tile.m_arrInteractiveObjects.push_back(
                        EInteractiveObjectType::GHOST_MOVE__NO_TURN_STRAIGHT);
                    break;
                case 'L':
                    tile.m_arrInteractiveObjects.push_back(
                        EInteractiveObjectType::GHOST_MOVE__NO_TURN__LEFT);
                    break;
                case 'R':
                    tile.m_arrInteractiveObjects.push_back(
                        EInteractiveObjectType::GHOST_MOVE__NO_TURN__RIGHT);
                    break;
                case 'U':
                    tile.m_arrInteractiveObjects.push_back(
                        EInteractiveObjectType::GHOST_MOVE__NO_TURN__UP);
                    break;
                case 'D':
                    tile.m_arrInteractiveObjects.push_back(
                        EInteractiveObjectType::GHOST_MOVE__NO_TURN__DOWN);
                    break;
                case 'd':
                    tile.m_eTileType = ETileType::BLOCKER;
                    if (!doorFound) {
                        maze->m_pNestDoorLeft.m_nRowPosition = row;
                        maze->m_pNestDoorLeft.m_nColumnPosition = col;
                        doorFound = true;
                    }
                    break;
                default:
                    break;
            }
            maze->m_arrTilesData.push_back(tile);
        }
    }
    return maze;
}

// A maze of the usual shape: roads around a walled nest whose door is on
// row 4 (columns 6 and 7), with the road above it on row 3.
inline std::vector<std::string> NestMazeRows() {
    return {
        "##############",  // 0
        "#............#",  // 1
        "#.##.####.##.#",  // 2
        "#............#",  // 3
        "#.#.##dd##.#.#",  // 4 the door: columns 6 and 7
        "#.#.######.#.#",  // 5
        "#...######...#",  // 6
        "#.#.######.#.#",  // 7
        "#............#",  // 8
        "##############",  // 9
    };
}

class GhostTest : public ::testing::Test {
protected:
    GhostTest() : engine_(std::make_unique<kiln::ManualFrameClock>()) {
        kiln::RegisterEngineTypes();
        RegisterGameTypes();
        RegisterGhostTypes();
        GhostTuning::ResetForTests();
        GhostsManager::ResetInstance();
        kiln::Random::SeedAll(7);
    }
    ~GhostTest() override {
        StageMaze::ResetTextureCache();
        GhostsManager::ResetInstance();
        GhostTuning::ResetForTests();
    }

    void UseMaze(const std::vector<std::string>& rows) {
        maze_ = MazeFromText(rows);
        if (!mazeObject_) {
            mazeObject_ = kiln::GameObject::Create("maze");
            stageMaze_ = mazeObject_->AddComponent<StageMaze>();
        }
        auto tiles = std::make_shared<GlobalTilesAssociationsData>();
        tiles->pTilesOriginalTexture_ = kiln::Texture::Create(4, 4, "ghost_fixture_tiles");
        stageMaze_->SetMazeSourceForTest(maze_, tiles, 2.0f);
        stageMaze_->MyStart(false);
    }

    GhostsManager& Manager() {
        if (!managerObject_) {
            managerObject_ = kiln::GameObject::Create("round");
            manager_ = managerObject_->AddComponent<GhostsManager>();
        }
        return *manager_;
    }

    // A ghost of class T made from a template, as the round makes them.
    template <typename T>
    T* MakeGhost(EGhostID id, EDirectionVector2Type startDirection = EDirectionVector2Type::LEFT) {
        GhostData data;
        data.m_eGhostId = id;
        data.m_bEnable = true;
        data.m_eStartDirection = startDirection;
        auto prefab =
            kiln::Template::Parse("ghost",
                                  R"({"objects": [{"name": "Ghost", "components": [{"type": ")" +
                                      TypeName<T>() + R"("}]}]})",
                                  "ghost");
        EXPECT_TRUE(prefab) << (prefab ? std::string() : prefab.error().Describe());
        if (!prefab) return nullptr;
        templates_.push_back(*prefab);
        return static_cast<T*>(Manager().CreateGhost(data, prefab->get()));
    }

    template <typename T>
    static std::string TypeName() {
        if constexpr (std::is_same_v<T, GhostDravo>) return "GhostDravo";
        if constexpr (std::is_same_v<T, GhostSollo>) return "GhostSollo";
        if constexpr (std::is_same_v<T, GhostKemmo>) return "GhostKemmo";
        if constexpr (std::is_same_v<T, GhostCorlet>) return "GhostCorlet";
        return "Ghost";
    }

    // The centre of a tile given by row and column.
    kiln::Vec2 Centre(int row, int col) const { return maze_->GetTileCenter(row, col); }
    int Tile(int row, int col) const { return maze_->GetTileIdx(row, col); }

    // Puts a ghost in the maze on a tile centre, heading `dir`.
    static void PlaceInMaze(Ghost& ghost, kiln::Vec2 at, DirectionVector2 dir) {
        ghost.SetCurrentMovingState(Ghost::EMovingStateTypes::IN_MAZE, true);
        ghost.SetPosition(at);
        ghost.SetDirection(dir);
        ghost.SetTargetPoint(at);
    }

    static GhostMoveState_InMaze& InMaze(Ghost& ghost) {
        return *static_cast<GhostMoveState_InMaze*>(
            ghost.GetMovingState(Ghost::EMovingStateTypes::IN_MAZE));
    }

    kiln::Engine engine_;
    std::shared_ptr<StageMazeData> maze_;
    kiln::GameObject* mazeObject_ = nullptr;
    StageMaze* stageMaze_ = nullptr;
    kiln::GameObject* managerObject_ = nullptr;
    GhostsManager* manager_ = nullptr;
    std::vector<std::shared_ptr<kiln::Template>> templates_;
};

}  // namespace nomzo::testing
