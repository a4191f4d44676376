/*
 * Holds one message record and hands it to the panel in whichever order the two arrive: Init
 * brings the record, PreInitAllPrefabInstances the panel, and both end in RefreshUI, which does
 * nothing until it has the two.
 */
#include "game/menus/popup_error_menu.h"

#include <utility>

#include "game/menus/menu_manager.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ErrorPopupMenu, MenuScreen) {
    KILN_FIELD(m_pPrefabInfoPopup);
    KILN_METHOD(OnCloseButton);
}

void ErrorPopupMenu::Init(InfoPopupProperties infoProperties) {
    m_pProperties = std::move(infoProperties);
    RefreshUI();
}

void ErrorPopupMenu::RefreshUI() {
    if (!m_pProperties) return;
    if (InfoPopup* panel = m_pInfoPopup.Get()) panel->Init(*m_pProperties);
}

void ErrorPopupMenu::OnCloseButton() {
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_ERROR);
    }
}

void ErrorPopupMenu::OnDismiss() {
    // A copy: the action may open the popup again with a new record.
    const InfoPopupProperties::Action dismiss =
        m_pProperties ? m_pProperties->m_pOnDismissEvent : nullptr;
    // An action set on the record replaces the closing, so the popup stays on the stack unless
    // that action removes it.
    if (dismiss) {
        dismiss();
    } else {
        OnCloseButton();
    }
}

void ErrorPopupMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    if (PreInitPrefabInstanceGetComponent(m_pPrefabInfoPopup.Get(), m_pInfoPopup)) RefreshUI();
}

}  // namespace nomzo
