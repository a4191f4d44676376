// The reward screens in the real headless game, on the rewards fixture scene
// (sc_RewardsFixture, the main scene with a fixture screen and economy: no
// quarters, 50 tokens, a paid refill of quarters for 2 tokens). Taps land on
// the fixture's buttons and the popups' own; the fixture screen's dumped state
// and the last frame tell what happened.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace nomzo::testing;

// Screen identities, the fixture's buttons and those of the screens it opens.
constexpr int kFixture = 1, kQuartersScreen = 23, kHatPopup = 10, kFreeChest = 12, kReceived = 52;
constexpr int kOutPanel = 2;
// A window row (pixels, y up) through the refill button, to look at it.
constexpr int kRefillPixelY = 358;
constexpr const char* kPay = "MenuCanvas/RewardsFixtureScreen/Pay";
constexpr const char* kHat = "MenuCanvas/RewardsFixtureScreen/Hat";
constexpr const char* kChest = "MenuCanvas/RewardsFixtureScreen/Chest";
constexpr const char* kSafe = "MenuCanvas/RewardsFixtureScreen/Safe";
constexpr const char* kRefill =
    "MenuCanvas/QuartersPopupMenu/Out/CurrencyPanelOut/Refill/RewardsRefillPanel/Buy";
constexpr const char* kOpenChest = "MenuCanvas/FreeChestPopupMenu/Chest/OpenChestWidget";
constexpr const char* kCollect =
    "MenuCanvas/SafeRewardsReceivedMenu/Panel/Collect/ButtonPopupChoice";

class RewardScreensScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("nomzo_reward_screens_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    ScenePlay Play(const std::string& tag, int frames, const std::string& script) {
        ScenePlay play = PlayScene(dir_, tag, "sc_RewardsFixture", frames, script);
        EXPECT_EQ(play.run.status, 0) << play.run.output;
        EXPECT_TRUE(play.picture) << "no picture";
        return play;
    }
    static json Fixture(const ScenePlay& play) {
        const json* fixture = FindComponentInDump(play.dump, "RewardsFixtureScreen");
        return fixture != nullptr ? (*fixture)["state"] : json::object();
    }

    fs::path dir_;
};

TEST_F(RewardScreensScenario, APaidStartWithoutQuartersRefillsAndThenPlays) {
    const ScenePlay open = Play("out", 80, Tap(30, kPay));
    json state = Fixture(open);
    EXPECT_EQ(state["currentScreen"], kQuartersScreen);
    EXPECT_EQ(state["quartersPanel"], kOutPanel);
    EXPECT_EQ(state["starts"], 0);
    ASSERT_TRUE(open.picture);
    const kiln::Color32 refill = open.picture->GetPixel32(288, kRefillPixelY);
    EXPECT_GT(refill.g, refill.r) << "the green paid refill is on show";
    EXPECT_GT(refill.g, refill.b);

    const ScenePlay played = Play("played", 200, Tap(30, kPay) + Tap(90, kRefill));
    state = Fixture(played);
    EXPECT_EQ(state["currentScreen"], kFixture) << "the refill closes the popup";
    EXPECT_EQ(state["starts"], 1) << "and the start is tried again and plays";
    EXPECT_EQ(state["hostOpenings"], 1);
    EXPECT_EQ(state["pending"], false);
    EXPECT_EQ(state["tokens"], 48);
}

TEST_F(RewardScreensScenario, TheFreeChestOpensGiftByGiftWithTheCountersRolling) {
    const ScenePlay rolling = Play("rolling", 64, Tap(30, kChest));
    json state = Fixture(rolling);
    EXPECT_EQ(state["currentScreen"], kFreeChest);
    EXPECT_EQ(state["chestGift"], 0);
    const double pending = state["tokensPending"].get<double>();
    EXPECT_GT(pending, 0.0) << "the counter is still below the total";
    EXPECT_LT(pending, 25.0) << "and already counting";
    ASSERT_TRUE(rolling.picture);
    const kiln::Color32 chest = rolling.picture->GetPixel32(230, 324);
    EXPECT_GT(chest.b, chest.r) << "the blue free chest is on show";

    // First gift to its end, a tap; the second gift cut short by a tap, a
    // tap to end: back on the fixture with every counter at its total.
    const std::string taps =
        Tap(30, kChest) + Tap(130, kOpenChest) + Tap(140, kOpenChest) + Tap(150, kOpenChest);
    const ScenePlay done = Play("done", 200, taps);
    state = Fixture(done);
    EXPECT_EQ(state["currentScreen"], kFixture);
    EXPECT_EQ(state["chestState"], 4) << "END";
    EXPECT_EQ(state["chestGift"], 2) << "past the last of the two gifts";
    EXPECT_EQ(state["tokensPending"], 0.0);
    EXPECT_EQ(state["tokens"], 75);
}

TEST_F(RewardScreensScenario, AHatPopupAndTheReceivedRewardsSafeShowAndClose) {
    const ScenePlay hat = Play("hat", 70, Tap(30, kHat));
    EXPECT_EQ(Fixture(hat)["currentScreen"], kHatPopup);
    ASSERT_TRUE(hat.picture);
    const kiln::Color32 pirate = hat.picture->GetPixel32(288, 1024 - 375);
    EXPECT_GT(pirate.r, pirate.b) << "the red pirate hat is on show";
    const ScenePlay hatClosed = Play("hat_closed", 120, Tap(30, kHat) + "80 back\n");
    EXPECT_EQ(Fixture(hatClosed)["currentScreen"], kFixture);

    const ScenePlay safe = Play("safe", 70, Tap(30, kSafe));
    EXPECT_EQ(Fixture(safe)["currentScreen"], kReceived);
    ASSERT_TRUE(safe.picture);
    const kiln::Color32 door = safe.picture->GetPixel32(288, 1024 - 470);
    EXPECT_GT(door.g, 120) << "the safe's door is drawn";
    // The collect button claims: the screen goes back and the counters settle.
    const ScenePlay claimed = Play("claimed", 120, Tap(30, kSafe) + Tap(80, kCollect));
    EXPECT_EQ(Fixture(claimed)["currentScreen"], kFixture);
}

}  // namespace
