#pragma once
// Editor data as assets: a JSON document under content/ ("<folder>/<name>.json")
// that components refer to by name, like any other asset. The document is
// read as a record of the reader's own type, so each subsystem keeps the shape
// of its data beside its code and the registry needs to know none of them.
//
//     const GameplayGlobalsData* g = GlobalDataManager::gameplayGlobalsData()
//                                        ->As<GameplayGlobalsData>();
//
// Reading is as strict as templates are: a key that names no field of the
// record is a typo and fails, like a value of the wrong type.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>

#include "kiln/data/asset.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/expected.h"
#include "kiln/services/log.h"

namespace nomzo {

class EditorData final : public kiln::Asset {
public:
    const nlohmann::json& document() const { return document_; }

    // The document read as a T (a record, a list of records, ...), once, and
    // kept with the asset. Null, with the error logged, when it does not fit.
    template <typename T>
    T* As() {
        const std::type_index key(typeid(T));
        if (const auto it = records_.find(key); it != records_.end()) {
            return static_cast<T*>(it->second.get());
        }
        auto record = std::make_shared<T>();
        std::string error;
        try {
            kiln::ReadContext ctx(name(), {});
            kiln::detail::ReadPlainValue(*record, document_, ctx, std::string());
        } catch (const std::exception& e) {
            kiln::Log::Error("editor data '{}' is not a {}: {}", name(), kiln::TypeDisplayName(key),
                             e.what());
            return nullptr;
        }
        T* out = record.get();
        records_.emplace(key, std::move(record));
        return out;
    }

    // Refused, with `source` as the place, for text that is not JSON.
    static kiln::Expected<std::shared_ptr<EditorData>> Parse(std::string name,
                                                             std::string_view text,
                                                             std::string_view source);
    // The file's stem is the asset's name.
    static kiln::Expected<std::shared_ptr<EditorData>> Load(const std::filesystem::path& file);

    static constexpr std::size_t kMaxFileBytes = 16u << 20;

private:
    nlohmann::json document_;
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
