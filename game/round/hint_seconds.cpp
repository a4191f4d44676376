/*
 * Supplies the number of seconds that a hint text quotes for a maze object. The tutorial type
 * selects the source: the gameplay globals for effect times, or the live round for off times, each
 * with built-in defaults when the source is absent. The hint texts reach this function through the
 * source that the install call sets, so that call has to come before they ask for seconds.
 */
#include "game/round/hint_seconds.h"

#include "game/progression/hint_texts.h"
#include "game/progression/tutorial_type.h"
#include "game/round/logics.h"
#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"

namespace nomzo {

std::optional<float> HintSeconds(int eTutorialType) {
    const GameplayDataManager* round = Logics::GetGameplayDataManager();
    switch (static_cast<ETutorialType>(eTutorialType)) {
        case ETutorialType::MOVING_BAD_FRUIT:
        case ETutorialType::FIRE__STATIC_BLUE_GHOSTS:
        case ETutorialType::FIRE__MOVING_BLUE_GHOSTS: {
            // Built once and kept for later calls, so the reference below stays valid when no
            // globals are loaded.
            static const GameplayGlobalsData kDefaults;
            const auto globals = GameplayDataManager::GetGameplayGlobals();
            const GameplayGlobalsData& tuning = globals ? *globals : kDefaults;
            // The bad fruit has its own effect time; both blue ghost types share the other one.
            return static_cast<ETutorialType>(eTutorialType) == ETutorialType::MOVING_BAD_FRUIT
                       ? tuning.m_fMovingBadFruitsEffectTime
                       : tuning.m_fGhostBlueFromFireTime;
        }
        case ETutorialType::FIRE__STATIC_BLUE_GHOSTS_ON_OFF:
        case ETutorialType::FIRE__STATIC_KILL_GHOSTS_ON_OFF:
            // The stage constant is in milliseconds and is divided by a float, so 2500 would
            // become 2.5 rather than 2.
            return round != nullptr ? round->GetFireOffTime()
                                    : MazePerStageData::FIRE_OFF_TIMER / 1000.0f;
        case ETutorialType::FIRE_DRAGON_ON_OFF:
            return round != nullptr ? round->GetDragonBreathOffTime()
                                    : MazePerStageData::DRAGON_BREATH_OFF_TIMER / 1000.0f;
        default:
            // No value, as opposed to 0 seconds, tells the caller that this type has no time to
            // quote.
            return std::nullopt;
    }
}

void InstallHintSeconds() {
    // Replaces whatever source was set before; calling it again changes nothing.
    HintSecondsSource() = HintSeconds;
}

}  // namespace nomzo
