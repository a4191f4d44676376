#pragma once
// Ready-made messages in the shared information popup: each builder fills
// the popup's record, hands it to the popup screen and opens it over the
// current screen. Without a menu manager (or without the popup's template)
// nothing opens; the record shown last is kept for inspection.
#include <functional>
#include <optional>
#include <string>

#include "game/menus/info_popup_properties.h"

namespace nomzo {

class MenuCustomPopupsBuilder {
public:
    using Action = InfoPopupProperties::Action;

    MenuCustomPopupsBuilder() = delete;

    // What the purchase messages ask of the purchase and request services,
    // which sit above the menus; they install these, and an empty one is a
    // service that does not exist.
    struct PurchaseHooks {
        std::function<void()> onRestoreDone;
        std::function<void()> requestPlayerInventory;
    };
    static PurchaseHooks& Hooks() {
        static PurchaseHooks hooks;
        return hooks;
    }

    static void CustomPopup(std::optional<std::string> sTitle,
                            std::optional<std::string> sDescription, Action pOnDismissEvent,
                            Action pBtnLeftEvent, std::string sBtnLeftTxt, Action pBtnRightEvent,
                            std::string sBtnRightTxt, std::string sExtraInfoTxt);
    // ERROR_UNEXPECTED with a left OK button (the action, or close) and the
    // code in parentheses when there is one.
    static void ShowUnexpectedErrorPopup(const std::string& errorCode, Action actionButtonOk);
    // CONNECTION_ERROR_TITLE and _DESCRIPTION with a left OK button that closes.
    static void ShowYouAreOfflinePopup();
    // A left OK button; the back key does what it does.
    static void ShowErrorPopup(const std::string& strTitle, const std::string& strDesc,
                               const std::string& errorCode, Action actionButtonOk);
    // A right OK button; the back key does what it does.
    static void ShowInformativePopup(const std::string& strTitle, const std::string& strDesc,
                                     const std::string& errorCode, Action actionButtonOk);
    // The outcome of a store purchase or restore by the store's error code.
    static void ShowPurchasePopup(int errorCode, bool restore);
    // An action that closes the popup, for records built by their callers.
    static Action GetPopupCloseAction();

    // Hands the record to the popup screen and opens it over the current screen.
    static void Show(InfoPopupProperties properties);

    // The record shown last (kept also when no popup screen exists).
    static inline std::optional<InfoPopupProperties> m_pErrorPopupProperties;
    static void ResetForTests() { m_pErrorPopupProperties.reset(); }
};

}  // namespace nomzo
