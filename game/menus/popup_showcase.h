#pragma once
// The buttons of the widget fixture scene (sc_MenuFixturePopup): each shows
// one of the shared popup's messages or a toast, so they can be tried in the
// window and driven by scenario tests.
#include <string>

#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class PopupShowcase : public kiln::Component {
    KILN_COMPONENT(PopupShowcase);

public:
    // 0: an informative popup with a right OK; 1: the offline popup;
    // 2: a purchase failure with its code; 3: two buttons, the left one
    // showing a toast.
    void ShowPopup(int kind);
    void ShowToast(std::string_view text);
};

}  // namespace nomzo
