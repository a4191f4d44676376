/*
 * Shows whatever content the last Init stored and routes the button and the back key to the
 * caller's actions. Init only copies the content and raises a flag; the next Tick writes it to the
 * widgets, so two calls before a Tick show just the second.
 */
#include "game/screens/meta/startup/mandatory_popup.h"

#include <nlohmann/json.hpp>

#include "game/menus/menu_manager.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MandatoryPopup, MenuScreen) {
    KILN_FIELD(m_pTitleText);
    KILN_FIELD(m_pDescText);
    KILN_FIELD(m_pRetryButton);
    KILN_FIELD(m_pButtonColor);
    KILN_FIELD(m_pExtraInfo);
    KILN_FIELD(m_pExtraInfoTxt);
    KILN_METHOD(OnActionButton);
}

void MandatoryPopup::OnCreated() {
    MenuScreen::OnCreated();
    if (m_pRetryButton) m_bNeedsRefresh = true;
}

// A null title, description or button text leaves the former content and actions untouched. The
// strings are copied, so the caller's may be temporary.
void MandatoryPopup::Init(const std::string* sTitle, const std::string* sDesc,
                          std::function<void()> evOnDismiss, const std::string* sBtnTxt,
                          std::function<void()> evBtn, std::string sErrorCode) {
    if (!sTitle || !sDesc || !sBtnTxt) return;
    m_sTitleText = *sTitle;
    m_sDescText = *sDesc;
    m_OnDismiss = std::move(evOnDismiss);
    m_sBtnText = *sBtnTxt;
    m_ActionButton = std::move(evBtn);
    m_sExtraInfo = std::move(sErrorCode);
    m_bNeedsRefresh = true;
}

void MandatoryPopup::Tick() {
    MenuScreen::Tick();
    if (!m_bNeedsRefresh) return;
    m_bNeedsRefresh = false;
    Refresh();
}

void MandatoryPopup::Refresh() {
    // The extra line is hidden first, so an earlier error code does not stay up when the new
    // content has none.
    if (kiln::GameObject* extra = m_pExtraInfo.Get()) extra->SetActive(false);
    if (kiln::Text* t = m_pTitleText.Get()) t->SetText(m_sTitleText);
    if (kiln::Text* t = m_pDescText.Get()) t->SetText(m_sDescText);
    if (ButtonSelectionInPopup* button = m_pRetryButton.Get()) {
        // The lambda goes through OnActionButton, which looks up the stored action at the time of
        // the click.
        button->Init(m_pButtonColor, m_sBtnText, [this] { OnActionButton(); });
    }
    if (m_pExtraInfo && m_pExtraInfoTxt && !m_sExtraInfo.empty()) {
        m_pExtraInfo->SetActive(true);
        m_pExtraInfoTxt->SetText(m_sExtraInfo);
    }
}

// A given action replaces the default closing: the popup then stays on the stack unless that
// action removes it. OnDismiss follows the same rule with its own action.
void MandatoryPopup::OnActionButton() {
    if (m_ActionButton) {
        m_ActionButton();
    } else if (MenuManager* menus = Menus()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_MANDATORY);
    }
}

void MandatoryPopup::OnDismiss() {
    if (m_OnDismiss) {
        m_OnDismiss();
    } else if (MenuManager* menus = Menus()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_MANDATORY);
    }
}

void MandatoryPopup::DumpState(nlohmann::json& state) const {
    state["title"] = m_sTitleText;
    state["description"] = m_sDescText;
    state["button"] = m_sBtnText;
    state["extraInfo"] = m_sExtraInfo;
}

}  // namespace nomzo
