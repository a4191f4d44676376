/*
 * Rules out, one after another, a null or hidden target, a disabled button and a centre outside
 * the screen; whatever passes can take the tap.
 */
#include "game/menus/hint_target.h"

#include "game/menus/button_release.h"
#include "kiln/render/screen.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

bool IsTappable(const kiln::GameObject* target) {
    if (target == nullptr || !target->activeInHierarchy()) return false;
    if (const auto* button = target->GetComponent<ButtonRelease>();
        button != nullptr && button->m_eState == ButtonRelease::EState::DISABLED) {
        return false;
    }
    const auto* rect = dynamic_cast<const kiln::RectTransform*>(&target->transform());
    // A target without a rect has no centre to test, so being active and enabled is enough.
    if (rect == nullptr) return true;
    const kiln::Canvas* canvas = target->GetComponentInParent<kiln::Canvas>();
    const kiln::Canvas* root = canvas != nullptr ? canvas->rootCanvas() : nullptr;
    const kiln::Camera* camera = root != nullptr ? root->worldCamera() : nullptr;
    kiln::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so their mean is the centre whatever the pivot: (400, 800) and
    // (500, 900) give (450, 850).
    const kiln::Vec3 mid = (corners[0] + corners[2]) * 0.5f;
    const kiln::Vec2 centre = kiln::RectTransformUtility::WorldToScreenPoint(camera, mid);
    return centre.x >= 0.0f && centre.y >= 0.0f &&
           centre.x <= static_cast<float>(kiln::Screen::width()) &&
           centre.y <= static_cast<float>(kiln::Screen::height());
}

}  // namespace nomzo
