#pragma once
// What the online account services ask of the layers above them: the player
// progress save (owned by progression) and the start-up screens (owned by
// the meta screens). Each side installs its half at start-up; an empty slot
// is logged and skipped, so the services run in tests without either.
#include <functional>
#include <string>
#include <vector>

#include "kiln/data/record.h"

namespace nomzo {

struct EulaElement_ReceivedData;

// The stored validity of one mandatory server setting: "s" the setting, "v"
// the version received (0: invalid).
struct RMSMandatorySettingData {
    int s = 0;
    int v = 0;
};
KILN_RECORD(RMSMandatorySettingData, s, v)

// The player progress save's share of the online account.
struct AccountSavePort {
    // The stored mandatory settings list; null while no save is loaded.
    std::function<std::vector<RMSMandatorySettingData>*()> mandatorySettings;
    // The app version a forced update was demanded for ("" for none); null
    // while no save is loaded.
    std::function<std::string*()> forceUpdateVersion;
    // Writes the player progress save.
    std::function<void()> save;

    static AccountSavePort& Current() {
        static AccountSavePort port;
        return port;
    }
};

// The contents of the blocking one-button popup (MENU_POPUP_MANDATORY).
struct MandatoryPopupContent {
    std::string title;
    std::string description;
    std::function<void()> onDismiss;
    std::string buttonText;
    std::function<void()> onButton;
    std::string errorCode;
};

// The start-up screens, as the account services reach them.
struct AccountScreensPort {
    // Fills the blocking popup; the caller opens it.
    std::function<void(MandatoryPopupContent)> initMandatoryPopup;
    // Gives the legal page screen the page to show (null: none).
    std::function<void(const EulaElement_ReceivedData*)> initEulaPage;
    // The title screen's state (-1 without a title).
    std::function<int()> titleState;
    // Moves the title screen to a state.
    std::function<void(int)> setTitleState;

    static AccountScreensPort& Current() {
        static AccountScreensPort port;
        return port;
    }
};

// Ends the application through the engine's normal quit path.
void QuitApplication();

}  // namespace nomzo
