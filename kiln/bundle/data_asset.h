#pragma once
// A data asset: a JSON document with the name of its type, as content
// bundles carry tuning, tables and texts. The engine keeps the document as it
// is; game code reads it into its own records:
//
//     auto texts = bundle->LoadAsset<kiln::DataAsset>("TextsData_EN");
//     TextsTable table;
//     std::string error;
//     if (!texts || !texts->ReadInto(table, &error)) ...
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "kiln/data/asset.h"
#include "kiln/data/record.h"

namespace kiln {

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
    // was and the error, naming the field, goes to `error` or the log.
    template <typename T>
    bool ReadInto(T& record, std::string* error = nullptr) const {
        try {
            T copy = record;
            FromJson(document_, copy);
            record = std::move(copy);
            return true;
        } catch (const JsonError& e) {
            Report(e.what(), error);
        }
        return false;
    }
    // A fresh T read from the document; none on failure.
    template <typename T>
    std::optional<T> Read(std::string* error = nullptr) const {
        T record{};
        if (!ReadInto(record, error)) return std::nullopt;
        return record;
    }

private:
    void Report(const std::string& problem, std::string* error) const;

    std::string typeName_;
    nlohmann::json document_;
};

}  // namespace kiln
