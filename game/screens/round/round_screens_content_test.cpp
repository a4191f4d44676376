// The shipped editor data of the round screens: a goal icon for every goal
// kind (one per ghost where the goal names a ghost), a variation icon for
// every gameplay variation; the checkpoint panel's safe.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/data/editor_data.h"
#include "game/core/testing/core_test_fixture.h"
#include "game/core/testing/shipped_content.h"
#include "game/menus/menu_manager.h"
#include "game/progression/tutorial_type.h"
#include "game/screens/common/common_screens.h"
#include "game/screens/common/rewards_screens.h"
#include "game/screens/round/round_screens.h"
#include "game/screens/round/score_chest_widgets.h"
#include "kiln/data/template.h"

namespace nomzo {
namespace {

// Missing lists or rows stop the test through ASSERT, since the code after them dereferences the
// result. Missing sprites use EXPECT, so one run reports them all.
TEST(RoundScreensContentTest, EveryGoalKindAndVariationHasItsIcons) {
    testing::ShippedContentProviders content;
    auto goals = kiln::AssetDatabase::Main().Find<EditorData>("GoalSpriteMenuAssocList");
    ASSERT_NE(goals, nullptr);
    const auto* rows = goals->As<std::vector<GoalSpriteAssoc>>();
    ASSERT_NE(rows, nullptr);
    for (int type = 1; type <= 9; ++type) {
        SCOPED_TRACE(type);
        const auto row = std::find_if(rows->begin(), rows->end(), [type](const GoalSpriteAssoc& r) {
            return static_cast<int>(r.m_eType) == type;
        });
        ASSERT_NE(row, rows->end());
        // Goals 5 and 9 need exactly four sprites, one for each ghost, and the other seven need
        // exactly one. A row for goal 5 with three sprites fails, and so does a row for goal 1
        // with two.
        const bool perGhost = type == 5 || type == 9;
        EXPECT_EQ(row->m_arrSprite.size(), perGhost ? 4u : 1u);
        for (const std::string& sprite : row->m_arrSprite) {
            EXPECT_NE(FindSprite(sprite), nullptr) << sprite;
        }
    }
    auto icons =
        kiln::AssetDatabase::Main().Find<EditorData>("GameplayVariationIconsFromSagaMapAssocList");
    ASSERT_NE(icons, nullptr);
    const auto* variations = icons->As<std::vector<GameplayVariationIconFromSagaMapAssoc>>();
    ASSERT_NE(variations, nullptr);
    // Both markers are left out: the loop starts one past the start marker and stops before the
    // end marker.
    for (int t = static_cast<int>(ETutorialType::info_VARIATIONS_INDEX_START) + 1;
         t < static_cast<int>(ETutorialType::info_VARIATIONS_INDEX_END); ++t) {
        // The numbers between the markers may have gaps; one without an enumerator has no
        // variation to look up.
        if (!kiln::EnumContains<ETutorialType>(t)) continue;
        SCOPED_TRACE(t);
        const auto row = std::find_if(variations->begin(), variations->end(),
                                      [t](const GameplayVariationIconFromSagaMapAssoc& r) {
                                          return static_cast<int>(r.m_eType) == t;
                                      });
        ASSERT_NE(row, variations->end());
        EXPECT_NE(FindSprite(row->m_pSpriteMap), nullptr);
    }
}

class RoundScreensTemplatesTest : public testing::CoreTest {};

// The menu, common and round types are registered before the template is instantiated, because the
// panel's components come from these groups.
TEST_F(RoundScreensTemplatesTest, TheCheckpointPanelHoldsTheRewardsSafe) {
    testing::ShippedContentProviders content;
    RegisterMenuTypes();
    RegisterCommonScreensTypes();
    RegisterRoundScreensTypes();
    auto panel = kiln::AssetDatabase::Main().Find<kiln::Template>("ClassicCheckpointSafe");
    ASSERT_NE(panel, nullptr);
    kiln::GameObject* copy = kiln::Instantiate(*panel);
    ASSERT_NE(copy, nullptr);
    // Checked one by one, so a nested prefab that gives no object fails here on its own and not
    // just as a missing safe.
    for (PrefabInstance* inner : copy->GetComponentsInChildren<PrefabInstance>(true)) {
        EXPECT_NE(inner->GetObject(false), nullptr);
    }
    // Searched for in the whole copy, not at a fixed path, so the panel's layout can change
    // without breaking the test.
    EXPECT_NE(copy->GetComponentInChildren<Safe>(true), nullptr);
}

}  // namespace
}  // namespace nomzo
