#pragma once
// What core code asks of the menus. The menus sit above core and may not be
// linked into it, so they install an implementation of this at start-up
// (nomzo::InstallGameMenuBridge in game/menus); until one is installed the
// requests are logged and dropped.
#include <string>
#include <string_view>

#include "kiln/core/service_slot.h"

namespace nomzo {

// Installed through its slot: MenuBridge::Install(&bridge), MenuBridge::Current().
class MenuBridge : public kiln::ServiceSlot<MenuBridge> {
public:
    virtual ~MenuBridge() = default;

    // The shared offline popup (title, description and one OK button).
    virtual void ShowYouAreOfflinePopup() = 0;
    // A toast with this text, with no anchor object and no alignment.
    virtual void ShowFloatingText(const std::string& text) = 0;
    // Fires the animator trigger on the current screen, when there is one
    // with an animator.
    virtual void FireCurrentScreenTrigger(std::string_view trigger) = 0;
};

}  // namespace nomzo
