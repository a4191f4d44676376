#pragma once
// The shipped content folder as the main asset database's source, for tests
// that check the real art, animations, templates and editor data: installed
// for the helper's lifetime, removed (and the database cleared) after it.
#include <filesystem>
#include <vector>

#include "game/core/data/editor_data_asset.h"
#include "kiln/anim/animation_assets.h"
#include "kiln/data/asset.h"
#include "kiln/render/render_assets.h"

namespace nomzo::testing {

inline const std::filesystem::path kShippedContent =
    std::filesystem::path(NOMZO_SOURCE_DIR) / "content";

class ShippedContentProviders {
public:
    ShippedContentProviders() {
        kiln::AssetDatabase& db = kiln::AssetDatabase::Main();
        db.Clear();
        providers_ = {kiln::AddRenderAssetProvider(db, kShippedContent / "art"),
                      kiln::AddAnimationFolderProvider(db, kShippedContent / "anim"),
                      AddTemplateFolderProvider(db, kShippedContent / "templates"),
                      AddEditorDataFolderProvider(db, kShippedContent / "data")};
    }
    ~ShippedContentProviders() {
        for (int id : providers_) kiln::AssetDatabase::Main().RemoveProvider(id);
        kiln::AssetDatabase::Main().Clear();
    }
    ShippedContentProviders(const ShippedContentProviders&) = delete;
    ShippedContentProviders& operator=(const ShippedContentProviders&) = delete;

private:
    std::vector<int> providers_;
};

}  // namespace nomzo::testing
