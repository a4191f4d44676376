/*
 * Builds the editor labels of the sprite records and copies the records onto renderers. Each
 * derived record calls its base's version first and then adds its own part, so scale follows
 * sprite and colour follows scale.
 */
#include "game/round_model/anim/game_sprite_data.h"

#include <fmt/format.h>

#include "kiln/core/game_object.h"
#include "kiln/core/transform.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

std::string ColorLabel(const kiln::Color& c) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

void GameSpriteData::UpdateName() {
    if (!sprite) {
        name = "NULL";
        return;
    }
    const char* flips = flipX && flipY ? "X&Y" : flipX ? "X" : flipY ? "Y" : "none";
    name = fmt::format("{}\t\t flip: {}\t- rotation: {}", sprite->name(), flips, rotation);
}

// ApplyTo is not virtual: a call through a reference to this base sets neither scale nor colour,
// even on a fuller record.
void GameSpriteData::ApplyTo(kiln::SpriteRenderer& renderer) const {
    renderer.sprite = sprite;
    renderer.flipX = flipX;
    renderer.flipY = flipY;
    renderer.gameObject().transform().SetLocalRotation(static_cast<float>(rotation));
}

void GameSpriteDataWithScale::UpdateName() {
    GameSpriteData::UpdateName();
    if (sprite) name += fmt::format("\t- scale: {}", scale);
    // The label above keeps the stored 0 until the next update. The replacement also happens for a
    // record without a sprite.
    if (scale == 0.0f) scale = 1.0f;
}

void GameSpriteDataWithScale::ApplyTo(kiln::SpriteRenderer& renderer) const {
    GameSpriteData::ApplyTo(renderer);
    // The scale is applied as stored, so a 0 becomes 1 only if UpdateName ran before.
    renderer.gameObject().transform().SetLocalScale(scale);
}

void GameSpriteAndColorData::UpdateName() {
    GameSpriteDataWithScale::UpdateName();
    // Without a sprite the label stays plain "NULL", with no colour appended.
    if (!sprite) return;
    name += useColor ? "\t- color: " + ColorLabel(color) : std::string("\t- color: NONE");
}

void GameSpriteAndColorData::ApplyTo(kiln::SpriteRenderer& renderer) const {
    GameSpriteDataWithScale::ApplyTo(renderer);
    // White is written explicitly, so a colour left by an earlier module does not stay on the
    // renderer.
    renderer.color = useColor ? color : kiln::Color::White();
}

}  // namespace nomzo
