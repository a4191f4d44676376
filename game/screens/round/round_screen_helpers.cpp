/*
 * Gives the round screens small lookups over the shared managers for texts, sound, currency
 * pictures and rewards. The audio, economy and bundle lookups accept a missing manager and then
 * return an empty result or do nothing.
 */
#include "game/screens/round/round_screen_helpers.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/progression/currency.h"
#include "game/progression/economy_manager.h"
#include "game/screens/round/score_chest_widgets.h"

namespace nomzo {

std::string Txt(std::string_view key) {
    return GlobalTextsManager::TXT().GetString(key);
}

std::string ReplaceToken(std::string text, std::string_view token, std::string_view value) {
    // The search goes on after the inserted value, so a value holding the token is not expanded
    // again: replacing `$X$` with `a$X$` ends after one pass.
    for (auto at = text.find(token); at != std::string::npos;
         at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
    return text;
}

bool TouchBlocked(const MenuManager* menus) {
    if (menus == nullptr) return false;
    const kiln::GameObject* panel = menus->m_pPanelStopTouchSimple.Get();
    return panel != nullptr && panel->activeInHierarchy();
}

void ButtonSound() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull())
        audio->OnButtonPress();
}

std::shared_ptr<kiln::Sprite> TokenMenuSprite() {
    EconomyManager* economy = EconomyManager::Instance();
    const ItemSettingsListData* local = economy ? economy->m_itemsSettingsData_Local() : nullptr;
    const ItemSettings* token =
        local ? local->GetItemSettings(EItemType::CURRENCY, static_cast<int>(ECurrencyID::TOKEN))
              : nullptr;
    return token ? FindSprite(token->spriteAssocMenu) : nullptr;
}

// IDs are counted as often as they are listed. For a bundle of 5 tokens, a bundle with other items
// only and an unknown ID, the result is `bundles` 2, one item and `total` 5.
TokenRewards SumTokenRewards(const std::vector<std::int64_t>* rewards) {
    TokenRewards out;
    ItemBundleManager* bundles = ItemBundleManager::Instance();
    if (rewards == nullptr || bundles == nullptr) return out;
    for (const std::int64_t id : *rewards) {
        const ItemBundleAggregator* bundle = bundles->TryGetItemBundle(id);
        if (bundle == nullptr || bundle->items.empty()) continue;
        // Counted before the token test, so a caller can tell rewards without tokens from no known
        // rewards.
        ++out.bundles;
        const int a = bundle->GetAmount(EItemType::CURRENCY, static_cast<int>(ECurrencyID::TOKEN));
        if (a <= 0) continue;
        out.items.push_back(
            ItemSimple(EItemType::CURRENCY, static_cast<int>(ECurrencyID::TOKEN), a));
        out.total += a;
    }
    return out;
}

}  // namespace nomzo
