#pragma once
// The sprite records shared by everything in the maze that draws from editor
// data: the modules of the maze objects' frame animations, the life icon and
// body frames of Nomzo's skins, and the ghosts' looks. Each record is a base
// of the next, so a skin can hold the plain record and an animation frame the
// full one.
//
// In editor data a sprite is written by its name (see asset_ref_json.h); a
// name that no sprite has fails the read, so a typo in content shows at load
// and not as an invisible object.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/round_model/anim/asset_ref_json.h"
#include "kiln/core/math.h"
#include "kiln/data/asset.h"
#include "kiln/data/math_json.h"
#include "kiln/data/record.h"
#include "kiln/render/sprite.h"

namespace kiln {
class SpriteRenderer;
class Transform;
}  // namespace kiln

namespace nomzo {

// Which of an object's two drawing layers a module goes to.
enum class EAnimationsDataModuleLayer : std::int32_t {
    BACK = -10,
    NORMAL = 0,
};

struct GameSpriteData {
    std::string name;  // editor label
    kiln::AssetRef<kiln::Sprite> sprite;
    bool flipX = false;
    bool flipY = false;
    std::int32_t rotation = 0;  // degrees about the view axis

    GameSpriteData() = default;
    GameSpriteData(const GameSpriteData&) = default;
    GameSpriteData& operator=(const GameSpriteData&) = default;
    GameSpriteData(GameSpriteData&&) = default;
    GameSpriteData& operator=(GameSpriteData&&) = default;
    virtual ~GameSpriteData() = default;

    // Rebuilds the editor label from the sprite, flips and rotation.
    virtual void UpdateName();

    // Copies sprite, flips and rotation onto a renderer and its transform
    // (the transform's other angles and its position stay).
    void ApplyTo(kiln::SpriteRenderer& renderer) const;
};
KILN_RECORD(GameSpriteData, name, sprite, flipX, flipY, rotation)

struct GameSpriteDataWithScale : GameSpriteData {
    float scale = 1.0f;  // uniform local scale of the module

    // Appends the scale to the label; a stored scale of 0 becomes 1.
    void UpdateName() override;

    // As GameSpriteData::ApplyTo, and the uniform local scale.
    void ApplyTo(kiln::SpriteRenderer& renderer) const;
};
KILN_RECORD_DERIVED(GameSpriteDataWithScale, GameSpriteData, scale)

struct GameSpriteAndColorData : GameSpriteDataWithScale {
    bool useColor = false;
    kiln::Color color = kiln::Color::White();
    EAnimationsDataModuleLayer layer = EAnimationsDataModuleLayer::NORMAL;

    GameSpriteAndColorData() {
        color = kiln::Color::White();
        scale = 1.0f;
    }

    // Appends the colour (or NONE) to the label.
    void UpdateName() override;

    // As GameSpriteDataWithScale::ApplyTo; the renderer takes the colour
    // when useColor is set and stays white otherwise.
    void ApplyTo(kiln::SpriteRenderer& renderer) const;
};
KILN_RECORD_DERIVED(GameSpriteAndColorData, GameSpriteDataWithScale, useColor, color, layer)

// The colour as the editor labels show it: "RGBA(1.000, 0.500, 0.000, 1.000)".
std::string ColorLabel(const kiln::Color& color);

}  // namespace nomzo
