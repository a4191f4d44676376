/*
 * Turns a number into one of the shared popup's messages, built by MenuCustomPopupsBuilder, and a
 * text into a toast.
 */
#include "game/menus/popup_showcase.h"

#include "game/menus/floating_text_menu.h"
#include "game/menus/menu_custom_popups_builder.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PopupShowcase, kiln::Component) {
    KILN_METHOD(ShowPopup);
    KILN_METHOD(ShowToast);
}

void PopupShowcase::ShowPopup(int kind) {
    using B = MenuCustomPopupsBuilder;
    switch (kind) {
        case 0:
            B::ShowInformativePopup(
                "Maze unlocked", "The Harbor maze is yours. Its piers wait for you.", "", nullptr);
            break;
        case 1:
            B::ShowYouAreOfflinePopup();
            break;
        case 2:
            B::ShowPurchasePopup(666, false);
            break;
        // Any number other than 0, 1 and 2 lands here, negative ones included.
        default: {
            const B::Action close = B::GetPopupCloseAction();
            // The lambda can run long after ShowPopup has returned, so it captures the close
            // action by value; a reference would dangle.
            B::CustomPopup(
                "Leave the round?", "Your score so far is kept, the lives are lost.", close,
                [close] {
                    close();
                    FloatingTextMenu::ShowFloatingText("The round goes on.", nullptr,
                                                       FloatingText::EVerticalAlign::NONE);
                },
                "Stay", close, "Leave", "");
            break;
        }
    }
}

void PopupShowcase::ShowToast(std::string_view text) {
    // A string_view does not turn into a string by itself, hence the explicit copy.
    FloatingTextMenu::ShowFloatingText(std::string(text), nullptr,
                                       FloatingText::EVerticalAlign::NONE);
}

}  // namespace nomzo
