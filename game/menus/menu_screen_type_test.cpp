#include "game/menus/menu_screen_type.h"

#include <gtest/gtest.h>

namespace nomzo {
namespace {

using T = EMenuScreenType;

TEST(BackTargetFor, FreshModeFrontScreensLeadBackToTheMainMenu) {
    struct Case {
        T type;
        bool keepStack;
        T asked;
        T expected;
    };
    const Case cases[] = {
        {T::MENU_SCREEN_MAZES, false, T::MENU_SCREEN_NONE, T::MENU_SCREEN_MAIN},
        {T::MENU_SCREEN_SAGA, false, T::MENU_SCREEN_NONE, T::MENU_SCREEN_MAIN},
        {T::MENU_SCREEN_CLASSIC_INTRO, false, T::MENU_SCREEN_NONE, T::MENU_SCREEN_MAIN},
        // Pushed over the main menu: the stack already leads back.
        {T::MENU_SCREEN_CLASSIC_INTRO, true, T::MENU_SCREEN_NONE, T::MENU_SCREEN_NONE},
        // A back target of the caller's own stays.
        {T::MENU_SCREEN_MAZES, false, T::MENU_SCREEN_TOURNAMENTS, T::MENU_SCREEN_TOURNAMENTS},
        // Other fresh screens keep an empty stack below.
        {T::MENU_SCREEN_MAIN, false, T::MENU_SCREEN_NONE, T::MENU_SCREEN_NONE},
        {T::MENU_SCREEN_INGAME, false, T::MENU_SCREEN_NONE, T::MENU_SCREEN_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackTargetFor(c.type, c.keepStack, c.asked), c.expected)
            << static_cast<int>(c.type) << " keep " << c.keepStack;
    }
}

}  // namespace
}  // namespace nomzo
