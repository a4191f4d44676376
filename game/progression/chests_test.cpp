/*
 * Exercises the reward draw, the chest results that grant and total gifts, and the free, epic and
 * score chest operations. Direct draw tests pass their own seeded generator, so a run repeats
 * exactly. The epic and score tests cannot pass one, so they fix the outcome with a single
 * candidate, a certain count of one and an offset of 0. Wallet effects are read through the
 * fixture's Amount, and the free chest tests install a fake clock before any timer call. Several
 * tests are sequences whose checks depend on the state left by earlier steps, so their statements
 * cannot be reordered freely.
 */
#include "game/progression/chests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "game/core/base/time_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/progression/player_settings_manager.h"
#include "game/progression/testing/rewards_test_fixture.h"
#include "kiln/services/clock.h"
#include "kiln/services/log.h"
#include "kiln/services/random.h"

namespace nomzo {
namespace {

using testing::MakeWorldList;
using testing::RewardsTest;

// The position in `counts` is the number of gifts: {0, 1} asks for exactly one, {0, 0, 1} for
// exactly two.
SlotMachineSettings Settings(std::vector<int> counts, std::vector<SlotMachineItem> items,
                             bool duplicates = false) {
    SlotMachineSettings s;
    s.m_bUseDuplicate = duplicates;
    s.m_arrNoOfRewardsWeight = std::move(counts);
    s.m_arrSlotMachineItems = std::move(items);
    return s;
}

// An offset of 0 pins the amount to `start`, which lets the wallet checks compare exact numbers.
SlotMachineItem Candidate(ECurrencyID id, int weight, int start, int offset) {
    return {id, weight, start, offset};
}

class ChestsTest : public RewardsTest {};

TEST_F(ChestsTest, TheGiftCountFollowsItsWeights) {
    // [3, 0, 1]: no gift three times in four, two gifts otherwise, never one.
    const SlotMachineSettings s =
        Settings({3, 0, 1}, {Candidate(ECurrencyID::TOKEN, 1, 1, 0)}, true);
    // The single candidate can fill a count of two because duplicates are on; without them the
    // draw would give one gift and the check in the loop would fail.
    kiln::Random random(11);
    int none = 0, two = 0;
    for (int i = 0; i < 400; ++i) {
        const std::size_t n = SlotMachine::Extract(&s, false, random).size();
        ASSERT_TRUE(n == 0 || n == 2) << n;
        (n == 0 ? none : two) += 1;
    }
    // The weights predict about 300 empty draws and 100 double ones out of 400. The bounds leave
    // wide room around that, and the fixed seed keeps the result the same from run to run.
    EXPECT_GT(none, 250);
    EXPECT_GT(two, 60);

    // Weights that sum to nothing draw no number at all.
    const SlotMachineSettings empty = Settings({0, 0, 0}, {Candidate(ECurrencyID::TOKEN, 1, 1, 0)});
    // An unchanged state shows that no number was consumed, so a chest with zero weights does not
    // shift the later draws of a shared generator.
    const std::uint64_t before = random.State();
    EXPECT_TRUE(SlotMachine::Extract(&empty, false, random).empty());
    EXPECT_EQ(random.State(), before);
    EXPECT_TRUE(SlotMachine::Extract(nullptr, false, random).empty());
}

TEST_F(ChestsTest, TheSameSeedDrawsTheSameGifts) {
    const SlotMachineSettings s =
        Settings({1, 2, 3},
                 {Candidate(ECurrencyID::TOKEN, 2, 1, 9), Candidate(ECurrencyID::QUARTERS, 3, 2, 4),
                  Candidate(ECurrencyID::STAMINA_SAGA, 1, 1, 1)});
    // The generators are not reseeded between rounds. A draw that consumed a different quantity of
    // numbers on one side would therefore show up as a mismatch in a later round.
    kiln::Random a(99), b(99);
    for (int i = 0; i < 20; ++i) {
        const auto first = SlotMachine::Extract(&s, false, a);
        const auto second = SlotMachine::Extract(&s, false, b);
        // Stops the test on a mismatch, because the loop below indexes `second` by the size of
        // `first`.
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t k = 0; k < first.size(); ++k) {
            EXPECT_EQ(first[k].id, second[k].id);
            EXPECT_EQ(first[k].amount, second[k].amount);
        }
    }
}

TEST_F(ChestsTest, CandidatesAreFilteredAndAmountsKeepTheirRange) {
    kiln::Random random(5);
    // A start below 1 is raised to 1: amounts 1 to 3.
    const SlotMachineSettings token = Settings({0, 1}, {Candidate(ECurrencyID::TOKEN, 5, 0, 2)});
    // Comparing the whole set checks both ends at once: 200 draws must produce each of 1, 2 and 3,
    // and neither 0 nor 4.
    std::set<int> amounts;
    for (int i = 0; i < 200; ++i) {
        const auto gifts = SlotMachine::Extract(&token, false, random);
        ASSERT_EQ(gifts.size(), 1u);
        EXPECT_EQ(gifts[0].type, EItemType::CURRENCY);
        EXPECT_EQ(gifts[0].id, static_cast<int>(ECurrencyID::TOKEN));
        amounts.insert(gifts[0].amount);
    }
    EXPECT_EQ(amounts, (std::set<int>{1, 2, 3}));

    // Each row is the sole candidate of a draw that asks for one gift, so an empty result means
    // the candidate was filtered out and not merely passed over for another.
    struct Case {
        SlotMachineItem item;
        bool lives;
        bool drawn;
    };
    const Case cases[] = {
        {Candidate(ECurrencyID::QUARTERS, 5, -1, 1), false, false},        // start + offset is 0
        {Candidate(ECurrencyID::QUARTERS, 0, 1, 1), false, false},         // no weight
        {Candidate(ECurrencyID::QUARTERS, 5, 1, -1), false, false},        // negative offset
        {Candidate(ECurrencyID::MAGIC_DUST_ZEUS, 5, 1, 0), false, false},  // hat locked
        {Candidate(ECurrencyID::REWARDED_AD_TOURNAMENT, 5, 1, 0), false, false},
        {Candidate(ECurrencyID::NO_ADS, 5, 1, 0), false, false},
        {Candidate(ECurrencyID::INGAME_LIFE, 5, 1, 0), false, false},  // outside play
        {Candidate(ECurrencyID::INGAME_LIFE, 5, 1, 0), true, true},
    };
    for (const Case& c : cases) {
        // Names the row's currency in a failure message; the two INGAME_LIFE rows share the value
        // and differ in `lives`.
        SCOPED_TRACE(static_cast<int>(c.item.m_eType));
        const SlotMachineSettings s = Settings({0, 1}, {c.item});
        EXPECT_EQ(SlotMachine::Extract(&s, c.lives, random).size(), c.drawn ? 1u : 0u);
    }

    // A drawn life is the in-round item, never a wallet entry.
    const SlotMachineSettings life =
        Settings({0, 1}, {Candidate(ECurrencyID::INGAME_LIFE, 1, 1, 0)});
    const auto gifts = SlotMachine::Extract(&life, true, random);
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0].type, EItemType::INGAME_ITEM);
    EXPECT_EQ(gifts[0].id, static_cast<int>(EIngameItemID::LIFE));

    // The fuel of an unlocked hat is a candidate.
    PlayerProgressManager::UnlockHat(EHatType::HAT_ZEUS);
    // The unlock must stay below the case table, where the same candidate is expected to be
    // refused while the hat is locked.
    const SlotMachineSettings fuel =
        Settings({0, 1}, {Candidate(ECurrencyID::MAGIC_DUST_ZEUS, 5, 1, 0)});
    EXPECT_EQ(SlotMachine::Extract(&fuel, false, random).size(), 1u);
}

TEST_F(ChestsTest, DuplicatesDecideWhetherOneCandidateFillsSeveralGifts) {
    kiln::Random random(3);
    const SlotMachineItem quarters = Candidate(ECurrencyID::QUARTERS, 1, 2, 0);
    const SlotMachineSettings once = Settings({0, 0, 1}, {quarters}, false);
    // Two gifts are asked for but one candidate exists, so the draw falls short instead of failing
    // or repeating it.
    EXPECT_EQ(SlotMachine::Extract(&once, false, random).size(), 1u);

    ChestBaseResult result;
    const SlotMachineSettings twice = Settings({0, 0, 1}, {quarters}, true);
    result.m_arrChestGiftsList = SlotMachine::Extract(&twice, false, random);
    ASSERT_EQ(result.m_arrChestGiftsList.size(), 2u);
    // Passing false rebuilds the totals without touching the wallet: two gifts of 2 merge into one
    // entry of 4.
    result.PreprocessTotalByTypeGifts(false);
    ASSERT_EQ(result.m_arrTotalByTypeGiftsList.size(), 1u);
    EXPECT_EQ(result.m_arrTotalByTypeGiftsList[0].amount, 4);
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 0) << "totals alone grant nothing";
}

TEST_F(ChestsTest, GrantsIgnoreTheCapOnlyForTheStaminas) {
    // The stamina takes its gift in full, 5 + 3 = 8, while the quarters stay at 10. This relies on
    // the fixture's maximums: with a stamina maximum of 8 or more, the first check would pass
    // without testing the cap.
    SetAmount(ECurrencyID::STAMINA_SAGA, 5);
    SetAmount(ECurrencyID::QUARTERS, 10);
    ChestBaseResult result;
    result.m_arrChestGiftsList = {{EItemType::CURRENCY, 1, 3}, {EItemType::CURRENCY, 7, 3}};
    result.PreprocessTotalByTypeGifts(true);
    EXPECT_EQ(Amount(ECurrencyID::STAMINA_SAGA), 8);
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 10);
}

TEST_F(ChestsTest, TheFreeChestOpensCountsDownAndReopens) {
    auto texts = std::make_shared<TextsData>();
    texts->TIMER_H_M.m_sValue = "$H$h $M$m";
    texts->TIMER_M_S.m_sValue = "$M$m $S$s";
    GlobalTextsManager::SetText(texts);
    kiln::FakeUtcClock clock(std::int64_t{1'800'000'000'000});

    // Only players of the hats segment who own a hat have one.
    EXPECT_FALSE(PlayerProgressManager::IsFreeChestAvailable());
    PlayerSettingsManager::Data().m_eSegment = 0;
    PlayerSettingsManager::Data().m_bIsHats = true;
    // The segment and the hats flag are not enough by themselves; the answer changes once a hat is
    // owned.
    EXPECT_FALSE(PlayerProgressManager::IsFreeChestAvailable());
    PlayerProgressManager::UnlockHat(EHatType::HAT_PIRATE);
    EXPECT_TRUE(PlayerProgressManager::IsFreeChestAvailable());

    // A new record opens after its first tick.
    PlayerProgressManager::UpdateFreeChestTimer(TimeManager::UtcTime());
    ASSERT_TRUE(PlayerProgressManager::IsFreeChestUnlocked());
    EXPECT_EQ(PlayerProgressManager::GetFreeChestTimer(), "");

    // Opening does several things at once, checked below: it grants the gifts, asks for a save and
    // closes the chest again.
    const FreeChestResult gifts = PlayerProgressManager::GetFreeChestGifts();
    ASSERT_EQ(gifts.m_arrTotalByTypeGiftsList.size(), 1u);
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 2);
    EXPECT_TRUE(PlayerProgressManager::IsSaveDue());
    EXPECT_FALSE(PlayerProgressManager::IsFreeChestUnlocked());
    EXPECT_TRUE(PlayerProgressManager::GetFreeChestGifts().m_arrChestGiftsList.empty())
        << "a closed chest gives nothing";

    // The record's stamp of the opening; the moments below are offsets from it, not from the fake
    // clock.
    const double opened = Progress().m_fFreeChestLastRechargeUtcTime;
    struct Case {
        double after;
        const char* text;
    };
    // The wait is 7200 seconds. After 1 second 7199 remain, shown in hours and minutes; after 3601
    // the remaining 3599 switch to minutes and seconds. At 7199.5 the last half second shows as
    // zero, still a text and not the empty string of an open chest.
    for (const Case c : {Case{1.0, "01h 59m"}, Case{3601.0, "59m 59s"}, Case{7199.5, "00m 00s"}}) {
        PlayerProgressManager::UpdateFreeChestTimer(opened + c.after);
        EXPECT_EQ(PlayerProgressManager::GetFreeChestTimer(), c.text) << c.after;
    }
    // A clock set back restarts the wait from the new now.
    PlayerProgressManager::UpdateFreeChestTimer(opened - 500.0);
    EXPECT_EQ(Progress().m_fFreeChestLastRechargeUtcTime, opened - 500.0);
    // The wait is counted from the moved stamp, so the chest opens 6700 seconds after the original
    // opening. Had the old stamp stayed, 500 seconds would still remain here.
    PlayerProgressManager::UpdateFreeChestTimer(opened - 500.0 + 7200.0);
    EXPECT_TRUE(PlayerProgressManager::IsFreeChestUnlocked());
}

TEST_F(ChestsTest, ANewRecordsFreeChestTicksOnTheFirstFrameAfterTheEconomyComesUp) {
    kiln::FakeUtcClock clock(std::int64_t{1'800'000'000'000});
    // The progress loads before the economy's data is registered, as the
    // splash does.
    PlayerProgressManager::ResetForTests();
    const auto economy = registry_->pEconomySettingsData;
    registry_->pEconomySettingsData = nullptr;
    PlayerProgressManager::LoadRMS();
    // A frame without economy data must not use up the first tick, otherwise the later frame at
    // the same fake time would leave the chest closed.
    PlayerProgressManager::FrameWork();
    registry_->pEconomySettingsData = economy;
    EXPECT_FALSE(PlayerProgressManager::IsFreeChestUnlocked()) << "no tick yet";
    // The same second of wall time: the clock's first tick is still due.
    PlayerProgressManager::FrameWork();
    EXPECT_TRUE(PlayerProgressManager::IsFreeChestUnlocked());
}

TEST_F(ChestsTest, AnEpicChestUnlocksWithItsWorldAndOpensOnce) {
    // A negative world id is answered with ERROR and null.
    EXPECT_EQ(PlayerProgressManager::GetEpicChestState(-1), EEpicChestState::ERROR);
    EXPECT_EQ(PlayerProgressManager::GetEpicChestOpened(-1), nullptr);

    SagaManager& saga = SagaManager::Instance();
    WorldListData worlds = MakeWorldList({3, 3});
    // A reference into the list, so no world may be added while it is in use. World 1 keeps the
    // default target of 0, which a later check uses.
    EpicChest& chest = worlds.m_arrWorldEntityList[0].m_pEpicChest;
    chest.m_nNoOfItemsToUnlock = 2;
    chest.m_pSlotMachineSettings =
        Settings({0, 1}, {Candidate(ECurrencyID::STAMINA_SAGA, 1, 4, 0)});
    WorldListData::SetForTests(&worlds);

    // A world whose target is 0 is unlocked at once.
    EXPECT_EQ(PlayerProgressManager::GetEpicChestState(1), EEpicChestState::UNLOCKED);

    EXPECT_EQ(PlayerProgressManager::GetEpicChestState(0), EEpicChestState::LOCKED);
    // Trying to open a locked chest gives nothing and does not mark it opened; the state still
    // reaches UNLOCKED below.
    EXPECT_TRUE(PlayerProgressManager::GetEpicChestGifts(0).m_arrChestGiftsList.empty());
    saga.GetSagaMazeRMS(0, 0)->m_arrGameObjectivesCompleted = {1};
    // A level record with an objective value of 0 does not count, so progress is 1. Setting it to
    // 1 makes two completed levels and meets the target, although level 1 between them was never
    // played.
    saga.GetSagaMazeRMS(0, 2)->m_arrGameObjectivesCompleted = {0};
    EXPECT_EQ(PlayerProgressManager::GetEpicChestProgress(0), 1);
    saga.GetSagaMazeRMS(0, 2)->m_arrGameObjectivesCompleted = {1};
    EXPECT_EQ(PlayerProgressManager::GetEpicChestState(0), EEpicChestState::UNLOCKED);

    const EpicChestResult result = PlayerProgressManager::GetEpicChestGifts(0);
    ASSERT_EQ(result.m_arrChestGiftsList.size(), 1u);
    EXPECT_EQ(Amount(ECurrencyID::STAMINA_SAGA), 4);
    EXPECT_EQ(PlayerProgressManager::GetEpicChestState(0), EEpicChestState::OPENED);
    // A second opening must grant nothing. Stamina grants ignore the cap, so a repeated gift would
    // show as 8 in the next check.
    EXPECT_TRUE(PlayerProgressManager::GetEpicChestGifts(0).m_arrChestGiftsList.empty());
    EXPECT_EQ(Amount(ECurrencyID::STAMINA_SAGA), 4);
}

TEST_F(ChestsTest, TheHighestReachedScoreChestIsDrawn) {
    std::vector<ScoreChest> chests(3);
    // Chest k gives k + 1 quarters, so the wallet tells which one was drawn. A score of 1000
    // reaches 500 and 750 but not 1500: index 1 and 2 quarters. If the lower chest were granted
    // too, the wallet would hold 3.
    const int bases[] = {1000, 1500, 3000};
    for (int k = 0; k < 3; ++k) {
        chests[static_cast<std::size_t>(k)].m_nScore = bases[k];
        chests[static_cast<std::size_t>(k)].m_pSlotMachineSettings =
            Settings({0, 1}, {Candidate(ECurrencyID::QUARTERS, 1, k + 1, 0)});
    }
    struct Case {
        std::int64_t score;
        int index;
    };
    // Thresholds at 50 %: 500, 750, 1500.
    for (const Case c : {Case{400, -1}, Case{500, 0}, Case{1000, 1}, Case{2000, 2}}) {
        SCOPED_TRACE(c.score);
        // The wallet carries over between rows, so it is emptied to make the amount belong to this
        // row.
        SetAmount(ECurrencyID::QUARTERS, 0);
        const ScoreChestResult r = GetScoreChestGifts(chests, 50.0f, c.score);
        EXPECT_EQ(r.m_nChestIndex, c.index);
        EXPECT_EQ(Amount(ECurrencyID::QUARTERS), c.index + 1);
    }
    // The score of 5000 would reach both remaining chests, so -1 here comes from the list's size.
    chests.pop_back();
    EXPECT_EQ(GetScoreChestGifts(chests, 50.0f, 5000).m_nChestIndex, -1) << "not three chests";
}

TEST_F(ChestsTest, ADropChestComesFromTheLevelBeforeTheEconomy) {
    IngameDropRewardChest level, economy, other;
    level.m_eInteractiveObjectType = 41;
    economy.m_eInteractiveObjectType = 41;
    other.m_eInteractiveObjectType = 35;
    // The lists hold copies, so the returned pointers are compared with the list elements and not
    // with the locals above. The match in `economyList` sits second to show that the search goes
    // past another kind.
    const std::vector<IngameDropRewardChest> levelList{level}, economyList{other, economy};
    EXPECT_EQ(FindIngameDropRewardChest(&levelList, &economyList, 41), &levelList[0]);
    EXPECT_EQ(FindIngameDropRewardChest(nullptr, &economyList, 41), &economyList[1]);
    EXPECT_EQ(FindIngameDropRewardChest(&levelList, &economyList, 36), nullptr);
}

TEST_F(ChestsTest, ASafeLeavesOutRangesBelowZero) {
    SafeBox safe;
    ItemRandom good, bad;
    good.type = bad.type = EItemType::CURRENCY;
    good.id = bad.id = static_cast<int>(ECurrencyID::TOKEN);
    good.min = 5;
    good.max = 9;
    // One bound below zero is enough for refusal: a range from -10 to 2 could still take, whatever
    // its maximum.
    bad.min = -10;
    bad.max = 2;
    safe.AddRewardToList(good);
    {
        // The capture is scoped to the refused call, so the count of one belongs to it alone.
        kiln::Log::Capture log(kiln::LogLevel::Error);
        safe.AddRewardToList(bad);
        EXPECT_EQ(log.Sink().Count(kiln::LogLevel::Error), 1u);
    }
    ASSERT_EQ(safe.GetRewardList().size(), 1u);
    EXPECT_EQ(safe.GetRewardList()[0].max, 9);
}

}  // namespace
}  // namespace nomzo
