/*
 * Turns a received bundle list into edits of the device's own list, group by group, and builds the
 * query that such a list answers. The merge uses each group's assets_hash as a gate: when it
 * matches the received one, no entry is looked at. Past the gate, DropUnlisted first settles the
 * local entries missing from the answer, then TakeReceived adds or replaces those it lists. Both
 * apply the same plain-name test, so a name is handled by one pass or the other. The local list is
 * edited in place, and the result only collects what happened.
 */
#include "game/core/bundles/ab_merge.h"

#include <algorithm>
#include <string>

#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// Both bounds are inclusive, as the comparison in DefaultGroupsToUpdate uses >= and <=.
constexpr int kFirstUpdatedGroup = 0;
constexpr int kLastUpdatedGroup = 511;

// Hashes are hexadecimal digits or "0", but the local one comes from a file:
// anything else is escaped rather than allowed to break the query.
std::string QueryValue(std::string_view text) {
    // Example: "x&y=1" becomes "x%26y%3D1", as '&' is 0x26 and '=' is 0x3D.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // The cast matters for bytes from 0x80 up: where char is signed they would be negative,
        // and the shift below would index before the start of kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                                c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// The entries of a received group that the merge may use: names that are
// plain file names, since they become file names in the group's folder.
bool ReceivedLists(const AssetBundlesListElement& received, std::string_view name) {
    // A received group without an entry list lists nothing, so every local entry that is not
    // EMBEDDED is then treated as removed.
    if (!received.assets || !kiln::Files::IsPlainName(name)) return false;
    return std::any_of(received.assets->begin(), received.assets->end(),
                       [name](const AssetBundlesListElementAsset& r) { return r.name == name; });
}

void DeleteDownloadedFile(const AssetBundlesRMS& local, AssetBundlesGroupsTypes type,
                          const std::string& name) {
    // The folder is built from the version of the local list, not of the received one, because
    // that is where the device's files lie.
    const auto folder = AssetBundlesSettingsAbstract::rmsGroupVersionLocation(local.version, type);
    if (folder.empty()) return;
    // When no path can be joined, nothing is deleted, and the caller still takes the entry out of
    // the DOWNLOADED state.
    const auto file = kiln::Files::Join(folder, name);
    if (file.Ok()) AssetBundlesUtilsAbstract::DeleteFile(file.value);
}

// Drops the local entries that the received group no longer lists, walking
// from the last to the first so that removals keep the walk in place.
void DropUnlisted(AssetBundlesRMS& local, AssetBundlesListElement& localGroup,
                  const AssetBundlesListElement& receivedGroup, const AssetBundlesList* shipped,
                  const AssetBundlesSpecificData* specificData, AssetBundlesMergeResult& result) {
    // Requires localGroup.assets to be set, since it is dereferenced without a test;
    // UpdateAssetBundlesRMS checks this before the call.
    const AssetBundlesGroupsTypes type = localGroup.type;
    const bool withDependencies =
        specificData != nullptr && specificData->IsGroupWithDependencies(type);
    const AssetBundlesListElement* shippedGroup =
        shipped != nullptr ? shipped->FindListElement(type) : nullptr;

    auto& entries = *localGroup.assets;
    // The test compares before it decrements, so the unsigned index never wraps inside the body:
    // with 3 entries i is 2, 1, 0, and an empty list skips the loop.
    for (std::size_t i = entries.size(); i-- > 0;) {
        AssetBundlesListElementAsset& entry = entries[i];
        if (entry.loc == AssetBundleLocation::EMBEDDED) continue;
        if (ReceivedLists(receivedGroup, entry.name)) continue;

        if (entry.loc == AssetBundleLocation::DOWNLOADED) {
            if (withDependencies) {
                // A group loaded as a whole cannot mix versions: the old file
                // goes.
                entry.UnloadAssetBundle();
                // The file goes only after the bundle has been unloaded, and while entry.name is
                // still intact: the entry may be overwritten or erased further down.
                DeleteDownloadedFile(local, type, entry.name);
                entry.loc = AssetBundleLocation::NONE;
            } else {
                entry.loc = AssetBundleLocation::DOWNLOADED_OLD;
            }
        } else if (entry.loc == AssetBundleLocation::TO_DOWNLOAD) {
            entry.loc = AssetBundleLocation::NONE;
        }
        // NONE marks an entry with no usable copy left. DOWNLOADED_OLD entries, whether just
        // marked or from an earlier merge, stop here and stay, even in a group loaded with its
        // dependencies. An entry that was NONE from the start passes on like a dropped one.
        if (entry.loc != AssetBundleLocation::NONE) continue;

        const AssetBundlesListElementAsset* shippedEntry =
            shippedGroup != nullptr ? shippedGroup->FindListElementAsset(entry.name) : nullptr;
        // A shipped entry counts only if it is EMBEDDED itself; one that is merely TO_DOWNLOAD in
        // the shipped list offers no copy to fall back on.
        if (shippedEntry != nullptr && shippedEntry->loc == AssetBundleLocation::EMBEDDED) {
            // This brings the shipped hashes and location along, so a later merge compares the
            // received entry with the shipped content.
            entry.CopyFrom(*shippedEntry);
            result.restoredFromEmbedded = true;
        } else {
            entry.UnloadAssetBundle();
            // The reference entry is not valid after the erase. Only positions from i on shift,
            // and those have been visited already.
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Works through the received entries in their order, so new ones are appended in that order behind
// the local ones. A name listed twice is compared the second time with the entry the first one
// left.
void TakeReceived(AssetBundlesListElement& localGroup, const AssetBundlesListElement& receivedGroup,
                  AssetBundlesMergeResult& result) {
    if (!receivedGroup.assets) return;
    for (const AssetBundlesListElementAsset& received : *receivedGroup.assets) {
        if (!kiln::Files::IsPlainName(received.name)) {
            kiln::Log::Warning("bundle list: entry skipped, its name is not a plain file name");
            result.skippedNames.push_back(received.name);
            continue;
        }
        if (!localGroup.assets) localGroup.assets.emplace();
        // Looked up afresh for each received entry, since an earlier emplace_back may have moved
        // the list's storage.
        AssetBundlesListElementAsset* entry = localGroup.FindListElementAsset(received.name);
        if (entry == nullptr) {
            AssetBundlesListElementAsset& added = localGroup.assets->emplace_back(received);
            // The entry is a copy of the received one, so any bundle handle it carried is cleared:
            // nothing is loaded for a file still to be fetched.
            added.assetBundle.reset();
            added.loc = AssetBundleLocation::TO_DOWNLOAD;
        } else if (AssetBundlesListMerge::AreDifferent(entry, &received)) {
            entry->UnloadAssetBundle();
            entry->CopyFrom(received);
            entry->assetBundle.reset();
            // Set after CopyFrom, which also copies the received location.
            entry->loc = AssetBundleLocation::TO_DOWNLOAD;
        }
    }
}

}  // namespace

std::vector<AssetBundlesGroupsTypes> AssetBundlesListMerge::DefaultGroupsToUpdate() {
    std::vector<AssetBundlesGroupsTypes> groups;
    for (const AssetBundlesGroupsTypes type : kiln::EnumValues<AssetBundlesGroupsTypes>()) {
        const int value = static_cast<int>(type);
        if (value >= kFirstUpdatedGroup && value <= kLastUpdatedGroup) groups.push_back(type);
    }
    // Sorting comes first because std::unique only removes neighbouring duplicates.
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

bool AssetBundlesListMerge::AreDifferent(const AssetBundlesListElementAsset* pElement1,
                                         const AssetBundlesListElementAsset* pElement2) {
    // With at least one side null, comparing the pointers gives the answer: two nulls are equal,
    // one null is not.
    if (pElement1 == nullptr || pElement2 == nullptr) return pElement1 != pElement2;
    if (pElement1->data_hash.empty() || pElement2->data_hash.empty()) {
        // Example: hash "h" with data_hash "d" against hash "h2" with no data_hash is decided
        // here, and differs.
        return pElement1->hash != pElement2->hash;
    }
    return pElement1->data_hash != pElement2->data_hash;
}

bool AssetBundlesListMerge::CheckIfAssetBundlesGroupNeedsUpdate(const AssetBundlesList* local,
                                                                AssetBundlesGroupsTypes groupType,
                                                                std::string_view assetsHash) {
    const AssetBundlesListElement* group =
        local != nullptr ? local->FindListElement(groupType) : nullptr;
    return group == nullptr || group->assets_hash != assetsHash;
}

std::string AssetBundlesListMerge::ComputeResourcesURI(
    const std::vector<AssetBundlesGroupsTypes>* assetBundlesGroupsTypeListToUpdate,
    const AssetBundlesList* local, const AssetBundlesSettingsAbstract& settings) {
    if (assetBundlesGroupsTypeListToUpdate == nullptr ||
        assetBundlesGroupsTypeListToUpdate->empty()) {
        return {};
    }
    std::string query;
    bool first = true;
    for (const AssetBundlesGroupsTypes type : *assetBundlesGroupsTypeListToUpdate) {
        const AssetBundlesListElement* group =
            local != nullptr ? local->FindListElement(type) : nullptr;
        const std::string hash =
            group != nullptr ? group->assets_hash : AssetBundlesListElement::DEFAULT_ASSETS_HASH();
        // The version and platform go in front of the first pair only; later pairs are joined with
        // "&".
        if (first) {
            query += "/" + std::to_string(settings.currentVersion()) + "/" +
                     AssetBundlesSettingsAbstract::platformFolder(AssetBundlesTarget::Android) +
                     "?";
            first = false;
        } else {
            query += "&";
        }
        query += std::to_string(static_cast<int>(type)) + "=" + QueryValue(hash);
    }
    return query;
}

AssetBundlesMergeResult AssetBundlesListMerge::UpdateAssetBundlesRMS(
    AssetBundlesRMS& local, const AssetBundlesList& downloadedList,
    std::span<const AssetBundlesGroupsTypes> groupsToUpdate, const AssetBundlesList* shipped,
    const AssetBundlesSpecificData* specificData) {
    AssetBundlesMergeResult result;
    for (const AssetBundlesGroupsTypes type : groupsToUpdate) {
        // The pointer is fetched anew for each group, because adding a group below may move the
        // others.
        AssetBundlesListElement* localGroup = local.FindListElement(type);
        if (localGroup == nullptr) {
            if (!local.resources) local.resources.emplace();
            // A new group starts with the default hash "0", so a received group with any other
            // hash passes the gate below and fills it.
            localGroup = &local.resources->emplace_back(type);
            result.changed = true;
        }
        const AssetBundlesListElement* receivedGroup = downloadedList.FindListElement(type);
        // A group just created stays in the list, empty, and changed stays true.
        if (receivedGroup == nullptr) continue;
        if (localGroup->assets_hash == receivedGroup->assets_hash) continue;

        localGroup->address = receivedGroup->address;
        // Once the hash is taken, the next merge of the same answer stops at the comparison above,
        // so the entries must be brought in line in this same pass.
        localGroup->assets_hash = receivedGroup->assets_hash;
        if (localGroup->assets) {
            DropUnlisted(local, *localGroup, *receivedGroup, shipped, specificData, result);
        }
        TakeReceived(*localGroup, *receivedGroup, result);
        result.changed = true;
    }
    return result;
}

}  // namespace nomzo
