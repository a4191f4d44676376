#pragma once
// A real engine with a small maze drawn from text, a round object holding an
// object pool and the maze-object manager, and the shipped maze-object
// templates and art, for the maze objects' unit tests. Each text row is a
// maze row (row 0 at the top):
//   '#' wall, '.' pellet, 'o' power pellet, 'f' fat pellet, 's' fast pellet,
//   ' ' empty road, 'H' hiding place, 'B' speed bump, 'S' high-speed tile,
//   'U' no entry moving up, 'N' no turn while straight is open, 'd' the nest
//   door's left half and 'D' its right half (empty road tiles listing
//   NEST_DOOR, as shipped mazes do).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/data/editor_data_asset.h"
#include "game/core/game_types.h"
#include "game/core/objects/object_pool_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "kiln/anim/animation_assets.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/time.h"
#include "kiln/data/asset.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/texture.h"
#include "kiln/services/random.h"

namespace nomzo::testing {

inline std::shared_ptr<StageMazeData> ObjectsMazeFromText(const std::vector<std::string>& rows) {
    using enum EInteractiveObjectType;
    auto maze = std::make_shared<StageMazeData>();
    maze->m_szName = "objects_fixture";
    maze->m_nHeight = static_cast<int>(rows.size());
    maze->m_nWidth = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (int row = 0; row < maze->m_nHeight; ++row) {
        for (int col = 0; col < maze->m_nWidth; ++col) {
            const char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            TileData tile;
            tile.m_eTileType = c == '#' ? ETileType::BLOCKER : ETileType::WALKABLE;
            auto& kinds = tile.m_arrInteractiveObjects;
            switch (c) {
                case '.':
                    kinds.push_back(PELLET);
                    break;
                case 'o':
                    kinds.push_back(POWER_PELLET);
                    break;
                case 'f':
                    kinds.push_back(FAT_PELLET);
                    break;
                case 's':
                    kinds.push_back(FAST_PELLET);
                    break;
                case 'H':
                    kinds.push_back(HIDING_PLACE);
                    break;
                case 'B':
                    kinds.push_back(SPEED_BUMP);
                    break;
                case 'S':
                    kinds.push_back(SPEED_HIGH);
                    break;
                case 'U':
                    kinds.push_back(GHOST_MOVE__NO_TURN__UP);
                    break;
                case 'N':
                    kinds.push_back(GHOST_MOVE__NO_TURN_STRAIGHT);
                    break;
                case 'd':
                    maze->m_pNestDoorLeft.m_nRowPosition = row;
                    maze->m_pNestDoorLeft.m_nColumnPosition = col;
                    kinds.push_back(NEST_DOOR);
                    break;
                case 'D':
                    kinds.push_back(NEST_DOOR);
                    break;
                default:
                    break;
            }
            maze->m_arrTilesData.push_back(tile);
        }
    }
    return maze;
}

class MazeObjectsTest : public ::testing::Test {
protected:
    MazeObjectsTest() : engine_(std::make_unique<kiln::ManualFrameClock>()) {
        kiln::RegisterEngineTypes();
        RegisterGameTypes();
        RegisterMazeObjectsTypes();
        InteractiveManager::ResetInstance();
        round_access::ResetLinksForTests();
        kiln::Random::SeedAll(11);
        static const int artProvider =
            kiln::AddRenderAssetProvider(kiln::AssetDatabase::Main(), ContentDir() / "art");
        (void)artProvider;
        // The templates name their animations documents.
        static const int dataProvider =
            AddEditorDataFolderProvider(kiln::AssetDatabase::Main(), ContentDir() / "data");
        (void)dataProvider;
        // and their animators' controllers (the reward drop's rise).
        static const int animProvider =
            kiln::AddAnimationFolderProvider(kiln::AssetDatabase::Main(), ContentDir() / "anim");
        (void)animProvider;
        for (const auto& entry :
             std::filesystem::directory_iterator(ContentDir() / "templates" / "maze_objects")) {
            auto prefab = kiln::Template::Load(entry.path());
            EXPECT_TRUE(prefab) << (prefab ? "" : prefab.error().Describe());
            if (!prefab) continue;
            kiln::AssetDatabase::Main().Add<kiln::Template>(*prefab);
            shipped_.push_back(*prefab);
        }
        table_ = LoadData(ContentDir() / "data" / "InteractiveObjectsAssocList.json");
    }

    ~MazeObjectsTest() override {
        round_access::ResetLinksForTests();
        InteractiveManager::ResetInstance();
        for (const auto& prefab : added_) {
            kiln::AssetDatabase::Main().Remove(prefab->name(), typeid(kiln::Template));
        }
    }

    static std::filesystem::path ContentDir() {
        return std::filesystem::path(NOMZO_SOURCE_DIR) / "content";
    }

    static std::shared_ptr<EditorData> LoadData(const std::filesystem::path& file) {
        auto data = LoadEditorData(file);
        EXPECT_TRUE(data) << data.error().Describe();
        return data.value_or(nullptr);
    }
    static std::shared_ptr<EditorData> DataFromText(const std::string& name,
                                                    const std::string& text) {
        auto data = ParseEditorData(name, text, name);
        EXPECT_TRUE(data) << data.error().Describe();
        return data.value_or(nullptr);
    }

    // A template of test's own, added to the main database for this test.
    void AddTemplate(const std::string& name, const std::string& text) {
        auto prefab = kiln::Template::Parse(name, text, name);
        ASSERT_TRUE(prefab) << prefab.error().Describe();
        kiln::AssetDatabase::Main().Add<kiln::Template>(*prefab);
        added_.push_back(*prefab);
    }

    // Builds the maze and a fresh round object (pool + manager) on it.
    void UseMaze(const std::vector<std::string>& rows) {
        maze_ = ObjectsMazeFromText(rows);
        mazeObject_ = kiln::GameObject::Create("maze");
        stageMaze_ = mazeObject_->AddComponent<StageMaze>();
        auto tiles = std::make_shared<GlobalTilesAssociationsData>();
        tiles->pTilesOriginalTexture_ = kiln::Texture::Create(4, 4, "objects_fixture_tiles");
        stageMaze_->SetMazeSourceForTest(maze_, tiles, 2.0f);
        NewRound();
    }

    // A new round object on the same maze, with fresh tiles, as a resumed
    // round gets.
    void NewRound() {
        stageMaze_->MyStart(false);
        round_ = kiln::GameObject::Create("round");
        pool_ = round_->AddComponent<ObjectPoolManager>();
        manager_ = round_->AddComponent<InteractiveManager>();
        manager_->m_pInteractiveObjectsAssocList = table_;
        round_access::Links links;
        links.maze = stageMaze_;
        links.pool = pool_;
        links.objects = manager_;
        links.mazeData = maze_;
        round_access::SetLinksForTests(links);
    }

    void Step(int steps = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < steps; ++i) manager_->StepUpdate(dt, dt);
    }

    int Tile(int row, int col) const { return maze_->GetTileIdx(row, col); }

    InteractiveObject* ObjectOn(int tile, EInteractiveObjectType kind) const {
        for (InteractiveObject* o : manager_->m_interactiveObjectsList) {
            if (o->parentMapCellId() == tile && o->type() == kind) return o;
        }
        return nullptr;
    }

    kiln::Engine engine_;
    std::vector<std::shared_ptr<kiln::Template>> shipped_;
    std::vector<std::shared_ptr<kiln::Template>> added_;
    std::shared_ptr<EditorData> table_;
    std::shared_ptr<StageMazeData> maze_;
    kiln::GameObject* mazeObject_ = nullptr;
    StageMaze* stageMaze_ = nullptr;
    kiln::GameObject* round_ = nullptr;
    ObjectPoolManager* pool_ = nullptr;
    InteractiveManager* manager_ = nullptr;
};

}  // namespace nomzo::testing
