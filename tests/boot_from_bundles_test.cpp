// The shipped game starts from its packed content bundles: the splash scene
// waits for the bundle manager, takes the text table from the texts bundle
// and loads the main scene from the scene bundle. Pointed at a backend that
// lists newer bundles, it downloads and checks them, starts from them, and
// a later start (with the backend gone) still does.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "kiln/net/testing/loopback_http_server.h"
#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using nomzo::testing::FindScene;
using nomzo::testing::StateOf;

std::string ReadFile(const fs::path& path) {
    return nomzo::testing::ReadFileText(path);
}

class BootFromBundles : public ::testing::Test {
protected:
    // Runs the shipped content headless and returns its dump.
    json Run(const std::string& extra, const std::string& environment = "") {
        const fs::path dump = dir_ / "dump.json";
        fs::remove(dump);
        const nomzo::testing::HeadlessRun run = nomzo::testing::RunHeadless(
            "--data-dir " + (dir_ / "data").string() + " --dump " + dump.string() + " " + extra,
            environment);
        std::ofstream(dir_ / "log.txt") << run.output;
        EXPECT_EQ(run.status, 0) << extra << "\n" << run.output;
        return nomzo::testing::ReadJsonFile(dump);
    }

    static bool HasObject(const json& dump, const std::string& scene, const std::string& name) {
        const json* found = FindScene(dump, scene);
        if (!found) return false;
        for (const auto& object : (*found)["objects"]) {
            if (object.value("name", "") == name) return true;
        }
        return false;
    }

    // {name: [loc, loaded]} of the MANDATORY group in the bundle manager's state.
    static json MandatoryBundles(const json& dump) {
        json out = json::object();
        for (const auto& group :
             StateOf(dump, "AssetBundlesManager").value("groups", json::array())) {
            if (group.value("type", "") != "MANDATORY") continue;
            for (const auto& bundle : group["bundles"]) {
                out[bundle.value("name", "")] = {bundle.value("loc", ""),
                                                 bundle.value("loaded", false)};
            }
        }
        return out;
    }

    kiln::testing::TempFolder folder_{"nomzo-boot"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(BootFromBundles, StartsTheMainSceneAndTextsFromTheShippedBundles) {
    const json dump = Run("--frames 20");
    ASSERT_TRUE(HasObject(dump, "sc_Main", "LogicsManager")) << dump.dump(1);
    EXPECT_EQ(MandatoryBundles(dump),
              json({{"main_scene", {"EMBEDDED", true}}, {"mandatory_texts", {"EMBEDDED", true}}}));
    const json texts = StateOf(dump, "GlobalTextsManager");
    EXPECT_EQ(texts.value("table", ""), "TextsData_EN");
    EXPECT_FALSE(texts.value("isDefault", true)) << "the table must be the bundle's";
    // Offline (no backend address) the check is not counted, so it is owed again.
    EXPECT_FALSE(StateOf(dump, "AssetBundlesManager").value("mandatoryChecked", true));

    // A second start reads the state list the first one stored.
    const json again = Run("--frames 20");
    EXPECT_TRUE(HasObject(again, "sc_Main", "LogicsManager"));
    EXPECT_FALSE(StateOf(again, "GlobalTextsManager").value("isDefault", true));
}

TEST_F(BootFromBundles, WithoutShippedBundlesTheSplashSaysWhatIsWrong) {
    // An empty shipped folder and one that is not there fail alike.
    for (const fs::path& shipped : {dir_ / "empty", dir_ / "missing"}) {
        fs::create_directories(dir_ / "empty");
        const fs::path dump = dir_ / "dump.json";
        fs::remove(dump);
        // The run ends on its own, with the status of content that cannot
        // be loaded; the frame limit only keeps a fault from hanging the test.
        const nomzo::testing::HeadlessRun run = nomzo::testing::RunHeadless(
            "--frames 100000 --data-dir " + (dir_ / "data").string() + " --dump " + dump.string() +
            " --shipped-dir " + shipped.string());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(
            run.output.find("[error] splash: no shipped content bundles in " + shipped.string()),
            std::string::npos)
            << run.output;

        const json state = StateOf(nomzo::testing::ReadJsonFile(dump), "SplashBoot");
        EXPECT_EQ(state.value("step", ""), "FAILED") << state.dump(1);
        // The player reads the same words in the window.
        EXPECT_NE(state.value("problemShown", "").find(state.value("problem", "?")),
                  std::string::npos)
            << state.dump(1);
        EXPECT_NE(state.value("problemShown", "").find(shipped.string()), std::string::npos);
    }
}

TEST_F(BootFromBundles, DownloadsTheNewerBundlesTheBackendListsAndStartsFromThem) {
    // The newer bundles, packed by the build, and their list as the backend
    // answers it: plain JSON, the group's downloads on the test server.
    const fs::path packed = fs::path(NOMZO_UPDATE_BUNDLES) / "AssetBundles" / "v1" / "Android";
    std::string listText = ReadFile(packed / "assetBundlesList.json");
    ASSERT_FALSE(listText.empty());
    if (listText.front() == '0') listText.erase(0, 1);
    json list = json::parse(listText);

    kiln::LoopbackHttpServer server;
    for (auto& group : list["resources"]) group["address"] = server.Url("/bundles");
    server.SetAnswer("GET", "/api/resource/1/Android", {.status = 200, .body = list.dump()});
    server.ServeFolder("/bundles/", packed / "MANDATORY");

    // The backend's address, and a player who logged in on an earlier run.
    json settings = json::parse(ReadFile(fs::path(NOMZO_CONTENT) / "settings/dev_settings.json"));
    settings["serverAddress"] = server.origin();
    {
        std::ofstream(dir_ / "settings.json") << settings.dump();
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "data" / "playerProgress.qzh")
            << "0" << json({{"VER", 3}, {"m_pPlayerInfoRMSData", {{"id", "p-1001"}}}}).dump();
    }
    const std::string environment = "NOMZO_SETTINGS=" + (dir_ / "settings.json").string();
    const std::string frames = "--real-time --frames 150";

    const json first = Run(frames, environment);
    EXPECT_TRUE(HasObject(first, "sc_Main", "UpdateBanner")) << ReadFile(dir_ / "log.txt");
    EXPECT_EQ(MandatoryBundles(first), json({{"main_scene", {"DOWNLOADED", true}},
                                             {"mandatory_texts", {"DOWNLOADED", true}}}))
        << StateOf(first, "AssetBundlesManager").dump(1);
    EXPECT_TRUE(StateOf(first, "AssetBundlesManager").value("mandatoryChecked", false));
    EXPECT_FALSE(StateOf(first, "GlobalTextsManager").value("isDefault", true));

    std::vector<std::string> paths;
    for (const auto& request : server.Requests())
        paths.push_back(request.method + " " + request.path);
    EXPECT_EQ(paths,
              (std::vector<std::string>{"GET /api/resource/1/Android", "GET /bundles/main_scene",
                                        "GET /bundles/mandatory_texts"}));

    // With the backend gone the check fails uncounted, and the game starts
    // from the bundles it downloaded.
    server.Stop();
    const json second = Run(frames, environment);
    EXPECT_TRUE(HasObject(second, "sc_Main", "UpdateBanner")) << ReadFile(dir_ / "log.txt");
    EXPECT_EQ(MandatoryBundles(second), json({{"main_scene", {"DOWNLOADED", true}},
                                              {"mandatory_texts", {"DOWNLOADED", true}}}));
    EXPECT_FALSE(StateOf(second, "AssetBundlesManager").value("mandatoryChecked", true));
}

}  // namespace
