/*
 * Answers lookups of the running round's parts from one installed pointer, or from test links
 * where a test has set them. Getters for parts that can be linked try the link first and fall back
 * to the live round; the launcher, round object and save calls ask the live round alone. Gameplay
 * data comes from its own manager and the round record lives here, so neither depends on an
 * installed round.
 */
#include "game/round_model/model/round_access.h"

#include <cmath>
#include <utility>

#include "game/progression/saga_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_static_rms_data.h"

namespace nomzo::round_access {

namespace {

Links& TestLinks() {
    static Links links;
    return links;
}

constinit const LiveRound* s_liveRound = nullptr;
// Whether a test has put links in place: the getters run on every step of
// every actor, and without links they go straight to the live round.
constinit bool s_linked = false;

// The test's link of a field, or null without links.
template <typename T>
T* Linked(kiln::Handle<T> Links::*field) {
    // An unset link yields null here, which sends the getter on to the live round, so a test can
    // link a pool alone.
    return s_linked ? (TestLinks().*field).Get() : nullptr;
}

}  // namespace

// Only the address is kept: the installer must pass null before its object is destroyed, or the
// getters call through a dangling pointer.
void InstallLiveRound(const LiveRound* round) {
    s_liveRound = round;
}

const LiveRound* Live() {
    return s_liveRound;
}

void SetLinksForTests(Links links) {
    TestLinks() = std::move(links);
    s_linked = true;
}

// Emptying the fields matters as well as clearing the flag, since MazeData reads its linked data
// without testing the flag.
void ResetLinksForTests() {
    TestLinks() = Links{};
    s_linked = false;
}

LogicsManager* Launcher() {
    return s_liveRound ? s_liveRound->Launcher() : nullptr;
}

Logics* RoundObject() {
    return s_liveRound ? s_liveRound->RoundObject() : nullptr;
}

StageMaze* Maze() {
    if (StageMaze* maze = Linked(&Links::maze)) return maze;
    return s_liveRound ? s_liveRound->Maze() : nullptr;
}

// Looks in three places: the current maze's own data, then the linked data, then the gameplay data
// manager. A live maze that has data therefore wins over linked data when the test links no maze.
const StageMazeData* MazeData() {
    if (StageMaze* maze = Maze()) {
        if (const StageMazeData* data = maze->mazeData()) return data;
    }
    if (TestLinks().mazeData) return TestLinks().mazeData.get();
    GameplayDataManager* data = Data();
    return data ? data->GetStageMazeData() : nullptr;
}

ObjectPoolManager* Pool() {
    if (ObjectPoolManager* pool = Linked(&Links::pool)) return pool;
    return s_liveRound ? s_liveRound->Pool() : nullptr;
}

InteractiveManager* Objects() {
    if (InteractiveManager* objects = Linked(&Links::objects)) return objects;
    return s_liveRound ? s_liveRound->Objects() : nullptr;
}

Nomzo* GetNomzo() {
    if (Nomzo* nomzo = Linked(&Links::nomzo)) return nomzo;
    return s_liveRound ? s_liveRound->GetNomzo() : nullptr;
}

GhostsManager* Ghosts() {
    if (GhostsManager* ghosts = Linked(&Links::ghosts)) return ghosts;
    return s_liveRound ? s_liveRound->Ghosts() : nullptr;
}

LevelManager* Level() {
    if (LevelManager* level = Linked(&Links::level)) return level;
    return s_liveRound ? s_liveRound->Level() : nullptr;
}

RoundRules* Rules() {
    // This link is a raw pointer rather than a handle, so Linked cannot take it and the flag is
    // tested by hand.
    if (RoundRules* rules = s_linked ? TestLinks().rules : nullptr) return rules;
    return s_liveRound ? s_liveRound->Rules() : nullptr;
}

GameplayDataManager* Data() {
    return GameplayDataManager::Current();
}

RoundStaticRMSData& RoundRecord() {
    static RoundStaticRMSData round;
    return round;
}

bool IsTutorialStage() {
    const RoundStaticRMSData& r = RoundRecord();
    return r.eGameType == EGameType::GAME_TYPE_SAGA && r.nWorldID == 0 && r.nGameID == 0;
}

bool IsFruitHighlightStage() {
    const RoundStaticRMSData& r = RoundRecord();
    if (r.eGameType != EGameType::GAME_TYPE_SAGA) return false;
    const GameplayDataManager* data = Data();
    if (!data) return false;
    // The editor stores the level number as a float: compare it rounded, so a
    // stored 2.9999 still names level 3.
    const float stage = data->Globals().m_nFruitHighlightStage;
    // The finite test comes first because lround gives no defined result for infinity or NaN; such
    // a value matches no stage.
    return std::isfinite(stage) && SagaManager::Instance().GetLevelId(r.nWorldID, r.nGameID) ==
                                       static_cast<int>(std::lround(stage));
}

bool IsInGameplay() {
    return s_liveRound && s_liveRound->IsInGameplay();
}

bool LoadRoundDataFromRMS() {
    return s_liveRound && s_liveRound->LoadRoundDataFromRMS();
}

NomzoRMSData* SavedNomzo() {
    return s_liveRound ? s_liveRound->SavedNomzo() : nullptr;
}

GhostsManagerRMSData* SavedGhosts() {
    return s_liveRound ? s_liveRound->SavedGhosts() : nullptr;
}

InteractiveManagerRMSData* SavedObjects() {
    return s_liveRound ? s_liveRound->SavedObjects() : nullptr;
}

void SaveRound(bool bInGame) {
    if (s_liveRound) s_liveRound->SaveRound(bInGame);
}

StageMazeTile* Tile(int tileId) {
    // Negative ids stop here; ids past the last tile are left to the maze's GetTile.
    if (tileId < 0) return nullptr;
    StageMaze* maze = Maze();
    return maze ? maze->GetTile(tileId) : nullptr;
}

int DrawOrder(EGamplayZOrderType layer, int offset) {
    return GameplayDataManager::GetDrawOrder(layer, offset);
}

int DrawOrder(int layer, int offset) {
    return GameplayDataManager::GetDrawOrder(static_cast<EGamplayZOrderType>(layer), offset);
}

float AnimFramesTime() {
    GameplayDataManager* data = Data();
    // Half a second per frame when there is no gameplay data.
    return data ? data->GetNomzoAnimFramesTime() : 0.5f;
}

float TunnelLength() {
    GameplayDataManager* data = Data();
    return data ? data->GetTunnelLength() : 2.0f;
}

}  // namespace nomzo::round_access
