#pragma once
// Assets read from files of a content folder.
//
// Every whole-file read of a document names its cap (kMaxDocumentBytes,
// kMaxSoundFileBytes, ...), so a damaged or hostile file cannot make a reader
// allocate without bound; there is no reading without one.
//
// A folder of assets of one type serves each by name from
// "<folder>/<name><extension>". Only a plain name (no separator, no "..") is
// looked up, a file that is not there is simply not served, and one that
// fails to load is logged with its reason and not served either.
//
//   kiln::AddAssetFolderProvider<TextsData>(db, folder / "texts", ".json", "texts",
//       [](const std::filesystem::path& file, std::string_view name) {
//           return TextsData::Load(file);
//       });
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "kiln/data/asset.h"
#include "kiln/services/expected.h"

namespace kiln {

// The whole text of `file`, refused (with the file as where) when it is
// missing, unreadable or larger than `maxBytes`.
Expected<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes);
// The same, parsed as one JSON document.
Expected<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::size_t maxBytes);
// A text already read, parsed as ReadJsonFile parses it; `source` is the
// error's where.
Expected<nlohmann::json> ParseJsonText(std::string_view text, const std::string& source);

using AssetFileLoader = std::function<Expected<std::shared_ptr<Asset>>(
    const std::filesystem::path& file, std::string_view name)>;

// One type a folder serves: its files end in `extension` (with its dot:
// ".json", ".clip.json") and `load` makes the asset of one.
struct AssetFileKind {
    std::type_index type;
    std::string extension;
    AssetFileLoader load;
};

// `load` takes the file and the asset's name and returns an
// Expected<std::shared_ptr<T>>.
template <typename T, typename Load>
AssetFileKind FileKindOf(std::string extension, Load load) {
    static_assert(std::is_base_of_v<Asset, T>);
    return {typeid(T), std::move(extension),
            [load = std::move(load)](const std::filesystem::path& file,
                                     std::string_view name) -> Expected<std::shared_ptr<Asset>> {
                auto loaded = load(file, name);
                if (!loaded) return Unexpected{loaded.error()};
                return std::shared_ptr<Asset>(std::move(*loaded));
            }};
}

// Adds the provider of a folder of the given kinds; `label` starts the logged
// message of a failed load. Returns its id as AddProvider does.
int AddAssetFolderProvider(AssetDatabase& database, std::filesystem::path folder, std::string label,
                           std::vector<AssetFileKind> kinds);

// The same for a folder of one type.
template <typename T, typename Load>
int AddAssetFolderProvider(AssetDatabase& database, std::filesystem::path folder,
                           std::string extension, std::string label, Load load) {
    std::vector<AssetFileKind> kinds;
    kinds.push_back(FileKindOf<T>(std::move(extension), std::move(load)));
    return AddAssetFolderProvider(database, std::move(folder), std::move(label), std::move(kinds));
}

}  // namespace kiln
