/*
 * Finds the parts of the running round for code that holds no pointers to them. Links set by a
 * test come first, one by one, and an empty link falls back to the current Logics; with neither,
 * the result is null and the caller must check it. Gameplay data has no such link and comes from
 * GameplayDataManager::Current(). The small helpers at the end build on these lookups and give
 * null or a default value when the round or its data is absent.
 */
#include "game/maze_objects/round_access.h"

#include <utility>

#include "game/round/data/gameplay_data_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round/maze/stage_maze.h"

namespace nomzo::round_access {

namespace {

// One set for the whole program, made on first use. It stays in force until it is replaced or
// reset.
Links& TestLinks() {
    static Links links;
    return links;
}

}  // namespace

// Replaces the whole set, not just the links that are filled in: a link left empty here loses its
// earlier value and falls back to Logics.
void SetLinksForTests(Links links) {
    TestLinks() = std::move(links);
}

void ResetLinksForTests() {
    TestLinks() = Links{};
}

Logics* GetLogics() {
    return CurrentLogics();
}

StageMaze* Maze() {
    // The link is asked again on every call, so the fallback applies as soon as it gives null.
    if (StageMaze* maze = TestLinks().maze.Get()) return maze;
    Logics* logics = GetLogics();
    return logics ? logics->GetStageMaze() : nullptr;
}

// Tries three sources in order: the data of the maze in use, the test's own data, then the current
// gameplay data. A maze that has data wins even over a mazeData link, so that link matters only
// when there is no maze or its data is null.
const StageMazeData* MazeData() {
    if (StageMaze* maze = Maze()) {
        if (const StageMazeData* data = maze->mazeData()) return data;
    }
    if (TestLinks().mazeData) return TestLinks().mazeData.get();
    GameplayDataManager* data = Data();
    return data ? data->GetStageMazeData() : nullptr;
}

ObjectPoolManager* Pool() {
    if (ObjectPoolManager* pool = TestLinks().pool.Get()) return pool;
    Logics* logics = GetLogics();
    return logics ? logics->GetObjectPoolManager() : nullptr;
}

InteractiveManager* Objects() {
    if (InteractiveManager* objects = TestLinks().objects.Get()) return objects;
    Logics* logics = GetLogics();
    return logics ? logics->GetInteractiveManager() : nullptr;
}

Nomzo* GetNomzo() {
    if (Nomzo* nomzo = TestLinks().nomzo.Get()) return nomzo;
    Logics* logics = GetLogics();
    return logics ? logics->GetNomzo() : nullptr;
}

GhostsManager* Ghosts() {
    if (GhostsManager* ghosts = TestLinks().ghosts.Get()) return ghosts;
    Logics* logics = GetLogics();
    return logics ? logics->GetGhostsManager() : nullptr;
}

LevelManager* Level() {
    if (LevelManager* level = TestLinks().level.Get()) return level;
    Logics* logics = GetLogics();
    return logics ? logics->GetLevelManager() : nullptr;
}

RoundRules* Rules() {
    // Rules can be linked apart from the level manager, so a test may replace one and leave the
    // other to Logics.
    if (RoundRules* rules = TestLinks().rules) return rules;
    Logics* logics = GetLogics();
    return logics ? logics->GetRoundRules() : nullptr;
}

GameplayDataManager* Data() {
    return GameplayDataManager::Current();
}

StageMazeTile* Tile(int tileId) {
    // Lets callers pass -1 for "no tile", as an unlinked portal does, and get null. Ids past the
    // end of the maze are left to GetTile.
    if (tileId < 0) return nullptr;
    StageMaze* maze = Maze();
    return maze ? maze->GetTile(tileId) : nullptr;
}

int DrawOrder(EGamplayZOrderType layer, int offset) {
    return GameplayDataManager::GetDrawOrder(layer, offset);
}

// For callers that hold the layer as a number. The cast isn't range-checked, so the number must be
// a value of EGamplayZOrderType.
int DrawOrder(int layer, int offset) {
    return GameplayDataManager::GetDrawOrder(static_cast<EGamplayZOrderType>(layer), offset);
}

float AnimFramesTime() {
    GameplayDataManager* data = Data();
    // Without gameplay data the time is 0.5, not 0, so a caller still gets a usable length.
    return data ? data->GetNomzoAnimFramesTime() : 0.5f;
}

float TunnelLength() {
    GameplayDataManager* data = Data();
    // Falls back to a length of 2 when no gameplay data is loaded.
    return data ? data->GetTunnelLength() : 2.0f;
}

}  // namespace nomzo::round_access
