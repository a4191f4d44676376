#pragma once
// Assets: shared, named data that components refer to by name (sprites,
// clips, templates). Documents name an asset; the loader asks an
// AssetDatabase for the asset of that name and of the field's type.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace kiln {

class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset() = default;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// A readable name of a C++ type for messages: the class name without its
// namespaces ("Sprite" for kiln::Sprite).
std::string TypeDisplayName(std::type_index type);

// A field that refers to an asset by name. It shares ownership, so an asset
// in use stays alive when its database lets go of it. A header may hold one
// of a type it only declares: the type is checked where an asset is put in
// or read.
template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}         // NOLINT(google-explicit-constructor)
    AssetRef(std::shared_ptr<T> asset)  // NOLINT(google-explicit-constructor)
        : asset_(std::move(asset)) {
        CheckType();
    }

    T* get() const { return asset_.get(); }
    T* operator->() const { return asset_.get(); }
    T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::shared_ptr<T>& shared() const { return asset_; }
    // The asset's name, or empty when there is none.
    std::string_view name() const {
        CheckType();
        return asset_ ? std::string_view(asset_->name()) : std::string_view();
    }
    bool operator==(const AssetRef& o) const { return asset_ == o.asset_; }
    void Reset() { asset_.reset(); }

private:
    static constexpr void CheckType() {
        static_assert(std::is_base_of_v<Asset, T>, "AssetRef<T>: T must derive from kiln::Asset");
    }

    std::shared_ptr<T> asset_;
};

// Assets by (name, type). An asset is found under the type it was added as,
// so a sprite added as Sprite is not found as an Asset. Providers (content
// bundles) are asked, most recent first, for what is not there yet, and what
// they give is kept. For the main thread only.
class AssetDatabase {
public:
    using Provider =
        std::function<std::shared_ptr<Asset>(std::string_view name, std::type_index type)>;

    AssetDatabase() = default;
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // The database that loads use unless told otherwise.
    static AssetDatabase& Main();

    template <typename T>
    void Add(std::shared_ptr<T> asset) {
        static_assert(std::is_base_of_v<Asset, T>);
        Add(typeid(T), std::move(asset));
    }
    // Replaces an asset of the same name and type.
    void Add(std::type_index type, std::shared_ptr<Asset> asset);

    template <typename T>
    std::shared_ptr<T> Find(std::string_view name) {
        return std::dynamic_pointer_cast<T>(Find(name, typeid(T)));
    }
    // Null when neither the database nor a provider has it. A provider that
    // asks for the asset it is itself providing (a cycle) gets null.
    std::shared_ptr<Asset> Find(std::string_view name, std::type_index type);

    bool Remove(std::string_view name, std::type_index type);
    void Clear();
    std::size_t size() const { return assets_.size(); }

    int AddProvider(Provider provider);
    void RemoveProvider(int id);

private:
    using Key = std::pair<std::string, std::type_index>;
    std::map<Key, std::shared_ptr<Asset>> assets_;
    std::vector<std::pair<int, Provider>> providers_;
    std::set<Key> providing_;
    int nextProviderId_ = 1;
};

}  // namespace kiln
