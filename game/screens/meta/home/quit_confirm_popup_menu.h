#pragma once
// The question the back key asks on the root screen: yes quits the game
// (pending achievement progress is sent first), no and back close the popup.
#include "game/core/objects/prefab_instance.h"
#include "game/menus/info_popup.h"
#include "game/menus/menu_screen.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class QuitConfirmPopupMenu : public MenuScreen {
    KILN_COMPONENT(QuitConfirmPopupMenu);

public:
    QuitConfirmPopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_QUIT_CONFIRM;
        m_bIsPopup = true;
    }

    kiln::Handle<PrefabInstance> m_pPrefInfoPopup;
    kiln::Handle<InfoPopup> m_pInfoPopup;

    void OnCreated() override;
    void OnDismiss() override;
    void OnYesButton();
    void OnNoButton();
};

}  // namespace nomzo
