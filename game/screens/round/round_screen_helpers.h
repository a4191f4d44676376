#pragma once
// Small steps the round screens share.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/item_simple.h"
#include "kiln/render/sprite.h"

namespace nomzo {

class MenuManager;

// The text of a key in the table in use.
std::string Txt(std::string_view key);
// `text` with every `token` replaced by `value`.
std::string ReplaceToken(std::string text, std::string_view token, std::string_view value);
// A tap while a navigation step or a loading reason blocks touch is one the
// player could not have aimed: the screen is already on its way out (the
// touch blocker of `menus`; nothing blocks without a manager).
bool TouchBlocked(const MenuManager* menus);
void ButtonSound();
// The token currency's menu picture; null when unknown.
std::shared_ptr<kiln::Sprite> TokenMenuSprite();

// The tokens of the reward bundles a score answer names: one item per
// known bundle with tokens, and their sum.
struct TokenRewards {
    std::vector<ItemSimple> items;
    int total = 0;
    // Known bundles with items, with tokens or not.
    int bundles = 0;
};
TokenRewards SumTokenRewards(const std::vector<std::int64_t>* rewards);

}  // namespace nomzo
