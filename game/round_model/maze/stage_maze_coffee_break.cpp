// The stage maze's side of a coffee break: it plays the cinematic between two
// stages and tells the level rules when it is over.
#include "game/core/audio/specific_audio_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/maze/coffee_breaks.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "kiln/core/engine.h"
#include "kiln/core/transform.h"
#include "kiln/services/log.h"

namespace nomzo {

void StageMaze::OnExecuteCoffeeBreak(const kiln::Template* pCinematicObject) {
    if (!pCinematicObject) return;
    m_bIsInCoffeebreak = true;
    // Over the maze, as wide as the maze and drawn above everything in it.
    const kiln::Rect& r = m_pStageMazeRect;
    const int base = GameplayDataManager::GetDrawOrder(EGamplayZOrderType::ZORDER_WORLD_UI, 1);
    kiln::GameObject* copy =
        InstantiateCoffeeBreak(*pCinematicObject, &transform(),
                               {r.x + r.width * 0.5f, r.y + r.height * 0.5f}, r.width, base);
    m_CoffeebreakObject = copy;
    if (!copy) {
        kiln::Log::Warning("coffee break: the cinematic '{}' could not be made",
                           pCinematicObject->name());
        return;
    }
    m_CoffeebreakAnimator = copy->GetComponent<kiln::Animator>();
    // During a coffee break the in-round music is the coffee-break music.
    if (m_CoffeebreakAnimator) {
        if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
            audio->PlayGameBackgroundMusic();
        }
    }
}

void StageMaze::StepCoffeeBreak() {
    if (!m_bIsInCoffeebreak) return;
    if (IsCoffeeBreakOver(m_CoffeebreakAnimator.Get())) CloseCoffeeBreak();
}

void StageMaze::CloseCoffeeBreak() {
    m_bIsInCoffeebreak = false;
    if (kiln::GameObject* copy = m_CoffeebreakObject.Get()) {
        kiln::Destroy(copy);
        m_CoffeebreakObject = nullptr;
        m_CoffeebreakAnimator = nullptr;
        if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
            audio->StopBackgroundMusic();
        }
    }
    const round_access::LiveRound* live = round_access::Live();
    if (RoundRules* rules = live ? live->Rules() : nullptr) rules->OnCoffeeBreakIsFinished();
}

}  // namespace nomzo
