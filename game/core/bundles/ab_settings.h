#pragma once
// Where the content bundles live, in one place: every folder and file name of
// the bundle library, on the device and on the download server, and the
// editor-made description of the groups.
//
// On the device:
//   state list         <data>/AssetBundles/assetBundlesList.rms
//   downloaded bundle  <data>/AssetBundles/v1/<group>/<name>
//   shipped list       <content>/AssetBundles/v1/Android/assetBundlesList.json
//   shipped bundle     <content>/AssetBundles/v1/Android/<group>/<name>
// where <data> is the persistent data folder and <content> the read-only
// shipped-content folder of the current kiln::Files.
//
// Group and platform folders are the enumerations' value names. A group or
// target number that names no value (it can come from a damaged list) has no
// folder: the operations that need one give an empty path, never the folder
// above it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/bundles/ab_list_types.h"
#include "kiln/data/record.h"

namespace nomzo {

class AssetBundlesSettingsAbstract {
public:
    using Path = std::filesystem::path;

    virtual ~AssetBundlesSettingsAbstract() = default;

    // Whether unloading a bundle also drops the objects loaded from it. Every
    // bundle unload reads it; the manager sets it from its scene object.
    static bool onUnloadUnloadAllLoadedObjects() { return _onUnloadUnloadAllLoadedObjects; }
    static void SetOnUnloadUnloadAllLoadedObjects(bool value) {
        _onUnloadUnloadAllLoadedObjects = value;
    }

    // The free space kept beyond a download's size.
    virtual std::uint64_t minDiskSpaceBuffer() const { return kMinDiskSpaceBuffer; }
    virtual int currentVersion() const = 0;
    // The download server's base address; empty means addresses relative to
    // nothing, so only groups with their own address can be downloaded.
    virtual std::string serverURL() const = 0;
    // The server folder of the bundle list of a platform.
    virtual std::string serverAssetBundlesListLocation(AssetBundlesTarget target) const = 0;

    static constexpr std::uint64_t kMinDiskSpaceBuffer = 0xA00000;  // 10 MiB

    // Names.
    static std::string versionFolder(int version);  // "v1"
    // The value name ("MANDATORY"); empty for a number without a name.
    static std::string groupFolder(AssetBundlesGroupsTypes group);
    static std::string platformFolder(AssetBundlesTarget target);  // "Android"
    static constexpr std::string_view listFileName = "assetBundlesList.json";
    static constexpr std::string_view rmsFileName = "assetBundlesList.rms";
    static constexpr std::string_view rmsFolder = "AssetBundles";
    static constexpr std::string_view embeddedFolder = "AssetBundles";

    // Device folders.
    static Path rmsPath();  // the persistent data folder
    static Path rmsLocation();
    static Path rmsVersionLocation(int version);
    // Where downloaded bundles of a group live; empty for an unnamed group.
    static Path rmsGroupVersionLocation(int version, AssetBundlesGroupsTypes group);
    // The shipped-content folder, unless the app ships its bundles elsewhere
    // (a build lays them out beside the program, apart from the sources).
    static Path embeddedPath();
    // An empty folder goes back to the shipped-content folder.
    static void SetEmbeddedPathOverride(Path folder) { _embeddedPathOverride = std::move(folder); }
    static Path embeddedLocation();
    // Where the shipped list lies; empty for an unnamed target.
    Path platformEmbeddedLocation(AssetBundlesTarget target) const;
    // Where the shipped bundles of a group lie; empty for an unnamed target
    // or group.
    Path groupPlatformEmbeddedLocation(AssetBundlesTarget target,
                                       AssetBundlesGroupsTypes group) const;

    // Server folders: the parts joined by '/', an empty first part giving the
    // rest alone ("v1/Android" with no server address).
    std::string serverLocation() const { return serverURL(); }
    std::string platformServerLocation(AssetBundlesTarget target) const;
    // The download folder of a group that has no address of its own; empty
    // for an unnamed target or group.
    std::string groupPlatformServerLocation(AssetBundlesTarget target,
                                            AssetBundlesGroupsTypes group) const;

    // Build-side names, used by the bundle packer only. They are relative to
    // the folder the packer runs in.
    static constexpr std::string_view buildPath = "";
    static constexpr std::string_view buildFolder = "AssetBundles";
    static constexpr std::string_view buildTempFolder = ".Temp";
    static Path buildLocation();
    static std::string versionBuildFolder(int version);  // ".v1"
    Path platformBuildLocation(AssetBundlesTarget target) const;
    Path groupPlatformBuildLocation(AssetBundlesTarget target, AssetBundlesGroupsTypes group) const;
    static Path buildTempLocation();
    static Path platformBuildTempLocation(AssetBundlesTarget target);
    static std::string backupEmbeddedFolder(std::string_view uniqueID);
    static Path backupEmbeddedPath(std::string_view uniqueID);
    static Path backupEmbeddedLocation(std::string_view uniqueID);
    static Path backupPath();
    static std::string backupFolder(std::string_view uniqueID);
    static Path backupLocation(std::string_view uniqueID);

private:
    static inline bool _onUnloadUnloadAllLoadedObjects = true;
    static inline Path _embeddedPathOverride;
};

class AssetBundlesSettings : public AssetBundlesSettingsAbstract {
public:
    int currentVersion() const override { return 1; }
    std::string serverURL() const override { return ""; }
    std::string serverAssetBundlesListLocation(AssetBundlesTarget target) const override {
        return platformServerLocation(target);
    }
};

// Editor records of the bundle data asset. Only the group list and
// enableEncryption are read at run time; the rest drive the packer.
struct AssetBundlesGroup {
    std::string name = "COPY/PASTE assetBundlesGroup!";
    AssetBundlesGroupsTypes assetBundlesGroup = AssetBundlesGroupsTypes::UNASSIGNED;
    // The group's bundles are loaded together, as a whole.
    bool withDependencies = true;
    bool addToExport = true;
    std::vector<std::string> assetBundleNamesList;
};
KILN_RECORD(AssetBundlesGroup, name, assetBundlesGroup, withDependencies, addToExport,
            assetBundleNamesList)

struct AssetBundlesTargetSettings {
    AssetBundlesTargetSettings() = default;
    explicit AssetBundlesTargetSettings(AssetBundlesTarget target) : assetBundlesTarget(target) {}

    std::string name = "COPY/PASTE assetBundlesTarget!";
    AssetBundlesTarget assetBundlesTarget = AssetBundlesTarget::Android;
    AssetBundlesBuildOptions assetBundlesBuildOptions =
        AssetBundlesBuildOptions::ChunkBasedCompression;
    bool enableExportForThisBuildTarget = true;
};
KILN_RECORD(AssetBundlesTargetSettings, name, assetBundlesTarget, assetBundlesBuildOptions,
            enableExportForThisBuildTarget)

struct AssetBundlesEmbeddedStatus {
    AssetBundlesEmbeddedStatus() = default;
    AssetBundlesEmbeddedStatus(std::string bundleName, bool isEmbedded)
        : assetBundleName(std::move(bundleName)), embedded(isEmbedded) {}

    std::string name = "ERROR! execute CHECK_AND_UPDATE_SETTINGS";
    std::string assetBundleName;
    bool embedded = false;
};
KILN_RECORD(AssetBundlesEmbeddedStatus, name, assetBundleName, embedded)

// The bundle data asset: a JSON record (a kiln::DataAsset's document, or a
// file) that the manager's scene object names.
struct AssetBundlesSpecificData {
    std::vector<AssetBundlesTargetSettings> AssetBundlesTargetSettingsList;
    std::vector<AssetBundlesGroup> AssetBundlesGroupsList;
    EmbeddedListTypes assetBundlesEmbeddedListType = EmbeddedListTypes::CUSTOM;
    std::vector<AssetBundlesEmbeddedStatus> AssetBundlesEmbeddedStatusList;
    AssetBundlesGroupsTypes sourceAssetBundlesGroup = AssetBundlesGroupsTypes::UNASSIGNED;
    AssetBundlesGroupsTypes destinationAssetBundlesGroup = AssetBundlesGroupsTypes::UNASSIGNED;
    std::string assetBundleNameToForceRemove;
    AssetBundlesCommands EXECUTE_COMMAND = AssetBundlesCommands::NONE;
    bool checkDependencies = true;
    // Whether the stored state list is scrambled.
    bool enableEncryption = true;
    bool clearEmbeddedFolder = true;
    bool backupOldBuildFolders = true;
    bool clearBuildFoldersOnERROR = true;
    bool archiveBuildFolder = false;

    // withDependencies of the first group entry of that type; false when none
    // has it.
    bool IsGroupWithDependencies(AssetBundlesGroupsTypes groupType) const;

    // Deletes the whole state folder (the state list and every download),
    // with a side file of the same name plus ".meta". Logged first.
    static void ClearAssetBundlesLocalRMS();
};
KILN_RECORD(AssetBundlesSpecificData, AssetBundlesTargetSettingsList, AssetBundlesGroupsList,
            assetBundlesEmbeddedListType, AssetBundlesEmbeddedStatusList, sourceAssetBundlesGroup,
            destinationAssetBundlesGroup, assetBundleNameToForceRemove, EXECUTE_COMMAND,
            checkDependencies, enableEncryption, clearEmbeddedFolder, backupOldBuildFolders,
            clearBuildFoldersOnERROR, archiveBuildFolder)

}  // namespace nomzo
