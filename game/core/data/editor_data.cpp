#include "game/core/data/editor_data.h"

#include <fmt/format.h>

#include <system_error>

#include "game/core/texts/texts_data.h"
#include "kiln/data/asset_files.h"
#include "kiln/data/template.h"
#include "kiln/services/files.h"
#include "kiln/services/json_depth.h"

namespace nomzo {

const nlohmann::json& EditorData::document() const {
    static const nlohmann::json empty;
    return document_ ? *document_ : empty;
}

kiln::Expected<std::shared_ptr<EditorData>> ParseEditorData(std::string name, std::string_view text,
                                                            std::string_view source) {
    if (text.size() > EditorData::kMaxFileBytes) {
        return kiln::Unexpected{std::string(source), "the file is too large for editor data"};
    }
    if (kiln::JsonNestsDeeperThan(text)) {
        return kiln::Unexpected{std::string(source), kiln::JsonTooDeepMessage()};
    }
    auto data = std::make_shared<EditorData>();
    try {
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
    return ParseEditorData(file.stem().string(), *text, file.string());
}

int AddEditorDataFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder) {
    return kiln::AddAssetFolderProvider<EditorData>(
        database, std::move(folder), ".json", "editor data",
        [](const std::filesystem::path& file, std::string_view) { return LoadEditorData(file); });
}

int AddTemplateFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder) {
    return database.AddProvider(
        [folder = std::move(folder)](std::string_view name,
                                     std::type_index type) -> std::shared_ptr<kiln::Asset> {
            if (type != typeid(kiln::Template) || !kiln::Files::IsPlainName(name)) return nullptr;
            // Templates are grouped in subfolders by subsystem; a name is
            // looked for in each, and the first file of that name serves it.
            const std::string fileName = std::string(name) + ".json";
            std::filesystem::path found;
            std::error_code ec;
            for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (it->is_regular_file(ec) && it->path().filename() == fileName) {
                    found = it->path();
                    break;
                }
            }
            if (found.empty()) return nullptr;
            auto templ = kiln::Template::Load(found);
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
