#pragma once
// How the actors, the maze objects and the themed characters reach the rest
// of the live round: the round object's managers, the maze and its data, the
// drawing orders, and what outlives a round object (the round's record, the
// saved records a resumed round starts from). Everything goes through here,
// so the one place that knows the round's wiring is small, and unit tests can
// stand a fixture maze and pool in for a whole round object.
//
// The round sits above everything that reads it: it installs its LiveRound
// at start-up. With none installed (tools, unit tests of the lower folders)
// no round runs, and every getter answers null or false.
#include <memory>

#include "game/round_model/data/gameplay_z_order.h"
#include "kiln/core/handle.h"

namespace nomzo {

class Logics;
class LogicsManager;
class LevelManager;
class RoundRules;
class Nomzo;
class GhostsManager;
class StageMaze;
class StageMazeTile;
class ObjectPoolManager;
class InteractiveManager;
class GameplayDataManager;
struct StageMazeData;
struct RoundStaticRMSData;
struct NomzoRMSData;
struct GhostsManagerRMSData;
struct InteractiveManagerRMSData;

namespace round_access {

// The live round as the round itself answers for it.
class LiveRound {
public:
    virtual ~LiveRound() = default;

    // The launcher, and the round object it made (null between games).
    virtual LogicsManager* Launcher() const = 0;
    virtual Logics* RoundObject() const = 0;
    virtual StageMaze* Maze() const = 0;
    virtual ObjectPoolManager* Pool() const = 0;
    virtual InteractiveManager* Objects() const = 0;
    virtual Nomzo* GetNomzo() const = 0;
    virtual GhostsManager* Ghosts() const = 0;
    virtual LevelManager* Level() const = 0;
    virtual RoundRules* Rules() const = 0;
    // The cleared maze starts blinking: the round's maze objects close the
    // nest door.
    virtual void HideNestDoor() const = 0;

    // The gameplay save: whether a round was in play when it was written,
    // whether this round resumes from it, its records, and writing it.
    virtual bool IsInGameplay() const = 0;
    virtual bool LoadRoundDataFromRMS() const = 0;
    virtual NomzoRMSData* SavedNomzo() const = 0;
    virtual GhostsManagerRMSData* SavedGhosts() const = 0;
    virtual InteractiveManagerRMSData* SavedObjects() const = 0;
    virtual void SaveRound(bool bInGame) const = 0;
};
// Installs the round's answers (not owned; null removes them).
void InstallLiveRound(const LiveRound* round);
// The installed round, without the test links; null without one.
const LiveRound* Live();

// What a test puts in place of the live round object. Any field left empty
// is looked up in the live round as usual.
struct Links {
    kiln::Handle<StageMaze> maze;
    kiln::Handle<ObjectPoolManager> pool;
    kiln::Handle<InteractiveManager> objects;
    kiln::Handle<Nomzo> nomzo;
    kiln::Handle<GhostsManager> ghosts;
    kiln::Handle<LevelManager> level;
    // The rules the lower folders report to (the test keeps them alive
    // while linked); usually `level`.
    RoundRules* rules = nullptr;
    // Maze data when no stage maze is given.
    std::shared_ptr<const StageMazeData> mazeData;
};
void SetLinksForTests(Links links);
void ResetLinksForTests();

// The round launcher (null before its scene object exists) and the live
// round object (null between games). Only the round and the screens above it
// know these types.
LogicsManager* Launcher();
Logics* RoundObject();

StageMaze* Maze();
const StageMazeData* MazeData();
ObjectPoolManager* Pool();
InteractiveManager* Objects();
Nomzo* GetNomzo();
GhostsManager* Ghosts();
LevelManager* Level();
// The round's rules, as the actors and maze objects see them.
RoundRules* Rules();
GameplayDataManager* Data();

// The record of the game being played; it crosses round objects and the
// gameplay save holds it.
RoundStaticRMSData& RoundRecord();
// The first saga stage, which runs the tutorial.
bool IsTutorialStage();
// The saga stage whose fruit the tutorial points out.
bool IsFruitHighlightStage();

// The gameplay save, through the round (false and null without one).
bool IsInGameplay();
bool LoadRoundDataFromRMS();
NomzoRMSData* SavedNomzo();
GhostsManagerRMSData* SavedGhosts();
InteractiveManagerRMSData* SavedObjects();
void SaveRound(bool bInGame);

// The run-time tile of an id; null for -1 and any id off the grid.
StageMazeTile* Tile(int tileId);

// The sorting order of a layer: layer + offset - 32767.
int DrawOrder(EGamplayZOrderType layer, int offset);
int DrawOrder(int layer, int offset);

// Seconds per animation frame of the maze objects (Nomzo's frame time).
float AnimFramesTime();
// Tiles a tunnel reaches beyond the maze edge.
float TunnelLength();

}  // namespace round_access
}  // namespace nomzo
