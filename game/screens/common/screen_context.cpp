/*
 * Connects the screens to the running round, the progression managers and the wallet by filling a
 * shared table of callbacks, and hands out a context to callers that have no screen. The table
 * lives in ScreenServicesPort, and the fallback context points at that same table.
 */
#include "game/screens/common/screen_context.h"

#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/screen_context.h"
#include "game/online/statistics.h"
#include "game/progression/currency.h"
#include "game/progression/economy_manager.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/offers_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/progression/tournament_manager.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"

namespace nomzo {

void InstallScreenServices() {
    ScreenServices& s = ScreenServicesPort::Get();
    // Each callback looks its object up when called instead of keeping a pointer, so a screen gets
    // the launcher and level of the round at that moment.
    s.launcher = [] { return round_access::Launcher(); };
    s.level = [] { return round_access::Level(); };
    s.mazes = [] { return &MazesManager::Instance(); };
    s.tournaments = [] { return &TournamentManager::Instance(); };
    s.saga = [] { return &SagaManager::Instance(); };
    s.economy = [] { return EconomyManager::Instance(); };
    s.offers = [] { return &OffersManager::Instance(); };
    s.leaderboards = [] { return &LeaderboardManager::Instance(); };
    s.gameStats = [] { return &GameStatsManager::Instance(); };
    // The product type is set before the payment and the inventory event follows it whether or not
    // anything was paid. A result of 0 is reported as a failed spend.
    s.spend = [](GamePrice price) {
        Statistics::SetProductType(Statistics::EProductType::LEVEL_START);
        // Kept with the round it buys: a kill before the round is saved
        // gives it back at the next start.
        const int paid = PlayerProgressManager::PayForRoundStart(
            static_cast<ECurrencyID>(price.currency), price.amount);
        Statistics::OnEventInventoryAll(true);
        return paid != 0;
    };
    // The start that failed is the one the wallet holds as unsettled.
    s.refund = [](GamePrice) { PlayerProgressManager::SettleStartPayment(false); };
}

const ScreenContext& LiveScreenContext() {
    if (MenuManager* menus = MenuManager::Instance()) return menus->Context();
    // Static because a reference to it is returned. It stores the address of the services, so an
    // installation after the first call still shows. A caller that keeps this reference would stay
    // without menus after a manager appears.
    static const ScreenContext kNoMenus{nullptr, &LoadingManager::Instance(), nullptr,
                                        &ScreenServicesPort::Get()};
    return kNoMenus;
}

}  // namespace nomzo
