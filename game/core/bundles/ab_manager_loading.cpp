// The loading half of the bundle library: bundles found by name in the local
// list and loaded from their files, typed assets and scene paths from them,
// and unloading by group.
#include "game/core/bundles/ab_loading.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "game/core/bundles/ab_game.h"
#include "game/core/bundles/ab_manager.h"
#include "game/core/texts/texts_data.h"
#include "kiln/bundle/bundle_manifest.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene.h"
#include "kiln/services/log.h"

namespace nomzo {

// Data readers ------------------------------------------------------------------

namespace {

// The table is built on first use, so RegisterReader works even when another file's static
// initialiser calls it. Callers share this one map and change it in place.
std::map<std::type_index, BundleDataReaders::Reader>& Readers() {
    static std::map<std::type_index, BundleDataReaders::Reader> readers = [] {
        std::map<std::type_index, BundleDataReaders::Reader> built;
        built.emplace(
            typeid(TextsData),
            [](const kiln::DataAsset& data, std::string* error) -> std::shared_ptr<kiln::Asset> {
                // Parse takes text, so the document is turned back into JSON text first. The
                // asset's name is passed on as well, which lets the finished table answer to the
                // name it was loaded by.
                auto table = TextsData::Parse(data.name(), data.document().dump(), data.name());
                if (!table && error) *error = table.error().Describe();
                return table.value_or(nullptr);
            });
        return built;
    }();
    return readers;
}

}  // namespace

void BundleDataReaders::RegisterReader(std::type_index type, Reader read) {
    // A later registration for the same type replaces the earlier one, the built-in TextsData
    // reader included. The map's nodes do not move, so pointers handed out by Find stay valid when
    // other types are added.
    Readers().insert_or_assign(type, std::move(read));
}

const BundleDataReaders::Reader* BundleDataReaders::Find(std::type_index type) {
    auto& readers = Readers();
    const auto it = readers.find(type);
    return it == readers.end() ? nullptr : &it->second;
}

const BundleDataReaders::Reader* BundleDataReaders::FindByDataType(std::string_view dataType) {
    // The data types bundles mark their documents with, and the game types
    // they are read as.
    static const std::map<std::string, std::type_index, std::less<>> kTypes = {
        {"TextsData", typeid(TextsData)},
    };
    const auto it = kTypes.find(dataType);
    return it == kTypes.end() ? nullptr : Find(it->second);
}

// Proves a bundle file usable by doing the work a real load would do: its assets are loaded, its
// scenes built and its marked documents converted. The first failure ends the trial and is
// returned with the bundle's name around it; success is the empty result.
kiln::Expected<void> TrialLoadBundle(const std::filesystem::path& file) {
    auto opened = kiln::AssetBundle::OpenForTrial(file);
    if (!opened) return kiln::Unexpected{opened.error()};
    kiln::AssetBundle& bundle = **opened;
    const std::string where = fmt::format("bundle '{}'", bundle.name());
    for (const kiln::BundleAssetInfo& info : bundle.GetAllAssets()) {
        if (auto asset = bundle.LoadAsset(info.name, info.type); !asset) {
            return kiln::Unexpected{asset.error().Within(where)};
        }
    }
    for (const kiln::BundleManifestEntry& entry : bundle.manifest().assets) {
        if (entry.kind == kiln::BundleAssetKind::Scene) {
            // Built unconstructed and dropped again: nothing comes to life.
            kiln::Scene scratch("trial of " + entry.name);
            if (kiln::Expected<void> built = bundle.BuildScene(entry.name, scratch); !built) {
                return kiln::Unexpected{built.error().Within(where)};
            }
        } else if (entry.kind == kiln::BundleAssetKind::Data && !entry.dataType.empty()) {
            const BundleDataReaders::Reader* read =
                BundleDataReaders::FindByDataType(entry.dataType);
            // A mark without a reader is passed over and does not fail the trial, so only
            // documents the game can convert are judged by their content.
            if (!read) continue;
            auto data = bundle.LoadAsset<kiln::DataAsset>(entry.name);
            if (!data) return kiln::Unexpected{data.error().Within(where)};
            std::string error;
            // A reader signals failure by returning null and puts the reason into the string,
            // which becomes the detail of the returned error.
            if (!(*read)(**data, &error)) return kiln::Unexpected{where, error};
        }
    }
    return {};
}

// Tries the bundle's own types first and falls back to reading a data document. TextsData_EN asked
// for as a DataAsset comes straight from the bundle; asked for as TextsData it is loaded as a
// DataAsset and converted. The result is null on failure.
std::shared_ptr<kiln::Asset> LoadBundleAsset(kiln::AssetBundle& bundle, std::string_view name,
                                             std::type_index type) {
    if (bundle.Serves(name, type)) {
        auto asset = bundle.LoadAsset(name, type);
        if (!asset) kiln::Log::Warning("{}", asset.error().Describe());
        return asset.value_or(nullptr);
    }
    const BundleDataReaders::Reader* read = BundleDataReaders::Find(type);
    // A name or type the bundle cannot provide gives null without a log line, since callers may
    // simply be asking. Warnings are kept for assets that are there but fail to load or convert.
    if (!read || !bundle.Serves(name, typeid(kiln::DataAsset))) return nullptr;
    auto data = bundle.LoadAsset<kiln::DataAsset>(name);
    if (!data) {
        kiln::Log::Warning("{}", data.error().Describe());
        return nullptr;
    }
    std::string error;
    auto asset = (*read)(**data, &error);
    if (!asset) kiln::Log::Warning("{} in bundle {}: {}", name, bundle.name(), error);
    return asset;
}

// Follows the same two paths as LoadBundleAsset. The bundle and the name are taken by value
// because the coroutine outlives the call: its own shared pointer keeps the bundle object alive
// across the wait.
kiln::Task<std::shared_ptr<kiln::Asset>> LoadBundleAssetAsync(
    std::shared_ptr<kiln::AssetBundle> bundle, std::string name, std::type_index type) {
    if (!bundle) co_return nullptr;
    // A null reader means the asset is served directly. The pointer is kept across the wait, which
    // works because entries are never removed from the reader table.
    const BundleDataReaders::Reader* read = nullptr;
    std::type_index served = type;
    if (!bundle->Serves(name, type)) {
        read = BundleDataReaders::Find(type);
        if (!read || !bundle->Serves(name, typeid(kiln::DataAsset))) co_return nullptr;
        served = typeid(kiln::DataAsset);
    }
    // The request asks for the type the bundle really serves, which is DataAsset when a reader
    // will convert the result afterwards.
    std::shared_ptr<kiln::AssetBundleRequest> request = bundle->LoadAssetAsync(name, served);
    co_await request;
    std::shared_ptr<kiln::Asset> asset = request->asset();
    if (!asset) {
        // A request may end with neither an asset nor an error text; only a stated error is
        // logged.
        if (!request->error().empty()) kiln::Log::Warning("{}", request->error());
        co_return nullptr;
    }
    if (!read) co_return asset;
    auto data = std::dynamic_pointer_cast<kiln::DataAsset>(asset);
    if (!data) co_return nullptr;
    std::string error;
    auto converted = (*read)(*data, &error);
    if (!converted) kiln::Log::Warning("{} in bundle {}: {}", name, bundle->name(), error);
    co_return converted;
}

// Bundles ---------------------------------------------------------------------------

bool AssetBundlesManagerAbstract::IsGroupWithDependencies(AssetBundlesGroupsTypes groupType) const {
    return specificData_ && specificData_->IsGroupWithDependencies(groupType);
}

// Compares addresses, not names, so the entry has to point into the live list. A copy of an entry,
// or one from another list, gives UNASSIGNED even if its name matches.
AssetBundlesGroupsTypes AssetBundlesManagerAbstract::GroupOf(
    const AssetBundlesListElementAsset* entry) const {
    if (!entry || !abRMS || !abRMS->resources) return AssetBundlesGroupsTypes::UNASSIGNED;
    for (const AssetBundlesListElement& group : *abRMS->resources) {
        if (!group.assets) continue;
        for (const AssetBundlesListElementAsset& e : *group.assets) {
            if (&e == entry) return group.type;
        }
    }
    return AssetBundlesGroupsTypes::UNASSIGNED;
}

// Returns the first entry with exactly this name, in the order of the groups. The pointer leads
// into the list's own storage and is good only until the list changes. With bLoad the entry is
// returned even when the load failed, so callers check assetBundle themselves.
AssetBundlesListElementAsset* AssetBundlesManagerAbstract::GetAssetBundleElement(
    std::string_view assetBundleName, bool bLoad) {
    if (!abRMS || !abRMS->resources || !abSettings) return nullptr;
    for (AssetBundlesListElement& group : *abRMS->resources) {
        if (!group.assets) continue;
        for (AssetBundlesListElementAsset& entry : *group.assets) {
            if (entry.name != assetBundleName) continue;
            if (bLoad && !entry.assetBundle) {
                // A bundle of such a group is never loaded alone. With maze_1 present and maze_2
                // still to be downloaded, asking for maze_1 loads nothing and returns its entry
                // without a bundle.
                if (IsGroupWithDependencies(group.type)) {
                    LoadAllAssetBundleFromGroup(group.type);
                } else {
                    entry.LoadAssetBundle(GetCurrentTarget(), group.type, *abSettings);
                }
            }
            return &entry;
        }
    }
    return nullptr;
}

// The result says whether the entry is in the list, not whether its bundle loaded. No pointer is
// returned because the caller has to look the entry up again after the wait.
kiln::Task<bool> AssetBundlesManagerAbstract::GetAssetBundleElementAsync(
    std::string assetBundleName, bool bLoad) {
    const AssetBundlesListElementAsset* entry = GetAssetBundleElement(assetBundleName, false);
    if (!entry || !bLoad || entry->assetBundle) co_return entry != nullptr;
    // The group has to be found now, while the entry pointer is still good, because GroupOf
    // searches by address.
    const AssetBundlesGroupsTypes type = GroupOf(entry);
    entry = nullptr;  // not to be used across the waits below
    if (IsGroupWithDependencies(type)) {
        co_await LoadAllAssetBundleFromGroupAsync(type);
    } else {
        co_await LoadEntryAsync(type, assetBundleName);
    }
    // The list may have changed over the frames of the load.
    co_return GetAssetBundleElement(assetBundleName, false) != nullptr;
}

kiln::Routine AssetBundlesManagerAbstract::LoadEntryAsync(AssetBundlesGroupsTypes groupType,
                                                          std::string name) {
    // Entries are looked up by group and name at each use, since the vectors may be rebuilt during
    // a wait. The lambda refers to the coroutine's own copy of the name, which lives as long as
    // the routine.
    auto findEntry = [this, groupType, &name]() -> AssetBundlesListElementAsset* {
        AssetBundlesListElement* group = GetRMSAssetBundlesListElement(groupType);
        return group ? group->FindListElementAsset(name) : nullptr;
    };
    AssetBundlesListElementAsset* entry = findEntry();
    if (!entry || !abSettings) co_return;
    // The path is worked out while the settings are surely alive.
    entry->UnloadAssetBundle();
    std::filesystem::path file =
        entry->GetAssetBundleFullName(GetCurrentTarget(), groupType, *abSettings);
    // Cleared so that nothing after the wait can use a pointer into a list that may have changed.
    entry = nullptr;
    std::shared_ptr<kiln::AssetBundle> bundle =
        co_await AssetBundlesListElementAsset::LoadAssetBundleFileAsync(std::move(file), name);
    AssetBundlesListElementAsset* current = findEntry();
    // There are three outcomes. An entry still without a bundle takes the loaded one, or stays
    // empty if the load failed. If the entry is gone or holds a different bundle, the new one is
    // unloaded so it does not linger. If the entry already holds this same bundle, it is left
    // alone, since unloading it would take it away from the entry.
    if (current && !current->assetBundle) {
        current->assetBundle = std::move(bundle);
    } else if (bundle && (!current || current->assetBundle != bundle)) {
        // The entry left the list, or a load of its own finished first.
        bundle->Unload(AssetBundlesSettingsAbstract::onUnloadUnloadAllLoadedObjects());
    }
    // The routine gives up a frame after the load, so a group of three bundles loaded one after
    // the other takes at least three frames.
    co_await kiln::NextFrame();
}

// Loads the bundle on the spot if needed. Null covers both an unknown name and an entry whose
// bundle could not be loaded; GetAssetBundleElement tells the two apart.
std::shared_ptr<kiln::AssetBundle> AssetBundlesManagerAbstract::GetAssetBundle(
    std::string_view assetBundleName) {
    AssetBundlesListElementAsset* entry = GetAssetBundleElement(assetBundleName, true);
    return entry ? entry->assetBundle : nullptr;
}

kiln::Task<std::shared_ptr<kiln::AssetBundle>> AssetBundlesManagerAbstract::GetAssetBundleAsync(
    std::string assetBundleName) {
    // Awaited on its own line: GCC 12 miscompiles a co_await inside a condition.
    const bool found = co_await GetAssetBundleElementAsync(assetBundleName, true);
    if (!found) co_return nullptr;
    // Being found does not mean being loaded, so the entry is fetched afresh and its bundle may
    // still be null.
    const AssetBundlesListElementAsset* entry = GetAssetBundleElement(assetBundleName, false);
    co_return entry ? entry->assetBundle : nullptr;
}

// False comes only from a group with dependencies that lacks a file. A group that is not in the
// list has nothing to load and counts as success. True does not promise that each bundle opened,
// since the results of the single loads are not collected.
bool AssetBundlesManagerAbstract::LoadAllAssetBundleFromGroup(AssetBundlesGroupsTypes groupType) {
    AssetBundlesListElement* group = GetRMSAssetBundlesListElement(groupType);
    if (!group || !group->assets || !abSettings) return true;
    // The files are checked before the first load, so a group with a missing file is left as it
    // was and not loaded in part.
    if (IsGroupWithDependencies(groupType)) {
        for (const AssetBundlesListElementAsset& entry : *group->assets) {
            if (!entry.IsAvailable()) return false;
        }
    }
    for (AssetBundlesListElementAsset& entry : *group->assets) {
        if (!entry.assetBundle) entry.LoadAssetBundle(GetCurrentTarget(), groupType, *abSettings);
    }
    return true;
}

// Gives the same answers as LoadAllAssetBundleFromGroup, but the file check is made once at the
// start and is not repeated between the loads.
kiln::Task<bool> AssetBundlesManagerAbstract::LoadAllAssetBundleFromGroupAsync(
    AssetBundlesGroupsTypes groupType) {
    AssetBundlesListElement* group = GetRMSAssetBundlesListElement(groupType);
    if (!group || !group->assets || !abSettings) co_return true;
    if (IsGroupWithDependencies(groupType)) {
        for (const AssetBundlesListElementAsset& entry : *group->assets) {
            if (!entry.IsAvailable()) co_return false;
        }
    }
    // Names are collected, not pointers, because they stay valid if the list is replaced during a
    // wait.
    std::vector<std::string> names;
    for (const AssetBundlesListElementAsset& entry : *group->assets) {
        if (!entry.assetBundle) names.push_back(entry.name);
    }
    // One load after the other; each entry is looked up again, since the
    // list may change while a load runs.
    for (const std::string& name : names) {
        AssetBundlesListElement* current = GetRMSAssetBundlesListElement(groupType);
        AssetBundlesListElementAsset* entry =
            current ? current->FindListElementAsset(name) : nullptr;
        // An entry that has left the list, or was loaded by someone else in the meantime, is
        // skipped.
        if (!entry || entry->assetBundle) continue;
        co_await LoadEntryAsync(groupType, name);
    }
    co_return true;
}

// Assets ------------------------------------------------------------------------------

std::shared_ptr<kiln::Asset> AssetBundlesManagerAbstract::LoadAssetOfType(
    std::string_view assetName, const AssetBundlesListElementAsset* element, std::type_index type) {
    // This form never loads a bundle: the element has to hold one already, otherwise the answer is
    // null.
    if (!element || !element->assetBundle) return nullptr;
    return LoadBundleAsset(*element->assetBundle, assetName, type);
}

kiln::Task<std::shared_ptr<kiln::Asset>> AssetBundlesManagerAbstract::LoadAssetOfTypeAsync(
    std::string assetName, std::string assetBundleName, std::type_index type) {
    // Awaited on its own line: GCC 12 miscompiles a co_await inside a condition.
    const bool found = co_await GetAssetBundleElementAsync(assetBundleName, true);
    if (!found) co_return nullptr;
    const AssetBundlesListElementAsset* entry = GetAssetBundleElement(assetBundleName, false);
    if (!entry || !entry->assetBundle) co_return nullptr;
    // A shared pointer of its own keeps the bundle object alive if the entry drops or replaces it
    // while the asset loads.
    std::shared_ptr<kiln::AssetBundle> bundle = entry->assetBundle;
    co_return co_await LoadBundleAssetAsync(std::move(bundle), std::move(assetName), type);
}

// Scenes ---------------------------------------------------------------------------------

namespace {

// The first path that holds "<sceneName>.kiln" anywhere in it.
std::string FirstMatchingScenePath(const kiln::AssetBundle& bundle, std::string_view sceneName) {
    // The extension closes the name at its end but nothing closes it at the front, so "Main" also
    // finds "scenes/sc_Main.kiln". If several paths match, the bundle's order decides.
    const std::string wanted = std::string(sceneName) + ".kiln";
    for (const std::string& path : bundle.AllScenePaths()) {
        if (path.find(wanted) != std::string::npos) return path;
    }
    return {};
}

// "scenes/Level1.kiln" holds the scene "Level1".
std::string SceneNameOfPath(std::string_view scenePath) {
    std::string_view name = scenePath;
    // Everything up to the last slash goes first, then the extension: "scenes/sc_Main.kiln"
    // becomes "sc_Main.kiln" and then "sc_Main". A path without a slash is taken whole.
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    constexpr std::string_view kExtension = ".kiln";
    // The name has to be longer than the extension, so a bare ".kiln" is kept and does not become
    // an empty name.
    if (name.size() > kExtension.size() && name.ends_with(kExtension)) {
        name.remove_suffix(kExtension.size());
    }
    return std::string(name);
}

}  // namespace

// Works through the current manager instance and loads the bundle if needed. An empty string
// stands for no manager, no loaded bundle or no matching scene alike.
std::string AssetBundlesManagerAbstract::GetScenePath(std::string_view sceneName,
                                                      std::string_view assetBundleName) {
    AssetBundlesManager* manager = AssetBundlesManager::Instance();
    if (!manager) return {};
    AssetBundlesListElementAsset* entry = manager->GetAssetBundleElement(assetBundleName, true);
    if (!entry || !entry->assetBundle) return {};
    return FirstMatchingScenePath(*entry->assetBundle, sceneName);
}

kiln::Task<std::optional<std::string>> AssetBundlesManagerAbstract::GetScenePathAsync(
    std::string sceneName, std::string assetBundleName) {
    AssetBundlesManager* manager = AssetBundlesManager::Instance();
    if (!manager) co_return std::nullopt;
    std::shared_ptr<kiln::AssetBundle> bundle =
        co_await manager->GetAssetBundleAsync(std::move(assetBundleName));
    if (!bundle) co_return std::nullopt;
    std::string path = FirstMatchingScenePath(*bundle, sceneName);
    // An empty search result becomes nullopt, so a path that is present is never empty.
    if (path.empty()) co_return std::nullopt;
    co_return path;
}

bool AssetBundlesManagerAbstract::LoadScene(std::string_view scenePath,
                                            kiln::SceneLoadMode loadSceneMode) {
    // An empty path, as GetScenePath gives for a miss, ends here as a plain false, and so does a
    // call without a running engine.
    if (scenePath.empty() || !kiln::Engine::Current()) return false;
    return kiln::Engine::Get()
        .scenes()
        .LoadScene(SceneNameOfPath(scenePath), loadSceneMode)
        .has_value();
}

std::shared_ptr<kiln::SceneLoadOperation> AssetBundlesManagerAbstract::LoadSceneAsync(
    std::string_view scenePath, kiln::SceneLoadMode loadSceneMode) {
    if (scenePath.empty() || !kiln::Engine::Current()) return nullptr;
    auto operation =
        kiln::Engine::Get().scenes().LoadSceneAsync(SceneNameOfPath(scenePath), loadSceneMode);
    // The scene is held back until the caller sets allowSceneActivation to true; a caller that
    // only waits for the operation would wait without end. The operation may be null, so callers
    // check it first.
    if (operation) operation->allowSceneActivation = false;
    return operation;
}

// Unloading -------------------------------------------------------------------------------

void AssetBundlesManagerAbstract::UnloadAllBundles() {
    // Only the loaded bundles are let go. The list keeps its entries, and a later GetAssetBundle
    // loads them again.
    if (abRMS) abRMS->UnloadAllLoadedAssetBundles();
}

void AssetBundlesManagerAbstract::UnloadAllBundlesFromGroup(AssetBundlesGroupsTypes groupType) {
    if (AssetBundlesListElement* group = GetRMSAssetBundlesListElement(groupType)) {
        AssetBundlesRMS::UnloadAllLoadedAssetBundles(*group);
    }
}

// Unlike the overload taking a group, this one unloads a single bundle, found by its name. It
// stops at the first group that holds the name, whether or not the bundle was loaded.
void AssetBundlesManagerAbstract::UnloadAllBundlesFromGroup(std::string_view assetBundleName) {
    if (assetBundleName.empty() || !abRMS || !abRMS->resources) return;
    for (AssetBundlesListElement& group : *abRMS->resources) {
        if (!group.assets) continue;
        if (AssetBundlesListElementAsset* entry = group.FindListElementAsset(assetBundleName)) {
            entry->UnloadAssetBundle();
            return;
        }
    }
}

// Exceptions are compared with the entries' exact names, and names that match nothing have no
// effect. An empty list of exceptions unloads the whole group.
void AssetBundlesManagerAbstract::UnloadAllBundlesFromGroupExceptAList(
    AssetBundlesGroupsTypes groupType, const std::vector<std::string>& arrExceptions) {
    AssetBundlesListElement* group = GetRMSAssetBundlesListElement(groupType);
    if (!group || !group->assets) return;
    for (AssetBundlesListElementAsset& entry : *group->assets) {
        if (!entry.assetBundle) continue;
        if (std::find(arrExceptions.begin(), arrExceptions.end(), entry.name) !=
            arrExceptions.end()) {
            continue;
        }
        entry.UnloadAssetBundle();
    }
}

}  // namespace nomzo
