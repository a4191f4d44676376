#pragma once
// The maze-objects fixture with what the hazards and the hat objects act on:
// real ghosts on the fixture maze (a ghosts manager on the round object),
// a live round object with its level manager, so kills are scored, and the
// hats' level data a test chooses.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_move_states.h"
#include "game/actors/ghosts/ghost_personalities.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/maze_objects/testing/maze_objects_test_fixture.h"
#include "game/progression/hats_globals_data.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round/round_registration.h"
#include "game/round_model/model/round_access.h"

namespace nomzo::testing {

// Two corridors joined at both ends; row 1 and row 3 are the long straights.
inline const std::vector<std::string> kCorridors{
    "#########",  // 0
    "#       #",  // 1
    "# ##### #",  // 2
    "#       #",  // 3
    "#########",  // 4
};

class HazardsTest : public MazeObjectsTest {
protected:
    HazardsTest() {
        RegisterGhostTypes();
        RegisterRoundTypes();
        GhostTuning::ResetForTests();
        GhostTuning::Get().speedFrightened = 4.0f;
        GhostsManager::ResetInstance();
        Logics::ResetStaticsForTests();
        keptSelectedHat_ = HatsGlobalsData::s_selectedHat;
        HatsGlobalsData::s_selectedHat = [] {
            return round_access::RoundRecord().eSelectedHatType;
        };
    }
    ~HazardsTest() override {
        HatsGlobalsData::s_selectedHat = keptSelectedHat_;
        HatsGlobalsData::SetForTests(nullptr);
        LogicsManager::ResetForTests();
        Logics::ResetStaticsForTests();
        GhostsManager::ResetInstance();
        GhostTuning::ResetForTests();
        StageMaze::ResetTextureCache();
    }

    // The maze and a round object holding the pool, the maze objects, the
    // ghosts and the level rules, all linked as the live round.
    void UseRound(const std::vector<std::string>& rows) {
        UseMaze(rows);
        LinkRound();
    }

    // After NewRound (a resumed round's fresh objects), links the rest again.
    void LinkRound() {
        ghosts_ = round_->AddComponent<GhostsManager>();
        logics_ = round_->AddComponent<Logics>();
        level_ = round_->AddComponent<LevelManager>();
        logics_->pLevelManager = level_;
        logics_->pGhostsManager = ghosts_;
        if (!launcher_)
            launcher_ = kiln::GameObject::Create("Launcher")->AddComponent<LogicsManager>();
        launcher_->SetLogicsForTests(logics_);
        round_access::Links links;
        links.maze = stageMaze_;
        links.pool = pool_;
        links.objects = manager_;
        links.ghosts = ghosts_;
        links.level = level_;
        links.rules = level_;
        links.mazeData = maze_;
        round_access::SetLinksForTests(links);
    }

    // A ghost in the maze on the centre of (row, col), heading left.
    Ghost* GhostAt(EGhostID id, int row, int col) {
        GhostData data;
        data.m_eGhostId = id;
        data.m_bEnable = true;
        if (!ghostTemplate_) {
            auto prefab = kiln::Template::Parse(
                "ghost", R"({"objects": [{"name": "Ghost", "components": [{"type": "Ghost"}]}]})",
                "ghost");
            EXPECT_TRUE(prefab);
            if (!prefab) return nullptr;
            ghostTemplate_ = *prefab;
        }
        Ghost* ghost = ghosts_->CreateGhost(data, ghostTemplate_.get());
        if (!ghost) return nullptr;
        MoveGhost(*ghost, row, col);
        return ghost;
    }

    void MoveGhost(Ghost& ghost, int row, int col) {
        const kiln::Vec2 at = maze_->GetTileCenter(row, col);
        ghost.SetCurrentMovingState(Ghost::EMovingStateTypes::IN_MAZE, true);
        ghost.SetPosition(at);
        ghost.SetDirection(DirectionVector2::left);
        ghost.SetTargetPoint(at);
    }

    // One fixed step of the maze objects and then the ghosts, as the level does.
    void StepAll(int steps = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < steps; ++i) {
            manager_->StepUpdate(dt, dt);
            ghosts_->StepUpdate(dt, dt);
        }
    }

    kiln::Vec2 Centre(int row, int col) const { return maze_->GetTileCenter(row, col); }

    // Makes `hat` the round's selected hat, with one level of data.
    void UseHat(EHatType hat, nlohmann::json level) {
        auto hats = std::make_unique<HatsGlobalsData>();
        HatData entry;
        entry.m_eHatType = hat;
        entry.m_HatLevelDataList = {std::move(level)};
        hats->m_arrHatDataList = {entry};
        HatsGlobalsData::SetForTests(hats.get());
        hats_ = std::move(hats);
        round_access::RoundRecord().eSelectedHatType = hat;
    }

    // Saves the round's objects, makes a fresh round object on the same maze
    // and restores them into it, as a resumed round does.
    void SaveAndResume() {
        const kiln::Json stored = kiln::ToJson(manager_->PrepareForSave());
        InteractiveManagerRMSData back;
        kiln::FromJson(stored, back);
        NewRound();
        LinkRound();
        manager_->LoadFromSave(back);
    }

    int Score() const { return round_access::RoundRecord().nTotalScoreWithoutBonuses; }

    GhostsManager* ghosts_ = nullptr;
    Logics* logics_ = nullptr;
    LevelManager* level_ = nullptr;
    LogicsManager* launcher_ = nullptr;
    std::shared_ptr<kiln::Template> ghostTemplate_;
    std::unique_ptr<HatsGlobalsData> hats_;
    EHatType (*keptSelectedHat_)() = nullptr;
};

}  // namespace nomzo::testing
