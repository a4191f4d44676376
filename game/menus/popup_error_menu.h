#pragma once
// The shared information popup screen (MENU_POPUP_ERROR): one instance
// serves every error, offline and purchase message. Opening it again while it
// is shown replaces its content at the next frame.
#include <optional>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/info_popup.h"
#include "game/menus/info_popup_properties.h"
#include "game/menus/menu_screen.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class ErrorPopupMenu : public MenuScreen {
    KILN_COMPONENT(ErrorPopupMenu);

public:
    kiln::Handle<PrefabInstance> m_pPrefabInfoPopup;
    kiln::Handle<InfoPopup> m_pInfoPopup;
    std::optional<InfoPopupProperties> m_pProperties;

    void Init(InfoPopupProperties infoProperties);
    void RefreshUI();
    // Closes the popup without a transition.
    void OnCloseButton();
    // The back key: the record's dismiss action, or closing.
    void OnDismiss() override;
    void PreInitAllPrefabInstances() override;
};

}  // namespace nomzo
