#pragma once
// Ready-made popups built on the shared information popup.
//
// Until the menu manager and the error popup screen exist, the popup being
// shown is kept here (m_pErrorPopupProperties) and no screen opens; the menu
// manager will take it over as the error popup's properties when it queues
// MENU_POPUP_ERROR.
#include <functional>
#include <optional>
#include <string>

#include "game/menus/info_popup_properties.h"

namespace nomzo {

class MenuCustomPopupsBuilder {
public:
    MenuCustomPopupsBuilder() = delete;

    // The texts of CONNECTION_ERROR_TITLE and CONNECTION_ERROR_DESCRIPTION
    // with one OK button; the button and the back key both close it.
    static void ShowYouAreOfflinePopup();
    // The shared popup with this title and text and a right OK button that
    // runs the action (closing the popup when none is given).
    static void ShowInformativePopup(const std::string& strTitle, const std::string& strDesc,
                                     int errorCode, std::function<void()> actionButtonOk);

    // The error popup on screen, if any.
    static inline std::optional<InfoPopupProperties> m_pErrorPopupProperties;
    static void CloseErrorPopup() { m_pErrorPopupProperties.reset(); }
};

}  // namespace nomzo
