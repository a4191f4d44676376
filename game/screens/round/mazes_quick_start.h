#pragma once
// The mazes game's start until the maze screens exist: the scene's one
// component does what the mazes screen would once the catalogue is ready. It
// selects, through the mazes manager, the last played maze (or else the
// first playable maze of the catalogue) and so starts its round; a round the
// app was killed in is rebuilt, paused, instead.
#include "kiln/core/component.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class MazesQuickStart : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(MazesQuickStart);

public:
    // Frames to wait for the catalogue's maze to be loaded before selecting
    // it anyway (the manager then downloads or reports it).
    int m_nMaxWaitFrames = 600;
    // Opens the mazes browser instead, once the catalogue is ready, and
    // leaves the choice to the player.
    bool m_bOpenBrowser = false;

    void OnFirstTick() override;
    void Tick() override;
    void DumpState(nlohmann::json& out) const override;

private:
    // The maze to select: the last played one when the catalogue holds it,
    // else the first unlocked, available maze whose bundle is listed; -1
    // for none.
    static int ChooseMaze();

    bool done_ = false;
    int waited_ = 0;
    int preloadWaited_ = 0;
    int selected_ = -1;
    bool resumed_ = false;
};

// Registers the catalogue's scene objects and installs what the catalogue
// needs of the round (building maze entities, starting a game, the round
// save) and what the round needs of the catalogue (the entity and resource
// set of a mazes game).
void SetUpMazesGame();

}  // namespace nomzo
