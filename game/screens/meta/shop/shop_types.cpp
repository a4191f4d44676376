/*
 * Connects the shop's online and purchase code to the game through ports: structs of callbacks
 * that are filled here with captureless lambdas. RegisterShopScreensTypes registers the components
 * and then runs each installer. The lambdas look up their managers, the menus and the request
 * manager when they are called, so installing does not depend on those being ready. Records cross
 * ShopOnlinePort as JSON, ids and enums as plain integers, and the helpers at the top convert
 * them. A lookup that finds nothing gives an empty optional, an empty string or false, or leaves
 * the call without effect.
 */
#include "game/screens/meta/shop/shop_types.h"

#include <exception>

#include "game/menus/menu_manager.h"
#include "game/online/purchases/iap_manager.h"
#include "game/online/purchases/iap_manager_game_specific.h"
#include "game/online/request_manager.h"
#include "game/online/requests/request_promotion.h"
#include "game/online/requests/request_shop.h"
#include "game/progression/economy_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/offers_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/response_aggregator.h"
#include "game/round/hud/continue.h"
#include "game/screens/common/screen_context.h"
#include "game/screens/meta/shop/impulse_buy_popup.h"
#include "game/screens/meta/shop/promotion_code_popup.h"
#include "game/screens/meta/shop/shop_fixture_screen.h"
#include "game/screens/meta/shop/store_menu.h"
#include "kiln/data/record.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

using Json = nlohmann::json;

template <class T>
Json AsJson(const T& record) {
    return kiln::ToJson<Json>(record);
}

// Turns a reader's exception into an empty optional and a log line, so callers can drop a bad
// record with a plain test. The record is built locally, so one that was half read when the
// exception came never reaches the caller.
template <class T>
std::optional<T> FromJsonValue(const Json& json) {
    try {
        T record{};
        kiln::FromJson(json, record);
        return record;
    } catch (const std::exception& error) {
        kiln::Log::Error("shop: an answer's record does not read: {}", error.what());
        return std::nullopt;
    }
}

RequestManager* Requests() {
    return RequestManager::Instance();
}

void InstallPurchasesPort() {
    PurchasesPort& port = PurchasesPort::Get();
    port.validPlayerId = []() -> std::string {
        const PlayerInfoRMSData* player = PlayerProgressManager::pPlayerInfoRMSData();
        // A missing player and one without a valid pid both give the empty string, so callers have
        // one case to test.
        return player != nullptr && player->HasValidPid() ? player->id : std::string();
    };
    port.offerId = [](const Offer& offer) { return offer.id; };
    port.offerStoreProductId = [](const Offer& offer) {
        return OffersManager::Instance().GetStoreOfferIapProductId(offer);
    };
    port.unlockPromotionGroup = [](EPromotionGroupId group) {
        // The purchase side names a group by enum and the mazes manager by integer; the cast is
        // the whole translation.
        MazesManager::Instance().UnlockPromotionGroup(static_cast<int>(group));
    };
    port.unlockPromotionGroupWithUI = [](EPromotionGroupId group) {
        MazesManager::Instance().UnlockPromotionGroupWithUI(static_cast<int>(group));
    };
    // requestPlayerInventory is the account's: its inventory request
    // fills the slot.
}

void InstallOffersAnswers(ShopOnlinePort& port) {
    port.applyOffersAnswer = [](const std::string& body) -> kiln::Expected<void> {
        ResponseAggregator answer;
        try {
            // The whole body is read before the economy is touched, so an answer that does not
            // read leaves the current offers, bundles and products as they were.
            answer = kiln::ReadRecord<ResponseAggregator>(body);
        } catch (const std::exception& error) {
            return kiln::Unexpected{"offers", error.what()};
        }
        // Without an economy manager nothing is applied and the call still returns success; the
        // error result is kept for a body that does not read.
        if (EconomyManager* economy = EconomyManager::Instance()) {
            economy->AddOrRefreshOffersConfigurations(&answer.offerConfigurations);
            economy->AddOrRefreshItemBundles(&answer.itemBundles);
            economy->AddOrRefreshIapProducts(&answer.iapProducts);
        }
        return {};
    };
    port.ingameOffer = [](int offerId) -> std::optional<Json> {
        const Offer* offer = OffersManager::Instance().GetIngameOfferByOfferId(offerId);
        return offer ? std::optional<Json>(AsJson(*offer)) : std::nullopt;
    };
    // The result tells whether the offer id was found, not how the buy went: ExecuteLocalBuy's
    // outcome is not passed on.
    port.executeLocalBuy = [](int offerId) {
        const Offer* offer = OffersManager::Instance().GetIngameOfferByOfferId(offerId);
        if (offer == nullptr) return false;
        offer->ExecuteLocalBuy(true);
        return true;
    };
    port.showNotEnoughFundsForOffer = [](int offerId) {
        const Offer* offer = OffersManager::Instance().GetIngameOfferByOfferId(offerId);
        // Stays empty when the offer is unknown or has no price item. The popup is still asked for
        // then, with a null price; otherwise the pointer is to this local and holds only for the
        // call.
        std::optional<ItemSimple> price;
        if (offer != nullptr) offer->GetFirstPriceItem(price);
        if (EconomyManager* economy = EconomyManager::Instance()) {
            economy->ShowNotEnoughFundsPopup(price ? &*price : nullptr);
        }
    };
    port.refreshInventory = [](const Json& currencies) {
        // A list that does not read leaves the inventory untouched instead of emptying it.
        if (auto list = FromJsonValue<std::vector<CurrencyInventoryBase>>(currencies)) {
            PlayerProgressManager::RefreshInventory(*list);
        }
    };
}

void InstallMazeAnswers(ShopOnlinePort& port) {
    port.catalogueMaze = [](int mazeId) -> std::optional<Json> {
        const MazeElemReceivedData* maze = MazesManager::Instance().TryGetMazeInfo(mazeId);
        return maze ? std::optional<Json>(AsJson(*maze)) : std::nullopt;
    };
    port.copyIntoCatalogue = [](const Json& received) {
        auto maze = FromJsonValue<MazeElemReceivedData>(received);
        if (!maze) return;
        // Only a maze already in the catalogue is updated: an unknown id adds nothing. The save
        // follows the copy, so what is stored includes the received values, and it is skipped when
        // nothing changed.
        if (MazeElemReceivedData* entry = MazesManager::Instance().TryGetMazeInfo(maze->id)) {
            entry->Copy(&*maze);
            MazesManager::SaveRMS();
        }
    };
    port.showMazeUnlocked = [](const Json& received) {
        auto maze = FromJsonValue<MazeElemReceivedData>(received);
        if (!maze) return;
        // The popup is prepared with the maze before the menus are asked to open it, so it has its
        // content when it comes up. Without live menus the preparation still runs but no screen
        // opens.
        if (const auto& prepare = MazesGamePort::Get().prepareUnlockedPopup) prepare(*maze);
        if (MenuManager* menus = LiveScreenContext().menus) {
            menus->SetNextScreen(EMenuScreenType::MENU_POPUP_MAZE_UNLOCKED, true, false,
                                 EMenuScreenType::MENU_SCREEN_NONE);
        }
    };
    port.showNotEnoughTokens = [](int tokens) {
        if (EconomyManager* economy = EconomyManager::Instance()) {
            economy->ShowNotEnoughFundsPopup(EItemType::CURRENCY,
                                             static_cast<int>(ECurrencyID::TOKEN), tokens);
        }
    };
    port.refreshMazeList = [] {
        MazesManager& mazes = MazesManager::Instance();
        mazes.ForceRefresh();
        mazes.CheckMazes(true, EMazesAllowReqState::FEEDBACK);
    };
}

void InstallContinueAnswers(ShopOnlinePort& port) {
    // The step goes out as an integer and the result's status comes back as one, cast to its enum
    // below, so the port needs none of the continue feature's types.
    port.continueStep = [] { return static_cast<int>(Continue::Instance().continueStep); };
    // The continue feature holds no settings for the current game, so its
    // buy carries an empty body.
    port.continueBuyBody = [] { return std::string(RequestBase::emptyPayload); };
    port.onContinueResult = [](int status) {
        Continue::Instance().OnContinueActionResult(static_cast<EApplyContinueStatus>(status));
    };
    // These two run the other way: the continue feature calls them when it needs a request sent.
    // Without a request manager nothing is sent.
    Continue::Instance().services().requestContinueBuy = [] {
        if (RequestManager* requests = Requests()) requests->Request_ContinueBuy_Post();
    };
    // Prices out of date: the settings are asked for again.
    Continue::Instance().services().requestGameSettings = [] {
        if (RequestManager* requests = Requests()) requests->Request_GameSettings_Get();
    };
}

void InstallOffersHooks() {
    OffersManager::HooksData& hooks = OffersManager::Hooks();
    hooks.requestOffersBuy = [](int offerId, std::function<void(bool)> callback) {
        if (RequestManager* requests = Requests()) {
            requests->Request_PlayerOffersBuy_Post(offerId, std::move(callback));
        }
    };
    hooks.storePrice = [](const std::string& productId) -> std::optional<std::string> {
        std::string price = IAPManager::GetProductPrice(productId);
        // An empty price string means that the store has none. It becomes an empty optional here,
        // so users of the hook cannot take it for a price to show.
        return price.empty() ? std::nullopt : std::optional<std::string>(std::move(price));
    };
    hooks.storeCurrency = [] { return IAPManager::GetCurrency(); };
    hooks.showImpulseBuyPopup = [](const Offer& offer, EItemType type, int id,
                                   const std::string& price) {
        MenuManager* menus = LiveScreenContext().menus;
        auto* popup = menus ? menus->Get_ImpulseBuyPopup() : nullptr;
        if (popup == nullptr) return;
        // Init comes before the screen change so that the popup opens on this offer and price, not
        // on those of an earlier opening.
        popup->Init(&offer, type, id, price);
        menus->SetNextScreen(EMenuScreenType::MENU_IMPULSE_BUY_POPUP, true, false,
                             EMenuScreenType::MENU_SCREEN_NONE);
    };
}

void InstallPromotionPort() {
    PromotionOnlinePort& port = PromotionOnlinePort::Get();
    port.unlockPromotionGroupWithUI = [](int group) {
        MazesManager::Instance().UnlockPromotionGroupWithUI(group);
    };
    port.hideCodeInput = [] {
        MenuManager* menus = LiveScreenContext().menus;
        // The popup is looked up by type at each call and may be absent, for instance when there
        // are no live menus; hiding is then a no-op.
        auto* popup = menus ? menus->GetScreenAs<PromotionCodePopupMenu>(
                                  EMenuScreenType::MENU_POPUP_PROMOTION_INPUT_CODE, false)
                            : nullptr;
        if (popup != nullptr) popup->Hide();
    };
    port.openCodePopup = [] {
        PromotionCodePopupMenu::OpenWithDefaultCode(LiveScreenContext().menus);
    };
}

}  // namespace

void RegisterShopScreensTypes() {
    kiln::RegisterComponents<StoreButton, StoreMenu, ImpulseBuyPopup, PromotionCodeInputField,
                             PromotionCodeInputArea, PromotionCodePopupMenu,
                             PromotionUnlockedCodePopup, ShopFixtureScreen>();
    // Each installer assigns its own set of members, so their order among themselves does not
    // matter. The three that share the shop port fill different callbacks of it.
    InstallPurchasesPort();
    ShopOnlinePort& shop = ShopOnlinePort::Get();
    InstallOffersAnswers(shop);
    InstallMazeAnswers(shop);
    InstallContinueAnswers(shop);
    InstallOffersHooks();
    InstallPromotionPort();
}

}  // namespace nomzo
