// The wallet, hats and chests across a crash, played by the real headless
// game: a player of the hats segment pays a quarter for a classic game, opens
// the free chest while it runs (typing "c" stands in for the main menu's
// chest button), and the process is killed right after. The next start must
// show, in the deciphered "playerProgress.qzh" and "economy.qzh", the payment
// and every gift, the chest's clock restarted, the hats as a new player has
// them, and the round resumed rather than paid again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Wallet ids of the shipped rules.
constexpr int kSagaStamina = 1, kTournamentStamina = 2, kPirateDust = 3, kQuarters = 7;

class RewardsScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("nomzo_rewards_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Data(const std::string& file) const { return dir_ / "data" / file; }
    std::string Common() const { return "--seed 7 --data-dir " + (dir_ / "data").string(); }

    int Run(const std::string& args, std::string* output = nullptr) {
        const auto run = nomzo::testing::RunHeadless("--scene sc_Classic " + Common() + " " + args,
                                                     nomzo::testing::DevSettingsEnvironment());
        if (output) *output = run.output;
        return run.status;
    }

    std::string Inspect(const std::string& args) {
        const fs::path out = dir_ / "inspect.txt";
        const std::string cmd = nomzo::testing::DevSettingsEnvironment() + " " +
                                std::string(NOMZO_SAVEINSPECT) + " --content-dir " + NOMZO_CONTENT +
                                " " + args + " > " + out.string() + " 2>/dev/null";
        if (std::system(cmd.c_str()) != 0) return "";
        return nomzo::testing::ReadFileText(out);
    }

    // A save's record, deciphered; null when there is none (yet).
    json Saved(const std::string& file) {
        return nomzo::testing::DecipheredSave(Data(file), dir_ / "shown.txt");
    }
    static std::map<int, int> Wallet(const json& progress) {
        return nomzo::testing::WalletOf(progress);
    }

    // A first start (its saves written, the staminas and quarters regenerated
    // full), then the player put in the hats segment, with no round going.
    void NewHatsPlayer() {
        std::string out;
        ASSERT_EQ(Run("--frames 5", &out), 0) << out;
        fs::remove(Data("gameplay.qzh"));
        json settings = Saved("settings.qzh");
        ASSERT_TRUE(settings.is_object());
        settings["m_eSegment"] = 0;
        settings["m_bIsHats"] = true;
        std::ofstream(dir_ / "settings.json") << settings.dump();
        Inspect("write " + Data("settings.qzh").string() + " --from " +
                (dir_ / "settings.json").string());
        ASSERT_EQ(Saved("settings.qzh").value("m_bIsHats", false), true);
    }

    // Plays in real time with `script` until `ready` holds for the saves, then
    // kills the process without its quit path. Returns its output.
    std::string PlayAndKillWhen(const std::string& script,
                                const std::function<bool(const json& progress)>& ready) {
        const fs::path input = dir_ / "input.txt";
        std::ofstream(input) << script;
        const fs::path log = dir_ / "killed.log";
        const std::string cmd = nomzo::testing::DevSettingsEnvironment() + " exec " + NOMZO_BINARY +
                                " --headless --scene sc_Classic " + Common() +
                                " --real-time --frames 100000 --input " + input.string() + " > " +
                                log.string() + " 2>&1";
        const pid_t pid = ::fork();
        EXPECT_GE(pid, 0);
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        bool reached = false;
        while (!reached && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const json progress = Saved("playerProgress.qzh");
            const json round = Saved("gameplay.qzh");
            reached = progress.is_object() && round.is_object() &&
                      round.value("IS_IN_GAMEPLAY", false) && ready(progress);
        }
        EXPECT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(reached) << "the saves never showed it";
        EXPECT_TRUE(WIFSIGNALED(status)) << "the game ended on its own";
        return nomzo::testing::ReadFileText(log);
    }

    fs::path dir_;
};

TEST_F(RewardsScenario, APaidGameAndAnOpenedChestSurviveAKill) {
    NewHatsPlayer();
    const json before = Saved("playerProgress.qzh");
    const std::map<int, int> start = Wallet(before);
    ASSERT_EQ(start.at(kQuarters), 5);

    const std::string log = PlayAndKillWhen("120 text c\n", [](const json& p) {
        return p.value("m_fFreeChestLastRechargeUtcTime", 0.0) > 0.0;
    });
    // The gifts the game drew, as it logged them.
    std::map<int, int> gifts;
    const std::regex line("free chest opened, gifts \\(currency:amount\\):([ 0-9:]*)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, line)) << log;
    std::istringstream list(m[1].str());
    for (std::string pair; list >> pair;) {
        gifts[std::stoi(pair.substr(0, pair.find(':')))] +=
            std::stoi(pair.substr(pair.find(':') + 1));
    }
    ASSERT_FALSE(gifts.empty());
    const json killed = Saved("playerProgress.qzh");
    ASSERT_TRUE(killed.is_object());

    std::string out;
    ASSERT_EQ(Run("--frames 30", &out), 0) << out;
    const json progress = Saved("playerProgress.qzh");
    ASSERT_TRUE(progress.is_object());
    EXPECT_EQ(progress["VER"], 3);

    // The wallet: the quarter paid, every gift in; the staminas take chest
    // gifts past their maximum, everything else stops at it.
    const json economy = Saved("economy.qzh");
    ASSERT_TRUE(economy.is_object());
    EXPECT_EQ(economy["VER"], 1);
    std::map<int, int> maxima;
    for (const auto& rule : economy["m_arrCurrencySettings"]) {
        maxima[rule["id"].get<int>()] = rule["maxLimit"].get<int>();
    }
    for (int id = 1; id <= 10; ++id) ASSERT_TRUE(maxima.count(id)) << "rules of currency " << id;
    const std::map<int, int> wallet = Wallet(progress);
    for (int id = 1; id <= 10; ++id) {
        SCOPED_TRACE(id);
        const int base = start.at(id) - (id == kQuarters ? 1 : 0);
        const int gift = gifts.count(id) ? gifts.at(id) : 0;
        const bool stamina = id == kSagaStamina || id == kTournamentStamina;
        const int expected = stamina ? base + gift : std::min(base + gift, maxima.at(id));
        EXPECT_EQ(wallet.at(id), expected);
    }

    // The chest's clock restarted at the opening and still runs.
    const double last = progress["m_fFreeChestLastRechargeUtcTime"].get<double>();
    EXPECT_GT(last, 6.0e10);
    EXPECT_GE(progress["m_fFreeChestCurrentUtcTime"].get<double>(), last);
    EXPECT_LT(progress["m_fFreeChestCurrentUtcTime"].get<double>(), last + 14400.0);

    // The hats as a new player has them: the pirate's from the first wallet,
    // with its first fuel; the others locked.
    std::map<int, int> hats;
    for (const auto& h : progress["m_arrHatsInventory"]) {
        hats[h["m_eHatType"].get<int>()] = h["m_nHatLevelUnlocked"].get<int>();
    }
    EXPECT_EQ(hats, (std::map<int, int>{{1, 0}, {2, -1}, {3, -1}, {4, -1}}));
    EXPECT_GE(wallet.at(kPirateDust), 30);
    EXPECT_EQ(progress["m_arrEpicChestOpened"].size(), 0u);

    // The killed round came back paused and was not paid again: the restart
    // left the wallet as the kill found it.
    EXPECT_EQ(Saved("gameplay.qzh").value("IS_IN_GAMEPLAY", false), true);
    EXPECT_EQ(wallet, Wallet(killed));
}

TEST_F(RewardsScenario, AKillRightAfterAPaidStartKeepsThePaymentAndTheGame) {
    NewHatsPlayer();
    PlayAndKillWhen("", [](const json& p) {
        for (const auto& c : p["m_pPlayerInfoRMSData"]["currencies"]) {
            if (c["id"] == kQuarters) return c["amount"].get<int>() == 4;
        }
        return false;
    });
    std::string out;
    ASSERT_EQ(Run("--frames 30", &out), 0) << out;
    // Resumed, so neither refunded nor charged twice.
    EXPECT_EQ(Wallet(Saved("playerProgress.qzh")).at(kQuarters), 4);
    EXPECT_EQ(Saved("gameplay.qzh").value("IS_IN_GAMEPLAY", false), true);
}

}  // namespace
