// The installed game: `cmake --install` lays the program, its content and its
// packed bundles out under a prefix, and the program finds them from where it
// lies, not from the build it came from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nomzo::testing::HeadlessRun;
using nomzo::testing::RunProgram;

TEST(InstalledGame, RunsFromItsPrefix) {
    kiln::testing::TempFolder folder{"nomzo-install"};
    const fs::path prefix = fs::weakly_canonical(folder.path()) / "prefix";
    const HeadlessRun install = RunProgram(
        NOMZO_CMAKE, "--install \"" NOMZO_BUILD_DIR "\" --prefix \"" + prefix.string() + "\"");
    ASSERT_EQ(install.status, 0) << install.output;
    const fs::path share = prefix / "share" / "nomzo";
    const std::string program = (prefix / "bin" / "nomzo").string();
    ASSERT_TRUE(fs::is_regular_file(program)) << install.output;
    EXPECT_TRUE(fs::is_regular_file(share / "content" / "boot.json")) << install.output;
    EXPECT_TRUE(fs::is_directory(share / "AssetBundles")) << install.output;

    const fs::path dump = folder.path() / "dump.json";
    const std::string args = "--headless --frames 200 --data-dir \"" +
                             (folder.path() / "data").string() + "\" --dump \"" + dump.string() +
                             "\"";
    HeadlessRun run = RunProgram(program, args);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(nomzo::testing::FindScene(nomzo::testing::ReadJsonFile(dump), "sc_Main"), nullptr)
        << run.output;

    // The bundles it started from were the prefix's: without them it says so.
    fs::remove_all(share / "AssetBundles");
    run = RunProgram(program, args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("no shipped content bundles in " + share.string()), std::string::npos)
        << run.output;
}

}  // namespace
