#pragma once
// What the lives and fruit rows share: a row of sprite renderers copied from
// one template renderer, and the scale that fits a sprite into a slot.
#include <vector>

#include "kiln/core/handle.h"
#include "kiln/render/sprite.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

// Fills an empty `row` with `count` renderers: entry 0 is `templ` itself, the
// others copies of its object with the same parent. A row already made is
// left as it is.
void MakeRendererRow(kiln::SpriteRenderer& templ, int count,
                     std::vector<kiln::Handle<kiln::SpriteRenderer>>& row);

// The uniform scale that makes `size` world units of the sprite's larger side
// (`byHeightOnly`: of its height); 1 without a sprite or with an empty one.
float FitSpriteScale(const kiln::Sprite* sprite, float size, bool byHeightOnly = false);

}  // namespace nomzo
