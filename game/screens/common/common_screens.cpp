/*
 * Gathers the component registration of the shared screens into one call, and passes the start-up
 * hook on to the currency popup, which installs it for the top bar.
 */
#include "game/screens/common/common_screens.h"

#include "game/screens/common/chests_screens.h"
#include "game/screens/common/currency_info_popup.h"
#include "game/screens/common/hats_screens.h"
#include "game/screens/common/rewards_screens.h"
#include "game/screens/common/stamina_popup_menu.h"

namespace nomzo {

void RegisterCommonScreensTypes() {
    RegisterCurrencyPopupTypes();
    RegisterHatsScreensTypes();
    RegisterChestsScreensTypes();
    RegisterRewardsScreensTypes();
}

void InstallCommonScreensHooks() {
    InstallCurrencyPopupTopBarHook();
}

}  // namespace nomzo
