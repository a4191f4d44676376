#pragma once
// Assets inside editor-data records: a field of type kiln::AssetRef<T> is
// written as the asset's name and read by looking the name up in the main
// asset database (whose providers load content on first use). An unknown
// name is an error of the content, so it fails the read and shows at load;
// JSON null or "" is no asset.
//
// Components read asset fields through their registry instead; this is for
// the plain records that editor data assets are read as.
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/data/asset.h"
#include "kiln/data/record.h"

namespace nlohmann {

template <typename T>
struct adl_serializer<kiln::AssetRef<T>> {
    template <typename J>
    static void to_json(J& j, const kiln::AssetRef<T>& ref) {
        if (ref) {
            j = std::string(ref.name());
        } else {
            j = nullptr;
        }
    }

    template <typename J>
    static void from_json(const J& j, kiln::AssetRef<T>& ref) {
        if (j.is_null()) {
            ref.Reset();
            return;
        }
        if (!j.is_string()) throw kiln::JsonError("", "an asset is written as its name");
        const auto& assetName = j.template get_ref<const std::string&>();
        if (assetName.empty()) {
            ref.Reset();
            return;
        }
        auto found = kiln::AssetDatabase::Main().Find<T>(assetName);
        if (!found) {
            throw kiln::JsonError(
                "", "no " + kiln::TypeDisplayName(typeid(T)) + " named '" + assetName + "'");
        }
        ref = kiln::AssetRef<T>(std::move(found));
    }
};

}  // namespace nlohmann
