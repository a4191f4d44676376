/*
 * Runs two popups: one asks for the player's age bracket, the other reports a missing connection.
 * In the age gate a bracket's toggle raises a global event, the gate answers by looking at the
 * toggle group again, and the confirm button gets the properties, callback included, that fit the
 * result. The toggle group is the one record of the choice, so it is read again at the moment of
 * confirming. The connection popup builds its panel at each opening and destroys it at closing,
 * and both its button and its wait for the network end in OnTryAgain.
 */
#include "game/screens/meta/startup/age_gate_menu.h"

#include <nlohmann/json.hpp>

#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/info_popup_properties.h"
#include "game/menus/menu_manager.h"
#include "game/screens/meta/account_link.h"
#include "game/screens/meta/startup/title_screen.h"
#include "kiln/core/engine.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(AgeGateToggleButton, kiln::Component) {
    KILN_FIELD(m_bConditionOkIfSelected);
    KILN_FIELD(m_bLabel);
    KILN_FIELD(m_Toggle);
    KILN_METHOD(OnToggleValueChanged);
}
KILN_REGISTER_COMPONENT(AgeGateToggleGroup, kiln::Component) {}
KILN_REGISTER_COMPONENT(AgeGateMenu, MenuScreen) {
    KILN_FIELD(m_PrefAgeGateToggleButton);
    KILN_FIELD(m_ToggleGroup);
    KILN_FIELD(m_PrefInstanceButtonConfirm);
    KILN_FIELD(m_ErrorPopup);
    KILN_FIELD(m_PrefInstanceGhosts);
    KILN_FIELD(m_pAgeGateSelectAnimator);
    KILN_METHOD(OnConfirmButtonSelectable);
    KILN_METHOD(OnConfirmButtonUnselectable);
    KILN_METHOD(OnBrutoButtonClicked);
}
KILN_REGISTER_COMPONENT(ForceConnectPopupMenu, MenuScreen) {
    KILN_FIELD(m_pPrefInfoPopup);
    KILN_METHOD(OnTryAgain);
}

void RegisterAgeGateTypes() {
    kiln::RegisterComponents<AgeGateToggleButton, AgeGateToggleGroup, AgeGateMenu,
                             ForceConnectPopupMenu>();
}

namespace {

// The anonymous metrics of the age gate: its screen and its three actions.
constexpr int kAgeGateScreen = 1;
constexpr int kShown = 0, kMature = 1, kChild = -1;

std::string Txt(std::string_view key) {
    return GlobalTextsManager::TXT().GetString(key);
}

// Accepts null, so a panel that was not set in the editor is skipped.
void SetActive(kiln::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

}  // namespace

// --- a bracket ---------------------------------------------------------------------

void AgeGateToggleButton::Init(const std::string& str, bool isConditionOkIfSelected,
                               kiln::ToggleGroup* tg) {
    // The label is kept as a string as well as drawn, because RefreshUI writes it again at each
    // activation, and the confirm logic and the state dump work from this component.
    m_sLabel = str;
    m_bConditionOkIfSelected = isConditionOkIfSelected;
    m_TG = tg;
    RefreshUI();
}

void AgeGateToggleButton::RefreshUI() {
    if (kiln::Text* label = m_bLabel.Get()) label->SetText(m_sLabel);
    if (kiln::Toggle* toggle = m_Toggle.Get()) toggle->SetGroup(m_TG.Get());
}

// The event does not say which bracket changed. The listening gate asks the toggle group instead,
// so it does not depend on the order in which toggles report.
void AgeGateToggleButton::OnToggleValueChanged() {
    LogicEventManager::TriggerEvent(ELogicEventType::AGE_GATE_BUTTON_TOGGLE);
}

// --- the age gate ------------------------------------------------------------------

void AgeGateMenu::OnCreated() {
    MenuScreen::OnCreated();
    // For the whole run, as the screen's own life.
    LogicEventManager::StartListening(ELogicEventType::AGE_GATE_BUTTON_TOGGLE,
                                      LogicEventListener(this, &AgeGateMenu::OnToggleValueChanged));
    // The callbacks are stored in the button properties and may outlive this screen. Going through
    // a handle makes a late click do nothing where a raw pointer would dangle.
    kiln::Handle<AgeGateMenu> self(this);
    const auto call = [self](void (AgeGateMenu::*fn)()) {
        return [self, fn] {
            if (AgeGateMenu* gate = self.Get()) (gate->*fn)();
        };
    };
    const std::string confirm = Txt("CONFIRM");
    // The two sets share the caption and differ in colour and action, so swapping them changes
    // both the look of the button and what a click does.
    m_PropBtnConfirmUnselectable = {kiln::Color{0.55f, 0.55f, 0.55f, 1.0f}, confirm,
                                    call(&AgeGateMenu::OnConfirmButtonUnselectable)};
    m_PropBtnConfirmSelectable = {kiln::Color{0.44f, 0.62f, 0.06f, 1.0f}, confirm,
                                  call(&AgeGateMenu::OnConfirmButtonSelectable)};
    kiln::ToggleGroup* group = m_ToggleGroup.Get();
    // Without the tile template or the group there is nothing to choose from, so the gate is left
    // with no brackets.
    if (!m_PrefAgeGateToggleButton || group == nullptr) return;
    // Tiles are made in table order under the group's transform, and the table also decides who
    // may play: "13-15" carries false, "16-25" carries true.
    for (const Bracket& bracket : kBrackets) {
        kiln::GameObject* made =
            kiln::Instantiate(*m_PrefAgeGateToggleButton, &group->gameObject().transform(), false);
        auto* option = made ? made->GetComponent<AgeGateToggleButton>() : nullptr;
        if (option == nullptr) continue;
        // Activation can already run RefreshUI with an empty label and no group. Init comes after
        // it, fills in both and draws the tile again.
        made->SetActive(true);
        option->Init(bracket.label, bracket.mayPlay, group);
        m_arrButtons.emplace_back(option);
    }
}

// Fills m_ButtonConfirm, which RefreshConfirmButton needs. Until this has run, a refresh finds no
// button and returns without effect.
void AgeGateMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_PrefInstanceButtonConfirm.Get(), m_ButtonConfirm);
    PreInitPrefabInstance(m_PrefInstanceGhosts.Get(), m_Ghosts);
}

void AgeGateMenu::OnActivated() {
    MenuScreen::OnActivated();
    // The toggles may still hold a choice from an earlier opening, so the button is matched to
    // them before anything else.
    RefreshConfirmButton();
    // A player already confirmed as under age goes straight to the refusal panel, and this opening
    // is neither marked as shown nor counted in the metrics.
    if (!account_link::ConfirmedUnderAge()) {
        account_link::SetShowedAgeGate(true);
        account_link::SendAnonymousMetric(kAgeGateScreen, kShown);
        SetActive(m_ErrorPopup.Get(), false);
    } else {
        SetActive(m_ErrorPopup.Get(), true);
    }
}

// Returns the first active toggle that carries a bracket component, which is enough as the group
// lets one be on at a time. Active toggles without the component are passed over, and null means
// nothing is chosen.
AgeGateToggleButton* AgeGateMenu::ChosenBracket() const {
    const kiln::ToggleGroup* group = m_ToggleGroup.Get();
    if (group == nullptr) return nullptr;
    for (kiln::Toggle* toggle : group->ActiveToggles()) {
        if (auto* option = toggle->gameObject().GetComponent<AgeGateToggleButton>()) return option;
    }
    return nullptr;
}

void AgeGateMenu::RefreshConfirmButton() {
    ButtonSelectionInPopup* button = m_ButtonConfirm.Get();
    if (button == nullptr || !m_ToggleGroup) return;
    // The result is stored as well as used, so ConfirmSelectable and the state dump report what
    // the button was last given.
    confirmSelectable_ = ChosenBracket() != nullptr;
    button->Init(confirmSelectable_ ? m_PropBtnConfirmSelectable : m_PropBtnConfirmUnselectable);
}

void AgeGateMenu::OnToggleValueChanged(EventData /*ev*/) {
    RefreshConfirmButton();
}

// A click with no bracket chosen plays an animation and changes no state.
void AgeGateMenu::OnConfirmButtonUnselectable() {
    if (kiln::Animator* animator = m_pAgeGateSelectAnimator.Get())
        animator->SetTrigger("StartAnim");
}

void AgeGateMenu::OnConfirmButtonSelectable() {
    // Looked up afresh, not remembered from the last refresh: the choice may have gone since the
    // button was made selectable, and then the click is dropped.
    const AgeGateToggleButton* option = ChosenBracket();
    if (option == nullptr) return;
    // Both answers are recorded, the refusing one included, before the paths part. "2-12" passes
    // false and the gate stays open under its refusal panel; "26-35" passes true and the code goes
    // on to close the gate.
    account_link::ConfirmAge(option->m_bConditionOkIfSelected);
    if (!option->m_bConditionOkIfSelected) {
        account_link::SendAnonymousMetric(kAgeGateScreen, kChild);
        SetActive(m_ErrorPopup.Get(), true);
        return;
    }
    account_link::SendAnonymousMetric(kAgeGateScreen, kMature);
    MenuManager* menus = Menus();
    if (menus == nullptr) return;
    // The title is moved on before the gate leaves the stack. If there is no title screen, the
    // gate still closes.
    if (auto* title = menus->Get_TitleScreen<TitleScreen>(false)) {
        title->SetState(TitleScreen::TitleScreenState::CHECKING_MANDATORY_SETTINGS);
    }
    menus->RemoveScreenFromStack(EMenuScreenType::MENU_SCREEN_AGE_GATE);
}

void AgeGateMenu::OnBrutoButtonClicked() {
    account_link::OpenStoreForCompanionApp();
}

// An empty "chosen" means no bracket is on. "refusal" is true only when the panel exists and is
// active itself.
void AgeGateMenu::DumpState(nlohmann::json& state) const {
    const AgeGateToggleButton* chosen = ChosenBracket();
    state["chosen"] = chosen ? chosen->m_sLabel : "";
    state["confirmSelectable"] = confirmSelectable_;
    state["refusal"] = m_ErrorPopup && m_ErrorPopup->activeSelf();
    nlohmann::json labels = nlohmann::json::array();
    for (const auto& b : m_arrButtons) {
        if (const AgeGateToggleButton* option = b.Get()) labels.push_back(option->m_sLabel);
    }
    state["brackets"] = std::move(labels);
}

// --- the connection popup ---------------------------------------------------------------

void ForceConnectPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    // A panel that is still alive is kept, so a repeated activation does not put a second one on
    // top of it.
    if (m_pInfoPopup || !m_pPrefInfoPopup) return;
    kiln::GameObject* made = kiln::Instantiate(*m_pPrefInfoPopup, &gameObject().transform(), false);
    m_pInfoPopup = made ? made->GetComponent<InfoPopup>() : nullptr;
    InfoPopup* panel = m_pInfoPopup.Get();
    if (panel == nullptr) return;
    made->SetActive(true);
    // The panel keeps this callback, so it holds a handle to the popup and not the popup itself.
    kiln::Handle<ForceConnectPopupMenu> self(this);
    const auto again = [self] {
        if (ForceConnectPopupMenu* popup = self.Get()) popup->OnTryAgain();
    };
    // The button's caption is fixed here, so m_bTryAgain has to be set before the popup is
    // activated: true gives the try-again text, false gives OK.
    panel->Init(InfoPopupProperties(Txt("CONNECTION_ERROR_TITLE"),
                                    Txt("CONNECTION_ERROR_DESCRIPTION"), again, nullptr, "", again,
                                    Txt(m_bTryAgain ? "CONNECTION_TRY_AGAIN" : "OK"), ""));
}

void ForceConnectPopupMenu::OnDeactivated() {
    MenuScreen::OnDeactivated();
    // Back to the default, so a caller's choice of a plain OK button lasts for one opening.
    m_bTryAgain = true;
    // Destroying the panel makes the next OnActivated build a new one, with the caption that fits
    // m_bTryAgain at that time.
    if (InfoPopup* panel = m_pInfoPopup.Get()) kiln::Destroy(&panel->gameObject());
    m_pInfoPopup.Reset();
}

void ForceConnectPopupMenu::Tick() {
    MenuScreen::Tick();
    // The flag is tested first, so the network is asked about only when a caller wanted the
    // automatic retry. It is cleared before OnTryAgain, which keeps the retry to a single call.
    if (m_bNoInternet && AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) {
        m_bNoInternet = false;
        OnTryAgain();
    }
}

void ForceConnectPopupMenu::OnTryAgain() {
    // The player fetch the retry stands for sends nothing in this game: it
    // only looks, silently, whether the device is online.
    if (m_bTryAgain) AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE);
    // The popup closes whatever the check found. Its result is not used.
    if (MenuManager* menus = Menus()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_FORCE_CONNECT);
    }
}

}  // namespace nomzo
