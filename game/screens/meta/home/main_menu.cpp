/*
 * Runs the main menu around m_eMainMenuTutorialType, the type of the hint on screen, with 0 for
 * none. Activation picks the segment's buttons, redraws the sound toggles and arms one mandatory
 * content check; Tick then offers the rate popup, serves the player events, settles which hint
 * shows and, after a short countdown, may start that check. Button handlers open screens or pass
 * the request to a manager, and some close the hint they answer. A hint that was merely hidden,
 * not closed through CloseHintAsDone, can come back on a later Tick.
 */
#include "game/screens/meta/home/main_menu.h"

#include <nlohmann/json.hpp>

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/bundles/ab_game.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/hint_target.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/sound_panel.h"
#include "game/menus/toggle.h"
#include "game/online/account/player_events.h"
#include "game/online/account/rate_me_manager.h"
#include "game/online/request_manager.h"
#include "game/online/statistics.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/segmentation_manager.h"
#include "game/progression/tournament_manager.h"
#include "game/progression/tutorial_type.h"
#include "game/screens/common/chests_screens.h"
#include "game/screens/meta/rewards/survey_popup_menu.h"
#include "game/screens/round/help/help_menu.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MainMenu, MenuScreen) {
    KILN_FIELD(m_pBtnSaga);
    KILN_FIELD(m_pBtnMazes);
    KILN_FIELD(m_pObjPanelGray);
    KILN_FIELD(m_pSurveyButton);
    KILN_FIELD(m_pPrefParentFreeChest);
    KILN_FIELD(m_pBtnSounds);
    KILN_FIELD(m_pBtnMusic);
    KILN_METHOD(OnSagaButtonClick);
    KILN_METHOD(OnMazesButtonClick);
    KILN_METHOD(OnClassicButtonClick);
    KILN_METHOD(OnTournamentsButtonClick);
    KILN_METHOD(OnStoreButtonClick);
    KILN_METHOD(OnSettingsButtonClicked);
    KILN_METHOD(OnHelpButtonClicked);
    KILN_METHOD(OnProfileButtonClick);
    KILN_METHOD(OnSurveyButtonClick);
    KILN_METHOD(OnFreeChestButtonClick);
    KILN_METHOD(OnTutorialFreeChestTimerHintButtonClick);
    KILN_METHOD(OnSoundButtonClicked);
    KILN_METHOD(OnMusicButtonClicked);
    KILN_METHOD(ShowComingSoonPopup);
}

KILN_REGISTER_COMPONENT(ComingSoonPopupMenu, FloatingTextMenu) {}

void RegisterHomeScreensTypes() {
    kiln::RegisterComponents<MainMenu, ComingSoonPopupMenu>();
}

namespace {

using T = ETutorialType;

bool Due(T type) {
    return PlayerProgressManager::IsTutorialEntityActive(type, true);
}

}  // namespace

// Does nothing without a menu manager and logs a missing popup. The text is set before the popup
// is asked for; if no floating text is found, the popup is opened all the same.
void ComingSoonPopupMenu::ShowComingSoon(MenuManager* menus) {
    if (!menus) return;
    auto* popup = menus->GetScreenAs<ComingSoonPopupMenu>(EMenuScreenType::MENU_POPUP_COMING_SOON);
    if (!popup) {
        kiln::Log::Error("main menu: no coming-soon popup to show");
        return;
    }
    if (!popup->m_pFloatingText) {
        popup->PreInitPrefabInstanceGetComponent(popup->m_pParentFloatingText.Get(),
                                                 popup->m_pFloatingText);
    }
    if (FloatingText* toast = popup->m_pFloatingText.Get()) {
        toast->Init(GlobalTextsManager::TXT().GetString("COMING_SOON"),
                    EMenuScreenType::MENU_POPUP_COMING_SOON, nullptr,
                    FloatingText::EVerticalAlign::NONE);
    }
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_COMING_SOON, true, false);
}

void MainMenu::OnCreated() {
    MenuScreen::OnCreated();
    if (Toggle_Bg_Image_Centered* sounds = m_pBtnSounds.Get()) {
        sounds->Check = &TogglesPanel::CheckSounds;
    }
    if (Toggle_Bg_Image_Centered* music = m_pBtnMusic.Get())
        music->Check = &TogglesPanel::CheckMusic;
    ApplySegment();
}

// Pulls the state from each toggle's Check, wired in OnCreated, instead of keeping a copy here. A
// toggle without a Check is left as it stands.
void MainMenu::ShowSoundSettings() {
    for (const auto& handle : {m_pBtnSounds, m_pBtnMusic}) {
        Toggle_Bg_Image_Centered* toggle = handle.Get();
        if (toggle == nullptr || !toggle->Check) continue;
        toggle->m_bOn = toggle->Check();
        toggle->SetOnOff(false);
    }
}

void MainMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    // The click is connected only once the prefab has yielded its button. Here it serves the hint
    // alone: the handler closes the free chest hint and opens nothing.
    if (PreInitPrefabInstanceGetComponent(m_pPrefParentFreeChest.Get(), m_pBtnFreeChest)) {
        if (Button_FreeChest* chest = m_pBtnFreeChest.Get()) {
            freeChestClicked_ = chest->Clicked.Connect([this] { OnFreeChestButtonClick(); });
        }
    }
}

void MainMenu::DrawFreeChestOnTop(bool b) {
    if (Button_FreeChest* chest = m_pBtnFreeChest.Get()) chest->DrawOnTop(b);
}

// The two buttons exclude each other. This runs at creation and at each activation, so a segment
// that changed in between is picked up on return.
void MainMenu::ApplySegment() {
    const bool hats = SegmentationManager::IsHats();
    if (kiln::GameObject* saga = m_pBtnSaga.Get()) saga->SetActive(hats);
    if (kiln::GameObject* mazes = m_pBtnMazes.Get()) mazes->SetActive(!hats);
}

void MainMenu::OnActivated() {
    MenuScreen::OnActivated();
    ApplySegment();
    // The settings screen may have changed them while this one was away.
    ShowSoundSettings();
    if (Button_FreeChest* chest = m_pBtnFreeChest.Get()) chest->RefreshUI();
    bCheckMandatory = true;
    bCheckMazes = true;
    // This is set on the shared mazes manager and outlives the visit: OnDeactivated does not put
    // the former value back.
    MazesManager::Instance().m_eMazesAllowToProcessType = EMazesAllowToProcessType::FEATURED_ONLY;
    if (PlayerEventsManager* inbox = PlayerEventsManager::Instance()) {
        inbox->ResetNoPlayerEventsDisplayed();
    }
}

void MainMenu::OnDeactivated() {
    MenuScreen::OnDeactivated();
    bCheckMandatory = false;
}

void MainMenu::Open(EMenuScreenType type) {
    if (MenuManager* menus = Menus()) menus->SetNextScreen(type, true, true);
}

// The segment is tested here as well as in ApplySegment, so the handler does not rely on the
// button being hidden. The hint is closed only if it is the one on screen; a tap made without it
// leaves it due.
void MainMenu::OnSagaButtonClick() {
    if (!SegmentationManager::IsHats()) return;
    Open(EMenuScreenType::MENU_SCREEN_SAGA);
    if (m_eMainMenuTutorialType == static_cast<int>(T::MAIN_MENU_SAGA_HINT)) {
        CloseHintAsDone(m_eMainMenuTutorialType);
    }
}

// Opens no screen itself but asks the mazes manager for a check. The hats segment is turned away,
// the reverse of the saga button.
void MainMenu::OnMazesButtonClick() {
    if (SegmentationManager::IsHats()) return;
    MazesManager::Instance().CheckMazes(true, EMazesAllowReqState::FEEDBACK);
}

void MainMenu::OnClassicButtonClick() {
    Open(EMenuScreenType::MENU_SCREEN_CLASSIC_INTRO);
}

void MainMenu::OnTournamentsButtonClick() {
    TournamentManager::Instance().CheckTournaments(TransitionFromPage::MAIN_MENU);
}

void MainMenu::OnStoreButtonClick() {
    Open(EMenuScreenType::MENU_SCREEN_STORE);
}

void MainMenu::OnSettingsButtonClicked() {
    Open(EMenuScreenType::MENU_SETTINGS);
}

void MainMenu::OnHelpButtonClicked() {
    HelpMenu::InitFrom(Menus(), EMenuScreenType::MENU_SCREEN_MAIN);
    Open(EMenuScreenType::MENU_SCREEN_HELP);
}

// The profile opens from the player's statistics: the answer queues it, and
// offline only the offline note shows.
void MainMenu::OnProfileButtonClick() {
    if (RequestManager* requests = RequestManager::Instance()) {
        requests->Request_PlayerStatistics_Get();
    } else {
        kiln::Log::Warning("main menu: no request manager; the profile cannot be asked for");
    }
}

void MainMenu::OnSurveyButtonClick() {
    SurveyPopupMenu::Open(Menus());
}

void MainMenu::OnFreeChestButtonClick() {
    if (m_eMainMenuTutorialType == static_cast<int>(T::MAIN_MENU_FREE_CHEST_HINT)) {
        CloseHintAsDone(m_eMainMenuTutorialType);
    }
}

void MainMenu::OnTutorialFreeChestTimerHintButtonClick() {
    if (Due(T::MAIN_MENU_FREE_CHEST_TIMER_HINT)) {
        CloseHintAsDone(static_cast<int>(T::MAIN_MENU_FREE_CHEST_TIMER_HINT));
    }
}

void MainMenu::OnSoundButtonClicked() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnToggleSounds(false);
    }
}

void MainMenu::OnMusicButtonClicked() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnToggleMusic(false);
    }
}

void MainMenu::ShowComingSoonPopup() {
    ComingSoonPopupMenu::ShowComingSoon(Menus());
}

// eType has to be a copy: OnSagaButtonClick and OnFreeChestButtonClick hand over
// m_eMainMenuTutorialType itself, and HideAlllHints sets that field to 0 before the type is
// recorded. With a reference, type 0 would be marked as displayed and reported.
void MainMenu::CloseHintAsDone(int eType) {
    HideAlllHints();
    m_eMainMenuTutorialType = 0;
    PlayerProgressManager::DoTutorialEntityDisplayed(static_cast<T>(eType));
    Statistics::OnEventTutorial(eType, false);
}

// Takes the hint off the screen without recording it as displayed and without a closing event to
// Statistics. The grey panel, the raised chest and the type are reset together, so no part of a
// hint stays behind.
void MainMenu::HideAlllHints() {
    if (kiln::GameObject* gray = m_pObjPanelGray.Get()) gray->SetActive(false);
    HideAllTutorialHints();
    DrawFreeChestOnTop(false);
    m_eMainMenuTutorialType = 0;
}

// Serves both free chest hints, the tap one and the timer one. HideAlllHints must come first,
// since it resets the type and the grey panel that the next lines set.
void MainMenu::ShowChestHint(int eType) {
    HideAlllHints();
    m_eMainMenuTutorialType = eType;
    if (kiln::GameObject* gray = m_pObjPanelGray.Get()) gray->SetActive(true);
    DrawFreeChestOnTop(true);
    ActivateHint(eType, true, -1, true, nullptr);
    Statistics::OnEventTutorial(eType, true);
}

// The chest hint needs both the free chest component and its inner button; without either it
// counts as not tappable, so it is not shown, and Tick takes it down if it is up.
bool MainMenu::HintTargetTappable(int eType) const {
    if (eType == static_cast<int>(T::MAIN_MENU_FREE_CHEST_HINT)) {
        const Button_FreeChest* chest = m_pBtnFreeChest.Get();
        const ButtonRelease* button = chest != nullptr ? chest->m_pBtn.Get() : nullptr;
        return button != nullptr && IsTappable(&button->gameObject());
    }
    if (eType == static_cast<int>(T::MAIN_MENU_SAGA_HINT)) return IsTappable(m_pBtnSaga.Get());
    return true;
}

// Settles which hint shows, in the order free chest, timer, saga. The chest hint may replace
// another: with the saga hint up and the chest now unlocked, the type goes from saga to chest and
// the saga hint is not recorded. The timer hint can replace the saga hint likewise, while the saga
// hint needs the type to be 0.
void MainMenu::TryHints() {
    const int chest = static_cast<int>(T::MAIN_MENU_FREE_CHEST_HINT);
    const int timer = static_cast<int>(T::MAIN_MENU_FREE_CHEST_TIMER_HINT);
    const int saga = static_cast<int>(T::MAIN_MENU_SAGA_HINT);
    const bool available = PlayerProgressManager::IsFreeChestAvailable();
    const bool unlocked = PlayerProgressManager::IsFreeChestUnlocked();
    if (Due(T::MAIN_MENU_FREE_CHEST_HINT) && m_eMainMenuTutorialType != chest && available &&
        unlocked && HintTargetTappable(chest)) {
        ShowChestHint(chest);
    }
    // Covers a hint shown just above as well as one from an earlier Tick, so it is neither
    // replaced by a lesser one nor reported again each frame.
    if (m_eMainMenuTutorialType == chest || m_eMainMenuTutorialType == timer) return;
    if (Due(T::MAIN_MENU_FREE_CHEST_TIMER_HINT) && available && !unlocked) {
        ShowChestHint(timer);
        return;
    }
    if (m_eMainMenuTutorialType == 0 && SagaHintDue() && HintTargetTappable(saga)) {
        HideAlllHints();
        m_eMainMenuTutorialType = saga;
        ActivateHint(saga, true, -1, false, nullptr);
        Statistics::OnEventTutorial(saga, true);
    }
}

bool MainMenu::SagaHintDue() const {
    const kiln::GameObject* saga = m_pBtnSaga.Get();
    return saga != nullptr && saga->activeInHierarchy() && Due(T::MAIN_MENU_SAGA_HINT);
}

void MainMenu::Tick() {
    MenuScreen::Tick();
    MenuManager* menus = Menus();
    if (!menus) return;
    // ShouldShowRateMePopup is asked last, so it is not consulted during a transition or while
    // another screen is current.
    if (menus->GetCurrentScreenType() == EMenuScreenType::MENU_SCREEN_MAIN &&
        !menus->IsPageTransitionInProgress() && RateMeManager::Instance().ShouldShowRateMePopup()) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_RATE_ME, true, false);
    }
    if (menus->GetCurrentScreenType() == EMenuScreenType::MENU_SCREEN_MAIN) {
        if (PlayerEventsManager* inbox = PlayerEventsManager::Instance()) {
            inbox->CheckAndRefreshRequest();
            inbox->CheckAndDisplayPlayerEvents();
        }
    }
    AssetBundlesManager* bundles = AssetBundlesManager::Instance();
    // While a mandatory check runs, the hints, the start countdown and the survey button all stand
    // still; the rate popup and the player events above do not.
    if (bundles && bundles->GetGameState() == ABGameStates::CHECK_MANDATORY) return;
    // The free chest and saga hints wait for one tap on their element and
    // take the back key away meanwhile: they give way, still due, whenever
    // that element cannot be tapped.
    if (m_eMainMenuTutorialType != 0 && !HintTargetTappable(m_eMainMenuTutorialType)) {
        HideAlllHints();
    }
    TryHints();
    // The timer hint applies only while the chest is available but still locked. Once that ends it
    // is hidden here, not recorded as displayed.
    if (m_eMainMenuTutorialType == static_cast<int>(T::MAIN_MENU_FREE_CHEST_TIMER_HINT) &&
        (!PlayerProgressManager::IsFreeChestAvailable() ||
         PlayerProgressManager::IsFreeChestUnlocked())) {
        HideAlllHints();
    }
    // The post-decrement makes the second Tick to get here the one that initializes: m_nNoFrames
    // is compared as 2, then as 1. That same Tick goes on to the checks below, and later
    // activations do not restart the countdown.
    if (!m_bInitialized && m_nNoFrames-- == 1) m_bInitialized = true;
    if (kiln::GameObject* survey = m_pSurveyButton.Get()) {
        const RMSPlayerProgressData* data = PlayerProgressManager::Data();
        survey->SetActive(data && !data->m_bSurveyRewardReceived);
    }
    if (!m_bInitialized || menus->IsPageTransitionInProgress()) return;
    if (bCheckMandatory) {
        // Cleared before the conditions are tested, so an activation gets one try. If a hint is up
        // or loading is active on that frame, no check starts until the menu is activated again.
        bCheckMandatory = false;
        if (m_eMainMenuTutorialType == 0 && !Loading().IsLoadingActive() &&
            menus->GetCurrentScreenType() == EMenuScreenType::MENU_SCREEN_MAIN && bundles &&
            bundles->GetGameState() == ABGameStates::ABG_IDLE &&
            AssetBundlesManager::NeedToCheckMandatory()) {
            ++mandatoryChecksStarted_;
            bundles->SetGameState(ABGameStates::CHECK_MANDATORY);
        }
    }
    if (bCheckMazes && bundles && bundles->GetGameState() == ABGameStates::ABG_IDLE) {
        bCheckMazes = false;
    }
}

void MainMenu::OnDismiss() {
    // The back key answers the timer hint: it is recorded as displayed and the press ends here,
    // short of the quit question.
    if (Due(T::MAIN_MENU_FREE_CHEST_TIMER_HINT)) {
        CloseHintAsDone(static_cast<int>(T::MAIN_MENU_FREE_CHEST_TIMER_HINT));
        return;
    }
    // The free chest and saga hints keep the back key while they wait on
    // screen; one that is due but gave way (its element cannot be tapped)
    // must not leave the player without the quit question.
    const int shown = m_eMainMenuTutorialType;
    if (shown == static_cast<int>(T::MAIN_MENU_FREE_CHEST_HINT) ||
        shown == static_cast<int>(T::MAIN_MENU_SAGA_HINT)) {
        return;
    }
    if (MenuManager* menus = Menus()) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_QUIT_CONFIRM, true, false);
    }
}

void MainMenu::RestorePage() {
    MenuScreen::RestorePage();
    HideAlllHints();
}

// The keys after the first three are written only when their element exists, so a missing key is
// not the same as false. The saga and mazes buttons report their own active flag, which follows
// the segment even while a parent is hidden.
void MainMenu::DumpState(nlohmann::json& state) const {
    state["hint"] = m_eMainMenuTutorialType;
    state["initialized"] = m_bInitialized;
    state["mandatoryChecksStarted"] = mandatoryChecksStarted_;
    if (const kiln::GameObject* saga = m_pBtnSaga.Get()) state["sagaButton"] = saga->activeSelf();
    if (const kiln::GameObject* mazes = m_pBtnMazes.Get())
        state["mazesButton"] = mazes->activeSelf();
    if (const kiln::GameObject* survey = m_pSurveyButton.Get()) {
        state["surveyButton"] = survey->activeSelf();
    }
    if (const Toggle_Bg_Image_Centered* sounds = m_pBtnSounds.Get()) {
        state["soundsOn"] = sounds->m_bOn;
    }
    if (const Toggle_Bg_Image_Centered* music = m_pBtnMusic.Get()) state["musicOn"] = music->m_bOn;
    if (const Button_FreeChest* chest = m_pBtnFreeChest.Get()) {
        const kiln::GameObject* panel = chest->m_pObjFreeChestPanel.Get();
        state["freeChestShown"] = panel != nullptr && panel->activeInHierarchy();
        if (const kiln::Text* timer = chest->m_pTxtTimer.Get())
            state["freeChestTimer"] = timer->text;
    }
}

}  // namespace nomzo
