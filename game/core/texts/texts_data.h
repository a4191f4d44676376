#pragma once
// The localised text table: one asset per language ("TextsData_" + the
// language's name, TextsData_EN for English) with one entry per text key.
// Code reads a text directly by its field (TXT().OK.str()) or by key
// (GetString("OK")) for keys held in data or built at run time. Texts may hold
// placeholders between dollar signs ("$X$", "$TIME$", ...) that the code
// showing them replaces by plain text replacement.
//
// Table files are JSON objects from key to entry, each entry a record by
// field name: {"OK": {"m_sValue": "OK"}, ...}. A key the file leaves out
// keeps "TO DO"; a key that is not a field of the table (a newer table's) is
// ignored, with one warning per load naming every such key.
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "game/core/texts/texts_keys.h"
#include "kiln/data/asset.h"
#include "kiln/data/record.h"
#include "kiln/services/expected.h"

namespace nomzo {

struct TextEntity {
    std::string m_sValue = "TO DO";

    const std::string& str() const { return m_sValue; }
};
KILN_RECORD(TextEntity, m_sValue)

class TextsData final : public kiln::Asset {
public:
#define NOMZO_TEXT_FIELD(key) TextEntity key;
    NOMZO_TEXT_KEYS(NOMZO_TEXT_FIELD)
#undef NOMZO_TEXT_FIELD

    // The number of keys, and the keys in field order.
    static constexpr std::size_t kKeyCount = [] {
        std::size_t n = 0;
#define NOMZO_TEXT_COUNT(key) ++n;
        NOMZO_TEXT_KEYS(NOMZO_TEXT_COUNT)
#undef NOMZO_TEXT_COUNT
        return n;
    }();
    static std::span<const std::string_view> Keys();

    // Builds the key -> entry map once; later calls do nothing.
    void InitDictionary() const;
    bool dictionaryBuilt() const {
        return m_dictTexts != nullptr;
    }
    // The text stored under `key`; "" when no field has that key.
    const std::string& GetString(std::string_view key) const;
    // The entry of a key, or null.
    TextEntity* FindEntry(std::string_view key);

    // A table read from its JSON text; refused, with `source` as the place,
    // when the text is not a table or an entry of a known key is not a text
    // entry.
    static kiln::Expected<std::shared_ptr<TextsData>> Parse(std::string name, std::string_view text,
                                                            std::string_view source);
    // The file's stem is the table's name.
    static kiln::Expected<std::shared_ptr<TextsData>> Load(const std::filesystem::path& file);

    // Tables are large files of short texts; anything near this is not one.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

private:
    using Dictionary = std::map<std::string, const TextEntity*, std::less<>>;
    // Null until built, then kept with the table.
    mutable std::unique_ptr<Dictionary> m_dictTexts;
};

// Lets `database` find TextsData tables by name as "<folder>/<name>.json".
// A table that fails to load is logged and left to other providers. Returns
// the provider's id.
int AddTextsFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder);

}  // namespace nomzo
