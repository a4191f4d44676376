/*
 * Stops a list that fits its view and sets the edge shades from the scroll position. Nothing here
 * turns vertical scrolling on again, and the second function learns of the stop only through its
 * stopped argument.
 */
#include "game/menus/scroll_shades.h"

#include "kiln/ui/rect_transform.h"

namespace nomzo {

namespace {

void Show(kiln::GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}

}  // namespace

bool StopScrollWhenContentFits(kiln::ScrollRect& scroll, kiln::GameObject* shadeTop,
                               kiln::GameObject* shadeBottom) {
    kiln::RectTransform* content = scroll.content.Get();
    kiln::RectTransform* viewport = scroll.viewport.Get();
    if (content == nullptr || viewport == nullptr) return false;
    // Scaled heights are compared: content 300 at scale 1 in a viewport 400 at scale 0.5 gives 300
    // against 200 and still scrolls.
    if (content->rect().height * content->lossyScale().y >=
        viewport->rect().height * viewport->lossyScale().y) {
        return false;
    }
    scroll.vertical = false;
    Show(shadeTop, false);
    Show(shadeBottom, false);
    scroll.SetVerticalNormalizedPosition(1.0f);
    return true;
}

void UpdateScrollShades(const kiln::ScrollRect* scroll, bool stopped, kiln::GameObject* shadeTop,
                        kiln::GameObject* shadeBottom) {
    if (stopped || scroll == nullptr) {
        Show(shadeTop, false);
        Show(shadeBottom, false);
        return;
    }
    const float at = scroll->verticalNormalizedPosition();
    // At 1 only the bottom shade shows, at 0.5 both, at 0 only the top one.
    Show(shadeTop, at <= 0.995f);
    Show(shadeBottom, at > 0.995f || at >= 0.005f);
}

}  // namespace nomzo
