/*
 * Turns button presses into MenuManager::SetNextScreen requests with different stack flags, and
 * holds a loading reason for a set time. OpenOver keeps the stack and leaves the screen below
 * visible, OpenPushed keeps the stack but hides what is below, and OpenFresh replaces the stack.
 */
#include "game/menus/menu_fixture.h"

#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MenuFixtureNavigator, kiln::Component) {
    KILN_FIELD(m_fLoadingSeconds_);
    KILN_METHOD(OpenOver);
    KILN_METHOD(OpenPushed);
    KILN_METHOD(OpenFresh);
    KILN_METHOD(ShowLoading);
}

void MenuFixtureNavigator::Open(int identity, bool keepStack, bool hidePrev) {
    MenuManager* menus = MenuManager::Instance();
    const auto type = kiln::EnumFromValue<EMenuScreenType>(identity);
    // A number that names no identity leaves type empty, so it is logged here and not dereferenced
    // below.
    if (menus == nullptr || !type) {
        kiln::Log::Warning("MenuFixtureNavigator: nothing opens {}", identity);
        return;
    }
    menus->SetNextScreen(*type, keepStack, hidePrev);
}

void MenuFixtureNavigator::OpenOver(int identity) {
    Open(identity, true, false);
}

void MenuFixtureNavigator::OpenPushed(int identity) {
    Open(identity, true, true);
}

void MenuFixtureNavigator::OpenFresh(int identity) {
    Open(identity, false, true);
}

void MenuFixtureNavigator::ShowLoading() {
    StartRoutine(HoldLoading(), "MenuFixtureNavigator.HoldLoading");
}

kiln::Routine MenuFixtureNavigator::HoldLoading() {
    // Removed however the routine ends, also when its screen is hidden.
    struct Hold {
        Hold() { LoadingManager::Instance().AddLoading(ELoadingObjType::REQ_PLAYER_GET); }
        ~Hold() { LoadingManager::Instance().RemoveLoading(ELoadingObjType::REQ_PLAYER_GET); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    } hold;
    // The routine is suspended with hold alive in its frame, so the loading reason lasts until the
    // wait ends.
    co_await kiln::WaitRealSeconds(m_fLoadingSeconds_);
}

}  // namespace nomzo
