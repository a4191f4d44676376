#pragma once
// A data asset: a JSON document with the name of its type, as content
// bundles carry tuning, tables and texts. The engine keeps the document as it
// is; game code reads it into its own records:
//
//     auto texts = bundle->LoadAsset<kiln::DataAsset>("TextsData_EN");
//     TextsTable table;
//     if (!texts || !(*texts)->ReadInto(table)) ...
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "kiln/data/asset.h"
#include "kiln/data/record.h"
#include "kiln/services/expected.h"

namespace kiln {

// The largest data document read, from a bundle or a content folder.
inline constexpr std::size_t kMaxDataAssetBytes = 16u << 20;

class DataAsset final : public Asset {
public:
    DataAsset(std::string name, std::string typeName, nlohmann::json document)
        : typeName_(std::move(typeName)), document_(std::move(document)) {
        SetName(std::move(name));
    }

    // The type name the bundle gave the document; empty when it gave none.
    const std::string& typeName() const { return typeName_; }
    const nlohmann::json& document() const { return document_; }

    // Reads the document into `record` with FromJson (record.h: missing keys
    // keep their values, wrong types fail). On failure `record` is left as it
    // was and the error names the asset and the field.
    template <typename T>
    Expected<void> ReadInto(T& record) const {
        try {
            T copy = record;
            FromJson(document_, copy);
            record = std::move(copy);
            return {};
        } catch (const JsonError& e) {
            return Unexpected{Where(), e.what()};
        }
    }
    // A fresh T read from the document.
    template <typename T>
    Expected<T> Read() const {
        T record{};
        if (auto read = ReadInto(record); !read) return Unexpected{read.error()};
        return record;
    }

private:
    std::string Where() const { return "data asset '" + name() + "'"; }

    std::string typeName_;
    nlohmann::json document_;
};

}  // namespace kiln
