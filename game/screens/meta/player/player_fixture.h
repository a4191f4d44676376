#pragma once
// The player screens' fixtures (content/scenes/sc_PlayerFixture.kiln and
// sc_AgeGateFixture.kiln): a screen opened fresh at start, past the title
// (the main menu, whose missions and profile buttons can then be tried
// against a backend, or the age gate, which nothing else opens), so that
// scenario tests can drive them.
#include "game/menus/menu_screen_type.h"
#include "kiln/core/component.h"
#include "kiln/data/dump.h"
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

// The login fixture (content/scenes/sc_LoginFixture.kiln): once the player's
// progress is loaded it posts the login, and applies the answer the account
// keeps as the account-choice popup would, so that scenario tests can read
// what a login leaves in the saves. The game itself starts no login.
class LoginFixtureEntry : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(LoginFixtureEntry);

public:
    void Tick() override;
    void DumpState(nlohmann::json& state) const override;

private:
    bool sent_ = false;
    bool answered_ = false;
    bool applied_ = false;
};

}  // namespace nomzo
