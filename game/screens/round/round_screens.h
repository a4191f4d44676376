#pragma once
// The main scene's start of play, which stands in for the title screen's tap
// until the title exists: it resumes a round saved in progress, paused, or
// plays a classic game through the classic intro's play (and its payment),
// with the intro as the game's return screen. And the registration of the
// round screens' types.
#include "game/progression/game_type.h"
#include "game/round_model/model/round_types.h"
#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

// The main scene's start of play.
class ClassicQuickStart : public kiln::Component {
    KILN_COMPONENT(ClassicQuickStart);

public:
    EClassicGameID m_eClassicGameID = EClassicGameID::ORIGINAL;
    ESpeedDifficultyID m_eSpeedDifficulty = ESpeedDifficultyID::SPEED_ORIGINAL;

    void OnFirstTick() override;
    // Standing in for the main menu's free chest button: typing "c" opens the
    // free chest when it is there and ready.
    void Tick() override;
};

void RegisterRoundScreensTypes();

}  // namespace nomzo
