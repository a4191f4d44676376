#pragma once
// A running engine with a menu manager built in code, for the menus' tests:
// screen templates from short documents, a simple stop-touch panel and an
// object-selected panel, a back-key controller, and the menus' static state
// cleared before and after each case.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/core/testing/core_test_fixture.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_input_controller.h"
#include "game/menus/menu_manager.h"
#include "kiln/core/game_object.h"
#include "kiln/input/input.h"
#include "kiln/render/screen.h"

namespace nomzo::testing {

inline void ResetMenuStatics() {
    MenuManager::ResetForTests();
    LoadingManager::ResetForTests();
    MenuCustomPopupsBuilder::ResetForTests();
}

class MenuTest : public CoreTest {
protected:
    MenuTest() {
        RegisterMenuTypes();
        ResetMenuStatics();
        kiln::Screen::Set(576, 1024, 0.0f);
    }
    ~MenuTest() override {
        ResetMenuStatics();
        kiln::Input::Get().SetKey(kiln::Key::Back, false);
        kiln::Input::Get().BeginFrame();
    }

    // A screen template: a root with a MenuScreen of that identity.
    static std::string ScreenDocument(EMenuScreenType type, bool popup = false,
                                      const std::string& component = "MenuScreen") {
        const std::string name = "Screen" + std::to_string(static_cast<int>(type));
        return R"({"objects": [{"name": ")" + name +
               R"(", "active": false, "components": [{"type": ")" + component +
               R"(", "m_eType": )" + std::to_string(static_cast<int>(type)) +
               R"(, "m_bIsPopup": )" + (popup ? "true" : "false") + "}]}]}";
    }
    std::shared_ptr<kiln::Template> ScreenTemplate(EMenuScreenType type, bool popup = false) {
        return MakeTemplate("Screen" + std::to_string(static_cast<int>(type)),
                            ScreenDocument(type, popup));
    }

    // The usual set: main, mazes, settings, store, in-game and one popup.
    std::vector<std::shared_ptr<kiln::Template>> DefaultScreens() {
        return {ScreenTemplate(EMenuScreenType::MENU_SCREEN_MAIN),
                ScreenTemplate(EMenuScreenType::MENU_SCREEN_MAZES),
                ScreenTemplate(EMenuScreenType::MENU_SETTINGS),
                ScreenTemplate(EMenuScreenType::MENU_SCREEN_STORE),
                ScreenTemplate(EMenuScreenType::MENU_SCREEN_INGAME),
                ScreenTemplate(EMenuScreenType::MENU_POPUP_COMING_SOON, true)};
    }

    // Builds the manager (inactive first, so its fields are set before its
    // creation call) and runs its first frame.
    MenuManager* MakeManager(std::vector<std::shared_ptr<kiln::Template>> screens,
                             bool loadAll = true,
                             std::vector<EMenuScreenType> unloadOnDisable = {}) {
        kiln::GameObject* root = kiln::GameObject::Create("Menus");
        root->SetActive(false);
        panel_ = kiln::GameObject::Create("PanelStopTouch", &root->transform());
        selectedPanel_ = kiln::GameObject::Create("PanelObjectSelected", &root->transform());
        auto* menus = root->AddComponent<MenuManager>();
        root->AddComponent<MenuInputController>();
        menus->m_pPanelStopTouchSimple = panel_;
        menus->m_pPanelStopTouchObjectSelected = selectedPanel_;
        menus->m_bLoadAllScreensOnStart = loadAll;
        menus->m_arrMenusToUnloadOnDisable = std::move(unloadOnDisable);
        for (auto& t : screens) menus->m_arrScreenPrefabs.emplace_back(t);
        root->SetActive(true);
        Frame();
        return menus;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Long enough for a step to start and its screen's show routine to end.
    void Settle() { Frames(6); }

    // A key held for one frame and released in the next.
    void PressKey(kiln::Key key) {
        kiln::Input::Get().SetKey(key, true);
        Frame();
        kiln::Input::Get().BeginFrame();
        kiln::Input::Get().SetKey(key, false);
        Frame();
        kiln::Input::Get().BeginFrame();
    }
    void PressBack() { PressKey(kiln::Key::Back); }

    static std::set<EMenuScreenType> ActiveScreens(MenuManager& menus) {
        std::set<EMenuScreenType> active;
        for (int v = 1; v <= 66; ++v) {
            const auto type = static_cast<EMenuScreenType>(v);
            if (MenuScreen* s = menus.GetScreen(type, false); s != nullptr && s->IsActive()) {
                active.insert(type);
            }
        }
        return active;
    }

    bool TouchBlocked() const { return panel_ && panel_->activeSelf(); }

    kiln::Handle<kiln::GameObject> panel_;
    kiln::Handle<kiln::GameObject> selectedPanel_;
};

}  // namespace nomzo::testing
