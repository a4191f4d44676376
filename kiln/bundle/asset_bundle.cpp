/*
 * Keeps the open asset bundles and turns their entries into live assets and scenes. A bundle's
 * constructor indexes its manifest into slots by name and type; a load finds the slot, reads the
 * entry's bytes from the archive, builds them and leaves the result in the bundle's cache. Loads
 * handed to a worker pool only open or read in the first callback, and register or build in the
 * second. Loaded bundles sit in one process-wide list that the scene and asset providers search
 * newest first. Unload takes a bundle off that list, though the object may live on.
 */
#include "kiln/bundle/asset_bundle.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "kiln/anim/animation_assets.h"
#include "kiln/audio/sound_loader.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene.h"
#include "kiln/core/worker_pool.h"
#include "kiln/data/record.h"
#include "kiln/data/scene_loader.h"
#include "kiln/data/template.h"
#include "kiln/render/sprite.h"
#include "kiln/render/texture.h"
#include "kiln/services/json_depth.h"
#include "kiln/services/log.h"

namespace kiln {

namespace {

// Loaded bundles and the databases that look into them. Never destroyed, so
// that a bundle released during static destruction still finds it.
struct Registry {
    // The raw pointer is there for identity: Unload also runs from the destructor, where the weak
    // pointer no longer locks, so entries are matched by address.
    std::vector<std::pair<AssetBundle*, std::weak_ptr<AssetBundle>>> loaded;
    std::map<AssetDatabase*, int> linked;  // provider count per database
};

Registry& TheRegistry() {
    static auto* registry = new Registry();  // NOLINT(cppcoreguidelines-owning-memory)
    return *registry;
}

// Newest first: the most recently loaded bundle wins a name.
std::vector<std::shared_ptr<AssetBundle>> LoadedNewestFirst() {
    // A separate list of strong references: no bundle can vanish while a caller walks it, and
    // Unload may erase from `loaded` meanwhile.
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    const auto& loaded = TheRegistry().loaded;
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        if (auto b = it->second.lock()) bundles.push_back(std::move(b));
    }
    return bundles;
}

std::string_view Text(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

struct EntryRead {
    std::string path;
    std::uint64_t maxBytes;
};

// What an entry needs read, with the caps its loader applies to files of
// content anyway.
std::vector<EntryRead> ReadsOf(const BundleManifestEntry& e) {
    switch (e.kind) {
        case BundleAssetKind::Texture:
            return {{e.path, BundleArchive::kNoLimit}};
        case BundleAssetKind::SpriteSheet:
            // BuildEntry relies on this order: the sprite table is data.at(0), the atlas image
            // data.at(1).
            return {{e.path, detail::kMaxDocumentBytes}, {e.atlas, BundleArchive::kNoLimit}};
        case BundleAssetKind::Sound:
            return {{e.path, kMaxSoundFileBytes}};
        case BundleAssetKind::AnimationClip:
        case BundleAssetKind::AnimatorController:
            return {{e.path, kMaxAnimationFileBytes}};
        case BundleAssetKind::Data:
            return {{e.path, kMaxDataAssetBytes}};
        case BundleAssetKind::Template:
        case BundleAssetKind::Scene:
            break;
    }
    return {{e.path, detail::kMaxDocumentBytes}};
}

// The archive, opened and (when asked) read through.
Expected<std::unique_ptr<BundleArchive>> OpenArchive(const std::filesystem::path& path,
                                                     const BundleLimits& limits, bool verify) {
    auto archive = BundleArchive::Open(path, limits);
    if (!archive) return archive;
    if (verify) {
        if (auto verified = (*archive)->VerifyContents(); !verified) {
            return Unexpected{verified.error()};
        }
    }
    return archive;
}

// Fills `out` in the order of `reads` and stops at the first failure. `out` may then hold the
// earlier files, which both callers throw away.
bool ReadAll(const BundleArchive& archive, const std::vector<EntryRead>& reads,
             std::vector<Bytes>& out, std::string& error) {
    for (const EntryRead& r : reads) {
        auto bytes = archive.Read(r.path, r.maxBytes);
        if (!bytes) {
            error = bytes.error().Describe();
            return false;
        }
        out.push_back(std::move(*bytes));
    }
    return true;
}

// The types an entry serves under its own name.
std::type_index TypeOf(BundleAssetKind kind) {
    switch (kind) {
        case BundleAssetKind::Data:
            return typeid(DataAsset);
        case BundleAssetKind::Texture:
        case BundleAssetKind::SpriteSheet:
            // A sheet's own name stands for its atlas texture; its sprites get slots of their own
            // in the constructor.
            return typeid(Texture);
        case BundleAssetKind::Sound:
            return typeid(AudioClip);
        case BundleAssetKind::AnimationClip:
            return typeid(AnimationClip);
        case BundleAssetKind::AnimatorController:
            return typeid(AnimatorController);
        case BundleAssetKind::Template:
            return typeid(Template);
        case BundleAssetKind::Scene:
            break;
    }
    // Both callers skip scenes beforehand, so no slot carries this type.
    return typeid(void);
}

}  // namespace

// ---- Requests ---------------------------------------------------------------

void AssetBundleRequest::Finish(std::shared_ptr<Asset> asset, std::string error) {
    // Set before Complete, so that whatever Complete sets off can already read the asset.
    asset_ = std::move(asset);
    Complete(std::move(error));
}

void AssetBundleCreateRequest::Finish(std::shared_ptr<AssetBundle> bundle, std::string error) {
    bundle_ = std::move(bundle);
    Complete(std::move(error));
}

// ---- Loading and the registry -------------------------------------------------

AssetBundle::AssetBundle(Private, std::shared_ptr<BundleArchive> archive)
    : archive_(std::move(archive)) {
    const auto& assets = archive_->manifest().assets;
    // The first entry to use each name, whatever its type; it becomes the answer for a plain
    // Asset.
    std::map<std::string, Slot, std::less<>> firstByName;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const BundleManifestEntry& e = assets[i];
        // Scenes get no slot, so Contains and LoadAsset do not know them; they go through HasScene
        // and BuildScene.
        if (e.kind == BundleAssetKind::Scene) continue;
        const Slot own{i, TypeOf(e.kind)};
        // emplace leaves an existing key alone, so of two entries with the same name and type the
        // earlier one in the manifest keeps the slot.
        slots_.emplace(Key(e.name, own.type), own);
        firstByName.emplace(e.name, own);
        for (const std::string& sprite : e.sprites) {
            const Slot s{i, typeid(Sprite)};
            slots_.emplace(Key(sprite, s.type), s);
            firstByName.emplace(sprite, s);
        }
    }
    // With a texture 'hero' listed before a sound 'hero', asking for 'hero' as Asset finds the
    // texture, and the slot still says Texture rather than Asset.
    for (const auto& [name, slot] : firstByName) slots_.emplace(Key(name, typeid(Asset)), slot);
}

AssetBundle::~AssetBundle() {
    // Does nothing after an explicit Unload. With false, assets already handed to databases stay
    // there.
    Unload(false);
}

Expected<std::shared_ptr<AssetBundle>> AssetBundle::Register(
    std::shared_ptr<BundleArchive> archive) {
    const std::string& name = archive->manifest().name;
    // Only bundles still loaded count, so a name is free again once its bundle is unloaded or
    // destroyed.
    if (FindLoaded(name)) {
        return Unexpected{
            archive->path().string(),
            fmt::format("the bundle '{}' cannot be loaded because a bundle of that name is "
                        "loaded already",
                        name)};
    }
    auto bundle = std::make_shared<AssetBundle>(Private{}, std::move(archive));
    // The registry holds the bundle weakly. The caller's shared pointer is what keeps it loaded:
    // when the last one goes, the destructor unloads it.
    TheRegistry().loaded.emplace_back(bundle.get(), bundle);
    return bundle;
}

Expected<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromFile(
    const std::filesystem::path& path, const AssetBundleOptions& options) {
    auto archive = OpenArchive(path, options.limits, options.verifyContents);
    if (!archive) return Unexpected{archive.error()};
    return Register(std::move(*archive));
}

Expected<BundleManifest> AssetBundle::VerifyFile(const std::filesystem::path& path,
                                                 const BundleLimits& limits) {
    const auto archive = OpenArchive(path, limits, true);
    if (!archive) return Unexpected{archive.error()};
    // Copied out, since the archive is destroyed on return.
    return (*archive)->manifest();
}

Expected<std::shared_ptr<AssetBundle>> AssetBundle::OpenForTrial(const std::filesystem::path& path,
                                                                 const BundleLimits& limits) {
    auto archive = OpenArchive(path, limits, true);
    if (!archive) return Unexpected{archive.error()};
    // Goes round Register, so providers and FindLoaded do not see this bundle, and it may share
    // its name with a loaded one.
    return std::make_shared<AssetBundle>(Private{}, std::move(*archive));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(
    const std::filesystem::path& path, const AssetBundleOptions& options, WorkerPool* workers) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    // With neither a pool nor an engine the work is done here, and the request is already finished
    // when the caller gets it.
    if (!workers && !Engine::Current()) {
        auto bundle = LoadFromFile(path, options);
        if (bundle) {
            request->Finish(std::move(*bundle), {});
        } else {
            request->Finish(nullptr, bundle.error().Describe());
        }
        return request;
    }
    struct Opened {
        std::unique_ptr<BundleArchive> archive;
        std::string error;
    };
    // Shared by the two callbacks: the first fills it, the second takes the archive or the message
    // out.
    auto opened = std::make_shared<Opened>();
    WorkerPool& pool = workers ? *workers : WorkerPool::Shared();
    pool.Run(
        [opened, path, options] {
            auto archive = OpenArchive(path, options.limits, options.verifyContents);
            if (archive) {
                opened->archive = std::move(*archive);
            } else {
                opened->error = archive.error().Describe();
            }
        },
        [opened, request, path](const WorkResult& result) {
            // A failure of the job itself is told apart from an archive that would not open, which
            // left its own message in `opened`.
            if (!result) {
                request->Finish(nullptr, fmt::format("{}: {}", path, result.error));
                return;
            }
            if (!opened->archive) {
                request->Finish(nullptr, std::move(opened->error));
                return;
            }
            // The name is checked only now. Two requests for the same file may both open it; if
            // the first bundle is still loaded, the second request ends with Register's error.
            auto bundle = Register(std::move(opened->archive));
            if (bundle) {
                request->Finish(std::move(*bundle), {});
            } else {
                request->Finish(nullptr, bundle.error().Describe());
            }
        });
    return request;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<std::shared_ptr<AssetBundle>> bundles = LoadedNewestFirst();
    // Turned back into load order, oldest first.
    std::reverse(bundles.begin(), bundles.end());
    return bundles;
}

std::shared_ptr<AssetBundle> AssetBundle::FindLoaded(std::string_view name) {
    for (auto& bundle : LoadedNewestFirst()) {
        if (bundle->name() == name) return bundle;
    }
    return nullptr;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllLoadedObjects) {
    for (auto& bundle : LoadedNewestFirst()) bundle->Unload(unloadAllLoadedObjects);
}

int AssetBundle::AddSceneProvider(SceneManager& scenes, AssetDatabase* assets) {
    return scenes.AddProvider([assets](std::string_view name) -> SceneManager::SceneBuilder {
        // A name that is not valid gets an empty builder without searching any bundle.
        if (!IsValidSceneName(name)) return {};
        for (auto& bundle : LoadedNewestFirst()) {
            if (!bundle->HasScene(name)) continue;
            // The builder may run some time after this search, so it holds the bundle weakly and
            // does not keep it loaded.
            return [weak = std::weak_ptr<AssetBundle>(bundle), scene = std::string(name),
                    assets](Scene& into) -> Expected<void> {
                const auto b = weak.lock();
                // Both tests are needed: the bundle may be gone, or unloaded while someone still
                // holds the object.
                if (!b || !b->isLoaded()) {
                    return Unexpected{
                        "", fmt::format("the bundle that held the scene '{}' was unloaded", scene)};
                }
                return b->BuildScene(scene, into, assets);
            };
        }
        return {};
    });
}

int AssetBundle::AddAssetProvider(AssetDatabase& database) {
    AssetDatabase* db = &database;
    // Unload reaches only databases counted here, through this raw pointer, so a database has to
    // be taken out with RemoveAssetProvider before it is destroyed.
    ++TheRegistry().linked[db];
    return database.AddProvider(
        [db](std::string_view name, std::type_index type) -> std::shared_ptr<Asset> {
            for (auto& bundle : LoadedNewestFirst()) {
                // Asked first so that a bundle without the asset is passed over quietly; only one
                // that lists it and fails to load it is logged.
                if (!bundle->Serves(name, type)) continue;
                // A damaged asset is logged; an older bundle may still have it.
                auto asset = bundle->LoadAsset(name, type);
                if (!asset) {
                    Log::Error("{}", asset.error().Describe());
                    continue;
                }
                // Noted under the type that was asked for, not the slot's own: after a request for
                // Asset the key says Asset, and Unload(true) hands exactly this key to Remove.
                bundle->provided_.push_back({db, Key(std::string(name), type)});
                return std::move(*asset);
            }
            return nullptr;
        });
}

void AssetBundle::RemoveAssetProvider(AssetDatabase& database, int id) {
    database.RemoveProvider(id);
    auto& linked = TheRegistry().linked;
    // A database with two providers counts 2: the first removal leaves it linked at 1, the second
    // drops it from the map.
    if (const auto it = linked.find(&database); it != linked.end() && --it->second <= 0) {
        linked.erase(it);
    }
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!loaded_) return;
    // Cleared before anything else, so a second call, such as the destructor's, returns at once
    // and code reached from the steps below finds the bundle unloaded.
    loaded_ = false;
    auto& registry = TheRegistry();
    std::erase_if(registry.loaded, [this](const auto& entry) { return entry.first == this; });
    if (unloadAllLoadedObjects) {
        for (const Provided& p : provided_) {
            // The pointer of a database that is no longer linked may dangle, so it is not
            // followed.
            if (registry.linked.count(p.database) != 0)
                p.database->Remove(p.key.first, p.key.second);
        }
    }
    provided_.clear();
    // Gives up only the bundle's own references; an asset held elsewhere lives on.
    cache_.clear();
    // archive_ itself stays set, because name(), path() and manifest() still read from it after
    // unloading.
    archive_->Close();
}

// ---- Queries --------------------------------------------------------------------

const std::string& AssetBundle::name() const {
    return archive_->manifest().name;
}

const std::filesystem::path& AssetBundle::path() const {
    return archive_->path();
}

const BundleManifest& AssetBundle::manifest() const {
    return archive_->manifest();
}

std::vector<BundleAssetInfo> AssetBundle::GetAllAssets() const {
    std::vector<BundleAssetInfo> assets;
    for (const BundleManifestEntry& e : manifest().assets) {
        if (e.kind == BundleAssetKind::Scene) continue;
        // Manifest order, each sheet followed by its sprites. A name served with two types appears
        // twice.
        assets.push_back({e.name, TypeOf(e.kind)});
        for (const std::string& sprite : e.sprites) assets.push_back({sprite, typeid(Sprite)});
    }
    return assets;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (BundleAssetInfo& info : GetAllAssets()) {
        // Keeps the first use of each name, so the names stay in manifest order.
        if (std::find(names.begin(), names.end(), info.name) == names.end()) {
            names.push_back(std::move(info.name));
        }
    }
    return names;
}

bool AssetBundle::Contains(std::string_view name) const {
    // The constructor gives each name with a slot an Asset slot too, so this one lookup covers the
    // other types.
    return Serves(name, typeid(Asset));
}

bool AssetBundle::Serves(std::string_view name, std::type_index type) const {
    // Matches the exact type, or Asset. Unload leaves slots_ as it is, so this can be true for an
    // unloaded bundle; FindSlot is what refuses the load.
    return slots_.count(Key(std::string(name), type)) != 0;
}

std::vector<std::string> AssetBundle::AllScenePaths() const {
    return manifest().ScenePaths();
}

bool AssetBundle::HasScene(std::string_view sceneName) const {
    const auto& assets = manifest().assets;
    // Searches the manifest itself, since scenes have no slots.
    return std::any_of(assets.begin(), assets.end(), [sceneName](const BundleManifestEntry& e) {
        return e.kind == BundleAssetKind::Scene && e.name == sceneName;
    });
}

// ---- Loading assets -------------------------------------------------------------

const AssetBundle::Slot* AssetBundle::FindSlot(std::string_view name, std::type_index type,
                                               Key& key, std::string& error) const {
    if (!loaded_) {
        error = fmt::format("bundle '{}' is unloaded; '{}' cannot be loaded from it", this->name(),
                            name);
        return nullptr;
    }
    const auto it = slots_.find(Key(std::string(name), type));
    if (it == slots_.end()) {
        error = fmt::format("bundle '{}' has no {} named '{}'", this->name(), TypeDisplayName(type),
                            name);
        return nullptr;
    }
    // The key takes the slot's concrete type, not the requested one, so 'hero' asked for as Asset
    // and as Texture shares a single cache entry.
    key = Key(std::string(name), it->second.type);
    return &it->second;
}

Expected<std::shared_ptr<Asset>> AssetBundle::LoadAsset(std::string_view name,
                                                        std::type_index type) {
    std::string problem;
    // std::type_index has no default constructor, so the key starts with an empty name and
    // FindSlot replaces it.
    Key key(std::string(), type);
    const Slot* slot = FindSlot(name, type, key, problem);
    std::shared_ptr<Asset> asset;
    // The null pointer makes Obtain read the bytes itself, on this thread.
    if (slot) asset = Obtain(key, *slot, nullptr, problem);
    if (!asset) return Unexpected{"", std::move(problem)};
    return asset;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name,
                                                                std::type_index type,
                                                                WorkerPool* workers) {
    auto request = std::make_shared<AssetBundleRequest>();
    std::string error;
    Key key(std::string(), type);
    const Slot* slot = FindSlot(name, type, key, error);
    if (!slot) {
        request->Finish(nullptr, std::move(error));
        return request;
    }
    // An asset already built finishes the request at once, without going to the pool.
    if (const auto it = cache_.find(key); it != cache_.end()) {
        request->Finish(it->second, {});
        return request;
    }
    if (!workers && !Engine::Current()) {
        auto asset = Obtain(key, *slot, nullptr, error);
        if (asset) error.clear();
        request->Finish(std::move(asset), std::move(error));
        return request;
    }
    struct Read {
        std::vector<Bytes> data;
        std::string error;
    };
    auto read = std::make_shared<Read>();
    WorkerPool& pool = workers ? *workers : WorkerPool::Shared();
    pool.Run(
        [read, archive = archive_, reads = ReadsOf(manifest().assets[slot->entry])] {
            if (!ReadAll(*archive, reads, read->data, read->error)) read->data.clear();
        },
        [read, request, key, slot = *slot, weak = weak_from_this()](const WorkResult& result) {
            const auto self = weak.lock();
            std::string problem;
            std::shared_ptr<Asset> asset;
            if (!self || !self->isLoaded()) {
                problem = fmt::format("the bundle was unloaded before '{}' was read", key.first);
            } else if (!result) {
                problem = result.error;
            } else if (!read->error.empty()) {
                problem = std::move(read->error);
            } else {
                // Two requests for one asset may both have read it. The second finds the first
                // one's result in the cache, and its own bytes go unused.
                asset = self->Obtain(key, slot, &read->data, problem);
            }
            if (asset) problem.clear();
            request->Finish(std::move(asset), std::move(problem));
        });
    return request;
}

// Returns the cached asset or builds its entry. `data` holds the entry's bytes in the order of
// ReadsOf, or is null to have them read here; on failure the result is null and `error` says why.
std::shared_ptr<Asset> AssetBundle::Obtain(const Key& key, const Slot& slot,
                                           std::vector<Bytes>* data, std::string& error) {
    if (const auto it = cache_.find(key); it != cache_.end()) return it->second;
    const BundleManifestEntry& entry = manifest().assets[slot.entry];
    // Building can come back here through a BundleResolver. If template A names B and B names A,
    // the inner request for A finds its entry in building_ and stops instead of recursing without
    // end.
    if (building_.count(slot.entry) != 0) {
        error = fmt::format("{}: the asset '{}' refers to itself", Source(entry.path), entry.name);
        return nullptr;
    }
    std::vector<Bytes> own;
    if (!data) {
        if (!ReadAll(*archive_, ReadsOf(entry), own, error)) return nullptr;
        data = &own;
    }
    building_.insert(slot.entry);
    std::string problem = BuildEntry(slot.entry, *data);
    // Reached after a bad document too, since BuildEntry turns standard exceptions into text. An
    // entry left in building_ would be reported as referring to itself on each later try.
    building_.erase(slot.entry);
    if (!problem.empty()) {
        error = std::move(problem);
        return nullptr;
    }
    // BuildEntry puts its results in cache_ rather than returning them, and one sheet stores its
    // texture and all its sprites, so the wanted key is looked up afresh.
    if (const auto it = cache_.find(key); it != cache_.end()) return it->second;
    error = fmt::format("{}: '{}' was not made from it", Source(entry.path), key.first);
    return nullptr;
}

// Names an entry in messages: bundle 'ui.bundle' and entry 'scenes/Menu.json' give
// 'ui.bundle/scenes/Menu.json'.
std::string AssetBundle::Source(const std::string& entryPath) const {
    return fmt::format("{}/{}", path().string(), entryPath);
}

namespace {

// Names in a bundle's documents resolve in the bundle first, then in `outer`.
class BundleResolver {
public:
    // The bundle is captured by reference, so a resolver must not outlive it; BuildEntry and
    // BuildScene each use one as a local.
    BundleResolver(AssetBundle& bundle, AssetDatabase* outer) {
        // Without an outer database, names fall back to the main one.
        AssetDatabase* fallback = outer ? outer : &AssetDatabase::Main();
        database_.AddProvider([fallback](std::string_view name, std::type_index type) {
            return fallback->Find(name, type);
        });
        database_.AddProvider(
            [&bundle](std::string_view name, std::type_index type) -> std::shared_ptr<Asset> {
                // A name the bundle does not list is not an error here, so null is returned
                // without logging.
                if (!bundle.Serves(name, type)) return nullptr;
                auto asset = bundle.LoadAsset(name, type);
                if (!asset) {
                    Log::Error("{}", asset.error().Describe());
                    return nullptr;
                }
                return std::move(*asset);
            });
    }
    AssetDatabase& database() { return database_; }

private:
    AssetDatabase database_;
};

}  // namespace

// Returns an empty string once the results are in cache_, otherwise a message. A case that breaks
// out has set `error`, and the last line puts the source before it; a case that returns text
// directly has already said where the fault lies.
std::string AssetBundle::BuildEntry(std::size_t index, std::vector<Bytes>& data) {
    const BundleManifestEntry& e = manifest().assets[index];
    const std::string source = Source(e.path);
    std::string error;
    try {
        switch (e.kind) {
            case BundleAssetKind::Data: {
                // Checked on the raw text, so a document nested too deeply is turned away before a
                // tree is built from it.
                if (JsonNestsDeeperThan(Text(data.at(0)))) {
                    error = JsonTooDeepMessage();
                    break;
                }
                auto document = nlohmann::json::parse(Text(data.at(0)));
                cache_[Key(e.name, typeid(DataAsset))] =
                    std::make_shared<DataAsset>(e.name, e.dataType, std::move(document));
                return {};
            }
            case BundleAssetKind::Texture: {
                auto texture = Texture::DecodePng(data.at(0));
                if (!texture) {
                    error = texture.error().Describe();
                    break;
                }
                (*texture)->SetName(e.name);
                // Stored under the manifest's name and the type TypeOf gives, the same key
                // FindSlot makes; any other key would leave Obtain unable to find it.
                cache_[Key(e.name, typeid(Texture))] = std::move(*texture);
                return {};
            }
            case BundleAssetKind::SpriteSheet: {
                if (JsonNestsDeeperThan(Text(data.at(0)))) {
                    error = JsonTooDeepMessage();
                    break;
                }
                const auto table = nlohmann::json::parse(Text(data.at(0)));
                auto decoded = Texture::DecodePng(data.at(1));
                if (!decoded) {
                    // The fault is in the image, so the message names the atlas file and not the
                    // sprite table.
                    return fmt::format("{}: {}", Source(e.atlas), decoded.error().Describe());
                }
                const std::shared_ptr<Texture>& atlas = *decoded;
                atlas->SetName(e.name);
                auto read = ReadSpriteTable(table, atlas);
                if (!read) {
                    error = read.error().Describe();
                    break;
                }
                const std::unique_ptr<SpriteSheet>& sheet = *read;
                // Both lists are sorted, so order does not matter but repeats do: 'a, b' matches
                // 'b, a', while 'a, a' does not match 'a'. The constructor made slots from the
                // listed names, so each must have a sprite behind it.
                std::vector<std::string> listed = e.sprites;
                std::vector<std::string> held;
                for (const auto& s : sheet->sprites) held.push_back(s->name());
                std::sort(listed.begin(), listed.end());
                std::sort(held.begin(), held.end());
                if (listed != held) {
                    error = "its sprites are not the ones the manifest lists";
                    break;
                }
                // Nothing is cached until the whole sheet has passed, so a refused sheet leaves no
                // atlas or sprites behind. One build then serves later requests for any of them.
                cache_[Key(e.name, typeid(Texture))] = atlas;
                for (const auto& s : sheet->sprites) cache_[Key(s->name(), typeid(Sprite))] = s;
                return {};
            }
            case BundleAssetKind::Sound: {
                SynthResult result = Synthesiser::BuildFromText(e.name, Text(data.at(0)));
                if (!result.Ok()) {
                    error = std::move(result.error);
                    break;
                }
                cache_[Key(e.name, typeid(AudioClip))] = std::move(result.clip);
                return {};
            }
            case BundleAssetKind::AnimationClip: {
                auto clip = AnimationClip::Parse(Text(data.at(0)), e.name);
                clip->SetName(e.name);
                cache_[Key(e.name, typeid(AnimationClip))] = std::move(clip);
                return {};
            }
            case BundleAssetKind::AnimatorController: {
                // Clip names may lead back into LoadAsset on this bundle while this entry is still
                // being built, which is the case building_ guards against.
                BundleResolver resolver(*this, nullptr);
                auto controller = AnimatorController::Parse(
                    Text(data.at(0)),
                    [&resolver](std::string_view clip) {
                        return resolver.database().Find<AnimationClip>(clip);
                    },
                    e.name);
                controller->SetName(e.name);
                cache_[Key(e.name, typeid(AnimatorController))] = std::move(controller);
                return {};
            }
            case BundleAssetKind::Template: {
                BundleResolver resolver(*this, nullptr);
                auto parsed =
                    Template::Parse(e.name, Text(data.at(0)), source, &resolver.database());
                // The parser was given `source` for its messages, so the text goes back without a
                // second prefix.
                if (!parsed) return parsed.error().Describe();
                cache_[Key(e.name, typeid(Template))] = std::move(*parsed);
                return {};
            }
            // Not reached through Obtain, since the constructor gives scenes no slot.
            case BundleAssetKind::Scene:
                error = "a scene is not an asset";
                break;
        }
    } catch (const std::exception& ex) {
        // Bad JSON from nlohmann, field errors from the animation readers.
        error = ex.what();
    }
    return fmt::format("{}: {}", source, error);
}

// ---- Scenes ---------------------------------------------------------------------

Expected<SceneText> AssetBundle::ReadScene(std::string_view sceneName) const {
    const auto& entries = manifest().assets;
    const auto it = std::find_if(entries.begin(), entries.end(), [sceneName](const auto& e) {
        return e.kind == BundleAssetKind::Scene && e.name == sceneName;
    });
    if (it == entries.end()) {
        return Unexpected{fmt::format("bundle '{}'", name()),
                          fmt::format("no scene '{}'", sceneName)};
    }
    const auto text = archive_->Read(it->path, detail::kMaxDocumentBytes);
    if (!text) return Unexpected{text.error()};
    // The text is copied into a string of its own, because the bytes read end with this function.
    return SceneText{std::string(Text(*text)), Source(it->path)};
}

Expected<void> AssetBundle::BuildScene(std::string_view sceneName, Scene& into,
                                       AssetDatabase* assets) {
    // Checked here as well as in the scene provider, so a direct call on an unloaded bundle gets
    // an error before the archive is touched.
    if (!loaded_) return Unexpected{fmt::format("bundle '{}'", name()), "unloaded"};
    Expected<SceneText> scene = ReadScene(sceneName);
    if (!scene) return Unexpected{scene.error()};
    // Has to stay alive until the scene is built, as the builder below works with a pointer to its
    // database.
    BundleResolver resolver(*this, assets);
    // A scene's base ships in the same bundle.
    const SceneTextFinder findBase = [this](std::string_view base) { return ReadScene(base); };
    // Qualified in full, because inside the class the plain name means this member and not the
    // free function that builds from text.
    return ::kiln::BuildScene(scene->text, scene->source, into, &resolver.database(), findBase);
}

}  // namespace kiln
