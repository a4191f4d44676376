#pragma once
// The store's development scene (sc_ShopFixture): a title screen of its own
// with the store's entries. It lists a fixture product catalogue before the
// listener reads the shipped (empty) one, gives the economy a canned offers
// answer, and offers the store, a maze-pack buy, the settings screen's
// restore and the promotion code popup. Purchases go to the store service
// the build has: on this desktop, the one that sells nothing.
#include <string>

#include "game/menus/menu_screen.h"
#include "kiln/data/dump.h"

namespace nomzo {

class ShopFixtureScreen : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(ShopFixtureScreen);

public:
    ShopFixtureScreen() { m_eType = EMenuScreenType::MENU_SCREEN_TITLE_SCREEN; }

    // The fixture's data, relative to the content folder: {"catalogue":
    // the catalogue file's object, "offers": an offers answer, "mazePack":
    // the promotion group the maze-pack button buys}.
    std::string m_sFixtureData = "data/ShopFixture.json";

    void OnCreated() override;
    void OnFirstTick() override;
    void DumpState(nlohmann::json& state) const override;

    void OnStoreButton();
    void OnMazePackButton();
    void OnRestoreButton();
    void OnCodeButton();
    // The impulse-buy popup with the first store offer, as the offers
    // manager fills it; its price line is the store's (none on this desktop).
    void OnImpulseButton();

private:
    nlohmann::json data_;
    bool offersApplied_ = false;
    int lastBuy_ = -1;
};

}  // namespace nomzo
