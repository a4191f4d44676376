#pragma once
// Sprites drawn from shape descriptions, so the game ships no third-party
// art. A description (JSON) lists sprites, each a size in pixels, a pivot, a
// pixels-per-unit and shapes painted in order:
//
//   {"name": "actors", "padding": 2, "maxWidth": 1024,
//    "sprites": [{"name": "ball", "size": [64, 64], "pivot": [0.5, 0.5], "ppu": 64,
//                 "shapes": [
//      {"type": "circle",  "center": [32, 32], "radius": 28, "fill": "#ffd23f"},
//      {"type": "wedge",   "center": [32, 32], "radius": 28, "from": 30, "to": 330,
//       "fill": "#ffd23f"},
//      {"type": "box",     "rect": [4, 4, 56, 20], "radius": 6,
//       "fill": {"linear": {"from": [0, 4], "to": [0, 24], "stops": [[0, "#203080"], [1,
//       "#4060ff"]]}}, "stroke": {"width": 2, "color": "#ffffff"}},
//      {"type": "polygon", "points": [[10, 10], [54, 10], [32, 50]], "fill": "#ff000080"}]}]}
//
// A sprite may also give "border": {"left", "bottom", "right", "top"} in
// pixels, the edges a sliced UI image keeps unstretched; it goes into the
// table as it is.
//
// Painting is bounded: a description paints at most 2^27 pixels in all,
// counting each sprite's pixels once per shape and a polygon once per point
// (32 shapes over a sprite of the largest size, 2048 x 2048).
//
// Coordinates are the sprite's pixels, y up from its bottom-left corner.
// Angles are degrees counter-clockwise from +x. A shape has a fill, a stroke
// (an outline of the given width centred on its edge) or both; colours are
// "#rrggbb" or "#rrggbbaa", or a linear gradient between colour stops. Edges
// are anti-aliased over one pixel by signed distance.
//
// The description is checked whole when it is read, but the atlas is
// painted only when it is first read or drawn (see Texture::CreatePainted).
//
// The sprites are packed into one atlas (shelves, `padding` transparent
// pixels between sprites) and described by a sprite table that
// LoadSpriteSheet reads: {"texture": "<name>.png", "width", "height",
// "sprites": [{"name", "rect": {x, y, width, height}, "pivot": {x, y}, "ppu"}]},
// rects in atlas pixels with y up from the bottom row.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/render/sprite.h"
#include "kiln/render/texture.h"
#include "kiln/services/expected.h"

namespace kiln {

struct GeneratedAtlas {
    std::string name;
    std::shared_ptr<Texture> texture;
    nlohmann::json table;
    std::unique_ptr<SpriteSheet> sheet;
};

// Refused, with an error naming the sprite and shape, for a bad description.
Expected<std::unique_ptr<GeneratedAtlas>> GenerateSpriteAtlas(const nlohmann::json& description);
// Reads the description from a file first.
Expected<std::unique_ptr<GeneratedAtlas>> GenerateSpriteAtlas(
    const std::filesystem::path& descriptionFile);
// Writes "<name>.png" and "<name>.json" into the folder (atomically each).
Expected<void> WriteSpriteAtlas(const GeneratedAtlas& atlas, const std::filesystem::path& folder);

// One sprite's pixels as a texture of their own, named `name`, as if copied
// out of its atlas: of a generated atlas not painted yet, only that sprite
// is painted. Null for a sprite without pixels.
std::shared_ptr<Texture> CutOutSprite(const Sprite& sprite, std::string name);

// Draws the shapes of one sprite description ({"size", "shapes"}) alone.
Expected<std::shared_ptr<Texture>> DrawShapes(const nlohmann::json& sprite);

// The largest description file read.
inline constexpr std::size_t kMaxSpriteDescriptionBytes = 16u << 20;

}  // namespace kiln
