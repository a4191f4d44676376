/*
 * Keeps the one tuning object and the one copy of the round's globals that the ghosts read.
 * LoadFromRound fills both from the round's data registry, and later reads go through Get and
 * Globals without asking the registry again. BlinkThreshold is the exception: it asks the live
 * round each time and falls back to the stored value.
 */
#include "game/actors/ghosts/ghost_tuning.h"

#include <cmath>

#include "game/core/data/editor_data.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"

namespace nomzo {

namespace {

GhostTuning& Storage() {
    // Created on first use, so it is ready even when called during static initialisation.
    static GhostTuning tuning;
    return tuning;
}

GameplayGlobalsData& GlobalsStorage() {
    static GameplayGlobalsData globals;
    return globals;
}

}  // namespace

GhostTuning& GhostTuning::Get() {
    return Storage();
}

GameplayGlobalsData& GhostTuning::Globals() {
    return GlobalsStorage();
}

void GhostTuning::ResetForTests() {
    // Assigns in place, so references already taken from Get remain valid and see the defaults.
    Storage() = GhostTuning{};
    GlobalsStorage() = GameplayGlobalsData{};
}

void GhostTuning::LoadFromRound() {
    const GameplayDataManager* data = round_access::Data();
    // Leaving before the first write keeps the earlier tuning whole instead of mixing two rounds.
    if (!data) return;
    GhostTuning& t = Storage();
    t.speedNormal = data->GetGhostSpeedNormal();
    t.speedFrightened = data->GetGhostSpeedFrightened();
    t.speedOnASpeedSlowTile = data->GetGhostSpeedOnASpeedSlowTile();
    t.speedOnASpeedUpTile = data->GetGhostSpeedOnASpeedUpTile();
    t.speedDead = data->GetGhostSpeedDead();
    t.speedInNest = data->GetGhostSpeedInNest();
    t.nestExitPelletsCounterList = data->GetGhostNestExitPelletsCounterList();
    t.speedUpNotEatenPelletsCounterList = data->GetGhostSpeedUpNotEatenPelletsCounterList();
    t.remainingPelletsFirstDiffFlag = data->GetRemainingPelletsFirstDiffFlag();
    t.remainingPelletsSecondDiffFlag = data->GetRemainingPelletsSecondDiffFlag();
    t.attackSequence = data->GetGhostsAttackSequenceList();
    t.orientationChangeTimeMultiplier = data->GetGhostsOrientationChangeTimeMultiplier();
    t.restMode = data->GetRestMode();
    t.nestExitNoEatTime = data->GetNestExitNoEatTime();
    t.orderOfNestExit = data->GetGhostsOrderOfNestExit();
    t.nestExitGlobalValues = data->GetGhostsNestExitGlobalValuesList();
    GlobalsStorage() = data->Globals();
    // Read from the copy, so the globals must be copied first.
    t.ghostTimeBlinkInBlueTime = GlobalsStorage().m_fGhostTimeBlinkInBlueTime;
    t.classicGame = round_access::RoundRecord().eGameType == EGameType::GAME_TYPE_CLASSIC;
    // Black is set first, so a maze without a ROAD entry does not keep the colour of the round
    // before.
    t.roadColor = kiln::Color::Black();
    if (const StageMazeData* maze = data->GetStageMazeData()) {
        for (const auto& entry : maze->m_arrNormalColorsList) {
            if (entry.m_eVisualTileColorType != EVisualTileColorType::ROAD) continue;
            const kiln::Color32 c = entry.m_pColor32;
            // Scales bytes to the 0 to 1 range: 51 becomes 0.2. The first ROAD entry wins.
            t.roadColor = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
            break;
        }
    }
    if (const GhostsData* looks = data->GetGhostsData()) {
        // A copy of its own, so the looks do not depend on how long the registry's data lives;
        // holders of the earlier pointer keep the old looks.
        t.ghostsData = std::make_shared<const GhostsData>(*looks);
    } else {
        t.ghostsData.reset();
    }
}

float GhostTuning::BlinkThreshold() {
    float threshold = Storage().ghostTimeBlinkInBlueTime;
    if (const GameplayDataManager* data = round_access::Data()) {
        threshold = data->GetGhostTimeBlinkInBlueTime();
    }
    // A frightened time of 0 over a base of 0 gives no number: no blinking.
    if (!std::isfinite(threshold) || threshold < 0.0f) return 0.0f;
    return threshold;
}

}  // namespace nomzo
