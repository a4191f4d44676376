#pragma once
// The main menu (MENU_SCREEN_MAIN), the hub of the game modes: the saga map
// (hats segment) or the mazes browser (everyone else), the classic intro and
// the tournaments, and the store, settings, help and profile. While it is
// the current screen it offers one mandatory content check per activation
// and shows its hints (free chest, free chest timer, saga), one at a time.
// The back key asks whether to quit.
#include "game/core/objects/prefab_instance.h"
#include "game/menus/floating_text_menu.h"
#include "game/menus/menu_screen.h"
#include "kiln/core/signal.h"
#include "kiln/data/dump.h"

namespace nomzo {

class Button_FreeChest;
class Toggle_Bg_Image_Centered;

class MainMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(MainMenu);

public:
    static constexpr int NO_FRAMES_TO_WAIT_BEFORE_INIT = 2;

    // Editor data: the buttons only one segment sees, the grey panel behind
    // a hint and the survey button.
    kiln::Handle<kiln::GameObject> m_pBtnSaga;
    kiln::Handle<kiln::GameObject> m_pBtnMazes;
    kiln::Handle<kiln::GameObject> m_pObjPanelGray;
    kiln::Handle<kiln::GameObject> m_pSurveyButton;
    kiln::Handle<PrefabInstance> m_pPrefParentFreeChest;
    kiln::Handle<Button_FreeChest> m_pBtnFreeChest;
    // The sound-effects and music buttons, drawn on or off as the settings'
    // toggles are.
    kiln::Handle<Toggle_Bg_Image_Centered> m_pBtnSounds;
    kiln::Handle<Toggle_Bg_Image_Centered> m_pBtnMusic;

    bool m_bInitialized = false;
    int m_nNoFrames = NO_FRAMES_TO_WAIT_BEFORE_INIT;
    bool bCheckMandatory = false;
    bool bCheckMazes = false;
    int m_eMainMenuTutorialType = 0;
    // Mandatory checks started from here (one at most per activation).
    int mandatoryChecksStarted_ = 0;

    void OnSagaButtonClick();
    void OnMazesButtonClick();
    void OnClassicButtonClick();
    void OnTournamentsButtonClick();
    void OnStoreButtonClick();
    void OnSettingsButtonClicked();
    void OnHelpButtonClicked();
    void OnProfileButtonClick();
    void OnSurveyButtonClick();
    void OnFreeChestButtonClick();
    void OnTutorialFreeChestTimerHintButtonClick();
    void OnSoundButtonClicked();
    void OnMusicButtonClicked();
    void ShowComingSoonPopup();
    // Whether the element the hint of this type waits for can take its tap
    // (true for a hint that waits for none).
    bool HintTargetTappable(int eType) const;
    // Draws the sound buttons in the state the settings hold.
    void ShowSoundSettings();

    void OnDismiss() override;
    void RestorePage() override;
    void OnCreated() override;
    void PreInitAllPrefabInstances() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Tick() override;
    void DumpState(nlohmann::json& state) const override;

    void HideAlllHints();

private:
    void CloseHintAsDone(int eType);
    void TryHints();
    // The saga hint points at the saga button, so it is due only while that
    // button is shown (the hats segment): a hint at nothing would hold the
    // back key with no way to close it.
    bool SagaHintDue() const;
    void ShowChestHint(int eType);
    void Open(EMenuScreenType type);
    void ApplySegment();
    void DrawFreeChestOnTop(bool b);
    kiln::Connection freeChestClicked_;
};

// The coming-soon popup (MENU_POPUP_COMING_SOON): a floating text over the
// current screen that removes the popup once it has faded.
class ComingSoonPopupMenu : public FloatingTextMenu {
    KILN_COMPONENT(ComingSoonPopupMenu);

public:
    // Opens it over the current screen with the text COMING_SOON.
    static void ShowComingSoon(MenuManager* menus);
};

void RegisterHomeScreensTypes();

}  // namespace nomzo
