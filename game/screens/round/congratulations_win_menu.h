#pragma once
// The win screen of the mazes and tournament games
// (MENU_SCREEN_CONGRATULATIONS_WIN): it waits for the backend's answer to
// the game's score, shows the tokens won (a tournament prize), a crown for a
// maze's first win or Nomzo otherwise, and leads to the mode's results.
#include <cstdint>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/menu_screen.h"
#include "game/progression/game_type.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

class Tournament;
class YouWinRibbon;

class CongratulationsWinMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(CongratulationsWinMenu);

public:
    CongratulationsWinMenu() { m_eType = EMenuScreenType::MENU_SCREEN_CONGRATULATIONS_WIN; }

    kiln::Handle<kiln::GameObject> m_pTokensPanel;
    kiln::Handle<kiln::GameObject> m_pCrownPanel;
    kiln::Handle<kiln::GameObject> m_pNomzoPanel;
    kiln::Handle<kiln::Text> m_pTxtMessage;
    kiln::Handle<kiln::Text> m_pTxtButton;
    kiln::Handle<PrefabInstance> m_pParticlesPref;
    kiln::Handle<kiln::Animator> m_pParticlesAnimator;
    kiln::Handle<PrefabInstance> m_pWinBannerPref;
    kiln::Handle<YouWinRibbon> m_pWinBanner;

    bool m_bPrizeWon = false;
    int m_nPrizeTokensReceived = 0;
    bool m_bTryConnectForReward = false;
    kiln::Handle<kiln::Image> m_pTextImage;
    bool m_bNeedsUpdate = false;
    // The tournament selected when the screen opened; kept alive with it.
    std::shared_ptr<Tournament> m_pTournament;
    EGameType m_eGameType = EGameType::GAME_TYPE_NONE;

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;
    void OnDismiss() override { OnNextBtnClicked(); }
    void RefreshMenu() override;

    void OnNextBtnClicked();
    void OnSubmitScoreCallback(bool bSuccess, const std::vector<std::int64_t>* rewards);
    void OnTokensAnimFinished();
    void OnStartBurstParicles();
    void ForceResendScore();
    void DumpState(nlohmann::json& state) const override;

private:
    void ParticlesTrigger(const char* name);
    static void ShowObject(const kiln::Handle<kiln::GameObject>& o, bool show) {
        if (kiln::GameObject* g = o.Get()) g->SetActive(show);
    }
};

}  // namespace nomzo
