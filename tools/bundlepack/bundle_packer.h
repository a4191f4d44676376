#pragma once
// The bundle packer: builds content bundles (kiln/bundle/bundle_manifest.h)
// from files of content, as a description says, and writes them with the
// list of bundles that the game ships.
//
// A description:
//
//   {"content": "content",              the files' folder, relative to this
//                                       file (default: the file's own folder)
//    "layout": {"root": "AssetBundles", "version": 1, "platform": "Android",
//               "list": "assetBundlesList.json"},        (these are the defaults)
//    "listVersion": 1,                  the list's own format version (default 1)
//    "groups": [
//      {"name": "MANDATORY", "type": 1, a folder name and the group's number
//       "address": "",                  optional: where the group downloads from
//       "loc": 1,                       optional: the location its entries are
//                                       listed with (default 1, shipped)
//       "bundles": [
//         {"name": "mandatory_texts",   the bundle's name and file name
//          "dep": ["other_bundle"],     optional: bundles it needs loaded
//          "assets": [
//            {"type": "data", "file": "texts/TextsData_EN.json", "dataType": "TextsData"},
//            {"type": "scene", "folder": "scenes"},
//            {"type": "shapes", "file": "art/actors.json"}]}]}]}
//
// An asset names one "file" or every file of its type's extension under a
// "folder" (recursively, in path order). Types are those of the manifest
// ("data" .json, "texture" .png, "sprites" .json with its atlas PNG beside it,
// "sound" .sound.json, "clip" .clip.json, "controller" .controller.json,
// "template" .json, "scene" .kiln) and "shapes", a shape description
// (kiln/render/sprite_gen.h) drawn into a sprite table and atlas now. An
// asset's name is its file name without that extension, unless "name" says
// otherwise (for one file); a shape atlas is named by its description.
// Files are checked as their loaders would read them (JSON parses, PNG
// decodes, sounds synthesise, sprite rects fit), except that templates and
// scenes are not built, since their component types belong to the game.
//
// Output, under the output folder:
//
//   <root>/v<version>/<platform>/<list>            the list
//   <root>/v<version>/<platform>/<group>/<bundle>  each bundle
//
// The list: {"version", "resources": [one record per group, in description
// order: {"type", "assets_hash", "address", "assets": [{"name", "size",
// "hash", "data_hash", "dep", "loc"}]}]}, written as indented JSON after the
// marker "0" of the plain (unscrambled) form. "hash" is the lower-case MD5 of
// the bundle file, "data_hash" the MD5 of its content whatever the archive's
// encoding, and "assets_hash" the MD5 of the group's {"assets": [...]} as
// compact JSON. A group's bundles come after the bundles of the group they
// depend on, and in name order otherwise.
//
// The same description and files give the same bytes, list included. The
// whole <root> folder is rebuilt beside the old one and swapped in at the
// end, so stale bundles never survive and a failed run leaves the old one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kiln/services/expected.h"

namespace kiln::bundlepack {

struct PackOptions {
    std::filesystem::path description;
    std::filesystem::path outputFolder;
    // Overrides the description's "content" when not empty.
    std::filesystem::path contentFolder;
    // Without the marker the list is bare JSON.
    bool listMarker = true;
};

struct PackedBundle {
    std::string group;
    std::string name;
    std::filesystem::path file;
    std::uint64_t size = 0;
    std::string hash;
    std::string dataHash;
    std::vector<std::string> dependencies;
};

struct PackResult {
    // In list order.
    std::vector<PackedBundle> bundles;
    std::filesystem::path listFile;
    std::string listText;
    // Every file read, the description first: what the build watches.
    std::vector<std::filesystem::path> inputs;
};

// Refused, naming the description's part and the file, when the description
// or a file of content is wrong or the output cannot be written.
Expected<PackResult> PackBundles(const PackOptions& options);

// The largest description file read.
inline constexpr std::size_t kMaxDescriptionBytes = std::size_t{4} << 20;

// A make-style dependency file that tells the build to pack again when one
// of `inputs` changes: "<target>: <input> <input> ...".
std::string DepfileText(const std::filesystem::path& target,
                        const std::vector<std::filesystem::path>& inputs);

}  // namespace kiln::bundlepack
