#pragma once
// The orthographic camera. It looks down the view axis at its transform's
// position (rotation and scale are ignored); y is up. orthographicSize is
// half the height of the view in world units, and the width follows from
// the screen's aspect. Camera::main() is the first active and enabled camera
// in activation order; it is the one the frame is drawn with.
#include "kiln/core/component.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"

namespace kiln {

class Camera final : public Component {
    KILN_COMPONENT(Camera);

public:
    ~Camera() override;

    static Camera* main();

    float orthographicSize = 5.0f;
    Color backgroundColor = Color::FromRgba8(16, 16, 40);

    // Width over height of the screen.
    float aspect() const;
    // Screen pixels (y up, origin bottom-left) per world unit.
    float pixelsPerUnit() const;
    // The world rectangle the camera shows.
    Rect viewRect() const;

    // World units to screen pixels, and back; z passes through.
    Affine2D WorldToScreenMatrix() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    void OnActivated() override;
    void OnDeactivated() override;

private:
    void Unlist();
    bool listed_ = false;
};

}  // namespace kiln
