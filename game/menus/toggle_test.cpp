/*
 * Drives toggles through real pointer input, inside the sound panel that uses them, against
 * settings held in memory. The fixture builds the canvas, a toggle template and, on request, a
 * complete panel; the tests then press, step frames until the release animation has ended, and
 * compare the toggle, its images and the setting. The settings are stored as "is off" flags, so a
 * toggle that is on goes with a false flag.
 */
#include "game/menus/toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/ports/player_settings_access.h"
#include "game/menus/sound_panel.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "kiln/anim/animator_controller.h"
#include "kiln/data/asset.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"
#include "kiln/ui/ui_test_font.h"

namespace nomzo {
namespace {

// Each trigger leads from any state to its own state. The Release clip calls
// OnEndAnimNormalReleased at 0.1, its very end, and this event is what flips a tapped toggle:
// without it a tap would change nothing and the hold would stay.
constexpr const char* kToggleController = R"({
    "parameters": [{"name": "Normal", "type": "trigger"},
                   {"name": "NormalPressed", "type": "trigger"},
                   {"name": "NormalReleased", "type": "trigger"}],
    "clips": [{"name": "Idle", "length": 0.1},
              {"name": "Press", "length": 0.05},
              {"name": "Release", "length": 0.1, "events": [{"time": 0.1, "function": "OnEndAnimNormalReleased"}]}],
    "defaultState": "Normal",
    "states": [{"name": "Normal", "clip": "Idle"}, {"name": "Pressed", "clip": "Press"},
               {"name": "Released", "clip": "Release"}],
    "anyState": [
      {"to": "Normal", "conditions": [{"parameter": "Normal"}], "canTransitionToSelf": false},
      {"to": "Pressed", "conditions": [{"parameter": "NormalPressed"}], "canTransitionToSelf": false},
      {"to": "Released", "conditions": [{"parameter": "NormalReleased"}], "canTransitionToSelf": false}]})";

// A toggle 100 x 100 with its on and off images.
constexpr const char* kToggleDocument = R"({"objects": [{"name": "TestToggle",
    "transform": {"type": "RectTransform", "sizeDelta": {"x": 100, "y": 100}},
    "components": [{"type": "Image"}, {"type": "Animator", "controller": "TestToggleButton"},
                   {"type": "Toggle_Bg_Image_Centered",
                    "m_pImgBg": {"target": "TestToggle/On", "component": "Image"},
                    "m_pImgBgOff": {"target": "TestToggle/Off", "component": "Image"}}],
    "children": [{"name": "On", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
                 {"name": "Off", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]}]})";

class ToggleTest : public testing::MenuTest {
protected:
    ToggleTest() {
        menus_ = MakeManager(DefaultScreens());
        // Added before the template is made, because the toggle document refers to this controller
        // by name.
        kiln::AssetDatabase::Main().Add(
            kiln::AnimatorController::Parse(kToggleController, {}, "TestToggleButton"));
        toggle_ = MakeTemplate("TestToggle", kToggleDocument);
        canvas_ = &kiln::RectTransform::Create("Canvas")->gameObject();
        canvas_->AddComponent<kiln::Canvas>();
        canvas_->AddComponent<kiln::GraphicRaycaster>();
        PlayerSettingsAccess::Install(&settings_);
    }
    ~ToggleTest() override {
        // The installed pointer leads to settings_, a member of this fixture, so it has to be
        // taken back before the member is gone.
        PlayerSettingsAccess::Install(nullptr);
        kiln::Input& in = kiln::Input::Get();
        // The input object is shared between tests. A test that stopped in the middle of a press
        // would otherwise leave the pointer down for the next one.
        if (in.GetMouseButton()) in.PointerUp(in.mousePosition());
        in.BeginFrame();
    }

    kiln::GameObject* Child(kiln::GameObject& parent, const char* name, bool active = true) {
        kiln::GameObject* o = &kiln::RectTransform::Create(name, &parent.transform())->gameObject();
        o->SetActive(active);
        return o;
    }

    // A sound panel whose bar lays its toggles out left to right from the
    // canvas's corner, 150 apart.
    TogglesPanel* MakePanel() {
        // The panel and the bar start inactive so that their fields can be filled in before they
        // are activated at the end.
        kiln::GameObject* root = Child(*canvas_, "Panel", false);
        auto* panel = root->AddComponent<TogglesPanel>();
        kiln::GameObject* barObject = Child(*root, "Bar", false);
        auto* bar = barObject->AddComponent<ButtonsBar>();
        bar->m_pBackground = Child(*barObject, "Background");
        bar->m_arrSpacesLeft = {Child(*barObject, "SpaceLeft")};
        bar->m_arrSpacesRight = {Child(*barObject, "SpaceRight")};
        bar->m_pButtonsPanel = Child(*barObject, "Buttons");
        bar->m_pTextsPanel = Child(*barObject, "Texts");
        kiln::GameObject* button = Child(*barObject, "ButtonTemplate");
        // The toggle does not sit on the button template itself: ButtonsBar::Init looks for a
        // PrefabInstance below each copy and takes the toggle from the object it holds.
        Child(*button, "Holder")->AddComponent<PrefabInstance>()->prefab =
            kiln::AssetRef<kiln::Template>(toggle_);
        bar->m_pButton = button;
        kiln::GameObject* texts = Child(*barObject, "TextsTemplate");
        for (const char* line : {"Over", "Under"}) {
            // The names must not catch presses meant for the toggles.
            Child(*texts, line)->AddComponent<kiln::Text>()->raycastTarget = false;
        }
        bar->m_pTexts = texts;
        barObject->SetActive(true);
        // The holder's copy is the bar made here.
        auto* holder = root->AddComponent<PrefabInstance>();
        holder->m_pPrefabGameObject = barObject;
        panel->m_pButtonsBarPref = holder;
        panel->m_arrNameKeys_ = {"SETTINGS_MUSIC", "SETTINGS_SFX", "SETTINGS_NOTIFICATIONS",
                                 "SETTINGS_HELP"};
        root->SetActive(true);
        return panel;
    }
    static std::vector<Toggle_Bg_Image_Centered*> Toggles(TogglesPanel& panel) {
        std::vector<Toggle_Bg_Image_Centered*> out;
        for (const auto& t : panel.m_pButtonsBar->toggles()) out.push_back(t.Get());
        return out;
    }
    // Moves a toggle's entry of the bar sideways and returns the toggle's
    // centre on the screen.
    kiln::Vec2 Place(Toggle_Bg_Image_Centered& t, float dx) {
        kiln::GameObject* entry = &t.gameObject();
        // The toggle sits several levels below its entry in the bar, so this climbs to the direct
        // child of "Buttons" and moves that whole entry.
        while (entry->parent() != nullptr && entry->parent()->name() != "Buttons") {
            entry = entry->parent();
        }
        auto& rt = dynamic_cast<kiln::RectTransform&>(entry->transform());
        rt.SetAnchoredPosition({dx, 0});
        // A frame has to pass so that the corners read next belong to the new position.
        Frame();
        kiln::Vec3 c[4];
        dynamic_cast<kiln::RectTransform&>(t.transform()).GetWorldCorners(c);
        // Corners 0 and 2 lie opposite each other, so their mean is the centre: (0, 0) and (100,
        // 100) give (50, 50).
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    static bool ShowsOn(const Toggle_Bg_Image_Centered& t) {
        return t.m_pImgBg->gameObject().activeSelf() && !t.m_pImgBgOff->gameObject().activeSelf();
    }
    // Presses at `down`, lifts at `up`, and lets the release animation end.
    void Tap(kiln::Vec2 down, kiln::Vec2 up) {
        kiln::Input& in = kiln::Input::Get();
        in.PointerDown(down);
        Step();
        Step();
        in.PointerMove(up);
        in.PointerUp(up);
        Step();
        // The flip comes only with the event at the end of the release clip, so these frames
        // belong to the tap; checks made earlier would still see the old state.
        for (int i = 0; i < 12; ++i) Step();
    }
    void Step() {
        // The frame runs first so that it sees the press or lift just made; BeginFrame then moves
        // the input on, and the same event is not seen twice.
        Frame();
        kiln::Input::Get().BeginFrame();
    }

    kiln::testing::BoxFontScope fonts_;
    MenuManager* menus_ = nullptr;
    std::shared_ptr<kiln::Template> toggle_;
    kiln::GameObject* canvas_ = nullptr;
    InMemoryPlayerSettings settings_;
};

TEST_F(ToggleTest, TheSoundPanelsTogglesFlipTheSoundSettings) {
    // Set before the panel is built, so the first toggle has to take its state from the setting
    // and not from its default of on.
    settings_.m_bBackgroundMusicIsOff = true;
    TogglesPanel* panel = MakePanel();
    panel->Init(EMenuScreenType::MENU_SCREEN_CLASSIC_PAUSE);
    std::vector<Toggle_Bg_Image_Centered*> t = Toggles(*panel);
    // The code below indexes the toggles, so a wrong count has to end the test here.
    ASSERT_EQ(t.size(), 3u) << "music, sounds and help";
    std::vector<kiln::Vec2> at;
    // The toggles are 100 wide, so steps of 150 leave 50 between neighbours and a tap reaches just
    // one of them.
    for (std::size_t i = 0; i < t.size(); ++i)
        at.push_back(Place(*t[i], 150.0f * static_cast<float>(i)));
    Frame();
    EXPECT_FALSE(t[0]->m_bOn) << "music starts as the setting says: off";
    EXPECT_FALSE(ShowsOn(*t[0]));
    EXPECT_TRUE(t[1]->m_bOn);

    // Lifted far from the toggle: it flips all the same.
    Tap(at[0], {at[0].x + 400, at[0].y + 400});
    EXPECT_TRUE(t[0]->m_bOn);
    EXPECT_TRUE(ShowsOn(*t[0]));
    // The click handler has written the setting: on for the toggle means false for this flag.
    EXPECT_FALSE(settings_.m_bBackgroundMusicIsOff);
    EXPECT_FALSE(menus_->IsObjSelected()) << "the end of the release gives the hold back";

    // Two taps go there and back, which shows that the second flip starts from the state the first
    // one left.
    Tap(at[1], at[1]);
    EXPECT_FALSE(t[1]->m_bOn);
    EXPECT_TRUE(settings_.m_bAllSoundsAreOff);
    Tap(at[1], at[1]);
    EXPECT_FALSE(settings_.m_bAllSoundsAreOff);

    // A setting changed elsewhere is read again when the toggle comes back.
    settings_.m_bBackgroundMusicIsOff = true;
    // Activation asks the check function again, so the toggle goes from on to off without a tap or
    // a click.
    t[0]->gameObject().SetActive(false);
    t[0]->gameObject().SetActive(true);
    EXPECT_FALSE(t[0]->m_bOn);

    // Built once: a second Init changes nothing.
    panel->Init(EMenuScreenType::MENU_SETTINGS);
    EXPECT_EQ(Toggles(*panel).size(), 3u);
}

TEST_F(ToggleTest, TheTwoLayoutsOfTheSoundPanel) {
    struct Case {
        EMenuScreenType screen;
        std::size_t toggles;
        bool namesOver;
        bool chrome;  // background and spacers
    };
    for (const Case c : {Case{EMenuScreenType::MENU_SETTINGS, 2, true, false},
                         Case{EMenuScreenType::MENU_SCREEN_SAGA_MAZE_PAUSE, 3, false, true}}) {
        TogglesPanel* panel = MakePanel();
        panel->Init(c.screen);
        ButtonsBar& bar = *panel->m_pButtonsBar;
        EXPECT_EQ(bar.toggles().size(), c.toggles);
        kiln::GameObject& texts = *bar.m_pTextsPanel;
        ASSERT_EQ(static_cast<std::size_t>(texts.childCount()), c.toggles);
        // Child 0 of the panel is the entry of the first name; within it child 0 is the line over
        // the buttons and child 1 the line under them, and just one of them may show.
        EXPECT_EQ(texts.GetChild(0)->GetChild(0)->activeSelf(), c.namesOver);
        EXPECT_EQ(texts.GetChild(0)->GetChild(1)->activeSelf(), !c.namesOver);
        EXPECT_EQ(texts.GetChild(0)->GetChild(0)->GetComponent<kiln::Text>()->text,
                  GlobalTextsManager::TXT().SETTINGS_MUSIC.str());
        EXPECT_EQ(bar.m_pBackground->activeSelf(), c.chrome);
        EXPECT_EQ(bar.m_arrSpacesLeft[0]->activeSelf(), c.chrome);
        EXPECT_EQ(
            bar.m_pButtonsPanel->GetChild(0)->GetComponentInChildren<Toggle_Bg_Image_Centered>() !=
                nullptr,
            true);
        // Both cases share one canvas, so the first panel is switched off before the second is
        // built.
        panel->gameObject().SetActive(false);
    }
}

TEST_F(ToggleTest, ADisabledToggleNeitherFlipsNorClicksButGivesTheHoldBack) {
    TogglesPanel* panel = MakePanel();
    panel->Init(EMenuScreenType::MENU_SETTINGS);
    Toggle_Bg_Image_Centered* music = Toggles(*panel)[0];
    const kiln::Vec2 at = Place(*music, 0);
    Frame();
    kiln::Input& in = kiln::Input::Get();
    in.PointerDown(at);
    Step();
    in.PointerUp(at);
    Step();
    // The pointer is up but the release clip has not ended, so the menu still holds the toggle.
    // This is the moment at which disabling it matters.
    ASSERT_TRUE(menus_->IsObjSelected());
    music->SetInteractable(ButtonRelease::EState::DISABLED);
    // The clip runs on after the toggle was disabled and its event still arrives: Toggle returns
    // without a flip or a click, and the rest of the handler gives the hold back.
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_TRUE(music->m_bOn);
    EXPECT_FALSE(settings_.m_bBackgroundMusicIsOff);
    EXPECT_FALSE(menus_->IsObjSelected());

    // Without a check function a toggle never flips and acts as a button.
    int clicks = 0;
    kiln::Binding click;
    click.AddListener([&clicks] { ++clicks; });
    // Needed first, because Toggle returns at once while the state is DISABLED.
    music->SetInteractable(ButtonRelease::EState::ENABLED);
    // The fifth argument is the check function. Passing null removes the one the panel had set,
    // and the state falls back to on; the null sprites are for images this part does not look at.
    music->Init(nullptr, nullptr, nullptr, nullptr, nullptr, click, {}, false);
    music->Toggle();
    music->Toggle();
    // Toggle is called directly, without the animation, and each call clicks once even though
    // m_bOn stays true.
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(music->m_bOn);
}

}  // namespace
}  // namespace nomzo
