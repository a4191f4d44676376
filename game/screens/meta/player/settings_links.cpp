/*
 * Thin forwards from the settings screen to the store, the promotion code popup and the backend;
 * the store call alone reports a result.
 */
#include "game/screens/meta/player/settings_links.h"

#include "game/online/purchases/iap_manager_game_specific.h"
#include "game/online/request_manager.h"
#include "game/screens/meta/shop/promotion_code_popup.h"

namespace nomzo {

bool RestoreStoreBuys() {
    return IAPManagerGameSpecific::Instance().Buy(EPromotionGroupId::NONE, true);
}

void OpenPromotionCodeEntry(MenuManager* menus) {
    PromotionCodePopupMenu::OpenWithDefaultCode(menus);
}

void OpenAccountPage() {
    if (RequestManager* requests = RequestManager::Instance()) requests->Request_GetGdprLink_Get();
}

}  // namespace nomzo
