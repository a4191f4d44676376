/*
 * Shows one currency panel at a time inside a popup screen, chosen by how much of the currency is
 * held, and animates the change from one panel to the next. RefreshUI makes the choice and sends
 * the old panel out; OnPopupOut then brings the new one in, or leaves the screen when no switch is
 * pending. m_ePrevPopup carries that pending switch between the two, so the order in which it is
 * set and cleared matters. The variants differ mainly in when a free charge is offered, and the
 * functions at the end set the amount to spend for a host screen.
 */
#include "game/screens/common/stamina_popup_menu.h"

#include "game/menus/menu_manager.h"
#include "game/menus/top_bar_inventory.h"
#include "game/online/statistics.h"
#include "game/progression/economy_manager.h"
#include "game/progression/offers_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tournament_manager.h"
#include "game/screens/common/common_widgets.h"
#include "game/screens/common/currency_info_popup.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(StaminaPopupMenu, MenuScreen) {
    KILN_FIELD(m_pProperties);
    KILN_FIELD(m_arrPopupTypes_);
    KILN_FIELD(m_arrPopupHolders_);
    KILN_FIELD(m_pPanelGray);
    KILN_FIELD(m_pCurrentPopup);
    KILN_METHOD(OnCloseButtonClicked);
}
KILN_REGISTER_COMPONENT(StaminaSagaPopupMenu, StaminaPopupMenu) {}
KILN_REGISTER_COMPONENT(StaminaTournamentPopupMenu, StaminaPopupMenu) {}
KILN_REGISTER_COMPONENT(QuartersPopupMenu, StaminaPopupMenu) {}

namespace {

// Without a menu manager no screen counts as current, so a refresh then does nothing.
bool IsCurrentScreen(const MenuManager* menus, EMenuScreenType type) {
    return menus != nullptr && menus->GetCurrentScreenType() == type;
}

}  // namespace

void StaminaPopupMenu::OnCreated() {
    if (m_Popups.empty()) {
        // The two lists are parallel and paired by index; surplus entries of the longer one are
        // dropped. The check for an empty m_Popups keeps a second call from adding the pairs
        // twice.
        for (std::size_t i = 0; i < m_arrPopupTypes_.size() && i < m_arrPopupHolders_.size(); ++i) {
            m_Popups.push_back({static_cast<ECurrencyInfoPopupType>(m_arrPopupTypes_[i]),
                                m_arrPopupHolders_[i],
                                {}});
        }
    }
    MenuScreen::OnCreated();
    OnPageVisible.Connect([this] { RefreshUI(); }).Release();
    RefreshUI();
}

void StaminaPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    // Hiding resets the current panel to NONE, so the refresh that follows brings its choice in
    // directly instead of waiting for an earlier panel to go out.
    HideAllPopups();
    RefreshUI();
}

void StaminaPopupMenu::OnDeactivated() {
    MenuScreen::OnDeactivated();
    HideAllPopups();
}

void StaminaPopupMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    for (CurrencyInfoPopupAndType& entry : m_Popups) {
        if (!PreInitPrefabInstanceGetComponent(entry.m_pPrefInstanceParent.Get(), entry.m_pPopup)) {
            continue;
        }
        if (CurrencyInfoPopup* popup = entry.m_pPopup.Get()) {
            // The amount is passed along here because it may have been set before this panel
            // existed, when SetAmountToSpendAndPlayAfter could only store it.
            popup->InitCurrencyInfoPopup(m_pProperties, this, entry.m_eType,
                                         m_nSpendCurrencyAndPlayAfter);
        }
    }
}

void StaminaPopupMenu::FadeIn() {
    MenuScreen::FadeIn();
    RefreshUI();
}

void StaminaPopupMenu::OnDismiss() {
    // The back key goes through the panel's own close handler while one is shown, rather than
    // straight to the base screen.
    if (CurrencyInfoPopup* popup = GetPopup(m_eCurrentPopup)) {
        popup->OnCloseBtnClicked();
    } else {
        // Nothing shown (no panel of that kind): the back key still leaves.
        MenuScreen::OnDismiss();
    }
}

int StaminaPopupMenu::Held() const {
    return PlayerProgressManager::GetCurrencyInventoryAmount(m_pProperties.m_eCurrencyId);
}

void StaminaPopupMenu::SetAmountToSpendAndPlayAfter(int amount) {
    m_nSpendCurrencyAndPlayAfter = amount;
    for (CurrencyInfoPopupAndType& entry : m_Popups) {
        if (CurrencyInfoPopup* popup = entry.m_pPopup.Get()) {
            popup->SetAmountToSpendAndPlayAfter(amount);
        }
    }
}

// Gives null both for a kind that has no entry and for an entry whose panel was not obtained, so
// callers need just one check.
CurrencyInfoPopup* StaminaPopupMenu::GetPopup(ECurrencyInfoPopupType type) const {
    for (const CurrencyInfoPopupAndType& entry : m_Popups) {
        if (entry.m_eType == type) return entry.m_pPopup.Get();
    }
    return nullptr;
}

void StaminaPopupMenu::SetBackdropVisible(bool visible) {
    if (kiln::GameObject* gray = m_pPanelGray.Get()) gray->SetActive(visible);
}

// Clears the current choice but leaves m_ePrevPopup alone; RefreshUI overwrites that from the
// current choice anyway.
void StaminaPopupMenu::HideAllPopups() {
    m_eCurrentPopup = ECurrencyInfoPopupType::NONE;
    for (CurrencyInfoPopupAndType& entry : m_Popups) {
        if (CurrencyInfoPopup* popup = entry.m_pPopup.Get()) popup->gameObject().SetActive(false);
    }
    SetBackdropVisible(false);
}

void StaminaPopupMenu::SendFreeChargeTutorialEvent(bool shown) const {
    if (m_pProperties.m_eCurrencyId != ECurrencyID::STAMINA_SAGA) return;
    Statistics::OnEventTutorial(static_cast<int>(ETutorialType::FREE_CHARGE_SAGA_STAMINA_HINT),
                                shown);
}

void StaminaPopupMenu::SelectCurrentPopup() {
    const int held = Held();
    if (held != 0) {
        EconomyManager* economy = EconomyManager::Instance();
        const CurrencySettings* rules =
            economy != nullptr ? economy->TryGetCurrencySettings(m_pProperties.m_eCurrencyId)
                               : nullptr;
        // A missing rule or a limit of 0 counts as no room left, which selects FULL. With a limit
        // of 5, holding 3 gives AVAILABLE, while 5 or 7 gives FULL.
        const bool belowMax = rules != nullptr && rules->maxLimit > 0 && held < rules->maxLimit;
        m_eCurrentPopup =
            belowMax ? ECurrencyInfoPopupType::AVAILABLE : ECurrencyInfoPopupType::FULL;
    } else if (IsTutorialFreeChargeActive()) {
        m_eCurrentPopup = ECurrencyInfoPopupType::OUT_FREE;
        SendFreeChargeTutorialEvent(true);
    } else {
        // A screen built without an OUT panel falls back to AVAILABLE, so an empty balance still
        // has a panel to show.
        m_eCurrentPopup = GetPopup(ECurrencyInfoPopupType::OUT) != nullptr
                              ? ECurrencyInfoPopupType::OUT
                              : ECurrencyInfoPopupType::AVAILABLE;
    }
}

void StaminaPopupMenu::RefreshUI() {
    if (!IsCurrentScreen(Menus(), m_eType)) return;
    // The panel still going out is remembered before m_ePrevPopup is overwritten, since the repeat
    // check below needs both values.
    const ECurrencyInfoPopupType switching = m_ePrevPopup;
    m_ePrevPopup = m_eCurrentPopup;
    SelectCurrentPopup();
    const int held = Held();
    // An OUT panel already chosen stays while nothing is held, even if SelectCurrentPopup now
    // prefers another. The value -1 means no amount is set and turns the second test off.
    const bool keepOut =
        (m_ePrevPopup == ECurrencyInfoPopupType::OUT && held == 0) ||
        (m_nSpendCurrencyAndPlayAfter != -1 && m_nSpendCurrencyAndPlayAfter == held);
    if (keepOut) m_eCurrentPopup = ECurrencyInfoPopupType::OUT;
    // Example: OUT is leaving for AVAILABLE when a second amount event arrives. Now switching is
    // OUT, and previous and current are both AVAILABLE, so OUT is put back as the pending panel.
    // Without this, the step at the end would clear it, and OnPopupOut would leave the screen
    // instead of showing AVAILABLE.
    if (switching != ECurrencyInfoPopupType::NONE && m_eCurrentPopup == m_ePrevPopup) {
        // The same choice again while the previous panel is still going out
        // (one grant raises more than one amount event): the switch stands.
        m_ePrevPopup = switching;
        return;
    }
    if (keepOut) {
        m_eCurrentPopup = ECurrencyInfoPopupType::OUT;
    } else if (m_ePrevPopup == ECurrencyInfoPopupType::NONE) {
        // With no earlier panel to wait for, the chosen one comes in at once.
        if (CurrencyInfoPopup* popup = GetPopup(m_eCurrentPopup)) {
            popup->gameObject().SetActive(true);
            popup->SetAnimatorTrigger("In");
        }
    }
    // Only the old panel is started here; the new one stays as it is until OnPopupOut reports that
    // the old one has gone.
    if (m_ePrevPopup != m_eCurrentPopup) {
        if (CurrencyInfoPopup* previous = GetPopup(m_ePrevPopup))
            previous->SetAnimatorTrigger("Out");
    }
    // Clearing the pending switch makes the next OnPopupOut close the screen. So going from
    // AVAILABLE to FULL plays the old panel out and then leaves, without bringing the FULL panel
    // in.
    if (m_eCurrentPopup == ECurrencyInfoPopupType::FULL || m_eCurrentPopup == m_ePrevPopup) {
        m_ePrevPopup = ECurrencyInfoPopupType::NONE;
    }
    SetBackdropVisible(m_eCurrentPopup != ECurrencyInfoPopupType::FULL);
}

void StaminaPopupMenu::ForceRefresh() {
    // Forgetting the current choice first makes the panel come in anew even when the refresh picks
    // the same kind.
    HideAllPopups();
    RefreshUI();
}

void StaminaPopupMenu::ForceClose() {
    // With no switch pending, OnPopupOut takes its back branch, so the screen is left without an
    // Out animation.
    m_ePrevPopup = ECurrencyInfoPopupType::NONE;
    OnPopupOut();
}

// The end of an Out animation has two meanings, told apart by m_ePrevPopup: a set value completes
// a switch between panels, NONE means the player is leaving. It is cleared at the end so that the
// next call counts as leaving.
void StaminaPopupMenu::OnPopupOut() {
    if (m_ePrevPopup != ECurrencyInfoPopupType::NONE) {
        if (CurrencyInfoPopup* previous = GetPopup(m_ePrevPopup)) {
            previous->gameObject().SetActive(false);
        }
        if (CurrencyInfoPopup* current = GetPopup(m_eCurrentPopup)) {
            current->SetAnimatorTrigger("In");
            current->gameObject().SetActive(true);
        }
    } else if (MenuManager* menus = Menus()) {
        menus->OnBack(true);
    }
    m_ePrevPopup = ECurrencyInfoPopupType::NONE;
}

void StaminaPopupMenu::OnCloseButtonClicked() {
    PlayButtonSound();
    // Drops any pending switch, so that the end of the Out animation leaves the screen instead of
    // bringing in another panel.
    m_ePrevPopup = ECurrencyInfoPopupType::NONE;
    if (CurrencyInfoPopup* popup = m_pCurrentPopup.Get()) popup->SetAnimatorTrigger("Out");
    if (m_eCurrentPopup == ECurrencyInfoPopupType::OUT_FREE) SendFreeChargeTutorialEvent(false);
}

// The variants -------------------------------------------------------------------

bool StaminaSagaPopupMenu::IsTutorialFreeChargeActive() {
    // The saga variant asks only for the tutorial, whereas the other two also need their free
    // refill offer to exist.
    return PlayerProgressManager::IsTutorialEntityActive(
        ETutorialType::FREE_CHARGE_SAGA_STAMINA_HINT, true);
}

bool StaminaTournamentPopupMenu::IsTutorialFreeChargeActive() {
    // The offer is looked up only once the tutorial is known to be active.
    return PlayerProgressManager::IsTutorialEntityActive(
               ETutorialType::FREE_CHARGE_STAMINA_TOURNAMENT_HINT, false) &&
           OffersManager::Instance().GetIngameOffer(EOfferIds::STAMINA_TOURNAMENT_REFILL_FREE) !=
               nullptr;
}

void StaminaTournamentPopupMenu::OnDismiss() {
    StaminaPopupMenu::OnDismiss();
    // Dismissing the popup also drops the pending tournament start, after the base has handled the
    // panel.
    TournamentManager::Instance().ResetOnPlay();
}

void StaminaTournamentPopupMenu::OnPopupCanceled() {
    TournamentManager& tournaments = TournamentManager::Instance();
    if (tournaments.GetTournamentPlayFrom() != TournamentPlayFrom::NONE) tournaments.ResetOnPlay();
}

bool QuartersPopupMenu::IsTutorialFreeChargeActive() {
    return PlayerProgressManager::IsTutorialEntityActive(ETutorialType::FREE_CHARGE_QUARTERS_HINT,
                                                         false) &&
           OffersManager::Instance().GetIngameOffer(EOfferIds::QUARTERS_REFILL_FREE) != nullptr;
}

void QuartersPopupMenu::RefreshUI() {
    StaminaPopupMenu::RefreshUI();
    // Repeated after the base call because the base returns before its own backdrop step when the
    // same choice comes again during a switch.
    SetBackdropVisible(m_eCurrentPopup != ECurrencyInfoPopupType::FULL);
}

// Entry points ---------------------------------------------------------------

void OpenCurrencyPopupToPlay(MenuManager* menus, EMenuScreenType host, int price) {
    if (menus == nullptr) return;
    // The amount is set before the screen opens, so the refresh on activation already takes it
    // into account.
    if (auto* popup = menus->GetScreenAs<StaminaPopupMenu>(host)) {
        popup->SetAmountToSpendAndPlayAfter(price);
    }
    menus->SetNextScreen(host, true, false);
}

void InstallCurrencyPopupTopBarHook() {
    TopBarInventoryPort::Get().prepareCurrencyPopup = [](MenuManager& menus, EMenuScreenType type) {
        if (auto* popup = menus.GetScreenAs<StaminaPopupMenu>(type)) {
            // Opening from the top bar is not tied to a round, so an amount left by an earlier
            // OpenCurrencyPopupToPlay is cleared with -1.
            popup->SetAmountToSpendAndPlayAfter(-1);
        }
    };
}

}  // namespace nomzo
