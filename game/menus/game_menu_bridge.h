#pragma once
// The menus' side of core's MenuBridge: the offline popup, toasts and screen
// triggers that core code asks for. The program installs it at start-up,
// once, before the first frame.
#include "game/core/ports/menu_bridge.h"

namespace nomzo {

class GameMenuBridge final : public MenuBridge {
public:
    void ShowYouAreOfflinePopup() override;
    void ShowFloatingText(const std::string& text) override;
    // Nothing yet: there is no current screen before the menu manager.
    void FireCurrentScreenTrigger(std::string_view trigger) override;
};

// Installs the process-wide GameMenuBridge into core.
void InstallGameMenuBridge();

}  // namespace nomzo
