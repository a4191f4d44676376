#pragma once
// The widgets fixture (content/scenes/sc_WidgetsFixture.kiln): one screen
// with the top bar, the navigation bar, the sound panel, the swipe
// sensitivity switch and a drop-down section, so that they can be tried in
// the window and driven by scenario tests. Its buttons grant tokens and make
// paid starts the way the mode screens do: the price is taken, the loading
// reason INVENTORY_TRANSACTION waits for the top bar's report, and the
// report ends the wait and counts a start. Its dumped state is what the
// scenario tests read.
#include <memory>
#include <vector>

#include "game/menus/drop_down.h"
#include "game/menus/menu_screen.h"
#include "game/menus/sound_panel.h"
#include "game/menus/switch_bar.h"
#include "kiln/core/component.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/text.h"

namespace nomzo {

class WidgetsFixtureScreen : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(WidgetsFixtureScreen);

public:
    // Editor data.
    kiln::Handle<TogglesPanel> m_pTogglesPanel_;
    kiln::Handle<SwitchBar> m_pSwitchBar_;
    kiln::Handle<ButtonDropDown> m_pDropDown_;
    kiln::Handle<kiln::RectTransform> m_pDropPanel_;
    kiln::Handle<kiln::Text> m_pTxtStatus_;
    // Navigation buttons: their background, the icons of the four zones and
    // the price label's currency.
    std::shared_ptr<kiln::Sprite> m_pNavBg_;
    std::vector<std::shared_ptr<kiln::Sprite>> m_arrNavIcons_;
    std::shared_ptr<kiln::Sprite> m_pPriceSprite_;
    int m_nPrice_ = 5;

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;
    void OnTransactionAnimFinished(int eEntity) override;
    void DumpState(nlohmann::json& state) const override;

    // The fixture's buttons.
    void GrantTokens();
    void PaidStart();
    void FreeStart();
    void NavSide(int side);

private:
    void RefreshStatus();

    std::vector<int> reports_;
    int starts_ = 0;
    bool waitingForReport_ = false;
    int lastNav_ = 0;
    int refused_ = 0;
    bool switchReady_ = false;
};

// Opens the fixture screen fresh on the scene's first frame.
class WidgetsFixtureLauncher : public kiln::Component {
    KILN_COMPONENT(WidgetsFixtureLauncher);

public:
    void OnFirstTick() override;
};

void RegisterWidgetsFixtureTypes();

}  // namespace nomzo
