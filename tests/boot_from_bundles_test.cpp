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
#include <vector>

#include "kiln/bundle/bundle_writer.h"
#include "kiln/net/testing/loopback_http_server.h"
#include "kiln/services/crypto.h"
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
        output_ = run.output;
        EXPECT_EQ(run.status, 0) << extra << "\n" << run.output;
        return nomzo::testing::ReadJsonFile(dump);
    }

    // The newer bundles, packed by the build, and their list as the backend
    // answers it (plain JSON, the group's downloads on `server`); the
    // backend's address and a player who logged in on an earlier run, so
    // that a start asks for them. Returns the environment of such a start.
    std::string OfferNewerBundles(kiln::LoopbackHttpServer& server, json& list,
                                  const fs::path& packed = Packed()) {
        std::string listText = ReadFile(packed / "assetBundlesList.json");
        EXPECT_FALSE(listText.empty());
        if (!listText.empty() && listText.front() == '0') listText.erase(0, 1);
        list = json::parse(listText);
        for (auto& group : list["resources"]) group["address"] = server.Url("/bundles");
        server.SetAnswer("GET", "/api/resource/1/Android", {.status = 200, .body = list.dump()});
        server.ServeFolder("/bundles/", packed / "MANDATORY");

        json settings =
            json::parse(ReadFile(fs::path(NOMZO_CONTENT) / "settings/dev_settings.json"));
        settings["serverAddress"] = server.origin();
        std::ofstream(dir_ / "settings.json") << settings.dump();
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "data" / "playerProgress.qzh")
            << "0" << json({{"VER", 3}, {"m_pPlayerInfoRMSData", {{"id", "p-1001"}}}}).dump();
        return "NOMZO_SETTINGS=" + (dir_ / "settings.json").string();
    }
    static fs::path Packed() {
        return fs::path(NOMZO_UPDATE_BUNDLES) / "AssetBundles" / "v1" / "Android";
    }
    fs::path DownloadedMandatory(const std::string& name) const {
        return dir_ / "data" / "AssetBundles" / "v1" / "MANDATORY" / name;
    }

    // A sound bundle "main_scene" whose scene sc_Main is no scene document:
    // its hash can match a list, but nothing can be built from it.
    static std::string BrokenMainSceneBundle() {
        kiln::BundleManifest manifest;
        manifest.name = "main_scene";
        kiln::BundleManifestEntry entry;
        entry.name = "sc_Main";
        entry.kind = kiln::BundleAssetKind::Scene;
        entry.path = "scenes/sc_Main.kiln";
        manifest.assets = {entry};
        const std::string scene = R"({"objects": [{"name": 5}]})";
        const std::vector<kiln::BundleFile> files = {
            {entry.path, kiln::Bytes(scene.begin(), scene.end())}};
        const auto bytes = kiln::BuildBundle(manifest, files);
        EXPECT_TRUE(bytes) << bytes.error().Describe();
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    std::string output_;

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
    const nomzo::testing::ExpectErrors expected(
        {"splash: no shipped content bundles in", "splash: no text table 'TextsData_EN'"});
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

        const json splash = nomzo::testing::ReadJsonFile(dump);
        const json* title = nomzo::testing::FindComponentInDump(splash, "TitleScreen");
        ASSERT_NE(title, nullptr);
        const json state = title->value("state", json::object());
        EXPECT_EQ(state.value("state", ""), "LOADING_MAIN_SCENE") << state.dump(1);
        // The player reads the same words in the window.
        EXPECT_NE(state.value("problemShown", "").find(state.value("problem", "?")),
                  std::string::npos)
            << state.dump(1);
        EXPECT_NE(state.value("problemShown", "").find(shipped.string()), std::string::npos);
    }
}

TEST_F(BootFromBundles, ABrokenShippedSceneOrListEndsARunWithStatus2) {
    const fs::path built = fs::path(NOMZO_BUILD_DIR) / "shipped";
    struct Case {
        const char* what;
        fs::path file;  // under the Android folder
        std::string content;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"scene", "MANDATORY/main_scene", BrokenMainSceneBundle(),
         "[error] splash: scene 'sc_Main' of bundle 'main_scene'"},
        {"list", "assetBundlesList.json", "x!!not a list!!",
         "[error] splash: the shipped bundle list is damaged"},
    };
    const nomzo::testing::ExpectErrors expected(
        {"splash: scene 'sc_Main' of bundle 'main_scene'", "splash: the shipped bundle list",
         "shipped bundle list unreadable", "splash: no text table 'TextsData_EN'"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path shipped = dir_ / (std::string("shipped-") + c.what);
        fs::copy(built, shipped, fs::copy_options::recursive);
        const fs::path android = shipped / "AssetBundles" / "v1" / "Android";
        std::ofstream(android / c.file, std::ios::binary | std::ios::trunc) << c.content;
        // The frame limit only keeps a fault from hanging the test.
        const nomzo::testing::HeadlessRun run = nomzo::testing::RunHeadless(
            "--frames 100000 --data-dir " + (dir_ / ("data-" + std::string(c.what))).string() +
            " --shipped-dir " + shipped.string());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(BootFromBundles, DownloadsTheNewerBundlesTheBackendListsAndStartsFromThem) {
    kiln::LoopbackHttpServer server;
    json list;
    const std::string environment = OfferNewerBundles(server, list);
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

TEST_F(BootFromBundles, TheShippedBundlesPassTheTrialOfADownload) {
    // The shipped mandatory bundles, offered as newer ones (other data
    // hashes), are downloaded, tried whole and kept: the trial refuses no
    // real content.
    kiln::LoopbackHttpServer server;
    json list;
    const fs::path shipped =
        fs::path(NOMZO_BUILD_DIR) / "shipped" / "AssetBundles" / "v1" / "Android";
    const std::string environment = OfferNewerBundles(server, list, shipped);
    for (auto& group : list["resources"]) {
        group["assets_hash"] = "newer";
        for (auto& entry : group["assets"]) entry["data_hash"] = "newer";
    }
    server.SetAnswer("GET", "/api/resource/1/Android", {.status = 200, .body = list.dump()});
    const json first = Run("--real-time --frames 150", environment);
    EXPECT_EQ(output_.find("refused"), std::string::npos) << output_;
    EXPECT_EQ(MandatoryBundles(first), json({{"main_scene", {"DOWNLOADED", true}},
                                             {"mandatory_texts", {"DOWNLOADED", true}}}))
        << output_;
    EXPECT_TRUE(HasObject(first, "sc_Main", "LogicsManager"));
}

TEST_F(BootFromBundles, ABundleWhoseSceneDoesNotBuildNeverReplacesTheShippedCopy) {
    // The backend lists a main scene bundle whose hash matches what it
    // serves, but whose scene cannot be built.
    kiln::LoopbackHttpServer server;
    json list;
    const std::string environment = OfferNewerBundles(server, list);
    const std::string broken = BrokenMainSceneBundle();
    for (auto& group : list["resources"]) {
        for (auto& entry : group["assets"]) {
            if (entry["name"] != "main_scene") continue;
            entry["hash"] = kiln::crypto::Md5Hex(broken);
            entry["data_hash"] = kiln::crypto::Md5Hex(broken);
            entry["size"] = broken.size();
        }
    }
    server.SetAnswer("GET", "/api/resource/1/Android", {.status = 200, .body = list.dump()});
    server.SetAnswer("GET", "/bundles/main_scene", {.status = 200, .body = broken});
    const std::string frames = "--real-time --frames 150";

    // The trial load refuses it like a damaged download: nothing of it is
    // kept, and the check waits on the player's try-again.
    const json first = Run(frames, environment);
    EXPECT_NE(output_.find("downloaded bundle"), std::string::npos) << output_;
    EXPECT_NE(output_.find("refused"), std::string::npos) << output_;
    const json bundles = StateOf(first, "AssetBundlesManager");
    EXPECT_EQ(bundles.value("state", ""), "BUNDLES_DOWNLOAD_FILE_HASH_ERROR") << bundles.dump(1);
    EXPECT_EQ(MandatoryBundles(first)["main_scene"][0], "TO_DOWNLOAD");
    EXPECT_FALSE(fs::exists(DownloadedMandatory("main_scene")));

    // The next start, offline, brings the shipped copy back and starts from
    // it; so does the one after.
    server.Stop();
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        const json next = Run(frames, environment);
        EXPECT_TRUE(HasObject(next, "sc_Main", "LogicsManager")) << ReadFile(dir_ / "log.txt");
        EXPECT_FALSE(HasObject(next, "sc_Main", "UpdateBanner"));
        EXPECT_EQ(MandatoryBundles(next), json({{"main_scene", {"EMBEDDED", true}},
                                                {"mandatory_texts", {"EMBEDDED", true}}}));
    }
}

TEST_F(BootFromBundles, ADownloadedSceneThatNoLongerBuildsFallsBackToTheShippedCopy) {
    kiln::LoopbackHttpServer server;
    json list;
    const std::string environment = OfferNewerBundles(server, list);
    const std::string frames = "--real-time --frames 150";
    const json first = Run(frames, environment);
    ASSERT_TRUE(HasObject(first, "sc_Main", "UpdateBanner")) << ReadFile(dir_ / "log.txt");

    // The downloaded copy is damaged on disk (or came from a build whose
    // trial did not look inside): its scene no longer builds.
    server.Stop();
    std::ofstream(DownloadedMandatory("main_scene"), std::ios::binary | std::ios::trunc)
        << BrokenMainSceneBundle();

    const json second = Run(frames, environment);
    EXPECT_NE(output_.find("bundle 'main_scene' from the downloads cannot be used"),
              std::string::npos)
        << output_;
    EXPECT_TRUE(HasObject(second, "sc_Main", "LogicsManager")) << output_;
    EXPECT_FALSE(HasObject(second, "sc_Main", "UpdateBanner"));
    EXPECT_EQ(MandatoryBundles(second),
              json({{"main_scene", {"EMBEDDED", true}}, {"mandatory_texts", {"EMBEDDED", true}}}));
    EXPECT_FALSE(fs::exists(DownloadedMandatory("main_scene")));

    // The next start, offline too, starts from the shipped copy at once.
    const json third = Run(frames, environment);
    EXPECT_EQ(output_.find("from the downloads cannot be used"), std::string::npos) << output_;
    EXPECT_TRUE(HasObject(third, "sc_Main", "LogicsManager"));
}

}  // namespace
