/*
 * Turns manifest text into a checked BundleManifest and writes one back as text. Reading goes from
 * the outside in: nesting depth, JSON syntax, format and version, top-level keys, then each asset
 * and its claims on names and paths. The helpers throw ManifestError at the first broken rule, and
 * Parse turns that into an error value. ToText checks nothing, so a manifest built in code can
 * give text that Parse refuses.
 */
#include "kiln/bundle/bundle_manifest.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "kiln/core/game_object.h"  // scene_loader.h needs the complete type
#include "kiln/data/scene_loader.h"
#include "kiln/services/files.h"
#include "kiln/services/json_depth.h"

namespace kiln {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Serves both directions, so a name that is written is also one that is read. A new kind needs a
// row here and a larger count; without the row it is written as "unknown", which the parser
// refuses. The names are part of the file format.
constexpr std::array<std::pair<BundleAssetKind, std::string_view>, 8> kKindNames{{
    {BundleAssetKind::Data, "data"},
    {BundleAssetKind::Texture, "texture"},
    {BundleAssetKind::SpriteSheet, "sprites"},
    {BundleAssetKind::Sound, "sound"},
    {BundleAssetKind::AnimationClip, "clip"},
    {BundleAssetKind::AnimatorController, "controller"},
    {BundleAssetKind::Template, "template"},
    {BundleAssetKind::Scene, "scene"},
}};

// Kinds that serve the same asset type share a slot, so that a texture and a
// sprite table of one name cannot both claim "the Texture called x".
int ServedSlot(BundleAssetKind kind) {
    // The slot has to be the value of a real kind, because ReadManifest casts it back to name it
    // in errors. A clash between two sprite tables is therefore reported as two texture assets.
    return kind == BundleAssetKind::SpriteSheet ? static_cast<int>(BundleAssetKind::Texture)
                                                : static_cast<int>(kind);
}
// Must differ from every value ServedSlot can return. Sprite names then clash with one another
// across all tables, but not with an asset of the same name.
constexpr int kSpriteSlot = 100;

// Carries a finished message from any depth of the reader up to Parse. Other exceptions are not
// turned into errors there and pass through.
class ManifestError : public std::exception {
public:
    explicit ManifestError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Callers rely on this not returning: RequireString, for one, uses its iterator right after the
// check for a missing key.
template <typename... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) {
    throw ManifestError(fmt::format(format, std::forward<Args>(args)...));
}

// Refusing unknown keys means that a key added to the format must also be added to the caller's
// list, or manifests that use it stop loading.
void CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
               std::string_view where) {
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            Fail("{}: unknown key '{}'", where, item.key());
        }
    }
}

// An empty string passes here; names and paths are refused later by their own checks.
std::string RequireString(const nlohmann::json& object, const char* key, std::string_view where) {
    const auto it = object.find(key);
    if (it == object.end()) Fail("{}: '{}' is missing", where, key);
    if (!it->is_string()) Fail("{}: '{}' must be a string", where, key);
    return it->get<std::string>();
}

std::string RequirePath(const nlohmann::json& object, const char* key, std::string_view where) {
    std::string path = RequireString(object, key, where);
    if (!IsValidBundleEntryPath(path)) {
        Fail("{}: '{}' is not a path inside a bundle: '{}'", where, key, path);
    }
    // The manifest's path is well formed and passes the check above, so it needs a refusal of its
    // own.
    if (path == kBundleManifestPath) Fail("{}: '{}' names the manifest itself", where, key);
    return path;
}

void CheckFormat(const nlohmann::json& document) {
    if (!document.is_object()) Fail("not a content bundle: the manifest is not a JSON object");
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() ||
        format->get<std::string>() != kBundleFormat) {
        Fail("not a content bundle: the manifest's format is not '{}'", kBundleFormat);
    }
    const auto version = document.find("version");
    // Takes whole JSON numbers only: 1.0 is read as a floating-point number and "1" is a string,
    // so both are refused.
    if (version == document.end() || !version->is_number_integer()) {
        Fail("the bundle's format version is missing or not a whole number");
    }
    // The message prints the JSON value and not the converted number, which can differ:
    // 18446744073709551615 does not fit the signed type but is still shown as written.
    if (version->get<std::int64_t>() != kBundleFormatVersion) {
        Fail("the bundle's format version {} is not supported (this build reads version {})",
             version->dump(), kBundleFormatVersion);
    }
}

BundleManifestEntry ReadEntry(const nlohmann::json& item, std::size_t index) {
    // Starts as "assets[2]", counted from zero, and becomes "assets[2] 'Crate'" once the name has
    // passed its check, so later errors give both.
    std::string where = fmt::format("assets[{}]", index);
    if (!item.is_object()) Fail("{}: must be an object", where);
    CheckKeys(item, {"name", "type", "path", "atlas", "sprites", "dataType"}, where);
    BundleManifestEntry entry;
    entry.name = RequireString(item, "name", where);
    if (!Files::IsPlainName(entry.name)) {
        Fail("{}: the name '{}' is not a plain name", where, entry.name);
    }
    where += " '" + entry.name + "'";
    const std::string type = RequireString(item, "type", where);
    const auto kind = ParseBundleAssetKind(type);
    if (!kind) Fail("{}: unknown type '{}'", where, type);
    entry.kind = *kind;
    entry.path = RequirePath(item, "path", where);

    const bool sheet = entry.kind == BundleAssetKind::SpriteSheet;
    // Comparing the two flags covers both mistakes at once: a texture with an atlas and a sprite
    // table without one.
    if (sheet != item.contains("atlas")) {
        Fail("{}: 'atlas' belongs to sprite tables, and every sprite table has one", where);
    }
    // Also guards the lookup below: operator[] on a constant JSON object must not be given a key
    // it lacks.
    if (sheet != item.contains("sprites")) {
        Fail("{}: 'sprites' belongs to sprite tables, and every sprite table has one", where);
    }
    if (sheet) {
        entry.atlas = RequirePath(item, "atlas", where);
        const auto& sprites = item["sprites"];
        if (!sprites.is_array()) Fail("{}: 'sprites' must be a list of names", where);
        for (const auto& s : sprites) {
            // The type test has to come first, since get<std::string>() on a number throws a JSON
            // exception, which Parse does not catch. An empty list is accepted.
            if (!s.is_string() || !Files::IsPlainName(s.get<std::string>())) {
                Fail("{}: 'sprites' holds {}, which is not a plain name", where, s.dump());
            }
            entry.sprites.push_back(s.get<std::string>());
        }
    }
    if (item.contains("dataType")) {
        if (entry.kind != BundleAssetKind::Data)
            Fail("{}: only data assets have 'dataType'", where);
        entry.dataType = RequireString(item, "dataType", where);
    }
    if (entry.kind == BundleAssetKind::Scene) {
        if (!IsValidSceneName(entry.name)) Fail("{}: not a valid scene name", where);
        // Keeps name and file together: a scene "Level" may lie at "scenes/Level.kiln" but not at
        // "scenes/MyLevel.kiln".
        if (!ScenePathMatches(entry.path, entry.name)) {
            Fail("{}: a scene's path must end in '{}{}'", where, entry.name, kSceneExtension);
        }
    }
    return entry;
}

BundleManifest ReadManifest(std::string_view text) {
    // Looks at the raw text, so it has to run before the parser builds anything from it.
    if (JsonNestsDeeperThan(text)) Fail("not a content bundle: {}", JsonTooDeepMessage());
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        Fail("not a content bundle: the manifest is not JSON ({})", e.what());
    }
    // Comes before the key check, because another version may have other keys and its number is
    // the more useful error.
    CheckFormat(document);
    CheckKeys(document, {"format", "version", "name", "assets"}, "manifest");
    BundleManifest manifest;
    manifest.name = RequireString(document, "name", "manifest");
    if (!Files::IsPlainName(manifest.name)) {
        Fail("manifest: the bundle name '{}' is not a plain name", manifest.name);
    }
    const auto assets = document.find("assets");
    if (assets == document.end() || !assets->is_array()) Fail("manifest: 'assets' must be a list");

    // Holds a name with its slot, so a texture and a sound may both be called "x", while a texture
    // and a sprite table may not.
    std::set<std::pair<std::string, int>> served;
    std::set<std::string> paths;
    auto claimName = [&](const std::string& name, int slot, std::string_view kind) {
        if (!served.emplace(name, slot).second)
            Fail("manifest: two {} assets are named '{}'", kind, name);
    };
    // Asset paths and atlases share one set. Two sprite tables cannot use the same atlas, and an
    // atlas cannot also be listed as a texture.
    auto claimPath = [&](const std::string& path) {
        if (!paths.insert(path).second) Fail("manifest: the entry '{}' is named twice", path);
    };
    for (std::size_t i = 0; i < assets->size(); ++i) {
        BundleManifestEntry entry = ReadEntry((*assets)[i], i);
        const int slot = ServedSlot(entry.kind);
        claimName(entry.name, slot, BundleAssetKindName(static_cast<BundleAssetKind>(slot)));
        for (const std::string& sprite : entry.sprites) claimName(sprite, kSpriteSlot, "sprite");
        claimPath(entry.path);
        if (!entry.atlas.empty()) claimPath(entry.atlas);
        manifest.assets.push_back(std::move(entry));
    }
    return manifest;
}

}  // namespace

std::string_view BundleAssetKindName(BundleAssetKind kind) {
    for (const auto& [k, name] : kKindNames) {
        if (k == kind) return name;
    }
    return "unknown";
}

std::optional<BundleAssetKind> ParseBundleAssetKind(std::string_view name) {
    for (const auto& [kind, n] : kKindNames) {
        if (n == name) return kind;
    }
    return std::nullopt;
}

// The ordered JSON type keeps keys as they are inserted here and assets keep their order, so equal
// manifests give equal text. BuildBundle's promise of identical bytes needs that.
std::string BundleManifest::ToText() const {
    OrderedJson list = OrderedJson::array();
    for (const BundleManifestEntry& e : assets) {
        OrderedJson item;
        item["name"] = e.name;
        item["type"] = std::string(BundleAssetKindName(e.kind));
        item["path"] = e.path;
        // Both keys are written even when empty, as the parser demands them for sprite tables and
        // refuses them elsewhere. `dataType` is optional and is left out when empty.
        if (e.kind == BundleAssetKind::SpriteSheet) {
            item["atlas"] = e.atlas;
            item["sprites"] = e.sprites;
        }
        if (!e.dataType.empty()) item["dataType"] = e.dataType;
        list.push_back(std::move(item));
    }
    OrderedJson document;
    document["format"] = std::string(kBundleFormat);
    document["version"] = kBundleFormatVersion;
    document["name"] = name;
    document["assets"] = std::move(list);
    // Names are checked as plain names on the way in, but a manifest built in
    // code may hold bytes that are not UTF-8: replace rather than throw.
    return document.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

Expected<BundleManifest> BundleManifest::Parse(std::string_view text) {
    try {
        return ReadManifest(text);
    } catch (const ManifestError& e) {
        // The place is left empty because the text alone does not tell which file it came from.
        return Unexpected{"", e.what()};
    }
}

// Leaves out the manifest's own entry. Duplicates are kept, though a parsed manifest has none.
std::vector<std::string> BundleManifest::EntryPaths() const {
    std::vector<std::string> paths;
    for (const BundleManifestEntry& e : assets) {
        paths.push_back(e.path);
        if (!e.atlas.empty()) paths.push_back(e.atlas);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Keeps the order of the assets, unlike EntryPaths, which sorts.
std::vector<std::string> BundleManifest::ScenePaths() const {
    std::vector<std::string> paths;
    for (const BundleManifestEntry& e : assets) {
        if (e.kind == BundleAssetKind::Scene) paths.push_back(e.path);
    }
    return paths;
}

bool IsValidBundleEntryPath(std::string_view path) {
    if (path.empty() || path.size() > kMaxBundlePathLength) return false;
    for (const char c : path) {
        // Plain char may be signed, and the bytes of a UTF-8 letter would then be negative and
        // count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\' || c == ':') return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // An empty part covers a leading, doubled or trailing slash: "/etc/passwd" has its first
        // slash at 0, so its first part is empty. For "art/x.png" the parts are "art" and, from
        // position 4, "x.png", and the path passes.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool ScenePathMatches(std::string_view path, std::string_view sceneName) {
    if (sceneName.empty()) return false;
    const std::string file = std::string(sceneName) + std::string(kSceneExtension);
    // The length test comes first, since the unsigned subtraction would wrap for a path shorter
    // than the file name.
    if (path.size() < file.size() || path.substr(path.size() - file.size()) != file) return false;
    // For "scenes/MyLevel1.kiln" and "Level1" the lengths are 20 and 11, so position 8 is looked
    // at; it holds 'y' and the path is refused. In "scenes/Level1.kiln" position 6 holds the
    // slash.
    return path.size() == file.size() || path[path.size() - file.size() - 1] == '/';
}

}  // namespace kiln
