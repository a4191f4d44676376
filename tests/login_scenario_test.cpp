// A login in the real headless game against a test backend that answers as
// the development backend does (tests/fixtures/backend/player.json): the
// login fixture scene posts the login of a new player who kept the previous
// version's profile ("local.orv", written here with the development key and
// IV) and applies the answer. The body carries that profile's account, and
// the deciphered saves hold the backend's player, the mandatory setting it
// made valid, and the continue and rate-me settings of the answer; the
// player's token is never logged. Apart from the login: a forced update
// stored for this version holds a first start on its popup, with no legal
// page over it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kiln/services/crypto.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace t = nomzo::testing;
using Bytes = std::vector<std::uint8_t>;

Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

void AppendPart(Bytes& out, const std::string& part) {
    const auto length = static_cast<std::uint32_t>(part.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    out.insert(out.end(), part.begin(), part.end());
}

// The previous version's profile file: the MD5 of the JSON, then the hex of
// its AES-CBC cipher text (padded to whole blocks), each behind its length.
Bytes ProfileFile(const std::string& profile) {
    const json settings =
        t::ReadJsonFile(fs::path(NOMZO_CONTENT) / "settings" / "dev_settings.json");
    Bytes plain(profile.begin(), profile.end());
    const auto fill = static_cast<std::uint8_t>(16 - plain.size() % 16);
    plain.insert(plain.end(), static_cast<std::size_t>(fill), fill);
    const auto cipher =
        kiln::crypto::AesCbcEncrypt(FromHex(settings["legacyProfileKey"].get<std::string>()),
                                    FromHex(settings["legacyProfileIv"].get<std::string>()), plain);
    Bytes file;
    if (!cipher) return file;
    AppendPart(file, kiln::crypto::Md5Hex(profile));
    AppendPart(file, kiln::crypto::ToHex(*cipher, kiln::crypto::HexCase::Upper));
    return file;
}

class LoginScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = t::FreshTestFolder("nomzo_login");
        answer_ = t::ReadJsonFile(fs::path(NOMZO_FIXTURES) / "backend" / "player.json")["body"];
        ASSERT_TRUE(answer_.is_object());
        answer_["continueSettings"] = json::array({{{"gameType", 1}, {"noOfRewardedAds", 2}}});
        answer_["rateMeSettings"] = {{"minGameSessions", 2}, {"frequency", 6}};
        t::ServeJson(server_, "POST", "/api/v1.1/player", answer_);
    }
    void TearDown() override {
        server_.Stop();
        fs::remove_all(dir_);
    }

    // The login fixture scene against the test backend, its saves in "data".
    t::ScenePlay PlayLogin(const std::string& tag) const {
        return t::PlayScene(
            dir_, tag, "sc_LoginFixture", 120, "",
            {.environment = t::OnlineSettingsEnvironment(dir_ / "settings.json", server_.origin()),
             .dataFolder = "data",
             .realTime = true});
    }
    json Saved(const std::string& file) const {
        return t::DecipheredSave(dir_ / "data" / file, dir_ / (file + ".shown.json"));
    }

    fs::path dir_;
    json answer_;
    kiln::LoopbackHttpServer server_;
};

TEST_F(LoginScenario, ALoginSendsThePreviousProfileAndTheSavesHoldTheAnswer) {
    const std::string profile = R"({"cOrvProfileSecuredManager": {
        "currentProfile": {"pid": "old-7", "jwt": "old-token", "nickname": "Then", "accTypes": 1}}})";
    const Bytes file = ProfileFile(profile);
    ASSERT_FALSE(file.empty());
    fs::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "local.orv", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));

    const t::ScenePlay play = PlayLogin("login");
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const json fixture = t::ComponentState(play.dump, "LoginFixtureEntry");
    EXPECT_TRUE(fixture.value("applied", false)) << fixture.dump();

    // One login, of a player without an id: the legal data and the old account.
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/v1.1/player");
    const json body = json::parse(requests[0].body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << requests[0].body;
    EXPECT_TRUE(body["legal"].contains("lang"));
    EXPECT_EQ(body["legacy"]["pid"], "old-7");
    EXPECT_EQ(body["legacy"]["jwt"], "old-token");

    const json progress = Saved("playerProgress.qzh");
    ASSERT_TRUE(progress.is_object());
    const json& player = progress["m_pPlayerInfoRMSData"];
    EXPECT_EQ(player["id"], "dev-player-1");
    EXPECT_EQ(player["jwt"], "dev-token-1");
    EXPECT_EQ(player["name"], "Dev Player");
    EXPECT_EQ(player["accountTypes"], 1);
    EXPECT_NE(progress["m_pMandatorySettings"].dump().find(R"({"s":1,"v":1})"), std::string::npos)
        << "the player id is a valid mandatory setting: " << progress["m_pMandatorySettings"];
    // The analytics record is written under its own keys.
    EXPECT_TRUE(progress["m_pStatisticsUtilsRMSData"].contains("arrStatisticsPlayedNo"));

    const json economy = Saved("economy.qzh");
    ASSERT_TRUE(economy.is_object());
    EXPECT_EQ(economy["m_arrContinueSettings"], answer_["continueSettings"]);
    const json settings = Saved("settings.qzh");
    ASSERT_TRUE(settings.is_object());
    const json& rules = settings["m_pRateMeInfoRMSData"]["m_pRateMeSettings"];
    EXPECT_EQ(rules["minGameSessions"], 2);
    EXPECT_EQ(rules["frequency"], 6);

    // Neither token reaches the log.
    EXPECT_EQ(play.run.output.find("dev-token-1"), std::string::npos);
    EXPECT_EQ(play.run.output.find("old-token"), std::string::npos);
}

// One wrongly typed wallet amount makes the whole answer unread: nothing of
// it is applied and the login reports failure.
TEST_F(LoginScenario, AnAnswerWithOneBadWalletAmountAppliesNothing) {
    const t::ExpectErrors bad{{"login answer: the player not read"}};
    answer_["player"]["currencies"][0]["amount"] = "120";
    t::ServeJson(server_, "POST", "/api/v1.1/player", answer_);
    const t::ScenePlay play = PlayLogin("login_bad");
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    EXPECT_FALSE(t::ComponentState(play.dump, "LoginFixtureEntry").value("applied", true));
    ASSERT_EQ(server_.Requests().size(), 1u);

    const json progress = Saved("playerProgress.qzh");
    ASSERT_TRUE(progress.is_object());
    EXPECT_NE(progress["m_pPlayerInfoRMSData"].value("id", ""), "dev-player-1");
    EXPECT_EQ(progress["m_pMandatorySettings"].dump().find(R"({"s":1,"v":1})"), std::string::npos)
        << "the player id is not made valid: " << progress["m_pMandatorySettings"];
    const json economy = Saved("economy.qzh");
    EXPECT_FALSE(economy.is_object() &&
                 economy["m_arrContinueSettings"] == answer_["continueSettings"])
        << "the answer's settings are not applied either";
}

TEST(ForcedUpdateScenario, AFirstStartStopsOnTheForcedUpdateWithNoLegalPageOverIt) {
    const fs::path dir = t::FreshTestFolder("nomzo_forced_update");
    ASSERT_TRUE(t::WriteSave(dir / "data" / "playerProgress.qzh",
                             {{"VER", 3}, {"m_sRMSForceUpdate", NOMZO_APP_VERSION}},
                             dir / "progress.json"));
    const fs::path dump = dir / "dump.json";
    const t::HeadlessRun run = t::RunHeadless("--frames 300 --data-dir " + (dir / "data").string() +
                                              " --dump " + dump.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const json menus = t::StateOf(t::ReadJsonFile(dump), "MenuManager");
    EXPECT_EQ(menus.value("currentScreen", ""), "MENU_POPUP_MANDATORY") << menus.dump();
    fs::remove_all(dir);
}

}  // namespace
