// The progress facade's tutorial counters, and the tutorials' helpers.
#include <algorithm>

#include "game/core/base/utils.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/economy_settings_data.h"
#include "game/progression/hats_globals_data.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/player_settings_data.h"
#include "game/progression/saga_manager.h"
#include "game/progression/segmentation_manager.h"

namespace nomzo {

namespace {

// False when no registry exists, so a hats tutorial then stays bound to the hats segment. The
// registry lists plain ints, hence the cast before the search.
bool IsAllowedOutsideHats(ETutorialType type) {
    GlobalDataManager* registry = GlobalDataManager::Instance();
    if (registry == nullptr) return false;
    const auto& allowed = registry->allowedTutorialTypes;
    return std::find(allowed.begin(), allowed.end(), static_cast<int>(type)) != allowed.end();
}

// How often the tutorial may show: its settings entry, else once.
int Allowance(ETutorialType type) {
    // A missing asset, or one that holds no player settings, leaves the default of one showing.
    // Otherwise the first entry of the type wins; a count of 0 there means the tutorial is never
    // due.
    EditorData* asset = GlobalDataManager::settings();
    const PlayerSettingsData* settings = asset ? asset->As<PlayerSettingsData>() : nullptr;
    if (settings != nullptr) {
        for (const TutorialEntity& entry : settings->m_arrTutorialEntitySettings) {
            if (entry.m_eType == type) return entry.m_nCount;
        }
    }
    return 1;
}

}  // namespace

// Finds the counter by a linear search and appends one at 0 when the type has none, so even a mere
// question can change the progress and request a save. The pointer goes into the vector: a later
// call that appends another type may move the elements, so use it at once and don't keep it. Null
// means there is no progress data.
TutorialEntity* PlayerProgressManager::GetTutorialEntityProgress(ETutorialType eTutorialType) {
    RMSPlayerProgressData* d = Data();
    if (d == nullptr) return nullptr;
    auto& list = d->m_arrTutorialEntityProgress;
    auto it = std::find_if(list.begin(), list.end(), [eTutorialType](const TutorialEntity& t) {
        return t.m_eType == eTutorialType;
    });
    if (it != list.end()) return &*it;
    list.push_back({eTutorialType, 0});
    SetSaveOnNextFrame();
    return &list.back();
}

// The segment is tested before the counter is looked up, so a refused hats tutorial leaves no new
// entry in the progress.
bool PlayerProgressManager::IsTutorialEntityActive(ETutorialType eTutorialType, bool hatsTutorial) {
    // A type on the allowed list drops the hats condition and is judged by its count alone.
    if (IsAllowedOutsideHats(eTutorialType)) hatsTutorial = false;
    if (hatsTutorial && !SegmentationManager::IsHats()) return false;
    const TutorialEntity* shown = GetTutorialEntityProgress(eTutorialType);
    if (shown == nullptr) return false;
    // The comparison is strict because the count holds past showings: with an allowance of 3,
    // counts 0, 1 and 2 are due and 3 is not.
    return shown->m_nCount < Allowance(eTutorialType);
}

void PlayerProgressManager::DoTutorialEntityDisplayed(ETutorialType eTutorialType) {
    if (TutorialEntity* shown = GetTutorialEntityProgress(eTutorialType)) {
        // The count stops at the largest int, since a signed overflow is undefined and a wrapped
        // negative count would make the tutorial due again.
        if (shown->m_nCount < 0x7fffffff) ++shown->m_nCount;
        SetSaveOnNextFrame();
    }
}

// Goes through the same lookup, so resetting a type that was never asked about creates its entry
// at 0.
void PlayerProgressManager::ResetTutorialEntity(ETutorialType eTutorialType) {
    if (TutorialEntity* shown = GetTutorialEntityProgress(eTutorialType)) {
        shown->m_nCount = 0;
        SetSaveOnNextFrame();
    }
}

ETutorialType TutorialEntity::SagaLevelTutorialType(int nWorldIndex, int nLevelIndex) {
    const ETutorialType type =
        SagaManager::Instance().GetLevelTutorialType(nWorldIndex, nLevelIndex);
    // Returning here keeps NONE from getting a counter of its own in the progress.
    if (type == ETutorialType::NONE) return ETutorialType::NONE;
    // Passing true makes each level tutorial a hats tutorial: outside that segment the result is
    // NONE unless the type is on the allowed list.
    return PlayerProgressManager::IsTutorialEntityActive(type, true) ? type : ETutorialType::NONE;
}

// Looks only at the item settings, not at the counters, so the type comes back even when it has
// been shown often enough. A missing economy, list or item gives NONE.
ETutorialType TutorialEntity::GetEntityInventoryTutorialType(int eCurrencyId) {
    EconomyManager* economy = EconomyManager::Instance();
    const ItemSettingsListData* items = economy ? economy->m_itemsSettingsData_Local() : nullptr;
    const ItemSettings* item =
        items ? items->GetItemSettings(EItemType::CURRENCY, eCurrencyId) : nullptr;
    return item ? item->tutorialType : ETutorialType::NONE;
}

std::string TutorialEntity::GetTutorialDesc(int eCurrencyId) {
    const TextsData& txt = GlobalTextsManager::TXT();
    switch (static_cast<ECurrencyID>(eCurrencyId)) {
        case ECurrencyID::STAMINA_SAGA:
            return txt.CHEST_REWARD_SAGA_STAMINA.str();
        case ECurrencyID::STAMINA_TOURNAMENT:
            return txt.CHEST_REWARD_TOURNAMENT_STAMINA.str();
        case ECurrencyID::QUARTERS:
            return txt.CHEST_REWARD_QUARTERS.str();
        case ECurrencyID::TOKEN:
            return txt.CHEST_REWARD_DIAMONDS.str();
        // The four dusts share one template whose $HAT$ and $FUEL$ marks are filled in from the
        // currency.
        case ECurrencyID::MAGIC_DUST_PIRATE:
        case ECurrencyID::MAGIC_DUST_ZEUS:
        case ECurrencyID::MAGIC_DUST_MAGICIAN:
        case ECurrencyID::MAGIC_DUST_ALIEN: {
            const ECurrencyID fuel = static_cast<ECurrencyID>(eCurrencyId);
            // Works on its own copy, because the replacements below edit the string in place and
            // the shared template must keep its marks for the next currency.
            std::string text = txt.CHEST_REWARD_MAGIC_DUST_XXX.str();
            const std::string hat = HatsGlobalsData::GetHatName(HatsGlobalsData::GetHatsType(fuel));
            EconomyManager* economy = EconomyManager::Instance();
            const ItemSettingsListData* items =
                economy ? economy->m_itemsSettingsData_Local() : nullptr;
            const ItemSettings* item =
                items ? items->GetItemSettings(EItemType::CURRENCY, eCurrencyId) : nullptr;
            // The item settings hold the name of a text, which is looked up here. Without an item
            // the name is empty and $FUEL$ simply disappears from the sentence.
            const std::string fuelName = item ? txt.GetString(item->txtLabelName) : std::string();
            Utils::ReplaceAll(text, "$HAT$", hat);
            Utils::ReplaceAll(text, "$FUEL$", fuelName);
            return text;
        }
        default:
            return "";
    }
}

// Does not check that the completion is the first one; the caller has to call it only then, or a
// replayed trigger level raises the flag again.
void SurveyEntity::OnSagaLevelFirstCompleted(int nWorldIndex, int nLevelIndex) {
    const EconomySettingsData* economy = EconomySettingsData::Current();
    RMSPlayerProgressData* d = PlayerProgressManager::Data();
    if (economy == nullptr || !economy->m_pSurveyEntity || d == nullptr) return;
    for (const SurveyTrigger& t : economy->m_pSurveyEntity->m_arrTriggers) {
        // World and level must both match: a trigger of world 1, level 4 ignores level 3 of world
        // 1 and level 4 of world 0.
        if (t.m_nChapterIdTrigger == nWorldIndex && t.m_nLevelIdTrigger == nLevelIndex) {
            d->m_bForceShowSurveyPopup = true;
            PlayerProgressManager::SetSaveOnNextFrame();
            // One match is enough, as a further trigger could only set the same flag.
            return;
        }
    }
}

}  // namespace nomzo
