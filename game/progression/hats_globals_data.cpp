/*
 * Answers questions about the hats from one data object: their texts, the currency that fuels
 * them, the charges left, and the strength of their effects at the player's level. Lookups of that
 * data start at Current(), which gives the test override or the loaded asset, and have a fallback
 * for when there is neither. The level lists are parsed once, on first use, into a cache held by
 * the data object. The effect getters also ask s_selectedHat and read as 0 for a hat that is not
 * worn, except where a caller skips that check.
 */
#include "game/progression/hats_globals_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/core/base/utils.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/online/statistics.h"
#include "game/progression/economy_manager.h"
#include "game/progression/offers_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// The start value of s_selectedHat. It keeps the pointer callable before anything else is
// installed, so Selected calls it without a null check.
EHatType NoHat() {
    return EHatType::HAT_NONE;
}

// Not owned: whoever sets it must keep the data alive until it is set back to null.
const HatsGlobalsData* s_override = nullptr;

const std::string& Text(std::string_view key) {
    return GlobalTextsManager::TXT().GetString(key);
}

// A whole time as an integer, one with a fraction with one decimal.
std::string TimeText(float seconds) {
    char buffer[32];
    // 3.0 gives "3" and 2.5 gives "2.5". A value such as 1.96 is not whole, so it takes the second
    // branch and rounds to "2.0".
    if (std::floor(seconds) == seconds) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(seconds));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(seconds));
    }
    return buffer;
}

template <typename T>
std::vector<T> ReadLevels(const HatData& hat) {
    std::vector<T> out;
    for (std::size_t i = 0; i < hat.m_HatLevelDataList.size(); ++i) {
        T level;
        // A throw can come after some fields were already read, so the handler starts again from a
        // fresh T and no half-read level is used. The push below still runs: with entry 1 of 3
        // broken, entry 2 stays at index 2.
        try {
            kiln::FromJson(hat.m_HatLevelDataList[i], level);
        } catch (const std::exception& e) {
            // A broken entry keeps its defaults rather than shifting the
            // levels after it down by one.
            kiln::Log::Error("hats data: level {} of hat {} is unreadable: {}", i,
                             static_cast<int>(hat.m_eHatType), e.what());
            level = T{};
        }
        out.push_back(level);
    }
    return out;
}

// The entry of the hat's current level in `levels`.
template <typename T>
const T* LevelEntry(const std::vector<T>& levels, EHatType hat) {
    if (levels.empty()) return nullptr;
    // A negative level is raised to 0 before the cast, which would otherwise make it huge and pick
    // the last entry. A level past the list uses the last one: with 3 entries, -1 gives index 0, 1
    // gives 1 and 7 gives 2.
    const int owned = std::max(PlayerProgressManager::GetHatLevelUnlocked(hat, true), 0);
    const std::size_t index = std::min(static_cast<std::size_t>(owned), levels.size() - 1);
    return &levels[index];
}

bool Selected(EHatType hat) {
    return HatsGlobalsData::s_selectedHat() == hat;
}

ECurrencyID FuelOf(EHatType hat) {
    return HatsGlobalsData::GetHatCurrencyId(hat);
}

}  // namespace

EHatType (*HatsGlobalsData::s_selectedHat)() = &NoHat;

// Null when there is no override and no hats asset, so callers test the result. Nothing is
// remembered between calls: an override set by a test counts from the next lookup on.
const HatsGlobalsData* HatsGlobalsData::Current() {
    if (s_override != nullptr) return s_override;
    EditorData* asset = GlobalDataManager::hats();
    return asset != nullptr ? asset->As<HatsGlobalsData>() : nullptr;
}

void HatsGlobalsData::SetForTests(const HatsGlobalsData* data) {
    s_override = data;
}

// Each data object, an override included, keeps its own parsed levels. They are read once, so a
// later change to that object's m_arrHatDataList is not seen here.
const HatsGlobalsData::LevelCache_& HatsGlobalsData::levels_() const {
    if (!levelCache_) {
        auto cache = std::make_shared<LevelCache_>();
        for (const HatData& hat : m_arrHatDataList) {
            switch (hat.m_eHatType) {
                case EHatType::HAT_PIRATE:
                    // The empty() test lets the first definition with levels win. One without
                    // levels leaves the list empty, so a later definition of the same type can
                    // still fill it.
                    if (cache->pirate.empty()) cache->pirate = ReadLevels<HatPirateLevelData>(hat);
                    break;
                case EHatType::HAT_ZEUS:
                    if (cache->zeus.empty()) cache->zeus = ReadLevels<HatZeusLevelData>(hat);
                    break;
                case EHatType::HAT_MAGICIAN:
                    if (cache->magician.empty()) {
                        cache->magician = ReadLevels<HatMagicianLevelData>(hat);
                    }
                    break;
                case EHatType::HAT_ALIEN:
                    if (cache->alien.empty()) cache->alien = ReadLevels<HatAlienLevelData>(hat);
                    break;
                default:
                    break;
            }
        }
        // Handed over only when complete: if something above throws, levelCache_ stays empty and
        // the next call starts anew. The level getters return pointers into this cache, so it must
        // not be replaced while they are in use.
        levelCache_ = std::move(cache);
    }
    return *levelCache_;
}

// --- Definitions and texts ----------------------------------------------------

const HatData* HatsGlobalsData::GetHatData(EHatType eHatType) {
    // The result points into the data object. Null means either that no data is loaded or that the
    // type has no entry, and the callers treat both alike.
    const HatsGlobalsData* data = Current();
    if (data == nullptr) return nullptr;
    for (const HatData& hat : data->m_arrHatDataList) {
        if (hat.m_eHatType == eHatType) return &hat;
    }
    return nullptr;
}

EHatType HatsGlobalsData::GetHatsType(ECurrencyID eCurrencyId) {
    const HatsGlobalsData* data = Current();
    // NONE is turned away before the search, because a hat defined without a fuel currency would
    // carry NONE too and be taken for the match.
    if (data == nullptr || eCurrencyId == ECurrencyID::NONE) return EHatType::HAT_NONE;
    for (const HatData& hat : data->m_arrHatDataList) {
        if (hat.m_eCurrencyId == eCurrencyId) return hat.m_eHatType;
    }
    return EHatType::HAT_NONE;
}

ECurrencyID HatsGlobalsData::GetHatCurrencyId(EHatType eHatType) {
    const HatData* hat = GetHatData(eHatType);
    return hat ? hat->m_eCurrencyId : ECurrencyID::NONE;
}

std::string HatsGlobalsData::GetHatName(EHatType hatType) {
    switch (hatType) {
        case EHatType::HAT_PIRATE:
        case EHatType::HAT_ZEUS:
        case EHatType::HAT_MAGICIAN:
        case EHatType::HAT_ALIEN: {
            const HatData* hat = GetHatData(hatType);
            return hat ? Text(hat->m_sHatNameTextsLabel) : std::string();
        }
        case EHatType::HAT_UNAVAILABLE:
            return Text("LOCKED");
        default:
            // A plain literal, not a looked-up text; HAT_ANY and other values without a case end
            // here as well as HAT_NONE.
            return "HAT_NONE";
    }
}

std::string HatsGlobalsData::GetHatDescription(EHatType hatType) {
    if (hatType == EHatType::HAT_NONE) return Text("HAT_DESC_NONE");
    if (hatType == EHatType::HAT_UNAVAILABLE) return Text("LOCKED");
    const HatData* hat = GetHatData(hatType);
    return hat ? Text(hat->m_sHatDescTextsLabel) : std::string();
}

std::string HatsGlobalsData::GetHatAbilityName(EHatType hatType) {
    if (hatType == EHatType::HAT_NONE) return "HAT_NONE";
    if (hatType == EHatType::HAT_UNAVAILABLE) return Text("LOCKED");
    const HatData* hat = GetHatData(hatType);
    return hat ? Text(hat->m_sHatAbilityNameTextsLabel) : std::string();
}

std::string HatsGlobalsData::GetHatAbilityDescription(EHatType hatType) {
    if (hatType == EHatType::HAT_UNAVAILABLE) return Text("LOCKED");
    if (hatType == EHatType::HAT_NONE) return "HAT_NONE";
    const HatData* hat = GetHatData(hatType);
    if (hat == nullptr) return "";
    float time = 0.0f;
    // Passing true skips the test for the worn hat, so the description shows the time of a hat the
    // player is only looking at. The time is that of the level owned now; for the other hats it
    // stays 0.
    if (hatType == EHatType::HAT_ZEUS) time = GetStunEffectTime(true);
    if (hatType == EHatType::HAT_PIRATE) time = GetParrotFreezeEffectTime(true);
    std::string text = Text(hat->m_sHatAbilityDescTextsLabel);
    Utils::ReplaceAll(text, "$T$", TimeText(time));
    return text;
}

std::string HatsGlobalsData::GetHatAbilityTrigger(EHatType hatType) {
    std::string text = Text("HAT_INFO_ABILITY_TRIGGER_DESC");
    if (hatType != EHatType::HAT_NONE) {
        const HatBaseLevelData* level = GetHatBaseLevelData(hatType);
        Utils::ReplaceAll(text, "$P$",
                          std::to_string(level ? level->m_nNumberOfPelletsToEatToCharge : 0));
    }
    return text;
}

int HatsGlobalsData::GetNbOfPelletsAfterUnlock(EHatType eHatType) {
    const HatData* hat = GetHatData(eHatType);
    return hat ? hat->m_nNbOfPelletsAfterUnlock : 0;
}

ETutorialType HatsGlobalsData::GetTutorialType(EHatType eHatType) {
    const HatData* hat = GetHatData(eHatType);
    return hat ? hat->m_eTutorialType : ETutorialType::NONE;
}

int HatsGlobalsData::GetInitialFreeCharges() {
    const HatsGlobalsData* data = Current();
    // The 3 stands in only when no data is loaded; a 0 in the data is returned as 0.
    return data ? data->m_nInitialFreeCharges : 3;
}

// --- Saga links -----------------------------------------------------------------

int HatsGlobalsData::GetLevelIdToUnlockHat(EHatType eHatType) {
    // HAT_NONE is refused first, since it would match any level for which GetHatToUnlock gives
    // HAT_NONE. The search goes world by world and returns the id, not the index, of the first
    // level that unlocks the hat.
    if (eHatType == EHatType::HAT_NONE) return -1;
    const SagaManager& saga = SagaManager::Instance();
    for (int world = 0; world < saga.GetNumberOfWorlds(); ++world) {
        const int levels = saga.GetNumberOfLevels(world);
        for (int level = 0; level < levels; ++level) {
            if (saga.GetHatToUnlock(world, level) == eHatType) return saga.GetLevelId(world, level);
        }
    }
    return -1;
}

EHatType HatsGlobalsData::SagaLevelUnlockingNewHat(int nWorldIndex, int nLevelIndex) {
    const EHatType hat = SagaManager::Instance().GetHatToUnlock(nWorldIndex, nLevelIndex);
    const int i = static_cast<int>(hat);
    // 1 to 4 are HAT_PIRATE to HAT_ALIEN. The range test comes first, so HAT_ANY (-1) or
    // HAT_UNAVAILABLE (6) never reach IsHatUnlocked. A hat the player already has is not new and
    // gives HAT_NONE.
    if (i < 1 || i > 4 || PlayerProgressManager::IsHatUnlocked(hat)) return EHatType::HAT_NONE;
    return hat;
}

// --- Fuel and charges -------------------------------------------------------------

int HatsGlobalsData::GetHatMagicDustInventoryAmountPerUnit(ECurrencyID eMagicDustType) {
    // At least 1, so that a use is never free: with 0, UseOneHatCharge would add nothing, and with
    // a negative amount it would add fuel.
    return std::max(PlayerProgressManager::GetEntityInventoryAmountPerUnit(eMagicDustType), 1);
}

bool HatsGlobalsData::UseOneHatCharge(ECurrencyID eMagicDustType) {
    if (eMagicDustType == ECurrencyID::NONE) return false;
    const int perUse = GetHatMagicDustInventoryAmountPerUnit(eMagicDustType);
    // Fuel is spent by adding a negative amount: with 5 per use, -5 is added. A result of 0 is
    // read as nothing spent, and the hat must not be used then.
    return PlayerProgressManager::AddAmountPlayerCurrency(eMagicDustType, -perUse, false) != 0;
}

bool HatsGlobalsData::UseOneHatCharge(EHatType eHatType) {
    // A hat without a definition has NONE as its fuel, which the other overload refuses.
    return UseOneHatCharge(FuelOf(eHatType));
}

// For a hat without a definition the outputs are left untouched, and so is the price when no
// fitting offer is found. Callers must therefore set them to 0 beforehand, as both display
// functions below do.
void HatsGlobalsData::GetChargeInfo(EHatType eHatType, int& nMagicDustCap,
                                    int& nMagicDustTotalAmount, int& nMagicDustPriceToUseHat) {
    const HatData* hat = GetHatData(eHatType);
    if (hat == nullptr) return;
    EconomyManager* economy = EconomyManager::Instance();
    const CurrencySettings* rules =
        economy ? economy->TryGetCurrencySettings(hat->m_eCurrencyId) : nullptr;
    nMagicDustCap = rules ? rules->maxLimit : 0;
    nMagicDustTotalAmount =
        PlayerProgressManager::GetCurrencyInventoryAmountToDisplay(hat->m_eCurrencyId);
    const Offer* offer = OffersManager::Instance().GetIngameOffer(hat->m_eOfferIdMagicDustRecharge);
    const ItemAggregator* price = offer ? offer->GetFirstPriceItem() : nullptr;
    // The price of a charge is the recharge offer's first price item, and it counts only when paid
    // in the hat's own fuel, because the callers divide the fuel total by it. The type is tested
    // with the id, as the id alone does not say that the item is a currency.
    if (price != nullptr && price->type == EItemType::CURRENCY &&
        price->id == static_cast<int>(hat->m_eCurrencyId) && price->amount != 0) {
        nMagicDustPriceToUseHat = price->amount;
    }
}

int HatsGlobalsData::GetNumberOfChargesToDisplay(EHatType eHatType) {
    int cap = 0, total = 0, price = 0;
    GetChargeInfo(eHatType, cap, total, price);
    // Whole charges, rounded down: 250 fuel at 100 each is 2. Without a price the test avoids a
    // division by zero.
    return price > 0 ? total / price : 0;
}

void HatsGlobalsData::GetHatIncompletChargeStatusToDisplay(EHatType eHatType, int& fill,
                                                           int& fillMax) {
    int cap = 0, total = 0, price = 0;
    GetChargeInfo(eHatType, cap, total, price);
    fillMax = price;
    // The bar shows what is gathered towards the next charge: with price 100 and cap 300, a total
    // of 250 gives 50 of 100. Above the cap, at 350, it is shown full, 100 of 100, instead of the
    // remainder 50.
    if (cap < total) {
        fill = price;
    } else {
        fill = price > 0 ? total % price : 0;
    }
}

EconomyBuyEntityInventory HatsGlobalsData::GetHatRechargeBuyEntityInventory(EHatType eHatType) {
    return PlayerProgressManager::GetEconomyBuyEntityInventory(FuelOf(eHatType));
}

EconomyBuyEntityInventory HatsGlobalsData::GetHatRechargeBuyEntityInventory(
    ECurrencyID eMagicDustType) {
    return PlayerProgressManager::GetEconomyBuyEntityInventory(eMagicDustType);
}

const Offer* HatsGlobalsData::GetOfferMagicDustRecharge(EHatType eHatType) {
    const HatData* hat = GetHatData(eHatType);
    return hat ? OffersManager::Instance().GetIngameOffer(hat->m_eOfferIdMagicDustRecharge)
               : nullptr;
}

const Offer* HatsGlobalsData::GetOfferMagicDustRechargeFree(EHatType eHatType) {
    const HatData* hat = GetHatData(eHatType);
    return hat ? OffersManager::Instance().GetIngameOffer(hat->m_eOfferIdMagicDustRechargeFree)
               : nullptr;
}

const Offer* HatsGlobalsData::GetOfferPlayUseHat(EHatType eHatType) {
    const HatData* hat = GetHatData(eHatType);
    return hat ? OffersManager::Instance().GetIngameOffer(hat->m_eOfferIdPlayUseHat) : nullptr;
}

void HatsGlobalsData::ExecuteBuyHatRecharge(EHatType eHatType,
                                            std::function<void(bool)> menuCallback) {
    // Noted before the buy starts, so that it is already in place should the buy finish within the
    // call.
    Statistics::SetProductType(Statistics::EProductType::HAT_PAID);
    OffersManager::Instance().TryExecuteBuyIngameOffer(GetOfferMagicDustRecharge(eHatType),
                                                       std::move(menuCallback));
}

// --- Level data and effects ---------------------------------------------------------

const HatBaseLevelData* HatsGlobalsData::GetHatBaseLevelData(EHatType hatType) {
    // The result is the hat's own level type seen through its base; null for values that have no
    // levels, such as HAT_NONE.
    switch (hatType) {
        case EHatType::HAT_PIRATE:
            return GetHatPirateLevelData();
        case EHatType::HAT_ZEUS:
            return GetHatZeusLevelData();
        case EHatType::HAT_MAGICIAN:
            return GetHatMagicianLevelData();
        case EHatType::HAT_ALIEN:
            return GetHatAlienLevelData();
        default:
            return nullptr;
    }
}

const HatPirateLevelData* HatsGlobalsData::GetHatPirateLevelData() {
    // The entry is picked anew at each call, so a newly gained hat level counts from the next call
    // on. A pointer kept from an earlier call still shows the old level.
    const HatsGlobalsData* data = Current();
    return data ? LevelEntry(data->levels_().pirate, EHatType::HAT_PIRATE) : nullptr;
}

const HatZeusLevelData* HatsGlobalsData::GetHatZeusLevelData() {
    const HatsGlobalsData* data = Current();
    return data ? LevelEntry(data->levels_().zeus, EHatType::HAT_ZEUS) : nullptr;
}

const HatMagicianLevelData* HatsGlobalsData::GetHatMagicianLevelData() {
    const HatsGlobalsData* data = Current();
    return data ? LevelEntry(data->levels_().magician, EHatType::HAT_MAGICIAN) : nullptr;
}

const HatAlienLevelData* HatsGlobalsData::GetHatAlienLevelData() {
    const HatsGlobalsData* data = Current();
    return data ? LevelEntry(data->levels_().alien, EHatType::HAT_ALIEN) : nullptr;
}

float HatsGlobalsData::GetParrotFreezeEffectTime(bool bSkipCheckSelected) {
    const HatPirateLevelData* l = GetHatPirateLevelData();
    // With false the time is 0 unless the pirate hat is worn. Without level data it is 0 either
    // way, and the test of l comes first so that null is never read.
    return l && (bSkipCheckSelected || Selected(EHatType::HAT_PIRATE))
               ? l->m_fParrotFreezeEffectTime
               : 0.0f;
}

float HatsGlobalsData::GetParrotActiveTime() {
    const HatPirateLevelData* l = GetHatPirateLevelData();
    return l && Selected(EHatType::HAT_PIRATE) ? l->m_fParrotActiveTime : 0.0f;
}

int HatsGlobalsData::GetScorePerGhostWithParrotEffect() {
    const HatPirateLevelData* l = GetHatPirateLevelData();
    return l && Selected(EHatType::HAT_PIRATE) ? l->m_nScorePerGhostWithParrotEffect : 0;
}

float HatsGlobalsData::GetStunEffectTime(bool bSkipCheckSelected) {
    const HatZeusLevelData* l = GetHatZeusLevelData();
    return l && (bSkipCheckSelected || Selected(EHatType::HAT_ZEUS)) ? l->m_fStunEffectTime : 0.0f;
}

int HatsGlobalsData::GetScorePerGhostWithStunEffect() {
    const HatZeusLevelData* l = GetHatZeusLevelData();
    return l && Selected(EHatType::HAT_ZEUS) ? l->m_nScorePerGhostWithStunEffect : 0;
}

int HatsGlobalsData::GetMaxSpellsToStack() {
    const HatMagicianLevelData* l = GetHatMagicianLevelData();
    return l && Selected(EHatType::HAT_MAGICIAN) ? l->m_nMaxSpellsToStack : 0;
}

int HatsGlobalsData::GetSpellMaxTilesDistanceToTarget() {
    const HatMagicianLevelData* l = GetHatMagicianLevelData();
    // The level data spells this field with "Speel", so a search for the getter's name does not
    // find it.
    return l && Selected(EHatType::HAT_MAGICIAN) ? l->m_nSpeelMaxTilesDistanceToTarget : 0;
}

int HatsGlobalsData::GetScorePerGhostKilledWithSpell() {
    const HatMagicianLevelData* l = GetHatMagicianLevelData();
    return l && Selected(EHatType::HAT_MAGICIAN) ? l->m_nScorePerGhostKilledWithSpell : 0;
}

float HatsGlobalsData::GetMagicianSpellSpeed() {
    const HatMagicianLevelData* l = GetHatMagicianLevelData();
    // 0 means that the hat is not worn or has no level data, not that the spell is slow; a caller
    // that divides by the speed must test for it.
    return l && Selected(EHatType::HAT_MAGICIAN) ? l->m_fMagicianSpellSpeed : 0.0f;
}

float HatsGlobalsData::GetMineActiveTime() {
    const HatAlienLevelData* l = GetHatAlienLevelData();
    return l && Selected(EHatType::HAT_ALIEN) ? l->m_fMineActiveTime : 0.0f;
}

int HatsGlobalsData::GetScorePerGhostKilledByMine() {
    const HatAlienLevelData* l = GetHatAlienLevelData();
    // The worn hat is asked at the moment of the call, not when the mine was laid: if another hat
    // is selected in between, the score is 0.
    return l && Selected(EHatType::HAT_ALIEN) ? l->m_nScorePerGhostKilledByMine : 0;
}

}  // namespace nomzo
