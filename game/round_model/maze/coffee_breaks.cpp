/*
 * Picks the cinematic for a stage's break, places a copy of it in the world and tells when it has
 * finished playing. GetCinematicObject gives the template, InstantiateCoffeeBreak copies and
 * scales it with the help of RenderedWidth, and IsCoffeeBreakOver is then asked about the copy's
 * animator. Nothing here keeps state between calls.
 */
#include "game/round_model/maze/coffee_breaks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kiln/core/transform.h"
#include "kiln/render/renderer.h"
#include "kiln/services/log.h"

namespace nomzo {

void CoffeeBreakData::UpdateName() {
    name = std::string(kiln::EnumName(eType)) + "\t\t" +
           (cinematicObject ? std::string(cinematicObject.name()) : std::string("NONE"));
}

// The result refers into this object, so it is valid only while the data lives and its list is not
// changed.
const kiln::AssetRef<kiln::Template>& CoffeeBreaksData::GetCinematicObject(
    EProgressCoffeeBreakTYPE eCoffeeBreakTYPE) const {
    for (const CoffeeBreakData& entry : coffeeBreaksData) {
        if (entry.eType != eCoffeeBreakTYPE) continue;
        return entry.cinematicObject ? entry.cinematicObject : defaultCinematicObject;
    }
    return defaultCinematicObject;
}

bool IsCoffeeBreakOver(const kiln::Animator* pAnimator) {
    if (!pAnimator || !pAnimator->isInitialized()) return true;
    const kiln::AnimatorStateInfo info = pAnimator->GetCurrentAnimatorStateInfo(0);
    // Tested before the speed, so a state that has run to its end is over without the warning
    // below, even at speed 0.
    if (info.normalizedTime >= 1.0f) return true;
    // A playhead that cannot move would hold the game between two stages.
    if (!(info.speed * pAnimator->speed() > 0.0f)) {
        kiln::Log::Warning("coffee break: its animation does not advance (speed 0); it ends now");
        return true;
    }
    return false;
}

float RenderedWidth(kiln::GameObject& root) {
    // The bounds start inverted; if no renderer has a width they stay so, and the last line
    // returns 0.
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    for (kiln::Renderer* r : root.GetComponentsInChildren<kiln::Renderer>(true)) {
        const kiln::Rect b = r->bounds();
        if (b.width <= 0.0f) continue;
        minX = std::min(minX, b.xMin());
        maxX = std::max(maxX, b.xMax());
    }
    return maxX > minX ? maxX - minX : 0.0f;
}

kiln::GameObject* InstantiateCoffeeBreak(const kiln::Template& pCinematicObject,
                                         kiln::Transform* parent, kiln::Vec2 position,
                                         float fWidthToFill, int nSortingOrderBase) {
    kiln::GameObject* copy = kiln::Instantiate(pCinematicObject, parent);
    if (!copy) return nullptr;
    copy->transform().SetLocalPosition({position.x, position.y, 0.0f});
    for (kiln::Renderer* r : copy->GetComponentsInChildren<kiln::Renderer>(true)) {
        // Added and not assigned, to keep the order among the parts: 2 and 5 with a base of 100
        // become 102 and 105.
        r->sortingOrder += nSortingOrderBase;
    }
    if (fWidthToFill > 0.0f) {
        const float width = RenderedWidth(*copy);
        if (width > 0.0f && std::isfinite(width)) {
            // A drawn width of 8 that has to fill 28 gives 3.5 for both axes.
            const float s = fWidthToFill / width;
            copy->transform().SetLocalScale({s, s, 1.0f});
        }
    }
    return copy;
}

}  // namespace nomzo
