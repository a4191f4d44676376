/*
 * Shows and hides the text by driving the animator's integer parameter from one state field, and
 * reports the end of the idle animation to the current level manager. Show arms a flag that the
 * first end event uses up, so a repeated event, or one that follows a direct call by the level
 * rules, has no effect.
 */
#include "game/round/hud/text_game_over.h"

#include "game/round/hud/text_ready.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/maze/stage_maze.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(TextGameOver, ZkBehaviour) {
    KILN_FIELD(pCanvas);
    KILN_FIELD(textKey_);
    KILN_METHOD(OnAnimEventEndIdle);
}

void TextGameOver::OnCreated() {
    ZkBehaviour::OnCreated();
    m_animator = gameObject().GetComponent<kiln::Animator>();
    ApplyTextKey(pCanvas.Get(), textKey_);
}

void TextGameOver::DumpState(nlohmann::json& state) const {
    state["crtState"] = std::string(kiln::EnumName(m_crtState));
}

void TextGameOver::SetState(EStates state) {
    // Showing a text that is already idle re-arms the end event but leaves the animator untouched.
    if (state == m_crtState) return;
    m_crtState = state;
    if (kiln::Animator* a = m_animator.Get()) a->SetInteger("state", static_cast<int>(state));
}

void TextGameOver::Show() {
    m_bInit = true;
    const StageMaze* maze = StageMaze::Current();
    if (const StageMazeData* data = maze ? maze->mazeData() : nullptr) {
        PlaceWorldText(gameObject(), pCanvas.Get(), data->m_pTextReady);
    }
    SetState(EStates::IDLE);
}

void TextGameOver::Hide() {
    SetState(EStates::HIDDEN);
}

void TextGameOver::OnAnimEventEndIdle() {
    if (!m_bInit) return;
    // Cleared before the level manager is called, so a nested end event returns at once.
    m_bInit = false;
    if (LevelManager* lm = CurrentLevelManager()) {
        lm->OnGameOverFinishedTimeToShow();
    } else {
        kiln::Log::Warning("GAME OVER ended without a live round");
    }
}

}  // namespace nomzo
