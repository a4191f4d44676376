/*
 * Registers the start-up screens and fills the port through which the account services reach them.
 * Each port function looks up its screen when called, so it follows the live scene and does
 * nothing, or reports -1, when the screen is absent.
 */
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/account/account_ports.h"
#include "game/screens/common/screen_context.h"
#include "game/screens/meta/startup/age_gate_menu.h"
#include "game/screens/meta/startup/eula_page.h"
#include "game/screens/meta/startup/mandatory_popup.h"
#include "game/screens/meta/startup/title_screen.h"

namespace nomzo {

namespace {

// The start-up screens, as the account services reach them.
void InstallAccountScreensPort() {
    AccountScreensPort& port = AccountScreensPort::Get();
    port.initMandatoryPopup = [](MandatoryPopupContent content) {
        MenuManager* menus = LiveScreenContext().menus;
        MandatoryPopup* popup = menus ? menus->Get_MandatoryPopup() : nullptr;
        if (!popup) return;
        const TextsData& txt = GlobalTextsManager::TXT();
        // The content carries text keys, which are looked up here because the popup takes finished
        // texts. These locals may be passed by address, since Init copies them.
        const std::string title = txt.GetString(content.title);
        const std::string description = txt.GetString(content.description);
        const std::string button = txt.GetString(content.buttonText);
        popup->Init(&title, &description, std::move(content.onDismiss), &button,
                    std::move(content.onButton), std::move(content.errorCode));
    };
    port.initEulaPage = [](const EulaElement_ReceivedData* page) {
        MenuManager* menus = LiveScreenContext().menus;
        if (EulaPage* screen = menus ? menus->Get_EulaPage() : nullptr) screen->Init(page);
    };
    port.titleState = [] {
        const TitleScreen* title = TitleScreen::Current();
        // The state crosses the port as its enum number, so WAITING_FOR_COOLDOWN reads 8; -1
        // matches no state and means there is no title.
        return title ? static_cast<int>(title->GetState()) : -1;
    };
    port.setTitleState = [](int state) {
        if (TitleScreen* title = TitleScreen::Current()) {
            // This runs the entry work of the state and does not merely store it: 7 may start the
            // mandatory bundle check or go straight on to the cooldown.
            title->SetState(static_cast<TitleScreen::TitleScreenState>(state));
        }
    };
}

}  // namespace

void RegisterStartupScreensTypes() {
    kiln::RegisterComponents<TitleScreen, MandatoryPopup, EulaPage>();
    RegisterAgeGateTypes();
    InstallAccountScreensPort();
}

}  // namespace nomzo
