/*
 * Checks a bar with one container against numbers worked out by hand: the label text, the zone's
 * flexible width, and the button sizes for both settings of m_bLarger. The fixture builds the
 * objects, and the test calls Init again after each change of the list, because the bar works on
 * its own copy.
 */
#include "game/menus/navigation_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/text.h"
#include "kiln/ui/ui_test_font.h"

namespace nomzo {
namespace {

// A navigation button: main button holder (30 high label beside it) and a
// label zone with its text.
constexpr const char* kButtonDocument = R"({"objects": [{"name": "Nav",
    "transform": {"type": "RectTransform"},
    "components": [{"type": "LayoutElement", "preferredWidth": 50, "preferredHeight": 100},
                   {"type": "NavigationButton",
                    "m_pLabelZone": "Nav/Label", "m_pLabelTxt": "Nav/Label/Txt",
                    "m_pLabelBkg": {"target": "Nav/Label/Bg", "component": "Image"}}],
    "children": [{"name": "Label", "transform": {"type": "RectTransform"}, "children": [
        {"name": "Bg", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
        {"name": "Txt", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]}]}]})";

// There is one zone with one container, so the first elements of the bar's lists are the ones
// under test.
class NavigationBarTest : public testing::MenuTest {
protected:
    NavigationBarTest() {
        button_ = MakeTemplate("Nav", kButtonDocument);
        kiln::GameObject* canvas = &kiln::RectTransform::Create("Canvas")->gameObject();
        canvas->AddComponent<kiln::Canvas>();
        kiln::GameObject* root =
            &kiln::RectTransform::Create("Bar", &canvas->transform())->gameObject();
        // The bar stays inactive until its two lists are filled, because OnCreated pairs them
        // once; run earlier, it would find them empty and record no containers or zones.
        root->SetActive(false);
        bar_ = root->AddComponent<NavigationBar>();
        // Zone left holds one container 120 wide and 150 high; its holder has
        // a 30-high sibling.
        kiln::RectTransform* zone = kiln::RectTransform::Create("Left", &root->transform());
        // Init writes the zone's width only into a LayoutElement, so the zone needs one.
        zone->gameObject().AddComponent<kiln::LayoutElement>();
        kiln::RectTransform* container = kiln::RectTransform::Create("Container", zone);
        container->SetSizeDelta({120, 150});
        // Starts switched off, so that the test can see Init switch it on.
        container->gameObject().SetActive(false);
        // Takes 30 of the 150 height, which leaves a square of 120 for the button.
        kiln::RectTransform::Create("Caption", container)->SetSizeDelta({120, 30});
        kiln::RectTransform* holder = kiln::RectTransform::Create("Holder", container);
        holder->gameObject().AddComponent<PrefabInstance>()->prefab =
            kiln::AssetRef<kiln::Template>(button_);
        bar_->m_arrContainerTypes_ = {ENavigationButton::NAV_BTN_ZONE_LEFT__LEFT};
        bar_->m_arrContainerObjects_ = {&container->gameObject()};
        root->SetActive(true);
        Frame();
    }
    // Throws when Init placed no button, so a test should assert the count before using it.
    NavigationButton* Button() const { return bar_->m_arrButtons.at(0).Get(); }
    std::string Label() const { return Button()->m_pLabelTxt->GetComponent<kiln::Text>()->text; }

    kiln::testing::BoxFontScope fonts_;
    std::shared_ptr<kiln::Template> button_;
    NavigationBar* bar_ = nullptr;
};

TEST_F(NavigationBarTest, ButtonsFitTheirContainerAndShowTheirPrice) {
    NavigationButtonProperties play;
    play.m_eBtnType = ENavigationButton::NAV_BTN_ZONE_LEFT__LEFT;
    play.m_bHasLabel = true;
    play.m_iPrice = 250;
    play.m_sLabelTxt = "PLAY_BTN_LABEL_PRICE";
    auto texts = std::make_shared<TextsData>();
    texts->PLAY_BTN_LABEL_PRICE.m_sValue = "$PRICE$ or $PRICE$";
    GlobalTextsManager::SetText(texts);
    NavigationButtonProperties unzoned;
    unzoned.m_eBtnType = ENavigationButton::NAV_BTN_ZONE_RIGHT__RIGHT;
    std::vector<NavigationButtonProperties> list = {play, unzoned};
    bar_->Init(&list);
    ASSERT_EQ(bar_->m_arrButtons.size(), 1u) << "a zone without a container is skipped";
    EXPECT_TRUE(bar_->m_arrNavigationBtnContainers[0].m_pBtnContainer->activeSelf());
    EXPECT_EQ(Label(), "250 or 250") << "every $PRICE$ becomes the price";
    EXPECT_TRUE(Button()->m_pLabelTxt->activeSelf());
    // The container is the zone's one active child, hence a width of 1.
    EXPECT_FLOAT_EQ(bar_->m_arrZones[0]->GetComponent<kiln::LayoutElement>()->flexibleWidth(),
                    1.0f);

    struct Case {
        bool larger;
        float size;
    };
    // Full size is min(150 - 30, 120) = 120 and the smaller one is 120 * 0.8 = 96. The width is
    // half the height in both, from the template's 50 by 100, and the second pass starts from the
    // result of the first.
    for (const Case c : {Case{true, 120.0f}, Case{false, 96.0f}}) {
        list[0].m_bLarger = c.larger;
        bar_->Init(&list);
        // Called directly, so the sizes don't depend on the end-of-frame refresh.
        bar_->ComputeElementsSizeAndPosition();
        auto* e = Button()->gameObject().GetComponent<kiln::LayoutElement>();
        EXPECT_FLOAT_EQ(e->preferredHeight(), c.size) << c.larger;
        EXPECT_FLOAT_EQ(e->preferredWidth(), c.size / 2) << "the button keeps its aspect";
    }

    // Price 0 hides the label; a white colour leaves the label's own.
    Button()->m_pLabelBkg->color = kiln::Color{0.2f, 0.4f, 0.6f, 1.0f};
    // m_bHasLabel is still true here, so the price alone hides the text.
    list[0].m_iPrice = 0;
    bar_->Init(&list);
    EXPECT_FALSE(Button()->m_pLabelTxt->activeSelf());
    EXPECT_FLOAT_EQ(Button()->m_pLabelBkg->color.g, 0.4f);
}

}  // namespace
}  // namespace nomzo
