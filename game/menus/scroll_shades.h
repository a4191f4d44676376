#pragma once
// What the scrolled lists share: a list shorter than its view stops
// scrolling and drops its edge shades, and the shades of a scrolling list
// follow its position (1 at the top, 0 at the bottom).
#include "kiln/core/game_object.h"
#include "kiln/ui/scroll_rect.h"

namespace nomzo {

// When the content is lower than the view: vertical scrolling off, both
// shades hidden, the list at its top; returns whether that happened.
bool StopScrollWhenContentFits(kiln::ScrollRect& scroll, kiln::GameObject* shadeTop,
                               kiln::GameObject* shadeBottom);

// Both hidden while scrolling is stopped (or without a list); else the top
// shade shows once the list left its top, the bottom one until its end.
void UpdateScrollShades(const kiln::ScrollRect* scroll, bool stopped, kiln::GameObject* shadeTop,
                        kiln::GameObject* shadeBottom);

}  // namespace nomzo
