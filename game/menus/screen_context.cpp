#include "game/menus/screen_context.h"

#include <utility>

#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/menu_screen.h"
#include "game/menus/top_bar_inventory.h"
#include "kiln/core/game_object.h"
#include "kiln/core/time.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// The bar of `screen` will play a change of `currency`: it is shown and holds
// that change in its queue.
bool BarShowsSpend(const MenuScreen& screen, int currency) {
    const kiln::GameObject* object = screen.m_pTopBarInventory.Get();
    if (object == nullptr || !object->activeInHierarchy()) return false;
    const auto* bar = object->GetComponent<TopBarInventory>();
    return bar != nullptr && bar->HasQueuedChangeOf(currency);
}

// The screen whose bar shows a spend made from `screen`: its own, or for a
// popup on top the screen below it, which stays visible; null when none will.
MenuScreen* SpendShower(MenuScreen& screen, int currency, MenuManager* menus) {
    if (BarShowsSpend(screen, currency)) return &screen;
    if (!screen.m_bIsPopup || menus == nullptr || menus->GetCurrentScreenType() != screen.m_eType) {
        return nullptr;
    }
    MenuScreen* below = menus->GetScreen(menus->GetPreviousScreenType(), false);
    return below != nullptr && BarShowsSpend(*below, currency) ? below : nullptr;
}

}  // namespace

// --- GameStartKeeper ---------------------------------------------------------------

void GameStartKeeper::Begin(MenuScreen* shower, GamePrice price, std::function<bool()> start,
                            std::function<void()> refund, LoadingManager& loading) {
    screen_ = shower;
    price_ = price;
    start_ = std::move(start);
    refund_ = std::move(refund);
    loading_ = &loading;
    since_ = kiln::Time::realtimeSinceStartup();
    if (shower == nullptr) {
        Finish_();
        return;
    }
    loading.AddLoading(ELoadingObjType::INVENTORY_TRANSACTION);
}

void GameStartKeeper::OnSpendShown(const MenuScreen& screen, int currency) {
    if (!waiting() || screen_.Get() != &screen || currency != price_.currency) return;
    // A change of the same currency still queued (a refill shown first) is
    // played before the game starts.
    if (BarShowsSpend(screen, currency)) return;
    Finish_();
}

void GameStartKeeper::Tick() {
    if (!waiting()) return;
    const bool late = kiln::Time::realtimeSinceStartup() - since_ > kSpendTimeLimit;
    const bool screenGone = screen_.Get() == nullptr;
    const bool reasonGone =
        loading_ != nullptr && !loading_->HasLoading(ELoadingObjType::INVENTORY_TRANSACTION);
    if (!late && !screenGone && !reasonGone) return;
    kiln::Log::Warning("game start: the spend of {} of currency {} was not shown; starting now",
                       price_.amount, price_.currency);
    Finish_();
}

void GameStartKeeper::Finish_() {
    std::function<bool()> start = std::move(start_);
    std::function<void()> refund = std::move(refund_);
    start_ = nullptr;
    refund_ = nullptr;
    screen_.Reset();
    if (loading_ != nullptr) loading_->RemoveLoading(ELoadingObjType::INVENTORY_TRANSACTION);
    if (start && start()) return;
    kiln::Log::Warning("game start: no game started; the price {} of currency {} is given back",
                       price_.amount, price_.currency);
    if (refund) refund();
}

// --- ScreenContext -----------------------------------------------------------------

EGameStart ScreenContext::StartGame(MenuScreen& screen, GamePrice price,
                                    std::function<bool()> start) const {
    if (starts != nullptr && starts->waiting()) return EGameStart::SPENDING;
    if (price.free()) {
        if (start) start();
        return EGameStart::STARTED;
    }
    if (services == nullptr || !services->spend || !services->spend(price)) {
        return EGameStart::NOT_PAID;
    }
    std::function<void()> refund;
    if (services->refund) {
        refund = [refundFn = services->refund, price] { refundFn(price); };
    }
    if (starts == nullptr || loading == nullptr) {
        // No keeper (a test's bare context): nothing to wait for.
        if (!(start && start()) && refund) refund();
        return EGameStart::STARTED;
    }
    starts->Begin(SpendShower(screen, price.currency, menus), price, std::move(start),
                  std::move(refund), *loading);
    return starts->waiting() ? EGameStart::SPENDING : EGameStart::STARTED;
}

}  // namespace nomzo
