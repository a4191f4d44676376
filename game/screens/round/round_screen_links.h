#pragma once
// Calls from the round screens into the screens and services of the layers
// they stand on: the ads entry, the rewards-received screen and its chest,
// and the quarters popup. One place each, so the screens read as their flows.
#include <functional>
#include <utility>
#include <vector>

#include "game/menus/menu_manager.h"
#include "game/online/services/tav_manager.h"
#include "game/progression/item_simple.h"
#include "game/screens/common/chests_screens.h"
#include "game/screens/common/rewards_screens.h"
#include "game/screens/common/stamina_popup_menu.h"

namespace nomzo {

// The ads entry's "resultsScreen" interstitial; the flow that waits for it
// goes on with its answer, whatever the outcome.
inline void LaunchResultsInterstitial(std::function<void()> onAnswer) {
    TAVManager::Instance().LaunchInterstitial(
        TAVManager::kPlacementResultsScreen,
        [onAnswer = std::move(onAnswer)](TAVManager::EAdSuccessStatus) {
            if (onAnswer) onAnswer();
        });
}

// The rewards-received screen opening the classic safes, over the results
// (its rewards presentation then raises OPEN_CHEST_STATE).
inline void ShowClassicSafeRewards(MenuManager* menus, const std::vector<ItemSimple>& rewards) {
    if (menus == nullptr) return;
    if (auto* screen = menus->GetScreenAs<SafeRewardsReceivedMenu>(
            EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS)) {
        screen->InitClassicOpenChest(rewards);
    }
    menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS, true, false);
}

// A tap on the open-chest widget of the rewards presentation.
inline void TapOpenChest(MenuManager* menus) {
    MenuScreen* screen =
        menus ? menus->GetScreen(EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS, false) : nullptr;
    OpenChest* chest = screen ? screen->gameObject().GetComponentInChildren<OpenChest>() : nullptr;
    if (chest != nullptr) chest->OnTap();
}

// The quarters popup, asked to take `amount` quarters and play afterwards.
inline void OpenQuartersPopupToPlayAfter(MenuManager* menus, int amount) {
    if (menus == nullptr) return;
    if (auto* popup = menus->GetScreenAs<QuartersPopupMenu>(EMenuScreenType::MENU_POPUP_QUARTERS)) {
        popup->SetAmountToSpendAndPlayAfter(amount);
    }
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_QUARTERS, true, false);
}

}  // namespace nomzo
