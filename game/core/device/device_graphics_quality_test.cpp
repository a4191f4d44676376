/*
 * Checks the classification and the default scale on tables of plain numbers, then runs the
 * component in an engine whose clock the fixture moves by hand. The fixture installs in-memory
 * player settings and recording menus, so a test can read what was stored and which triggers were
 * fired. The usual path is to create the component, change the option, run one frame and read the
 * render scale. Ports, screen and registered instance are static state, so SetUp puts them in a
 * known state before each component test.
 */
#include "game/core/device/device_graphics_quality.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/device/device_debug_info.h"
#include "game/core/ports/menu_bridge.h"
#include "game/core/ports/player_settings_access.h"
#include "game/core/testing/save_test_support.h"
#include "kiln/core/engine.h"
#include "kiln/render/screen.h"

namespace nomzo {
namespace {

using EGraphicsQuality = DeviceGraphicsQuality::EGraphicsQuality;

TEST(DeviceGraphicsQualityTest, LowEndClassification) {
    const struct {
        float megapixels;
        int memory;
        int cpus;
        int mhz;
        bool lowEnd;
    } cases[] = {
        {0.79f, 4096, 8, 3000, true},  // a small screen
        {0.8f, 4096, 8, 3000, false},
        {4.0f, 512, 4, 1701, false},  // a large screen with enough behind it
        {4.0f, 511, 4, 1701, true},
        {4.0f, 512, 3, 1701, true},
        {4.0f, 512, 4, 1700, true},
        {2.0f, 4096, 8, 1200, true},   // a slow processor
        {2.0f, 1024, 1, 1201, false},  // enough memory: the rest does not matter
        {2.0f, 1023, 8, 1999, true},   // some memory, a larger screen, not fast enough
        {1.99f, 1023, 8, 1999, false},
        {2.0f, 1023, 8, 2000, false},
        {1.0f, 256, 8, 1599, true},  // little memory, not fast enough
        {1.0f, 256, 8, 1600, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceGraphicsQuality::IsLowEndDevice(c.megapixels, c.memory, c.cpus, c.mhz),
                  c.lowEnd)
            << c.megapixels << " MP, " << c.memory << " MB, " << c.cpus << " x " << c.mhz << " MHz";
    }
}

TEST(DeviceGraphicsQualityTest, DefaultScaleAndItsOption) {
    const struct {
        bool lowEnd;
        float megapixels;
        int memory;
        int mhz;
        float factor;
        int option;
    } cases[] = {
        {false, 0.2f, 0, 0, 0.9f, 9},
        {true, 2.0f, 256, 1300, 0.6f, 6},
        {true, 2.0f, 257, 1300, 0.7f, 7},
        {true, 0.7f, 1024, 2000, 0.7f, 7},                     // 0.7 x 0.49 >= 0.3
        {true, 0.6f, 1024, 2000, 0.7071068f, 7},               // just enough pixels at sqrt(0.5)
        {true, 320 * 480 / 1e6f, 1024, 2000, 1.3975425f, 14},  // above the screen's own size
    };
    for (const auto& c : cases) {
        const float factor = DeviceGraphicsQuality::DefaultQualityScalingFactor(
            c.lowEnd, c.megapixels, c.memory, c.mhz);
        EXPECT_FLOAT_EQ(factor, c.factor) << c.megapixels;
        EXPECT_EQ(static_cast<int>(DeviceGraphicsQuality::ScalingFactorToQualityOption(factor)),
                  c.option);
    }
    // Halves go to the even neighbour.
    EXPECT_EQ(DeviceGraphicsQuality::ScalingFactorToQualityOption(0.75f),
              EGraphicsQuality::LOW_0_8);
    // 7.5 went up to 8 and 8.5 comes down to 8; rounding halves upwards would give 9 here.
    EXPECT_EQ(DeviceGraphicsQuality::ScalingFactorToQualityOption(0.85f),
              EGraphicsQuality::LOW_0_8);
    EXPECT_FLOAT_EQ(DeviceGraphicsQuality::QualityOptionToScalingFactor(EGraphicsQuality::LOW_0_5),
                    0.5f);
}

class QualityRecordingMenus final : public MenuBridge {
public:
    void ShowYouAreOfflinePopup() override {}
    void ShowFloatingText(const std::string&) override {}
    void FireCurrentScreenTrigger(std::string_view trigger) override {
        // Builds an owned string, because the view need not outlive the call.
        triggers.emplace_back(trigger);
    }
    std::vector<std::string> triggers;
};

class DeviceGraphicsQualityComponentTest : public ::testing::Test {
protected:
    DeviceGraphicsQualityComponentTest()
        : engine_(std::make_unique<kiln::ManualFrameClock>()),
          settings_(testing_support::TestSettings()) {}

    void SetUp() override {
        kiln::Screen::Set(1920, 1080, 0.0f);
        kiln::Screen::SetRenderScale(1.0f);
        // A component created while another is registered removes itself, so each test must start
        // with none.
        DeviceGraphicsQuality::ResetInstance();
        previousSettings_ = PlayerSettingsAccess::Install(&playerSettings_);
        previousMenus_ = MenuBridge::Install(&menus_);
    }
    void TearDown() override {
        // The installed pointers refer to members of this fixture, so they have to be replaced
        // before the fixture is destroyed.
        MenuBridge::Install(previousMenus_);
        PlayerSettingsAccess::Install(previousSettings_);
        DeviceGraphicsQuality::ResetInstance();
        kiln::Screen::SetRenderScale(1.0f);
    }
    void Frame() {
        // The cast is unchecked; it holds because the constructor gave the engine a
        // ManualFrameClock.
        static_cast<kiln::ManualFrameClock&>(engine_.clock()).Advance(1.0 / 60.0);
        engine_.RunFrame();
    }
    // The new object is active, so OnCreated has already run when this returns; Tick waits for
    // Frame().
    DeviceGraphicsQuality* Create() {
        return kiln::GameObject::Create("quality")->AddComponent<DeviceGraphicsQuality>();
    }

    // Declared first and so destroyed last, after the settings and ports below it.
    kiln::Engine engine_;
    GameSettings::Scoped settings_;
    InMemoryPlayerSettings playerSettings_;
    QualityRecordingMenus menus_;
    PlayerSettingsAccess* previousSettings_ = nullptr;
    MenuBridge* previousMenus_ = nullptr;
};

// Creation and application are two steps: after Create() the settings hold option 9 (0.9 x 10)
// while the screen still renders at 1.0, and the first Tick brings the scale into force.
TEST_F(DeviceGraphicsQualityComponentTest, AppliesTheDefaultOnTheFirstFrame) {
    DeviceGraphicsQuality* quality = Create();
    EXPECT_EQ(DeviceGraphicsQuality::Instance(), quality);
    EXPECT_FLOAT_EQ(quality->m_vActualScreenSize.x, 1920.0f);
    EXPECT_FALSE(quality->m_bIsLowEndDevice);
    EXPECT_EQ(playerSettings_.m_eQuality, 9);
    EXPECT_FLOAT_EQ(kiln::Screen::renderScale(), 1.0f) << "not before the next frame";

    Frame();
    EXPECT_FLOAT_EQ(quality->m_fScalingFactor, 0.9f);
    EXPECT_FLOAT_EQ(kiln::Screen::renderScale(), 0.9f);
    EXPECT_TRUE(menus_.triggers.empty());
}

TEST_F(DeviceGraphicsQualityComponentTest, StoredOptionWinsAndChangesApplyNextFrame) {
    // Has to be set before Create(), since the choice between stored option and default is made at
    // creation.
    playerSettings_.m_eQuality = 7;
    DeviceGraphicsQuality* quality = Create();
    Frame();
    EXPECT_FLOAT_EQ(kiln::Screen::renderScale(), 0.7f);

    quality->SetGraphicsQuality(EGraphicsQuality::LOW_0_7, true);
    EXPECT_FALSE(quality->m_bRefreshGraphicsQuality) << "the option in force already";

    // The option is stored during the call, but the scale and the fade wait for the next frame.
    quality->SetGraphicsQuality(EGraphicsQuality::LOW_0_5, true);
    EXPECT_EQ(playerSettings_.m_eQuality, 5);
    Frame();
    EXPECT_FLOAT_EQ(kiln::Screen::renderScale(), 0.5f);
    EXPECT_EQ(menus_.triggers, std::vector<std::string>{"HardFadeInShort"});
    // The frame that applies the change also clears both requests, so later frames do not repeat
    // the fade.
    EXPECT_FALSE(quality->m_bRefreshGraphicsQuality);
    EXPECT_FALSE(quality->m_bFade);
}

TEST_F(DeviceGraphicsQualityComponentTest, ASecondCopyRemovesItself) {
    DeviceGraphicsQuality* first = Create();
    // A handle empties when its object is destroyed, so it can still be tested after the frame,
    // unlike a raw pointer. It refers to the whole object, not just to the component.
    kiln::Handle<kiln::GameObject> second(&Create()->gameObject());
    Frame();
    EXPECT_EQ(DeviceGraphicsQuality::Instance(), first);
    EXPECT_FALSE(second);
}

#if NOMZO_DEBUG_TOOLS
TEST_F(DeviceGraphicsQualityComponentTest, DebugPanelFadesAndSwitchesQuality) {
    Create();
    kiln::GameObject* panel = kiln::GameObject::Create("debug");
    auto* group = panel->AddComponent<kiln::CanvasGroup>();
    auto* info = panel->AddComponent<DeviceDebugInfo>();
    info->m_pCanvasGroup = group;
    // The limit is strict: at exactly 0.5 the panel lets input through, and at 0.51 it takes it.
    for (const float alpha : {0.5f, 0.51f}) {
        info->OnSliderValueChanged(alpha);
        EXPECT_FLOAT_EQ(group->alpha, alpha);
        EXPECT_EQ(group->blocksRaycasts, alpha > 0.5f);
        EXPECT_EQ(group->interactable, alpha > 0.5f);
    }
    info->SwitchGraphicsQuality(6);
    Frame();
    EXPECT_FLOAT_EQ(kiln::Screen::renderScale(), 0.6f);

    // Back to the device's default (0.9 on this screen), without a fade.
    info->ResetToChosenQuality();
    EXPECT_EQ(playerSettings_.m_eQuality, 9);
    Frame();
    EXPECT_FLOAT_EQ(kiln::Screen::renderScale(), 0.9f);
    // No trigger has been recorded since the start, so this covers the switch to 6 as well as the
    // reset.
    EXPECT_TRUE(menus_.triggers.empty());
}
#endif

}  // namespace
}  // namespace nomzo
