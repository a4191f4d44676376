// Runs the game binary headless, as CI and maintainers do, and reads what it
// leaves behind: exit status, messages and the scene dump.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

RunResult RunNomzo(const std::string& args) {
    // Fixture content folders carry no settings of their own: they use the
    // development settings of the shipped content.
    const std::string cmd = std::string("NOMZO_SETTINGS=") + NOMZO_CONTENT +
                            "/settings/dev_settings.json " + NOMZO_BINARY + " --headless " + args +
                            " 2>&1";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe)) r.output += buf.data();
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class HeadlessRunner : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("nomzo_runner_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Fixture() const { return std::string(NOMZO_FIXTURES) + "/runner"; }
    std::string Common() const {
        return "--content-dir " + Fixture() + " --data-dir " + (dir_ / "data").string();
    }
    nlohmann::json ReadJson(const fs::path& p) {
        std::ifstream in(p);
        return nlohmann::json::parse(in);
    }
    const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& path) {
        for (const auto& o : objects) {
            if (o["path"] == path) return &o;
            if (const auto* hit = FindObject(o["children"], path)) return hit;
        }
        return nullptr;
    }
    fs::path dir_;
};

TEST_F(HeadlessRunner, DumpsTheSceneAfterTheFramesAndExitsCleanly) {
    const fs::path dump = dir_ / "out.json";
    const RunResult r = RunNomzo(Common() + " --frames 120 --dump " + dump.string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto doc = ReadJson(dump);
    ASSERT_EQ(doc["scenes"].size(), 2u);  // the scene and the survivors' scene
    const auto& objects = doc["scenes"][0]["objects"];
    EXPECT_EQ(doc["scenes"][0]["name"], "Counter");

    const auto* visible = FindObject(objects, "World/Visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ((*visible)["activeInHierarchy"], true);
    EXPECT_FLOAT_EQ((*visible)["transform"]["fields"]["position"]["y"].get<float>(), 2.0f);

    const auto* deep = FindObject(objects, "World/Hidden/Deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ((*deep)["activeSelf"], true);
    EXPECT_EQ((*deep)["activeInHierarchy"], false);
}

TEST_F(HeadlessRunner, ContentErrorsNameTheFileObjectAndComponent) {
    const RunResult r = RunNomzo(Common() + " --frames 5 --scene Broken");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("Broken.kiln"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("World/Thing"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("NoSuchComponent"), std::string::npos) << r.output;
}

TEST_F(HeadlessRunner, RefusesBadArgumentsAndScripts) {
    EXPECT_EQ(RunNomzo(Common() + " --frames -3").status, 2);
    EXPECT_EQ(RunNomzo(Common() + " --scene Missing --frames 1").status, 2);
    const fs::path script = dir_ / "input.txt";
    std::ofstream(script) << "5 touch_down 10\n";
    const RunResult r = RunNomzo(Common() + " --frames 10 --input " + script.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("line 1"), std::string::npos) << r.output;
}

TEST_F(HeadlessRunner, ScriptedQuitEndsTheRunEarly) {
    const fs::path script = dir_ / "input.txt";
    std::ofstream(script) << "# quit after a tap\n3 touch_down 10 10\n4 touch_up 10 10\n6 quit\n";
    const RunResult r = RunNomzo(Common() + " --frames 100000 --input " + script.string());
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(HeadlessRunner, ShippedContentStarts) {
    const RunResult r = RunNomzo("--frames 30 --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
