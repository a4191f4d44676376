#pragma once
// The buttons of the menu fixture screens (content/templates/menus/
// MenuFixture*): each opens a screen by identity in one of the stack modes,
// or holds the loading overlay for a while, so the navigation can be tried
// in the window and driven by scenario tests.
#include "kiln/core/component.h"
#include "kiln/core/routine.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class MenuFixtureNavigator : public kiln::Component {
    KILN_COMPONENT(MenuFixtureNavigator);

public:
    // Seconds of real time the loading button holds the overlay.
    float m_fLoadingSeconds_ = 2.0f;

    void OpenOver(int identity);
    void OpenPushed(int identity);
    void OpenFresh(int identity);
    void ShowLoading();

private:
    void Open(int identity, bool keepStack, bool hidePrev);
    kiln::Routine HoldLoading();
};

}  // namespace nomzo
