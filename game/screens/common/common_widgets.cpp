/*
 * Turns keys, names and item ids into texts and sprites for the widgets, with null sprites where
 * nothing is found.
 */
#include "game/screens/common/common_widgets.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/base/utils.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/progression/economy_manager.h"
#include "kiln/data/asset.h"

namespace nomzo {

std::string TextOf(std::string_view key) {
    return GlobalTextsManager::TXT().GetString(key);
}

std::string TextWith(std::string_view key, std::string_view field, std::string_view value) {
    // An unknown key gives an empty text, which stays empty after the replacement.
    std::string text = TextOf(key);
    Utils::ReplaceAll(text, field, value);
    return text;
}

std::shared_ptr<kiln::Sprite> SpriteNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    return kiln::AssetDatabase::Main().Find<kiln::Sprite>(name);
}

std::shared_ptr<kiln::Sprite> ItemMenuSprite(EItemType type, int id) {
    EconomyManager* economy = EconomyManager::Instance();
    // Without a manager, a list or a matching item, null passes down the chain and the caller gets
    // no sprite.
    const ItemSettingsListData* list =
        economy != nullptr ? economy->m_itemsSettingsData_Local() : nullptr;
    const ItemSettings* item = list != nullptr ? list->GetItemSettings(type, id) : nullptr;
    return item != nullptr ? SpriteNamed(item->spriteAssocMenu) : nullptr;
}

void PlayButtonSound() {
    // Without an audio manager the press is simply silent.
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull())
        audio->OnButtonPress();
}

}  // namespace nomzo
