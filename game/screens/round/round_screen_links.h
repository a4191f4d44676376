#pragma once
// Calls from the round screens into screens and services other parts of the
// game are still building. Each is one named call site, so taking the real
// one in is one edit here.
#include <functional>
#include <utility>
#include <vector>

#include "game/menus/menu_manager.h"
#include "game/online/services/tav_manager.h"
#include "game/progression/item_simple.h"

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

// The rewards-received screen opening the classic safes, over the results.
// It is reached by identity; it fills itself with the safes' rewards once it
// exists (its rewards presentation then raises OPEN_CHEST_STATE).
inline void ShowClassicSafeRewards(const std::vector<ItemSimple>& /*rewards*/) {
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS, true, false);
    }
}

// A tap on the open-chest widget of the rewards presentation.
inline void TapOpenChest() {}

// The quarters popup, asked to take `amount` quarters and play afterwards.
inline void OpenQuartersPopupToPlayAfter(int /*amount*/) {
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_QUARTERS, true, false);
    }
}

}  // namespace nomzo
