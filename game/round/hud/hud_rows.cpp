/*
 * Builds a row of renderers in a vector the caller owns and works out sprite scales from bounds,
 * keeping no state between calls.
 */
#include "game/round/hud/hud_rows.h"

#include <algorithm>

#include "kiln/core/game_object.h"
#include "kiln/core/transform.h"
#include "kiln/data/template.h"

namespace nomzo {

void MakeRendererRow(kiln::SpriteRenderer& templ, int count,
                     std::vector<kiln::Handle<kiln::SpriteRenderer>>& row) {
    if (!row.empty()) return;
    for (int i = 0; i < std::max(0, count); ++i) {
        if (i == 0) {
            row.emplace_back(&templ);
            continue;
        }
        kiln::GameObject* copy = kiln::Instantiate(&templ.gameObject(), templ.transform().parent());
        // A failed copy still takes its slot, as an empty handle, so slot numbers hold and users
        // must test each entry.
        row.emplace_back(copy ? copy->GetComponent<kiln::SpriteRenderer>() : nullptr);
    }
}

float FitSpriteScale(const kiln::Sprite* sprite, float size, bool byHeightOnly) {
    if (!sprite) return 1.0f;
    const kiln::Rect b = sprite->bounds();
    const float side = byHeightOnly ? b.height : std::max(b.width, b.height);
    // A 2 x 1 sprite at size 1 gets 0.5, or 1 by height.
    return side > 0.0f ? size / side : 1.0f;
}

}  // namespace nomzo
