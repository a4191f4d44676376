/*
 * Draws weighted random rewards for chests, adds them to the player's inventory and picks which
 * score or drop chest applies. Extract first draws how many gifts to give, then draws each gift
 * and its amount from the items the player can use at present. PreprocessTotalByTypeGifts takes
 * that raw list, optionally pays it out, and sums it by type and id. GetScoreChestGifts chains
 * these steps for the chest a score has reached, while other chest code can run the same sequence
 * itself. Weights are summed in 64 bits and draws and totals are capped at the int limit.
 */
#include "game/progression/chests.h"

#include <algorithm>
#include <numeric>

#include "game/progression/hats_globals_data.h"
#include "game/progression/player_progress_manager.h"
#include "kiln/services/log.h"
#include "kiln/services/random.h"

namespace nomzo {

namespace {

// A random integer of the closed [a, b].
int Closed(kiln::Random& random, int a, int b) {
    // An empty or reversed range gives a without using up a random number. Otherwise 3 to 5 has a
    // span of 3, and an offset of 0 to 2 is added to 3.
    if (b <= a) return a;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a + 1);
    return static_cast<int>(static_cast<std::int64_t>(a) + random.Below(span));
}

// Sums weights in 64 bits, so editor weights near the int limit cannot wrap;
// the draw then works on the sum clamped to what a draw can span.
std::int64_t SumWeights(const std::vector<int>& weights) {
    std::int64_t sum = 0;
    for (int w : weights) sum += std::max(w, 0);
    return sum;
}

// Whitelist of what a chest may give: a currency not named here is dropped from the draw even if
// the settings list it. Magic dust counts only while its hat is unlocked.
bool IsCandidateCurrency(ECurrencyID id, bool bLivesUsable) {
    switch (id) {
        case ECurrencyID::STAMINA_SAGA:
        case ECurrencyID::STAMINA_TOURNAMENT:
        case ECurrencyID::QUARTERS:
        case ECurrencyID::TOKEN:
            return true;
        case ECurrencyID::INGAME_LIFE:
            return bLivesUsable;
        case ECurrencyID::MAGIC_DUST_PIRATE:
        case ECurrencyID::MAGIC_DUST_ZEUS:
        case ECurrencyID::MAGIC_DUST_MAGICIAN:
        case ECurrencyID::MAGIC_DUST_ALIEN:
            return PlayerProgressManager::IsHatUnlocked(HatsGlobalsData::GetHatsType(id));
        default:
            return false;
    }
}

// Walks `weights` with r in [1, sum]: the index where r falls; -1 past the end.
template <typename Weight>
int Pick(const std::vector<Weight>& entries, std::int64_t r, int (*weightOf)(const Weight&)) {
    // With weights 2, 0, 3 the sum is 5: r of 1 or 2 gives index 0, while r of 3 drops to 1,
    // passes the zero weight and lands on index 2. As r starts at 1, an entry of zero or negative
    // weight is never picked.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int w = std::max(weightOf(entries[i]), 0);
        if (r <= w) return static_cast<int>(i);
        r -= w;
    }
    return -1;
}

int WeightOfInt(const int& w) {
    return w;
}
int WeightOfItem(const SlotMachineItem& item) {
    return item.m_nWeight;
}

// The sum must be at least 1, which callers check first; with a sum of 0 this would still return
// 1.
std::int64_t DrawBelowOrEqual(kiln::Random& random, std::int64_t sum) {
    const std::int64_t top = std::min<std::int64_t>(sum, 0x7fffffff);
    return Closed(random, 1, static_cast<int>(top));
}

}  // namespace

kiln::Random& SlotMachine::Generator() {
    return kiln::Random::Domain("rewards");
}

std::vector<ItemSimple> SlotMachine::Extract(const SlotMachineSettings* pSlotMachineSettings,
                                             bool bLivesUsable) {
    return Extract(pSlotMachineSettings, bLivesUsable, Generator());
}

std::vector<ItemSimple> SlotMachine::Extract(const SlotMachineSettings* settings, bool bLivesUsable,
                                             kiln::Random& random) {
    std::vector<ItemSimple> gifts;
    if (settings == nullptr) return gifts;

    const std::int64_t countSum = SumWeights(settings->m_arrNoOfRewardsWeight);
    if (countSum < 1) return gifts;
    // The index picked is itself the number of gifts. Weights 0, 3, 1 give one gift three times in
    // four and two gifts once in four; index 0 means no gift.
    const int count =
        Pick(settings->m_arrNoOfRewardsWeight, DrawBelowOrEqual(random, countSum), &WeightOfInt);
    if (count <= 0) return gifts;

    std::vector<SlotMachineItem> candidates;
    for (const SlotMachineItem& item : settings->m_arrSlotMachineItems) {
        // Drops items that could never be drawn or whose highest amount, start plus offset, is
        // below 1.
        if (item.m_nWeight < 1 || item.m_nAmountOffset < 0) continue;
        if (static_cast<std::int64_t>(item.m_nAmountStart) + item.m_nAmountOffset < 1) continue;
        if (!IsCandidateCurrency(item.m_eType, bLivesUsable)) continue;
        // Candidates are copies, so erasing them below leaves the shared settings untouched.
        candidates.push_back(item);
    }
    auto total = [&candidates] {
        std::int64_t sum = 0;
        for (const SlotMachineItem& c : candidates) sum += c.m_nWeight;
        return sum;
    };
    std::int64_t weight = total();
    if (weight < 1) return gifts;

    for (int n = 0; n < count; ++n) {
        const int drawn = Pick(candidates, DrawBelowOrEqual(random, weight), &WeightOfItem);
        if (drawn < 0) break;
        const SlotMachineItem& c = candidates[static_cast<std::size_t>(drawn)];
        // A start of 10 with offset 5 gives 10 to 15. A start below 1 is raised to 1, so no gift
        // has a zero or negative amount.
        const int start = std::max(c.m_nAmountStart, 1);
        const int amount =
            Closed(random, start,
                   static_cast<int>(std::min<std::int64_t>(
                       static_cast<std::int64_t>(start) + c.m_nAmountOffset, 0x7fffffff)));
        // Lives are handed out as an in-game item with its own id, not as a currency.
        if (c.m_eType == ECurrencyID::INGAME_LIFE) {
            gifts.push_back(
                {EItemType::INGAME_ITEM, static_cast<int>(EIngameItemID::LIFE), amount});
        } else {
            gifts.push_back({EItemType::CURRENCY, static_cast<int>(c.m_eType), amount});
        }
        // Without duplicates the drawn item leaves the pool and the weight is summed again, so a
        // count of 3 over two candidates ends with two gifts. This must come after the last use of
        // c, which refers into the vector.
        if (!settings->m_bUseDuplicate) {
            candidates.erase(candidates.begin() + drawn);
            weight = total();
        }
        if (weight < 1) break;
    }
    return gifts;
}

// Each call with true pays the whole list again, so make it once per draw. The totals are rebuilt
// from nothing each time: gifts of 5 and 3 of one currency become a single entry of 8.
void ChestBaseResult::PreprocessTotalByTypeGifts(bool bUpdateInventory) {
    if (bUpdateInventory) {
        for (const ItemSimple& gift : m_arrChestGiftsList) {
            const bool stamina = gift.type == EItemType::CURRENCY &&
                                 (gift.id == static_cast<int>(ECurrencyID::STAMINA_SAGA) ||
                                  gift.id == static_cast<int>(ECurrencyID::STAMINA_TOURNAMENT));
            PlayerProgressManager::AddItemToPlayerInventory(gift, stamina);
        }
    }
    m_arrTotalByTypeGiftsList.clear();
    for (const ItemSimple& gift : m_arrChestGiftsList) {
        auto same = [&gift](const ItemSimple& t) { return t.type == gift.type && t.id == gift.id; };
        auto it =
            std::find_if(m_arrTotalByTypeGiftsList.begin(), m_arrTotalByTypeGiftsList.end(), same);
        if (it == m_arrTotalByTypeGiftsList.end()) {
            m_arrTotalByTypeGiftsList.push_back(gift);
        } else {
            it->amount = static_cast<int>(std::min<std::int64_t>(
                static_cast<std::int64_t>(it->amount) + gift.amount, 0x7fffffff));
        }
    }
}

// The percent scales the configured score: 2000 at 50 percent is reached at 1000.
float ScoreChestThreshold(const ScoreChest& chest, float fScoreChestsPercent) {
    return static_cast<float>(chest.m_nScore) * fScoreChestsPercent / 100.0f;
}

bool HasDrawSettings(const ChestBase& chest) {
    return !chest.m_pSlotMachineSettings.m_arrSlotMachineItems.empty() ||
           !chest.m_pSlotMachineSettings.m_arrNoOfRewardsWeight.empty();
}

// Pays only the highest chest reached, not those below it. Nothing here remembers a payout, so the
// caller must ask once per finished score.
ScoreChestResult GetScoreChestGifts(const std::vector<ScoreChest>& arrScoreChests,
                                    float fScoreChestsPercent, std::int64_t nScore) {
    ScoreChestResult result;
    if (static_cast<int>(arrScoreChests.size()) != NO_CHESTS_SCORE) return result;
    const ScoreChest* reached = nullptr;
    for (int k = 0; k < NO_CHESTS_SCORE; ++k) {
        const ScoreChest& chest = arrScoreChests[static_cast<std::size_t>(k)];
        if (!HasDrawSettings(chest)) continue;
        // Stops at the first chest out of reach, which relies on thresholds rising along the list.
        // With 100, 200 and 300, a score of 250 gives index 1.
        if (static_cast<float>(nScore) < ScoreChestThreshold(chest, fScoreChestsPercent)) break;
        reached = &chest;
        result.m_nChestIndex = k;
    }
    if (reached == nullptr) return result;
    result.m_arrChestGiftsList = SlotMachine::Extract(&reached->m_pSlotMachineSettings);
    // An empty draw skips the statistics and the save, but the result still carries the index of
    // the chest reached.
    if (result.m_arrChestGiftsList.empty()) return result;
    Statistics::SetProductType(Statistics::EProductType::SCORE_CHEST_COLLECTED);
    result.PreprocessTotalByTypeGifts(true);
    Statistics::OnEventInventoryAll(true);
    PlayerProgressManager::SetSaveOnNextFrame();
    return result;
}

// The level's list goes first, so its entry overrides the economy's for the same object type.
// Either list may be null, and the result points into the caller's list and lives only as long as
// it does.
const IngameDropRewardChest* FindIngameDropRewardChest(
    const std::vector<IngameDropRewardChest>* level,
    const std::vector<IngameDropRewardChest>* economy, int eInteractiveObjectType) {
    for (const auto* list : {level, economy}) {
        if (list == nullptr) continue;
        for (const IngameDropRewardChest& chest : *list) {
            if (chest.m_eInteractiveObjectType == eInteractiveObjectType) return &chest;
        }
    }
    return nullptr;
}

// A reward with a negative bound is logged and skipped, and the rest of the list is kept; zero is
// accepted.
void SafeBox::AddRewardToList(const ItemRandom& reward) {
    if (reward.min < 0 || reward.max < 0) {
        kiln::Log::Error("safe: reward {}..{} of item {} is below zero; left out", reward.min,
                         reward.max, reward.id);
        return;
    }
    rewards_.push_back(reward);
}

}  // namespace nomzo
