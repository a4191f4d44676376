/*
 * Drives a header that has no animator by calling the release-end method directly and stepping
 * frames, then checks the panel, the state and the refresh count.
 */
#include "game/menus/drop_down.h"

#include <gtest/gtest.h>

#include "game/menus/testing/menu_test_fixture.h"

namespace nomzo {
namespace {

using DropDownTest = testing::MenuTest;

// The section's panel changes on the second frame after the release ends.
TEST_F(DropDownTest, TheHeaderOpensAndClosesItsPanelTwoFramesAfterItsRelease) {
    kiln::GameObject* o = &kiln::RectTransform::Create("Header")->gameObject();
    kiln::RectTransform* panel = kiln::RectTransform::Create("Panel");
    auto* header = o->AddComponent<ButtonDropDown>();
    int refreshes = 0;
    ButtonDropDown::s_refreshOwnerLayout = [&refreshes] { ++refreshes; };
    ButtonDropDownProperties prop;
    prop.m_pPanelDrop = panel;
    header->Init(prop);
    Frames(2);
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "a given panel starts hidden";
    EXPECT_EQ(header->m_eState, ButtonDropDown::EState::UP);

    header->OnEndAnimNormalReleased();
    EXPECT_EQ(header->m_eState, ButtonDropDown::EState::DOWN);
    Frame();
    // One frame only takes the count from 2 to 1, so the panel is still hidden although the state
    // is already DOWN.
    EXPECT_FALSE(panel->gameObject().activeSelf());
    Frame();
    EXPECT_TRUE(panel->gameObject().activeSelf());
    // One refresh came from the closing that Init queued, the other from this opening.
    EXPECT_EQ(refreshes, 2);
    header->OnEndAnimNormalReleased();
    Frames(2);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(header->m_eState, ButtonDropDown::EState::UP);
    // The callback is static and captures a local by reference, so it is cleared before that local
    // goes out of scope.
    ButtonDropDown::s_refreshOwnerLayout = nullptr;
}

}  // namespace
}  // namespace nomzo
