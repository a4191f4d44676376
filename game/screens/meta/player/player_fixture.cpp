#include "game/screens/meta/player/player_fixture.h"

#include "game/menus/menu_manager.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PlayerScreensFixtureEntry, kiln::Component) {
    KILN_FIELD(m_eScreen_);
}

void PlayerScreensFixtureEntry::Tick() {
    if (opened_) return;
    MenuManager* menus = MenuManager::Instance();
    if (menus == nullptr) return;
    opened_ = true;
    menus->SetNextScreen(m_eScreen_, false, true);
}

}  // namespace nomzo
