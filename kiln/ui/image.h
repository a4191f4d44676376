#pragma once
// A UI image: a sprite drawn into the rect (no sprite draws a solid
// rectangle of `color`), tinted by `color` with its alpha.
//
//  - Simple: the sprite stretched over the rect, or with preserveAspect
//    fitted inside it, placed by the rect's pivot.
//  - Sliced: nine patches by the sprite's border; the corners keep their
//    size (border pixels / pixelsPerUnitMultiplier local units), the edges
//    stretch along one axis and the centre along both (left out without
//    fillCenter). When the rect is smaller than the two borders of an axis,
//    the borders shrink in proportion. A sprite without a border draws as
//    Simple.
//  - Filled: a part of the (aspect-fitted) sprite by fillAmount in [0, 1]:
//    Horizontal from the left (origin 0) or right (1); Vertical from the
//    bottom (0) or top (1); Radial360 around the centre starting at the
//    bottom (origin 0), right (1), top (2) or left (3), clockwise or not.
//    The radial sweep is measured in the rect's normalised square, so an
//    eighth of the fill always reaches a corner, whatever the aspect.
//
// Documents name the drawing type "imageType" ("type" names the component).
//
// Layout sizes: the sprite's size in pixels as local units (Simple,
// Filled), the sum of its borders (Sliced); nothing without a sprite.
#include <memory>

#include "kiln/data/asset.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/graphic.h"
#include "kiln/ui/layout_element.h"

namespace kiln {

class Image : public Graphic, public ILayoutElement {
    KILN_COMPONENT(Image);

public:
    enum class Type : std::uint8_t { Simple, Sliced, Filled };
    enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

    AssetRef<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    float pixelsPerUnitMultiplier = 1.0f;

    void SetSprite(std::shared_ptr<Sprite> s) {
        sprite = AssetRef<Sprite>(std::move(s));
        SetAllDirty();
    }
    void SetFillAmount(float amount) {
        fillAmount = Clamp01(amount);
        SetVerticesDirty();
    }
    // Sizes the rect to the sprite's pixels (with its current anchors).
    void SetNativeSize();

    const Texture* mainTexture() const override;

    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }

protected:
    void OnPopulateMesh(UiMeshBuilder& mesh) override;
    bool DetectChanges() override;

private:
    struct Built {
        const Sprite* sprite = nullptr;
        SpriteBorder border;
        Type type = Type::Simple;
        bool preserveAspect = false;
        bool fillCenter = true;
        FillMethod fillMethod = FillMethod::Radial360;
        int fillOrigin = 0;
        bool fillClockwise = true;
        float fillAmount = 1.0f;
        float pixelsPerUnitMultiplier = 1.0f;
        bool operator==(const Built&) const = default;
    };
    Built SettingsNow() const;
    Built built_;
};

// The geometry behind Image, in local units; for widgets and tests.
namespace ImageGeometry {

// The largest rect of the given aspect (width / height) inside `rect`,
// placed by `pivot` (normalised in the rect).
Rect FitAspect(Rect rect, float aspect, Vec2 pivot);
// Borders per side in local units, shrunk in proportion where a pair is
// wider or taller than the rect.
SpriteBorder AdjustBorders(SpriteBorder border, Rect rect);
// Nine patches: `border` in local units, `uvBorder` as fractions of the
// texture, inside the outer uv rect. Patches of no area are left out.
void AddSliced(UiMeshBuilder& mesh, Rect rect, Rect uv, SpriteBorder border, SpriteBorder uvBorder,
               Color32 color, bool fillCenter);
void AddFilled(UiMeshBuilder& mesh, Rect rect, Rect uv, Color32 color, Image::FillMethod method,
               int origin, bool clockwise, float amount);

}  // namespace ImageGeometry

}  // namespace kiln
