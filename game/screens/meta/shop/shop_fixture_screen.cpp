/*
 * Drives the store from a JSON file, so that its screens and popups can be tried on canned data.
 * OnCreated reads the file into data_ and hands its catalogue to the purchase listener;
 * OnFirstTick then passes its offers through ShopOnlinePort to the economy. The button handlers
 * act on that state through the menus, the purchase manager and the offers hooks, and DumpState
 * reports the result. The port's answer function and the impulse popup hook are tested before use,
 * because RegisterShopScreensTypes fills them separately.
 */
#include "game/screens/meta/shop/shop_fixture_screen.h"

#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/online/purchases/iap_listener.h"
#include "game/online/purchases/iap_manager.h"
#include "game/online/purchases/iap_manager_game_specific.h"
#include "game/online/requests/request_shop.h"
#include "game/progression/offers_manager.h"
#include "game/screens/meta/shop/promotion_code_popup.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ShopFixtureScreen, MenuScreen) {
    KILN_FIELD(m_sFixtureData);
    KILN_METHOD(OnStoreButton);
    KILN_METHOD(OnMazePackButton);
    KILN_METHOD(OnRestoreButton);
    KILN_METHOD(OnCodeButton);
    KILN_METHOD(OnImpulseButton);
}

void ShopFixtureScreen::OnCreated() {
    MenuScreen::OnCreated();
    const auto path = kiln::Files::Get().ContentPath(m_sFixtureData);
    // A path that does not resolve becomes a failed text value, so the one check below logs the
    // lookup's error as well as the read's.
    const auto text =
        path ? kiln::Files::ReadText(path.value, 1 << 20) : kiln::FileValue<std::string>(path);
    if (!text) {
        kiln::Log::Error("shop fixture: {}", text.error);
        return;
    }
    // With exceptions off, malformed text gives a discarded value. The object test below refuses
    // it, along with valid JSON of another kind such as an array.
    data_ = nlohmann::json::parse(text.value, nullptr, false);
    if (!data_.is_object()) {
        kiln::Log::Error("shop fixture: its data is not a JSON object");
        data_ = nlohmann::json::object();
        return;
    }
    // Before the listener's first frame, so that it keeps this catalogue.
    if (data_.contains("catalogue") && !IAPListener::HasProductsList()) {
        if (auto parsed = IAPListener::ParseProductsList(data_["catalogue"].dump()); !parsed) {
            kiln::Log::Error("shop fixture: {}", parsed.error().Describe());
        }
    }
}

void ShopFixtureScreen::OnFirstTick() {
    if (offersApplied_ || !data_.contains("offers")) return;
    // Set before the attempt, so an answer that is refused is logged once and not tried again.
    offersApplied_ = true;
    if (const auto& apply = ShopOnlinePort::Get().applyOffersAnswer) {
        if (auto applied = apply(data_["offers"].dump()); !applied) {
            kiln::Log::Error("shop fixture: {}", applied.error().Describe());
        }
    }
}

void ShopFixtureScreen::OnStoreButton() {
    if (MenuManager* menus = Menus()) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_STORE, true, true);
    }
}

void ShopFixtureScreen::OnMazePackButton() {
    // Kept before the call, so DumpState shows the group asked for even when Buy returns false. It
    // is -1 until the first press, and an object without "mazePack" gives 0.
    lastBuy_ = data_.value("mazePack", 0);
    if (!IAPManagerGameSpecific::Instance().Buy(static_cast<EPromotionGroupId>(lastBuy_), false)) {
        MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", nullptr);
    }
}

void ShopFixtureScreen::OnRestoreButton() {
    if (!IAPManagerGameSpecific::Instance().Buy(EPromotionGroupId::NONE, true)) {
        MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", nullptr);
    }
}

void ShopFixtureScreen::OnCodeButton() {
    PromotionCodePopupMenu::OpenWithDefaultCode(Menus());
}

void ShopFixtureScreen::OnImpulseButton() {
    const OffersConfiguration* store =
        OffersManager::Instance().TryGetOffersConfiguration(EOffersConfigurationType::STORE);
    // The emptiness test has to come before front(), which is undefined on an empty list.
    if (store == nullptr || store->offers.empty() || !OffersManager::Hooks().showImpulseBuyPopup)
        return;
    const Offer& offer = store->offers.front();
    const std::string product = OffersManager::Instance().GetStoreOfferIapProductId(offer);
    const std::string price = IAPManager::GetProductPrice(product);
    const std::string currency = IAPManager::GetCurrency();
    // A currency of "EUR" and a price of "4.99" give "EUR 4.99"; without a price the line is empty
    // rather than a lone currency.
    OffersManager::Hooks().showImpulseBuyPopup(offer, EItemType::CURRENCY,
                                               static_cast<int>(ECurrencyID::TOKEN),
                                               price.empty() ? "" : currency + " " + price);
}

void ShopFixtureScreen::DumpState(nlohmann::json& state) const {
    state["products"] = IAPListener::productsList().size();
    state["lastBuy"] = lastBuy_;
    state["restoreLock"] = IAPManagerGameSpecific::Instance().lastTimeWhenRestoreButtonWasPressed;
    // The information popup's message shown last.
    if (const auto& popup = MenuCustomPopupsBuilder::m_pErrorPopupProperties) {
        state["popup"] = {{"title", popup->m_sTitle.value_or("")},
                          {"text", popup->m_sDescription.value_or("")},
                          {"extra", popup->m_sExtraInfoTxt}};
    }
}

}  // namespace nomzo
