/*
 * Packs the fixture description into a temporary folder and checks the outcome from three sides:
 * the files and list on disk, the assets that load back out of the bundles, and the errors for
 * wrong descriptions. The fixture class supplies the packing step and a way to compare whole
 * output folders. Hashes and sizes are worked out again from the written files, so the list is
 * checked against the disk and not against the packer's own figures. The last test needs no files
 * and covers the dependency file's text alone.
 */
#include "tools/bundlepack/bundle_packer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "game/core/data/editor_data.h"
#include "kiln/audio/audio_clip.h"
#include "kiln/bundle/asset_bundle.h"
#include "kiln/render/sprite.h"
#include "kiln/services/crypto.h"
#include "kiln/services/files.h"
#include "kiln/testing/temp_folder.h"

namespace kiln::bundlepack {
namespace {

namespace fs = std::filesystem;

// The source folder comes from a macro set outside this file. Fixtures are read in place, while
// the tests write only under the temporary folder.
const fs::path kFixtures = fs::path(NOMZO_SOURCE_DIR) / "tests/fixtures/bundles";

// Gives each test its own temporary folder, since gtest builds a new fixture object per test.
class BundlePackerTest : public ::testing::Test {
protected:
    // A destructor's body runs before the members are destroyed, so bundles opened by a test are
    // unloaded before tempFolder_ goes.
    ~BundlePackerTest() override { AssetBundle::UnloadAllAssetBundles(true); }

    // Failure is recorded with EXPECT and returned as nullopt, because gtest's ASSERT macros work
    // only in functions returning void. Callers therefore assert on the result before using it.
    std::optional<PackResult> Pack(const fs::path& out) {
        PackOptions options;
        options.description = kFixtures / "bundles.json";
        options.outputFolder = out;
        auto result = PackBundles(options);
        EXPECT_TRUE(result) << result.error().Describe();
        if (!result) return std::nullopt;
        return std::move(*result);
    }

    // Maps each file's path to its bytes, so comparing two maps compares both the set of files and
    // their content. Folders are not recorded, so an empty one would go unnoticed.
    static std::map<std::string, Bytes> Tree(const fs::path& folder) {
        std::map<std::string, Bytes> files;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            if (e.is_regular_file()) {
                // The path is taken relative to the folder, otherwise trees under "a" and "b"
                // could never be equal.
                files[e.path().lexically_relative(folder).generic_string()] =
                    Files::ReadBytes(e.path()).value;
            }
        }
        return files;
    }

    kiln::testing::TempFolder tempFolder_{"bundlepack"};
    // Refers into tempFolder_, so it must stay declared after it: members are initialised in the
    // order of declaration.
    const fs::path& temp_ = tempFolder_.path();
};

// Follows the list from the outside in: its place, its marker, its groups, then each entry against
// the bundle file it describes.
TEST_F(BundlePackerTest, LaysOutTheBundlesAndListsThemWithHashesAndSizes) {
    const auto result = Pack(temp_ / "out");
    ASSERT_TRUE(result);
    const fs::path platform = temp_ / "out/AssetBundles/v1/Android";
    EXPECT_EQ(result->listFile, platform / "assetBundlesList.json");
    ASSERT_EQ(result->bundles.size(), 2u);

    auto text = Files::ReadText(result->listFile);
    ASSERT_TRUE(text.Ok()) << text.error;
    EXPECT_EQ(text.value, result->listText);
    ASSERT_EQ(text.value.substr(0, 1), "0") << "the plain form of the list";
    // The ordered form of the JSON type keeps keys as they stand in the text. Both the key-order
    // check and the recomputed group hash below depend on that; the plain type would sort them.
    const auto list = nlohmann::ordered_json::parse(text.value.substr(1));
    EXPECT_EQ(list["version"], 1);
    ASSERT_EQ(list["resources"].size(), 2u);

    const auto& mandatory = list["resources"][0];
    EXPECT_EQ(mandatory["type"], 1);
    EXPECT_EQ(mandatory["address"], "");
    const auto& entries = mandatory["assets"];
    ASSERT_EQ(entries.size(), 2u);
    // fixture_level depends on fixture_data, so this order is part of what is tested. The result's
    // bundles are indexed in step with the list's entries.
    const std::vector<std::string> names = {"fixture_data", "fixture_level"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(e["name"], names[i]) << "dependencies first";
        const fs::path file = platform / "MANDATORY" / names[i];
        EXPECT_EQ(result->bundles[i].file, file);
        EXPECT_EQ(e["size"], Files::FileSize(file).value);
        EXPECT_EQ(e["hash"], crypto::Md5HexOfFile(file).value_or(""));
        const std::string hash = e["hash"];
        // An MD5 is 16 bytes, hence 32 hex digits. The length check also catches an empty hash,
        // which the comparison above would accept if hashing the file failed too.
        EXPECT_EQ(hash.size(), 32u);
        EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << hash;
        EXPECT_EQ(e["data_hash"].get<std::string>().size(), 32u);
        EXPECT_EQ(e["loc"], 1);
        std::vector<std::string> keys;
        for (const auto& item : e.items()) keys.push_back(item.key());
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"name", "size", "hash", "data_hash", "dep", "loc"}));
    }
    EXPECT_EQ(entries[0]["dep"], nlohmann::ordered_json::array());
    EXPECT_EQ(entries[1]["dep"], nlohmann::ordered_json::array({"fixture_data"}));
    // The group hash is the hash of its entries as they are listed.
    nlohmann::ordered_json hashed;
    // Rebuilds the exact text that is hashed: the entries under one "assets" key, dumped without
    // indentation. A change in key order or spacing changes the hash.
    hashed["assets"] = entries;
    EXPECT_EQ(mandatory["assets_hash"], crypto::Md5Hex(hashed.dump()));

    // A group without bundles is still listed, with an empty array and the hash of that empty
    // form.
    const auto& uiLists = list["resources"][1];
    EXPECT_EQ(uiLists["type"], 33);
    EXPECT_EQ(uiLists["assets"], nlohmann::ordered_json::array());
    EXPECT_EQ(uiLists["assets_hash"], crypto::Md5Hex(R"({"assets":[]})"));

    // The build watches every file that went in.
    for (const char* input :
         {"bundles.json", "content/art/icons.json", "content/art/tiles.png",
          "content/sounds/blip.sound.json", "content/scenes/BundleLevel.kiln"}) {
        EXPECT_TRUE(
            std::any_of(result->inputs.begin(), result->inputs.end(),
                        [&](const fs::path& p) { return fs::equivalent(p, kFixtures / input); }))
            << input;
    }
}

// Reads the bundles back through the engine's own loader, which shows that the packed content is
// usable and not merely present.
TEST_F(BundlePackerTest, PackedBundlesLoadWithTheirAssetsAndScenes) {
    const auto result = Pack(temp_ / "out");
    ASSERT_TRUE(result);
    // Index 0 is fixture_data and index 1 fixture_level, as the list order puts dependencies
    // first. The bundle depended on is thus loaded before the one that needs it.
    auto data = AssetBundle::LoadFromFile(result->bundles[0].file);
    ASSERT_TRUE(data) << data.error().Describe();
    auto greetings = (*data)->LoadAsset<DataAsset>("Greetings");
    ASSERT_TRUE(greetings) << greetings.error().Describe();
    EXPECT_EQ((*greetings)->typeName(), "GreetingsData");
    EXPECT_EQ((*greetings)->document()["count"], 3);
    auto blip = (*data)->LoadAsset<AudioClip>("blip");
    EXPECT_TRUE(blip) << blip.error().Describe();

    auto loaded = AssetBundle::LoadFromFile(result->bundles[1].file);
    ASSERT_TRUE(loaded) << loaded.error().Describe();
    const std::shared_ptr<AssetBundle>& level = *loaded;
    auto gem = level->LoadAsset<Sprite>("gem");
    ASSERT_TRUE(gem) << gem.error().Describe();
    // Compares the texture objects and not their pixels: the sprite must share the texture that
    // the bundle hands out under the name "icons".
    EXPECT_EQ((*gem)->texture(), level->LoadAsset<Texture>("icons").value_or(nullptr));
    EXPECT_EQ(level->AllScenePaths(), std::vector<std::string>{"scenes/BundleLevel.kiln"});
}

// Packs into two different folders, so equal trees also show that the output path does not leak
// into the bytes.
TEST_F(BundlePackerTest, PackingAgainGivesTheSameBytesAndLeavesNothingStale) {
    const auto first = Pack(temp_ / "a");
    // Planted inside the group's folder before the first pack into "b". It must be gone
    // afterwards, which holds only if the whole root is replaced and not written over.
    const auto stale = temp_ / "b/AssetBundles/v1/Android/MANDATORY/removed_bundle";
    ASSERT_TRUE(Files::CreateFolder(stale.parent_path()).Ok());
    ASSERT_TRUE(Files::WriteText(stale, "old").Ok());
    const auto second = Pack(temp_ / "b");
    ASSERT_TRUE(first && second);

    EXPECT_EQ(Tree(temp_ / "a"), Tree(temp_ / "b"));
    EXPECT_FALSE(Files::FileExists(stale));
    for (std::size_t i = 0; i < first->bundles.size(); ++i) {
        EXPECT_EQ(first->bundles[i].hash, second->bundles[i].hash);
        EXPECT_EQ(first->bundles[i].dataHash, second->bundles[i].dataHash);
    }
    EXPECT_EQ(first->listText, second->listText);
}

// Runs a table of descriptions through the packer and expects each to be refused with an error
// that contains the given fragment.
TEST_F(BundlePackerTest, RefusesDescriptionsThatAreWrong) {
    const std::string data = R"({"type": "data", "file": "texts/Greetings.json"})";
    // Wraps assets in a description with one group "G" and one bundle "b". `extra` lands after the
    // assets array but inside the bundle's object, so it must begin with a comma, as in `, "dep":
    // ["ghost"]`.
    auto oneBundle = [](const std::string& assets, const std::string& extra = "") {
        return R"({"groups": [{"name": "G", "type": 1, "bundles": [{"name": "b", "assets": [)" +
               assets + "]" + extra + "}]}]}";
    };
    // `what` labels a failure in the test's output, and `fragment` is searched for in the error's
    // text. Rewording an error in the packer means changing its fragment here.
    struct Case {
        std::string what;
        std::string description;
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{", "not JSON"},
        {"an unknown key", R"({"groups": [], "compress": true})", "unknown key 'compress'"},
        {"an unknown type", oneBundle(R"({"type": "script", "file": "run.lua"})"),
         "unknown type 'script'"},
        {"a file outside the content", oneBundle(R"({"type": "data", "file": "../bundles.json"})"),
         "not a path inside the content folder"},
        {"a missing file", oneBundle(R"({"type": "data", "file": "texts/Nothing.json"})"),
         "Nothing.json"},
        {"a file that is not what its type says",
         oneBundle(R"({"type": "texture", "file": "texts/Greetings.json"})"), "Greetings.json"},
        {"both file and folder",
         oneBundle(R"({"type": "data", "file": "texts/Greetings.json", "folder": "texts"})"),
         "either 'file' or 'folder'"},
        {"an asset name given twice", oneBundle(data + "," + data), "two data assets"},
        {"a bundle name that is a path",
         R"({"groups": [{"name": "G", "type": 1, "bundles": [{"name": "a/b", "assets": []}]}]})",
         "not a plain name"},
        {"an unknown dependency", oneBundle(data, R"(, "dep": ["ghost"])"), "depends on 'ghost'"},
        {"a dependency circle",
         R"({"groups": [{"name": "G", "type": 1, "bundles": [
              {"name": "a", "dep": ["b"], "assets": []},
              {"name": "b", "dep": ["a"], "assets": []}]}]})",
         "circle"},
        {"a bundle name in two groups",
         R"({"groups": [{"name": "G", "type": 1, "bundles": [{"name": "a", "assets": []}]},
                        {"name": "H", "type": 2, "bundles": [{"name": "a", "assets": []}]}]})",
         "two bundles are named 'a'"},
        {"a group type twice",
         R"({"groups": [{"name": "G", "type": 1, "bundles": []},
                        {"name": "H", "type": 1, "bundles": []}]})",
         "two groups have the type 1"},
    };
    const fs::path content = kFixtures / "content";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The description is written outside the fixtures, so its default content folder would be
        // the temporary one. The contentFolder override points the cases back at the real files.
        const fs::path description = temp_ / "description.json";
        ASSERT_TRUE(Files::WriteText(description, c.description).Ok());
        PackOptions options;
        options.description = description;
        options.outputFolder = temp_ / "out";
        options.contentFolder = content;
        const auto result = PackBundles(options);
        ASSERT_FALSE(result);
        const std::string error = result.error().Describe();
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        // The cases share one output folder, so anything left by one refusal would also fail the
        // cases after it.
        EXPECT_FALSE(Files::FolderExists(temp_ / "out/AssetBundles")) << "nothing is written";
    }
}

// Covers three rules at once: a repeated input is named once, at its first place; a space becomes
// backslash-space, as make needs; and each input sits on its own continued line.
TEST(BundlePackerDepfile, NamesTheTargetAndEachInputOnceEscaped) {
    EXPECT_EQ(DepfileText("/b/x.stamp", {"/c/a.json", "/c/my file.png", "/c/a.json"}),
              "/b/x.stamp: \\\n  /c/a.json \\\n  /c/my\\ file.png\n");
}

}  // namespace
}  // namespace kiln::bundlepack
