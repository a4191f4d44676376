// What the player-events inbox asks of the layers above the online services:
// the economy's item bundles, the screens that present each kind of event,
// and the wallet and maze catalogue that a claim credits.
#include <exception>
#include <vector>

#include "game/menus/menu_manager.h"
#include "game/online/request_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/screens/common/rewards_screens.h"
#include "game/screens/common/screen_context.h"
#include "game/screens/meta/rewards/daily_gift_popup.h"
#include "kiln/services/log.h"

namespace nomzo {

void RegisterInboxScreensTypes() {
    kiln::RegisterComponents<DailyGiftUIItem, DailyGiftPopup, OfflineRewardsMenu>();
}

namespace {

// Finds the screen without showing it, so the caller can fill it with its event before Queue asks
// for it to be shown. Null comes back silently when there is no menu manager, and with a logged
// error when the manager has no screen of this type; in both cases the callers below skip Init and
// Queue, and the event is not presented.
template <typename Screen>
Screen* OpenOverMainMenu(MenuManager* menus, EMenuScreenType type) {
    if (!menus) return nullptr;
    auto* screen = menus->GetScreenAs<Screen>(type);
    if (!screen) {
        kiln::Log::Error("player events: no screen {} to show the event on",
                         static_cast<int>(type));
        return nullptr;
    }
    return screen;
}

void Queue(MenuManager* menus, EMenuScreenType type) {
    if (menus != nullptr) {
        menus->SetNextScreen(type, true, false, EMenuScreenType::MENU_SCREEN_NONE);
    }
}

// Returns false only when the answer cannot be parsed. Mazes missing from the catalogue do not
// count as a failure: the rewards are applied and the result is still true.
bool ApplyClaim(const ClaimReceivedData& claim, const std::vector<std::int64_t>& rewardBundles) {
    std::vector<CurrencyInventoryBase> currencies;
    std::vector<MazeElemReceivedData> mazes;
    // Both lists are converted before anything is credited, so an exception in the second one
    // leaves the wallet and the catalogue as they were.
    try {
        currencies = claim.currencies.get<std::vector<CurrencyInventoryBase>>();
        mazes = claim.mazes.get<std::vector<MazeElemReceivedData>>();
    } catch (const std::exception& error) {
        kiln::Log::Error("Error parsing response for player/events/claim API Call - exception: {}",
                         error.what());
        return false;
    }
    PlayerProgressManager::TakeClaimedRewards(currencies, rewardBundles);
    bool unknown = false;
    MazesManager& catalogue = MazesManager::Instance();
    for (const MazeElemReceivedData& maze : mazes) {
        // A maze the catalogue already knows is overwritten in place with the claimed data.
        // Unknown ones are only noted, so three unknown mazes still lead to a single ForceRefresh
        // after the loop.
        if (MazeElemReceivedData* known = catalogue.TryGetMazeInfo(maze.id)) {
            known->Copy(&maze);
        } else {
            unknown = true;
        }
    }
    if (unknown) catalogue.ForceRefresh();
    // Reached only after the claim was applied; a parse failure returns earlier and leaves the
    // tournament claim screen in the stack.
    if (MenuManager* menus = LiveScreenContext().menus) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_TOURNAMENT_CLAIM_REWARDS);
    }
    return true;
}

}  // namespace

// Fills the slots of the shared InboxPort. The lambdas capture nothing and look up their manager
// at each call, so a manager that appears or changes after the installation is still found.
void InstallInboxPort() {
    InboxPort& port = InboxPort::Get();
    port.tokenAmount = [](std::int64_t bundle) {
        ItemBundleManager* bundles = ItemBundleManager::Instance();
        // Only the TOKEN currency of the bundle is asked for; without a bundle manager the amount
        // reads as 0.
        return bundles ? bundles->GetAmount(bundle, EItemType::CURRENCY,
                                            static_cast<int>(ECurrencyID::TOKEN))
                       : 0;
    };
    port.hasItemBundle = [](std::int64_t bundle) {
        ItemBundleManager* bundles = ItemBundleManager::Instance();
        return bundles && bundles->TryGetItemBundle(bundle) != nullptr;
    };
    port.addItemBundles = [](const nlohmann::json& list) {
        EconomyManager* economy = EconomyManager::Instance();
        if (!economy) return;
        // The whole list is converted before the economy sees it, so one entry that throws drops
        // the full list and keeps the bundles already registered.
        try {
            const auto bundles = list.get<std::vector<ItemBundleAggregator>>();
            economy->AddOrRefreshItemBundles(&bundles);
        } catch (const std::exception& error) {
            kiln::Log::Error("player events: item bundles not read: {}", error.what());
        }
    };
    port.showDailyGift = [](std::int64_t eventId, const std::vector<DailyGiftStep>& days) {
        MenuManager* menus = LiveScreenContext().menus;
        if (auto* popup = OpenOverMainMenu<DailyGiftPopup>(
                menus, EMenuScreenType::MENU_SCREEN_DAILY_GIFT_POPUP)) {
            popup->Init(eventId, days);
            Queue(menus, EMenuScreenType::MENU_SCREEN_DAILY_GIFT_POPUP);
        }
    };
    port.showOfflineRewards = [](const std::vector<PlayerEventPtr>& events) {
        MenuManager* menus = LiveScreenContext().menus;
        if (auto* menu = OpenOverMainMenu<OfflineRewardsMenu>(
                menus, EMenuScreenType::MENU_SCREEN_OFFLINE_REWARDS)) {
            menu->Init(events);
            Queue(menus, EMenuScreenType::MENU_SCREEN_OFFLINE_REWARDS);
        }
    };
    port.showTournamentReward = [](const PlayerEventTournament& event) {
        MenuManager* menus = LiveScreenContext().menus;
        // Tournament and first-login rewards share this screen and type; the Init method called on
        // it is what tells the two apart.
        if (auto* screen = OpenOverMainMenu<SafeRewardsReceivedMenu>(
                menus, EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS)) {
            screen->InitTournamentEndedReward(event);
            Queue(menus, EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS);
        }
    };
    port.showFirstLoginReward = [](const PlayerEventFirstLogin& event) {
        MenuManager* menus = LiveScreenContext().menus;
        if (auto* screen = OpenOverMainMenu<SafeRewardsReceivedMenu>(
                menus, EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS)) {
            screen->InitLegacyPlayerFirstLoginReward(event);
            Queue(menus, EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS);
        }
    };
    port.applyClaim = &ApplyClaim;
    // This hook lives on the rewards screen and not in the port. Without a request manager the
    // call does nothing and no claim is sent.
    SafeRewardsReceivedMenu::s_claimPlayerEvent_ = [](std::int64_t id) {
        if (RequestManager* requests = RequestManager::Instance()) {
            requests->Request_PlayerEventsClaim_Get(id);
        }
    };
}

}  // namespace nomzo
