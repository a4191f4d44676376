/*
 * Turns JSON text and files into EditorData assets and connects the content folders to an asset
 * database. A lookup by name reaches a folder provider, which finds the file and loads it; editor
 * data then goes through ParseEditorData, the one place where a document is checked and stored.
 * Failures travel as Expected values up to the provider. Templates take a separate path, through
 * an index of their folder tree that is built at the first lookup.
 */
#include "game/core/data/editor_data.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>

#include "game/core/texts/texts_data.h"
#include "kiln/data/asset_files.h"
#include "kiln/data/template.h"
#include "kiln/services/files.h"
#include "kiln/services/json_depth.h"

namespace nomzo {

const nlohmann::json& EditorData::document() const {
    // An asset that was not filled by ParseEditorData reads as a JSON null, so As() can use the
    // reference without a check.
    static const nlohmann::json empty;
    return document_ ? *document_ : empty;
}

kiln::Expected<std::shared_ptr<EditorData>> ParseEditorData(std::string name, std::string_view text,
                                                            std::string_view source) {
    // The size comes first, so the depth scan and the parser work on bounded text. LoadEditorData
    // applies the same limit while reading, but a text may also come from elsewhere.
    if (text.size() > EditorData::kMaxFileBytes) {
        return kiln::Unexpected{std::string(source), "the file is too large for editor data"};
    }
    // Done on the raw text before a tree is built, since code that walks a document recursively
    // uses stack for each level.
    if (kiln::JsonNestsDeeperThan(text)) {
        return kiln::Unexpected{std::string(source), kiln::JsonTooDeepMessage()};
    }
    auto data = std::make_shared<EditorData>();
    try {
        // parse() throws on bad input; the catch turns that into an error value, and the half-made
        // asset is dropped.
        data->document_ = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const std::exception& e) {
        return kiln::Unexpected{std::string(source), fmt::format("not JSON: {}", e.what())};
    }
    data->SetName(std::move(name));
    return data;
}

kiln::Expected<std::shared_ptr<EditorData>> LoadEditorData(const std::filesystem::path& file) {
    auto text = kiln::ReadTextFile(file, EditorData::kMaxFileBytes);
    if (!text) return kiln::Unexpected{text.error()};
    // "data/hats.json" becomes the asset "hats", while errors name the full path.
    return ParseEditorData(file.stem().string(), *text, file.string());
}

int AddEditorDataFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder) {
    return kiln::AddAssetFolderProvider<EditorData>(
        database, std::move(folder), ".json", "editor data",
        [](const std::filesystem::path& file, std::string_view) { return LoadEditorData(file); });
}

int AddTemplateFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder) {
    // Templates are grouped in subfolders by subsystem; the folder is walked
    // once, at the first lookup, and the first file of a name serves it.
    struct Index {
        std::filesystem::path folder;
        bool listed = false;
        std::unordered_map<std::string, std::filesystem::path> files;
    };
    // The provider outlives this call, so the index is shared with the lambda, which may fill it
    // although its own captures are const.
    auto index = std::make_shared<Index>();
    index->folder = std::move(folder);
    return database.AddProvider([index](std::string_view name,
                                        std::type_index type) -> std::shared_ptr<kiln::Asset> {
        if (type != typeid(kiln::Template) || !kiln::Files::IsPlainName(name)) return nullptr;
        if (!index->listed) {
            // Set before the walk, so a missing or unreadable folder isn't walked again at each
            // lookup. Files added later are not found by this provider.
            index->listed = true;
            std::error_code ec;
            // The error_code forms don't throw; an error ends the loop and keeps what was found so
            // far.
            for (auto it = std::filesystem::recursive_directory_iterator(index->folder, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (it->path().extension() == ".json" && it->is_regular_file(ec)) {
                    // emplace ignores a name it already has. The order of a directory walk is
                    // unspecified, so template names should be unique across the subfolders.
                    index->files.emplace(it->path().filename().string(), it->path());
                }
            }
        }
        const auto found = index->files.find(std::string(name) + ".json");
        if (found == index->files.end()) return nullptr;
        // The index keeps paths, not templates: the file is read at this point, on each call that
        // gets here.
        auto templ = kiln::Template::Load(found->second);
        if (!templ) {
            kiln::Log::Error("template: {}", templ.error().Describe());
            return nullptr;
        }
        return *templ;
    });
}

void AddGameContentProviders(kiln::AssetDatabase& database,
                             const std::filesystem::path& contentFolder) {
    AddEditorDataFolderProvider(database, contentFolder / "data");
    AddTemplateFolderProvider(database, contentFolder / "templates");
    AddTextsFolderProvider(database, contentFolder / "texts");
}

}  // namespace nomzo
