// The animatable properties of the renderers: what sprite animations and
// fades write.
#include "kiln/anim/animatable.h"
#include "kiln/render/sprite_renderer.h"

namespace kiln {

// A clip's curve finds its property by the two strings given here, so changing one breaks the
// clips that use it. The getter reads the present value and the setter writes the animated one.
void RegisterRenderAnimatables() {
    using P = AnimatableProperties;
    using R = SpriteRenderer;
    P::AddFloat<R>(
        "SpriteRenderer", "color.r", [](const R& r) { return r.color.r; },
        [](R& r, float v) { r.color.r = v; });
    P::AddFloat<R>(
        "SpriteRenderer", "color.g", [](const R& r) { return r.color.g; },
        [](R& r, float v) { r.color.g = v; });
    P::AddFloat<R>(
        "SpriteRenderer", "color.b", [](const R& r) { return r.color.b; },
        [](R& r, float v) { r.color.b = v; });
    // Channels are registered apart, so a fade can write alpha and leave the tint alone.
    P::AddFloat<R>(
        "SpriteRenderer", "color.a", [](const R& r) { return r.color.a; },
        [](R& r, float v) { r.color.a = v; });
    P::AddBool<R>(
        "SpriteRenderer", "flipX", [](const R& r) { return r.flipX; },
        [](R& r, bool v) { r.flipX = v; });
    P::AddBool<R>(
        "SpriteRenderer", "flipY", [](const R& r) { return r.flipY; },
        [](R& r, bool v) { r.flipY = v; });
    // Goes through SetEnabled, since enabled is not a plain field here.
    P::AddBool<R>(
        "SpriteRenderer", "enabled", [](const R& r) { return r.enabled(); },
        [](R& r, bool v) { r.SetEnabled(v); });
    // Passes shared ownership both ways, so whoever holds the sprite read earlier can put it back.
    P::AddReference<R, Sprite>(
        "SpriteRenderer", "sprite", [](const R& r) { return r.sprite.shared(); },
        [](R& r, std::shared_ptr<Sprite> s) { r.sprite = AssetRef<Sprite>(std::move(s)); });
}

}  // namespace kiln
