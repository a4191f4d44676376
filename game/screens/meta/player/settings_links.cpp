#include "game/screens/meta/player/settings_links.h"

#include "game/core/device/app_info.h"
#include "game/menus/menu_manager.h"
#include "game/online/request_manager.h"
#include "game/screens/meta/home/main_menu.h"
#include "kiln/services/log.h"

namespace nomzo {

bool RestoreStoreBuys() {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT)) return true;
    // No store service answers on this build yet: nothing can be restored.
    kiln::Log::Warning("settings: no store service to restore purchases from");
    return false;
}

void OpenPromotionCodeEntry() {
    MenuManager* menus = MenuManager::Instance();
    if (menus == nullptr) return;
    if (menus->GetScreen(EMenuScreenType::MENU_POPUP_PROMOTION_INPUT_CODE, true) == nullptr) {
        ComingSoonPopupMenu::ShowComingSoon();
        return;
    }
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_PROMOTION_INPUT_CODE, true, false,
                         EMenuScreenType::MENU_SCREEN_NONE);
}

void OpenAccountPage() {
    if (RequestManager* requests = RequestManager::Instance()) requests->Request_GetGdprLink_Get();
}

}  // namespace nomzo
