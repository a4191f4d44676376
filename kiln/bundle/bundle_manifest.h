#pragma once
// Content bundles: zip archives of data-only assets with a manifest. A bundle
// holds exactly the entries its manifest names, plus the manifest itself:
//
//   bundle.json                      the manifest, always
//   texts/Greetings.json             a data asset
//   art/tiles.png                    a texture
//   art/icons.json, art/icons.png    a sprite table and its atlas
//   scenes/Level.kiln                a scene
//
// The manifest ("bundle.json"):
//
//   {"format": "kiln-bundle", "version": 1, "name": "level_art",
//    "assets": [
//      {"name": "Greetings", "type": "data", "path": "texts/Greetings.json",
//       "dataType": "GreetingsData"},
//      {"name": "tiles", "type": "texture", "path": "art/tiles.png"},
//      {"name": "icons", "type": "sprites", "path": "art/icons.json",
//       "atlas": "art/icons.png", "sprites": ["gem", "key"]},
//      {"name": "blip", "type": "sound", "path": "sounds/blip.sound.json"},
//      {"name": "Walk", "type": "clip", "path": "anim/Walk.clip.json"},
//      {"name": "Hero", "type": "controller", "path": "anim/Hero.controller.json"},
//      {"name": "Crate", "type": "template", "path": "templates/Crate.json"},
//      {"name": "Level", "type": "scene", "path": "scenes/Level.kiln"}]}
//
// Types and what they serve: "data" a DataAsset (a JSON document, with the
// optional "dataType" as its type name); "texture" a Texture from PNG;
// "sprites" a sprite table (the format tools/spritegen writes) whose atlas is
// served as a Texture under the entry's name and whose sprites, listed in
// "sprites", are served as Sprites under their own names; "sound" an
// AudioClip synthesised from a description; "clip" and "controller" animation
// assets; "template" a Template; "scene" a scene document, whose path must be
// "<name>.kiln" or end in "/<name>.kiln". Nothing else can be in a bundle:
// there is no kind for code, and an archive entry the manifest does not name
// refuses the whole bundle.
//
// Reading is strict, because bundles come from downloads: format and version
// are checked first (so a newer format reads as "version not supported", not
// as a list of unknown keys), then every key must be known, every name must be
// a plain file name, no name may serve the same type twice, and no path may be
// named twice.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/services/expected.h"

namespace kiln {

inline constexpr std::string_view kBundleFormat = "kiln-bundle";
inline constexpr int kBundleFormatVersion = 1;
inline constexpr std::string_view kBundleManifestPath = "bundle.json";

enum class BundleAssetKind {
    Data,
    Texture,
    SpriteSheet,
    Sound,
    AnimationClip,
    AnimatorController,
    Template,
    Scene,
};

// The manifest's "type" text of a kind: "data", "texture", "sprites",
// "sound", "clip", "controller", "template", "scene".
std::string_view BundleAssetKindName(BundleAssetKind kind);
std::optional<BundleAssetKind> ParseBundleAssetKind(std::string_view name);

// What a reader accepts from an archive. Anything larger is refused before a
// byte of it is inflated, and reading never goes past the declared size.
struct BundleLimits {
    std::size_t maxEntries = 4096;
    std::uint64_t maxEntryBytes = std::uint64_t{64} << 20;
    std::uint64_t maxTotalBytes = std::uint64_t{512} << 20;
    std::uint64_t maxManifestBytes = std::uint64_t{1} << 20;
};

struct BundleManifestEntry {
    std::string name;
    BundleAssetKind kind = BundleAssetKind::Data;
    // The archive entry that holds the asset.
    std::string path;
    // Sprite tables: the archive entry of the atlas PNG, and the sprites the
    // table holds.
    std::string atlas;
    std::vector<std::string> sprites;
    // Data assets: the name of the document's type, for the code that reads it.
    std::string dataType;

    bool operator==(const BundleManifestEntry&) const = default;
};

struct BundleManifest {
    std::string name;
    std::vector<BundleManifestEntry> assets;

    bool operator==(const BundleManifest&) const = default;

    // The manifest as a bundle stores it: indented JSON, keys in a fixed
    // order, so the same manifest always gives the same text.
    std::string ToText() const;
    // An error (what: the field and the rule) for a text that is not a
    // manifest of this format and version or breaks one of the rules above.
    static Expected<BundleManifest> Parse(std::string_view text);

    // Every archive entry the manifest names (paths and atlases), sorted.
    std::vector<std::string> EntryPaths() const;
    // The scene entries' paths, in manifest order.
    std::vector<std::string> ScenePaths() const;
};

// Whether `path` may name an entry of a bundle: relative, parts separated by
// '/', no empty, "." or ".." part, no backslash, colon or control character,
// at most kMaxBundlePathLength bytes.
inline constexpr std::size_t kMaxBundlePathLength = 512;
bool IsValidBundleEntryPath(std::string_view path);

// Whether the scene path holds the scene `sceneName`: its last part is the
// name followed by ".kiln" ("scenes/Level1.kiln" holds "Level1", not "Level").
bool ScenePathMatches(std::string_view path, std::string_view sceneName);

}  // namespace kiln
