#pragma once
// A reference from one gameplay data asset to another, written in editor
// data as the other asset's name. Reading gives the name only; the gameplay
// data loader then finds, checks and links the asset, so a record that has
// been handed out always links to checked data.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace nomzo {

template <typename T>
struct DataLink {
    std::string name;
    std::shared_ptr<const T> asset;

    const T* get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    const T& operator*() const { return *asset; }
    explicit operator bool() const { return asset != nullptr; }
    bool operator==(const DataLink& other) const { return name == other.name; }
};

template <typename J, typename T>
void to_json(J& json, const DataLink<T>& link) {
    if (link.name.empty()) {
        json = nullptr;
    } else {
        json = link.name;
    }
}

template <typename J, typename T>
void from_json(const J& json, DataLink<T>& link) {
    link.asset.reset();
    if (json.is_null()) {
        link.name.clear();
        return;
    }
    link.name = json.template get<std::string>();
}

}  // namespace nomzo
