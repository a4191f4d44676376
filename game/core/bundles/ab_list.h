#pragma once
// Bundle lists: which content bundles exist, in which group, with what size,
// hashes and dependencies, and where the device has each one. One JSON shape
// serves the list shipped with the app, the lists the backend sends, and the
// library's own state list ("assetBundlesList.rms", which adds
// lastAppVersion). The field names are the JSON keys:
//
//   {"version": 1, "resources": [
//     {"type": 1, "assets_hash": "<md5>", "address": "", "assets": [
//       {"name": "mandatory_texts", "size": 1234, "hash": "<md5>",
//        "data_hash": "", "dep": [], "loc": 1}]}],
//    "lastAppVersion": "1.0.0"}
//
// Every key is written. A list that a document leaves out (resources, assets,
// dep), or gives as null, is absent, which is not the same as empty: a group
// without an entry list hashes to "0" and counts as intact. Reading ignores
// unknown keys and keeps the defaults for missing ones.
//
// Names and numbers come from outside: a bundle's name is only ever used as a
// file name through kiln::Files::Join, which refuses anything but a plain
// name, and a group number without an enumeration name has no folder.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/bundles/ab_list_types.h"
#include "game/core/bundles/ab_settings.h"
#include "kiln/core/routine.h"
#include "kiln/data/record.h"
#include "kiln/services/expected.h"

namespace kiln {
class AssetBundle;
}

namespace nomzo {

class AssetBundlesUtilsAbstract;

// One bundle.
struct AssetBundlesListElementAsset {
    AssetBundlesListElementAsset() = default;
    AssetBundlesListElementAsset(std::string assetName, std::uint64_t assetSize,
                                 std::string assetHash, std::string assetDataHash,
                                 AssetBundleLocation location);

    // The file name, unique within the group.
    std::string name;
    std::uint64_t size = 0;
    // MD5 of the bundle file.
    std::string hash;
    // A hash of the content; when both sides have one it decides whether a
    // bundle changed instead of hash.
    std::string data_hash;
    // Names of the bundles this one depends on.
    std::optional<std::vector<std::string>> dep;
    AssetBundleLocation loc = AssetBundleLocation::NONE;

    // The loaded bundle, or null; never written.
    std::shared_ptr<kiln::AssetBundle> assetBundle;

    // Copies the listed fields, then unloads this entry's own bundle and
    // takes over other's loaded bundle.
    void CopyFrom(const AssetBundlesListElementAsset& other);

    bool IsDownloaded() const;  // DOWNLOADED or DOWNLOADED_OLD
    bool IsAvailable() const;   // EMBEDDED, DOWNLOADED or DOWNLOADED_OLD

    // The bundle's file: in the group's download folder for DOWNLOADED and
    // DOWNLOADED_OLD (of the settings' current version), in the shipped
    // folder for EMBEDDED. Empty when a bundle is loaded already, for any
    // other location, for a name that is not a plain file name and for a
    // group or target without a folder.
    std::filesystem::path GetAssetBundleFullName(
        AssetBundlesTarget target, AssetBundlesGroupsTypes group,
        const AssetBundlesSettingsAbstract& settings) const;
    // Unloads, then loads the file synchronously when there is one; the entry
    // stays without a bundle when the file is missing or not a bundle.
    void LoadAssetBundle(AssetBundlesTarget target, AssetBundlesGroupsTypes group,
                         const AssetBundlesSettingsAbstract& settings);
    // The file opened on a worker: the loaded bundle, or null (with a warning
    // naming the bundle `name`) when the path is empty or the file is not a
    // bundle. The task holds no entry, since the list may change while the
    // file loads: the caller stores the result in whatever entry holds
    // `name` by then (AssetBundlesManagerAbstract::LoadEntryAsync).
    static kiln::Task<std::shared_ptr<kiln::AssetBundle>> LoadAssetBundleFileAsync(
        std::filesystem::path file, std::string name);
    // Unloads the bundle, with its objects when the settings' switch
    // onUnloadUnloadAllLoadedObjects is on, and forgets it.
    void UnloadAssetBundle();
};
KILN_RECORD(AssetBundlesListElementAsset, name, size, hash, data_hash, dep, loc)

// One group of bundles.
struct AssetBundlesListElement {
    static std::string DEFAULT_ASSETS_HASH() { return "0"; }

    // For reading: no entry list and an empty hash.
    AssetBundlesListElement() = default;
    // A new group: hash "0", no address, an empty entry list.
    explicit AssetBundlesListElement(AssetBundlesGroupsTypes groupType);

    AssetBundlesGroupsTypes type = AssetBundlesGroupsTypes::UNASSIGNED;
    // A hash of the entry list (see UpdateAssetsHash); "0" for a group
    // without one. Lists are only ever compared by this text.
    std::string assets_hash;
    // The base address of the group's downloads; empty means the settings'
    // default server folder.
    std::string address;
    std::optional<std::vector<AssetBundlesListElementAsset>> assets;

    // Only used to compute assets_hash.
    struct AssetBundlesListElementHashData {
        std::vector<AssetBundlesListElementAsset> assets;
    };

    // The first entry of exactly that name, or null.
    AssetBundlesListElementAsset* FindListElementAsset(std::string_view listElementAssetName);
    const AssetBundlesListElementAsset* FindListElementAsset(
        std::string_view listElementAssetName) const;

    // assets_hash := "0" without an entry list, otherwise the MD5 of the
    // compact JSON {"assets":[...]} of the entries in list order (an empty
    // list hashes its "[]", it does not give "0").
    void UpdateAssetsHash(const AssetBundlesUtilsAbstract& utils);
    // The text UpdateAssetsHash hashes; empty without an entry list.
    std::string AssetsHashText() const;
};
KILN_RECORD(AssetBundlesListElement::AssetBundlesListElementHashData, assets)
KILN_RECORD(AssetBundlesListElement, type, assets_hash, address, assets)

// A whole list.
struct AssetBundlesList {
    // For reading: version 0 and no group list.
    AssetBundlesList() = default;
    // A new list: that version and an empty group list.
    explicit AssetBundlesList(int listVersion);

    // The format version, 1 in this game.
    int version = 0;
    std::optional<std::vector<AssetBundlesListElement>> resources;

    // The first group of that type, or null (also without a group list).
    AssetBundlesListElement* FindListElement(AssetBundlesGroupsTypes listElementType);
    const AssetBundlesListElement* FindListElement(AssetBundlesGroupsTypes listElementType) const;
    // Finds the group, appending a new one when there is none; within it an
    // entry of the same name is overwritten with CopyFrom, or else a copy is
    // appended. Returns the stored entry.
    AssetBundlesListElementAsset& AddAssetBundlesListElementAsset(
        const AssetBundlesListElementAsset& entry, AssetBundlesGroupsTypes type);
    // Orders each group's entries by name (without regard to case), then
    // puts every bundle after the bundles of its group it depends on, taking
    // the first ready one in name order each time; bundles caught in a
    // dependency cycle go last, in name order. For the packer.
    void SortByDependencies();
    void UpdateAssetsHash(const AssetBundlesUtilsAbstract& utils);

    // A list from plain JSON (a backend answer, or a text already taken out
    // of its envelope). An error naming the field for text that is not a
    // list.
    static kiln::Expected<AssetBundlesList> Parse(std::string_view json);
    // Compact, or indented by four spaces. Empty, with an error logged, when
    // a text in it is not UTF-8.
    std::string ToJsonText(bool indented = false) const;
};
KILN_RECORD(AssetBundlesList, version, resources)

// The library's state list.
struct AssetBundlesRMS : AssetBundlesList {
    // For reading: version 0, no group list, no app version (so a stored list
    // without one is merged with the shipped list).
    AssetBundlesRMS() = default;
    // A new state list: that version, an empty group list, and the app's
    // current version (AppInfo::AppVersion).
    explicit AssetBundlesRMS(int listVersion);

    // The app version that last made the list or merged the shipped one in.
    std::string lastAppVersion;

    void UnloadAllLoadedAssetBundles();
    static void UnloadAllLoadedAssetBundles(AssetBundlesListElement& group);

    static kiln::Expected<AssetBundlesRMS> Parse(std::string_view json);
    // With lastAppVersion (the base's ToJsonText, reached through a base
    // reference, leaves it out).
    std::string ToJsonText(bool indented = false) const;
};
KILN_RECORD_DERIVED(AssetBundlesRMS, AssetBundlesList, lastAppVersion)

}  // namespace nomzo
