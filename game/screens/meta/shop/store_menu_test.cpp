// The store's rules that need no screen: who may open it, how ribbons round
// and how prices are written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/meta/shop/impulse_buy_popup.h"
#include "game/screens/meta/shop/store_menu.h"

namespace nomzo {
namespace {

TEST(StoreRules, RibbonsRoundHalvesToEvenAndPricesUseTheInvariantForm) {
    // The exact ties tell the rule apart from plain rounding: half-up would turn 12.5 into 13 and
    // 0.5 into 1, while the even rule gives 12 and 0. 13.5 goes to 14 under both.
    const std::vector<std::pair<double, int>> rounding = {{50.06, 50}, {12.5, 12}, {13.5, 14},
                                                          {20.0, 20},  {0.5, 0},   {99.49, 99}};
    for (const auto& [value, rounded] : rounding) {
        EXPECT_EQ(StoreButton::RoundHalfEven(value), rounded) << value;
    }
    // Zeros at the end go, and the point goes with them when nothing follows it: 7.9 stays "7.9"
    // and 10.0 becomes "10". A price too small for the digits kept, such as 0.001, reads "0".
    const std::vector<std::pair<double, std::string>> prices = {
        {3.99, "3.99"}, {7.9, "7.9"}, {10.0, "10"}, {1234.56, "1234.56"}, {0.001, "0"}};
    for (const auto& [value, text] : prices) EXPECT_EQ(StoreButton::PriceText(value), text);
}

TEST(StoreRules, TheStoreIsReachableFromEverywhereButItselfAndTheContinuePopup) {
    EXPECT_FALSE(StoreMenu::CanAccessStore(EMenuScreenType::MENU_SCREEN_STORE));
    EXPECT_FALSE(StoreMenu::CanAccessStore(EMenuScreenType::MENU_POPUP_CONTINUE));
    EXPECT_TRUE(StoreMenu::CanAccessStore(EMenuScreenType::MENU_SCREEN_MAIN));
    EXPECT_TRUE(StoreMenu::CanAccessStore(EMenuScreenType::MENU_IMPULSE_BUY_POPUP));
}

TEST(StoreRules, TheImpulseLineNeverBreaksAtASpace) {
    EXPECT_EQ(ImpulseBuyPopup::NoBreakSpaces("Get + 20 now"), "Get\u00a0+\u00a020\u00a0now");
}

}  // namespace
}  // namespace nomzo
