/*
 * Answers the sound code's questions about the round by following the current round object to its
 * maze, character, ghosts or level rules. No pointer is kept between calls, so a round that ends
 * or is replaced leaves nothing stale behind. Each step is checked for null, and a missing part
 * gives false or 0. Installing the bridge hands over one object that holds no state.
 */
#include "game/round/round_audio_bridge.h"

#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/round_audio_access.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/interactive_object_type.h"
#include "game/round_model/model/round_access.h"

namespace nomzo {

namespace {

class LiveRoundAudioAccess final : public RoundAudioAccess {
public:
    // All four parts must exist, so a round object that is only partly set up does not count as
    // live. The other queries do not rely on this one and check what they need themselves.
    bool IsRoundLive() override {
        const Logics* logics = round_access::RoundObject();
        return logics != nullptr && logics->GetLevelManager() != nullptr &&
               logics->GetStageMaze() != nullptr && logics->GetNomzo() != nullptr &&
               logics->GetGhostsManager() != nullptr;
    }
    bool IsInCoffeebreak() override {
        const StageMaze* maze = Maze();
        return maze != nullptr && maze->IsInCoffeeBreak();
    }
    bool IsNomzoDyingOrEnded() override {
        const Nomzo* nomzo = GetNomzo();
        // Without a character the answer is false, so the lack of a round is not taken for a
        // death.
        if (nomzo == nullptr) return false;
        const auto state = nomzo->GetCurrentStateType();
        return state == ENomzoStateType::DYING || state == ENomzoStateType::END;
    }
    bool IsAnyGhostDead() override {
        const Logics* logics = round_access::RoundObject();
        const GhostsManager* ghosts = logics != nullptr ? logics->GetGhostsManager() : nullptr;
        return ghosts != nullptr && ghosts->IsAnyGhostDead();
    }
    bool IsBlueTimeOn() override {
        const LevelManager* level = CurrentLevelManager();
        return level != nullptr && level->IsBlueTimeOn();
    }
    int GetTotalNumOfPelletsToEat() override {
        const LevelManager* level = CurrentLevelManager();
        // 0 also stands for no level rules, so a caller working out the share eaten must check
        // this total before dividing by it.
        return level != nullptr ? level->totalNumOfPelletsToEat() : 0;
    }
    int GetCrtNumOfPelletsEaten() override {
        const LevelManager* level = CurrentLevelManager();
        return level != nullptr ? level->crtNumOfPelletsEaten() : 0;
    }
    bool NomzoCanEatGhosts(bool bDontCheckTeleportState) override {
        const Nomzo* nomzo = GetNomzo();
        return nomzo != nullptr && nomzo->CanEatGhosts(bDontCheckTeleportState);
    }
    bool HasTile(int cellId) override {
        const StageMaze* maze = Maze();
        // Negative ids, such as the -1 of a character outside the maze, are turned away before the
        // lookup.
        return maze != nullptr && cellId >= 0 && maze->GetTile(cellId) != nullptr;
    }
    bool TileHasContentOfType(int cellId, int eInteractiveObjectType) override {
        const StageMaze* maze = Maze();
        const StageMazeTile* tile =
            maze != nullptr && cellId >= 0 ? maze->GetTile(cellId) : nullptr;
        return tile != nullptr &&
               tile->HasContentOfType(static_cast<EInteractiveObjectType>(eInteractiveObjectType));
    }

private:
    static const StageMaze* Maze() {
        const Logics* logics = round_access::RoundObject();
        return logics != nullptr ? logics->GetStageMaze() : nullptr;
    }
    static const Nomzo* GetNomzo() {
        const Logics* logics = round_access::RoundObject();
        return logics != nullptr ? logics->GetNomzo() : nullptr;
    }
};

}  // namespace

void InstallRoundAudioBridge() {
    // A static object lives until the program ends, so the pointer handed over stays valid; a
    // repeated call installs the same object again.
    static LiveRoundAudioAccess access;
    RoundAudioAccess::Install(&access);
}

}  // namespace nomzo
