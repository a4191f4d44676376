// The wallet across the flows that pay the player, in the real headless
// game: each flow is played from a data folder whose wallet was saved first,
// and the saved "playerProgress.qzh" afterwards must hold exactly what the
// flow grants, no more and no less. The backend's answers are the canned
// ones of tests/fixtures/backend, on a loopback server; the free chest needs
// none. The free chest's draw logs its gifts, which the test reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kiln/net/testing/loopback_http_server.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace t = nomzo::testing;

constexpr const char* kRefillBuyPath = "MenuCanvas/HatPopupMenu/Charge/HatChargePopupPanel/Action";
constexpr int kSagaStaminaId = 1, kTournamentStaminaId = 2, kTokensId = 8;

class WalletScenario : public ::testing::Test {
protected:
    void SetUp() override { dir_ = t::FreshTestFolder("nomzo_wallet"); }

    // A run of `scene` on the data folder "data_<tag>" (online against
    // `backend` when there is one); its output.
    std::string Run(const std::string& tag, const std::string& scene, int frames,
                    const std::string& script, const kiln::LoopbackHttpServer* backend) {
        const std::string environment =
            backend ? t::OnlineSettingsEnvironment(dir_ / "settings.json", backend->origin())
                    : t::DevSettingsEnvironment();
        const t::ScenePlay play = t::PlayScene(
            dir_, tag + std::to_string(++runs_), scene, frames, script,
            {.environment = environment, .dataFolder = "data_" + tag, .realTime = true});
        EXPECT_EQ(play.run.status, 0) << play.run.output;
        return play.run.output;
    }
    std::map<int, int> Wallet(const std::string& tag) {
        const json progress =
            t::DecipheredSave(dir_ / ("data_" + tag) / "playerProgress.qzh", dir_ / "shown.json");
        EXPECT_TRUE(progress.is_object()) << tag;
        return progress.is_object() ? t::WalletOf(progress) : std::map<int, int>{};
    }
    // What moved from `before` to `after`, by currency; unmoved ones left out.
    static std::map<int, int> Moved(const std::map<int, int>& before,
                                    const std::map<int, int>& after) {
        std::map<int, int> moved;
        for (const auto& [id, amount] : after) {
            const auto was = before.find(id);
            const int delta = amount - (was == before.end() ? 0 : was->second);
            if (delta != 0) moved[id] = delta;
        }
        return moved;
    }

    fs::path dir_;
    int runs_ = 0;
};

// Each flow the backend answers: its scene, the canned answers it needs, the
// taps that run it, and the amounts it grants by the canned item bundles.
TEST_F(WalletScenario, EachClaimTheBackendAnswersPaysItsRewardOnce) {
    struct Flow {
        const char* what;
        const char* scene;
        std::vector<const char*> answers;
        std::string script;
        int frames;
        std::map<int, int> granted;
    };
    const std::vector<Flow> flows = {
        // Missions: the completed daily task (reward bundle 7202, 10 tokens).
        {"a mission claim",
         "sc_PlayerFixture",
         {"missions.json", "missions-claim.json"},
         t::TapScript(60, "MenuCanvas/MainMenu/MissionsHolder/MissionsButton") +
             t::TapScript(150,
                          "MenuCanvas/MissionsMenu/Scroll/Content/MissionRow[1]/Claim/"
                          "MissionClaimButton"),
         300,
         {{kTokensId, 10}}},
        // The inbox: the daily gift of day 3 (bundle 7303, 20 tokens), then
        // the offline rewards it leads to: two classic ones (bundle 7311, 12
        // tokens each) and a tournament's (bundle 7312, 25 tokens).
        {"the daily gift and the offline rewards",
         "sc_InboxFixture",
         {"events.json", "events-claim.json"},
         t::TapScript(200, "MenuCanvas/DailyGiftPopup/Panel/Claim/ButtonPopupChoice") +
             t::TapScript(360, "MenuCanvas/OfflineRewardsMenu/Panel/Claim/ButtonPopupChoice"),
         500,
         {{kTokensId, 20 + 12 + 12 + 25}}},
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.what);
        kiln::LoopbackHttpServer backend;
        for (const char* file : flow.answers) {
            ASSERT_TRUE(t::ServeFixture(backend, file).is_object()) << file;
        }
        const std::string tag = std::to_string(&flow - flows.data());
        // The first start's wallet, saved before the flow starts.
        Run(tag, flow.scene, 40, "", &backend);
        const std::map<int, int> before = Wallet(tag);
        ASSERT_FALSE(before.empty());
        const std::string output = Run(tag, flow.scene, flow.frames, flow.script, &backend);
        EXPECT_EQ(Moved(before, Wallet(tag)), flow.granted) << output;
    }
}

// The free chest of the main menu, for a player of the hats segment: the
// wallet takes the gifts the draw logged, the staminas past their maximum
// and the rest up to it.
TEST_F(WalletScenario, TheFreeChestPaysItsGiftsOnce) {
    Run("chest", "sc_MainMenuFixture", 20, "", nullptr);
    ASSERT_TRUE(t::WriteHatsSegmentSettings(dir_ / "data_chest", dir_ / "settings_seed.json"));
    const std::map<int, int> before = Wallet("chest");
    const std::string output = Run(
        "chest", "sc_MainMenuFixture", 200,
        t::TapScript(100, "MenuCanvas/MainMenu/FreeChest/FreeChestButton/Panel/Button"), nullptr);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        output, m, std::regex("free chest opened, gifts \\(currency:amount\\):([ 0-9:]*)")))
        << output;
    std::map<int, int> gifts;
    std::istringstream list(m[1].str());
    for (std::string pair; list >> pair;) {
        gifts[std::stoi(pair.substr(0, pair.find(':')))] +=
            std::stoi(pair.substr(pair.find(':') + 1));
    }
    ASSERT_FALSE(gifts.empty());
    const json economy = t::DecipheredSave(dir_ / "data_chest" / "economy.qzh", dir_ / "e.json");
    ASSERT_TRUE(economy.is_object());
    std::map<int, int> maxima;
    for (const auto& rule : economy["m_arrCurrencySettings"]) {
        maxima[rule["id"].get<int>()] = rule["maxLimit"].get<int>();
    }
    std::map<int, int> expected;
    for (const auto& [id, gift] : gifts) {
        const bool stamina = id == kSagaStaminaId || id == kTournamentStaminaId;
        const int was = before.at(id);
        const int now = stamina ? was + gift : std::min(was + gift, std::max(was, maxima.at(id)));
        if (now != was) expected[id] = now - was;
    }
    EXPECT_EQ(Moved(before, Wallet("chest")), expected) << output;
}

// A hat out of fuel refilled from the saga level intro's popup, in the hats
// segment: the economy's recharge offer for the pirate hat (offer 300, set
// here to 2 quarters for 40 of its dust) is paid and delivered once.
TEST_F(WalletScenario, TheHatRefillPopupTradesItsPriceForTheHatsFuelOnce) {
    constexpr int kQuartersId = 7, kPirateDustId = 3;
    const fs::path data = dir_ / "data_refill";
    Run("refill", "sc_SagaMap", 5, "", nullptr);
    json progress = t::DecipheredSave(data / "playerProgress.qzh", dir_ / "shown.json");
    ASSERT_TRUE(progress.is_object());
    t::MarkFirstTwoSagaLevelsWon(progress);
    for (json& c : progress["m_pPlayerInfoRMSData"]["currencies"]) {
        if (c["id"] == kPirateDustId) c["amount"] = 0;  // out of fuel
    }
    // The free recharge's hint already shown, the popup offers the paid one.
    progress["m_arrTutorialEntityProgress"].push_back({{"m_eType", 1002}, {"m_nCount", 1}});
    ASSERT_TRUE(t::WriteSave(data / "playerProgress.qzh", progress, dir_ / "edited.json"));
    json economy = t::DecipheredSave(data / "economy.qzh", dir_ / "shown.json");
    ASSERT_TRUE(economy.is_object());
    economy["m_arrItemBundlesAggregated"] = json::parse(R"([
        {"itemBundleId": 9101, "type": 1, "items": [{"type": 1, "id": 7, "amount": 2}]},
        {"itemBundleId": 9102, "type": 1, "items": [{"type": 1, "id": 3, "amount": 40}]}])");
    economy["m_arrOffersConfigurations"] = json::parse(
        R"([{"offerConfigId": 1, "offerConfigType": 1, "offers": [{"id": 300,
             "offerIdBase": 300, "itemBundleIdReceive": 9102, "itemBundleIdPrice": 9101}]}])");
    ASSERT_TRUE(t::WriteSave(data / "economy.qzh", economy, dir_ / "edited.json"));
    ASSERT_TRUE(t::WriteHatsSegmentSettings(data, dir_ / "settings_seed.json"));
    const std::map<int, int> before = Wallet("refill");
    ASSERT_EQ(before.at(kPirateDustId), 0);
    ASSERT_GE(before.at(kQuartersId), 2);

    const std::string output = Run(
        "refill", "sc_SagaMap", 260,
        t::TapScript(60,
                     "MenuCanvas/SagaMenu/Scroll/Content/World0/Level2/Button/SagaMapLevelButton/"
                     "Btn") +
            t::TapScript(120, "MenuCanvas/SagaMazeIntroMenu/Panel/Hat1/HatSelector") +
            t::TapScript(180, kRefillBuyPath),
        nullptr);
    EXPECT_EQ(Moved(before, Wallet("refill")),
              (std::map<int, int>{{kQuartersId, -2}, {kPirateDustId, 40}}))
        << output;
}

}  // namespace
