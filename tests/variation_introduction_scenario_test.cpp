// A themed character's introduction played by the real headless game through
// the mazes game type, from a first start: the first time Krag is in play his
// popup opens over the paused round with his title and text, its bubble over
// the popup's anchor in the middle of the screen; the back key closes it and
// Nomzo plays on; the progress save then counts it shown, so the next game
// in that maze plays without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kKragMaze = 660;
constexpr int kKragIntroduction = 1423;
constexpr const char* kPopup = "MENU_POPUP_TUTORIAL_GAMEPLAY_VARIATION";
constexpr const char* kPopupPath = "MenuCanvas/TutorialGameplayVariationPopupMenu";

class VariationIntroductionScenario : public ::testing::Test {
protected:
    void SetUp() override {
        const json mazes = {{"VER", 1},
                            {"mazes", json::array()},
                            {"lastPlayedMazeID", kKragMaze},
                            {"mazeRecentlyCompleted", false}};
        ASSERT_TRUE(nomzo::testing::WriteSave(Data() / "mazes.qzh", mazes, dir_.path() / "m.json"));
    }

    fs::path Data() const { return dir_.path() / "data"; }

    // One run of `frames` with `script`; its dump.
    json Play(const std::string& tag, int frames, const std::string& script) const {
        const fs::path input = dir_.path() / (tag + ".txt");
        const fs::path dump = dir_.path() / (tag + ".json");
        std::ofstream(input) << script;
        const auto run = nomzo::testing::RunHeadless(
            "--seed 1 --scene sc_Mazes --data-dir " + Data().string() + " --frames " +
                std::to_string(frames) + " --input " + input.string() + " --dump " + dump.string(),
            nomzo::testing::DevSettingsEnvironment());
        EXPECT_EQ(run.status, 0) << run.output;
        return nomzo::testing::ReadJsonFile(dump);
    }

    static std::string CurrentScreen(const json& dump) {
        const json* menus = nomzo::testing::FindComponentInDump(dump, "MenuManager");
        return menus != nullptr ? (*menus)["state"].value("currentScreen", "") : "";
    }

    static int PelletsEaten(const json& dump) {
        const json* level = nomzo::testing::FindComponentInDump(dump, "LevelManager");
        return level != nullptr
                   ? (*level)["records"]["LevelManagerRMSData"].value("m_crtNumOfPelletsEaten", -1)
                   : -1;
    }

    // The dumped object at `path` in any scene, or null; it points into `dump`.
    static const json* Object(const json& dump, const std::string& path) {
        if (!dump.is_object() || !dump.contains("scenes")) return nullptr;
        for (const auto& scene : dump["scenes"]) {
            if (const json* hit = nomzo::testing::FindObject(scene["objects"], path)) return hit;
        }
        return nullptr;
    }

    static std::string TextOf(const json& dump, const std::string& path) {
        const json* object = Object(dump, path);
        if (object == nullptr) return "";
        for (const auto& c : object->value("components", json::array())) {
            if (c.value("type", "") == "Text") return c["fields"].value("text", "");
        }
        return "";
    }

    static std::string ShippedText(const std::string& key) {
        const json texts =
            nomzo::testing::ReadJsonFile(fs::path(NOMZO_CONTENT) / "texts" / "TextsData_EN.json");
        return texts.contains(key) ? texts[key].value("m_sValue", "") : "";
    }

    int ShownCount(int type) const {
        const json progress = nomzo::testing::DecipheredSave(Data() / "playerProgress.qzh",
                                                             dir_.path() / "progress.json");
        if (!progress.is_object()) return -1;
        for (const auto& entry : progress["m_arrTutorialEntityProgress"]) {
            if (entry.value("m_eType", 0) == type) return entry.value("m_nCount", 0);
        }
        return 0;
    }

    kiln::testing::TempFolder dir_{"nomzo-variation-intro"};
};

TEST_F(VariationIntroductionScenario, KragIntroducesHimselfOnceOverThePausedRound) {
    // Open: the round waits behind the popup, which reads Krag's texts;
    // Nomzo, steered all along, has not eaten a pellet.
    const json open = Play("open", 400, nomzo::testing::HeldTurnsScript(400));
    ASSERT_EQ(CurrentScreen(open), kPopup);
    EXPECT_EQ(PelletsEaten(open), 0);
    const std::string bubble = std::string(kPopupPath) + "/HintHolder/HintBubble";
    EXPECT_EQ(TextOf(open, bubble + "/Title"), ShippedText("HELP_QUILLO_KRAG_TITLE"));
    EXPECT_EQ(TextOf(open, bubble + "/Description"), ShippedText("HELP_QUILLO_KRAG_DESC"));

    // The bubble stands centred over the anchor, just above it (positions
    // local to the popup, from its centre; the holder's are its top left).
    const json* anchor = Object(open, std::string(kPopupPath) + "/Anchor");
    const json* holder = Object(open, std::string(kPopupPath) + "/HintHolder");
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(holder, nullptr);
    const json& a = (*anchor)["transform"]["fields"];
    const json& h = (*holder)["transform"]["fields"];
    const float holderCentreX =
        h["position"]["x"].get<float>() + h["sizeDelta"]["x"].get<float>() / 2.0f;
    EXPECT_NEAR(holderCentreX, a["position"]["x"].get<float>(), 1.0f);
    const float gap = h["position"]["y"].get<float>() - h["sizeDelta"]["y"].get<float>() -
                      (a["position"]["y"].get<float>() + a["sizeDelta"]["y"].get<float>() / 2.0f);
    EXPECT_GE(gap, 0.0f);
    EXPECT_LE(gap, 20.0f);
    EXPECT_EQ(ShownCount(kKragIntroduction), 1);

    // A new first game in a fresh folder, closed with back while it shows:
    // the round plays on.
    std::filesystem::remove(Data() / "playerProgress.qzh");
    std::filesystem::remove(Data() / "gameplay.qzh");
    const json closed =
        Play("closed", 900,
             "400 key_down back\n402 key_up back\n" + nomzo::testing::HeldTurnsScript(900));
    EXPECT_EQ(CurrentScreen(closed), "MENU_SCREEN_INGAME");
    EXPECT_GT(PelletsEaten(closed), 0);
    EXPECT_EQ(ShownCount(kKragIntroduction), 1);

    // The next game there goes on without it.
    std::filesystem::remove(Data() / "gameplay.qzh");
    const json again = Play("again", 400, nomzo::testing::HeldTurnsScript(400));
    EXPECT_EQ(CurrentScreen(again), "MENU_SCREEN_INGAME");
    EXPECT_GT(PelletsEaten(again), 0);
    EXPECT_EQ(ShownCount(kKragIntroduction), 1);
}

}  // namespace
