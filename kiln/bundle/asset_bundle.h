#pragma once
// Loaded content bundles (the file format is in bundle_manifest.h).
//
//     auto bundle = kiln::AssetBundle::LoadFromFile(path);
//     if (!bundle) ...                 // not a bundle of ours: bundle.error()
//     auto table = (*bundle)->LoadAsset<kiln::DataAsset>("TextsData_EN");
//     auto request = bundle->LoadAssetAsync<kiln::Texture>("tiles");
//     co_await request;                              // in a routine
//     bundle->Unload(false);
//
// A bundle is loaded once: loading a second bundle of the same name while the
// first is loaded is refused, with an error, and the first stays. The bundle
// stays loaded until Unload, or until the last shared_ptr to it goes, which
// unloads it as Unload(false) would.
//
// Assets: LoadAsset gives the bundle's asset of that name and type (the type
// Asset stands for whatever the first manifest entry of that name holds).
// Loading the same asset twice gives the same object. Templates, controllers
// and scenes in a bundle find the assets they name in their own bundle first,
// then in the main database (for scenes, in the one BuildScene or
// AddSceneProvider was given, when one was).
//
// Scenes and databases: AddSceneProvider lets a SceneManager load the scenes
// of every loaded bundle by name, and AddAssetProvider lets an AssetDatabase
// find the assets of every loaded bundle by name and type; each is installed
// once, and then follows bundles as they are loaded and unloaded. The most
// recently loaded bundle that has a name wins.
//
// Unload(false) closes the file: assets already handed out (and those a
// database keeps from earlier lookups) stay valid, but nothing more can be
// loaded from the bundle and its scenes are no longer found.
// Unload(true) also takes out of every linked database the assets it gave
// them, so the next lookup by name finds them elsewhere (a newer bundle of
// the same name, a content folder) or not at all. Objects that still use them
// (AssetRef fields, templates, built scenes) hold shared ownership: they keep
// working with the old copy until they let go of it; nothing is destroyed
// under them.
//
// Main thread only, apart from the reading and inflating that the
// asynchronous loads do on workers. Without a running engine (and no pool
// given) an asynchronous load runs at once and is done when it returns.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "kiln/bundle/bundle_archive.h"
#include "kiln/bundle/bundle_manifest.h"
#include "kiln/bundle/data_asset.h"
#include "kiln/core/async.h"
#include "kiln/data/asset.h"
#include "kiln/data/scene_base.h"

namespace kiln {

class AssetBundle;
class Scene;
class SceneManager;
class WorkerPool;

// An asset loading from a bundle; once done, asset() holds it or error() says
// why not.
class AssetBundleRequest final : public AsyncOperation {
public:
    const std::shared_ptr<Asset>& asset() const { return asset_; }
    template <typename T>
    std::shared_ptr<T> Get() const {
        return std::dynamic_pointer_cast<T>(asset_);
    }

    // For the bundle.
    void Finish(std::shared_ptr<Asset> asset, std::string error);

private:
    std::shared_ptr<Asset> asset_;
};

// A bundle opening from a file; once done, assetBundle() holds it or error()
// says why not.
class AssetBundleCreateRequest final : public AsyncOperation {
public:
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }

    // For the loader.
    void Finish(std::shared_ptr<AssetBundle> bundle, std::string error);

private:
    std::shared_ptr<AssetBundle> bundle_;
};

struct AssetBundleOptions {
    BundleLimits limits;
    // Inflates every entry once while opening, so that damage anywhere in the
    // file shows now rather than at the first load: for files from outside
    // (a download's trial load).
    bool verifyContents = false;
};

struct BundleAssetInfo {
    std::string name;
    std::type_index type;
    bool operator==(const BundleAssetInfo&) const = default;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
    struct Private {};

public:
    AssetBundle(Private, std::shared_ptr<BundleArchive> archive);
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // Opens, checks and registers the bundle. Refused for a file that is not
    // a bundle of this format and version, fails a check, or whose bundle is
    // loaded already.
    static Expected<std::shared_ptr<AssetBundle>> LoadFromFile(
        const std::filesystem::path& path, const AssetBundleOptions& options = {});
    // The same with the opening on a worker (of `workers`, or the shared
    // pool); the bundle is registered on the main thread when it completes.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(
        const std::filesystem::path& path, const AssetBundleOptions& options = {},
        WorkerPool* workers = nullptr);

    // Checks a file as LoadFromFile with verifyContents would, every entry
    // inflated, without loading it: the trial of a download, which works even
    // while an older copy of the same bundle is loaded. Touches nothing
    // shared, so it may run on a worker. The manifest on success.
    static Expected<BundleManifest> VerifyFile(const std::filesystem::path& path,
                                               const BundleLimits& limits = {});

    // Opens the file as VerifyFile does and makes a bundle of it that is not
    // registered: a loaded copy of the same name is no obstacle, and no scene
    // manager or database sees it. For a trial of a download's content (load
    // each asset, build each scene into a scene that is then dropped); it
    // unloads when the last pointer to it goes.
    static Expected<std::shared_ptr<AssetBundle>> OpenForTrial(const std::filesystem::path& path,
                                                               const BundleLimits& limits = {});

    // The loaded bundles, in the order they were loaded.
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    static std::shared_ptr<AssetBundle> FindLoaded(std::string_view name);
    static void UnloadAllAssetBundles(bool unloadAllLoadedObjects);

    // Returns the scene manager's provider id. Scenes find their assets as
    // BuildScene does, with `assets` (not owned; it must outlive the provider).
    static int AddSceneProvider(SceneManager& scenes, AssetDatabase* assets = nullptr);
    // Returns the database's provider id. A database with this provider must
    // have it removed through RemoveAssetProvider before it is destroyed.
    static int AddAssetProvider(AssetDatabase& database);
    static void RemoveAssetProvider(AssetDatabase& database, int id);

    const std::string& name() const;
    const std::filesystem::path& path() const;
    const BundleManifest& manifest() const;
    bool isLoaded() const { return loaded_; }

    // Every asset the bundle serves, by name and type, in manifest order
    // (a sprite table's atlas, then its sprites). Scenes are not assets.
    std::vector<BundleAssetInfo> GetAllAssets() const;
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view name) const;
    bool Serves(std::string_view name, std::type_index type) const;

    // The paths of its scenes inside the archive ("scenes/Level1.kiln"); see
    // ScenePathMatches for which scene each holds.
    std::vector<std::string> AllScenePaths() const;
    bool HasScene(std::string_view sceneName) const;

    // Refused when the bundle has no such asset, the asset is damaged or the
    // bundle is unloaded.
    template <typename T>
    Expected<std::shared_ptr<T>> LoadAsset(std::string_view name) {
        static_assert(std::is_base_of_v<Asset, T>);
        auto asset = LoadAsset(name, typeid(T));
        if (!asset) return Unexpected{asset.error()};
        return std::dynamic_pointer_cast<T>(std::move(*asset));
    }
    Expected<std::shared_ptr<Asset>> LoadAsset(std::string_view name, std::type_index type);

    // The entries are read and inflated on a worker; the asset is made on the
    // main thread when the work completes. Unknown names, unloaded bundles and
    // assets already loaded give a request that is done at once.
    template <typename T>
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name,
                                                       WorkerPool* workers = nullptr) {
        static_assert(std::is_base_of_v<Asset, T>);
        return LoadAssetAsync(name, typeid(T), workers);
    }
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name, std::type_index type,
                                                       WorkerPool* workers = nullptr);

    // Builds one of its scenes into `into` (see kiln::BuildScene). A scene
    // with a base finds the base among the bundle's own scenes.
    Expected<void> BuildScene(std::string_view sceneName, Scene& into,
                              AssetDatabase* assets = nullptr);

    void Unload(bool unloadAllLoadedObjects);

private:
    Expected<SceneText> ReadScene(std::string_view sceneName) const;
    using Key = std::pair<std::string, std::type_index>;
    struct Slot {
        std::size_t entry = 0;
        std::type_index type;
    };
    struct Provided {
        AssetDatabase* database;
        Key key;
    };
    struct Reads;

    static Expected<std::shared_ptr<AssetBundle>> Register(std::shared_ptr<BundleArchive> archive);
    const Slot* FindSlot(std::string_view name, std::type_index type, Key& key,
                         std::string& error) const;
    std::shared_ptr<Asset> Obtain(const Key& key, const Slot& slot, std::vector<Bytes>* data,
                                  std::string& error);
    std::string BuildEntry(std::size_t entry, std::vector<Bytes>& data);
    std::string Source(const std::string& entryPath) const;

    std::shared_ptr<BundleArchive> archive_;
    bool loaded_ = true;
    std::map<Key, Slot> slots_;
    std::map<Key, std::shared_ptr<Asset>> cache_;
    std::set<std::size_t> building_;
    std::vector<Provided> provided_;
};

}  // namespace kiln
