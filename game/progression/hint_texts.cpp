/*
 * Fills the placeholders in hint descriptions and hands the menus the functions to do so.
 * InstallHintTexts puts FillDescription into the menu port; from then on a hint's text passes
 * first through the optional seconds source and then through the replacements for its tutorial
 * type. The source is looked up on each call, so it may be set before or after the install.
 */
#include "game/progression/hint_texts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/base/utils.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/hint_widget.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/progression/saga_world_list.h"
#include "game/progression/tutorial_type.h"
#include "kiln/services/enum.h"

namespace nomzo {

namespace {

// Builds the text key from its parts: world 2 with "_ITEMS_NAME" reads WORLD_2_ITEMS_NAME.
std::string WorldText(int world, const char* suffix) {
    return GlobalTextsManager::TXT().GetString("WORLD_" + std::to_string(world) + suffix);
}

// The saga gate hints: the items world `world` needs from the world before
// (802) or those still missing (801), and that world's item names.
void FillGateHint(ETutorialType type, std::string& out, int world) {
    const WorldListData* worlds = WorldListData::Current();
    const WorldEntity* entity = worlds != nullptr ? worlds->GetWorld(world) : nullptr;
    const int needed = entity != nullptr ? entity->m_nNoPrevWorldItemsNeededToUnlock : 0;
    // Clamped at 0 so that a surplus never shows as a negative count: 30 needed with 22 collected
    // gives 8, with 35 collected 0.
    const int missing =
        std::max(0, needed - SagaManager::Instance().GetPrevWorldItemsCollected(world));
    const bool click = type == ETutorialType::SAGA_GATE_CLICK_ON_LOCKED_GATE_HINT;
    Utils::ReplaceAll(out, "$X$", std::to_string(click ? needed : missing));
    Utils::ReplaceAll(out, "$ITEMS$", WorldText(world - 1, "_ITEMS_NAME"));
    Utils::ReplaceAll(out, "$ITEM$", WorldText(world - 1, "_ITEM_NAME"));
}

std::string FillDescription(int eType, const std::string& text, int nParam1) {
    std::string out = text;
    // An unset source tests false, and a set one may still have no value for this type; in both
    // cases $X$ stays for the gate hints to fill.
    if (const auto& seconds = HintSecondsSource()) {
        if (const std::optional<float> value = seconds(eType)) {
            Utils::ReplaceAll(out, "$X$", HintNumberText(*value));
        }
    }
    switch (static_cast<ETutorialType>(eType)) {
        case ETutorialType::SAGA_MAP_CHEST_LOCKED:
            // Here the parameter is the world whose items are named, while the gate hints take the
            // locked world and name the items of the one before it.
            Utils::ReplaceAll(out, "$ITEM$",
                              GlobalTextsManager::TXT().GetString(
                                  "WORLD_" + std::to_string(nParam1) + "_ITEMS_NAME"));
            break;
        case ETutorialType::SAGA_GATE_LAST_LEVEL_CLEARED_AND_NOT_ENOUGH_PIZZA_HINT:
        case ETutorialType::SAGA_GATE_CLICK_ON_LOCKED_GATE_HINT:
            FillGateHint(static_cast<ETutorialType>(eType), out, nParam1);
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

// Returned by reference, so callers install a source by assigning to the result.
std::function<std::optional<float>(int eType)>& HintSecondsSource() {
    static std::function<std::optional<float>(int)> source;
    return source;
}

std::string HintNumberText(float value) {
    const double v = value;
    if (v == std::floor(v)) return fmt::format("{}", static_cast<long long>(v));
    // One decimal, half away from zero (fmt rounds half to even).
    return fmt::format("{:.1f}", std::round(v * 10.0) / 10.0);
}

void InstallHintTexts() {
    MenuHintPort& port = MenuHintPort::Get();
    port.fillDescription = FillDescription;
    port.tutorialTypeName = [](int eType) {
        return std::string(kiln::EnumName(static_cast<ETutorialType>(eType)));
    };
}

}  // namespace nomzo
