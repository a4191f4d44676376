#pragma once
// The saga level intro, shown before every saga level but the tutorial
// level: the level's goal, one hat selector per hat with the recommended hat
// marked, and play, which needs a hat choice (no hat counts; a real hat needs
// a charge) and, in the hats segment, one quarter. The round the menu
// manager prepared for the level starts when the quarter's top-bar
// animation has ended, with the chosen hat.
#include <vector>

#include "game/core/base/logic_event_manager.h"
#include "game/menus/menu_screen.h"
#include "game/progression/game_type.h"
#include "game/screens/common/hats_screens.h"
#include "game/screens/round/saga_map_elements.h"
#include "game/screens/round/score_chest_widgets.h"
#include "kiln/data/dump.h"

namespace nomzo {

class SagaMazeIntroMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(SagaMazeIntroMenu);

public:
    SagaMazeIntroMenu() { m_eType = EMenuScreenType::MENU_SCREEN_SAGA_MAZE_INTRO; }

    struct HatIntro_Properties {
        EHatType m_eHatType = EHatType::HAT_NONE;
        kiln::Handle<PrefabInstance> m_pObjParent;
    };

    // Editor data ------------------------------------------------------------
    kiln::Handle<kiln::GameObject> m_pObjHatsParent;
    // The hats offered, in order, and the holder of each one's selector:
    // records of references cannot be editor fields, so they come as two
    // lists, paired into m_arrHatProperties at creation.
    std::vector<int> m_arrHatTypes_;
    std::vector<kiln::Handle<PrefabInstance>> m_arrHatParents_;
    kiln::Handle<PrefabInstance> m_pPrefInstInfoGoal;
    kiln::Handle<kiln::GameObject> m_pObjPanelGray;
    kiln::Handle<kiln::Animator> m_pTxtSelectHat;
    kiln::Handle<ButtonRelease> m_pBtnPlay;
    kiln::Handle<kiln::Text> m_pTxtTitle_;
    kiln::Handle<kiln::Text> m_pTxtPrice_;

    // State ------------------------------------------------------------------
    std::vector<HatIntro_Properties> m_arrHatProperties;
    std::vector<kiln::Handle<HatIntroUI>> m_arrHatIntroUI;
    EHatType m_eRecommendedHat = EHatType::HAT_NONE;
    kiln::Handle<InfoGoalUI> m_pInfoGoal;
    float m_fTimerTxtToStartBlink = -1.0f;
    bool m_bShouldStartSelectedTxtAnim = true;
    int m_eSagaLevel2IntroTutorialType = 0;
    ButtonRelease::EState m_ePlayState_ = ButtonRelease::EState::DISABLED_INTERACTABLE;

    void OnCreated() override;
    void OnDestroyed() override;
    void OnActivated() override;
    void Tick() override;
    void OnDismiss() override;
    void RestorePage() override;

    void UnpressUnselectedHats(EHatType hatSelected);
    void SetPlayButtonInteractable(bool b);
    void HideAlllHints();
    bool IsSagaLevel2IntroTutorialActive() const;
    void SetSelectedHatButton(EHatType hatType);

    void OnPlayButtonClicked();
    void OnPlayButtonDisabledClicked();
    void OnBackButton();
    void OnCloseSagaLevel2IntroTutorial();

    void SelectRecommendedHat();
    void InitSelectedHatButton();
    void RefreshUI();
    void RefreshButtonHatSelect(EventData data);
    InfoGoalUI* GetInfoGoalUI();
    void SetSelectedHatTxtAnim(bool bShouldBlink);
    void TryToStartSelectedHatTxtAnim(float fDeltaTime);
    void TryToShowSagaLevel2IntroTutorials();
    void OnVisible();

    // Spends a charge of the selected hat and starts the prepared round;
    // false when no round could start.
    bool StartWithSelectedHat(GamePrice price);
    // Starts the round the menu manager prepared, keeping the chosen hat;
    // false without a launcher or menu manager.
    bool StartPreparedRound();

    void DumpState(nlohmann::json& state) const override;

private:
    void BuildHatSelectors();
    void InstallHatsPort();
    void OpenHatPopup(EHatPopupType page, EHatType hat, kiln::GameObject* anchor, bool alignTop);
    void DrawHatOnTop(EHatType hat, bool b);
    bool listening_ = false;
};

void RegisterSagaIntroTypes();

}  // namespace nomzo
