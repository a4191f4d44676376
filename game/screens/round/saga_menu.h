#pragma once
// The saga map: every world as a panel stacked bottom to top in one scroll
// view. Each activation compares the saga progress with the snapshot taken
// when the player last tapped a level and replays what changed since, as a
// fixed sequence of reveal states with automatic scrolling between them
// (the goal turns done, the next gate opens, the road lights up, the old
// current level turns completed and the new one current, the epic chest
// unlocks). While it runs, scrolling, the map's buttons and the home button
// are off; in ALL_DONE they come back with the map's tutorial hints.
#include <vector>

#include "game/core/base/logic_event_manager.h"
#include "game/menus/menu_screen.h"
#include "game/progression/saga_rms_data.h"
#include "game/screens/round/saga_map_elements.h"
#include "kiln/data/dump.h"
#include "kiln/ui/scroll_rect.h"

namespace nomzo {

KILN_ENUM(ESagaMenuAnimState, int, NONE = -1, START = 0, SCROLL_TO__THE_LAST_PLAYED_LEVEL = 10,
          SHOW__LEVEL_COMPLETE_GOAL = 20, DONE__SHOW__LEVEL_COMPLETE_GOAL = 21,
          SCROLL_TO__SHOW__GATE_UNLOCK = 30, SHOW__GATE_UNLOCK = 40, DONE__SHOW__GATE_UNLOCK = 41,
          SCROLL_TO__CURRENT_LEVEL = 50, SHOW__UNLOCK_ROAD = 60, DONE__SHOW__UNLOCK_ROAD = 61,
          SHOW__UNLOCK_LEVEL__CURRENT_TO_COMPLETED = 70,
          DONE__SHOW__UNLOCK_LEVEL__CURRENT_TO_COMPLETED = 71,
          SHOW__UNLOCK_LEVEL__LOCKED_TO_CURRENT = 80,
          DONE__SHOW__UNLOCK_LEVEL__LOCKED_TO_CURRENT = 81, SCROLL_TO__SHOW__EPIC_CHEST_UNLOCK = 90,
          SHOW__EPIC_CHEST_UNLOCK = 100, DONE__SHOW__EPIC_CHEST_UNLOCK = 101,
          SHOW__EPIC_CHEST_COMPLETED_POPUP = 110, DONE__SHOW__EPIC_CHEST_COMPLETED_POPUP = 111,
          ALL_DONE = 666);

// What the map knows when it picks a level button's state.
struct SagaLevelStateInputs {
    bool open = false;
    bool done = false;
    bool lastPlayed = false;
    bool newlyOpened = false;
    bool current = false;
    bool goalFlag = false;
    bool levelFlag = false;
    int state = 0;  // the map's reveal state
};
// The level state by the first matching rule of the reveal.
ESagaWorldLevelState ChooseSagaLevelState(const SagaLevelStateInputs& in);

// The normalized scroll target that brings content y fY to the middle of a
// viewport of height v over content of height H, clamped to [0, 1]; 0 for
// an empty content.
float SagaScrollTarget(float fY, float H, float v);

class SagaMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(SagaMenu);

public:
    SagaMenu() { m_eType = EMenuScreenType::MENU_SCREEN_SAGA; }

    static constexpr int NO_FRAMES_TO_WAIT_BEFORE_HIDING_LEVELS = 5;

    // Editor data ------------------------------------------------------------
    kiln::Handle<kiln::ScrollRect> m_pScrollRect;
    kiln::Handle<kiln::RectTransform> m_Content;
    kiln::Handle<kiln::GameObject> m_EditWorlds;
    kiln::Handle<kiln::GameObject> m_ImageWorldsTOP;
    kiln::Handle<kiln::GameObject> m_ImageWorldsBOTTOM;
    std::vector<kiln::Handle<World_UI>> m_arrWorld_UI;
    kiln::Handle<kiln::GameObject> m_pPanelGray;
    kiln::Handle<ButtonRelease> m_pPanelGrayButton;
    kiln::Handle<kiln::GameObject> m_pPanelTutorial;
    kiln::Handle<ButtonRelease> m_pBtnBack;
    kiln::Handle<kiln::Image> m_pBtnBackBadge_;
    kiln::Handle<kiln::GameObject> m_pToggle;
    // The icon of each level tutorial and hat tutorial, as two parallel
    // lists (tutorial type, sprite).
    std::vector<int> m_arrVariationIconTypes_;
    std::vector<std::shared_ptr<kiln::Sprite>> m_arrVariationIconSprites_;

    // State ------------------------------------------------------------------
    kiln::Handle<kiln::Canvas> m_Canvas;
    std::vector<kiln::Handle<World_UI>> m_arrInstWorld_UI;
    bool m_bInitialized = false;
    float m_fContentWidth = 1152.0f;
    float m_fContentHeight = 0.0f;
    float m_fScaleFactor = 1.0f;
    bool m_bFirstScroll = true;
    ESagaMenuAnimState m_eSagaMenuAnimState = ESagaMenuAnimState::START;
    ESagaMenuAnimState m_eSagaMenuAnimOldState = ESagaMenuAnimState::NONE;
    SagaLastClickedLevelStateRMSData m_pSagaLastClickedLevelOldState;
    SagaLastClickedLevelStateRMSData m_pSagaLastClickedLevelNewState;
    bool m_bIsNewLevelUnlocked = false;
    bool m_bIsNewLevelGoalCompleted = false;
    bool m_bIsNewGateUnlocked = false;
    bool m_bIsNewEpicChestUnlocked = false;
    bool m_bCanHideLevels_FramesPassed = false;
    bool m_bCanHideLevels_AutoScrollEnded = false;
    bool m_bHideObjectsOutsideScreen_Default = false;
    int m_nNoFrames = 0;
    bool m_bShowEpicChestUnlockHint = false;
    bool m_bFreeChestListening_ = false;
    float m_fAutoScrollTarget = 0.0f;
    float m_fAutoScrollStep = 0.0f;
    bool m_bIsTutorialHomeButtonHintActive = false;
    // The developer toggle that opens every level.
    bool m_bUnlockAll_ = false;
    // Every reveal state entered since the last activation, in order.
    std::vector<int> m_arrStatesEntered_;

    void OnCreated() override;
    void OnDestroyed() override;
    void OnFirstTick() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Tick() override;
    kiln::Routine Show() override;
    void FadeIn() override;
    void OnDismiss() override;

    void SetState(ESagaMenuAnimState state, bool bForceAutoScroll = false);
    void HideEpicChestUnlockHint();
    void OnBackButton();
    void OnPanelGrayButtonClick();
    void OnScroll();
    void OnToggleUnlockAll();

    void UpdateAnimState(float fDeltaTime);
    void UpdateUI();
    void RefreshUI();
    void InitWorlds();
    void InitLastClickedLevelState();
    bool IsNewLevelGoalCompleted() const;
    bool IsNewGateUnlocked() const;
    bool IsNewLevelUnlocked() const;
    bool IsNewEpicChestUnlocked() const;
    void SetScrollTarget(float fY, bool bForceAutoScroll);
    bool UpdateAutoScroll(float fDeltaTime);
    void FitModifyingSize(kiln::GameObject& object) const;
    void HideObjectsOutsideScreen();
    void ShowAllObjects();
    void RefreshFreeChestEvent(EventData data);

    void TryToShowTutorialLevel1OpenHint();
    void TryToShowTutorialLevel2OpenHint();
    bool CanShowHomeButtonHint() const;
    void TryToShowTutorialHomeButtonHint();
    void TryToShowEpicChestUnlockHint();
    void TryToShowSurveyPopup();
    void TryToShowSagaGateLastLevelClearedAndNotEnoughPizzaHint();

    // The level is open on this map (the developer toggle opens all).
    bool IsLevelOpen(int world, int level) const;
    // The panel of a world, or null.
    World_UI* GetWorld(int world) const;
    // The sprite of a tutorial's icon, or null.
    std::shared_ptr<kiln::Sprite> VariationIcon(int tutorialType) const;

    void DumpState(nlohmann::json& state) const override;

private:
    void LeaveState(ESagaMenuAnimState state);
    void LeaveScrollState(ESagaMenuAnimState state);
    void RunEndState();
    void SetHomeButton(bool active, bool onTop);
    void SetVerticalScroll(bool enabled);
    float LevelY(int world, int level) const;
    void SubscribeFreeChest();
    void UnsubscribeFreeChest();
    bool scrollArrived_ = false;
    float lastScrollPosition_ = -1.0f;
};

void RegisterSagaMapTypes();

}  // namespace nomzo
