// The popup builders, toasts' times, the link texts, the sharp text's fit and
// the layout helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/floating_text_menu.h"
#include "game/menus/info_popup.h"
#include "game/menus/layout_helpers.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "game/menus/text_hyper.h"
#include "game/menus/text_localized.h"
#include "game/menus/text_sharp.h"
#include "kiln/anim/animator_controller.h"
#include "kiln/input/input.h"
#include "kiln/platform/web_address.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/ui_test_font.h"

namespace nomzo {
namespace {

using WidgetsTest = testing::MenuTest;

// Hears the animation events of the end-of-animation test.
class Probe : public kiln::Component {
    KILN_COMPONENT(Probe);

public:
    // Called by name from a clip's event, with the event's argument. The view is copied into a
    // string, so the record does not depend on how long the argument lives.
    void Hit(std::string_view s) { heard.emplace_back(s); }
    std::vector<std::string> heard;
};

// Makes Hit reachable by its name, which is how the clip in the test refers to it. The test must
// still register the type itself before using it.
KILN_REGISTER_COMPONENT(Probe, kiln::Component) {
    KILN_METHOD(Hit);
}

// The builders all write to one static record, so each case resets it, builds, and compares the
// fields. Failures put their action on the left button; informative and confirming popups put it
// on the right.
TEST_F(WidgetsTest, PopupBuildersFillTheSharedRecord) {
    const TextsData& t = GlobalTextsManager::TXT();
    int runs = 0;
    auto ok = [&runs] { ++runs; };
    struct Case {
        const char* name;
        std::function<void()> build;
        // Unset and empty are different answers: the informative popup stores an empty title,
        // while the unexpected error stores none. The panel shows the first and hides the second.
        std::optional<std::string> title;
        std::optional<std::string> desc;
        bool left;
        bool right;
        std::string extra;
    };
    // A code is shown in parentheses, while an empty code or -1 leaves the extra text empty. Code
    // 8 carries the confirming texts and the right button although it comes with a false flag and
    // still shows its number.
    const std::vector<Case> cases = {
        {"unexpected, no code",
         [] { MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", nullptr); }, std::nullopt,
         t.ERROR_UNEXPECTED.str(), true, false, ""},
        {"unexpected, code",
         [] { MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("E42", nullptr); }, std::nullopt,
         t.ERROR_UNEXPECTED.str(), true, false, "(E42)"},
        {"offline", [] { MenuCustomPopupsBuilder::ShowYouAreOfflinePopup(); },
         t.CONNECTION_ERROR_TITLE.str(), t.CONNECTION_ERROR_DESCRIPTION.str(), true, false, ""},
        {"error", [&] { MenuCustomPopupsBuilder::ShowErrorPopup("T", "D", "7", ok); }, "T", "D",
         true, false, "(7)"},
        {"informative", [&] { MenuCustomPopupsBuilder::ShowInformativePopup("", "D", "", ok); }, "",
         "D", false, true, ""},
        {"purchase failed", [] { MenuCustomPopupsBuilder::ShowPurchasePopup(666, false); },
         t.MENU_STORE_PURCHASE_FAIL_TITLE.str(), t.MENU_STORE_PURCHASE_FAIL_DESCRIPTION.str(), true,
         false, "(666)"},
        {"restored", [] { MenuCustomPopupsBuilder::ShowPurchasePopup(-1, true); },
         t.MENU_STORE_PURCHASE_CONFIRM_TITLE.str(),
         t.QEL2_MENU_STORE_RESTORE_CONFIRM_DESCRIPTION.str(), false, true, ""},
        {"owned already", [] { MenuCustomPopupsBuilder::ShowPurchasePopup(8, false); },
         t.MENU_STORE_PURCHASE_CONFIRM_TITLE.str(),
         t.QEL2_MENU_STORE_PURCHASE_CONFIRM_DESCRIPTION.str(), false, true, "(8)"},
        {"nothing to restore", [] { MenuCustomPopupsBuilder::ShowPurchasePopup(1300, true); },
         t.RESTORE_PURCHASES_ERROR.str(), std::nullopt, true, false, "(1300)"},
    };
    // Counted over the whole loop, so the 2 expected below says that two of the nine cases asked
    // for the inventory. No button is pressed in the loop, which means the request is made while
    // the popup is built.
    int inventoryRequests = 0;
    MenuCustomPopupsBuilder::Hooks().requestPlayerInventory = [&] { ++inventoryRequests; };
    for (const Case& c : cases) {
        // Without the reset, a builder that wrote nothing would pass the check below on the record
        // of the case before it.
        MenuCustomPopupsBuilder::ResetForTests();
        c.build();
        ASSERT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties) << c.name;
        const InfoPopupProperties& p = *MenuCustomPopupsBuilder::m_pErrorPopupProperties;
        EXPECT_EQ(p.m_sTitle, c.title) << c.name;
        EXPECT_EQ(p.m_sDescription, c.desc) << c.name;
        // Actions cannot be compared with each other, so only their presence is checked; whether
        // they run is tested after the loop.
        EXPECT_EQ(static_cast<bool>(p.m_pBtnLeftEvent), c.left) << c.name;
        EXPECT_EQ(static_cast<bool>(p.m_pBtnRightEvent), c.right) << c.name;
        EXPECT_EQ(p.m_sExtraInfoTxt, c.extra) << c.name;
        EXPECT_TRUE(p.m_pOnDismissEvent) << c.name << ": the back key always acts";
    }
    // The hook holds a reference to a local counter and the hooks outlive this test, so it has to
    // be dropped here.
    MenuCustomPopupsBuilder::Hooks() = {};
    EXPECT_EQ(inventoryRequests, 2);

    // The caller's action runs from the OK button and from the back key.
    MenuCustomPopupsBuilder::ShowInformativePopup("T", "D", "", ok);
    // No action ran in the loop, so runs is still 0 and reaches 2 only if both events call ok. The
    // record must also survive the first event for the second to be reached.
    MenuCustomPopupsBuilder::m_pErrorPopupProperties->m_pBtnRightEvent();
    MenuCustomPopupsBuilder::m_pErrorPopupProperties->m_pOnDismissEvent();
    EXPECT_EQ(runs, 2);
}

// Wires a panel by hand and initialises it twice with nearly opposite records, checking which
// parts are visible each time.
TEST_F(WidgetsTest, ThePopupPanelShowsWhatTheRecordHolds) {
    kiln::GameObject* root = &kiln::RectTransform::Create("Panel")->gameObject();
    // Inactive until all references are set, so that activation finds a complete panel.
    root->SetActive(false);
    auto* panel = root->AddComponent<InfoPopup>();
    auto child = [root](const char* name) {
        return &kiln::RectTransform::Create(name, &root->transform())->gameObject();
    };
    panel->m_pTxtTitle = child("Title")->AddComponent<kiln::Text>();
    panel->m_pTxtDesc = child("Desc")->AddComponent<kiln::Text>();
    panel->m_pButtonsPanel = child("Buttons");
    panel->m_pButtonLeft = child("Left")->AddComponent<ButtonSelectionInPopup>();
    panel->m_pButtonRight = child("Right")->AddComponent<ButtonSelectionInPopup>();
    panel->m_pExtraInfo = child("Extra");
    panel->m_pExtraInfoTxt = panel->m_pExtraInfo->AddComponent<kiln::Text>();
    root->SetActive(true);

    // The fourth argument is the left button's action, with "OK" after it as its label. The null
    // sixth leaves the right button without an action, which hides it.
    panel->Init(InfoPopupProperties(
        "", std::nullopt, nullptr, [] {}, "OK", nullptr, "", "(666)"));
    Frame();
    EXPECT_TRUE(panel->m_pTxtTitle->gameObject().activeSelf()) << "an empty title shows";
    EXPECT_FALSE(panel->m_pTxtDesc->gameObject().activeSelf()) << "no description hides it";
    EXPECT_TRUE(panel->m_pButtonLeft->gameObject().activeSelf());
    EXPECT_FALSE(panel->m_pButtonRight->gameObject().activeSelf());
    EXPECT_TRUE(panel->m_pButtonsPanel->activeSelf());
    // The panel rewrites the extra text on its way to the screen; the record itself keeps "(666)",
    // as the builder test shows.
    EXPECT_EQ(panel->m_pExtraInfoTxt->text, "([7])");
    EXPECT_TRUE(panel->m_pExtraInfo->activeSelf());

    // The same panel is used again, so Init must also undo what the first record switched on:
    // title, left button, button row and extra text all go away.
    panel->Init(InfoPopupProperties(std::nullopt, "D", nullptr, nullptr, "", nullptr, "", ""));
    Frame();
    EXPECT_FALSE(panel->m_pTxtTitle->gameObject().activeSelf());
    EXPECT_FALSE(panel->m_pButtonsPanel->activeSelf()) << "no action, no button";
    EXPECT_FALSE(panel->m_pExtraInfo->activeSelf());
}

// The time is the larger of 0.5 s and 0.02 s per character. The two meet at 25 characters (25 *
// 0.02 = 0.5); 60 characters give 1.2 s.
TEST(ToastTest, StaysMaxOfHalfASecondAndTwoHundredthsPerCharacter) {
    struct Case {
        std::string text;
        float seconds;
    };
    const Case cases[] = {{"", 0.5f},
                          {std::string(10, 'a'), 0.5f},
                          {std::string(25, 'a'), 0.5f},
                          {std::string(60, 'a'), 1.2f},
                          {std::string(100, 'a'), 2.0f},
                          // Characters, not bytes: 30 two-byte letters.
                          {[] {
                               std::string s;
                               // Each round adds one letter of two bytes in UTF-8. Counting bytes
                               // would give 60 * 0.02 = 1.2 s where 0.6 s is expected.
                               for (int i = 0; i < 30; ++i) s += "\xc3\xa9";
                               return s;
                           }(),
                           0.6f}};
    for (const Case& c : cases) {
        // The message prints the size in bytes, so the two-byte case reports 60 just as the case
        // of sixty plain letters does.
        EXPECT_NEAR(FloatingText::TimeOnScreenFor(c.text), c.seconds, 1e-5f) << c.text.size();
    }
}

// Pins what counts as a link: a target that is not empty and has no space in it, and a label that
// is closed. Anything else is left out of the result without an error.
TEST(LinkScannerTest, FindsWellFormedAnchorsOnly) {
    struct Case {
        const char* raw;
        std::vector<std::pair<std::string, std::string>> links;  // target, label
    };
    // A label runs to the first closing tag, even over a line break. In the nested case the inner
    // opening tag therefore becomes part of the outer label, and the second closing tag is left
    // over and ignored. A target ends at the quote followed by '>', not at the first quote, which
    // is why q"x comes through whole.
    const Case cases[] = {
        {"plain text", {}},
        {"see <a href=\"https://a.org\">terms</a>.", {{"https://a.org", "terms"}}},
        {"<a href=\"x\">one</a><a href=\"y\">two</a>", {{"x", "one"}, {"y", "two"}}},
        {"<a href=\"a b\">spaced</a>", {}},
        {"<a href=\"\">empty</a>", {}},
        {"<a href=\"x\">never closed", {}},
        {"<a href=\"x\">two\nlines</a>", {{"x", "two\nlines"}}},
        {"<a href=\"x\">a<a href=\"y\">b</a></a>", {{"x", "a<a href=\"y\">b"}}},
        {"<a href=\"q\"x\">odd</a>", {{"q\"x", "odd"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> got;
        for (const LinkMatch& m : ScanLinks(c.raw)) got.emplace_back(m.target, m.label);
        EXPECT_EQ(got, c.links) << c.raw;
    }
    // A long text of unclosed anchors is one linear pass.
    std::string many;
    // If each of the 20000 openers searched to the end of the text for its closing tag, that would
    // be some 200 million openers passed over. Such a scanner would still return the right answer
    // but make this test very slow.
    for (int i = 0; i < 20000; ++i) many += "<a href=\"x\">";
    EXPECT_TRUE(ScanLinks(many).empty());
}

// Follows a link from markup to taps: the text is stripped, the label's range is recorded, its
// boxes are computed after layout, and a tap in either box reports the same target.
TEST_F(WidgetsTest, ALabelWrappedOverTwoLinesGetsTwoBoxesThatBothTap) {
    kiln::testing::BoxFontScope fonts;
    kiln::GameObject* root = &kiln::RectTransform::Create("Canvas")->gameObject();
    root->AddComponent<kiln::Canvas>();
    root->AddComponent<kiln::GraphicRaycaster>();
    kiln::RectTransform* rt = kiln::RectTransform::Create("Legal", &root->transform());
    // Anchors and pivot at the lower left corner make the text's own coordinates equal to canvas
    // positions, so the centre of a box can be used directly as a pointer position.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({200, 200});
    rt->SetAnchoredPosition({0, 0});
    auto* text = rt->gameObject().AddComponent<HyperText>();
    text->font = kiln::AssetRef<kiln::Font>(fonts.font());
    text->fontSize = 16;  // 10 units a character: 20 to a line
    // At 20 characters a line, "Please read our" takes 15 and " terms" would make it 21, so the
    // label breaks after "our" and continues on the second line with "terms and rules".
    text->SetHyperText(
        "Please read <a href=\"https://a.org/t\">our terms and rules</a> now "
        "<color=#ff0000>ok</color>");
    EXPECT_EQ(text->text, "Please read our terms and rules now <color=#ff0000>ok</color>")
        << "markup gone, and tags from outside stay literal";
    ASSERT_EQ(text->m_hyperlinksData.size(), 1u);
    // The range counts vertices, four to a character, with an inclusive end. "Please read " is 12
    // characters, so the label starts at 48; its 19 characters reach up to character 31, so the
    // last vertex is 4 * 31 - 1 = 123.
    EXPECT_EQ(text->m_hyperlinksData[0].startIndex, 4 * 12);
    EXPECT_EQ(text->m_hyperlinksData[0].endIndex, 4 * 31 - 1);
    Frame();
    Frame();
    const auto& boxes = text->m_hyperlinksData[0].boxes;
    ASSERT_EQ(boxes.size(), 2u) << "one box per line of the label";
    // The y axis points up, so the first line's box lies above the second. One unit of overlap is
    // allowed.
    EXPECT_GT(boxes[0].yMin(), boxes[1].yMax() - 1.0f);
    EXPECT_EQ(text->imageList.size(), 2u) << "one underline per box";

    std::vector<std::string> taps;
    text->hyperlinkTapEvent.AddListener([&taps](const std::string& t) { taps.push_back(t); });
    auto tap = [this](kiln::Vec2 p) {
        // Press and release fall in separate frames, each closed with BeginFrame, so they arrive
        // as two steps of one tap.
        kiln::Input::Get().PointerDown(p);
        Frame();
        kiln::Input::Get().BeginFrame();
        kiln::Input::Get().PointerUp(p);
        Frame();
        kiln::Input::Get().BeginFrame();
    };
    for (const kiln::Rect& box : boxes) tap({box.x + box.width / 2, box.y + box.height / 2});
    tap({195, 5});  // outside every box
    EXPECT_EQ(taps, (std::vector<std::string>{"https://a.org/t", "https://a.org/t"}));
}

TEST(ExternalLinkTest, OnlyHttpsTargetsReachTheOpener) {
    std::vector<std::string> opened;
    // The launcher is global and this one refers to a local vector, so it is taken out again once
    // the three calls are done.
    kiln::SetWebAddressLauncher([&opened](const std::string& a) -> kiln::Expected<void> {
        opened.push_back(a);
        return {};
    });
    EXPECT_TRUE(OpenExternalLink("https://a.org/privacy"));
    EXPECT_FALSE(OpenExternalLink("file:///home"));
    EXPECT_FALSE(OpenExternalLink("https://a.org/x y"));
    kiln::SetWebAddressLauncher(nullptr);
    // The single entry shows that refused addresses do not reach the launcher at all, which the
    // return value alone would not prove. The last one is refused for its space although it is
    // https.
    EXPECT_EQ(opened, std::vector<std::string>{"https://a.org/privacy"});
}

TEST(SharpTextTest, ChoosesBalancedLinesForTheParentsAspect) {
    // Stands in for measuring real text: it reports k lines whatever size it is asked about, so
    // each check controls how the text would wrap.
    auto lines = [](int k) { return [k](kiln::Vec2) { return k; }; };
    // A 600 x 40 line in a 400 x 100 parent: two lines, 336 x 84.
    SharpText::Fit fit = SharpText::ComputeFit(600, 40, 400, 100, lines(2), false);
    EXPECT_EQ(fit.lines, 2);
    // The block is 42 high per line for a line of 40, so two lines give 84. The width is that
    // height times the parent's aspect: 84 * (400 / 100) = 336.
    EXPECT_NEAR(fit.preferredHeight, 84.0f, 1e-3f);
    EXPECT_NEAR(fit.preferredWidth, 336.0f, 1e-3f);
    // With the same sizes, the last argument alone decides between a scale of 0.6 and one of 1.
    EXPECT_FLOAT_EQ(fit.scale, 0.6f);
    EXPECT_FLOAT_EQ(SharpText::ComputeFit(600, 40, 400, 100, lines(2), true).scale, 1.0f);
    // Needing three lines grows the block with the parent's aspect; needing
    // one shrinks only its height.
    fit = SharpText::ComputeFit(600, 40, 400, 100, lines(3), true);
    // Three lines make 3 * 42 = 126, and 126 * 4 = 504. The preferred width may thus exceed the
    // parent's 400.
    EXPECT_NEAR(fit.preferredHeight, 126.0f, 1e-3f);
    EXPECT_NEAR(fit.preferredWidth, 504.0f, 1e-3f);
    fit = SharpText::ComputeFit(600, 40, 400, 100, lines(1), true);
    // One line takes 42, but the width stays at the 336 of the two-line block and does not drop to
    // 42 * 4 = 168.
    EXPECT_NEAR(fit.preferredHeight, 42.0f, 1e-3f);
    EXPECT_NEAR(fit.preferredWidth, 336.0f, 1e-3f);
}

TEST(LayoutHelpersTest, PaddingsFollowTheScreensAspect) {
    MenuAspectRatioAdjustments adjust;
    struct Case {
        float aspect;
        int value;
    };
    const Case cases[] = {
        {1920.0f / 1080.0f, 10}, {2048.0f / 1536.0f, 39}, {1.55f, 25}, {1.2f, 40}};
    for (const Case& c : cases) {
        // The aspect is set directly on the component, so the result does not depend on the screen
        // the test runs with.
        adjust.m_fAspect = c.aspect;
        EXPECT_EQ(adjust.GetValueForCurrentAspectRatio(10, 40), c.value) << c.aspect;
    }
}

// Jumping over the rest of a clip must not lose the events in between, nor let them come a second
// time when the animator goes on.
TEST_F(WidgetsTest, JumpingToTheEndLandsAtTheEndAndFiresEachSkippedEventOnce) {
    kiln::RegisterComponents<Probe>();
    kiln::GameObject* o = kiln::GameObject::Create("Counter");
    auto* probe = o->AddComponent<Probe>();
    auto* animator = o->AddComponent<kiln::Animator>();
    animator->SetController(kiln::AnimatorController::Parse(R"({
        "clips": [{"name": "Count", "length": 0.5, "events": [
            {"time": 0.1, "function": "Hit", "argument": "a"},
            {"time": 0.3, "function": "Hit", "argument": "b"},
            {"time": 0.5, "function": "Hit", "argument": "end"}]}],
        "states": [{"name": "Count", "clip": "Count"}]})"));
    // At 0.15 s only the event at 0.1 has passed, which leaves "b" and "end" to be skipped over.
    Frame(0.15);
    ASSERT_EQ(probe->heard, std::vector<std::string>{"a"});
    UIUtils::AnimatorEndCurrentAnimation(animator, o, true);
    EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    // Another 0.75 s is longer than the whole clip. Had the jump fired the events but left the
    // clip at 0.15, "b" and "end" would be heard again here.
    for (int i = 0; i < 5; ++i) Frame(0.15);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"a", "b", "end"}));
}

}  // namespace
}  // namespace nomzo

namespace nomzo {
namespace {

// Measures where a placeholder stands, then replaces it and checks that the image lands there. The
// positions have to be taken before the replacement, which changes the text and with it the
// character indices.
TEST_F(WidgetsTest, AnInlineImageSitsOnItsPlaceholderAndEveryPlaceholderMakesRoom) {
    kiln::testing::BoxFontScope fonts;
    kiln::GameObject* root = &kiln::RectTransform::Create("Canvas")->gameObject();
    root->AddComponent<kiln::Canvas>();
    kiln::RectTransform* rt = kiln::RectTransform::Create("Price", &root->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({400, 200});
    auto* text = rt->gameObject().AddComponent<kiln::Text>();
    text->font = kiln::AssetRef<kiln::Font>(fonts.font());
    text->fontSize = 16;
    // The line break counts as a character: "Play" and the break take indices 0 to 4 and "for 5 "
    // takes 5 to 10, so the first '$' is character 11.
    text->SetText("Play\nfor 5 $I$ or $I$");
    auto sprite = kiln::Sprite::Create(std::make_shared<kiln::Texture>(8, 8), {0, 0, 8, 8});
    // Starts out empty and is passed by reference, so the calls below share one generator.
    std::unique_ptr<kiln::TextGenerator> generator;
    // The '$' after the line break: its own quad, on the second line.
    const kiln::Vec3 dollar = TextImage::GetAverageCharacterPos(text, 11, generator);
    const kiln::Vec3 first = TextImage::GetAverageCharacterPos(text, 0, generator);
    EXPECT_LT(dollar.y, first.y - 10.0f);
    // The text has 21 characters; an index past its end gives 0 and not a position read from
    // beyond the quads.
    EXPECT_EQ(TextImage::GetAverageCharacterPos(text, 99, generator).x, 0.0f);

    // One call clears both placeholders but returns a single image, placed at the first. That is
    // why the same call further down finds nothing and returns null.
    kiln::Image* image = TextImage::AddImageInText(text, sprite, 1.0f);
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->transform().localPosition().x, dollar.x + 8.0f) << "half the font size";
    EXPECT_FLOAT_EQ(image->transform().localPosition().y, dollar.y);
    EXPECT_EQ(text->text.find("$I$"), std::string::npos) << "both placeholders made room";
    EXPECT_EQ(TextImage::AddImageInText(text, sprite, 1.0f), nullptr) << "no placeholder left";
}

// Each line's width is divided by the width of one underscore and rounded, and the runs are joined
// by a space. For the third case, 40 / 10 gives four and 21 / 10 = 2.1 gives two.
TEST(HyperlinkedTextTest, UnderscoreRunsFollowTheLines) {
    EXPECT_EQ(HyperlinkedText::UnderscoreRuns({50.0f}, 10.0f), "_____");
    EXPECT_EQ(HyperlinkedText::UnderscoreRuns({25.0f}, 10.0f), "__") << "halves round to even";
    EXPECT_EQ(HyperlinkedText::UnderscoreRuns({40.0f, 21.0f}, 10.0f), "____ __");
    // An underscore without width gives an empty string and is not used as a divisor.
    EXPECT_EQ(HyperlinkedText::UnderscoreRuns({40.0f}, 0.0f), "");
}

}  // namespace
}  // namespace nomzo

namespace nomzo {
namespace {

// Takes one toast through placing, waiting and drifting, then interrupts it with a new text. The
// toast has no animator here, so the test makes the call that ends the appearing itself.
TEST_F(WidgetsTest, AToastWaitsItsTimeDriftsWhileFadingAndStartsOverWithANewText) {
    kiln::GameObject* o = &kiln::RectTransform::Create("Toast")->gameObject();
    auto* toast = o->AddComponent<FloatingText>();
    toast->m_pText = kiln::RectTransform::Create("Text", &o->transform())
                         ->gameObject()
                         .AddComponent<kiln::Text>();
    // The drift is added per frame and not per second, so the length of a frame does not change
    // the distance.
    toast->m_pSpeed = {0.0f, 2.0f, 0.0f};
    toast->Init(std::string(60, 'x'), EMenuScreenType::FLOATING_TEXT_MENU, nullptr,
                FloatingText::EVerticalAlign::NONE);
    Frame();
    Frame();
    EXPECT_TRUE(toast->m_bInitialized) << "placed on the second frame";
    toast->OnAnimAppearEnd();
    EXPECT_FLOAT_EQ(toast->m_fTimeOnScreen, 1.2f);
    int frames = 0;
    // The limit of 100 keeps the test from hanging if the state does not change; the expected
    // count is 1.2 / 0.02 = 60, give or take one for rounding in the summed time.
    while (toast->m_eState == FloatingText::EState::ANIM_ON_SCREEN && frames < 100) {
        Frame(0.02);
        ++frames;
    }
    EXPECT_EQ(toast->m_eState, FloatingText::EState::ANIM_TRANSLATION);
    EXPECT_NEAR(frames, 60, 1) << "1.2 s of 0.02 s frames";
    // Taken at the moment the drift begins: two frames later the toast should be 4 units higher.
    const float start = toast->m_pStartPosition.y;
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, start + 4.0f) << "2 units a frame";

    // A new toast while this one fades: back in place, waiting for its appear.
    toast->Init("again", EMenuScreenType::FLOATING_TEXT_MENU, nullptr,
                FloatingText::EVerticalAlign::NONE);
    EXPECT_EQ(toast->m_eState, FloatingText::EState::NONE);
    // Init has to undo the 4 units of drift. If the toast started from where it was interrupted,
    // each new text would appear a little higher than the last.
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, start);
    EXPECT_EQ(toast->m_pText->text, "again");
}

}  // namespace
}  // namespace nomzo
