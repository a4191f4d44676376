// The player record's identity and linked-account operations, the wallet
// copy from the backend, and the login answer's reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progression/currency.h"
#include "game/progression/response_aggregator.h"
#include "game/progression/testing/progress_test_fixture.h"

namespace nomzo {
namespace {

class PlayerRecordTest : public testing_support::ProgressTest {};

TEST_F(PlayerRecordTest, HasValidPidNeedsBothTheIdAndTheToken) {
    struct Case {
        std::string id, jwt;
        bool valid;
    };
    // The text "0" counts as no token, just like an empty one: id 77 is refused with either and
    // accepted only with t.o.k. A real token does not make up for an empty id.
    for (const Case& c : {Case{"0", "0", false}, Case{"77", "", false}, Case{"77", "0", false},
                          Case{"", "t.o.k", false}, Case{"77", "t.o.k", true}}) {
        PlayerInfoRMSData player;
        player.id = c.id;
        player.jwt = c.jwt;
        EXPECT_EQ(player.HasValidPid(), c.valid) << c.id << " / " << c.jwt;
    }
    EXPECT_FALSE(PlayerInfoRMSData{}.HasValidPid());
}

TEST_F(PlayerRecordTest, LinkedAccountsAreFoundByTheFirstOfTheirKind) {
    PlayerInfoRMSData player;
    player.AddUniqueSocialAccount({EOrvAccountType::GOOGLE, "g1", "Ann"});
    player.AddUniqueSocialAccount({EOrvAccountType::GOOGLE, "g2", "Bea"});  // another id: appended
    player.AddUniqueSocialAccount({EOrvAccountType::GOOGLE, "g1", "Ann B"});  // same id: renamed
    ASSERT_EQ(player.arrSocialAccounts.size(), 2u);
    EXPECT_EQ(player.arrSocialAccounts[0].name, "Ann B");
    EXPECT_EQ(player.arrSocialAccounts[1].id, "g2");

    EXPECT_TRUE(player.IsLinkedToThisSocialAccount(ESocialPlatform::GOOGLEPLAY, "g1"));
    // g2 is in the list, but the lookup stops at the first GOOGLE entry, whose id is g1, and
    // compares only that one. An account appended second is therefore stored without counting as
    // linked.
    EXPECT_FALSE(player.IsLinkedToThisSocialAccount(ESocialPlatform::GOOGLEPLAY, "g2"));
    EXPECT_FALSE(player.IsLinkedToThisSocialAccount(ESocialPlatform::GAMECENTER, "g1"));
    // The desktop has no platform, so no linked account is the current one.
    EXPECT_EQ(player.GetSocialAccountForCurrentPlatform(), nullptr);

    // Bit 1 alone does not count as a linked account, while 2 and 4 do. 5 is 4 + 1, so the extra
    // low bit must not hide the linked one.
    for (const auto& [bits, linked] : {std::pair{0, false}, std::pair{1, false}, std::pair{2, true},
                                       std::pair{4, true}, std::pair{5, true}}) {
        player.accountTypes = bits;
        EXPECT_EQ(player.HasSocialAccountLinked(), linked) << bits;
    }
}

TEST_F(PlayerRecordTest, CopyTakesTheServerPlayerAndOnlyItsServerManagedAmounts) {
    EconomyManager* economy = StartEconomy();
    CurrencySettings token = Rules(ECurrencyID::TOKEN, 1000);
    token.serverManagement = true;
    const std::vector<CurrencySettings> rules{token, Rules(ECurrencyID::QUARTERS, 1000)};
    // Copy is given no currency rules, so the economy has to know them first; the flag set on
    // TOKEN is what lets the server's amount in.
    economy->AddOrRefreshCurrenciesSettings(&rules, true);

    PlayerInfoRMSData saved;
    saved.Init();
    saved.GetCurrency(ECurrencyID::QUARTERS).amount = 3;
    saved.GetCurrency(ECurrencyID::TOKEN).amount = 12;
    saved.AddUniqueSocialAccount({EOrvAccountType::GOOGLE, "g1", "Ann"});

    // Id 8 repeats the 12 already saved, so the event counted below cannot come from a changed
    // amount. The 90 sent for id 7 must not replace the 3 kept on the device.
    const auto server = kiln::ReadRecord<PlayerServerReceived>(R"({
        "id": "501", "jwt": "a.b.c", "name": "Nora", "accountTypes": 4,
        "arrSocialAccounts": [{"t": 4, "id": "gc9", "name": "Nora"}],
        "currencies": [{"id": 8, "amount": 12}, {"id": 7, "amount": 90}],
        "switchJwt": "", "mazes": {"noMazes": 3, "finished": 1}})");

    int tokenEvents = 0;
    // Registered before Copy because the count is read straight after it, with no frame in
    // between: the event has to arrive during the call.
    LogicEventManager::StartListening(
        "TOKEN_AMOUNT", LogicEventListener(nullptr, [&](EventData) { ++tokenEvents; }));
    saved.Copy(server, false);
    EXPECT_EQ(saved.id, "501");
    // The bits are taken from the server even when the account list is kept, so the two can come
    // from different sides.
    EXPECT_EQ(saved.accountTypes, 4);
    ASSERT_EQ(saved.arrSocialAccounts.size(), 1u);
    EXPECT_EQ(saved.arrSocialAccounts[0].id, "g1");  // kept without the overwrite
    EXPECT_EQ(saved.GetCurrency(ECurrencyID::TOKEN).amount, 12);
    EXPECT_EQ(tokenEvents, 1);  // raised even though the amount did not change
    EXPECT_EQ(saved.GetCurrency(ECurrencyID::QUARTERS).amount, 3);  // the device's own

    // This answer has no account list, which reads as an empty one; with the overwrite on, that
    // emptiness replaces the saved g1.
    saved.Copy(kiln::ReadRecord<PlayerServerReceived>(R"({"id": "501"})"), true);
    EXPECT_TRUE(saved.arrSocialAccounts.empty());
}

TEST_F(PlayerRecordTest, TheLoginAnswerReadsEveryKeyAndMissingListsAreEmpty) {
    // The keys of the base record, such as continueSettings, lie at the same level as the others,
    // and the unknown somethingNew is passed over without an error.
    const auto answer = kiln::ReadRecord<ResponseAggregator>(R"({
        "player": {"id": "501", "jwt": "a.b.c", "switchJwt": "s.w.t"},
        "itemBundles": [{"itemBundleId": 9000000000, "items": []}],
        "continueSettings": [{"gameType": 1}],
        "legalData": {"policy": "https://example.org/p", "legal": []},
        "somethingNew": 1})");
    ASSERT_TRUE(answer.player.has_value());
    EXPECT_EQ(answer.player->switchJwt, "s.w.t");
    EXPECT_FALSE(answer.player->mazes.has_value());
    ASSERT_EQ(answer.itemBundles.size(), 1u);
    // 9000000000 is above 4294967295, the largest 32-bit value, so the id must be held in a wider
    // integer.
    EXPECT_EQ(answer.itemBundles[0].itemBundleId, 9000000000);
    ASSERT_TRUE(answer.continueSettings.has_value());
    EXPECT_EQ((*answer.continueSettings)[0]["gameType"], 1);
    EXPECT_TRUE(answer.missionConfigurations.empty());
    EXPECT_FALSE(answer.events.has_value());
    ASSERT_TRUE(answer.legalData.has_value());
    EXPECT_EQ(answer.legalData->policy, "https://example.org/p");
    // A missing key is tolerated, but text that is not JSON throws, so a caller cannot mistake it
    // for an empty answer.
    EXPECT_THROW(kiln::ReadRecord<ResponseAggregator>("not json"), std::exception);
}

}  // namespace
}  // namespace nomzo
