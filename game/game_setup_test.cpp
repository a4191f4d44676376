/*
 * Checks that the list of empty start-up hooks follows the installers, by reading it with the
 * slots reset and again after one installer has run.
 */
#include "game/game_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "game/menus/menu_manager.h"
#include "game/progression/hint_texts.h"
#include "kiln/core/slot_resets.h"

namespace nomzo {
namespace {

bool Names(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(StartupHooks, AnEmptyOneIsNamedUntilItsInstallerRuns) {
    kiln::ResetAllServiceSlots();
    const std::vector<std::string_view> before = EmptyStartupHooks();
    EXPECT_TRUE(Names(before, "MenuHintPort"));
    EXPECT_TRUE(Names(before, "MenuAppPort"));
    EXPECT_TRUE(Names(before, "MenuBridge"));
    // The live round fills this one, so an empty one at start is no fault.
    EXPECT_FALSE(Names(before, "MenuGameplayPort"));

    InstallHintTexts();
    const std::vector<std::string_view> after = EmptyStartupHooks();
    EXPECT_FALSE(Names(after, "MenuHintPort"));
    // The list gets shorter by exactly one name, so the names of the other hooks must still be
    // there.
    EXPECT_EQ(after.size(), before.size() - 1);
    // Empties the filled port again, so that later tests in the same process do not inherit it.
    kiln::ResetAllServiceSlots();
}

}  // namespace
}  // namespace nomzo
