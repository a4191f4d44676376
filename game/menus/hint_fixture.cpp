/*
 * Shows a chosen hint on the MenuScreen of the same object after a set number of frames.
 */
#include "game/menus/hint_fixture.h"

#include "game/menus/menu_screen.h"
#include "kiln/core/game_object.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(HintFixtureTrigger, kiln::Component) {
    KILN_FIELD(m_nTutorialType_);
    KILN_FIELD(m_nFramesToWait_);
    KILN_METHOD(ShowHint);
}

void HintFixtureTrigger::OnActivated() {
    StartRoutine(ShowLater(), "HintFixtureTrigger.ShowLater");
}

kiln::Routine HintFixtureTrigger::ShowLater() {
    // A count of 0 or less skips the wait, and the hint is shown without any delay.
    for (int i = 0; i < m_nFramesToWait_; ++i) co_await kiln::EndOfFrame();
    ShowHint();
}

void HintFixtureTrigger::ShowHint() {
    // On an object without a MenuScreen this does nothing.
    if (MenuScreen* screen = gameObject().GetComponent<MenuScreen>()) {
        screen->ActivateHint(m_nTutorialType_);
    }
}

}  // namespace nomzo
