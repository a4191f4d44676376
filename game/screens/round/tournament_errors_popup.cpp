/*
 * Drives the tournament error popup as a small state machine over two static values: the recorded
 * state and old_state, the state last drawn. Callers without the popup use Open, which records a
 * state and marks it as not yet drawn. OnActivated or Tick then passes the open popup to SetState,
 * which removes the old content and has Prepare make an info or an expired popup in its place. The
 * button of that inner popup leads to OnDismiss, which records CLOSE or, for one results state,
 * asks the tournament manager to check again. Tick carries out the close.
 */
#include "game/screens/round/tournament_errors_popup.h"

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"

namespace nomzo {

// m_pButton is not listed because it is no stored data: PreInitAllPrefabInstances finds it through
// m_pButtonPref.
KILN_REGISTER_COMPONENT(TournamentExpiredPopup, ZkBehaviour) {
    KILN_FIELD(m_pButtonPref);
    KILN_FIELD(m_pButtonColor);
}
KILN_REGISTER_COMPONENT(TournamentsErrorsPopupMenu, MenuScreen) {
    KILN_FIELD(GrayPanel);
    KILN_FIELD(m_pPrefInfoPopup);
    KILN_FIELD(m_pPrefExpiredPopup);
}

void RegisterTournamentErrorsPopupTypes() {
    kiln::RegisterComponents<TournamentExpiredPopup, TournamentsErrorsPopupMenu>();
}

using S = TournamentsErrorsPopupState;

namespace {

// States 6 to 9 show the expired popup.
bool IsExpiredState(S state) {
    // A range test on the order of the enum: the four expired states must stay next to each other,
    // and a state added between them would count as expired too.
    return state >= S::PLAY_TOURNAMENT___ERROR_EXPIRED &&
           state <= S::INGAME_TOURNAMENT_RESULTS___ERROR_EXPIRED__GOTO_TOURNAMENTS;
}

}  // namespace

void TournamentExpiredPopup::PreInitAllPrefabInstances() {
    ZkBehaviour::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_pButtonPref.Get(), m_pButton);
}

void TournamentExpiredPopup::Init(std::function<void()> pButtonAction) {
    // Must come first: m_pButton is filled in here, and without it the button below would be
    // skipped and get no text or action.
    PreInitAllPrefabInstances();
    m_pButtonAction = std::move(pButtonAction);
    if (ButtonSelectionInPopup* button = m_pButton.Get()) {
        // Passes the member, since the parameter was moved from on the line before it was needed
        // here.
        button->Init(m_pButtonColor, GlobalTextsManager::TXT().OK.str(), m_pButtonAction);
    }
}

void TournamentsErrorsPopupMenu::SetState(S newState, TournamentsErrorsPopupMenu* popup) {
    // OLD_NONE differs from each state that is drawn, so a call without a popup leaves a mismatch
    // for Tick to find. That holds even when the same state is recorded twice in a row, which
    // rebuilds the content.
    old_state = S::OLD_NONE;
    TournamentManager::s_eErrorsPopupState = newState;
    if (popup == nullptr) return;
    popup->DestroyInnerPopups();
    const S state = newState;
    const TextsData& txt = GlobalTextsManager::TXT();
    // Keeps a plain pointer to the popup. The content that holds this action is made under the
    // popup's own transform and is destroyed by DestroyInnerPopups.
    const auto dismiss = [popup] { popup->OnDismiss(); };
    switch (state) {
        case S::GOTO_TOURNAMENT_MENU___NO_INTERNET:
        case S::PLAY_TOURNAMENT___NO_INTERNET:
            popup->Prepare(false, txt.CONNECTION_ERROR_TITLE.str(),
                           txt.CONNECTION_ERROR_DESCRIPTION.str(), {}, "", dismiss, txt.OK.str());
            break;
        case S::GOTO_TOURNAMENT_MENU___ERROR_GET_TOURNAMENTS:
            popup->Prepare(false, txt.GET_TOURNAMENTS_ERROR_TITLE.str(),
                           txt.GET_TOURNAMENTS_ERROR_DESC.str(), {}, "", dismiss, txt.OK.str());
            break;
        case S::PLAY_TOURNAMENT___ERROR_GET_RESOURCES:
            popup->Prepare(false, txt.SELECTED_TOURNAMENT_RESOURCES_ERROR_TITLE.str(),
                           txt.SELECTED_TOURNAMENT_RESOURCES_ERROR_DESC.str(), {}, "", dismiss,
                           txt.OK.str());
            break;
        case S::PLAY_TOURNAMENT___ERROR_EXPIRED:
        case S::INGAME_TOURNAMENT_PAUSE___ERROR_EXPIRED__CLOSE:
        case S::INGAME_TOURNAMENT_RESULTS___ERROR_EXPIRED__CLOSE:
        case S::INGAME_TOURNAMENT_RESULTS___ERROR_EXPIRED__GOTO_TOURNAMENTS:
            // Title and description stay unset because Prepare uses only the right button's action
            // for an expired state; the expired prefab brings its own wording.
            popup->Prepare(false, std::nullopt, std::nullopt, {}, "", dismiss, txt.OK.str());
            break;
        case S::OLD_NONE:
        case S::NONE:
        case S::CLOSE:
            // Nothing to show: the old content is already gone, so only the gray panel is left to
            // hide. For CLOSE, Tick does the rest.
            if (kiln::GameObject* gray = popup->GrayPanel.Get()) gray->SetActive(false);
            break;
    }
    // Set last, once the content matches the state, so that Tick does not rebuild it on each
    // frame.
    old_state = state;
}

void TournamentsErrorsPopupMenu::Open(MenuManager* menus, S newState) {
    // Recorded before the screen is asked for, so that OnActivated finds the new state. Without
    // menus the state is still recorded, but no screen opens.
    SetState(newState, nullptr);
    if (menus != nullptr) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_TOURNAMENTS_ERRORS, true, false);
    }
}

void TournamentsErrorsPopupMenu::ResetForTests() {
    TournamentManager::s_eErrorsPopupState = S::NONE;
    old_state = S::OLD_NONE;
}

// Makes the content for the recorded state, either a loading sign or one inner popup. It does not
// remove earlier content, so SetState calls DestroyInnerPopups first.
void TournamentsErrorsPopupMenu::Prepare(bool bShowLoading, std::optional<std::string> sTitle,
                                         std::optional<std::string> sDescription,
                                         std::function<void()> pBtnLeftEvent,
                                         std::string sBtnLeftTxt,
                                         std::function<void()> pBtnRightEvent,
                                         std::string sBtnRightTxt) {
    if (kiln::GameObject* gray = GrayPanel.Get()) gray->SetActive(!bShowLoading);
    if (bShowLoading) {
        Loading().AddLoading(ELoadingObjType::TOURNAMENT_ERROR_POPUPS);
        return;
    }
    Loading().RemoveLoading(ELoadingObjType::TOURNAMENT_ERROR_POPUPS);
    // Reads the recorded state, not an argument, to choose the prefab, so SetState has to record
    // it before calling here.
    const S state = GetState();
    if (IsExpiredState(state)) {
        if (!m_pPrefExpiredPopup) return;
        kiln::GameObject* made = kiln::Instantiate(*m_pPrefExpiredPopup, &transform(), false);
        m_pExpiredPopup = made ? made->GetComponent<TournamentExpiredPopup>() : nullptr;
        if (TournamentExpiredPopup* expired = m_pExpiredPopup.Get()) {
            expired->Init(std::move(pBtnRightEvent));
        }
        return;
    }
    if (!m_pPrefInfoPopup) return;
    kiln::GameObject* made = kiln::Instantiate(*m_pPrefInfoPopup, &transform(), false);
    m_pInfoPopup = made ? made->GetComponent<InfoPopup>() : nullptr;
    if (InfoPopup* info = m_pInfoPopup.Get()) {
        info->Init(InfoPopupProperties(std::move(sTitle), std::move(sDescription), {},
                                       std::move(pBtnLeftEvent), std::move(sBtnLeftTxt),
                                       std::move(pBtnRightEvent), std::move(sBtnRightTxt), ""));
    }
}

void TournamentsErrorsPopupMenu::DestroyInnerPopups() {
    if (InfoPopup* info = m_pInfoPopup.Get()) kiln::Destroy(&info->gameObject());
    if (TournamentExpiredPopup* expired = m_pExpiredPopup.Get()) {
        kiln::Destroy(&expired->gameObject());
    }
    // Cleared at once, so that DumpState reports "none" until Prepare makes new content.
    m_pInfoPopup.Reset();
    m_pExpiredPopup.Reset();
}

void TournamentsErrorsPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    // Draws whatever was recorded while the popup was closed, without waiting for the first Tick.
    SetState(GetState(), this);
}

void TournamentsErrorsPopupMenu::Tick() {
    MenuScreen::Tick();
    // Picks up a state recorded elsewhere since the last frame. For CLOSE this removes the inner
    // popup first, and while a transition holds the close back, old_state already equals CLOSE and
    // nothing is redrawn.
    if (GetState() != old_state) SetState(GetState(), this);
    if (GetState() != S::CLOSE) return;
    MenuManager* menus = Menus();
    // A close asked for during a transition waits for its end.
    if (menus != nullptr && menus->IsPageTransitionInProgress()) return;
    Loading().RemoveLoading(ELoadingObjType::TOURNAMENT_ERROR_POPUPS);
    // Back to NONE before OnBack, so that a later Tick does not ask to go back a second time.
    TournamentManager::s_eErrorsPopupState = S::NONE;
    old_state = S::OLD_NONE;
    if (menus != nullptr) menus->OnBack(true);
}

void TournamentsErrorsPopupMenu::OnDeactivated() {
    MenuScreen::OnDeactivated();
    DestroyInnerPopups();
    // The recorded state is kept, but its content is gone; OLD_NONE makes sure it is built anew.
    old_state = S::OLD_NONE;
}

void TournamentsErrorsPopupMenu::OnDismiss() {
    switch (GetState()) {
        case S::GOTO_TOURNAMENT_MENU___NO_INTERNET:
        case S::PLAY_TOURNAMENT___NO_INTERNET:
        case S::GOTO_TOURNAMENT_MENU___ERROR_GET_TOURNAMENTS:
        case S::PLAY_TOURNAMENT___ERROR_GET_RESOURCES:
        case S::PLAY_TOURNAMENT___ERROR_EXPIRED:
        case S::INGAME_TOURNAMENT_PAUSE___ERROR_EXPIRED__CLOSE:
        case S::INGAME_TOURNAMENT_RESULTS___ERROR_EXPIRED__CLOSE:
            // Only records the wish to close. Passing no popup leaves the inner popup, whose
            // button may be running this very call, in place until the next Tick.
            SetState(S::CLOSE, nullptr);
            break;
        case S::INGAME_TOURNAMENT_RESULTS___ERROR_EXPIRED__GOTO_TOURNAMENTS:
            // Records no state itself: what the popup shows next depends on what the check leaves
            // in the recorded state.
            TournamentManager::Instance().CheckTournaments(TransitionFromPage::RESULTS);
            break;
        case S::OLD_NONE:
        case S::NONE:
        case S::CLOSE:
            break;
    }
}

void TournamentsErrorsPopupMenu::DumpState(nlohmann::json& state) const {
    state["state"] = std::string(kiln::EnumName(GetState()));
    // Only an info popup adds the title and description keys; an expired one leaves them out.
    state["shown"] = m_pExpiredPopup ? "expired" : (m_pInfoPopup ? "info" : "none");
    if (const InfoPopup* info = m_pInfoPopup.Get()) {
        state["title"] = info->m_sTitle.value_or("");
        state["description"] = info->m_sDescription.value_or("");
    }
}

}  // namespace nomzo
