#pragma once
// How the maze objects reach the rest of the live round: the round object's
// managers, the maze and its data, and the drawing orders. Everything goes
// through here, so the one place that knows the round's wiring is small, and
// unit tests can stand a fixture maze and pool in for a whole round object.
#include <memory>

#include "game/round/data/gameplay_z_order.h"
#include "kiln/core/handle.h"

namespace nomzo {

class Logics;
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

namespace round_access {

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

Logics* GetLogics();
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
