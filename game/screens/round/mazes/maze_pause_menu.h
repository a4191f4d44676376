#pragma once
// The mazes game's pause screen: the maze's preview, crown, score, best
// score and stage, with resume (also the back key), retry and exit; retry
// and exit ask the abandon popup first, and a priced retry goes through the
// paid start (the quarters popup when the wallet cannot pay).
#include <cstdint>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/progression/mazes_rms.h"
#include "game/screens/round/round_screen.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

// Leaving the round from its pause screen: the abandon is recorded, the
// round (from `launcher`) and its save are dropped and the browser opens
// with a fresh stack.
void ExitMazesGameToBrowser(LogicsManager* launcher);

class MazePauseMenu : public RoundScreen, public kiln::StateDumper {
    KILN_COMPONENT(MazePauseMenu);

public:
    MazePauseMenu() { m_eType = EMenuScreenType::MENU_SCREEN_MAZES_PAUSE; }

    kiln::Handle<PrefabInstance> m_pCrownPref;
    kiln::Handle<kiln::Animator> m_pCrownAnimator;
    kiln::Handle<kiln::Image> m_pPreview;
    kiln::Handle<kiln::Text> m_pScore;
    kiln::Handle<kiln::Text> m_pHighScore;
    kiln::Handle<kiln::Text> m_StageText;
    kiln::Handle<kiln::Text> m_pTitleText;
    // The three buttons (nested popup-choice buttons), dressed by code.
    kiln::Handle<PrefabInstance> m_pResumeBtnPref;
    kiln::Handle<PrefabInstance> m_pRetryBtnPref;
    kiln::Handle<PrefabInstance> m_pExitBtnPref;
    kiln::Color m_pResumeColor{0.3f, 0.72f, 0.3f, 1.0f};
    kiln::Color m_pRetryColor{0.2f, 0.45f, 0.95f, 1.0f};
    kiln::Color m_pExitColor{0.85f, 0.2f, 0.2f, 1.0f};

    MazeElemReceivedData* m_pMazeProperties = nullptr;
    bool m_bRetryOnVisible = false;
    bool m_bPrepareForPlay = false;
    bool m_bNeedsRefreshUI = false;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Tick() override;
    void PreInitAllPrefabInstances() override;

    void OnRetryConfirmed() override;
    void OnVisible();

    // The best score shown: the larger of the round's and the stored one.
    static std::int64_t BestScore(std::int64_t roundScore, std::int64_t storedBest);
    void DumpState(nlohmann::json& state) const override;

protected:
    bool HasOwnExit() const override { return true; }
    void OnExitConfirmed() override { ExitMazesGameToBrowser(Launcher()); }

private:
    void RefreshUI();
    void DressButtons();
    kiln::Handle<ButtonSelectionInPopup> resumeBtn_;
    kiln::Handle<ButtonSelectionInPopup> retryBtn_;
    kiln::Handle<ButtonSelectionInPopup> exitBtn_;
};

}  // namespace nomzo
