/*
 * Connects the menus' top bar to the game's progress and store code by filling the function slots
 * of the one shared TopBarInventoryPort. The lambdas capture nothing and ask their source at call
 * time, so an economy manager that appears or goes away after the install is taken into account.
 */
#include "game/screens/meta/top_bar_inventory_access.h"

#include "game/menus/top_bar_inventory.h"
#include "game/progression/economy_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/segmentation_manager.h"
#include "game/screens/meta/shop/store_menu.h"
#include "kiln/data/asset.h"

namespace nomzo {

void InstallTopBarInventoryAccess() {
    TopBarInventoryPort& port = TopBarInventoryPort::Get();
    port.amountToDisplay = [](int currency) {
        return PlayerProgressManager::GetCurrencyInventoryAmountToDisplay(
            static_cast<ECurrencyID>(currency));
    };
    port.menuSprite = [](int currency) -> std::shared_ptr<kiln::Sprite> {
        EconomyManager* economy = EconomyManager::Instance();
        const ItemSettingsListData* list =
            economy != nullptr ? economy->m_itemsSettingsData_Local() : nullptr;
        const ItemSettings* item =
            list != nullptr ? list->GetItemSettings(EItemType::CURRENCY, currency) : nullptr;
        // A missing economy, list or currency entry ends up here as null, as does a currency
        // without a menu sprite name; the caller then gets no sprite.
        if (item == nullptr || item->spriteAssocMenu.empty()) return nullptr;
        return kiln::AssetDatabase::Main().Find<kiln::Sprite>(item->spriteAssocMenu);
    };
    port.isHats = [] { return SegmentationManager::IsHats(); };
    port.canAccessStore = [](EMenuScreenType screen) { return StoreMenu::CanAccessStore(screen); };
    port.canAccessStaminaTournamentPopup = [](EMenuScreenType screen) {
        EconomyManager* economy = EconomyManager::Instance();
        return economy != nullptr && economy->CanAccessStaminaTournamentPopup(screen);
    };
}

}  // namespace nomzo
