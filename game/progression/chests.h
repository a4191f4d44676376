#pragma once
// Chests, the game's random rewards, and the weighted draw that fills them.
//
// Every chest carries its draw settings: a weighted table of how many gifts it
// gives and a weighted table of candidate currencies with amount ranges. The
// draw (`SlotMachine::Extract`) only picks gifts; a result (`ChestBaseResult`)
// grants them and totals them per currency for the reward screens.
//
// The free and epic chests' state lives in the progress record; their
// operations are the progress facade's (`PlayerProgressManager`).
#include <cstdint>
#include <vector>

#include "game/progression/item_simple.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace kiln {
class Random;
}

namespace nomzo {

KILN_ENUM(EChestType, int, NONE = 0, EPIC = 1, FREE = 2, SCORE = 3, INGAME_DROP_REWARD = 4);

// LOCKED_TO_UNLOCKED is a display state of the saga map; the facade answers
// the other four.
KILN_ENUM(EEpicChestState, int, ERROR = -1, LOCKED = 0, LOCKED_TO_UNLOCKED = 1, UNLOCKED = 2,
          OPENED = 3);

KILN_ENUM(ESafeType, int, NONE = 0, SMALL = 1, MEDIUM = 2, LARGE = 3, GIGANTIC = 4, EPIC = 5);

// One candidate of a draw: the amount is drawn from max(start, 1) to that plus
// the offset.
struct SlotMachineItem {
    ECurrencyID m_eType = ECurrencyID::NONE;
    int m_nWeight = 0;
    int m_nAmountStart = 0;
    int m_nAmountOffset = 0;
};
KILN_RECORD(SlotMachineItem, m_eType, m_nWeight, m_nAmountStart, m_nAmountOffset)

struct SlotMachineSettings {
    // A candidate may be drawn again.
    bool m_bUseDuplicate = false;
    // Entry i weighs giving i gifts; entry 0 weighs giving nothing.
    std::vector<int> m_arrNoOfRewardsWeight;
    std::vector<SlotMachineItem> m_arrSlotMachineItems;
};
KILN_RECORD(SlotMachineSettings, m_bUseDuplicate, m_arrNoOfRewardsWeight, m_arrSlotMachineItems)

struct SlotMachineResult {
    ECurrencyID m_eType = ECurrencyID::NONE;
    int m_nAmount = 0;
};
KILN_RECORD(SlotMachineResult, m_eType, m_nAmount)

class SlotMachine {
public:
    // The generator of the reward draws.
    static kiln::Random& Generator();

    // The gifts of one draw, in draw order; never fails, possibly empty.
    // Lives (INGAME_LIFE) are candidates only with bLivesUsable, that is for a
    // drop eaten during play: outside a round no wallet entry can use them.
    // A drawn life comes out as the in-game item LIFE, which the round gives
    // at once and the wallet never holds.
    static std::vector<ItemSimple> Extract(const SlotMachineSettings* pSlotMachineSettings,
                                           bool bLivesUsable = false);
    static std::vector<ItemSimple> Extract(const SlotMachineSettings* pSlotMachineSettings,
                                           bool bLivesUsable, kiln::Random& random);
};

struct ChestBase {
    SlotMachineSettings m_pSlotMachineSettings;
    virtual ~ChestBase() = default;
    virtual EChestType getType() const { return EChestType::NONE; }
};
KILN_RECORD(ChestBase, m_pSlotMachineSettings)

struct EpicChest : ChestBase {
    // Completed levels of the world needed to open it.
    int m_nNoOfItemsToUnlock = 0;
    EChestType getType() const override { return EChestType::EPIC; }
};
KILN_RECORD_DERIVED(EpicChest, ChestBase, m_nNoOfItemsToUnlock)

struct FreeChest : ChestBase {
    // Seconds between two openings.
    double m_fUnlockTimer = 0.0;
    EChestType getType() const override { return EChestType::FREE; }
};
KILN_RECORD_DERIVED(FreeChest, ChestBase, m_fUnlockTimer)

struct ScoreChest : ChestBase {
    // Base score of the threshold, scaled by the level's percent.
    int m_nScore = 0;
    EChestType getType() const override { return EChestType::SCORE; }
};
KILN_RECORD_DERIVED(ScoreChest, ChestBase, m_nScore)

struct IngameDropRewardChest : ChestBase {
    // The EInteractiveObjectType of the maze reward object it belongs to.
    int m_eInteractiveObjectType = -1;
    EChestType getType() const override { return EChestType::INGAME_DROP_REWARD; }
};
KILN_RECORD_DERIVED(IngameDropRewardChest, ChestBase, m_eInteractiveObjectType)

struct ChestBaseResult {
    // The gifts in draw order.
    std::vector<ItemSimple> m_arrChestGiftsList;
    // One entry per item type and id, in order of first appearance.
    std::vector<ItemSimple> m_arrTotalByTypeGiftsList;

    // With bUpdateInventory the gifts go to the wallet first (the two
    // staminas past their cap, every other currency within it); then the
    // totals are rebuilt.
    void PreprocessTotalByTypeGifts(bool bUpdateInventory);
};
KILN_RECORD(ChestBaseResult, m_arrChestGiftsList, m_arrTotalByTypeGiftsList)

struct EpicChestResult : ChestBaseResult {};
KILN_RECORD_DERIVED(EpicChestResult, ChestBaseResult)
struct FreeChestResult : ChestBaseResult {};
KILN_RECORD_DERIVED(FreeChestResult, ChestBaseResult)
struct IngameDropRewardChestResult : ChestBaseResult {};
KILN_RECORD_DERIVED(IngameDropRewardChestResult, ChestBaseResult)

struct ScoreChestResult : ChestBaseResult {
    // The index of the score chest reached; -1 for none.
    int m_nChestIndex = -1;
};
KILN_RECORD_DERIVED(ScoreChestResult, ChestBaseResult, m_nChestIndex)

// Score chests of a saga level: exactly this many, else the level has none.
inline constexpr int NO_CHESTS_SCORE = 3;

// A chest's threshold: base score x percent / 100, in single precision.
float ScoreChestThreshold(const ScoreChest& chest, float fScoreChestsPercent);
// Whether a chest has draw settings to draw from.
bool HasDrawSettings(const ChestBase& chest);

// The reached score chest of a won level: walking the three in order and
// skipping chests without draw settings, each one whose threshold the score
// reaches; the walk stops at the first one not reached. The result is drawn,
// granted and totalled; index -1 and no gifts when none, and no gifts when
// the draw gives none.
ScoreChestResult GetScoreChestGifts(const std::vector<ScoreChest>& arrScoreChests,
                                    float fScoreChestsPercent, std::int64_t nScore);

// The first drop chest of that maze object kind in `level`, else in
// `economy`; null when neither has one.
const IngameDropRewardChest* FindIngameDropRewardChest(
    const std::vector<IngameDropRewardChest>* level,
    const std::vector<IngameDropRewardChest>* economy, int eInteractiveObjectType);

// The epic chest of a world as the progress record keeps it.
struct EpicChestOpened {
    int m_nWorldId = 0;
    bool m_nOpened = false;
};
KILN_RECORD(EpicChestOpened, m_nWorldId, m_nOpened)

// A sized list of reward ranges: the tournament reward tiers.
class SafeBox {
public:
    ESafeType m_eType = ESafeType::NONE;

    // A range below zero (from the backend) is refused and logged: a safe
    // never shows a reward that would take.
    void AddRewardToList(const ItemRandom& reward);
    const std::vector<ItemRandom>& GetRewardList() const { return rewards_; }

private:
    std::vector<ItemRandom> rewards_;
};

}  // namespace nomzo
