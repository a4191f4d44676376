/*
 * Turns a sprite and the image's settings into quads or a triangle fan. OnPopulateMesh first
 * stores a snapshot of the settings in built_, then picks the sliced, filled or simple geometry;
 * DetectChanges compares a fresh snapshot with it, which is how direct edits of the public fields
 * are noticed. The ImageGeometry functions keep no state and cut position and texture coordinates
 * by matching fractions, so the art stays in place as a fill moves. The preferred sizes use the
 * same border scaling as the drawing.
 */
#include "kiln/ui/image.h"

#include <algorithm>
#include <cmath>

#include "kiln/core/game_object.h"

namespace kiln {

KILN_REGISTER_COMPONENT(Image, Graphic) {
    KILN_FIELD(sprite);
    // "type" names the component in documents, so the field goes by another name.
    kilnType_.Field("imageType", &Image::type);
    KILN_FIELD(preserveAspect);
    KILN_FIELD(fillCenter);
    KILN_FIELD(fillMethod);
    KILN_FIELD(fillOrigin);
    KILN_FIELD(fillClockwise);
    KILN_FIELD(fillAmount);
    KILN_FIELD(pixelsPerUnitMultiplier);
}

namespace ImageGeometry {

// Keeps the side that limits the size and shrinks the other, sharing the spare room by the pivot.
// A 100 x 100 rect at (-50, -50) with aspect 2 and pivot 0.5 becomes 100 x 50 with y = -50 + 50 *
// 0.5 = -25. An aspect that is not positive (NaN included) or an empty rect gives the rect back
// unchanged.
Rect FitAspect(Rect rect, float aspect, Vec2 pivot) {
    if (!(aspect > 0.0f) || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    Rect out = rect;
    if (rect.width / rect.height > aspect) {
        out.width = rect.height * aspect;
        out.x = rect.x + (rect.width - out.width) * pivot.x;
    } else {
        out.height = rect.width / aspect;
        out.y = rect.y + (rect.height - out.height) * pivot.y;
    }
    return out;
}

SpriteBorder AdjustBorders(SpriteBorder b, Rect rect) {
    const float w = std::max(0.0f, rect.width);
    const float h = std::max(0.0f, rect.height);
    // The sum is taken before either side is scaled, so both shrink by the same factor: left 10
    // and right 30 in a width of 20 become 5 and 15.
    const float sx = b.left + b.right;
    if (sx > w && sx > 0.0f) {
        b.left *= w / sx;
        b.right *= w / sx;
    }
    const float sy = b.bottom + b.top;
    if (sy > h && sy > 0.0f) {
        b.bottom *= h / sy;
        b.top *= h / sy;
    }
    return b;
}

// Cuts each axis at four lines and adds a separate quad per cell, so a full set has 36 vertices.
// The borders are used as given: pass them through AdjustBorders first, since borders that overlap
// would make the outer patches overlap too.
void AddSliced(UiMeshBuilder& mesh, Rect rect, Rect uv, SpriteBorder border, SpriteBorder uvBorder,
               Color32 color, bool fillCenter) {
    const float xs[4] = {rect.xMin(), rect.xMin() + border.left, rect.xMax() - border.right,
                         rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + border.bottom, rect.yMax() - border.top,
                         rect.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + uvBorder.left, uv.xMax() - uvBorder.right,
                         uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + uvBorder.bottom, uv.yMax() - uvBorder.top,
                         uv.yMax()};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            mesh.AddRect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, color,
                         {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
        }
    }
}

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The point where a ray from the centre of the square [-1, 1]^2 at `degrees`
// leaves it.
Vec2 SquareEdge(float degrees) {
    const float rad = degrees * kPi / 180.0f;
    const Vec2 d{std::cos(rad), std::sin(rad)};
    // Dividing by the larger component stretches the unit direction until it touches the square:
    // 45 degrees gives (1, 1). That component is at least about 0.7, so the division is always
    // defined.
    const float t = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
    return {d.x * t, d.y * t};
}

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -225 stays -225 and needs the extra turn to become 135.
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

void AddFilled(UiMeshBuilder& mesh, Rect rect, Rect uv, Color32 color, Image::FillMethod method,
               int origin, bool clockwise, float amount) {
    amount = Clamp01(amount);
    if (amount <= 0.0f) return;
    // A full fill is one plain quad for every method, so the radial code below only sees sweeps
    // strictly between 0 and 360 degrees.
    if (amount >= 1.0f) {
        mesh.AddRect(rect, color, uv);
        return;
    }
    switch (method) {
        case Image::FillMethod::Horizontal: {
            Rect r = rect, t = uv;
            r.width *= amount;
            // The uv rect shrinks by the same factor, which cuts the sprite instead of squeezing
            // it. For a width of 200 and an amount of 0.25 from the right, the piece is 50 wide at
            // x = 150. Any origin other than 1 fills from the near side.
            t.width *= amount;
            if (origin == 1) {
                r.x = rect.xMax() - r.width;
                t.x = uv.xMax() - t.width;
            }
            mesh.AddRect(r, color, t);
            return;
        }
        case Image::FillMethod::Vertical: {
            Rect r = rect, t = uv;
            r.height *= amount;
            t.height *= amount;
            if (origin == 1) {
                r.y = rect.yMax() - r.height;
                t.y = uv.yMax() - t.height;
            }
            mesh.AddRect(r, color, t);
            return;
        }
        case Image::FillMethod::Radial360:
            break;
    }
    // A fan from the centre along the edge of the normalised square, from
    // the start direction through the corners passed to the end direction.
    static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.0f;
    const float dir = clockwise ? -1.0f : 1.0f;
    // Room for the start, at most four corners and the end; the n < 5 test in the loop keeps the
    // last slot free for the end.
    Vec2 points[6];
    int n = 0;
    points[n++] = SquareEdge(start);
    // The corners lie every 90 degrees along the sweep, the first at `first`.
    const float first = std::fmod(Wrap360((45.0f - start) * dir), 90.0f);
    // The comparison is strict so that a sweep ending right on a corner does not add it twice: at
    // an amount of 0.125 the sweep is 45 and only the end point lands there.
    for (float along = first > 0.0f ? first : 90.0f; along < sweep && n < 5; along += 90.0f) {
        points[n++] = SquareEdge(start + dir * along);
    }
    points[n++] = SquareEdge(start + dir * sweep);

    auto vertex = [&](Vec2 p) {
        // Maps [-1, 1] to a fraction in [0, 1], applied alike to the rect and the uv rect; the
        // centre (0, 0) becomes (0.5, 0.5) of both.
        const Vec2 f{(p.x + 1.0f) * 0.5f, (p.y + 1.0f) * 0.5f};
        return mesh.AddVertex({rect.x + f.x * rect.width, rect.y + f.y * rect.height}, color,
                              {uv.x + f.x * uv.width, uv.y + f.y * uv.height});
    };
    const int centre = vertex({0.0f, 0.0f});
    int prev = vertex(points[0]);
    for (int i = 1; i < n; ++i) {
        const int next = vertex(points[i]);
        // Counter-clockwise triangles either way.
        if (clockwise) {
            mesh.AddTriangle(centre, next, prev);
        } else {
            mesh.AddTriangle(centre, prev, next);
        }
        prev = next;
    }
}

}  // namespace ImageGeometry

// A new setting that shapes the mesh has to be added to Built and copied here, or edits to the
// field go unnoticed. The border is copied by value because it can be edited on a sprite whose
// address stays the same.
Image::Built Image::SettingsNow() const {
    Built b;
    b.sprite = sprite.get();
    if (b.sprite) b.border = b.sprite->border;
    b.type = type;
    b.preserveAspect = preserveAspect;
    b.fillCenter = fillCenter;
    b.fillMethod = fillMethod;
    b.fillOrigin = fillOrigin;
    b.fillClockwise = fillClockwise;
    b.fillAmount = fillAmount;
    b.pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
    return b;
}

bool Image::DetectChanges() {
    const Built now = SettingsNow();
    if (now == built_) return false;
    // Only these feed the preferred sizes; a change of fill or aspect needs a new mesh but no
    // layout pass. built_ is left alone here, as OnPopulateMesh replaces it when the mesh is
    // really rebuilt.
    if (now.sprite != built_.sprite || now.type != built_.type || now.border != built_.border ||
        now.pixelsPerUnitMultiplier != built_.pixelsPerUnitMultiplier) {
        SetLayoutDirty();
    }
    return true;
}

const Texture* Image::mainTexture() const {
    return sprite ? sprite->texture().get() : nullptr;
}

void Image::OnPopulateMesh(UiMeshBuilder& mesh) {
    built_ = SettingsNow();
    const RectTransform& rt = rectTransform();
    const Rect rect = rt.rect();
    const Color32 c = Color32::From(color);
    const Sprite* s = sprite.get();
    const Rect uv = s ? s->uvRect() : Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // A sprite rect without height gives 0, which FitAspect answers with the whole rect.
    const float aspect = s && s->rect().height > 0.0f ? s->rect().width / s->rect().height : 0.0f;
    const Rect fitted =
        preserveAspect && s ? ImageGeometry::FitAspect(rect, aspect, rt.pivot()) : rect;

    switch (type) {
        case Type::Sliced: {
            const SpriteBorder px = s ? s->border : SpriteBorder{};
            if (s && px != SpriteBorder{}) {
                const float mult = pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f;
                // Only the local borders are divided by the multiplier and shrunk to fit; the uv
                // borders come from the unscaled pixels. With an 8 pixel border, a multiplier of 2
                // and a texture 64 wide, the corner is 4 units wide but still shows 0.125 of the
                // texture, so it is scaled and not cropped.
                const SpriteBorder local = ImageGeometry::AdjustBorders(
                    {px.left / mult, px.bottom / mult, px.right / mult, px.top / mult}, rect);
                const float tw = static_cast<float>(s->texture()->width());
                const float th = static_cast<float>(s->texture()->height());
                const SpriteBorder uvBorder{px.left / tw, px.bottom / th, px.right / tw,
                                            px.top / th};
                ImageGeometry::AddSliced(mesh, rect, uv, local, uvBorder, c, fillCenter);
                return;
            }
            mesh.AddRect(rect, c, uv);
            return;
        }
        case Type::Filled:
            ImageGeometry::AddFilled(mesh, fitted, uv, c, fillMethod, fillOrigin, fillClockwise,
                                     fillAmount);
            return;
        case Type::Simple:
            break;
    }
    mesh.AddRect(fitted, c, uv);
}

float Image::preferredWidth() const {
    const Sprite* s = sprite.get();
    if (!s) return 0.0f;
    // A multiplier that is not positive counts as 1, as in OnPopulateMesh, so layout and drawing
    // agree on the border size.
    const float mult = pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f;
    if (type == Type::Sliced) return (s->border.left + s->border.right) / mult;
    return s->rect().width;
}

float Image::preferredHeight() const {
    const Sprite* s = sprite.get();
    if (!s) return 0.0f;
    const float mult = pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f;
    if (type == Type::Sliced) return (s->border.bottom + s->border.top) / mult;
    return s->rect().height;
}

void Image::SetNativeSize() {
    const Sprite* s = sprite.get();
    if (!s) return;
    // Pixels become local units one to one; pixelsPerUnitMultiplier plays no part.
    rectTransform().SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s->rect().width);
    rectTransform().SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s->rect().height);
    SetAllDirty();
}

}  // namespace kiln
