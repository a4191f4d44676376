/*
 * Tests the bundle lists from plain lookups up to real files. The first tests build lists in
 * memory and check JSON, hashes, availability, adding and sorting; the state list also goes
 * through the utils' file functions and back. The load tests write small bundles into the embedded
 * folder and watch which bundle objects are loaded after reloading, unloading and copying. Absent
 * and empty lists are told apart throughout, since they serialize and hash differently.
 */
#include "game/core/bundles/ab_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/core/bundles/ab_settings.h"
#include "game/core/bundles/ab_utils.h"
#include "game/core/device/app_info.h"
#include "game/core/testing/save_test_support.h"
#include "kiln/bundle/asset_bundle.h"
#include "kiln/bundle/bundle_writer.h"

namespace nomzo {
namespace {

using testing_support::SaveFolderTest;
using Loc = AssetBundleLocation;
using Group = AssetBundlesGroupsTypes;

// Goes through the full constructor, so dep is an empty list here, not an absent one.
AssetBundlesListElementAsset Entry(std::string name, Loc loc, std::string hash = "h",
                                   std::uint64_t size = 1) {
    return AssetBundlesListElementAsset(std::move(name), size, std::move(hash), "", loc);
}

// The group must have an entry list; an absent one is not checked.
std::vector<std::string> Names(const AssetBundlesListElement& group) {
    std::vector<std::string> names;
    for (const auto& entry : *group.assets) names.push_back(entry.name);
    return names;
}

class AssetBundlesListTest : public SaveFolderTest {
protected:
    AssetBundlesUtils utils_;
    AssetBundlesSettings settings_;
};

TEST_F(AssetBundlesListTest, StateFileRoundTripsThroughTheScramble) {
    AssetBundlesRMS rms(1);
    EXPECT_EQ(rms.lastAppVersion, AppInfo::AppVersion());
    rms.lastAppVersion = "0.9.1";
    auto& mandatory = rms.AddAssetBundlesListElementAsset(
        AssetBundlesListElementAsset("mandatory_texts", std::numeric_limits<std::uint64_t>::max(),
                                     "0123456789abcdef0123456789abcdef", "d1", Loc::DOWNLOADED),
        Group::MANDATORY);
    // Set before the next add to the same group, which may reallocate the entries and leave this
    // reference dangling.
    mandatory.dep = std::vector<std::string>{"main_scene"};
    rms.AddAssetBundlesListElementAsset(Entry("main_scene", Loc::EMBEDDED), Group::MANDATORY);
    AssetBundlesListElementAsset noDeps;  // dep absent, not empty
    noDeps.name = "old";
    noDeps.loc = Loc::DOWNLOADED_OLD;
    rms.AddAssetBundlesListElementAsset(noDeps, Group::GAME);
    rms.FindListElement(Group::GAME)->address = "https://cdn.example/game";
    AssetBundlesListElement withoutList;  // no entry list at all
    withoutList.type = Group::UI_LISTS;
    withoutList.assets_hash = "0";
    // Pushed directly, because AddAssetBundlesListElementAsset would create the entry list that
    // has to stay absent here.
    rms.resources->push_back(withoutList);
    rms.UpdateAssetsHash(utils_);

    const std::string text = rms.ToJsonText(true);
    ASSERT_TRUE(utils_.SaveStringToFile(true, AssetBundlesSettingsAbstract::rmsLocation(),
                                        AssetBundlesSettingsAbstract::rmsFileName, text));
    EXPECT_TRUE(Exists(DataFile("AssetBundles/assetBundlesList.rms")));
    // The stored file does not show the bundle name as readable text.
    EXPECT_EQ(Read(DataFile("AssetBundles/assetBundlesList.rms")).find("mandatory_texts"),
              std::string::npos);

    const auto loaded = utils_.LoadStringFromFile(AssetBundlesSettingsAbstract::rmsLocation(),
                                                  AssetBundlesSettingsAbstract::rmsFileName, false);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, text);
    const auto back = AssetBundlesRMS::Parse(*loaded);
    ASSERT_TRUE(back.has_value()) << back.error().Describe();
    // Writing the parsed list again and comparing the text covers every written field at once; the
    // checks below single out the values most easily lost.
    EXPECT_EQ(back->ToJsonText(true), text);
    EXPECT_EQ(back->lastAppVersion, "0.9.1");
    EXPECT_EQ(back->FindListElement(Group::MANDATORY)->assets->front().size,
              std::numeric_limits<std::uint64_t>::max());
    // A null dep comes back absent, while the [] of main_scene below comes back as an empty list.
    EXPECT_EQ(back->FindListElement(Group::GAME)->assets->front().dep, std::nullopt);
    EXPECT_EQ(back->FindListElement(Group::MANDATORY)->assets->back().dep,
              std::vector<std::string>{});
    EXPECT_EQ(back->FindListElement(Group::UI_LISTS)->assets, std::nullopt);

    // Every key is written, in the documented order.
    const std::string compact = back->ToJsonText(false);
    // Position 0 pins the order of the leading keys as well as their presence.
    EXPECT_EQ(compact.find("{\"version\":1,\"resources\":[{\"type\":1,\"assets_hash\":"), 0u);
    EXPECT_NE(compact.find("{\"name\":\"old\",\"size\":0,\"hash\":\"\",\"data_hash\":\"\","
                           "\"dep\":null,\"loc\":4}"),
              std::string::npos);
    // The derived record's own field follows the base's fields and closes the document.
    EXPECT_NE(compact.find("],\"lastAppVersion\":\"0.9.1\"}"), std::string::npos);
}

TEST_F(AssetBundlesListTest, ReadingIgnoresUnknownKeysAndRefusesWrongValues) {
    // Type 33 is UI_LISTS. The unknown "extra" must not disturb the rest, and the keys left out
    // must show their defaults.
    const auto list = AssetBundlesList::Parse(
        R"({"version":1,"extra":true,"resources":[{"type":33,"assets":[{"name":"a","size":5}]}]})");
    ASSERT_TRUE(list.has_value());
    const AssetBundlesListElement* group = list->FindListElement(Group::UI_LISTS);
    ASSERT_NE(group, nullptr);
    // Reading starts from the default constructor, so a missing hash is empty and not the "0" of a
    // newly made group.
    EXPECT_EQ(group->assets_hash, "");
    EXPECT_EQ(group->address, "");
    EXPECT_EQ(group->assets->front().loc, Loc::NONE);
    EXPECT_EQ(AssetBundlesList::Parse(R"({"version":1})")->resources, std::nullopt);

    // In turn: text that is not JSON, a wrong top-level type, wrong field types, and sizes that do
    // not fit an unsigned 64-bit number, one below zero and one far above its maximum of about
    // 1.8e19.
    const char* bad[] = {
        "",
        "not json",
        "[]",
        R"({"version":"1"})",
        R"({"version":1,"resources":{}})",
        R"({"version":1,"resources":[{"type":1,"assets":[{"name":"a","size":-1}]}]})",
        R"({"version":1,"resources":[{"type":1,"assets":[{"name":"a","size":1e30}]}]})",
        R"({"version":1,"resources":[{"type":1,"assets":[{"name":7}]}]})",
    };
    for (const char* text : bad) {
        const auto refused = AssetBundlesList::Parse(text);
        ASSERT_FALSE(refused) << text;
        EXPECT_FALSE(refused.error().what.empty()) << text;
    }
}

TEST_F(AssetBundlesListTest, GroupHashFollowsTheEntryList) {
    AssetBundlesListElement group(Group::GAME);
    EXPECT_EQ(group.assets_hash, "0");
    group.UpdateAssetsHash(utils_);
    // An empty list is hashed as text; "0" is kept for a group without a list.
    EXPECT_EQ(group.assets_hash, AssetBundlesUtilsAbstract::GetStringMD5("{\"assets\":[]}"));

    group.assets->push_back(Entry("a", Loc::EMBEDDED));
    group.assets->push_back(Entry("b", Loc::EMBEDDED));
    group.UpdateAssetsHash(utils_);
    const std::string both = group.assets_hash;
    EXPECT_EQ(both, AssetBundlesUtilsAbstract::GetStringMD5(group.AssetsHashText()));

    (*group.assets)[1].loc = Loc::DOWNLOADED;
    // Only loc differs from the state hashed in both, so this shows that the location is part of
    // the hash.
    group.UpdateAssetsHash(utils_);
    EXPECT_NE(group.assets_hash, both);
    (*group.assets)[1].loc = Loc::EMBEDDED;
    // With loc put back, the entries are the same as in both and only their order differs.
    std::swap((*group.assets)[0], (*group.assets)[1]);
    group.UpdateAssetsHash(utils_);
    EXPECT_NE(group.assets_hash, both);

    group.assets.reset();
    group.UpdateAssetsHash(utils_);
    EXPECT_EQ(group.assets_hash, "0");
}

// Embedded bundles are available without being downloaded, and a bundle still to be downloaded is
// neither.
TEST(AssetBundlesListElementAsset, AvailabilityByLocation) {
    const struct {
        Loc loc;
        bool downloaded;
        bool available;
    } cases[] = {{Loc::NONE, false, false},
                 {Loc::EMBEDDED, false, true},
                 {Loc::TO_DOWNLOAD, false, false},
                 {Loc::DOWNLOADED, true, true},
                 {Loc::DOWNLOADED_OLD, true, true}};
    for (const auto& c : cases) {
        const AssetBundlesListElementAsset entry = Entry("a", c.loc);
        EXPECT_EQ(entry.IsDownloaded(), c.downloaded) << kiln::EnumName(c.loc);
        EXPECT_EQ(entry.IsAvailable(), c.available) << kiln::EnumName(c.loc);
    }
}

TEST(AssetBundlesList, AddingOverwritesByNameAndAppendsGroups) {
    // Default-constructed, so there is no group list: the lookup must cope with that and the first
    // add must create it.
    AssetBundlesList list;
    EXPECT_EQ(list.FindListElement(Group::MANDATORY), nullptr);
    list.AddAssetBundlesListElementAsset(Entry("a", Loc::EMBEDDED, "h1"), Group::MANDATORY);
    list.AddAssetBundlesListElementAsset(Entry("b", Loc::EMBEDDED), Group::MANDATORY);
    // Repeats a name in the same group: the entry is overwritten at its old place, so the order
    // stays a, b.
    list.AddAssetBundlesListElementAsset(Entry("a", Loc::DOWNLOADED, "h2"), Group::MANDATORY);
    // The same name in another group is a separate entry, since names are unique per group only.
    list.AddAssetBundlesListElementAsset(Entry("a", Loc::EMBEDDED), Group::NOMZO);

    ASSERT_EQ(list.resources->size(), 2u);
    const AssetBundlesListElement& mandatory = (*list.resources)[0];
    // Adding leaves the hash at the "0" a new group starts with.
    EXPECT_EQ(mandatory.assets_hash, "0");
    EXPECT_EQ(Names(mandatory), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(mandatory.FindListElementAsset("a")->hash, "h2");
    EXPECT_EQ(mandatory.FindListElementAsset("a")->loc, Loc::DOWNLOADED);
    // Lookup minds case, unlike the name order used for sorting.
    EXPECT_EQ(mandatory.FindListElementAsset("A"), nullptr);
    EXPECT_EQ((*list.resources)[1].type, Group::NOMZO);
}

TEST(AssetBundlesList, SortPutsBundlesAfterTheirDependencies) {
    AssetBundlesList list(1);
    const auto add = [&](std::string name, std::vector<std::string> dep) {
        AssetBundlesListElementAsset entry = Entry(std::move(name), Loc::EMBEDDED);
        entry.dep = std::move(dep);
        list.AddAssetBundlesListElementAsset(entry, Group::GAME);
    };
    // Added before the bundles it needs, so insertion order alone cannot satisfy the check.
    add("scene", {"textures", "Sounds"});
    add("textures", {"atlas"});
    add("atlas", {});
    add("Sounds", {"missing_elsewhere"});
    add("loop_b", {"loop_a"});
    add("loop_a", {"loop_b"});
    add("Zebra", {});
    // By name the scan order is atlas, loop_a, loop_b, scene, Sounds, textures, Zebra. The rounds
    // pick atlas, then Sounds, as the loops and scene still wait, then textures, then scene, which
    // is now ready and comes before Zebra. Only the loops remain after Zebra: none is ready, so
    // loop_a goes first and frees loop_b.
    list.SortByDependencies();
    // Name order without regard to case, each bundle once what it needs is
    // placed (a name outside the group needs nothing); a cycle goes last, in
    // name order.
    EXPECT_EQ(Names(*list.FindListElement(Group::GAME)),
              (std::vector<std::string>{"atlas", "Sounds", "textures", "scene", "Zebra", "loop_a",
                                        "loop_b"}));
}

class AssetBundlesListLoadTest : public AssetBundlesListTest {
protected:
    // A minimal bundle of ours at the shipped place of `name` in MANDATORY.
    void ShipBundle(const std::string& name) {
        // The same folder GetAssetBundleFullName uses for an EMBEDDED entry, with the bundle's
        // name as file name, so a load for this target and group finds it.
        const Path folder =
            settings_.groupPlatformEmbeddedLocation(AssetBundlesTarget::Android, Group::MANDATORY);
        std::filesystem::create_directories(folder);
        kiln::BundleManifest manifest;
        manifest.name = name;
        kiln::BundleManifestEntry doc;
        doc.name = "Doc";
        doc.kind = kiln::BundleAssetKind::Data;
        doc.path = "doc.json";
        manifest.assets.push_back(doc);
        const std::string body = "{}";
        const kiln::BundleFile files[] = {{"doc.json", kiln::Bytes(body.begin(), body.end())}};
        // A failed ASSERT leaves only this helper; the calling test goes on and fails again at its
        // own checks.
        ASSERT_TRUE(kiln::WriteBundle(folder / name, manifest, files).Ok());
    }

    void TearDown() override {
        // Comes before the base's teardown, so bundles a test left loaded are dealt with while the
        // fixture is still in place.
        kiln::AssetBundle::UnloadAllAssetBundles(true);
        AssetBundlesListTest::TearDown();
    }
};

TEST_F(AssetBundlesListLoadTest, LoadingAgainUnloadsAndReloads) {
    ShipBundle("mandatory_texts");
    AssetBundlesListElementAsset entry = Entry("mandatory_texts", Loc::EMBEDDED);
    entry.LoadAssetBundle(AssetBundlesTarget::Android, Group::MANDATORY, settings_);
    ASSERT_NE(entry.assetBundle, nullptr);
    // Holding the first bundle keeps its object alive: it can still be asked whether it is loaded,
    // and its address cannot be reused by the second, which would spoil the comparison below.
    const std::shared_ptr<kiln::AssetBundle> first = entry.assetBundle;
    // A loaded entry has no file to load.
    EXPECT_TRUE(
        entry.GetAssetBundleFullName(AssetBundlesTarget::Android, Group::MANDATORY, settings_)
            .empty());

    entry.LoadAssetBundle(AssetBundlesTarget::Android, Group::MANDATORY, settings_);
    ASSERT_NE(entry.assetBundle, nullptr);
    EXPECT_NE(entry.assetBundle, first);
    EXPECT_FALSE(first->isLoaded());
    EXPECT_TRUE(entry.assetBundle->isLoaded());

    entry.UnloadAssetBundle();
    EXPECT_EQ(entry.assetBundle, nullptr);

    // Not available, or not a bundle: the entry stays without one.
    entry.loc = Loc::TO_DOWNLOAD;
    // The file is still in the embedded folder; the location alone stops the load, as TO_DOWNLOAD
    // gives no path.
    entry.LoadAssetBundle(AssetBundlesTarget::Android, Group::MANDATORY, settings_);
    EXPECT_EQ(entry.assetBundle, nullptr);
    entry.loc = Loc::EMBEDDED;
    // Replaces the bundle with plain text, so this time a path is found and opening the file is
    // what fails.
    Write(settings_.groupPlatformEmbeddedLocation(AssetBundlesTarget::Android, Group::MANDATORY) /
              "mandatory_texts",
          "not a zip");
    entry.LoadAssetBundle(AssetBundlesTarget::Android, Group::MANDATORY, settings_);
    EXPECT_EQ(entry.assetBundle, nullptr);
}

TEST_F(AssetBundlesListLoadTest, CopyHandsOverTheLoadedBundle) {
    ShipBundle("a");
    ShipBundle("b");
    AssetBundlesListElementAsset a = Entry("a", Loc::EMBEDDED);
    AssetBundlesListElementAsset b = Entry("b", Loc::EMBEDDED);
    a.LoadAssetBundle(AssetBundlesTarget::Android, Group::MANDATORY, settings_);
    b.LoadAssetBundle(AssetBundlesTarget::Android, Group::MANDATORY, settings_);
    ASSERT_TRUE(a.assetBundle && b.assetBundle);
    const auto bundleOfA = a.assetBundle;
    // Kept so that the bundle b gives up can still be examined after the copy.
    const auto bundleOfB = b.assetBundle;

    b.CopyFrom(a);
    EXPECT_EQ(b.name, "a");
    // Unloaded although the test still holds a pointer: CopyFrom unloads explicitly and does not
    // wait for the last owner.
    EXPECT_FALSE(bundleOfB->isLoaded());
    EXPECT_EQ(b.assetBundle, bundleOfA);
    // A self-copy must change nothing; the bundle shared with a stays in place.
    b.CopyFrom(b);
    EXPECT_EQ(b.assetBundle, bundleOfA);
}

}  // namespace
}  // namespace nomzo
