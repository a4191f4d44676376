#pragma once
// Small steps the reward and currency widgets share: texts by key, menu
// pictures of currencies and items, the button sound.
#include <memory>
#include <string>
#include <string_view>

#include "game/progression/item_simple.h"
#include "kiln/render/sprite.h"

namespace nomzo {

// The active table's text of a key ("" for an unknown key).
std::string TextOf(std::string_view key);
// The text of `key` with `field` replaced by `value`.
std::string TextWith(std::string_view key, std::string_view field, std::string_view value);
// The menu picture of an item's local settings; null without one.
std::shared_ptr<kiln::Sprite> ItemMenuSprite(EItemType type, int id);
inline std::shared_ptr<kiln::Sprite> CurrencyMenuSprite(ECurrencyID id) {
    return ItemMenuSprite(EItemType::CURRENCY, static_cast<int>(id));
}
// A sprite of the main asset database by name; null for "" or none.
std::shared_ptr<kiln::Sprite> SpriteNamed(const std::string& name);
void PlayButtonSound();

}  // namespace nomzo
