#pragma once
// The player screens' fixtures (content/scenes/sc_PlayerFixture.kiln and
// sc_AgeGateFixture.kiln): a screen opened fresh at start, past the title
// (the main menu, whose missions and profile buttons can then be tried
// against a backend, or the age gate, which nothing else opens), so that
// scenario tests can drive them.
#include "game/menus/menu_screen_type.h"
#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class PlayerScreensFixtureEntry : public kiln::Component {
    KILN_COMPONENT(PlayerScreensFixtureEntry);

public:
    EMenuScreenType m_eScreen_ = EMenuScreenType::MENU_SCREEN_MAIN;

    void Tick() override;

private:
    bool opened_ = false;
};

}  // namespace nomzo
