/*
 * Drives the static progress facade through whole starts of the game: a test plants or loads save
 * files, brings up the economy, runs frame work by hand, then compares the record in memory with
 * what a fresh read of the disk gives. Since the facade, the economy and the statistics front keep
 * state outside the fixture, a restart is played by resetting them while the files stay. The order
 * of LoadRMS, StartEconomy and the reset calls is therefore part of what is tested. Expected
 * numbers come from the small rule set built in the fixture's constructor. One group needs no
 * fixture and checks the older statistics keys on a bare record.
 */
#include "game/progression/player_progress_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/data/editor_data_asset.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/core/texts/texts_data.h"
#include "game/online/online_bundle_bridge.h"
#include "game/progression/hats_globals_data.h"
#include "game/progression/testing/progress_test_fixture.h"

namespace nomzo {
namespace {

class PlayerProgressManagerTest : public testing_support::ProgressTest {
protected:
    // Builds the local rules the expected amounts rest on. After the id, Rules takes the limit,
    // the seconds between regeneration steps, the amount per step and the initial value: stamina
    // holds at most 5 and gains 1 each 300 seconds, pirate dust holds 20 and starts at 3.
    PlayerProgressManagerTest() {
        // Id i lands at index i - 1, and the two replacements below write over slots of this list.
        // A replacement has to hit the slot of its own id, or one currency would have two rules
        // and another none.
        for (int i = 1; i < static_cast<int>(ECurrencyID::COUNT); ++i) {
            local_.currencies.push_back(Rules(static_cast<ECurrencyID>(i), 10));
        }
        local_.currencies[0] = Rules(ECurrencyID::STAMINA_SAGA, 5, 300, 1);
        local_.currencies[2] = Rules(ECurrencyID::MAGIC_DUST_PIRATE, 20, 0, 0, 3);
        hats_.m_arrHatDataList.push_back({});
        hats_.m_arrHatDataList.back().m_eHatType = EHatType::HAT_PIRATE;
        hats_.m_arrHatDataList.back().m_eCurrencyId = ECurrencyID::MAGIC_DUST_PIRATE;
        // Hands out the address of a member, so the destructor has to take it back before hats_ is
        // gone; otherwise the next test could read a dead object.
        HatsGlobalsData::SetForTests(&hats_);
    }
    ~PlayerProgressManagerTest() override { HatsGlobalsData::SetForTests(nullptr); }

    // The registry of the main scene, holding only the initial wallet.
    void StartRegistry(const std::string& initialWallet) {
        // The ASSERT below leaves just this helper when the wallet text does not parse. The
        // calling test goes on, with the failure recorded, and no initial wallet set.
        auto* registry = kiln::GameObject::Create("data")->AddComponent<GlobalDataManager>();
        auto wallet = ParseEditorData("PlayerInitialWalletData", initialWallet, "test");
        ASSERT_TRUE(wallet) << wallet.error().Describe();
        registry->pPlayerInitialWalletData = *wallet;
    }

    // A save written as an earlier run (or another version of the game)
    // would have left it.
    void WriteSave(int version, const std::string& id) {
        // The 99 tokens and the forced-update text are markers: a test sees from them whether the
        // record was kept or started afresh, while the id is expected to survive both.
        RMSPlayerProgressData record;
        record.VER = version;
        record.m_sRMSForceUpdate = "2.0";
        record.m_pPlayerInfoRMSData.id = id;
        record.m_pPlayerInfoRMSData.GetCurrency(ECurrencyID::TOKEN).amount = 99;
        // The text has to be enciphered under the same security type the progress file uses, or
        // the load would treat it as a damaged save instead of reaching the version check.
        ASSERT_TRUE(kiln::Files::WriteText(DataFile("playerProgress.qzh"),
                                           RMSEnvelope::Encode(kiln::WriteRecord(record), true,
                                                               ESecurityType::PLAYER_PROGRESS_SAVE)
                                               .value()));
    }

    // The progress file as the next start would read it.
    RMSPlayerProgressData OnDisk() {
        // Reads through a separate file object, so a change that is only in the manager's memory
        // does not show here. The empty record returned on failure lets the caller's checks fail
        // one by one rather than dereference null.
        RMSPlayerProgress file;
        file.Load(false);
        EXPECT_NE(file.pRMSData, nullptr);
        return file.pRMSData ? *file.pRMSData : RMSPlayerProgressData{};
    }

    static int Amount(ECurrencyID id) {
        return PlayerProgressManager::GetCurrencyInventoryAmount(id);
    }

    HatsGlobalsData hats_;
};

// Pins what ties the game to saves already on players' devices. With another file name the old
// save is simply not found and a fresh record takes its place; with another version number the
// stored record is dropped except for its id.
TEST_F(PlayerProgressManagerTest, FilesFollowTheirTable) {
    EXPECT_EQ(RMSPlayerProgress::kInfo.fileName, "playerProgress.qzh");
    EXPECT_EQ(RMSPlayerProgress().getCurrentVersion(), 3);
    EXPECT_EQ(RMSPlayerProgress().getSecurityType(), ESecurityType::PLAYER_PROGRESS_SAVE);
    EXPECT_EQ(RMSEconomy::kInfo.fileName, "economy.qzh");
    EXPECT_EQ(RMSEconomy().getSecurityType(), ESecurityType::PLAYER_PROGRESS_SAVE);
    EXPECT_EQ(RMSSettings::kInfo.fileName, "settings.qzh");
    EXPECT_EQ(RMSSettings().getSecurityType(), ESecurityType::DEFAULT);
}

TEST_F(PlayerProgressManagerTest, FirstStartWritesBothFilesWithTheInitialWallets) {
    StartRegistry(R"({"m_arrHatsInventory": [{"m_eHatType": 1, "m_nHatLevelUnlocked": 0}]})");
    // The splash loads the progress before the main scene brings the economy.
    PlayerProgressManager::LoadRMS();
    // The save exists before any economy does, with the initial wallet's flag still false. That
    // flag is what lets the economy's later creation apply the wallet, so it must not be set by
    // the load alone.
    EXPECT_TRUE(Exists("playerProgress.qzh"));
    EXPECT_FALSE(PlayerProgressManager::Data()->m_bLoadedInitialWalletFromLocal);
    StartEconomy();
    EXPECT_TRUE(Exists("economy.qzh"));
    PlayerProgressManager::FrameWork();

    const RMSPlayerProgressData saved = OnDisk();
    ASSERT_EQ(saved.m_pPlayerInfoRMSData.currencies.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const CurrencyInventory& c = saved.m_pPlayerInfoRMSData.currencies[i];
        EXPECT_EQ(static_cast<int>(c.id), i + 1);
        // The pirate hat came unlocked, with its first fuel; a regenerating
        // currency of a new wallet is full from the first frame on.
        const int expected = c.id == ECurrencyID::MAGIC_DUST_PIRATE ? 3
                             : c.id == ECurrencyID::STAMINA_SAGA    ? 5
                                                                    : 0;
        // The 3 is the initial value in the pirate dust rules, reached because hats_ ties that
        // currency to the pirate hat; the 5 is the stamina limit. The other eight currencies have
        // an initial value of 0.
        EXPECT_EQ(c.amount, expected);
    }
    EXPECT_TRUE(saved.m_bLoadedInitialWalletFromLocal);
    ASSERT_EQ(saved.m_arrHatsInventory.size(), 4u);
    // Level 0 already means unlocked and -1 means locked, so the hat given by the initial wallet
    // stands at 0 while the other three stay at -1.
    EXPECT_EQ(saved.m_arrHatsInventory[0].m_nHatLevelUnlocked, 0);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(saved.m_arrHatsInventory[i].m_nHatLevelUnlocked, -1);
    // A fresh record has no tutorial counters, so this single entry was added in the course of the
    // start.
    ASSERT_EQ(saved.m_arrTutorialEntityProgress.size(), 1u);
    EXPECT_EQ(saved.m_arrTutorialEntityProgress[0].m_eType,
              ETutorialType::SAGA_GATE_LAST_LEVEL_CLEARED_AND_NOT_ENOUGH_PIZZA_HINT);
    EXPECT_EQ(saved.m_arrTutorialEntityProgress[0].m_nCount, 1);

    // The economy file holds the shipped rules.
    RMSEconomy economy;
    economy.Load(false);
    ASSERT_NE(economy.pRMSData, nullptr);
    EXPECT_EQ(economy.pRMSData->m_arrCurrencySettings.size(), 10u);

    // A second start applies nothing again.
    ResetManagers();
    // The economy needs the local rules again before it is started for the second run. Were the
    // wallet's first fuel granted once more, the amount would be 6 instead of 3.
    EconomyManager::SetItemsSettingsDataLocalUsed(&local_);
    StartEconomy();
    EXPECT_EQ(Amount(ECurrencyID::MAGIC_DUST_PIRATE), 3);
}

// Covers a kill between paying for a round and saving it. Starting from 5 quarters, the first pass
// pays 1 and gets it back at the next start (5, 4, 5); the second pass finds its round in the save
// and the price stays paid (5, 4, 4).
TEST_F(PlayerProgressManagerTest, AStartPaidForARoundThatNeverBeganIsGivenBackOnce) {
    StartRegistry("{}");
    PlayerProgressManager::LoadRMS();
    StartEconomy();
    PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::QUARTERS, 5, true);
    for (const bool began : {false, true}) {
        SCOPED_TRACE(began ? "the round reached its save" : "killed before the round's save");
        const int held = Amount(ECurrencyID::QUARTERS);
        // The returned amount is signed like any wallet change, so a price of 1 taken gives -1; 0
        // would mean that the wallet could not pay.
        ASSERT_EQ(PlayerProgressManager::PayForRoundStart(ECurrencyID::QUARTERS, 1), -1);
        // This run's payment waits for its own round.
        PlayerProgressManager::SettleStartPaymentOfLastRun(false);
        EXPECT_EQ(Amount(ECurrencyID::QUARTERS), held - 1);
        // Writes the reduced wallet and the pending payment together, which is the state a kill
        // leaves behind. Without this the next start would have no payment to settle.
        PlayerProgressManager::SaveRMS();

        // The next start, as the kill left the saves; asked twice, it pays once.
        ResetManagers();
        EconomyManager::SetItemsSettingsDataLocalUsed(&local_);
        PlayerProgressManager::LoadRMS();
        StartEconomy();
        PlayerProgressManager::SettleStartPaymentOfLastRun(began);
        PlayerProgressManager::SettleStartPaymentOfLastRun(began);
        const int expected = began ? held - 1 : held;
        EXPECT_EQ(Amount(ECurrencyID::QUARTERS), expected);
        // Settling writes at once, without a frame in between, and the payment is cleared whether
        // it was kept or given back. A payment left on disk could be returned again at a later
        // start.
        EXPECT_EQ(OnDisk().startPaymentCurrency_, -1);
        EXPECT_EQ(OnDisk().m_pPlayerInfoRMSData.GetCurrency(ECurrencyID::QUARTERS).amount,
                  expected);
    }
}

// Tries an older version, a newer one and the unset one against the current 3, as a downgrade has
// to start afresh just like an upgrade.
TEST_F(PlayerProgressManagerTest, AnotherVersionStartsAfreshButKeepsOnlyTheId) {
    struct Case {
        int storedVersion;
        const char* keptForceUpdate;
    };
    // The unset version counts as the current one; any other starts afresh.
    for (const Case c : {Case{2, ""}, Case{4, ""}, Case{RMSBaseData::VER_NULL, "2.0"}}) {
        SCOPED_TRACE(c.storedVersion);
        PlayerProgressManager::ResetForTests();
        WriteSave(c.storedVersion, "p-77");
        PlayerProgressManager::LoadRMS();
        const RMSPlayerProgressData& record = *PlayerProgressManager::Data();
        EXPECT_EQ(record.VER, 3);
        EXPECT_EQ(record.m_pPlayerInfoRMSData.id, "p-77");
        // The id must also reach the online bridge during the load, not just sit in the record,
        // since the bridge is asked for the player's id on its own.
        EXPECT_EQ(TheGameOnlineBundleBridge().PlayerBackendId(), "p-77");
        EXPECT_EQ(record.m_sRMSForceUpdate, c.keptForceUpdate);
        const bool kept = c.storedVersion == RMSBaseData::VER_NULL;
        EXPECT_EQ(Amount(ECurrencyID::TOKEN), kept ? 99 : 0);
    }
    // A record kept (here the unset version) that lacks hats or wallet
    // entries gets them, locked and at 0; a version change starts afresh
    // with them anyway.
    EXPECT_EQ(PlayerProgressManager::Data()->m_pPlayerInfoRMSData.currencies.size(), 10u);
    // The checks after the loop look at the record of its last case, the one that was kept, so the
    // unset version must stay last. Its save was written without hats, which makes all four of
    // them additions of the load.
    ASSERT_EQ(PlayerProgressManager::Data()->m_arrHatsInventory.size(), 4u);
    EXPECT_EQ(PlayerProgressManager::Data()->m_arrHatsInventory[3].m_nHatLevelUnlocked, -1);
}

// A progress save the game wrote while the analytics record had its earlier
// keys (one count for every game played): read into today's record once,
// with the count kept as a row of no game, and written back under today's
// keys only, so the next start reads the same counts and nothing twice.
TEST_F(PlayerProgressManagerTest, AnEarlierAnalyticsRecordIsTakenOnceUnderTodaysKeys) {
    const std::string earlier =
        testing_support::FixtureSave("playerProgress_earlier_statistics.qzh");
    ASSERT_FALSE(earlier.empty());
    auto development = testing_support::DevelopmentSettings();
    ASSERT_TRUE(development) << development.error().Describe();
    settings_.reset();
    settings_.emplace(std::move(*development));
    ASSERT_TRUE(kiln::Files::WriteText(DataFile("playerProgress.qzh"), earlier));
    // The statistics front is static and the load fills it. Counts left by an earlier test in the
    // same process have to go first, or they would mix with those of the fixture save.
    Statistics::ResetForTests();

    // Lists what the older save must turn into. The total of 9 games cannot be told apart by mode,
    // so it sits in one row with game id -1. Comparing 41.5 exactly is fine, as binary floating
    // point holds it without rounding.
    const auto expectTaken = [](const StatisticsUtilsRMSData& s) {
        EXPECT_EQ(s.game_mode, 2);
        EXPECT_EQ(s.game_id, 7);
        EXPECT_EQ(s.last_level_id, 12);
        EXPECT_EQ(s.start_stage_id, 1);
        EXPECT_EQ(s.stage_id, 3);
        EXPECT_EQ(s.gameDuration, 41.5f);
        EXPECT_EQ(s.fruitsShowed, 4);
        EXPECT_EQ(s.bonusFruitsShowed, 1);
        ASSERT_EQ(s.arrStatisticsPlayedNo.size(), 1u);
        EXPECT_EQ(s.arrStatisticsPlayedNo[0].game_mode, 0);
        EXPECT_EQ(s.arrStatisticsPlayedNo[0].game_id, -1);
        EXPECT_EQ(s.arrStatisticsPlayedNo[0].start_stage_id, 0);
        EXPECT_EQ(s.arrStatisticsPlayedNo[0].played_no, 9);
    };
    PlayerProgressManager::LoadRMS();
    // The rest of the record reads as it always did.
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 40);
    EXPECT_EQ(PlayerProgressManager::Data()->m_nLocalClassicStageLastCompleted_easy, 2);
    expectTaken(Statistics::pStatisticsUtilsRMSData);

    // A new game counts in a row of its own; the save holds today's keys.
    Statistics::SetStartStageInfos(1, 0, 0, 0, false);
    PlayerProgressManager::SaveRMS();
    // Key names are checked on the JSON form of the record, because the struct's fields alone do
    // not show which keys are written.
    const nlohmann::json stored =
        nlohmann::json::parse(kiln::WriteRecord(OnDisk()))["m_pStatisticsUtilsRMSData"];
    EXPECT_FALSE(stored.contains("gamesPlayed"));
    EXPECT_FALSE(stored.contains("fruitsShown"));
    ASSERT_EQ(stored["arrStatisticsPlayedNo"].size(), 2u);
    EXPECT_EQ(stored["arrStatisticsPlayedNo"][0]["played_no"], 9);
    EXPECT_EQ(stored["arrStatisticsPlayedNo"][1]["played_no"], 1);

    // Read again, nothing is taken a second time.
    PlayerProgressManager::ResetForTests();
    Statistics::ResetForTests();
    PlayerProgressManager::LoadRMS();
    // Taking the older count twice would show as an additional row or a changed one; two rows and
    // mode 1 mean that the state saved last was read back as it was.
    EXPECT_EQ(Statistics::pStatisticsUtilsRMSData.arrStatisticsPlayedNo.size(), 2u);
    EXPECT_EQ(Statistics::pStatisticsUtilsRMSData.game_mode, 1);
    Statistics::ResetForTests();
}

// A record is taken only when none of today's own keys is present and at least one older value is
// usable. The return value tells the two outcomes apart, and a refused record must be left at its
// defaults.
TEST(StatisticsEarlierKeysTest, OnlyARecordWithoutTodaysKeysIsTakenAndBadValuesAreLeftOut) {
    struct Case {
        const char* stored;
        bool taken;
        int gameId, played;
    };
    // 4294967296 is 2 to the power of 32: cut to 32 bits it would pass as game id 0, so the
    // expected -1 proves a range check. That case still counts as taken because its stage is
    // usable, while a play count of 0 adds no row.
    const Case cases[] = {
        {R"({"gameId": 4, "gamesPlayed": 3})", true, 4, 3},
        // "gameDuration" is a key of both records.
        {R"({"gameDuration": 3.0, "gamesPlayed": 2})", true, -1, 2},
        // Written after the change (today's keys) or not a record: nothing.
        {R"({"gameId": 4, "game_id": 5, "gamesPlayed": 3})", false, -1, 0},
        {R"([1])", false, -1, 0},
        {R"({})", false, -1, 0},
        // Values of the wrong kind or out of range are left out.
        {R"({"gameId": "4", "gamesPlayed": -2})", false, -1, 0},
        {R"({"gameId": 4294967296, "gamesPlayed": 0, "stage": 2})", true, -1, 0},
        {R"({"gameDuration": -1.0, "fruitsShown": 1.5})", false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StatisticsUtilsRMSData record;
        // In the case holding both gameId 4 and game_id 5, neither value may arrive through this
        // call: the mere presence of a present-day key stops it, and reading that key is the
        // ordinary record reader's work.
        EXPECT_EQ(record.TakeEarlierKeys(nlohmann::json::parse(c.stored)), c.taken);
        EXPECT_EQ(record.game_id, c.gameId);
        EXPECT_EQ(
            record.arrStatisticsPlayedNo.empty() ? 0 : record.arrStatisticsPlayedNo[0].played_no,
            c.played);
    }
}

TEST_F(PlayerProgressManagerTest, DamagedSaveIsSetAsideAndReplaced) {
    // The leading 1 is what an enciphered save begins with, so this text is taken for one and
    // fails only when it is deciphered.
    ASSERT_TRUE(kiln::Files::WriteText(DataFile("playerProgress.qzh"), "1not-a-cipher-text"));
    PlayerProgressManager::LoadRMS();
    // The damaged text must survive unchanged under the .bad name, since the fresh record is
    // written over the original one. The id "0" below is that of a record without a player yet.
    EXPECT_EQ(kiln::Files::ReadText(DataFile("playerProgress.qzh.bad")).value,
              "1not-a-cipher-text");
    EXPECT_EQ(PlayerProgressManager::pPlayerInfoRMSData()->id, "0");
}

TEST_F(PlayerProgressManagerTest, APaymentReachesDiskInTheNextFrameWork) {
    StartEconomy();
    PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::QUARTERS, 4, false);
    // Uses up the save request of the grant above, so that the request seen after the spend can
    // only come from the spend.
    PlayerProgressManager::FrameWork();
    EXPECT_FALSE(PlayerProgressManager::IsSaveDue());
    EXPECT_EQ(PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::QUARTERS, -1, false), -1);
    EXPECT_TRUE(PlayerProgressManager::IsSaveDue());
    PlayerProgressManager::FrameWork();
    // As after a kill: the next start reads the paid wallet.
    EXPECT_EQ(OnDisk().m_pPlayerInfoRMSData.GetCurrency(ECurrencyID::QUARTERS).amount, 3);

    // A payment the wallet cannot make changes nothing and asks no save.
    EXPECT_EQ(PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::QUARTERS, -9, false), 0);
    EXPECT_FALSE(PlayerProgressManager::IsSaveDue());
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 3);
}

TEST_F(PlayerProgressManagerTest, TheTokenIsNeverWrittenPlain) {
    PlayerProgressManager::LoadRMS();
    PlayerProgressManager::pPlayerInfoRMSData()->jwt = "secret-token-value";
    // The token was set straight on the record, which asks for no save, so the write has to be
    // called for here.
    PlayerProgressManager::SaveRMS();
    const std::string content = kiln::Files::ReadText(DataFile("playerProgress.qzh")).value;
    EXPECT_EQ(content.front(), '1');
    EXPECT_EQ(content.find("secret-token-value"), std::string::npos);
    // Reading the token back rules out that it is missing from the file text merely because it was
    // not stored at all.
    EXPECT_EQ(OnDisk().m_pPlayerInfoRMSData.jwt, "secret-token-value");
}

TEST_F(PlayerProgressManagerTest, RegenerationRunsInTheFrameWorkAndRaisesTheAmountEvent) {
    StartEconomy();
    CurrencyInventory* stamina =
        PlayerProgressManager::GetCurrencyInventory(ECurrencyID::STAMINA_SAGA);
    // Sets amount and clock directly to have a known start. After 700 seconds two whole steps of
    // 300 have passed, so 2 becomes 4, still under the limit of 5; the remaining 100 seconds are
    // not enough for a third.
    stamina->amount = 2;
    stamina->lastAutogenerateEpochTimestamp = static_cast<double>(Now());
    int* events = CountEvent("STAMINA_SAGA_AMOUNT");
    AdvanceSeconds(700);
    PlayerProgressManager::FrameWork();
    EXPECT_EQ(Amount(ECurrencyID::STAMINA_SAGA), 4);
    EXPECT_GE(*events, 1);
    EXPECT_EQ(OnDisk().m_pPlayerInfoRMSData.GetCurrency(ECurrencyID::STAMINA_SAGA).amount, 4);

    // A spend from full restarts the clock: the next step is a whole
    // interval after it.
    stamina->amount = 5;
    AdvanceSeconds(1000);
    EXPECT_EQ(PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::STAMINA_SAGA, -1, false),
              -1);
    AdvanceSeconds(299);
    PlayerProgressManager::FrameWork();
    EXPECT_EQ(Amount(ECurrencyID::STAMINA_SAGA), 4);
    AdvanceSeconds(1);
    PlayerProgressManager::FrameWork();
    EXPECT_EQ(Amount(ECurrencyID::STAMINA_SAGA), 5);
}

TEST_F(PlayerProgressManagerTest, MissingRulesAreRebuiltFromTheLocalSettings) {
    // An economy file of another version: its record starts empty.
    RMSEconomyData old;
    // The limit of 99 is a marker. If this outdated record were used, the rules found later would
    // show 99 instead of the local 10.
    old.VER = 7;
    old.m_arrCurrencySettings.push_back(Rules(ECurrencyID::QUARTERS, 99));
    ASSERT_TRUE(kiln::Files::WriteText(
        DataFile("economy.qzh"),
        RMSEnvelope::Encode(kiln::WriteRecord(old), true, ESecurityType::PLAYER_PROGRESS_SAVE)
            .value()));
    EconomyManager* economy = StartEconomy();
    ASSERT_TRUE(economy->Data()->m_arrCurrencySettings.empty());

    // Ignoring the cap brings the wallet to 50, five times the limit of 10, and makes the economy
    // look up rules that its empty record lacks. That lookup is what rebuilds them.
    PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::QUARTERS, 50, true);
    const CurrencySettings* rules = economy->TryGetCurrencySettings(ECurrencyID::QUARTERS);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->maxLimit, 10);
    // The next capped change does not wipe the wallet.
    EXPECT_EQ(PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::QUARTERS, 1, false), 0);
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 50);

    // Rebuilt rules are saved on the next frame.
    EXPECT_TRUE(economy->m_bSaveRmsEconomyOnNextFrame);
    // A whole frame is run because the pending flag is the economy's own; FrameWork covers the
    // work of the progress facade.
    Frame();
    RMSEconomy onDisk;
    onDisk.Load(false);
    ASSERT_NE(onDisk.pRMSData, nullptr);
    EXPECT_FALSE(onDisk.pRMSData->m_arrCurrencySettings.empty());

    // An id nobody knows gets plain rules, and still takes nothing away.
    local_.currencies.clear();
    PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::NO_ADS, 2, true);
    EXPECT_EQ(PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::NO_ADS, 1, false), 0);
    EXPECT_EQ(Amount(ECurrencyID::NO_ADS), 2);
}

TEST_F(PlayerProgressManagerTest, NegativeAmountsFromTheBackendAreRefused) {
    EconomyManager* economy = StartEconomy();
    // The initial value of -50 has to refuse the whole entry. The server flag travels in the same
    // entry, so finding it still false shows that no part of it was taken over.
    CurrencySettings server = Rules(ECurrencyID::TOKEN, 1000, 0, 0, -50);
    server.serverManagement = true;
    const std::vector<CurrencySettings> refused{server};
    economy->AddOrRefreshCurrenciesSettings(&refused, true);
    EXPECT_FALSE(economy->TryGetCurrencySettings(ECurrencyID::TOKEN)->serverManagement);

    // The vector above holds a copy, so changing the entry here leaves the refused one as it was;
    // a second vector is needed for the corrected value.
    server.initialValue = 20;
    const std::vector<CurrencySettings> accepted{server};
    economy->AddOrRefreshCurrenciesSettings(&accepted, true);
    EXPECT_TRUE(economy->TryGetCurrencySettings(ECurrencyID::TOKEN)->serverManagement);

    PlayerProgressManager::AddInitialWalletServer({Rules(ECurrencyID::TOKEN, 1000, 0, 0, -5)});
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 0);
    PlayerProgressManager::AddInitialWalletServer(accepted);
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 20);

    PlayerProgressManager::RefreshInventory({{ECurrencyID::TOKEN, -3}});
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 20);
    PlayerProgressManager::RefreshInventoryJustAdded({{ECurrencyID::TOKEN, -3}});
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 20);
    // Both entries come in one answer, yet only the token is server-managed. The 7 quarters are
    // skipped without stopping the token's 35 from being taken.
    PlayerProgressManager::RefreshInventory({{ECurrencyID::TOKEN, 35}, {ECurrencyID::QUARTERS, 7}});
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 35);
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 0);  // not the backend's
    // The wallet holds the new 40 at once, while the difference of 5 waits as just added. The
    // amount to display leaves it out, 40 - 5 = 35, so a counter can run up to the real value.
    PlayerProgressManager::RefreshInventoryJustAdded({{ECurrencyID::TOKEN, 40}});
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 40);
    EXPECT_EQ(PlayerProgressManager::GetAmountToUpdate(ECurrencyID::TOKEN), 5.0f);
    EXPECT_EQ(PlayerProgressManager::GetCurrencyInventoryAmountToDisplay(ECurrencyID::TOKEN), 35);
}

TEST_F(PlayerProgressManagerTest, CountingStepsTowardsZero) {
    StartEconomy();
    CurrencyInventory* c = PlayerProgressManager::GetCurrencyInventory(ECurrencyID::TOKEN);
    int* events = CountEvent("TOKEN_AMOUNT");
    // The sign of the step does not matter: 5 moves by -2 to 3, and 1 moves by 2 to 0. The
    // remainder stops at zero rather than crossing it, as with -3 and a step of 5, and an entry
    // already at 0 raises no event.
    for (const auto& [justAdded, step, left] : {std::tuple{5.0f, -2.0f, 3.0f},
                                                {1.0f, 2.0f, 0.0f},
                                                {-3.0f, 5.0f, 0.0f},
                                                {0.0f, 1.0f, 0.0f}}) {
        c->amountJustAdded = justAdded;
        const int before = *events;
        PlayerProgressManager::ResetWithStepAmountToUpdate(ECurrencyID::TOKEN, step);
        EXPECT_EQ(c->amountJustAdded, left);
        EXPECT_EQ(*events - before, justAdded == 0.0f ? 0 : 1);
    }
}

TEST_F(PlayerProgressManagerTest, ExchangeRulesPayInOneCurrencyForAnother) {
    StartEconomy();
    // The rule gives 5 quarters for 3 tokens.
    PlayerProgressManager::Data()->m_arrEconomyEntity.push_back(
        {ECurrencyID::QUARTERS, 5, ECurrencyID::TOKEN, 3});
    EconomyBuyEntityInventory buy =
        PlayerProgressManager::GetEconomyBuyEntityInventory(ECurrencyID::QUARTERS);
    EXPECT_EQ(buy.m_nReceivedItemAmount, 5);
    EXPECT_FALSE(buy.m_bCostItemAvailableInInventory);
    EXPECT_FALSE(PlayerProgressManager::ExecuteBuy(buy));

    PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::TOKEN, 4, false);
    // Whether the cost can be paid is worked out when the rule is fetched, so the answer obtained
    // with an empty wallet is out of date and has to be fetched again after the grant.
    buy = PlayerProgressManager::GetEconomyBuyEntityInventory(ECurrencyID::QUARTERS);
    EXPECT_TRUE(buy.m_bCostItemAvailableInInventory);
    // A purchase is checked against the stored rule, not carried out as the caller states it. With
    // the price lowered from 3 to 1 it is refused, and the untouched copy then succeeds, leaving 4
    // - 3 = 1 token.
    EconomyBuyEntityInventory forged = buy;
    forged.m_nCostItemAmount = 1;
    EXPECT_FALSE(PlayerProgressManager::ExecuteBuy(forged));
    EXPECT_TRUE(PlayerProgressManager::ExecuteBuy(buy));
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 1);
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 5);

    // A currency without a rule still gets an answer that names it, with NONE as its cost. Callers
    // have to look at the availability flag, as there is no null to test for.
    const EconomyBuyEntityInventory none =
        PlayerProgressManager::GetEconomyBuyEntityInventory(ECurrencyID::NO_ADS);
    EXPECT_EQ(none.m_eReceivedItemType, ECurrencyID::NO_ADS);
    EXPECT_EQ(none.m_eCostItemType, ECurrencyID::NONE);
    EXPECT_FALSE(none.m_bCostItemAvailableInInventory);
}

TEST_F(PlayerProgressManagerTest, ItemsOutsideTheWalletGoToTheRoundOrNowhere) {
    StartEconomy();
    // No round has installed its receiver yet, so in-game items have nowhere to go and the
    // returned 0 says that nothing was given.
    EXPECT_EQ(PlayerProgressManager::AddItemToPlayerInventory(EItemType::INGAME_ITEM, 1, 2, false),
              0);
    EXPECT_EQ(PlayerProgressManager::AddItemToPlayerInventory(EItemType::MAZE, 4, 1, false), 0);
    EXPECT_EQ(PlayerProgressManager::AddItemToPlayerInventory(
                  EItemType::CURRENCY, static_cast<int>(ECurrencyID::INGAME_LIFE), 1, false),
              0);
    // Still ten entries: looking up a wallet entry appends a missing one, so a life must be sorted
    // out before any such lookup or it would become a stored currency.
    EXPECT_EQ(PlayerProgressManager::Data()->m_pPlayerInfoRMSData.currencies.size(), 10u);

    std::vector<ItemSimple> given;
    PlayerProgressManager::s_onIngameItemAdded = [&given](const ItemSimple& item) {
        given.push_back(item);
    };
    // A life given as a currency reaches the round as an in-game item with the LIFE id, so the
    // receiver has one form to handle. The return value is now the amount handed over.
    EXPECT_EQ(PlayerProgressManager::AddItemToPlayerInventory(
                  EItemType::CURRENCY, static_cast<int>(ECurrencyID::INGAME_LIFE), 1, false),
              1);
    EXPECT_EQ(PlayerProgressManager::AddItemToPlayerInventory(EItemType::INGAME_ITEM, 2, 15, false),
              15);
    ASSERT_EQ(given.size(), 2u);
    EXPECT_EQ(given[0].type, EItemType::INGAME_ITEM);
    EXPECT_EQ(given[0].id, static_cast<int>(EIngameItemID::LIFE));
    EXPECT_EQ(given[1].id, static_cast<int>(EIngameItemID::TIME_SECONDS));
}

TEST_F(PlayerProgressManagerTest, ClassicRecordsAndSpeed) {
    PlayerProgressManager::LoadRMS();
    RMSPlayerProgressData& d = *PlayerProgressManager::Data();
    // Reading the normal record raises it to the older single record and stores the result. That
    // is why it still reads 5 once the older one is back at -1.
    d.m_nLocalStageLastCompleted = 5;
    EXPECT_EQ(PlayerProgressManager::nLocalClassicStageLastCompleted_normal(), 5);
    d.m_nLocalStageLastCompleted = -1;
    EXPECT_EQ(PlayerProgressManager::nLocalClassicStageLastCompleted_normal(), 5);
    // The undefined id shares speed 2 with the original game, so a record without a valid choice
    // still yields a usable speed.
    for (const auto& [id, speed] : {std::pair{EClassicGameID::EASY, 0},
                                    {EClassicGameID::NORMAL, 1},
                                    {EClassicGameID::ORIGINAL, 2},
                                    {EClassicGameID::UNDEFINED, 2}}) {
        d.m_eLastSelectedClassicGameID = id;
        EXPECT_EQ(PlayerProgressManager::GetClassicSpeedDifficultyID(), speed);
    }
}

TEST_F(PlayerProgressManagerTest, CountdownTexts) {
    auto table = std::make_shared<TextsData>();
    table->TIMER_M_S.m_sValue = "$M$:$S$";
    // Carries all three tokens, so a replacement that skipped the seconds in the hours text would
    // leave $S$ visible.
    table->TIMER_H_M.m_sValue = "$H$h$M$ $S$";
    GlobalTextsManager::SetText(table);
    const double now = 100000.0;
    const double duration = 50000.0;
    struct Case {
        double remaining;
        const char* text;
    };
    // Past the hour the hours key is used; every token is replaced in both.
    for (const Case c : {Case{3599.5, "59:59"}, Case{3600.0, "01h00 00"}, Case{36000.0, "10h00 00"},
                         Case{65.0, "01:05"}, Case{0.0, "00:00"}, Case{-5.0, "00:00"}}) {
        SCOPED_TRACE(c.remaining);
        // The start is placed so that start + duration - now equals the wanted rest: for 65
        // seconds it is 50065, which ends at 100065 and reads 01:05. Fractions are cut, so 3599.5
        // shows 59:59 and stays in the minutes form.
        EXPECT_EQ(PlayerProgressManager::GetTimerText(now, now - duration + c.remaining, duration),
                  c.text);
    }
    // A clock that starts in the future counts as no wait.
    EXPECT_EQ(PlayerProgressManager::GetTimerText(now, now + 10.0, duration), "00:00");
}

}  // namespace
}  // namespace nomzo
