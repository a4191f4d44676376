/*
 * Keeps the list of active cameras and converts between world units and screen pixels. Activation
 * appends a camera, and deactivation or destruction removes it, with listed_ telling whether it is
 * in the list. Both point conversions use one matrix, built anew on each call from the camera's
 * position and the current screen size.
 */
#include "kiln/render/camera.h"

#include <algorithm>
#include <vector>

#include "kiln/core/game_object.h"
#include "kiln/render/screen.h"

namespace kiln {

namespace {

// Activation order; a camera leaves on deactivation.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

KILN_REGISTER_COMPONENT(Camera, kiln::Component) {
    KILN_FIELD(orthographicSize);
    KILN_FIELD(backgroundColor);
}

Camera::~Camera() {
    // The list holds raw pointers, so a camera destroyed while active must leave it here.
    Unlist();
}

Camera* Camera::main() {
    auto& list = Cameras();
    return list.empty() ? nullptr : list.front();
}

void Camera::OnActivated() {
    // A repeated activation keeps the camera's place and adds no second entry.
    if (listed_) return;
    Cameras().push_back(this);
    listed_ = true;
}

void Camera::OnDeactivated() {
    Unlist();
}

void Camera::Unlist() {
    if (!listed_) return;
    std::erase(Cameras(), this);
    listed_ = false;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

float Camera::pixelsPerUnit() const {
    // The floor keeps a zero or negative size from dividing by zero or flipping the view.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return static_cast<float>(Screen::height()) / (2.0f * size);
}

Rect Camera::viewRect() const {
    const Vec3 p = transform().position();
    const float h = orthographicSize;
    const float w = h * aspect();
    return {p.x - w, p.y - h, 2.0f * w, 2.0f * h};
}

Affine2D Camera::WorldToScreenMatrix() const {
    const float ppu = pixelsPerUnit();
    const Vec3 p = transform().position();
    Affine2D m;
    m.a = ppu;
    m.d = ppu;
    // Puts the camera's position at the screen's centre: at 108 pixels per unit, 1920 wide and x =
    // 2, tx is 960 - 216 = 744, and 2 * 108 + 744 = 960.
    m.tx = static_cast<float>(Screen::width()) * 0.5f - p.x * ppu;
    m.ty = static_cast<float>(Screen::height()) * 0.5f - p.y * ppu;
    return m;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return WorldToScreenMatrix().TransformPoint(world);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return WorldToScreenMatrix().Inverse().TransformPoint(screen);
}

}  // namespace kiln
