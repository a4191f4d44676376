#pragma once
// What the round asks of the screens around it (the in-game screen and the
// classic results screen). Those screens sit above the round, so they
// install these hooks when they come up; without them the calls do nothing.
#include <functional>

#include "game/round_model/model/round_types.h"

namespace nomzo {

struct RoundEndScreens {
    // GameScreenMenu.OnRoundStart: a leftover win banner goes.
    static inline std::function<void()> onRoundStart;
    // GameScreenMenu.Show/HideClassicCheckpointSafe.
    static inline std::function<void(bool)> showClassicCheckpointSafe;
    // ClassicResultsMenu.m_eEndGameType, written before the results open.
    static inline std::function<void(EEndGameType)> setClassicEndGameType;

    static void OnRoundStart() {
        if (onRoundStart) onRoundStart();
    }
    static void ShowClassicCheckpointSafe(bool show) {
        if (showClassicCheckpointSafe) showClassicCheckpointSafe(show);
    }
    static void SetClassicEndGameType(EEndGameType type) {
        if (setClassicEndGameType) setClassicEndGameType(type);
    }
};

}  // namespace nomzo
