#include "game/game_setup.h"

#include "game/core/editor_data.h"
#include "game/core/game_settings.h"
#include "game/core/game_types.h"
#include "game/menus/game_menu_bridge.h"
#include "game/online/legal_settings_data.h"
#include "game/online/online_bundle_bridge.h"
#include "game/online/request_manager.h"
#include "game/screens/meta/splash_boot.h"
#include "game/screens/meta/update_mandatory_asset_bundles_popup_menu.h"
#include "kiln/data/asset.h"

namespace nomzo {

std::string SetUpGame(const std::filesystem::path& contentFolder) {
    try {
        (void)GameSettings::Current();
    } catch (const SettingsError& e) {
        return e.what();
    }
    RegisterGameTypes();
    RegisterOnlineTypes();
    RegisterMetaScreensTypes();
    RegisterSplashBootTypes();
    InstallGameMenuBridge();
    InstallGameOnlineBundleBridge();
    InstallMetaBundlePopupBridge();
    InstallLegalDataResolver();
    AddGameContentProviders(kiln::AssetDatabase::Main(), contentFolder);
    AddDataAssetFolderProvider(kiln::AssetDatabase::Main(), contentFolder / "data");
    return {};
}

}  // namespace nomzo
