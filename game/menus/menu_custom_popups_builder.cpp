/*
 * Builds InfoPopupProperties records for the common messages and sends them through one path,
 * Show. The ready-made builders pick the texts, put OK on the left or the right, and pass one
 * action both to that button and to the dismiss event, so the two agree. Show keeps a copy of the
 * record, gives the original to the popup screen and queues the popup's transition with
 * MenuManager. The purchase messages also end a pending restore wait and call the installed hooks.
 */
#include "game/menus/menu_custom_popups_builder.h"

#include <utility>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/popup_error_menu.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// The store's codes: success, an item the player owns already, and a
// restore that found nothing to restore.
constexpr int kIapErrorNone = -1;
constexpr int kIapErrorItemAlreadyOwned = 8;
constexpr int kIapErrorRestoreNoItems = 1300;

// An empty code gives an empty string instead of "()", so the popup's extra text stays empty; "8"
// gives "(8)".
std::string InParentheses(const std::string& code) {
    return code.empty() ? std::string() : "(" + code + ")";
}

// The OK button's action: the caller's, or closing the popup.
MenuCustomPopupsBuilder::Action OkOrClose(MenuCustomPopupsBuilder::Action action) {
    // An empty std::function tests false, so callers may pass nullptr and still get a button that
    // closes the popup.
    return action ? std::move(action) : MenuCustomPopupsBuilder::GetPopupCloseAction();
}

}  // namespace

MenuCustomPopupsBuilder::Action MenuCustomPopupsBuilder::GetPopupCloseAction() {
    // Captures nothing and asks for the manager when it runs, so an action stored in a record does
    // not depend on the manager or popup screen that existed when it was made.
    return [] {
        MenuManager* menus = MenuManager::Instance();
        if (menus == nullptr) return;
        if (ErrorPopupMenu* popup = menus->Get_ErrorPopupMenu()) {
            popup->OnCloseButton();
        } else {
            menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_ERROR);
        }
    };
}

void MenuCustomPopupsBuilder::Show(InfoPopupProperties properties) {
    kiln::Log::Info("menus: popup '{}': {}", properties.m_sTitle.value_or(""),
                    properties.m_sDescription.value_or(""));
    // Copied before the checks and before the move below, so the record is kept even when nothing
    // can open.
    m_pErrorPopupProperties = properties;
    MenuManager* menus = MenuManager::Instance();
    if (menus == nullptr) return;
    ErrorPopupMenu* popup = menus->Get_ErrorPopupMenu();
    if (popup == nullptr) {
        kiln::Log::Error("menus: the information popup has no screen; its message is dropped");
        return;
    }
    // The screen gets its record before the transition is queued, so the text is there when
    // MenuManager's Tick activates it. If the popup is already on top of the stack, the queued
    // step is dropped as a repeat, but the new record has still reached Init.
    popup->Init(std::move(properties));
    // Keeping the stack and not hiding the previous screen leaves the current screen visible under
    // the popup.
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_ERROR, true, false,
                         EMenuScreenType::MENU_SCREEN_NONE);
}

void MenuCustomPopupsBuilder::CustomPopup(std::optional<std::string> sTitle,
                                          std::optional<std::string> sDescription,
                                          Action pOnDismissEvent, Action pBtnLeftEvent,
                                          std::string sBtnLeftTxt, Action pBtnRightEvent,
                                          std::string sBtnRightTxt, std::string sExtraInfoTxt) {
    Show(InfoPopupProperties(std::move(sTitle), std::move(sDescription), std::move(pOnDismissEvent),
                             std::move(pBtnLeftEvent), std::move(sBtnLeftTxt),
                             std::move(pBtnRightEvent), std::move(sBtnRightTxt),
                             std::move(sExtraInfoTxt)));
}

void MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup(const std::string& errorCode,
                                                       Action actionButtonOk) {
    const TextsData& texts = GlobalTextsManager::TXT();
    Action ok = OkOrClose(std::move(actionButtonOk));
    Show(InfoPopupProperties(std::nullopt, texts.ERROR_UNEXPECTED.str(), ok, ok, texts.OK.str(),
                             nullptr, "", InParentheses(errorCode)));
}

void MenuCustomPopupsBuilder::ShowYouAreOfflinePopup() {
    const TextsData& texts = GlobalTextsManager::TXT();
    Action close = GetPopupCloseAction();
    Show(InfoPopupProperties(texts.CONNECTION_ERROR_TITLE.str(),
                             texts.CONNECTION_ERROR_DESCRIPTION.str(), close, close, texts.OK.str(),
                             nullptr, "", ""));
}

void MenuCustomPopupsBuilder::ShowErrorPopup(const std::string& strTitle,
                                             const std::string& strDesc,
                                             const std::string& errorCode, Action actionButtonOk) {
    Action ok = OkOrClose(std::move(actionButtonOk));
    Show(InfoPopupProperties(strTitle, strDesc, ok, ok, GlobalTextsManager::TXT().OK.str(), nullptr,
                             "", InParentheses(errorCode)));
}

void MenuCustomPopupsBuilder::ShowInformativePopup(const std::string& strTitle,
                                                   const std::string& strDesc,
                                                   const std::string& errorCode,
                                                   Action actionButtonOk) {
    Action ok = OkOrClose(std::move(actionButtonOk));
    Show(InfoPopupProperties(strTitle, strDesc, ok, nullptr, "", ok,
                             GlobalTextsManager::TXT().OK.str(), InParentheses(errorCode)));
}

void MenuCustomPopupsBuilder::ShowPurchasePopup(int errorCode, bool restore) {
    // Ends the restore wait first, so the time limit in MenuManager::UpdateRestoreWait cannot open
    // a second popup after the store has answered.
    MenuManager::ResetRestoreCommand();
    const TextsData& texts = GlobalTextsManager::TXT();
    const PurchaseHooks& hooks = Hooks();
    Action close = GetPopupCloseAction();
    const std::string code = InParentheses(std::to_string(errorCode));
    // An item already owned counts as success: -1 and 8 get the same message, but 8 also shows
    // "(8)" while -1 shows no code. The restore flag matters in this branch alone, where it picks
    // the description.
    if (errorCode == kIapErrorNone || errorCode == kIapErrorItemAlreadyOwned) {
        if (hooks.onRestoreDone) hooks.onRestoreDone();
        const std::string& desc = restore
                                      ? texts.QEL2_MENU_STORE_RESTORE_CONFIRM_DESCRIPTION.str()
                                      : texts.QEL2_MENU_STORE_PURCHASE_CONFIRM_DESCRIPTION.str();
        if (hooks.requestPlayerInventory) hooks.requestPlayerInventory();
        Show(InfoPopupProperties(texts.MENU_STORE_PURCHASE_CONFIRM_TITLE.str(), desc, close,
                                 nullptr, "", close, texts.OK.str(),
                                 errorCode == kIapErrorItemAlreadyOwned ? code : ""));
        return;
    }
    // 1300 gets a title without a description, and still reports the restore as done through the
    // hook.
    if (errorCode == kIapErrorRestoreNoItems) {
        if (hooks.onRestoreDone) hooks.onRestoreDone();
        Show(InfoPopupProperties(texts.RESTORE_PURCHASES_ERROR.str(), std::nullopt, close, close,
                                 texts.OK.str(), nullptr, "", code));
        return;
    }
    // Any other code, such as 3, is a failure shown with "(3)"; neither hook runs here.
    Show(InfoPopupProperties(texts.MENU_STORE_PURCHASE_FAIL_TITLE.str(),
                             texts.MENU_STORE_PURCHASE_FAIL_DESCRIPTION.str(), close, close,
                             texts.OK.str(), nullptr, "", code));
}

}  // namespace nomzo
