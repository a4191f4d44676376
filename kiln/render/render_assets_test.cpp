#include "kiln/render/render_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/data/asset.h"
#include "kiln/render/sprite.h"
#include "kiln/render/texture.h"
#include "kiln/services/log.h"
#include "kiln/testing/temp_folder.h"

namespace kiln {
namespace {

namespace fs = std::filesystem;

nlohmann::json Description(const std::string& atlas, const std::vector<std::string>& sprites,
                           const std::string& fill) {
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& name : sprites) {
        list.push_back({{"name", name},
                        {"size", {4, 4}},
                        {"shapes", {{{"type", "box"}, {"rect", {0, 0, 4, 4}}, {"fill", fill}}}}});
    }
    return {{"name", atlas}, {"sprites", list}};
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class RenderAssetsTest : public ::testing::Test {
protected:
    testing::TempFolder folder_{"kiln-render-assets"};
    AssetDatabase db_;

    fs::path Art() const { return folder_.path() / "art"; }
    void Add() { AddRenderAssetProvider(db_, Art()); }
};

TEST_F(RenderAssetsTest, ANameIsServedByTheFirstListedFileThatHoldsIt) {
    Write(Art() / "a.json", Description("atlas_a", {"shared", "only_a"}, "#ff0000").dump());
    Write(Art() / "sub" / "b.json", Description("atlas_b", {"shared", "only_b"}, "#0000ff").dump());
    // The winner of a name two files hold is the earlier of the folder's
    // listing, whichever of them a request made the provider parse first.
    std::string first;
    for (const auto& e : fs::recursive_directory_iterator(Art())) {
        if (e.is_regular_file() && first.empty()) first = e.path().stem().string();
    }
    ASSERT_FALSE(first.empty());
    Add();
    const auto colourOf = [](const Sprite& sprite) {
        const Rect r = sprite.rect();
        return sprite.texture()->GetPixel32(static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1);
    };
    // A miss that parses b first (no texture has that name) leaves the
    // listing to decide "shared" all the same.
    EXPECT_FALSE(db_.Find<Texture>("only_b"));
    const auto shared = db_.Find<Sprite>("shared");
    ASSERT_TRUE(shared);
    EXPECT_EQ(colourOf(*shared),
              first == "a" ? (Color32{255, 0, 0, 255}) : (Color32{0, 0, 255, 255}));
    const auto onlyB = db_.Find<Sprite>("only_b");
    ASSERT_TRUE(onlyB);
    EXPECT_EQ(colourOf(*onlyB), (Color32{0, 0, 255, 255}));
    EXPECT_TRUE(db_.Find<Sprite>("only_a"));
    EXPECT_TRUE(db_.Find<Texture>("atlas_a"));
    EXPECT_FALSE(db_.Find<Sprite>("atlas_a"));
    EXPECT_FALSE(db_.Find<Sprite>("nowhere"));
}

TEST_F(RenderAssetsTest, ADamagedFileIsLoggedWhenARequestLooksIntoItAndServesNothing) {
    Write(Art() / "good.json", Description("good", {"fine"}, "#00ff00").dump());
    // Cut off: the name is in its text, but the document does not parse.
    const std::string damaged = Description("bad", {"broken"}, "#00ff00").dump();
    Write(Art() / "bad.json", damaged.substr(0, damaged.size() / 2));
    Add();
    Log::Capture log;
    EXPECT_TRUE(db_.Find<Sprite>("fine"));
    EXPECT_FALSE(log.Sink().Contains("bad.json", LogLevel::Error));
    EXPECT_FALSE(db_.Find<Sprite>("broken"));
    EXPECT_TRUE(log.Sink().Contains("bad.json", LogLevel::Error));
    EXPECT_TRUE(db_.Find<Sprite>("fine"));
}

TEST_F(RenderAssetsTest, AnEscapedNameIsFoundThoughItsTextSpellsItOtherwise) {
    // "\u0073tar" is "star" in JSON.
    Write(Art() / "esc.json",
          R"({"name": "esc", "sprites": [{"name": "\u0073tar", "size": [4, 4], "shapes": [)"
          R"({"type": "box", "rect": [0, 0, 4, 4], "fill": "#ffffff"}]}]})");
    Add();
    EXPECT_TRUE(db_.Find<Sprite>("star"));
}

TEST_F(RenderAssetsTest, ATablesAtlasIsFoundByTheStemOfItsTexturePath) {
    // The atlas's name is spelt nowhere in the table, only its file's.
    Write(Art() / "table.json",
          R"({"texture": "dots.png", "sprites": [)"
          R"({"name": "dot", "rect": {"x": 0, "y": 0, "width": 2, "height": 2}}]})");
    ASSERT_TRUE(Texture::Create(2, 2, "pixels")->SavePng(Art() / "dots.png").Ok());
    Add();
    EXPECT_TRUE(db_.Find<Texture>("dots"));
    EXPECT_TRUE(db_.Find<Sprite>("dot"));
    EXPECT_FALSE(db_.Find<Texture>("dots.png"));
}

}  // namespace
}  // namespace kiln
