#pragma once
// The hazards fixture (a real engine, a text maze, a round object with the
// object pool, the maze-object manager, the ghosts and the level rules) with
// the themed characters' templates, tuning a test sets, and more maze
// letters. On top of those of maze_objects_test_fixture.h:
//   'W' a standing wall (QUILLO_WALL_FIXED), 'w' a broken wall
//   (QUILLO_WALL_DESTROYED), 'b' Bruto, 'j' Jomo, 'v' a vortex; more through
//   `extraKinds` of UseThemedRound (a letter's kinds on a road tile).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/actors/nomzo/nomzo.h"
#include "game/maze_objects/testing/fire_test_fixture.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/themed_family.h"
#include "game/themed/themed_round_context.h"
#include "game/themed/themed_types.h"
#include "kiln/data/record.h"

namespace nomzo {
struct GameplayGlobalsData;
}

namespace nomzo::testing {

using ThemedLetters = std::map<char, std::vector<EInteractiveObjectType>>;

inline const ThemedLetters& FamilyLetters() {
    using enum EInteractiveObjectType;
    static const ThemedLetters letters{{'W', {QUILLO_WALL_FIXED}},
                                       {'w', {QUILLO_WALL_DESTROYED}},
                                       {'b', {QUILLO_BRUTO}},
                                       {'j', {QUILLO_JOMO}},
                                       {'v', {VORTEX}}};
    return letters;
}

class ThemedTest : public HazardsTest {
protected:
    ThemedTest() {
        RegisterThemedTypes();
        ThemedRoundContext::ResetForTests();
        themed::SetGlobalsForTests(&globals_);
        for (const auto& entry :
             std::filesystem::directory_iterator(ContentDir() / "templates" / "themed")) {
            auto prefab = kiln::Template::Load(entry.path());
            EXPECT_TRUE(prefab) << (prefab ? "" : prefab.error().Describe());
            if (!prefab) continue;
            kiln::AssetDatabase::Main().Add<kiln::Template>(*prefab);
            shipped_.push_back(*prefab);
        }
    }
    ~ThemedTest() override {
        themed::SetGlobalsForTests(nullptr);
        ThemedRoundContext::ResetForTests();
    }

    // The text maze with the family's letters and `extraKinds`, its tiles
    // road (walkable in the data) under every letter; the objects are made
    // as a round start makes them.
    void UseThemedRound(const std::vector<std::string>& rows,
                        const ThemedLetters& extraKinds = {}) {
        ThemedLetters letters = FamilyLetters();
        letters.insert(extraKinds.begin(), extraKinds.end());
        std::vector<std::string> plain = rows;
        for (std::string& row : plain) {
            for (char& c : row) {
                if (letters.count(c)) c = ' ';
            }
        }
        UseRound(plain);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            for (int col = 0; col < static_cast<int>(rows[static_cast<std::size_t>(row)].size());
                 ++col) {
                const auto it = letters.find(
                    rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
                if (it == letters.end()) continue;
                auto& kinds = maze_->m_arrTilesData[static_cast<std::size_t>(Tile(row, col))]
                                  .m_arrInteractiveObjects;
                kinds.insert(kinds.end(), it->second.begin(), it->second.end());
            }
        }
        // The run-time tiles read their start lists from the data: build
        // them again now that the lists are complete.
        NewRound();
        LinkRound();
        manager_->CreateInteractiveObjects();
    }

    // The round's tile type (the copy walls write), and the loaded maze's.
    ETileType RoundTileType(int row, int col) const {
        return stageMaze_->GetTileType(Tile(row, col));
    }
    ETileType LoadedTileType(int row, int col) const {
        return maze_->m_arrTilesData[static_cast<std::size_t>(Tile(row, col))].m_eTileType;
    }

    // A Nomzo on the centre of (row, col), linked to the round with the rest.
    Nomzo* AddNomzo(int row, int col) {
        Nomzo* nomzo = kiln::GameObject::Create("Nomzo")->AddComponent<Nomzo>();
        PlaceNomzo(*nomzo, row, col);
        round_access::Links links;
        links.maze = stageMaze_;
        links.pool = pool_;
        links.objects = manager_;
        links.ghosts = ghosts_;
        links.level = level_;
        links.rules = level_;
        links.nomzo = nomzo;
        links.mazeData = maze_;
        round_access::SetLinksForTests(links);
        return nomzo;
    }
    // A row below 0 puts Nomzo off the grid (cell -1), where it stands.
    void PlaceNomzo(Nomzo& nomzo, int row, int col) {
        nomzo.SetCrtCellId(row < 0 ? -1 : Tile(row, col));
        if (row < 0) return;
        const kiln::Vec2 at = Centre(row, col);
        nomzo.transform().SetPosition({at.x, at.y, 0.0f});
    }

    // The saved record of every object, as the round save stores them.
    std::vector<kiln::Json> Records() {
        std::vector<kiln::Json> out;
        for (const InteractiveObjectRMSData& r :
             manager_->PrepareForSave().m_arrInteractiveObjectRMSData) {
            out.push_back(kiln::ToJson(r));
        }
        return out;
    }

    // The first object of a kind, cast to its class.
    template <typename T>
    T* First(EInteractiveObjectType kind) const {
        for (InteractiveObject* o : manager_->m_interactiveObjectsList) {
            if (o->type() == kind && !o->markedToDestroy()) return dynamic_cast<T*>(o);
        }
        return nullptr;
    }

    // The whole record, with the test's themed tuning, for the tests that
    // hand the record on (they include its header).
    template <typename Whole = GameplayGlobalsData>
    Whole WholeGlobals() const {
        Whole whole;
        static_cast<GameplayGlobalsThemedData&>(whole) = globals_;
        return whole;
    }

    GameplayGlobalsThemedData globals_;
};

}  // namespace nomzo::testing
