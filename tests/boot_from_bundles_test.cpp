// The shipped game starts from its packed content bundles: the splash scene
// waits for the bundle manager, takes the text table from the texts bundle
// and loads the main scene from the scene bundle.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

class BootFromBundles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("nomzo_boot_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the shipped content headless and returns its dump.
    nlohmann::json Run(const std::string& extra) {
        const fs::path dump = dir_ / "dump.json";
        const std::string cmd = std::string(NOMZO_BINARY) + " --headless --frames 20 --data-dir " +
                                (dir_ / "data").string() + " --dump " + dump.string() + " " +
                                extra + " >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        std::ifstream in(dump);
        if (!in) return {};
        return nlohmann::json::parse(in, nullptr, false);
    }

    static const nlohmann::json* FindScene(const nlohmann::json& dump, const std::string& name) {
        if (!dump.is_object() || !dump.contains("scenes")) return nullptr;
        for (const auto& scene : dump["scenes"]) {
            if (scene.value("name", "") == name) return &scene;
        }
        return nullptr;
    }

    static nlohmann::json BootState(const nlohmann::json& dump) {
        for (const auto& scene : dump.value("scenes", nlohmann::json::array())) {
            for (const auto& object : scene.value("objects", nlohmann::json::array())) {
                for (const auto& c : object.value("components", nlohmann::json::array())) {
                    if (c.value("type", "") == "SplashBoot")
                        return c.value("state", nlohmann::json{});
                }
            }
        }
        return {};
    }

    fs::path dir_;
};

TEST_F(BootFromBundles, StartsTheMainSceneAndTextsFromTheShippedBundles) {
    const nlohmann::json dump = Run("");
    const nlohmann::json* demo = FindScene(dump, "Demo");
    ASSERT_NE(demo, nullptr) << dump.dump(1);
    bool hasMaze = false;
    for (const auto& object : (*demo)["objects"]) hasMaze = hasMaze || object["name"] == "Maze";
    EXPECT_TRUE(hasMaze);
    const nlohmann::json state = BootState(dump);
    EXPECT_EQ(state.value("textsLoadedFrom", ""), "mandatory_texts") << state.dump();
    EXPECT_EQ(state.value("sceneLoaded", ""), "scenes/Demo.kiln") << state.dump();

    // A second start reads the state list the first one stored.
    const nlohmann::json again = Run("");
    EXPECT_NE(FindScene(again, "Demo"), nullptr);
    EXPECT_EQ(BootState(again).value("textsLoadedFrom", ""), "mandatory_texts");
}

TEST_F(BootFromBundles, WithoutShippedBundlesTheSplashStays) {
    fs::create_directories(dir_ / "empty");
    const nlohmann::json dump = Run("--shipped-dir " + (dir_ / "empty").string());
    EXPECT_EQ(FindScene(dump, "Demo"), nullptr) << dump.dump(1);
    EXPECT_NE(FindScene(dump, "sc_Splash"), nullptr) << dump.dump(1);
    const nlohmann::json state = BootState(dump);
    EXPECT_EQ(state.value("textsLoadedFrom", "?"), "");
    EXPECT_EQ(state.value("sceneLoaded", "?"), "");
}

}  // namespace
