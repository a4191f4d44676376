/*
 * Extends the rewards fixture with what a test needs to run menu screens without the game's
 * assets. SetUp registers the component types and clears the menu singletons, after which a test
 * parses its templates, passes the screens to MakeManager and moves time on with Frame or Settle.
 * Time comes from a manual clock, so animations take the same number of frames on every run. The
 * economy helpers feed bundles and offers straight into the economy that the screens read.
 */
#pragma once
// The shared screens' tests: the rewards fixture's progress and economy, a
// menu manager built in code, templates registered by name so that nested
// placeholders find them, and helpers for in-game offers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_input_controller.h"
#include "game/menus/menu_manager.h"
#include "game/menus/top_bar_inventory.h"
#include "game/progression/testing/rewards_test_fixture.h"
#include "game/progression/tournament_manager.h"
#include "game/screens/common/common_screens.h"
#include "kiln/data/asset.h"
#include "kiln/input/input.h"
#include "kiln/render/screen.h"

namespace nomzo::testing {

class CommonScreensTest : public RewardsTest {
protected:
    // The component types are registered before any test parses a template, because documents name
    // their components by type. The reset drops menu state left by an earlier test.
    void SetUp() override {
        RewardsTest::SetUp();
        RegisterMenuTypes();
        RegisterCommonScreensTypes();
        ResetMenus();
        kiln::Screen::Set(576, 1024, 0.0f);
        LogicEventManager::InitEventNames();
    }
    // The menus go before the base fixture's progress and economy. The back key is released and
    // the input frame advanced, so a press cannot leak into the next test.
    void TearDown() override {
        ResetMenus();
        TournamentManager::ResetForTests();
        kiln::Input::Get().SetKey(kiln::Key::Back, false);
        kiln::Input::Get().BeginFrame();
        RewardsTest::TearDown();
    }
    static void ResetMenus() {
        MenuManager::ResetForTests();
        LoadingManager::ResetForTests();
        MenuCustomPopupsBuilder::ResetForTests();
    }

    void Frame(double dt = 1.0 / 60.0) {
        // The cast is unchecked, so the engine has to have been built with a ManualFrameClock. The
        // clock advances first, so the frame sees the new time.
        static_cast<kiln::ManualFrameClock&>(engine_.clock()).Advance(dt);
        engine_.RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Eight frames are about 0.13 seconds, enough for a closing clip of 0.06 seconds plus the
    // panel or screen change that follows it.
    void Settle() { Frames(8); }

    // A template from document text, registered under its name.
    static std::shared_ptr<kiln::Template> Register(const std::string& name,
                                                    const std::string& text) {
        auto t = kiln::Template::Parse(name, text, name);
        // The streamed error is evaluated only when the check fails, so it is not asked of a good
        // result. The test then goes on with a null template.
        EXPECT_TRUE(t) << t.error().Describe();
        if (!t) return nullptr;
        kiln::AssetDatabase::Main().Add(*t);
        return *t;
    }
    // A plain screen of that identity.
    static std::shared_ptr<kiln::Template> PlainScreen(EMenuScreenType type, bool popup = false) {
        // Identity 23 gives the template name Screen23, so two plain screens of one identity would
        // share a name.
        const std::string name = "Screen" + std::to_string(static_cast<int>(type));
        return Register(
            name, R"({"objects": [{"name": ")" + name +
                      R"(", "active": false, "components": [{"type": "MenuScreen", "m_eType": )" +
                      std::to_string(static_cast<int>(type)) + R"(, "m_bIsPopup": )" +
                      (popup ? "true" : "false") + "}]}]}");
    }

    MenuManager* MakeManager(const std::vector<std::shared_ptr<kiln::Template>>& screens) {
        kiln::GameObject* root = kiln::GameObject::Create("Menus");
        // The root stays inactive until the touch blockers and screen list are filled in, so the
        // manager does not start half configured. The frame at the end lets it start before the
        // caller uses it.
        root->SetActive(false);
        auto* menus = root->AddComponent<MenuManager>();
        root->AddComponent<MenuInputController>();
        menus->m_pPanelStopTouchSimple = kiln::GameObject::Create("Stop", &root->transform());
        menus->m_pPanelStopTouchObjectSelected =
            kiln::GameObject::Create("Selected", &root->transform());
        for (const auto& t : screens) menus->m_arrScreenPrefabs.emplace_back(t);
        root->SetActive(true);
        Frame();
        return menus;
    }

    // The key is down for one frame and up for the next, so two calls in a row count as two
    // presses.
    void PressBack() {
        kiln::Input::Get().SetKey(kiln::Key::Back, true);
        Frame();
        kiln::Input::Get().BeginFrame();
        kiln::Input::Get().SetKey(kiln::Key::Back, false);
        Frame();
        kiln::Input::Get().BeginFrame();
    }

    // Economy helpers.
    static ItemAggregator Item(ECurrencyID id, int amount) {
        ItemAggregator item;
        item.type = EItemType::CURRENCY;
        item.id = static_cast<int>(id);
        item.amount = amount;
        // The minimum equals the amount, which leaves no range to draw from.
        item.min = amount;
        return item;
    }
    static void Bundle(std::int64_t id, std::vector<ItemAggregator> items) {
        ItemBundleAggregator b;
        b.itemBundleId = id;
        b.generationType = EItemBundleGenerationType::SIMPLE;
        b.items = std::move(items);
        // The economy gets a pointer to a local list, so it has to take what it needs before the
        // call returns.
        const std::vector<ItemBundleAggregator> list{b};
        Economy().AddOrRefreshItemBundles(&list);
    }
    // In-game offers: each (offer id, receive bundle, price bundle).
    static void IngameOffers(const std::vector<std::array<int, 3>>& offers) {
        OffersConfiguration conf;
        conf.offerConfigType = EOffersConfigurationType::INGAME;
        // A price of 0 names no bundle and makes the offer free.
        for (const auto& [id, receive, price] : offers) {
            Offer o;
            o.id = id;
            o.itemBundleIdReceive = receive;
            o.itemBundleIdPrice = price;
            conf.offers.push_back(o);
        }
        const std::vector<OffersConfiguration> list{conf};
        Economy().AddOrRefreshOffersConfigurations(&list);
    }
};

}  // namespace nomzo::testing
