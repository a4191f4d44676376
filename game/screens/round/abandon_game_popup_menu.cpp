/*
 * Runs the yes/no question shown before a round is left, and the continue popup that ends a lost
 * round. Open stores the caller's action and question in the one popup screen and queues it. When
 * the page becomes visible, Init builds the panel from them; YES runs the action or falls back to
 * NormalAbandon, while NO clears both and goes back. The stored pair lives on until NO or the next
 * Configure. The continue popup goes from activation straight into its close path, where closing_
 * keeps one showing from ending the game twice.
 */
#include "game/screens/round/abandon_game_popup_menu.h"

#include <utility>

#include "game/core/device/app_info.h"
#include "game/menus/info_popup_properties.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/game_stats_manager.h"
#include "game/round/hud/continue.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/round_screen_helpers.h"
#include "game/screens/round/round_screen_links.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(AbandonGamePopupMenu, MenuScreen) {
    KILN_FIELD(m_pPrefInfoPopup);
    KILN_METHOD(OnYesButton);
    KILN_METHOD(OnNoButton);
}

KILN_REGISTER_COMPONENT(ContinuePopupMenu, MenuScreen) {
    KILN_METHOD(OnCloseButton);
    KILN_METHOD(OnBuyContinueButton);
    KILN_METHOD(OnRewardedContinueButton);
}

// --- Abandon --------------------------------------------------------------------

void AbandonGamePopupMenu::Configure(ButtonAction confirmAction,
                                     std::optional<std::string> description) {
    m_ConfirmAction = std::move(confirmAction);
    m_Description = std::move(description);
}

// The popup is looked up by type, so a new call overwrites what the last caller stored. Configure
// runs before SetNextScreen because Init reads both values when the page becomes visible.
void AbandonGamePopupMenu::Open(MenuManager* menus, ButtonAction confirmAction,
                                std::optional<std::string> description) {
    if (menus == nullptr) return;
    auto* popup =
        menus->GetScreenAs<AbandonGamePopupMenu>(EMenuScreenType::MENU_POPUP_ABANDON_GAME);
    if (popup == nullptr) return;
    popup->Configure(std::move(confirmAction), std::move(description));
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_ABANDON_GAME, true, false);
}

void AbandonGamePopupMenu::OnCreated() {
    MenuScreen::OnCreated();
    OnPageVisible.Connect([this] { Init(); }).Release();
}

void AbandonGamePopupMenu::Init() {
    PreInitPrefabInstanceGetComponent(m_pPrefInfoPopup.Get(), m_pInfoPopup);
    InfoPopup* panel = m_pInfoPopup.Get();
    if (panel == nullptr) return;
    const TextKeys keys = ChooseTextKeys(m_Description);
    // An empty description key means that ChooseTextKeys found a non-empty text in m_Description,
    // so the optional has a value when it is dereferenced.
    InfoPopupProperties p(
        std::nullopt, keys.description.empty() ? *m_Description : Txt(keys.description),
        [this] { OnDismiss(); }, [this] { OnYesButton(); }, Txt(keys.yes), [this] { OnNoButton(); },
        Txt(keys.no), "");
    panel->Init(p);
}

AbandonGamePopupMenu::TextKeys AbandonGamePopupMenu::ChooseTextKeys(
    const std::optional<std::string>& description) {
    // A present but empty string counts as no question: "" gives the ABANDON_GAME keys, while
    // "Restart?" gives YES and NO.
    if (description.has_value() && !description->empty()) return {"", "YES", "NO"};
    return {"ABANDON_GAME", "ABANDON_GAME_YES", "ABANDON_GAME_NO"};
}

void AbandonGamePopupMenu::DumpState(nlohmann::json& state) const {
    state["hasConfirmAction"] = static_cast<bool>(m_ConfirmAction);
    state["description"] = m_Description.value_or("");
    if (const InfoPopup* panel = m_pInfoPopup.Get()) {
        if (const kiln::Text* t = panel->m_pTxtDesc.Get()) state["shownDescription"] = t->text;
    }
}

void AbandonGamePopupMenu::OnYesButton() {
    if (TouchBlocked(Menus())) return;
    ButtonSound();
    // A stored action replaces the standard abandon completely. Nothing here closes the popup or
    // clears the action, so the action itself decides what is shown next.
    if (m_ConfirmAction) {
        // A copy: the action may configure the popup again.
        const ButtonAction action = m_ConfirmAction;
        action();
        return;
    }
    NormalAbandon();
}

void AbandonGamePopupMenu::OnNoButton() {
    if (TouchBlocked(Menus())) return;
    ButtonSound();
    // Cleared before going back, so that a later showing without a new Configure asks the standard
    // question.
    m_ConfirmAction = nullptr;
    m_Description.reset();
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

EMenuScreenType AbandonGamePopupMenu::AbandonDestination(EMenuScreenType from, bool sagaGame) {
    // Checked before sagaGame, so a saga game started from settings goes to help and not to the
    // saga screen.
    if (from == EMenuScreenType::MENU_SCREEN_HELP || from == EMenuScreenType::MENU_SETTINGS) {
        return EMenuScreenType::MENU_SCREEN_HELP;
    }
    if (sagaGame) return EMenuScreenType::MENU_SCREEN_SAGA;
    if (from == EMenuScreenType::MENU_SCREEN_NONE) return EMenuScreenType::MENU_SCREEN_MAIN;
    return from;
}

void AbandonGamePopupMenu::NormalAbandon() {
    GameStatsManager::Instance().OnAbandonGame();
    // r refers to the round record itself, so the score, stage, start screen and game type are
    // read before the reset and the destruction below can change them.
    const RoundStaticRMSData& r = round_access::RoundRecord();
    GameEndedInfo info;
    info.totalScore = r.nTotalScore;
    info.lastCheckpointStage = r.m_nClassicLastCompletedStage;
    Statistics::OnEventGameEnded(static_cast<int>(EEndGameType::ABANDON), info);
    const EMenuScreenType from = r.eMenuScreenStartToPlay;
    const EMenuScreenType d = AbandonDestination(from, r.eGameType == EGameType::GAME_TYPE_SAGA);
    Logics::ResetGameplaySave(false, true);
    if (LogicsManager* launcher = Launcher()) launcher->DestroyLogicsObject();
    // A start from settings lands on help, with MENU_SETTINGS passed along as the screen behind
    // it; other starts pass MENU_SCREEN_NONE.
    const EMenuScreenType back = from == EMenuScreenType::MENU_SETTINGS
                                     ? EMenuScreenType::MENU_SETTINGS
                                     : EMenuScreenType::MENU_SCREEN_NONE;
    if (MenuManager* menus = Menus()) menus->SetNextScreen(d, false, true, back);
}

// --- Continue -------------------------------------------------------------------

void ContinuePopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    // Must be reset before RefreshUI, whose call to OnCloseButton returns at once while closing_
    // is still true from the last showing.
    closing_ = false;
    RefreshUI();
}

void ContinuePopupMenu::Tick() {
    MenuScreen::Tick();
    MenuManager* menus = Menus();
    // The static flag stays set until this popup is current and loading is over, so a change
    // raised earlier is handled then and not lost.
    if (m_bRefreshUI && menus != nullptr && menus->GetCurrentScreenType() == m_eType &&
        !Loading().IsLoading()) {
        RefreshUI();
    }
}

void ContinuePopupMenu::RefreshUI() {
    Continue::Instance();
    m_bRefreshUI = false;
    // No continue offer is ever available offline: the popup closes itself.
    OnCloseButton();
}

void ContinuePopupMenu::OnCloseButton() {
    // Dismissal, the close button and RefreshUI all come through here. The first one asks for the
    // interstitial and the rest are dropped until the next activation.
    if (closing_) return;
    closing_ = true;
    LaunchResultsInterstitial([] {
        if (LevelManager* level = round_access::Level()) level->OnGameLose();
    });
}

void ContinuePopupMenu::OnBuyContinueButton() {
    Continue::Instance().TryBuyOneContinue(false);
}

// Shares TryBuyOneContinue with the paid button, passing true where that one passes false, and
// first needs a network connection.
void ContinuePopupMenu::OnRewardedContinueButton() {
    if (AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT)) {
        Continue::Instance().TryBuyOneContinue(true);
    }
}

void ContinuePopupMenu::OnTransactionAnimFinished(int eEntity) {
    MenuScreen::OnTransactionAnimFinished(eEntity);
    Continue& c = Continue::Instance();
    // Reports that arrive with no continue purchase in progress are ignored. ApplyContinue runs
    // before the flag is cleared, and just for the TOKEN entity.
    if (!c.successfullContinueTransactionInProgress) return;
    if (eEntity == static_cast<int>(ECurrencyID::TOKEN)) c.ApplyContinue();
    c.successfullContinueTransactionInProgress = false;
}

}  // namespace nomzo
