/*
 * Implements the bundle lists: JSON in and out, lookup, adding, ordering, hashing, and opening the
 * files behind the entries. Lookups are linear and return the first match; adding goes through
 * them, so a repeated name overwrites instead of duplicating. Hashes are taken from the serialized
 * entries in list order, so a group is changed and sorted first and hashed last. Loading derives a
 * path from an entry's location and leaves the entry with a null bundle on failure.
 */
#include "game/core/bundles/ab_list.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "game/core/bundles/ab_utils.h"
#include "game/core/device/app_info.h"
#include "kiln/bundle/asset_bundle.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// Only JsonError becomes an error value, with the exception's message as its text; other
// exceptions pass through.
template <typename T>
kiln::Expected<T> ParseList(std::string_view json) {
    try {
        return kiln::ReadRecord<T>(json);
    } catch (const kiln::JsonError& e) {
        return kiln::Unexpected{"bundle list", e.what()};
    }
}

// An empty string stands for failure; a written record has at least its braces, so the two cannot
// be confused.
template <typename T>
std::string WriteList(const T& list, bool indented) {
    try {
        return kiln::WriteRecord(list, indented);
    } catch (const kiln::JsonError& e) {
        kiln::Log::Error("bundle list not written: {}", e.what());
    }
    return {};
}

// Names ordered as people read them: letters without regard to case first,
// then lower case before upper case, then byte order.
bool NameLess(const std::string& a, const std::string& b) {
    // The parameter is unsigned because std::tolower is undefined for negative values, which a
    // plain char may hold for bytes from 0x80 up.
    const auto folded = [](unsigned char c) { return std::tolower(c); };
    const bool lessFolded =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
            return folded(static_cast<unsigned char>(x)) < folded(static_cast<unsigned char>(y));
        });
    if (lessFolded) return true;
    // The swapped comparison tells greater from equal, which one call cannot. For "Zebra" and
    // "zebra" both directions are false, and the byte comparison below puts "zebra" first.
    const bool greaterFolded =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [&](char x, char y) {
            return folded(static_cast<unsigned char>(x)) < folded(static_cast<unsigned char>(y));
        });
    if (greaterFolded) return false;
    // Equal without case: lower case wins, which inverts byte order.
    return b < a;
}

bool DependsOn(const AssetBundlesListElementAsset& entry, const std::string& name) {
    return entry.dep && std::find(entry.dep->begin(), entry.dep->end(), name) != entry.dep->end();
}

}  // namespace

// ---- AssetBundlesListElementAsset -------------------------------------------

AssetBundlesListElementAsset::AssetBundlesListElementAsset(std::string assetName,
                                                           std::uint64_t assetSize,
                                                           std::string assetHash,
                                                           std::string assetDataHash,
                                                           AssetBundleLocation location)
    : name(std::move(assetName)),
      size(assetSize),
      hash(std::move(assetHash)),
      data_hash(std::move(assetDataHash)),
      dep(std::vector<std::string>{}),
      loc(location) {}

void AssetBundlesListElementAsset::CopyFrom(const AssetBundlesListElementAsset& other) {
    // Without this check a self-copy would unload the entry's own bundle and then keep the
    // unloaded object.
    if (&other == this) return;
    name = other.name;
    size = other.size;
    hash = other.hash;
    data_hash = other.data_hash;
    dep = other.dep;
    loc = other.loc;
    // Shares ownership with other, which keeps its pointer: both entries then refer to one bundle
    // object, and unloading through either unloads it for both.
    std::shared_ptr<kiln::AssetBundle> taken = other.assetBundle;
    UnloadAssetBundle();
    assetBundle = std::move(taken);
}

bool AssetBundlesListElementAsset::IsDownloaded() const {
    return loc == AssetBundleLocation::DOWNLOADED || loc == AssetBundleLocation::DOWNLOADED_OLD;
}

bool AssetBundlesListElementAsset::IsAvailable() const {
    return loc == AssetBundleLocation::EMBEDDED || IsDownloaded();
}

std::filesystem::path AssetBundlesListElementAsset::GetAssetBundleFullName(
    AssetBundlesTarget target, AssetBundlesGroupsTypes group,
    const AssetBundlesSettingsAbstract& settings) const {
    if (assetBundle) return {};
    std::filesystem::path folder;
    if (IsDownloaded()) {
        folder =
            AssetBundlesSettingsAbstract::rmsGroupVersionLocation(settings.currentVersion(), group);
    } else if (loc == AssetBundleLocation::EMBEDDED) {
        folder = settings.groupPlatformEmbeddedLocation(target, group);
    }
    // NONE and TO_DOWNLOAD match neither branch and arrive here with an empty folder. A failed
    // Join below gives the same empty path, so callers have one case to test.
    if (folder.empty() || !kiln::Files::IsPlainName(name)) return {};
    auto file = kiln::Files::Join(folder, name);
    return file.Ok() ? std::move(file.value) : std::filesystem::path();
}

void AssetBundlesListElementAsset::LoadAssetBundle(AssetBundlesTarget target,
                                                   AssetBundlesGroupsTypes group,
                                                   const AssetBundlesSettingsAbstract& settings) {
    // Must come first: GetAssetBundleFullName returns an empty path while a bundle is set, so a
    // reload would otherwise stop at the check below and keep the old bundle.
    UnloadAssetBundle();
    const std::filesystem::path file = GetAssetBundleFullName(target, group, settings);
    if (file.empty()) return;
    auto loaded = kiln::AssetBundle::LoadFromFile(file);
    if (!loaded) kiln::Log::Warning("bundle {} not loaded: {}", name, loaded.error().Describe());
    assetBundle = loaded.value_or(nullptr);
}

// A coroutine that takes its arguments by value: they live in its frame, so the caller's own
// strings may be gone by the time it resumes.
kiln::Task<std::shared_ptr<kiln::AssetBundle>>
AssetBundlesListElementAsset::LoadAssetBundleFileAsync(std::filesystem::path file,
                                                       std::string name) {
    if (file.empty()) co_return nullptr;
    auto request = kiln::AssetBundle::LoadFromFileAsync(file);
    co_await request;
    std::shared_ptr<kiln::AssetBundle> bundle = request->assetBundle();
    if (!bundle) kiln::Log::Warning("bundle {} not loaded: {}", name, request->error());
    co_return bundle;
}

// Other holders of the pointer keep the object, but it is unloaded for them too. Without a bundle
// this does nothing.
void AssetBundlesListElementAsset::UnloadAssetBundle() {
    if (assetBundle) {
        assetBundle->Unload(AssetBundlesSettingsAbstract::onUnloadUnloadAllLoadedObjects());
    }
    assetBundle.reset();
}

// ---- AssetBundlesListElement -------------------------------------------------

AssetBundlesListElement::AssetBundlesListElement(AssetBundlesGroupsTypes groupType)
    : type(groupType), assets_hash(DEFAULT_ASSETS_HASH()), assets(std::in_place) {}

// The match is by exact bytes, case included. The pointer leads into the vector, so appending to
// or sorting the group can invalidate it.
AssetBundlesListElementAsset* AssetBundlesListElement::FindListElementAsset(
    std::string_view listElementAssetName) {
    if (!assets) return nullptr;
    for (AssetBundlesListElementAsset& entry : *assets) {
        if (entry.name == listElementAssetName) return &entry;
    }
    return nullptr;
}

const AssetBundlesListElementAsset* AssetBundlesListElement::FindListElementAsset(
    std::string_view listElementAssetName) const {
    return const_cast<AssetBundlesListElement*>(this)->FindListElementAsset(listElementAssetName);
}

// The record fields of an entry include loc, so a bundle that only changes its location changes
// the text, while a loaded bundle does not show in it.
std::string AssetBundlesListElement::AssetsHashText() const {
    if (!assets) return {};
    AssetBundlesListElementHashData data;
    data.assets = *assets;
    return WriteList(data, false);
}

// Adding and sorting do not call this; assets_hash stays as it was until the caller asks for a new
// one.
void AssetBundlesListElement::UpdateAssetsHash(const AssetBundlesUtilsAbstract& utils) {
    assets_hash = assets ? utils.GetStringMD5(AssetsHashText()) : DEFAULT_ASSETS_HASH();
}

// ---- AssetBundlesList --------------------------------------------------------

AssetBundlesList::AssetBundlesList(int listVersion)
    : version(listVersion), resources(std::in_place) {}

AssetBundlesListElement* AssetBundlesList::FindListElement(
    AssetBundlesGroupsTypes listElementType) {
    if (!resources) return nullptr;
    for (AssetBundlesListElement& group : *resources) {
        if (group.type == listElementType) return &group;
    }
    return nullptr;
}

const AssetBundlesListElement* AssetBundlesList::FindListElement(
    AssetBundlesGroupsTypes listElementType) const {
    return const_cast<AssetBundlesList*>(this)->FindListElement(listElementType);
}

// The returned reference can dangle once another entry is appended to the same group, so finish
// editing it before the next call.
AssetBundlesListElementAsset& AssetBundlesList::AddAssetBundlesListElementAsset(
    const AssetBundlesListElementAsset& entry, AssetBundlesGroupsTypes type) {
    if (!resources) resources.emplace();
    AssetBundlesListElement* group = FindListElement(type);
    if (group == nullptr) group = &resources->emplace_back(type);
    // A group that was read without an entry list is found above but still needs one here.
    if (!group->assets) group->assets.emplace();
    if (AssetBundlesListElementAsset* existing = group->FindListElementAsset(entry.name)) {
        // Overwriting in place keeps the entry's position in the group.
        existing->CopyFrom(entry);
        return *existing;
    }
    return group->assets->emplace_back(entry);
}

void AssetBundlesList::SortByDependencies() {
    if (!resources) return;
    for (AssetBundlesListElement& group : *resources) {
        if (!group.assets) continue;
        auto& entries = *group.assets;
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return NameLess(a.name, b.name); });
        // Repeatedly place the first entry (in name order) whose in-group
        // dependencies are all placed; in a cycle none is, and the first
        // remaining entry goes next.
        std::vector<AssetBundlesListElementAsset> ordered;
        ordered.reserve(entries.size());
        std::vector<bool> placed(entries.size(), false);
        for (std::size_t count = 0; count < entries.size(); ++count) {
            // entries.size() is no valid index and means "none yet" for both variables.
            std::size_t pick = entries.size();
            std::size_t firstRemaining = entries.size();
            for (std::size_t i = 0; i < entries.size() && pick == entries.size(); ++i) {
                if (placed[i]) continue;
                if (firstRemaining == entries.size()) firstRemaining = i;
                bool ready = true;
                for (std::size_t k = 0; k < entries.size() && ready; ++k) {
                    // An entry that names itself does not wait for itself, and a name outside the
                    // group never matches, so it blocks nothing. Testing placed[k] first also
                    // keeps the name of a moved-out entry from being read.
                    if (k != i && !placed[k] && DependsOn(entries[i], entries[k].name)) {
                        ready = false;
                    }
                }
                if (ready) pick = i;
            }
            // No entry was ready, so the scan ran to the end and firstRemaining is set. Taking it
            // breaks the cycle and makes each round place exactly one entry: with loop_a and
            // loop_b needing each other, loop_a goes first and loop_b is then ready.
            if (pick == entries.size()) pick = firstRemaining;
            placed[pick] = true;
            ordered.push_back(std::move(entries[pick]));
        }
        entries = std::move(ordered);
    }
}

void AssetBundlesList::UpdateAssetsHash(const AssetBundlesUtilsAbstract& utils) {
    if (!resources) return;
    for (AssetBundlesListElement& group : *resources) group.UpdateAssetsHash(utils);
}

kiln::Expected<AssetBundlesList> AssetBundlesList::Parse(std::string_view json) {
    return ParseList<AssetBundlesList>(json);
}

std::string AssetBundlesList::ToJsonText(bool indented) const {
    return WriteList(*this, indented);
}

// ---- AssetBundlesRMS ---------------------------------------------------------

AssetBundlesRMS::AssetBundlesRMS(int listVersion)
    : AssetBundlesList(listVersion), lastAppVersion(AppInfo::AppVersion()) {}

void AssetBundlesRMS::UnloadAllLoadedAssetBundles() {
    if (!resources) return;
    for (AssetBundlesListElement& group : *resources) UnloadAllLoadedAssetBundles(group);
}

// Only the loaded bundles go; the entries and their locations stay in the list.
void AssetBundlesRMS::UnloadAllLoadedAssetBundles(AssetBundlesListElement& group) {
    if (!group.assets) return;
    for (AssetBundlesListElementAsset& entry : *group.assets) entry.UnloadAssetBundle();
}

kiln::Expected<AssetBundlesRMS> AssetBundlesRMS::Parse(std::string_view json) {
    return ParseList<AssetBundlesRMS>(json);
}

// Hides the base's method instead of overriding it; *this has the derived type here, which selects
// the record with lastAppVersion.
std::string AssetBundlesRMS::ToJsonText(bool indented) const {
    return WriteList(*this, indented);
}

}  // namespace nomzo
