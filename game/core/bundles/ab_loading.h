#pragma once
// Asset lookups in loaded content bundles by name and C++ type. A bundle
// serves the engine's kinds itself (data documents, textures, sprites,
// sounds, templates, ...); a game type that bundles carry as a data document
// (the text tables, TextsData) is read from the kiln::DataAsset of that name
// by a reader registered for the type. TextsData's reader is built in.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "kiln/bundle/asset_bundle.h"
#include "kiln/bundle/data_asset.h"
#include "kiln/core/routine.h"
#include "kiln/data/asset.h"
#include "kiln/services/expected.h"

namespace nomzo {

class BundleDataReaders {
public:
    // Null, with `error` set, for a document that is not one of the type.
    using Reader =
        std::function<std::shared_ptr<kiln::Asset>(const kiln::DataAsset&, std::string* error)>;

    BundleDataReaders() = delete;

    template <typename T>
    static void Register(
        std::function<std::shared_ptr<T>(const kiln::DataAsset&, std::string*)> read) {
        static_assert(std::is_base_of_v<kiln::Asset, T>);
        RegisterReader(typeid(T),
                       [read = std::move(read)](const kiln::DataAsset& data, std::string* error) {
                           return std::shared_ptr<kiln::Asset>(read(data, error));
                       });
    }
    static void RegisterReader(std::type_index type, Reader read);
    // Null when no reader is registered for the type.
    static const Reader* Find(std::type_index type);
    // The reader of the documents a manifest marks with that data type
    // ("TextsData"); null for none.
    static const Reader* FindByDataType(std::string_view dataType);
};

// Whether a bundle file's whole content is usable, as a download's trial:
// the archive opens and every entry inflates, every asset its manifest lists
// loads as its type (a data document of a game type also through its reader)
// and every scene builds. The file is opened on its own, so a loaded copy of
// the same bundle is no obstacle; nothing it makes outlives the call.
kiln::Expected<void> TrialLoadBundle(const std::filesystem::path& file);

// The asset of that name and type from a loaded bundle; null when the bundle
// has none (nothing is logged: callers try several bundles in turn).
std::shared_ptr<kiln::Asset> LoadBundleAsset(kiln::AssetBundle& bundle, std::string_view name,
                                             std::type_index type);
// The same with the entries read on a worker; the result comes once the
// engine's load has completed.
kiln::Task<std::shared_ptr<kiln::Asset>> LoadBundleAssetAsync(
    std::shared_ptr<kiln::AssetBundle> bundle, std::string name, std::type_index type);

}  // namespace nomzo
