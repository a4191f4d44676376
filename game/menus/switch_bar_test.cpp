/*
 * Exercises SwitchBar in a real layout by handing made-up pointer events straight to its handlers.
 * The fixture builds the bar with three options and starts on the middle one; reports_ collects
 * what the callback receives. Each gesture ends with a frame, so the next one meets the knob where
 * the layout has put it.
 */
#include "game/menus/switch_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/menus/testing/menu_test_fixture.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/layout_group.h"
#include "kiln/ui/ui_test_font.h"

namespace nomzo {
namespace {

using Values = std::vector<int>;

// A bar 400 wide: left spacer, knob 100 wide, right spacer; the spacers
// share 300. A drag must pass 0.1 x 400 = 40 to move the knob.
class SwitchBarTest : public testing::MenuTest {
protected:
    SwitchBarTest() {
        kiln::GameObject* canvas = &kiln::RectTransform::Create("Canvas")->gameObject();
        canvas->AddComponent<kiln::Canvas>();
        kiln::RectTransform* bar = kiln::RectTransform::Create("Bar", &canvas->transform());
        bar->SetAnchors({0, 0}, {0, 0});
        bar->SetPivot({0, 0});
        bar->SetSizeDelta({400, 80});
        bar->SetAnchoredPosition({100, 100});
        kiln::GameObject& o = bar->gameObject();
        // Kept inactive while it is built, so that OnCreated finds the spacers in place and reads
        // 300 + 0 as the total space.
        o.SetActive(false);
        auto* group = o.AddComponent<kiln::HorizontalLayoutGroup>();
        group->childForceExpandWidth = false;
        auto* sw = o.AddComponent<SwitchBar>();
        sw->m_ImgBar = o.AddComponent<kiln::Image>();
        auto element = [&](const char* name, float width) {
            kiln::RectTransform* rt = kiln::RectTransform::Create(name, bar);
            auto* e = rt->gameObject().AddComponent<kiln::LayoutElement>();
            e->SetPreferredWidth(width);
            return e;
        };
        sw->m_SpaceLeft = element("Left", 300);
        sw->m_TxtButtonText = element("Knob", 100)->gameObject().AddComponent<kiln::Text>();
        sw->m_SpaceRight = element("Right", 0);
        sw->m_fEpsilon = 0.1f;
        o.SetActive(true);
        sw_ = sw;
        // Given out of order on purpose: after sorting, value 1 is at index 1, so the knob starts
        // in the middle, from x = 250 to 350.
        sw_->Init({{2, "high"}, {0, "low"}, {1, "mid"}}, 1,
                  [this](int v) { reports_.push_back(v); });
        Frame();
    }

    void Drag(float dx) {
        kiln::PointerEventData d;
        d.delta = {dx, 0};
        sw_->OnDrag(d);
        d.pressPosition = {300, 120};
        // Pointer up goes before end of drag because SwitchBar needs m_fDelta intact to rule out a
        // tap.
        sw_->OnPointerUp(d);
        sw_->OnEndDrag(d);
        Frame();
    }
    // A tap `dx` right of the knob's centre.
    void Tap(float dx) {
        kiln::Vec3 c[4];
        // Measured afresh for each tap, since the knob moves. It reaches 50 either side of its
        // centre, so a dx of 80 lands 30 beyond its edge.
        dynamic_cast<kiln::RectTransform&>(sw_->m_TxtButtonText->transform()).GetWorldCorners(c);
        kiln::PointerEventData d;
        d.pressPosition = {(c[0].x + c[2].x) * 0.5f + dx, 120};
        sw_->OnPointerDown(d);
        sw_->OnPointerUp(d);
        Frame();
    }
    std::string Shown() const { return sw_->m_TxtButtonText->text; }

    kiln::testing::BoxFontScope fonts_;
    SwitchBar* sw_ = nullptr;
    Values reports_;
};

TEST_F(SwitchBarTest, OptionsSortByValueAndInitPicksTheFirstAtLeastTheValue) {
    EXPECT_EQ(sw_->m_aModes[0].m_Text, "low");
    EXPECT_EQ(sw_->m_aModes[2].m_Text, "high");
    EXPECT_FLOAT_EQ(sw_->m_fTotalSpace, 300.0f);
    EXPECT_EQ(sw_->m_iCurrentValueIdx, 1);
    EXPECT_EQ(Shown(), "mid");
    EXPECT_FLOAT_EQ(sw_->m_SpaceLeft->preferredWidth(), 150.0f);
    EXPECT_FLOAT_EQ(sw_->m_SpaceRight->preferredWidth(), 150.0f);
    EXPECT_TRUE(sw_->m_SpaceLeft->gameObject().activeSelf());
    EXPECT_TRUE(reports_.empty()) << "Init reports nothing";

    struct Case {
        int value;
        int index;
    };
    // 5 is above every option and falls to the last; -3 is below them all and takes the first.
    for (const Case c : {Case{5, 2}, Case{-3, 0}, Case{1, 1}, Case{2, 2}}) {
        EXPECT_EQ(sw_->GetIdx(c.value), c.index) << c.value;
    }
    sw_->ChangeValue(0, false);
    EXPECT_FALSE(sw_->m_SpaceLeft->gameObject().activeSelf()) << "a spacer of width 0 hides";
    // Asks for a report, yet the range check returns before the callback.
    sw_->ChangeValue(3, true);
    EXPECT_EQ(sw_->m_iCurrentValueIdx, 0) << "an index past the last does nothing";
    EXPECT_TRUE(reports_.empty());
    sw_->m_aModes.clear();
    EXPECT_EQ(sw_->GetIdx(1), -1);
}

TEST_F(SwitchBarTest, ADragPastTheThresholdOrATapBesideTheKnobMovesIt) {
    Drag(41);
    EXPECT_EQ(reports_, Values{2}) << "a drag right past 40 moves one option right";
    Drag(-40);
    EXPECT_EQ(reports_, Values{2}) << "exactly the threshold: neither a drag nor a tap";
    // At index 2 the left spacer spans x = 100 to 400, so the first press, at x = 300, counts as a
    // tap and moves to index 1. The knob then covers 250 to 350, and the second press lands on it
    // and changes nothing.
    Drag(-30);
    Drag(-30);
    EXPECT_EQ(reports_, (Values{2, 1})) << "two short drags add up";

    // Taps beside the knob move it that way; on the knob nothing.
    Tap(0);
    EXPECT_EQ(reports_, (Values{2, 1}));
    Tap(-80);
    EXPECT_EQ(reports_, (Values{2, 1, 0}));
    EXPECT_EQ(Shown(), "low");
    Tap(-80);
    EXPECT_EQ(reports_, (Values{2, 1, 0})) << "no option left of the first";
    // From index 0 the knob's centre is at 150: the first tap hits x = 230, past the knob's edge
    // at 200, and the second x = 380, past 350.
    Tap(80);
    Tap(80);
    EXPECT_EQ(reports_, (Values{2, 1, 0, 1, 2}));
    EXPECT_FALSE(sw_->m_SpaceRight->gameObject().activeSelf());
    Tap(80);
    EXPECT_EQ(reports_.size(), 5u) << "at the last option a tap right does nothing";
}

}  // namespace
}  // namespace nomzo
