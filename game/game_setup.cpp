#include "game/game_setup.h"

#include "game/core/editor_data.h"
#include "game/core/game_settings.h"
#include "game/core/game_types.h"
#include "game/menus/game_menu_bridge.h"
#include "game/online/legal_settings_data.h"
#include "kiln/data/asset.h"

namespace nomzo {

std::string SetUpGame(const std::filesystem::path& contentFolder) {
    try {
        (void)GameSettings::Current();
    } catch (const SettingsError& e) {
        return e.what();
    }
    RegisterGameTypes();
    InstallGameMenuBridge();
    InstallLegalDataResolver();
    AddGameContentProviders(kiln::AssetDatabase::Main(), contentFolder);
    return {};
}

}  // namespace nomzo
