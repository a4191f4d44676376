#pragma once
// How the round, the actors and the maze objects reach the themed characters
// without naming one: the themed library installs its ThemedHooks when its
// types are registered (RegisterThemedTypes), and the code below asks the
// slot. Without themed types (tools, unit tests of the lower folders) the
// slot is empty, no themed object can exist, and every caller takes the
// plain path written beside its call; InteractiveManager says so in the log
// when a round's objects are made.
#include <string>
#include <utility>
#include <vector>

#include "game/round_model/model/ghost_types.h"
#include "kiln/core/service_slot.h"

namespace nomzo {

class Ghost;
class InteractiveManager;
class InteractiveObject;
struct StageMazeData;

class ThemedHooks : public kiln::ServiceSlot<ThemedHooks> {
public:
    virtual ~ThemedHooks() = default;

    // A passage half way: the tile it comes out on. A vortex picks its exit
    // among the vortices still open; any other passage keeps `targetTile`.
    virtual int PassageExit(int enteredTile, int targetTile, bool isNomzo) = 0;
    // A passage ended on `tile`: a vortex there closes.
    virtual void PassageLeft(int tile) = 0;

    // The mirror character: whether it, not Nomzo, ate the dying ghost, and
    // showing or hiding it with Nomzo.
    virtual bool MirrorAteGhost() = 0;
    virtual void ShowMirror(bool show) = 0;

    // A ghost under a frog heard of blue time: the frog lives on for it.
    virtual void OnFrogGhostFrightened(Ghost& ghost, float blueTime) = 0;
    // A frog of that ghost identity hops in the maze (active and enabled).
    virtual bool HasLiveFrogLinkedTo(EGhostID /*ghostId*/) { return false; }
    // Blue time started (or was asked for with no time to add).
    virtual void OnBlueTimeStarted(InteractiveManager& objects) = 0;
    // A ghost turned to stone by a fairy: the stone that covers it.
    virtual void OnGhostPetrified(Ghost& ghost, int fairyColor) = 0;

    // A pellet was eaten: `object`'s kind reacts when it has a pellet hook.
    virtual void OnPelletEaten(InteractiveObject& object) = 0;
    // Nomzo or a ghost entered a tile; the round's companion that watches
    // every tile hears of it.
    virtual void OnNomzoEnteredTile() = 0;
    virtual void OnGhostEnteredTile(Ghost& ghost) = 0;
    // The round's objects are made and the maze has the watcher's triggers:
    // the companion that watches every tile joins. Null when it finds no
    // place.
    virtual InteractiveObject* AddTileWatcher() = 0;

    // A maze's faults that only the themed characters know of, as (field,
    // what) pairs; empty when it suits them.
    virtual std::vector<std::pair<std::string, std::string>> FindMazeFaults(
        const StageMazeData& maze) = 0;
};

}  // namespace nomzo
