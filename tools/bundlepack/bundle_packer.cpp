/*
 * Packs asset bundles from a JSON description: it reads and checks the description, gathers each
 * bundle's content files, builds the archives and writes them with a JSON list of their sizes and
 * hashes. PackBundles drives the stages in a fixed order, because ordering the bundles relies on
 * the dependency check and nothing goes to the output folder until all archives are built in
 * memory. Each bundle grows in a MadeBundle, where manifest entries and file bytes are added
 * together. Helpers report failure by throwing through Fail, and PackBundles turns that into an
 * Expected error. The paths of files read collect in the result's inputs, the kind of list
 * DepfileText writes out as a make rule.
 */
#include "tools/bundlepack/bundle_packer.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "kiln/anim/animation_clip.h"
#include "kiln/audio/synth.h"
#include "kiln/bundle/bundle_archive.h"
#include "kiln/bundle/bundle_manifest.h"
#include "kiln/bundle/bundle_writer.h"
#include "kiln/data/asset_files.h"
#include "kiln/data/record.h"
#include "kiln/render/sprite.h"
#include "kiln/render/sprite_gen.h"
#include "kiln/render/texture.h"
#include "kiln/services/crypto.h"
#include "kiln/services/files.h"

namespace kiln::bundlepack {

namespace {

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

// The one exception type PackBundles catches. Exceptions from libraries, such as JSON parse
// errors, have to be turned into it where they arise, or they leave PackBundles as exceptions.
class PackError : public std::exception {
public:
    explicit PackError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Being noreturn lets callers end a branch, or a whole function such as String, with Fail and no
// return value. The format string is checked against the arguments at compile time.
template <typename... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) {
    throw PackError(fmt::format(format, std::forward<Args>(args)...));
}

// ---- The description --------------------------------------------------------------

struct Layout {
    // The defaults give the list path AssetBundles/v1/Android/assetBundlesList.json; bundles lie
    // beside the list, in one folder per group.
    std::string root = "AssetBundles";
    int version = 1;
    std::string platform = "Android";
    std::string list = "assetBundlesList.json";
};

// One entry of a bundle's 'assets'. An empty string means the key was not given, and after
// ReadAsset exactly one of file and folder is set. A folder may expand to many assets or to none.
struct AssetPlan {
    std::string type;
    std::string file;
    std::string folder;
    std::string name;
    std::string dataType;
    // The place in the description, such as "bundle 'ui': assets[2]", put in front of error
    // messages.
    std::string where;
};

struct BundlePlan {
    std::string name;
    // Names of other bundles, in this group or another. They are only known to exist once
    // CheckNamesAndDependencies has run.
    std::vector<std::string> dep;
    std::vector<AssetPlan> assets;
    std::string where;
};

struct GroupPlan {
    std::string name;
    // Held to the 32-bit range when read and unique among the groups.
    std::int64_t type = 0;
    std::string address;
    int loc = 1;
    std::vector<BundlePlan> bundles;
};

// CheckNamesAndDependencies and InListOrder keep pointers into the groups, so the vectors must not
// change while those are in use.
struct Description {
    fs::path content;
    Layout layout;
    int listVersion = 1;
    std::vector<GroupPlan> groups;
};

// Refusing unknown keys catches a misspelled optional key, which would otherwise quietly take its
// default. The readers call this before they look up any key, so they can count on having an
// object.
void CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
               const std::string& where) {
    if (!object.is_object()) Fail("{}: must be an object", where);
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            Fail("{}: unknown key '{}'", where, item.key());
        }
    }
}

// The fallback covers only a missing key. A key that is present with another type, null included,
// is still an error.
std::string String(const nlohmann::json& object, const char* key, const std::string& where,
                   std::optional<std::string> fallback = std::nullopt) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (fallback) return *fallback;
        Fail("{}: '{}' is missing", where, key);
    }
    if (!it->is_string()) Fail("{}: '{}' must be a string", where, key);
    return it->get<std::string>();
}

// The limits are inclusive, and max must not be negative because it is cast to unsigned below. A
// number written as 1.0 is refused, since the parser stores it as floating point.
std::int64_t Integer(const nlohmann::json& object, const char* key, const std::string& where,
                     std::optional<std::int64_t> fallback, std::int64_t min, std::int64_t max) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (fallback) return *fallback;
        Fail("{}: '{}' is missing", where, key);
    }
    auto refuse = [&] {
        Fail("{}: '{}' must be a whole number from {} to {}", where, key, min, max);
    };
    if (!it->is_number_integer()) refuse();
    // Values above the signed 64-bit range must be caught before the conversion.
    // 18446744073709551615 would become -1, which the range check would accept for a group's type.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        refuse();
    }
    const auto value = it->get<std::int64_t>();
    if (value < min || value > max) refuse();
    return value;
}

// For names that become one part of an output path, such as a group's folder or a bundle's file.
// There is no fallback, so optional keys are tested with contains first.
std::string PlainName(const nlohmann::json& object, const char* key, const std::string& where) {
    std::string name = String(object, key, where);
    if (!Files::IsPlainName(name)) Fail("{}: '{}' is not a plain name: '{}'", where, key, name);
    return name;
}

// Returns a reference into `object`, which must outlive it. The shared empty list is static so
// that the reference for a missing optional key stays valid too.
const nlohmann::json& List(const nlohmann::json& object, const char* key, const std::string& where,
                           bool required) {
    static const nlohmann::json kEmpty = nlohmann::json::array();
    const auto it = object.find(key);
    if (it == object.end()) {
        if (!required) return kEmpty;
        Fail("{}: '{}' is missing", where, key);
    }
    if (!it->is_array()) Fail("{}: '{}' must be a list", where, key);
    return *it;
}

AssetPlan ReadAsset(const nlohmann::json& json, const std::string& where) {
    CheckKeys(json, {"type", "file", "folder", "name", "dataType"}, where);
    AssetPlan a;
    a.where = where;
    a.type = String(json, "type", where);
    a.file = String(json, "file", where, "");
    a.folder = String(json, "folder", where, "");
    a.name = String(json, "name", where, "");
    a.dataType = String(json, "dataType", where, "");
    // Equal emptiness means both were given or neither was, and both cases are refused.
    if (a.file.empty() == a.folder.empty()) Fail("{}: give either 'file' or 'folder'", where);
    // One name cannot serve the several files a folder may hold.
    if (!a.name.empty() && a.file.empty()) Fail("{}: 'name' goes with one 'file'", where);
    if (!a.dataType.empty() && a.type != "data")
        Fail("{}: only data assets have 'dataType'", where);
    return a;
}

Description ReadDescription(const fs::path& file, const fs::path& contentOverride) {
    auto text = ReadTextFile(file, kMaxDescriptionBytes);
    if (!text) Fail("{}", text.error().what);
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        Fail("not JSON: {}", e.what());
    }
    CheckKeys(json, {"content", "layout", "listVersion", "groups"}, "description");
    Description d;
    // A relative 'content' counts from the description's own folder, not the working directory:
    // packs/ui.json with "art" gives packs/art. An override is taken as it stands, and 'content'
    // is then not read.
    d.content = contentOverride.empty()
                    ? file.parent_path() / String(json, "content", "description", ".")
                    : contentOverride;
    if (const auto it = json.find("layout"); it != json.end()) {
        CheckKeys(*it, {"root", "version", "platform", "list"}, "layout");
        // Keys left out keep the defaults set in Layout.
        d.layout.root = it->contains("root") ? PlainName(*it, "root", "layout") : d.layout.root;
        d.layout.version = static_cast<int>(Integer(*it, "version", "layout", 1, 0, 1 << 20));
        d.layout.platform =
            it->contains("platform") ? PlainName(*it, "platform", "layout") : d.layout.platform;
        d.layout.list = it->contains("list") ? PlainName(*it, "list", "layout") : d.layout.list;
    }
    d.listVersion = static_cast<int>(Integer(json, "listVersion", "description", 1, 0, 1 << 20));

    const auto& groups = List(json, "groups", "description", true);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // The label gains the group's name once that is known, from "groups[0]" to "groups[0]
        // 'ui'", so later messages are easier to place.
        std::string where = fmt::format("groups[{}]", g);
        const auto& gj = groups[g];
        CheckKeys(gj, {"name", "type", "address", "loc", "bundles"}, where);
        GroupPlan group;
        group.name = PlainName(gj, "name", where);
        where += " '" + group.name + "'";
        group.type =
            Integer(gj, "type", where, std::nullopt, std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max());
        group.address = String(gj, "address", where, "");
        group.loc = static_cast<int>(Integer(gj, "loc", where, 1, 0, 4));
        const auto& bundles = List(gj, "bundles", where, true);
        for (std::size_t b = 0; b < bundles.size(); ++b) {
            std::string bwhere = fmt::format("{}: bundles[{}]", where, b);
            const auto& bj = bundles[b];
            CheckKeys(bj, {"name", "dep", "assets"}, bwhere);
            BundlePlan bundle;
            bundle.name = PlainName(bj, "name", bwhere);
            bundle.where = fmt::format("bundle '{}'", bundle.name);
            // Only the type is checked here. A dependency may name a bundle further down the
            // description, so its existence is checked after everything is read.
            for (const auto& dep : List(bj, "dep", bwhere, false)) {
                if (!dep.is_string()) Fail("{}: 'dep' must list bundle names", bundle.where);
                bundle.dep.push_back(dep.get<std::string>());
            }
            const auto& assets = List(bj, "assets", bwhere, true);
            for (std::size_t a = 0; a < assets.size(); ++a) {
                bundle.assets.push_back(
                    ReadAsset(assets[a], fmt::format("{}: assets[{}]", bundle.where, a)));
            }
            group.bundles.push_back(std::move(bundle));
        }
        d.groups.push_back(std::move(group));
    }
    return d;
}

// Must pass before InListOrder runs, which would find no next bundle if the dependencies formed a
// cycle.
void CheckNamesAndDependencies(const Description& d) {
    std::set<std::string> groupNames;
    std::set<std::int64_t> groupTypes;
    std::map<std::string, const BundlePlan*> bundles;
    for (const GroupPlan& g : d.groups) {
        if (!groupNames.insert(g.name).second) Fail("two groups are named '{}'", g.name);
        // Types must differ as well as names, because the written list identifies a group by its
        // type and leaves its name out.
        if (!groupTypes.insert(g.type).second) Fail("two groups have the type {}", g.type);
        for (const BundlePlan& b : g.bundles) {
            // Bundle names are unique everywhere: a dependency names one, and
            // two loaded bundles may not share a name.
            if (!bundles.emplace(b.name, &b).second) Fail("two bundles are named '{}'", b.name);
        }
    }
    // All names are collected by now, so the order of groups and bundles in the description does
    // not matter. This also guarantees that the lookups with at() in the search below succeed.
    for (const auto& [name, b] : bundles) {
        for (const std::string& dep : b->dep) {
            if (dep == name) Fail("{}: depends on itself", b->where);
            if (bundles.count(dep) == 0)
                Fail("{}: depends on '{}', which no group has", b->where, dep);
        }
    }
    // Depth-first, marking the bundles on the current path.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    // A std::function because the lambda calls itself by name. The recursion goes as deep as the
    // longest dependency chain.
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        // A new name starts at 0, not visited. The reference stays valid while the recursion adds
        // names, because inserting into a std::map does not move its elements.
        int& s = state[name];
        if (s == 2) return;
        // With a needing b and b needing a, visit(a) marks a as 1, visit(b) marks b as 1, and the
        // second visit(a) finds the 1 and fails.
        if (s == 1) Fail("the dependencies of bundle '{}' go round in a circle", name);
        s = 1;
        for (const std::string& dep : bundles.at(name)->dep) visit(dep);
        state[name] = 2;
    };
    for (const auto& [name, b] : bundles) visit(name);
}

// A group's bundles after those of the group they depend on, in name order
// otherwise. The dependencies have no cycle by now.
std::vector<const BundlePlan*> InListOrder(const GroupPlan& group) {
    std::vector<const BundlePlan*> remaining;
    for (const BundlePlan& b : group.bundles) remaining.push_back(&b);
    // Sorting by name first makes the result independent of the order in the description.
    std::sort(remaining.begin(), remaining.end(),
              [](const BundlePlan* a, const BundlePlan* b) { return a->name < b->name; });
    std::set<std::string> inGroup;
    for (const BundlePlan* b : remaining) inGroup.insert(b->name);
    std::vector<const BundlePlan*> ordered;
    std::set<std::string> placed;
    // Each round takes the first bundle by name whose dependencies are placed. With a needing c,
    // and b and c needing nothing, the rounds pick b, c, a. Without a cycle some bundle is ready
    // in every round, so `next` can be dereferenced.
    while (!remaining.empty()) {
        const auto next =
            std::find_if(remaining.begin(), remaining.end(), [&](const BundlePlan* b) {
                return std::all_of(b->dep.begin(), b->dep.end(), [&](const std::string& dep) {
                    // Dependencies in other groups do not hold a bundle back, as they never get
                    // placed in this list.
                    return inGroup.count(dep) == 0 || placed.count(dep) != 0;
                });
            });
        placed.insert((*next)->name);
        ordered.push_back(*next);
        remaining.erase(next);
    }
    return ordered;
}

// ---- Content --------------------------------------------------------------------

std::string_view ExtensionOf(std::string_view type) {
    // These suffixes select files in a folder and are cut off to form default names. Types not
    // listed, "shapes" and "data" among them, use plain .json, which also matches longer endings
    // such as .clip.json.
    if (type == "texture") return ".png";
    if (type == "sound") return ".sound.json";
    if (type == "clip") return ".clip.json";
    if (type == "controller") return ".controller.json";
    if (type == "scene") return ".kiln";
    return ".json";
}

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the suffix.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The whole extension goes, not just the last part: fx/boom.sound.json becomes "boom". A file with
// another ending, possible when it is named directly, loses only its last suffix, so a.b.json read
// as a texture becomes "a.b".
std::string DefaultName(const std::string& relative, std::string_view extension) {
    std::string file = fs::path(relative).filename().string();
    if (EndsWith(file, extension)) return file.substr(0, file.size() - extension.size());
    return fs::path(file).stem().string();
}

// The view borrows the bytes, which must outlive it.
std::string_view Text(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Reads go through here so that every path is checked against the content root and every file read
// is recorded. The input list belongs to the caller and must outlive the reader.
class ContentReader {
public:
    explicit ContentReader(fs::path root, std::vector<fs::path>& inputs)
        : root_(std::move(root)), inputs_(inputs) {}

    // `relative` as it will be named in the archive.
    fs::path Resolve(const std::string& relative, const std::string& where) const {
        // Both tests are needed: the path must join to the root, and the same string must also be
        // valid as an entry path in the archive.
        auto path = Files::Join(root_, relative);
        if (!path.Ok() || !IsValidBundleEntryPath(relative)) {
            Fail("{}: '{}' is not a path inside the content folder", where, relative);
        }
        return path.value;
    }

    Bytes Read(const std::string& relative, const std::string& where) {
        const fs::path path = Resolve(relative, where);
        auto bytes = Files::ReadBytes(path, BundleLimits{}.maxEntryBytes);
        if (!bytes.Ok()) Fail("{}: {}", where, bytes.error);
        // Recorded only after a successful read. A file used twice appears twice, and DepfileText
        // drops the repeats.
        inputs_.push_back(path);
        return std::move(bytes.value);
    }

    // The files under `folder` that end in `extension`, relative to the root.
    std::vector<std::string> List(const std::string& folder, std::string_view extension,
                                  const std::string& where) const {
        const fs::path base = Resolve(folder, where);
        if (!Files::FolderExists(base)) Fail("{}: no folder '{}'", where, folder);
        std::vector<std::string> found;
        std::error_code ec;
        // The error_code forms keep the iterator from throwing std::filesystem errors, which
        // PackBundles does not catch. A failure ends the loop and is reported below it.
        for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            // Generic form uses forward slashes on every platform, so entry paths do not depend on
            // where the packing is done.
            const std::string relative = it->path().lexically_relative(root_).generic_string();
            if (EndsWith(relative, extension)) found.push_back(relative);
        }
        if (ec) Fail("{}: cannot list '{}': {}", where, folder, ec.message());
        // Directory order is unspecified. Sorting keeps the manifest, and with it the hashes, the
        // same for the same content.
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    fs::path root_;
    std::vector<fs::path>& inputs_;
};

// Entries and files are not one to one: a sprite sheet has one manifest entry but two files, its
// table and its atlas.
struct MadeBundle {
    BundleManifest manifest;
    std::vector<BundleFile> files;
};

void CheckJson(const Bytes& bytes, const std::string& where) {
    try {
        const auto parsed = nlohmann::json::parse(Text(bytes));
        (void)parsed;
    } catch (const nlohmann::json::exception& e) {
        Fail("{}: not JSON: {}", where, e.what());
    }
}

// Checks a file as its loader will read it.
void CheckContent(BundleAssetKind kind, const std::string& name, const Bytes& bytes,
                  const std::string& where) {
    // Textures, sounds and clips are fully decoded or built and the result dropped. The other
    // kinds are checked only for JSON syntax. Sprite sheets take their own path in AddAsset and do
    // not come through here.
    switch (kind) {
        case BundleAssetKind::Texture:
            if (auto decoded = Texture::DecodePng(bytes); !decoded) {
                Fail("{}: {}", where, decoded.error().Describe());
            }
            return;
        case BundleAssetKind::Sound: {
            SynthResult result = Synthesiser::BuildFromText(name, Text(bytes));
            if (!result.Ok()) Fail("{}: {}", where, result.error);
            return;
        }
        case BundleAssetKind::AnimationClip:
            try {
                (void)AnimationClip::Parse(Text(bytes), name);
            } catch (const JsonError& e) {
                Fail("{}: {}", where, e.what());
            }
            return;
        case BundleAssetKind::Data:
        case BundleAssetKind::SpriteSheet:
        case BundleAssetKind::AnimatorController:
        case BundleAssetKind::Template:
        case BundleAssetKind::Scene:
            CheckJson(bytes, where);
            return;
    }
}

// Generates a sprite sheet from a shape description. The bundle gets the table and PNG made from
// it, not the description, which is only recorded as an input. With ui/shapes.json and an atlas
// named icons, the entries are ui/icons.json and ui/icons.png.
void AddShapes(ContentReader& content, const std::string& relative, MadeBundle& out,
               const std::string& where) {
    const Bytes description = content.Read(relative, where);
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(Text(description));
    } catch (const nlohmann::json::exception& e) {
        Fail("{}: not JSON: {}", where, e.what());
    }
    auto generated = GenerateSpriteAtlas(json);
    if (!generated) Fail("{}: {}", where, generated.error().Describe());
    const std::unique_ptr<GeneratedAtlas>& atlas = *generated;
    // The name comes from inside the file and is joined into entry paths without passing through
    // Resolve, so it must be a single plain part.
    if (!Files::IsPlainName(atlas->name))
        Fail("{}: the atlas name '{}' is not plain", where, atlas->name);
    const std::string folder = fs::path(relative).parent_path().generic_string();
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    BundleManifestEntry entry;
    entry.name = atlas->name;
    entry.kind = BundleAssetKind::SpriteSheet;
    entry.path = prefix + atlas->name + ".json";
    entry.atlas = prefix + atlas->name + ".png";
    for (const auto& sprite : atlas->sheet->sprites) entry.sprites.push_back(sprite->name());
    out.files.push_back({entry.path, ToBytes(atlas->table.dump(2))});
    out.files.push_back({entry.atlas, atlas->texture->EncodePng()});
    out.manifest.assets.push_back(std::move(entry));
}

void AddSpriteTable(ContentReader& content, const std::string& relative, const std::string& name,
                    MadeBundle& out, const std::string& where) {
    Bytes table = content.Read(relative, where);
    // Checking first gives a syntax error its location; the parse on the next line then has text
    // known to be valid.
    CheckJson(table, where);
    const auto json = nlohmann::json::parse(Text(table));
    // The order matters: indexing a const JSON object with a missing key is undefined, so contains
    // is tested before the value is used.
    if (!json.is_object() || !json.contains("texture") || !json["texture"].is_string() ||
        !Files::IsPlainName(json["texture"].get<std::string>())) {
        Fail("{}: 'texture' must name the atlas PNG beside the table", where);
    }
    const std::string folder = fs::path(relative).parent_path().generic_string();
    const std::string atlasPath =
        (folder.empty() ? std::string() : folder + "/") + json["texture"].get<std::string>();
    Bytes png = content.Read(atlasPath, where);
    auto atlas = Texture::DecodePng(png);
    if (!atlas) Fail("{}: {}: {}", where, atlasPath, atlas.error().Describe());
    // Reading the table against the decoded atlas checks that the two fit and yields the sprite
    // names for the manifest. The bytes packed are still those of the source files.
    auto sheet = ReadSpriteTable(json, *atlas);
    if (!sheet) Fail("{}: {}", where, sheet.error().Describe());
    BundleManifestEntry entry;
    entry.name = name;
    entry.kind = BundleAssetKind::SpriteSheet;
    entry.path = relative;
    entry.atlas = atlasPath;
    for (const auto& sprite : (*sheet)->sprites) entry.sprites.push_back(sprite->name());
    out.files.push_back({relative, std::move(table)});
    out.files.push_back({atlasPath, std::move(png)});
    out.manifest.assets.push_back(std::move(entry));
}

// Turns one plan into manifest entries and files. "shapes" is a packer type handled by name, while
// the others must parse to a bundle asset kind; `kind` may therefore be empty for shapes, which
// leave the loop body before it is dereferenced.
void AddAsset(ContentReader& content, const AssetPlan& plan, MadeBundle& out) {
    const bool shapes = plan.type == "shapes";
    const auto kind = ParseBundleAssetKind(plan.type);
    if (!shapes && !kind) Fail("{}: unknown type '{}'", plan.where, plan.type);
    const std::string_view extension = ExtensionOf(plan.type);
    const std::vector<std::string> files = plan.file.empty()
                                               ? content.List(plan.folder, extension, plan.where)
                                               : std::vector<std::string>{plan.file};
    for (const std::string& relative : files) {
        const std::string where = fmt::format("{} ({})", plan.where, relative);
        const std::string name = plan.name.empty() ? DefaultName(relative, extension) : plan.name;
        if (shapes) {
            AddShapes(content, relative, out, where);
            continue;
        }
        if (*kind == BundleAssetKind::SpriteSheet) {
            AddSpriteTable(content, relative, name, out, where);
            continue;
        }
        Bytes bytes = content.Read(relative, where);
        CheckContent(*kind, name, bytes, where);
        BundleManifestEntry entry;
        entry.name = name;
        entry.kind = *kind;
        entry.path = relative;
        entry.dataType = plan.dataType;
        out.files.push_back({relative, std::move(bytes)});
        out.manifest.assets.push_back(std::move(entry));
    }
}

// The content's hash: the manifest and every file by path, whatever the
// archive makes of them.
std::string DataHash(const MadeBundle& made) {
    std::vector<const BundleFile*> files;
    for (const BundleFile& f : made.files) files.push_back(&f);
    std::sort(files.begin(), files.end(),
              [](const BundleFile* a, const BundleFile* b) { return a->path < b->path; });
    // The manifest goes in as text, so a changed asset name or type changes the hash even when no
    // file does.
    Bytes all = ToBytes(made.manifest.ToText());
    for (const BundleFile* f : files) {
        // Path and length before each file keep the boundaries clear, so bytes moved from one file
        // to the next change the hash. A 2-byte a.json is preceded by "\na.json\n2\n".
        const std::string head = fmt::format("\n{}\n{}\n", f->path, f->data.size());
        all.insert(all.end(), head.begin(), head.end());
        all.insert(all.end(), f->data.begin(), f->data.end());
    }
    return crypto::Md5Hex(all);
}

// ---- Output ---------------------------------------------------------------------

struct Output {
    fs::path relative;  // under <root>
    Bytes bytes;
};

void Check(const FileResult& result) {
    if (!result.Ok()) Fail("{}", result.error);
}

// Writes the files into a fresh folder beside `root`, then swaps it in.
void WriteTree(const fs::path& outputFolder, const std::string& root,
               const std::vector<Output>& outputs) {
    // Up to the move of the old tree, only the staging and .old folders are touched, so a failed
    // write leaves the existing target as it was.
    Check(Files::CreateFolder(outputFolder));
    const fs::path target = outputFolder / root;
    const fs::path staging = outputFolder / (root + ".packing");
    const fs::path old = outputFolder / (root + ".old");
    // An interrupted run can leave either folder behind. Finding none is the normal case and not
    // an error.
    for (const fs::path& leftover : {staging, old}) {
        if (const FileResult r = Files::DeleteFolder(leftover); !r.Ok() && !r.NotFound()) Check(r);
    }
    Check(Files::CreateFolder(staging));
    for (const Output& o : outputs) {
        Check(Files::CreateFolder((staging / o.relative).parent_path()));
        Check(Files::WriteBytes(staging / o.relative, o.bytes));
    }
    const bool hadOld = Files::FolderExists(target);
    // The old tree is moved aside rather than deleted, and goes only once the new one is in place.
    if (hadOld) Check(Files::MoveFolder(target, old));
    Check(Files::MoveFolder(staging, target));
    if (hadOld) Check(Files::DeleteFolder(old));
}

}  // namespace

Expected<PackResult> PackBundles(const PackOptions& options) {
    try {
        PackResult result;
        result.inputs.push_back(options.description);
        const Description d = ReadDescription(options.description, options.contentFolder);
        CheckNamesAndDependencies(d);
        if (!Files::FolderExists(d.content)) Fail("no content folder {}", d.content);
        // The reader appends to result.inputs by reference, so the content files follow the
        // description in that list.
        ContentReader content(d.content, result.inputs);

        const fs::path platform =
            fs::path(fmt::format("v{}", d.layout.version)) / d.layout.platform;
        std::vector<Output> outputs;
        OrderedJson resources = OrderedJson::array();
        for (const GroupPlan& group : d.groups) {
            OrderedJson entries = OrderedJson::array();
            // The groups keep the description's order; only the bundles within a group are
            // rearranged.
            for (const BundlePlan* plan : InListOrder(group)) {
                MadeBundle made;
                made.manifest.name = plan->name;
                for (const AssetPlan& asset : plan->assets) AddAsset(content, asset, made);
                auto bytes = BuildBundle(made.manifest, made.files);
                if (!bytes) Fail("{}: {}", plan->where, bytes.error().Describe());

                PackedBundle packed;
                packed.group = group.name;
                packed.name = plan->name;
                packed.file = platform / group.name / plan->name;  // under the root, for now
                packed.size = bytes->size();
                // `hash` covers the finished archive and `dataHash` the content that went into it,
                // so a change in archive encoding alone alters only the first. Size and hash must
                // be taken before the bytes are moved into outputs.
                packed.hash = crypto::Md5Hex(*bytes);
                packed.dataHash = DataHash(made);
                packed.dependencies = plan->dep;
                outputs.push_back({packed.file, std::move(*bytes)});

                OrderedJson entry;
                // The ordered JSON type writes keys as they are assigned here. Reordering these
                // lines changes the list text and the group's assets_hash.
                entry["name"] = packed.name;
                entry["size"] = packed.size;
                entry["hash"] = packed.hash;
                entry["data_hash"] = packed.dataHash;
                entry["dep"] = packed.dependencies;
                entry["loc"] = group.loc;
                entries.push_back(std::move(entry));
                result.bundles.push_back(std::move(packed));
            }
            OrderedJson hashed;
            // A copy, because `entries` is still needed for the record below, where it is moved.
            hashed["assets"] = entries;
            OrderedJson record;
            record["type"] = group.type;
            // Hashes the compact form {"assets":[...]}, not the indented text that ends up in the
            // list file.
            record["assets_hash"] = crypto::Md5Hex(hashed.dump());
            record["address"] = group.address;
            record["assets"] = std::move(entries);
            resources.push_back(std::move(record));
        }
        OrderedJson list;
        list["version"] = d.listVersion;
        list["resources"] = std::move(resources);
        // With listMarker set, the text begins with a 0 before the opening brace, so it must be
        // removed before the text is parsed as JSON.
        result.listText = (options.listMarker ? "0" : "") + list.dump(4) + "\n";
        outputs.push_back({platform / d.layout.list, ToBytes(result.listText)});

        WriteTree(options.outputFolder, d.layout.root, outputs);
        const fs::path root = options.outputFolder / d.layout.root;
        result.listFile = root / platform / d.layout.list;
        // By reference, because the path under the root is replaced here by the full path that the
        // caller gets.
        for (PackedBundle& b : result.bundles) {
            b.file = root / b.file;
            // What was written is what the game will open.
            auto archive = BundleArchive::Open(b.file);
            if (!archive) Fail("{}", archive.error().Describe());
            if (auto verified = (*archive)->VerifyContents(); !verified) {
                Fail("{}", verified.error().Describe());
            }
            // Compares the file on disk with the hash taken in memory, after the archive's own
            // check of its contents.
            const auto hash = crypto::Md5HexOfFile(b.file);
            if (!hash || *hash != b.hash)
                Fail("{}: the file on disk is not what was written", b.file);
        }
        return result;
    } catch (const PackError& e) {
        // The error is filed under the description's path; the message itself names the bundle or
        // asset where that is known.
        return Unexpected{options.description.string(), e.what()};
    }
}

// Writes one make rule with each input on its own continued line, in order of first appearance.
// Without inputs it is just the target and a colon.
std::string DepfileText(const fs::path& target, const std::vector<fs::path>& inputs) {
    auto escape = [](const fs::path& path) {
        std::string out;
        for (const char c : path.generic_string()) {
            if (c == ' ' || c == '#' || c == '\\') out += '\\';
            if (c == '$') out += '$';
            out += c;
        }
        return out;
    };
    std::string text = escape(target) + ":";
    std::set<std::string> seen;
    for (const fs::path& input : inputs) {
        const std::string escaped = escape(input);
        if (seen.insert(escaped).second) text += " \\\n  " + escaped;
    }
    return text + "\n";
}

}  // namespace kiln::bundlepack
