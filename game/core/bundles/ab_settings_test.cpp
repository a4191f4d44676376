#include "game/core/bundles/ab_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/bundles/ab_list.h"
#include "game/core/testing/save_test_support.h"

namespace nomzo {
namespace {

using testing_support::SaveFolderTest;
using Loc = AssetBundleLocation;
using Group = AssetBundlesGroupsTypes;
using Target = AssetBundlesTarget;

class AssetBundlesSettingsTest : public SaveFolderTest {
protected:
    AssetBundlesSettings settings_;
};

TEST_F(AssetBundlesSettingsTest, FoldersOnTheDeviceAndTheServer) {
    EXPECT_EQ(AssetBundlesSettingsAbstract::versionFolder(1), "v1");
    EXPECT_EQ(AssetBundlesSettingsAbstract::groupFolder(Group::NOMZO), "NOMZO");
    EXPECT_EQ(AssetBundlesSettingsAbstract::groupFolder(Group::IGNORED_GAME_QUILLO),
              "IGNORED_GAME_QUILLO");
    EXPECT_EQ(AssetBundlesSettingsAbstract::platformFolder(Target::Android), "Android");

    const Path data = files_.DataFolder();
    const Path content = files_.ContentFolder();
    EXPECT_EQ(AssetBundlesSettingsAbstract::rmsLocation(), data / "AssetBundles");
    EXPECT_EQ(AssetBundlesSettingsAbstract::rmsGroupVersionLocation(1, Group::MANDATORY),
              data / "AssetBundles" / "v1" / "MANDATORY");
    EXPECT_EQ(settings_.platformEmbeddedLocation(Target::Android),
              content / "AssetBundles" / "v1" / "Android");
    EXPECT_EQ(settings_.groupPlatformEmbeddedLocation(Target::Android, Group::UI_LISTS),
              content / "AssetBundles" / "v1" / "Android" / "UI_LISTS");

    // No server address: relative server folders.
    EXPECT_EQ(settings_.platformServerLocation(Target::Android), "v1/Android");
    EXPECT_EQ(settings_.serverAssetBundlesListLocation(Target::Android), "v1/Android");
    EXPECT_EQ(settings_.groupPlatformServerLocation(Target::Android, Group::GAME),
              "v1/Android/GAME");
    EXPECT_EQ(settings_.minDiskSpaceBuffer(), 10u * 1024 * 1024);
    EXPECT_EQ(AssetBundlesSettingsAbstract::platformBuildTempLocation(Target::iOS),
              Path("AssetBundles") / ".Temp" / "iOS");
    EXPECT_EQ(settings_.groupPlatformBuildLocation(Target::Android, Group::GAME),
              Path("AssetBundles") / ".v1" / "Android" / "GAME");
    EXPECT_EQ(AssetBundlesSettingsAbstract::backupLocation("17"),
              Path("AssetBundles_BACKUPs") / "AssetBundles_BACKUP_17");
}

TEST_F(AssetBundlesSettingsTest, NumbersWithoutANameHaveNoFolder) {
    // From a damaged list: never the folder above instead.
    const auto unknownGroup = static_cast<Group>(7);
    const auto unknownTarget = static_cast<Target>(3);
    EXPECT_EQ(AssetBundlesSettingsAbstract::rmsGroupVersionLocation(1, unknownGroup), Path());
    EXPECT_EQ(settings_.groupPlatformEmbeddedLocation(Target::Android, unknownGroup), Path());
    EXPECT_EQ(settings_.platformEmbeddedLocation(unknownTarget), Path());
    EXPECT_EQ(settings_.groupPlatformServerLocation(unknownTarget, Group::GAME), "");
    EXPECT_EQ(settings_.groupPlatformServerLocation(Target::Android, unknownGroup), "");
}

TEST_F(AssetBundlesSettingsTest, BundleFileForEachLocation) {
    const Path downloaded = files_.DataFolder() / "AssetBundles" / "v1" / "GHOSTS" / "ghosts_a";
    const Path shipped =
        files_.ContentFolder() / "AssetBundles" / "v1" / "Android" / "GHOSTS" / "ghosts_a";
    const struct {
        Loc loc;
        Path expected;
    } cases[] = {{Loc::DOWNLOADED, downloaded},
                 {Loc::DOWNLOADED_OLD, downloaded},
                 {Loc::EMBEDDED, shipped},
                 {Loc::NONE, Path()},
                 {Loc::TO_DOWNLOAD, Path()}};
    for (const auto& c : cases) {
        const AssetBundlesListElementAsset entry("ghosts_a", 1, "h", "", c.loc);
        EXPECT_EQ(entry.GetAssetBundleFullName(Target::Android, Group::GHOSTS, settings_),
                  c.expected)
            << kiln::EnumName(c.loc);
    }

    // A name from the list that is not a plain file name has no file.
    for (const char* name : {"", "..", "../ghosts_a", "sub/ghosts_a", "/etc/passwd", "a\\b"}) {
        for (const Loc loc : {Loc::DOWNLOADED, Loc::EMBEDDED}) {
            const AssetBundlesListElementAsset entry(name, 1, "h", "", loc);
            EXPECT_EQ(entry.GetAssetBundleFullName(Target::Android, Group::GHOSTS, settings_),
                      Path())
                << name;
        }
    }
}

TEST(AssetBundlesSpecificData, GroupsWithDependencies) {
    AssetBundlesSpecificData data;
    AssetBundlesGroup mandatory;
    mandatory.assetBundlesGroup = Group::MANDATORY;
    AssetBundlesGroup game;
    game.assetBundlesGroup = Group::GAME;
    game.withDependencies = false;
    AssetBundlesGroup gameAgain = mandatory;
    gameAgain.assetBundlesGroup = Group::GAME;
    data.AssetBundlesGroupsList = {mandatory, game, gameAgain};

    EXPECT_TRUE(data.IsGroupWithDependencies(Group::MANDATORY));
    EXPECT_FALSE(data.IsGroupWithDependencies(Group::GAME));  // the first entry decides
    EXPECT_FALSE(data.IsGroupWithDependencies(Group::NOMZO));

    // The editor's asset is read by field name.
    const auto read = kiln::ReadRecord<AssetBundlesSpecificData>(
        R"({"AssetBundlesGroupsList":[{"assetBundlesGroup":33,"withDependencies":true}],
            "enableEncryption":false})");
    EXPECT_TRUE(read.IsGroupWithDependencies(Group::UI_LISTS));
    EXPECT_FALSE(read.enableEncryption);
    EXPECT_TRUE(AssetBundlesSpecificData{}.enableEncryption);
}

TEST_F(AssetBundlesSettingsTest, ClearingTheLocalStateRemovesEveryDownload) {
    const Path folder = AssetBundlesSettingsAbstract::rmsGroupVersionLocation(1, Group::GAME);
    std::filesystem::create_directories(folder);
    Write(folder / "bundle", "x");
    Write(DataFile("AssetBundles.meta"), "meta");
    Write(DataFile("other.qzh"), "kept");
    AssetBundlesSpecificData::ClearAssetBundlesLocalRMS();
    EXPECT_FALSE(std::filesystem::exists(AssetBundlesSettingsAbstract::rmsLocation()));
    EXPECT_FALSE(Exists(DataFile("AssetBundles.meta")));
    EXPECT_TRUE(Exists(DataFile("other.qzh")));
}

}  // namespace
}  // namespace nomzo
