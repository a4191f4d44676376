// The hint placeholders the progression fills for the menus.
#include <gtest/gtest.h>

#include "game/menus/hint_widget.h"
#include "game/progression/hint_texts.h"

namespace nomzo {
namespace {

TEST(HintTexts, NamesTypesAndFillsTheChestHint) {
    InstallHintTexts();
    const MenuHintPort port = MenuHintPort::Current();
    MenuHintPort::Current() = MenuHintPort{};
    ASSERT_TRUE(port.tutorialTypeName && port.fillDescription);
    EXPECT_EQ(port.tutorialTypeName(110), "PORTAL");
    EXPECT_EQ(port.tutorialTypeName(122), "GOLDENFISH");
    // Without a text table every entry reads "TO DO".
    EXPECT_EQ(port.fillDescription(703, "Find $ITEM$!", 2), "Find TO DO!");
    EXPECT_EQ(port.fillDescription(1101, "Find $ITEM$!", 2), "Find $ITEM$!");
}

}  // namespace
}  // namespace nomzo
