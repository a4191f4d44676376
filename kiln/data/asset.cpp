/*
 * Turns a name and a type into a shared asset, from a map first and from provider callbacks
 * second. Add and a successful Find both fill that map, so providers run only for a key it lacks.
 * Keys being provided sit in a set during the provider calls, which is how a nested Find for the
 * same key is recognised.
 */
#include "kiln/data/asset.h"

#include <cxxabi.h>

#include <cstdlib>

namespace kiln {

std::string TypeDisplayName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);  // NOLINT(cppcoreguidelines-no-malloc): the demangler's contract
    // Drop the namespaces of the outermost name, not those inside template
    // arguments: "kiln::Handle<kiln::GameObject>" stays readable either way.
    const std::size_t angle = name.find('<');
    // With no '<', angle is npos and the whole name is searched: "kiln::Sprite" gives 4, and
    // erasing 6 characters leaves "Sprite".
    const std::size_t colon = name.rfind("::", angle);
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

AssetDatabase& AssetDatabase::Main() {
    static AssetDatabase database;
    return database;
}

void AssetDatabase::Add(std::type_index type, std::shared_ptr<Asset> asset) {
    if (!asset) return;
    // The key copies the name as it is now, so a later SetName does not move the entry.
    assets_[Key(asset->name(), type)] = std::move(asset);
}

std::shared_ptr<Asset> AssetDatabase::Find(std::string_view name, std::type_index type) {
    Key key(std::string(name), type);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    if (providing_.count(key) != 0) return nullptr;
    providing_.insert(key);
    std::shared_ptr<Asset> found;
    // A provider may add or remove providers; ask the ones present now.
    const auto providers = providers_;
    for (auto it = providers.rbegin(); it != providers.rend() && !found; ++it) {
        found = it->second(name, type);
    }
    providing_.erase(key);
    // A miss is not stored, so the next Find for this key asks the providers again.
    if (found) {
        if (found->name().empty()) found->SetName(key.first);
        assets_[key] = found;
    }
    return found;
}

bool AssetDatabase::Remove(std::string_view name, std::type_index type) {
    return assets_.erase(Key(std::string(name), type)) != 0;
}

void AssetDatabase::Clear() {
    // Providers stay registered, so a later Find can load the same names anew.
    assets_.clear();
}

int AssetDatabase::AddProvider(Provider provider) {
    const int id = nextProviderId_++;
    providers_.emplace_back(id, std::move(provider));
    return id;
}

void AssetDatabase::RemoveProvider(int id) {
    std::erase_if(providers_, [id](const auto& p) { return p.first == id; });
}

}  // namespace kiln
