/*
 * Runs the intro screen of a saga level, where the player picks a hat and play checks the choice
 * and its charges, pays through StartGame and hands over to the round. The choice lives in the
 * shared round record as eSelectedHatType, which the play handlers read back. HAT_SELECTED_NONE
 * there means no choice yet and blocks play, while HAT_NONE is the choice to play without a hat.
 * The hat selectors call in through a shared port that is filled at creation and emptied at
 * destruction. Tick polls the guided tutorial, which moves on as its hints are marked displayed.
 */
#include "game/screens/round/saga_intro_menu.h"

#include <string>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/hats_globals_data.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/progression/segmentation_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/common/hats_screens.h"
#include "game/screens/common/stamina_popup_menu.h"
#include "game/screens/round/hint_buttons.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(SagaMazeIntroMenu, MenuScreen) {
    KILN_FIELD(m_pObjHatsParent);
    KILN_FIELD(m_arrHatTypes_);
    KILN_FIELD(m_arrHatParents_);
    KILN_FIELD(m_pPrefInstInfoGoal);
    KILN_FIELD(m_pObjPanelGray);
    KILN_FIELD(m_pTxtSelectHat);
    KILN_FIELD(m_pBtnPlay);
    KILN_FIELD(m_pTxtTitle_);
    KILN_FIELD(m_pTxtPrice_);
    KILN_METHOD(OnPlayButtonClicked);
    KILN_METHOD(OnPlayButtonDisabledClicked);
    KILN_METHOD(OnBackButton);
    KILN_METHOD(OnCloseSagaLevel2IntroTutorial);
}

namespace {

// Returns a reference to the shared record, so the hat reset in SetSelectedHatButton or the change
// in StartPreparedRound is seen by later readers.
RoundStaticRMSData& Round() {
    return round_access::RoundRecord();
}

bool Active(ETutorialType t) {
    return PlayerProgressManager::IsTutorialEntityActive(t, true);
}

// Both placeholders fail this test, so a round with HAT_NONE starts without a charge being checked
// or spent.
bool IsRealHat(EHatType hat) {
    return hat != EHatType::HAT_SELECTED_NONE && hat != EHatType::HAT_NONE;
}

std::string Txt(std::string_view key) {
    return GlobalTextsManager::TXT().GetString(key);
}

}  // namespace

void SagaMazeIntroMenu::OnCreated() {
    // The hints close through their own button.
    BindHintButtons(*this, &SagaMazeIntroMenu::OnCloseSagaLevel2IntroTutorial);
    MenuScreen::OnCreated();
    LogicEventManager::StartListening(ELogicEventType::BUTTON_HAT_INTRO_SELECTED,
                                      {this, &SagaMazeIntroMenu::RefreshButtonHatSelect});
    // OnDestroyed stops listening only when this flag is set, so a screen that was never created
    // removes no listener.
    listening_ = true;
    OnPageVisible.Connect([this] { OnVisible(); }).Release();
    InstallHatsPort();
    // The selectors have to exist before the next call, which searches m_arrHatIntroUI for the one
    // to press.
    BuildHatSelectors();
    InitSelectedHatButton();
}

// The hat selectors live below the round screens and reach this screen
// through their port while it exists.
void SagaMazeIntroMenu::InstallHatsPort() {
    // The callbacks capture this, so OnDestroyed clears the same five entries. One left behind
    // would call into a destroyed screen, and an entry added here needs its reset there.
    HatScreensPort& port = HatScreensPort::Get();
    port.hideAllIntroHints = [this] { HideAlllHints(); };
    port.unpressUnselectedHats = [this](EHatType hat) { UnpressUnselectedHats(hat); };
    port.setPlayButtonInteractable = [this](bool b) { SetPlayButtonInteractable(b); };
    port.isSagaLevel2IntroTutorialActive = [this] { return IsSagaLevel2IntroTutorialActive(); };
    port.setSelectedHatButton = [this](EHatType hat) { SetSelectedHatButton(hat); };
}

void SagaMazeIntroMenu::BuildHatSelectors() {
    m_arrHatProperties.clear();
    m_arrHatIntroUI.clear();
    // The shorter list sets the limit: with four types and three parents, three hats are built and
    // the fourth type is ignored.
    for (std::size_t i = 0; i < m_arrHatTypes_.size() && i < m_arrHatParents_.size(); ++i) {
        HatIntro_Properties props;
        props.m_eHatType = static_cast<EHatType>(m_arrHatTypes_[i]);
        props.m_pObjParent = m_arrHatParents_[i];
        // Stored before the selector lookup, which may fail, so this list can be longer than
        // m_arrHatIntroUI and the indexes need not match. Selectors are therefore found by m_eType
        // and not by position.
        m_arrHatProperties.push_back(props);
        PrefabInstance* holder = props.m_pObjParent.Get();
        kiln::GameObject* object = holder != nullptr ? holder->GetObject(false) : nullptr;
        auto* selector = object != nullptr ? object->GetComponent<HatIntroUI>() : nullptr;
        if (selector == nullptr) continue;
        selector->Init(props.m_eHatType, false, true);
        m_arrHatIntroUI.emplace_back(selector);
    }
}

// May return null when the holder yields no goal widget, so callers test the result.
InfoGoalUI* SagaMazeIntroMenu::GetInfoGoalUI() {
    PreInitPrefabInstanceGetComponent(m_pPrefInstInfoGoal.Get(), m_pInfoGoal);
    return m_pInfoGoal.Get();
}

void SagaMazeIntroMenu::OnDestroyed() {
    HatScreensPort& port = HatScreensPort::Get();
    port.hideAllIntroHints = nullptr;
    port.unpressUnselectedHats = nullptr;
    port.setPlayButtonInteractable = nullptr;
    port.isSagaLevel2IntroTutorialActive = nullptr;
    port.setSelectedHatButton = nullptr;
    if (listening_) {
        LogicEventManager::StopListening(ELogicEventType::BUTTON_HAT_INTRO_SELECTED,
                                         {this, &SagaMazeIntroMenu::RefreshButtonHatSelect});
        listening_ = false;
    }
}

// Brings the screen to a fresh start on each activation. Step 0 makes the tutorial polling show
// the current hint again, and the recommended hat is worked out before RefreshUI so that the
// selectors redraw with their mark.
void SagaMazeIntroMenu::OnActivated() {
    MenuScreen::OnActivated();
    SetPlayButtonInteractable(false);
    m_eSagaLevel2IntroTutorialType = 0;
    // Set before InitSelectedHatButton, which clears it again when it presses a selector. The
    // "select a hat" label therefore blinks when no hat was pressed for the player.
    m_bShouldStartSelectedTxtAnim = true;
    SelectRecommendedHat();
    InitSelectedHatButton();
    RefreshUI();
}

void SagaMazeIntroMenu::Tick() {
    MenuScreen::Tick();
    TryToStartSelectedHatTxtAnim(kiln::Time::deltaTime());
    TryToShowSagaLevel2IntroTutorials();
}

// --- hats ----------------------------------------------------------------------------

void SagaMazeIntroMenu::SelectRecommendedHat() {
    const RoundStaticRMSData& r = Round();
    const SagaMazeEntity* level = SagaManager::Instance().GetSagaMazeEntity(r.nWorldID, r.nGameID);
    // The first entry of the level's list is the recommended one. An unknown level and an empty
    // list both give HAT_NONE.
    m_eRecommendedHat = level && !level->m_arrRecommendedHats.empty()
                            ? level->m_arrRecommendedHats.front()
                            : EHatType::HAT_NONE;
    for (auto& handle : m_arrHatIntroUI) {
        if (HatIntroUI* selector = handle.Get()) {
            // The first test keeps the no-hat selector unmarked when the level recommends nothing,
            // as its own type would otherwise equal HAT_NONE.
            selector->m_bRecommended =
                m_eRecommendedHat != EHatType::HAT_NONE && selector->m_eType == m_eRecommendedHat;
        }
    }
}

void SagaMazeIntroMenu::InitSelectedHatButton() {
    const RoundStaticRMSData& r = Round();
    // On a level that unlocks a new hat, playing without a hat is chosen in advance, while other
    // levels start with no choice and leave it to the player. The two range tests keep negative
    // ids away from the lookup.
    if (r.nWorldID >= 0 && r.nGameID >= 0 &&
        HatsGlobalsData::SagaLevelUnlockingNewHat(r.nWorldID, r.nGameID) != EHatType::HAT_NONE) {
        SetSelectedHatButton(EHatType::HAT_NONE);
    } else {
        SetSelectedHatButton(EHatType::HAT_SELECTED_NONE);
    }
}

void SagaMazeIntroMenu::SetSelectedHatButton(EHatType hatType) {
    // Clears the recorded choice before the search, so asking for a hat that has no selector ends
    // with nothing chosen. A match is pressed, and this method itself writes no new hat to the
    // record.
    Round().eSelectedHatType = EHatType::HAT_SELECTED_NONE;
    for (auto& handle : m_arrHatIntroUI) {
        HatIntroUI* selector = handle.Get();
        if (selector == nullptr || selector->m_eType != hatType) continue;
        SetSelectedHatTxtAnim(false);
        selector->Press(false);
        return;
    }
    // Reached when no selector matched. The placeholder differs from the types on offer, so the
    // no-hat selector is raised along with the real hats.
    UnpressUnselectedHats(EHatType::HAT_SELECTED_NONE);
}

void SagaMazeIntroMenu::UnpressUnselectedHats(EHatType hatSelected) {
    for (auto& handle : m_arrHatIntroUI) {
        if (HatIntroUI* selector = handle.Get(); selector && selector->m_eType != hatSelected) {
            selector->Unpress();
        }
    }
}

void SagaMazeIntroMenu::RefreshButtonHatSelect(EventData /*data*/) {
    SetSelectedHatTxtAnim(false);
}

void SagaMazeIntroMenu::SetPlayButtonInteractable(bool b) {
    // The off state is the interactable one because a click on the greyed button still has an
    // answer: OnPlayButtonDisabledClicked asks for a hat. The state is also kept in the member,
    // where DumpState reads it even if there is no button.
    m_ePlayState_ =
        b ? ButtonRelease::EState::ENABLED : ButtonRelease::EState::DISABLED_INTERACTABLE;
    if (ButtonRelease* play = m_pBtnPlay.Get()) play->SetInteractable(m_ePlayState_);
}

void SagaMazeIntroMenu::SetSelectedHatTxtAnim(bool bShouldBlink) {
    // Cleared whichever trigger is asked for. The blink thus starts once per activation, and a hat
    // pressed before the first tick cancels it.
    m_bShouldStartSelectedTxtAnim = false;
    if (kiln::Animator* a = m_pTxtSelectHat.Get(); a && a->gameObject().activeInHierarchy()) {
        a->SetTrigger(bShouldBlink ? "Blink" : "Idle");
    }
}

void SagaMazeIntroMenu::TryToStartSelectedHatTxtAnim(float /*fDeltaTime*/) {
    if (!m_bShouldStartSelectedTxtAnim) return;
    SetSelectedHatTxtAnim(true);
}

// --- refresh and tutorial --------------------------------------------------------------

void SagaMazeIntroMenu::RefreshUI() {
    HideAlllHints();
    for (auto& handle : m_arrHatIntroUI) {
        if (HatIntroUI* selector = handle.Get()) selector->RefreshUI();
    }
    // This resets the recorded choice too, so a hat picked before a refresh is dropped.
    InitSelectedHatButton();
    const RoundStaticRMSData& r = Round();
    if (kiln::Text* title = m_pTxtTitle_.Get()) {
        std::string text = Txt("MAZE_TITLE");
        const std::string number =
            std::to_string(SagaManager::Instance().GetLevelId(r.nWorldID, r.nGameID));
        // The marker is three characters long and its first occurrence is replaced: "Maze $X$"
        // becomes "Maze 12" for level 12. A translation without the marker gets the number after a
        // space, so "Maze" also reads "Maze 12".
        if (auto at = text.find("$X$"); at != std::string::npos) {
            text.replace(at, 3, number);
        } else {
            text += " " + number;
        }
        title->SetText(text);
    }
    if (kiln::Text* price = m_pTxtPrice_.Get()) {
        std::string label = Txt("PLAY_BTN_LABEL_PRICE");
        // The "1" repeats the amount OnPlayButtonClicked charges in the hats segment, so the two
        // have to change together. Outside that segment the label reads as free.
        if (auto at = label.find("$PRICE$"); at != std::string::npos) label.replace(at, 7, "1");
        price->SetText(SegmentationManager::IsHats() ? label : Txt("FREE"));
    }
}

// Lowers whatever the tutorial steps raise above the grey panel, so a widget newly raised there
// has to be lowered here. The remembered step is left alone, which keeps the next tick from
// showing the same hint again.
void SagaMazeIntroMenu::HideAlllHints() {
    if (kiln::GameObject* gray = m_pObjPanelGray.Get()) gray->SetActive(false);
    HideAllTutorialHints();
    if (InfoGoalUI* goal = GetInfoGoalUI()) goal->DrawOnTop(false);
    if (ButtonRelease* play = m_pBtnPlay.Get()) play->DrawOnTop(false);
    for (auto& handle : m_arrHatIntroUI) {
        if (HatIntroUI* selector = handle.Get()) selector->DrawOnTop(false);
    }
}

bool SagaMazeIntroMenu::IsSagaLevel2IntroTutorialActive() const {
    const RoundStaticRMSData& r = Round();
    // Indexes count from zero, so this is the second level of the first world. Once that level is
    // completed the answer turns false, and replaying it shows no tutorial.
    return r.nWorldID == 0 && r.nGameID == 1 && !SagaManager::Instance().IsMazeCompleted(0, 1);
}

void SagaMazeIntroMenu::DrawHatOnTop(EHatType hat, bool b) {
    for (auto& handle : m_arrHatIntroUI) {
        if (HatIntroUI* selector = handle.Get(); selector && selector->m_eType == hat) {
            selector->DrawOnTop(b);
        }
    }
}

// The steps are tested in the order goal, hat, play, and the first one still active wins, so a
// later hint waits until the earlier ones are marked displayed.
void SagaMazeIntroMenu::TryToShowSagaLevel2IntroTutorials() {
    if (!IsSagaLevel2IntroTutorialActive()) return;
    const ETutorialType goal = ETutorialType::SAGA_LEVEL_2_INTRO_GOAL_HINT;
    const ETutorialType hat = ETutorialType::SAGA_LEVEL_2_INTRO_SELECT_HAT_HINT;
    const ETutorialType play = ETutorialType::SAGA_LEVEL_2_INTRO_PLAY_HINT;
    kiln::GameObject* gray = m_pObjPanelGray.Get();
    if (Active(goal)) {
        // Tick comes here again and again; without this test the analytics event would be sent and
        // the hint activated on every tick.
        if (m_eSagaLevel2IntroTutorialType == static_cast<int>(goal)) return;
        Statistics::OnEventTutorial(static_cast<int>(goal), true);
        m_eSagaLevel2IntroTutorialType = static_cast<int>(goal);
        if (gray) gray->SetActive(true);
        if (InfoGoalUI* widget = GetInfoGoalUI()) widget->DrawOnTop(true);
        ActivateHint(static_cast<int>(goal), true, -1, true);
    } else if (Active(hat)) {
        if (m_eSagaLevel2IntroTutorialType == static_cast<int>(hat)) return;
        Statistics::OnEventTutorial(static_cast<int>(hat), true);
        m_eSagaLevel2IntroTutorialType = static_cast<int>(hat);
        if (gray) gray->SetActive(true);
        ActivateHint(static_cast<int>(hat), true, -1, true);
        DrawHatOnTop(EHatType::HAT_PIRATE, true);
    } else if (Active(play)) {
        // This step sends no event and activates no hint of its own; it raises the play button and
        // the hat. It is marked displayed by the start callback in OnPlayButtonClicked and not by
        // the close button.
        if (m_eSagaLevel2IntroTutorialType == static_cast<int>(play)) return;
        m_eSagaLevel2IntroTutorialType = static_cast<int>(play);
        if (gray) gray->SetActive(true);
        if (ButtonRelease* p = m_pBtnPlay.Get()) p->DrawOnTop(true);
        DrawHatOnTop(EHatType::HAT_PIRATE, true);
    }
}

void SagaMazeIntroMenu::OnCloseSagaLevel2IntroTutorial() {
    if (!IsSagaLevel2IntroTutorialActive()) return;
    // One press closes one hint, the earliest still active. Marking it displayed lets the next
    // tick go on to the following step, and the return keeps a single press from closing both.
    for (ETutorialType t : {ETutorialType::SAGA_LEVEL_2_INTRO_GOAL_HINT,
                            ETutorialType::SAGA_LEVEL_2_INTRO_SELECT_HAT_HINT}) {
        if (!Active(t)) continue;
        Statistics::OnEventTutorial(static_cast<int>(t), false);
        PlayerProgressManager::DoTutorialEntityDisplayed(t);
        HideAlllHints();
        return;
    }
}

void SagaMazeIntroMenu::RestorePage() {
    MenuScreen::RestorePage();
    // Forgetting the step makes the next tick show the current hint again after the page comes
    // back.
    m_eSagaLevel2IntroTutorialType = 0;
    if (Active(ETutorialType::SAGA_LEVEL_2_INTRO_SELECT_HAT_HINT) ||
        Active(ETutorialType::SAGA_LEVEL_2_INTRO_PLAY_HINT)) {
        DrawHatOnTop(EHatType::HAT_PIRATE, true);
    }
}

// --- play ------------------------------------------------------------------------------

void SagaMazeIntroMenu::OpenHatPopup(EHatPopupType page, EHatType hat, kiln::GameObject* anchor,
                                     bool alignTop) {
    MenuManager* menus = Menus();
    if (menus == nullptr) return;
    // The popup gets its page, hat and anchor before the transition is requested, so it opens with
    // its content chosen.
    if (auto* popup = menus->GetScreenAs<HatPopupMenu>(EMenuScreenType::MENU_POPUP_HAT_INTRO)) {
        popup->SelectHatPopup(
            hat, page, anchor,
            alignTop ? FloatingText::EVerticalAlign::TOP : FloatingText::EVerticalAlign::BOTTOM);
    }
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_HAT_INTRO, true, false);
}

void SagaMazeIntroMenu::OnPlayButtonClicked() {
    // Cleared first so that one request to play on becoming visible leads to one attempt.
    // Otherwise OnVisible would press play again each time the page came back.
    m_bPlayOnVisible = false;
    Statistics::SetProductType(Statistics::EProductType::LEVEL_START);
    const EHatType hat = Round().eSelectedHatType;
    if (hat == EHatType::HAT_SELECTED_NONE) {
        Statistics::SetProductType(Statistics::EProductType::UNDEFINED);
        OpenHatPopup(EHatPopupType::TRY_TO_PLAY_WITHOUT_HAT_SELECTED, hat,
                     m_pBtnPlay ? &m_pBtnPlay->gameObject() : nullptr, true);
        return;
    }
    // The charge test comes before StartGame, so a hat that has run out costs no quarter. HAT_NONE
    // skips it, as IsRealHat rejects that value.
    if (IsRealHat(hat) && HatsGlobalsData::GetNumberOfChargesToDisplay(hat) <= 0) {
        OpenHatPopup(EHatPopupType::OUT_OF_MAGIC_DUST, hat, &gameObject(), false);
        HideAlllHints();
        return;
    }
    // Outside the hats segment the quarters are not shown: the level is free
    // and starts at once.
    const GamePrice price{static_cast<int>(ECurrencyID::QUARTERS),
                          SegmentationManager::IsHats() ? 1 : 0};
    // A free start has no spending to label, so the product type set above is taken back.
    if (price.free()) Statistics::SetProductType(Statistics::EProductType::UNDEFINED);
    // The start may come later than the click, after the quarter's animation, so the callback
    // holds a handle. If the screen is gone by then, Get gives null and the callback refuses the
    // start.
    kiln::Handle<SagaMazeIntroMenu> me(this);
    const EGameStart started = StartGame(price, [me, price] {
        SagaMazeIntroMenu* intro = me.Get();
        if (intro == nullptr) return false;
        // The play step is closed here and not on the click, so a press that cannot be paid for
        // does not use it up.
        if (!price.free() && intro->IsSagaLevel2IntroTutorialActive() &&
            Active(ETutorialType::SAGA_LEVEL_2_INTRO_PLAY_HINT)) {
            intro->HideAlllHints();
            PlayerProgressManager::DoTutorialEntityDisplayed(
                ETutorialType::SAGA_LEVEL_2_INTRO_PLAY_HINT);
        }
        return intro->StartWithSelectedHat(price);
    });
    // From here on the player could not cover the price. Other results need nothing more from this
    // screen.
    if (started != EGameStart::NOT_PAID) return;
    Statistics::SetProductType(Statistics::EProductType::UNDEFINED);
    // The quarters popup spends one and plays after a refill.
    if (MenuManager* menus = Menus()) {
        if (auto* popup =
                menus->GetScreenAs<QuartersPopupMenu>(EMenuScreenType::MENU_POPUP_QUARTERS)) {
            popup->SetAmountToSpendAndPlayAfter(price.amount);
        }
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_QUARTERS, true, false);
    }
}

bool SagaMazeIntroMenu::StartWithSelectedHat(GamePrice price) {
    // Read again from the round record and not carried over from the click, so the charge is taken
    // from the hat the round will start with.
    const EHatType hat = Round().eSelectedHatType;
    if (IsRealHat(hat)) HatsGlobalsData::UseOneHatCharge(hat);
    // A paid start told the analytics of its spend when it paid.
    if (price.free()) Statistics::OnEventInventoryAll(true);
    PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
    if (IsRealHat(hat)) {
        // The event is named after the hat's currency enumerator, so a listener has to use that
        // exact string. It goes out after the charge is spent, so a count read in response is the
        // new one.
        LogicEventManager::TriggerEvent(
            std::string(kiln::EnumName(HatsGlobalsData::GetHatCurrencyId(hat))));
    }
    return StartPreparedRound();
}

bool SagaMazeIntroMenu::StartPreparedRound() {
    LogicsManager* launcher = Launcher();
    MenuManager* menus = Menus();
    // Tested before anything is written, so a refused start leaves the round record as it was.
    if (launcher == nullptr || menus == nullptr) return false;
    // The round data was prepared when the intro was opened; preparing it
    // again would reset the chosen hat, so the round starts from it as it is.
    RoundStaticRMSData& r = Round();
    if (r.eSelectedHatType == EHatType::HAT_SELECTED_NONE) r.eSelectedHatType = EHatType::HAT_NONE;
    kiln::Log::Info("saga: starting level {} (world {}, level {}) with hat {}",
                    SagaManager::Instance().GetLevelId(r.nWorldID, r.nGameID), r.nWorldID,
                    r.nGameID, kiln::EnumName(r.eSelectedHatType));
    launcher->PrepareStartGame(true, true);
    // The level index is passed without its world, which stays in the round record.
    menus->SetShouldStartGameplay(static_cast<int>(EGameType::GAME_TYPE_SAGA), r.nGameID);
    return true;
}

void SagaMazeIntroMenu::OnPlayButtonDisabledClicked() {
    // With a hat chosen, a click on the disabled button does nothing.
    if (Round().eSelectedHatType == EHatType::HAT_SELECTED_NONE) {
        OpenHatPopup(EHatPopupType::TRY_TO_PLAY_WITHOUT_HAT_SELECTED, EHatType::HAT_SELECTED_NONE,
                     m_pBtnPlay ? &m_pBtnPlay->gameObject() : nullptr, true);
    }
}

void SagaMazeIntroMenu::OnVisible() {
    // Goes through the full play handler, so a missing choice or an empty hat still ends in its
    // popup.
    if (m_bPlayOnVisible) OnPlayButtonClicked();
}

void SagaMazeIntroMenu::OnBackButton() {
    MenuManager* menus = Menus();
    // Back is ignored while a simple panel is active.
    if (menus == nullptr || menus->IsSimplePanelActive()) return;
    menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_SAGA, false, true);
}

void SagaMazeIntroMenu::OnDismiss() {
    // While the hat or play hint is due, dismissing goes to the tutorial and not to the map. At
    // the play step there is no goal or hat hint left to close, so the call changes nothing and
    // the player stays here.
    if (Active(ETutorialType::SAGA_LEVEL_2_INTRO_SELECT_HAT_HINT) ||
        Active(ETutorialType::SAGA_LEVEL_2_INTRO_PLAY_HINT)) {
        OnCloseSagaLevel2IntroTutorial();
        return;
    }
    OnBackButton();
}

void SagaMazeIntroMenu::DumpState(nlohmann::json& state) const {
    const RoundStaticRMSData& r = Round();
    state["world"] = r.nWorldID;
    state["level"] = r.nGameID;
    state["selectedHat"] = static_cast<int>(r.eSelectedHatType);
    state["recommendedHat"] = static_cast<int>(m_eRecommendedHat);
    state["play"] = static_cast<int>(m_ePlayState_);
    // Holds the number of the hint last shown, or 0 when none was shown since the last activation
    // or restore.
    state["tutorialStep"] = m_eSagaLevel2IntroTutorialType;
    // The hat popup page on show over the intro, when one is.
    if (MenuManager* menus = Menus()) {
        auto* popup = menus->GetScreenAs<HatPopupMenu>(EMenuScreenType::MENU_POPUP_HAT_INTRO);
        // The popup screen can exist without being on show, so the current screen type is compared
        // as well.
        if (popup && popup->m_pSelectedPopup &&
            menus->GetCurrentScreenType() == EMenuScreenType::MENU_POPUP_HAT_INTRO) {
            state["hatPopup"] = kiln::EnumName(popup->m_pSelectedPopup->m_eHatPopupType);
        }
    }
    // Without a starts object this reads as not waiting.
    state["waitingForQuarter"] = Context().starts != nullptr && Context().starts->waiting();
}

void RegisterSagaIntroTypes() {
    kiln::RegisterComponents<SagaMazeIntroMenu>();
}

}  // namespace nomzo
