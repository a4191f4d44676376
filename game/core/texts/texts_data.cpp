/*
 * Turns the macro list of text keys into lookup tables and reads text tables from JSON. The same
 * list declares the fields in the header and the rows here, so key order and field order agree.
 * FindEntry() goes through one map from key to member pointer that all tables share, while
 * GetString() uses a dictionary of pointers that each table builds for itself on first use. Load()
 * reads a file and hands its text to Parse(), which fills a new table through FindEntry().
 */
#include "game/core/texts/texts_data.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <exception>
#include <nlohmann/json.hpp>
#include <typeindex>
#include <vector>

#include "kiln/data/asset_files.h"
#include "kiln/services/files.h"
#include "kiln/services/json_depth.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

using FieldPtr = TextEntity TextsData::*;

struct KeyField {
    std::string_view key;
    FieldPtr field;
};

constexpr std::array<KeyField, TextsData::kKeyCount> kFields = {{
#define NOMZO_TEXT_ROW(key) {#key, &TextsData::key},
    NOMZO_TEXT_KEYS(NOMZO_TEXT_ROW)
#undef NOMZO_TEXT_ROW
}};

constexpr std::array<std::string_view, TextsData::kKeyCount> kKeys = [] {
    std::array<std::string_view, TextsData::kKeyCount> keys{};
    for (std::size_t i = 0; i < kFields.size(); ++i) keys[i] = kFields[i].key;
    return keys;
}();

const std::map<std::string_view, FieldPtr>& FieldsByKey() {
    // Never freed, so a lookup during static destruction still finds it; the keys are views of
    // string literals and stay valid too.
    static const auto* map = [] {
        auto* m = new std::map<std::string_view, FieldPtr>();
        for (const KeyField& f : kFields) m->emplace(f.key, f.field);
        return m;
    }();
    return *map;
}

}  // namespace

std::span<const std::string_view> TextsData::Keys() {
    return kKeys;
}

void TextsData::InitDictionary() const {
    if (m_dictTexts) return;
    auto dict = std::make_unique<Dictionary>();
    // The pointers lead to this table's own fields, so GetString() sees a value changed after the
    // build without a rebuild.
    for (const KeyField& f : kFields) dict->emplace(std::string(f.key), &(this->*f.field));
    m_dictTexts = std::move(dict);
}

const std::string& TextsData::GetString(std::string_view key) const {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string kEmpty;
    InitDictionary();
    const auto it = m_dictTexts->find(key);
    return it == m_dictTexts->end() ? kEmpty : it->second->m_sValue;
}

TextEntity* TextsData::FindEntry(std::string_view key) {
    const auto& fields = FieldsByKey();
    const auto it = fields.find(key);
    return it == fields.end() ? nullptr : &(this->*(it->second));
}

kiln::Expected<std::shared_ptr<TextsData>> TextsData::Parse(std::string name, std::string_view text,
                                                            std::string_view source) {
    auto fail = [&](std::string problem) {
        return kiln::Unexpected{std::string(source), std::move(problem)};
    };
    // Parse() can be called without Load(), so the limit of 4u << 20 = 4194304 bytes is checked
    // here too; a text of exactly that size passes.
    if (text.size() > kMaxFileBytes) return fail("the file is too large for a text table");
    // Measured on the raw text, before a tree is built from it.
    if (kiln::JsonNestsDeeperThan(text)) return fail(kiln::JsonTooDeepMessage());
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        return fail(fmt::format("not JSON: {}", e.what()));
    }
    if (!json.is_object()) return fail("a text table is a JSON object of keys");

    auto table = std::make_shared<TextsData>();
    table->SetName(std::move(name));
    // A newer table (delivered by the mandatory bundle check) may hold keys
    // this build does not know: they are of no use here, but the rest of the
    // table is.
    std::vector<std::string> unknownKeys;
    // This json type keeps its keys sorted, so unknown keys are listed in that order whatever
    // their place in the file.
    for (const auto& [key, value] : json.items()) {
        TextEntity* entry = table->FindEntry(key);
        if (!entry) {
            unknownKeys.push_back(key);
            continue;
        }
        if (!value.is_object()) return fail(fmt::format("{}: an entry is an object", key));
        try {
            kiln::FromJson(value, *entry);
        } catch (const std::exception& e) {
            // The first bad entry ends the read and the partly filled table is dropped; the key in
            // front tells which entry it was.
            return fail(fmt::format("{}: {}", key, e.what()));
        }
    }
    if (!unknownKeys.empty()) {
        kiln::Log::Warning("{}: {} unknown text key(s) ignored: {}", source, unknownKeys.size(),
                           fmt::join(unknownKeys, ", "));
    }
    return table;
}

kiln::Expected<std::shared_ptr<TextsData>> TextsData::Load(const std::filesystem::path& file) {
    auto text = kiln::ReadTextFile(file, kMaxFileBytes);
    if (!text) return kiln::Unexpected{text.error()};
    return Parse(file.stem().string(), *text, file.string());
}

int AddTextsFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder) {
    // The requested name goes unused, as Load() takes the same name from the file's stem.
    return kiln::AddAssetFolderProvider<TextsData>(
        database, std::move(folder), ".json", "texts",
        [](const std::filesystem::path& file, std::string_view) { return TextsData::Load(file); });
}

}  // namespace nomzo
