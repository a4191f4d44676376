#pragma once
// Shared by the bundle tests: a temporary folder, and the fixture bundles of
// tests/fixtures/bundles made with the writer (the packer's tests make them
// from the description instead).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kiln/bundle/bundle_writer.h"
#include "kiln/render/sprite_gen.h"
#include "kiln/services/files.h"
#include "kiln/testing/temp_folder.h"

namespace kiln::bundle_test {

inline std::filesystem::path FixtureContent() {
    return std::filesystem::path(NOMZO_SOURCE_DIR) / "tests/fixtures/bundles/content";
}

inline Bytes ReadFixture(const std::string& relative) {
    auto bytes = Files::ReadBytes(FixtureContent() / relative);
    EXPECT_TRUE(bytes.Ok()) << bytes.error;
    return bytes.value;
}

inline Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

using TempFolder = kiln::testing::TempFolder;

inline BundleManifestEntry Entry(std::string name, BundleAssetKind kind, std::string path) {
    BundleManifestEntry e;
    e.name = std::move(name);
    e.kind = kind;
    e.path = std::move(path);
    return e;
}

struct FixtureBundle {
    BundleManifest manifest;
    std::vector<BundleFile> files;

    // Writes the bundle; fails the test when it cannot.
    std::filesystem::path WriteTo(const std::filesystem::path& file) const {
        const FileResult r = WriteBundle(file, manifest, files);
        EXPECT_TRUE(r.Ok()) << r.error;
        return file;
    }
};

// A data asset, a texture and a sound.
inline FixtureBundle DataBundle(std::string name = "fixture_data") {
    FixtureBundle b;
    b.manifest.name = std::move(name);
    b.manifest.assets = {
        Entry("Greetings", BundleAssetKind::Data, "texts/Greetings.json"),
        Entry("tiles", BundleAssetKind::Texture, "art/tiles.png"),
        Entry("blip", BundleAssetKind::Sound, "sounds/blip.sound.json"),
    };
    b.manifest.assets[0].dataType = "GreetingsData";
    for (const auto& e : b.manifest.assets) b.files.push_back({e.path, ReadFixture(e.path)});
    return b;
}

// A sprite table drawn from the fixture's shapes, a template and a scene that
// use its sprites.
inline FixtureBundle LevelBundle(std::string name = "fixture_level") {
    FixtureBundle b;
    b.manifest.name = std::move(name);
    auto generated = GenerateSpriteAtlas(FixtureContent() / "art/icons.json");
    EXPECT_TRUE(generated) << (generated ? std::string() : generated.error().Describe());
    if (!generated) return b;
    const std::unique_ptr<GeneratedAtlas>& atlas = *generated;
    BundleManifestEntry sheet = Entry("icons", BundleAssetKind::SpriteSheet, "art/icons.json");
    sheet.atlas = "art/icons.png";
    for (const auto& s : atlas->sheet->sprites) sheet.sprites.push_back(s->name());
    b.manifest.assets = {
        sheet,
        Entry("Crate", BundleAssetKind::Template, "templates/Crate.json"),
        Entry("BundleLevel", BundleAssetKind::Scene, "scenes/BundleLevel.kiln"),
    };
    b.files = {
        {"art/icons.json", ToBytes(atlas->table.dump())},
        {"art/icons.png", atlas->texture->EncodePng()},
        {"templates/Crate.json", ReadFixture("templates/Crate.json")},
        {"scenes/BundleLevel.kiln", ReadFixture("scenes/BundleLevel.kiln")},
    };
    return b;
}

}  // namespace kiln::bundle_test
