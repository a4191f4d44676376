#pragma once
// Rendering assets by name for documents (scenes, templates), from a folder
// of content. Every *.json file below the folder serves the names it holds:
//
//  - a sprite table with its atlas PNG beside it (what tools/spritegen
//    writes): its sprites by name, its atlas as a Texture;
//  - a shape description (kiln/render/sprite_gen.h): checked and packed into
//    an atlas at load time (painted at its first use), then served like a
//    table;
//  - {"meshes": {"<name>": {"vertices": [[x, y], ...], "uv": [[u, v], ...],
//    "colors": ["#rrggbbaa", ...], "triangles": [0, 1, 2, ...]}}};
//  - {"materials": {"<name>": {"texture": "<texture or atlas name>",
//    "color": "#rrggbbaa"}}}.
//
// A start reads only the art it shows: the files are read, and the strings
// their texts spell indexed, on the first request, but a file is parsed only
// once a request names something its text spells, and drawn or decoded only
// once one of its names is asked for. Of two
// files that hold a name, the one listed first serves it, as if every file
// had been parsed.
//
// Fonts come from Fonts::AddAssetProvider. A file that cannot be read or is
// malformed is logged with its path (when it is read, or parsed) and serves
// nothing.
#include <filesystem>

namespace kiln {

class AssetDatabase;

// Returns the provider id.
int AddRenderAssetProvider(AssetDatabase& database, std::filesystem::path folder);

}  // namespace kiln
