#include "game/progression/hint_texts.h"

#include <string>

#include "game/core/base/utils.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/hint_widget.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tutorial_type.h"
#include "kiln/services/enum.h"

namespace nomzo {

namespace {

std::string FillDescription(int eType, const std::string& text, int nParam1) {
    std::string out = text;
    switch (static_cast<ETutorialType>(eType)) {
        case ETutorialType::SAGA_MAP_CHEST_LOCKED:
            Utils::ReplaceAll(out, "$ITEM$",
                              GlobalTextsManager::TXT().GetString(
                                  "WORLD_" + std::to_string(nParam1) + "_ITEMS_NAME"));
            break;
        case ETutorialType::MAIN_MENU_FREE_CHEST_TIMER_HINT:
            Utils::ReplaceAll(out, "$TIMER$", PlayerProgressManager::GetFreeChestTimer());
            break;
        default:
            break;
    }
    return out;
}

}  // namespace

void InstallHintTexts() {
    MenuHintPort& port = MenuHintPort::Current();
    port.fillDescription = FillDescription;
    port.tutorialTypeName = [](int eType) {
        return std::string(kiln::EnumName(static_cast<ETutorialType>(eType)));
    };
}

}  // namespace nomzo
