#pragma once
// The development scene that plays the variations maze: its one component
// starts a mazes game on the variations game data (with a hat selected, so
// the hat's objects come too), or rebuilds the round the app was killed in,
// paused, as the title screen would.
#include <string>

#include "game/progression/game_type.h"
#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class VariationsQuickStart : public kiln::Component {
    KILN_COMPONENT(VariationsQuickStart);

public:
    // The game data (a GameMazeData document) played as maze m_nMazeID.
    std::string m_szGameMazeData = "GameMazeData_Variations";
    int m_nMazeID = 900;
    bool m_bRandomFruitPosition = true;
    EHatType m_eSelectedHat = EHatType::HAT_PIRATE;
    ESpeedDifficultyID m_eSpeedDifficulty = ESpeedDifficultyID::SPEED_ORIGINAL;

    void OnFirstTick() override;
};

}  // namespace nomzo
