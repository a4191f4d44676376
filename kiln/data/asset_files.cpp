/*
 * Reads capped text and JSON files, and plugs a content folder into an AssetDatabase as a
 * provider. Failures travel as Expected errors from the text reader through the JSON parser, each
 * naming its source. The folder provider is where that chain ends: it logs a load error and
 * answers null, so the database goes on to its other providers.
 */
#include "kiln/data/asset_files.h"

#include <algorithm>
#include <utility>

#include "kiln/services/files.h"
#include "kiln/services/json_depth.h"
#include "kiln/services/log.h"

namespace kiln {

Expected<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
    auto text = Files::ReadText(file, maxBytes);
    if (!text.Ok()) return Unexpected{file.string(), std::move(text.error)};
    return std::move(text.value);
}

Expected<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::size_t maxBytes) {
    auto text = ReadTextFile(file, maxBytes);
    if (!text) return Unexpected{text.error()};
    return ParseJsonText(*text, file.string());
}

Expected<nlohmann::json> ParseJsonText(std::string_view text, const std::string& source) {
    // Depth is checked before parsing, so text nested too deeply is refused without building a
    // document from it.
    if (JsonNestsDeeperThan(text)) return Unexpected{source, JsonTooDeepMessage()};
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return Unexpected{source, e.what()};
    }
}

int AddAssetFolderProvider(AssetDatabase& database, std::filesystem::path folder, std::string label,
                           std::vector<AssetFileKind> kinds) {
    // The callback owns its folder, label and kinds, since it outlives this call inside the
    // database.
    return database.AddProvider(
        [folder = std::move(folder), label = std::move(label), kinds = std::move(kinds)](
            std::string_view name, std::type_index type) -> std::shared_ptr<Asset> {
            const auto kind =
                std::find_if(kinds.begin(), kinds.end(),
                             [type](const AssetFileKind& k) { return k.type == type; });
            // The name is checked before it becomes part of a path, so "../hello" does not reach
            // the file system.
            if (kind == kinds.end() || !Files::IsPlainName(name)) return nullptr;
            const auto file = folder / (std::string(name) + kind->extension);
            if (!Files::FileExists(file)) return nullptr;
            auto asset = kind->load(file, name);
            if (!asset) {
                Log::Error("{}: {}", label, asset.error().Describe());
                return nullptr;
            }
            return std::move(*asset);
        });
}

}  // namespace kiln
