#pragma once
// The player screens' fixture (content/scenes/sc_PlayerFixture.kiln): the
// main menu opened fresh at start, past the title, so that its missions and
// profile buttons can be tried against a backend and driven by scenario
// tests.
#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class PlayerScreensFixtureEntry : public kiln::Component {
    KILN_COMPONENT(PlayerScreensFixtureEntry);

public:
    void Tick() override;

private:
    bool opened_ = false;
};

}  // namespace nomzo
