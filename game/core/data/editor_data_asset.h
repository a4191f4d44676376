#pragma once
// The EditorData asset itself, without the reading of records from it: its
// document, where documents come from (a file, a text, the content folders
// an asset database looks in) and the declaration of As<T>. Light on
// purpose, with no JSON parser and no type registry, so the many headers
// that keep an AssetRef<EditorData> field, and the places that load content
// or hand an asset on, do not depend on how records are read
// (editor_data.h, which code calling As<T> includes).
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>

#include "kiln/data/asset.h"
#include "kiln/services/expected.h"

namespace nomzo {

class EditorData;

// Refused, with `source` as the place, for text that is not JSON or larger
// than an editor document may be.
kiln::Expected<std::shared_ptr<EditorData>> ParseEditorData(std::string name, std::string_view text,
                                                            std::string_view source);
// The file's stem is the asset's name.
kiln::Expected<std::shared_ptr<EditorData>> LoadEditorData(const std::filesystem::path& file);

class EditorData final : public kiln::Asset {
public:
    const nlohmann::json& document() const;

    // The document read as a T (a record, a list of records, ...), once, and
    // kept with the asset. Null, with the error logged, when it does not fit.
    // Defined in editor_data.h.
    template <typename T>
    T* As();

    static constexpr std::size_t kMaxFileBytes = 16u << 20;

private:
    friend kiln::Expected<std::shared_ptr<EditorData>> ParseEditorData(std::string name,
                                                                       std::string_view text,
                                                                       std::string_view source);

    std::shared_ptr<const nlohmann::json> document_;
    std::map<std::type_index, std::shared_ptr<void>> records_;
};

// Lets `database` find EditorData assets by name as "<folder>/<name>.json". A
// document that fails to load is logged and left to other providers. Returns
// the provider's id.
int AddEditorDataFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder);

// Lets `database` find object templates by name as "<name>.json" anywhere
// below `folder`. Returns the provider's id.
int AddTemplateFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder);

// The providers of the game's own content kinds under a content folder:
// editor data from "data/", templates from "templates/" and text tables
// from "texts/".
void AddGameContentProviders(kiln::AssetDatabase& database,
                             const std::filesystem::path& contentFolder);

}  // namespace nomzo
