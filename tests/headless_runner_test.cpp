// Runs the game binary headless, as CI and maintainers do, and reads what it
// leaves behind: exit status, messages and the scene dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nomzo::testing::FindObject;
using nomzo::testing::HeadlessRun;

// Every test starts its own game process and looks only at what that leaves behind. The fixture
// owns a temporary folder per test, and the game's data folder, dumps, scripts and settings go
// inside it, so no test sees another's saves.
class HeadlessRunner : public ::testing::Test {
protected:
    // Fixture content folders carry no settings of their own.
    static HeadlessRun RunNomzo(const std::string& args) {
        // The second argument is the child's environment. A test that needs other settings has to
        // call RunHeadless itself, as the backend address test does.
        return nomzo::testing::RunHeadless(args, nomzo::testing::DevSettingsEnvironment());
    }
    std::string Fixture() const { return std::string(NOMZO_FIXTURES) + "/runner"; }
    // The string ends without a space, so callers put one before whatever they add.
    std::string Common() const {
        return "--content-dir " + Fixture() + " --data-dir " + (dir_ / "data").string();
    }

    // Has to stay above dir_: members are initialised in declaration order, and dir_ is bound to
    // this object's path.
    kiln::testing::TempFolder folder_{"nomzo-runner"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(HeadlessRunner, DumpsTheSceneAfterTheFramesAndExitsCleanly) {
    const fs::path dump = dir_ / "out.json";
    const HeadlessRun r = RunNomzo(Common() + " --frames 120 --dump " + dump.string());
    // Stops here on a failed run, with the game's messages, as the dump read next may not exist.
    ASSERT_EQ(r.status, 0) << r.output;
    const auto doc = nomzo::testing::ReadJsonFile(dump);
    ASSERT_EQ(doc["scenes"].size(), 2u);  // the scene and the survivors' scene
    const auto& objects = doc["scenes"][0]["objects"];
    EXPECT_EQ(doc["scenes"][0]["name"], "Counter");

    const auto* visible = FindObject(objects, "World/Visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ((*visible)["activeInHierarchy"], true);
    EXPECT_FLOAT_EQ((*visible)["transform"]["fields"]["position"]["y"].get<float>(), 2.0f);

    // Deep's own flag is on while it is inactive in the hierarchy, so the dump has to report the
    // two separately.
    const auto* deep = FindObject(objects, "World/Hidden/Deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ((*deep)["activeSelf"], true);
    EXPECT_EQ((*deep)["activeInHierarchy"], false);
}

TEST_F(HeadlessRunner, ContentErrorsNameTheFileObjectAndComponent) {
    const HeadlessRun r = RunNomzo(Common() + " --frames 5 --scene Broken");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("Broken.kiln"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("World/Thing"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("NoSuchComponent"), std::string::npos) << r.output;
}

TEST_F(HeadlessRunner, RefusesBadArgumentsAndScripts) {
    // Each entry is a run of its own, so one refusal cannot hide another. The long frame count,
    // about 1e20, is past the range of a 64-bit integer, and "nan" and "inf" are words a float
    // parser may accept, so they need a refusal of their own.
    for (const std::string& bad : std::vector<std::string>{
             "--frames -3", "--frames 0", "--frames 99999999999999999999", "--dt nan", "--dt inf",
             "--dt -inf", "--dt 0", "--frames 5 --dump " + (dir_ / "none" / "out.json").string(),
             "--frames 5 --screenshot " + (dir_ / "none" / "out.png").string(),
             "--frames 5 --dump " + dir_.string() + "/",
             // An existing folder without the trailing slash is a folder too.
             "--frames 5 --dump " + dir_.string(), "--frames 5 --screenshot " + dir_.string()}) {
        const HeadlessRun r = RunNomzo(Common() + " " + bad);
        EXPECT_EQ(r.status, 2) << bad << "\n" << r.output;
        EXPECT_FALSE(r.output.empty()) << bad;
    }
    // A refused output path must not leave its missing parent folder behind.
    EXPECT_FALSE(fs::exists(dir_ / "none"));
    EXPECT_EQ(RunNomzo(Common() + " --scene Missing --frames 1").status, 2);
    const fs::path script = dir_ / "input.txt";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the game starts. The touch has one coordinate where the quit test's touches have
    // two, and the message must name the script line.
    std::ofstream(script) << "5 touch_down 10\n";
    const HeadlessRun r = RunNomzo(Common() + " --frames 10 --input " + script.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("line 1"), std::string::npos) << r.output;
}

TEST_F(HeadlessRunner, RefusesABackendAddressTheHttpClientWouldRefuse) {
    // Starts from the shipped development settings and changes one value, so a refusal can be put
    // down to the address.
    nlohmann::json settings = nlohmann::json::parse(
        nomzo::testing::ReadFileText(fs::path(NOMZO_CONTENT) / "settings/dev_settings.json"));
    // What stands before the @ looks like a host and port, but in a URL it is user information;
    // the host is what follows the @.
    settings["serverAddress"] = "http://127.0.0.1:1@127.0.0.1:8080";
    const fs::path file = dir_ / "settings.json";
    std::ofstream(file) << settings.dump();
    const HeadlessRun r =
        nomzo::testing::RunHeadless(Common() + " --frames 5", "NOMZO_SETTINGS=" + file.string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("serverAddress"), std::string::npos) << r.output;
}

TEST_F(HeadlessRunner, TheSaveInspectorRefusesACodeVersionFileTheGameCannotRead) {
    const std::string tool = std::string(NOMZO_SAVEINSPECT) + " --content-dir " + NOMZO_CONTENT;
    struct Case {
        const char* content;
        const char* problem;
    };
    // Both cases reuse one file name. Opening the stream truncates the file, so nothing of the
    // former case remains in it.
    for (const Case& c : {Case{"", "empty"}, Case{"not a cipher text", "cannot be deciphered"}}) {
        const fs::path file = dir_ / "iv.gen";
        std::ofstream(file) << c.content;
        const HeadlessRun r = nomzo::testing::RunProgram(tool, "codeversion show " + file.string());
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.problem), std::string::npos) << r.output;
    }
}

TEST_F(HeadlessRunner, ScriptedQuitEndsTheRunEarly) {
    const fs::path script = dir_ / "input.txt";
    std::ofstream(script) << "# quit after a tap\n3 touch_down 10 10\n4 touch_up 10 10\n6 quit\n";
    // The frame limit lies far beyond the scripted quit on frame 6.
    const HeadlessRun r = RunNomzo(Common() + " --frames 100000 --input " + script.string());
    EXPECT_EQ(r.status, 0) << r.output;
}

// A tap names its object: the runner presses the centre of the object's rect
// as it is when the tap is read, and a tap of something that is not on screen
// ends the run, naming it and the frame.
TEST_F(HeadlessRunner, TapsAnObjectByItsPathAndFailsARunWhoseObjectIsNotThere) {
    const auto play = [&](const std::string& name, const std::string& script) {
        return nomzo::testing::PlayScene(dir_, name, "sc_MenuFixture", 60, script);
    };
    // The second tap depends on the first: the main menu's button can be found on frame 40 only
    // because the title was tapped on frame 10.
    const nomzo::testing::ScenePlay opened = play(
        "opened",
        "10 tap MenuCanvas/Title/Button0\n40 tap_at 0.9 0.1 MenuCanvas/MenuFixtureMain/Button0\n");
    ASSERT_EQ(opened.run.status, 0) << opened.run.output;
    EXPECT_EQ(opened.menus["screenStack"],
              nlohmann::json::array({"MENU_SCREEN_MAIN", "MENU_SETTINGS"}))
        << "the title's start, then the main menu's settings button near its corner";

    struct Case {
        const char* script;
        const char* problem;
    };
    // Every script acts on frame 12, which the checks below rely on, both for the message and for
    // cutting out the path.
    for (const Case& c : {
             Case{"12 tap MenuCanvas/Title/NoSuchButton\n", "no active object"},
             // The settings screen's button exists but is not shown yet.
             Case{"12 tap MenuCanvas/MenuFixtureSettings/Button0\n", "no active object"},
             Case{"12 press MenuCanvas/Title/Button0[3]\n", "no active object"},
             // The canvas itself is no element under a canvas's tree.
             Case{"12 tap Main Camera\n", "no element"},
         }) {
        const nomzo::testing::ScenePlay failed = play("failed", c.script);
        EXPECT_EQ(failed.run.status, 2) << c.script << failed.run.output;
        // The search starts at index 3, past "12 ", and so finds the space after the verb: index 6
        // for "tap", 8 for "press". The rest is the path, with inner spaces kept, as in "Main
        // Camera". A frame number of another length would need another start index.
        const std::string path =
            std::string(c.script).substr(std::string(c.script).find(' ', 3) + 1);
        EXPECT_NE(failed.run.output.find("frame 12"), std::string::npos) << failed.run.output;
        // The path still ends with the script's newline, so its last character is dropped before
        // it is quoted.
        EXPECT_NE(failed.run.output.find("'" + path.substr(0, path.size() - 1) + "'"),
                  std::string::npos)
            << failed.run.output;
        EXPECT_NE(failed.run.output.find(c.problem), std::string::npos) << failed.run.output;
        EXPECT_TRUE(failed.dump.is_object()) << "the dump is still written, to see why";
    }
}

TEST_F(HeadlessRunner, ShippedContentStarts) {
    // Common() is left out because it would point the game at the fixture content.
    const HeadlessRun r = RunNomzo("--frames 30 --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(HeadlessRunner, AWindowedRunWithoutADisplaySaysSoAndFails) {
    // Unseen, a game would play on and write the player's saves.
    const HeadlessRun r = nomzo::testing::RunProgram(
        NOMZO_BINARY, "--frames 30 --data-dir " + (dir_ / "data").string(),
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
            nomzo::testing::DevSettingsEnvironment());
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("cannot open a window"), std::string::npos) << r.output;
    // This is the data folder passed above, so a save written before the failure would show up
    // here.
    EXPECT_FALSE(fs::exists(dir_ / "data" / "playerProgress.qzh"));
}

}  // namespace
