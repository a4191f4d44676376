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
//
// The asset and its loading are in editor_data_asset.h, which needs none of
// this: code that only holds, loads or passes the assets on includes that.
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <utility>

#include "game/core/data/editor_data_asset.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/log.h"

namespace nomzo {

template <typename T>
T* EditorData::As() {
    const std::type_index key(typeid(T));
    if (const auto it = records_.find(key); it != records_.end()) {
        return static_cast<T*>(it->second.get());
    }
    auto record = std::make_shared<T>();
    try {
        kiln::ReadContext ctx(name(), {});
        kiln::detail::ReadPlainValue(*record, document(), ctx, std::string());
    } catch (const std::exception& e) {
        kiln::Log::Error("editor data '{}' is not a {}: {}", name(), kiln::TypeDisplayName(key),
                         e.what());
        return nullptr;
    }
    T* out = record.get();
    records_.emplace(key, std::move(record));
    return out;
}

}  // namespace nomzo
