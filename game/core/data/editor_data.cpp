#include "game/core/data/editor_data.h"

#include <fmt/format.h>

#include <system_error>

#include "game/core/texts/texts_data.h"
#include "kiln/data/template.h"
#include "kiln/services/files.h"

namespace nomzo {

std::shared_ptr<EditorData> EditorData::Parse(std::string name, std::string_view text,
                                              std::string_view source, std::string* error) {
    if (text.size() > kMaxFileBytes) {
        if (error) *error = fmt::format("{}: the file is too large for editor data", source);
        return nullptr;
    }
    auto data = std::make_shared<EditorData>();
    try {
        data->document_ = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        if (error) *error = fmt::format("{}: not JSON: {}", source, e.what());
        return nullptr;
    }
    data->SetName(std::move(name));
    return data;
}

std::shared_ptr<EditorData> EditorData::Load(const std::filesystem::path& file,
                                             std::string* error) {
    auto text = kiln::Files::ReadText(file, kMaxFileBytes);
    if (!text.Ok()) {
        if (error) *error = fmt::format("{}: {}", file.string(), text.error);
        return nullptr;
    }
    return Parse(file.stem().string(), text.value, file.string(), error);
}

int AddEditorDataFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder) {
    return database.AddProvider(
        [folder = std::move(folder)](std::string_view name,
                                     std::type_index type) -> std::shared_ptr<kiln::Asset> {
            if (type != typeid(EditorData) || !kiln::Files::IsPlainName(name)) return nullptr;
            const auto file = folder / (std::string(name) + ".json");
            if (!kiln::Files::FileExists(file)) return nullptr;
            std::string error;
            auto data = EditorData::Load(file, &error);
            if (!data) kiln::Log::Error("editor data: {}", error);
            return data;
        });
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
