#pragma once
// The list-update side of the bundle library: which groups a list update
// asks for, the query that tells the backend which group versions the device
// holds, and the merge of a received list into the local state list. The
// merge decides which bundles must be downloaded (TO_DOWNLOAD), which are
// dropped, which stay usable though no longer listed (DOWNLOADED_OLD) and
// which fall back to the copy shipped with the app (EMBEDDED).
//
// These are the manager's operations without the manager: it passes its
// state list, shipped list, data asset, settings and utilities in, saves the
// list when the result says it changed, and moves its own states.
#include <span>
#include <string>
#include <vector>

#include "game/core/bundles/ab_list.h"
#include "game/core/bundles/ab_list_types.h"
#include "game/core/bundles/ab_settings.h"
#include "game/core/bundles/ab_utils.h"

namespace nomzo {

struct AssetBundlesMergeResult {
    // The local list was changed and must be saved.
    bool changed = false;
    // An entry the backend no longer lists fell back to its shipped copy.
    bool restoredFromEmbedded = false;
    // Received entries left out because their names are not plain file
    // names, in the order met.
    std::vector<std::string> skippedNames;
};

class AssetBundlesListMerge {
public:
    AssetBundlesListMerge() = delete;

    // Every group that is updated at run time, ascending: the values from 0
    // to 511 (MANDATORY, GAME, COFFEEBREAKS, FRUITS, GHOSTS, PELLETS, NOMZO,
    // UI_LISTS). UNASSIGNED and the ignored groups are never updated.
    static std::vector<AssetBundlesGroupsTypes> DefaultGroupsToUpdate();

    // Whether two entries differ: true with one side null (false with both);
    // by hash when either data_hash is empty, else by data_hash. Exact.
    static bool AreDifferent(const AssetBundlesListElementAsset* pElement1,
                             const AssetBundlesListElementAsset* pElement2);

    // True when `local` (may be null) has no group of that type or its
    // assets_hash differs from the given one.
    static bool CheckIfAssetBundlesGroupNeedsUpdate(const AssetBundlesList* local,
                                                    AssetBundlesGroupsTypes groupType,
                                                    std::string_view assetsHash);

    // The query after the request name: "/<version>/<platform>?<group>=<hash>"
    // then "&<group>=<hash>" for each further group, the hash being the local
    // group's assets_hash or "0" when `local` (may be null) lacks the group,
    // e.g. "/1/Android?1=<md5>&33=0". "" for a null or empty group list.
    static std::string ComputeResourcesURI(
        const std::vector<AssetBundlesGroupsTypes>* assetBundlesGroupsTypeListToUpdate,
        const AssetBundlesList* local, const AssetBundlesSettingsAbstract& settings);

    // Merges `downloadedList` into `local` for each group of `groupsToUpdate`
    // in order:
    //   - a missing local group is added empty (a change);
    //   - a group absent from the answer, or with the same assets_hash as the
    //     local one, is left alone (its entries are not compared);
    //   - otherwise the local group takes the received address and hash, and
    //     each local entry the answer no longer lists is dropped: a DOWNLOADED
    //     one in a group loaded with its dependencies
    //     (specificData->IsGroupWithDependencies) is unloaded and its file
    //     deleted, elsewhere it becomes DOWNLOADED_OLD and stays; TO_DOWNLOAD
    //     ones are dropped too; an EMBEDDED entry stays. A dropped entry comes
    //     back as the shipped group's EMBEDDED entry of its name when there
    //     is one (restoredFromEmbedded), else it leaves the list;
    //   - each received entry then becomes TO_DOWNLOAD when it is new or
    //     AreDifferent from the local one (which is unloaded first); an equal
    //     local entry stays as it is. Entries whose names are not plain file
    //     names are skipped and listed in the result.
    // The location of received entries is ignored. `shipped` and
    // `specificData` may be null (no shipped list; no group loads with its
    // dependencies). Files are deleted from the local list's version folder.
    static AssetBundlesMergeResult UpdateAssetBundlesRMS(
        AssetBundlesRMS& local, const AssetBundlesList& downloadedList,
        std::span<const AssetBundlesGroupsTypes> groupsToUpdate, const AssetBundlesList* shipped,
        const AssetBundlesSpecificData* specificData);
};

}  // namespace nomzo
