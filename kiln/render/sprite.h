#pragma once
// Sprites: a region of a texture, a pivot and a scale from pixels to world
// units. Sprite sheets bundle many sprites of one atlas texture with a table
// (the format tools/spritegen writes).
#include <atomic>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "kiln/core/math.h"
#include "kiln/data/asset.h"
#include "kiln/render/texture.h"

namespace kiln {

class AssetDatabase;

// Pixels at each side that a sliced image keeps unstretched.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite final : public Asset {
public:
    // `rect` is in texture pixels (y up) and is clamped to the texture;
    // `pivot` is normalised within the rect; ppu <= 0 becomes 100.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          std::string name = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          std::string name = {});

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 pivotPixels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    float pixelsPerUnit() const { return ppu_; }
    // In the sprite's own units, around the pivot at the origin.
    Rect bounds() const;
    // The rect in normalised texture coordinates.
    Rect uvRect() const;
    // Paints the texels a draw of the sprite samples (Texture::EnsurePainted),
    // once: what a renderer does before it hands the sprite's quad over.
    void EnsurePainted() const;
    SpriteBorder border;

private:
    Sprite() = default;
    mutable std::atomic<bool> painted_{false};
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_;
    float ppu_ = 100.0f;
};

struct SpriteSheet {
    std::shared_ptr<Texture> texture;
    std::vector<std::shared_ptr<Sprite>> sprites;

    std::shared_ptr<Sprite> Find(std::string_view name) const;
    // Adds the texture and every sprite to the database under their names.
    void AddTo(AssetDatabase& database) const;
};

// Reads a sprite table (JSON) and the atlas PNG it names, which sits beside
// it. Every rect is checked against the atlas; refused with the place on failure.
Expected<std::unique_ptr<SpriteSheet>> LoadSpriteSheet(const std::filesystem::path& tablePath);
// The same from a parsed table and a texture already loaded.
Expected<std::unique_ptr<SpriteSheet>> ReadSpriteTable(const nlohmann::json& table,
                                                       const std::shared_ptr<Texture>& atlas);

// The largest sprite table file read.
inline constexpr std::size_t kMaxSpriteTableBytes = 16u << 20;

}  // namespace kiln
