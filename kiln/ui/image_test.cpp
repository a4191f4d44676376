/*
 * Checks the image geometry first as plain functions on an empty mesh builder, then through an
 * Image on a canvas. The geometry tests compare vertex counts, bounds, texture coordinates and the
 * summed triangle area, which together show gaps, overlaps and wrong winding. The last test edits
 * one image step by step and calls mesh() after each edit, so its later expectations depend on the
 * settings left by the earlier ones.
 */
#include "kiln/ui/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "kiln/ui/testing/canvas_test_fixture.h"

namespace kiln {
namespace {

// Half the cross product of two edges, positive when the corners run counter-clockwise. t is the
// position of the triangle's first index, not the triangle's number, so callers step by 3.
float SignedArea(const UiMeshBuilder& m, std::size_t t) {
    const auto& v = m.vertices();
    const auto& i = m.indices();
    const Vec2 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Total area of the triangles; every one must wind counter-clockwise.
float Area(const UiMeshBuilder& m) {
    float sum = 0.0f;
    for (std::size_t t = 0; t + 2 < m.indices().size(); t += 3) {
        // The small tolerance lets triangles of no area through despite rounding. Adding signed
        // areas means a reversed triangle also lowers the total.
        const float a = SignedArea(m, t);
        EXPECT_GE(a, -1e-4f) << "triangle " << t / 3 << " winds clockwise";
        sum += a;
    }
    return sum;
}

// Covers all vertices, whether or not a triangle uses them. An empty mesh gives a rect of negative
// size, so check the vertex count first where a mesh may be empty.
Rect Bounds(const UiMeshBuilder& m) {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const UiVertex& v : m.vertices()) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST(ImageGeometryTest, SlicedKeepsCornersAndStretchesTheRest) {
    UiMeshBuilder m;
    const Rect rect{0, 0, 100, 50};
    // The borders are listed left, bottom, right, top. The cuts across are therefore at 10 and 100
    // - 20 = 80, and the cuts upwards at 5 and 50 - 15 = 35.
    ImageGeometry::AddSliced(m, rect, {0, 0, 1, 1}, {10, 5, 20, 15}, {0.25f, 0.125f, 0.25f, 0.375f},
                             {}, true);
    ASSERT_EQ(m.vertexCount(), 9 * 4);
    // Sets reduce the 36 vertices to the distinct cut lines. The uv borders are binary fractions,
    // so 1 - 0.25 and 1 - 0.375 are exact and can be compared for equality.
    std::set<float> xs, ys, us, vs;
    for (const UiVertex& v : m.vertices()) {
        xs.insert(v.position.x);
        ys.insert(v.position.y);
        us.insert(v.uv.x);
        vs.insert(v.uv.y);
    }
    EXPECT_EQ(xs, (std::set<float>{0, 10, 80, 100}));
    EXPECT_EQ(ys, (std::set<float>{0, 5, 35, 50}));
    EXPECT_EQ(us, (std::set<float>{0, 0.25f, 0.75f, 1}));
    EXPECT_EQ(vs, (std::set<float>{0, 0.125f, 0.625f, 1}));
    EXPECT_FLOAT_EQ(Area(m), 5000.0f);

    // Without the centre: eight patches, the middle left open.
    m.Clear();
    ImageGeometry::AddSliced(m, rect, {0, 0, 1, 1}, {10, 5, 20, 15}, {0.25f, 0.125f, 0.25f, 0.375f},
                             {}, false);
    EXPECT_EQ(m.vertexCount(), 8 * 4);
    // The open middle runs from 10 to 80 and from 5 to 35, which is 70 x 30.
    EXPECT_FLOAT_EQ(Area(m), 5000.0f - 70.0f * 30.0f);
}

TEST(ImageGeometryTest, BordersShrinkInProportionWhenTheRectIsTooSmall) {
    // Left and right add up to 40 in a width of 20, so both are halved; each axis is handled
    // separately, so bottom and top keep their size.
    const SpriteBorder b = ImageGeometry::AdjustBorders({10, 30, 30, 10}, {0, 0, 20, 100});
    EXPECT_FLOAT_EQ(b.left, 5.0f);
    EXPECT_FLOAT_EQ(b.right, 15.0f);
    EXPECT_FLOAT_EQ(b.bottom, 30.0f);  // 40 fits in 100
    EXPECT_FLOAT_EQ(b.top, 10.0f);
    // The middle column then has no width and is left out.
    UiMeshBuilder m;
    // Both vertical cuts fall at x = 5 (0 + 5 and 20 - 15), leaving two columns of three patches
    // that still cover the whole 20 x 100.
    ImageGeometry::AddSliced(m, {0, 0, 20, 100}, {0, 0, 1, 1}, b, {0.1f, 0.1f, 0.1f, 0.1f}, {},
                             true);
    EXPECT_EQ(m.vertexCount(), 6 * 4);
    EXPECT_FLOAT_EQ(Area(m), 2000.0f);
}

TEST(ImageGeometryTest, LinearFillsCutTheRectAndItsTextureTogether) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect rect;
        Rect uv;
    };
    using F = Image::FillMethod;
    // Rect (0, 0, 200, 100), uv (0.5, 0, 0.5, 1).
    const Case cases[] = {
        {F::Horizontal, 0, 0.25f, {0, 0, 50, 100}, {0.5f, 0, 0.125f, 1}},
        {F::Horizontal, 1, 0.25f, {150, 0, 50, 100}, {0.875f, 0, 0.125f, 1}},
        {F::Vertical, 0, 0.4f, {0, 0, 200, 40}, {0.5f, 0, 0.5f, 0.4f}},
        {F::Vertical, 1, 0.4f, {0, 60, 200, 40}, {0.5f, 0.6f, 0.5f, 0.4f}},
        {F::Horizontal, 0, 1.5f, {0, 0, 200, 100}, {0.5f, 0, 0.5f, 1}},  // clamped
    };
    // Each result is a single quad from AddRect, whose vertex 0 is the bottom-left corner and
    // vertex 2 the top-right, so these two give the whole uv rect. The uv rect starts at 0.5 to
    // show that the cut is made within the sprite's part of the texture: a quarter from the right
    // begins at 1 - 0.125 = 0.875.
    for (const Case& c : cases) {
        UiMeshBuilder m;
        ImageGeometry::AddFilled(m, {0, 0, 200, 100}, {0.5f, 0, 0.5f, 1}, {}, c.method, c.origin,
                                 true, c.amount);
        ASSERT_EQ(m.vertexCount(), 4);
        const auto& v = m.vertices();
        EXPECT_EQ(Bounds(m), c.rect) << int(c.method) << "/" << c.origin;
        EXPECT_NEAR(v[0].uv.x, c.uv.xMin(), 1e-6f);
        EXPECT_NEAR(v[0].uv.y, c.uv.yMin(), 1e-6f);
        EXPECT_NEAR(v[2].uv.x, c.uv.xMax(), 1e-6f);
        EXPECT_NEAR(v[2].uv.y, c.uv.yMax(), 1e-6f);
    }
    UiMeshBuilder empty;
    // An amount of 0 adds no vertices at all, rather than a quad without width.
    ImageGeometry::AddFilled(empty, {0, 0, 200, 100}, {0, 0, 1, 1}, {}, F::Vertical, 0, true, 0.0f);
    EXPECT_EQ(empty.vertexCount(), 0);
}

TEST(ImageGeometryTest, RadialFillSweepsFromItsOriginAroundTheCentre) {
    struct Case {
        int origin;  // bottom, right, top, left
        bool clockwise;
        float amount;
        float areaFraction;
        Rect bounds;  // of the filled part, in a 200 x 100 rect at the origin
    };
    // The first case starts at the bottom middle (100, 0), passes the corner (0, 0) and ends at
    // (0, 50): two triangles of 2500, a quarter of 20000. The last has an amount of 1 and so takes
    // the plain quad instead of the fan.
    const Case cases[] = {
        {0, true, 0.25f, 0.25f, {0, 0, 100, 50}},        // bottom, clockwise to the left
        {0, false, 0.25f, 0.25f, {100, 0, 100, 50}},     // bottom, anticlockwise to the right
        {2, false, 0.5f, 0.5f, {0, 0, 100, 100}},        // top round the left to the bottom
        {1, false, 0.125f, 0.125f, {100, 50, 100, 50}},  // right up to the top-right corner
        {3, true, 0.75f, 0.75f, {0, 0, 200, 100}},      {0, true, 1.0f, 1.0f, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        UiMeshBuilder m;
        ImageGeometry::AddFilled(m, {0, 0, 200, 100}, {0, 0, 1, 1}, {},
                                 Image::FillMethod::Radial360, c.origin, c.clockwise, c.amount);
        // The area equals the amount only for whole eighths, where every triangle spans from the
        // middle of a side to a corner. Other angles cut unequal areas, so a new case needs its
        // own areaFraction.
        EXPECT_NEAR(Area(m), c.areaFraction * 20000.0f, 0.5f) << c.origin << " " << c.amount;
        const Rect b = Bounds(m);
        EXPECT_NEAR(b.x, c.bounds.x, 1e-3f) << c.origin << " " << c.amount;
        EXPECT_NEAR(b.y, c.bounds.y, 1e-3f) << c.origin << " " << c.amount;
        EXPECT_NEAR(b.width, c.bounds.width, 1e-3f) << c.origin << " " << c.amount;
        EXPECT_NEAR(b.height, c.bounds.height, 1e-3f) << c.origin << " " << c.amount;
        // Texture coordinates follow the positions.
        for (const UiVertex& v : m.vertices()) {
            // The rect starts at the origin and the uv rect is the full unit square, so dividing
            // by the rect's size gives the expected coordinate for every vertex, the centre
            // included.
            EXPECT_NEAR(v.uv.x, v.position.x / 200.0f, 1e-5f);
            EXPECT_NEAR(v.uv.y, v.position.y / 100.0f, 1e-5f);
        }
    }
    // A sixteenth from the bottom, clockwise: a thin wedge to the lower left.
    UiMeshBuilder m;
    // The sweep is 22.5 degrees and ends before the first corner at 45, so the fan is a single
    // triangle. Its end point lies on the bottom edge, tan 22.5 degrees of the half width to the
    // left of the middle, at about x = 58.6.
    ImageGeometry::AddFilled(m, {0, 0, 200, 100}, {0, 0, 1, 1}, {}, Image::FillMethod::Radial360, 0,
                             true, 1.0f / 16.0f);
    const Rect b = Bounds(m);
    EXPECT_NEAR(b.xMax(), 100.0f, 1e-3f);
    EXPECT_NEAR(b.yMin(), 0.0f, 1e-3f);
    EXPECT_NEAR(b.x, 100.0f - 100.0f * 0.41421356f, 1e-2f);  // tan 22.5 degrees
}

using ImageTest = testing::UiTest;

TEST_F(ImageTest, MeshFollowsTypeSpriteAndAspect) {
    auto texture = Texture::Create(64, 32);
    auto sprite = Sprite::Create(texture, Rect{0, 0, 40, 20});
    sprite->border = {8, 4, 8, 4};
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Image", canvas->transform(), {0, 0, 100, 100});
    // A centred pivot puts the local origin in the middle, so the 100 x 100 rect runs from -50 to
    // 50 in the expectations below.
    rt->SetPivot({0.5f, 0.5f});
    auto* image = rt->gameObject().AddComponent<Image>();
    image->color = {1, 0, 0, 0.5f};

    // No sprite: the rect in the colour, nothing sampled.
    EXPECT_EQ(image->mesh().vertexCount(), 4);
    EXPECT_EQ(Bounds(image->mesh()), (Rect{-50, -50, 100, 100}));
    EXPECT_EQ(image->mesh().vertices()[0].color, (Color32{255, 0, 0, 128}));
    EXPECT_EQ(image->mainTexture(), nullptr);
    EXPECT_FLOAT_EQ(image->preferredWidth(), 0.0f);

    image->SetSprite(sprite);
    EXPECT_EQ(image->mainTexture(), texture.get());
    EXPECT_FLOAT_EQ(image->preferredWidth(), 40.0f);
    EXPECT_FLOAT_EQ(image->preferredHeight(), 20.0f);
    // The sprite is 40 x 20, an aspect of 2, so the width of 100 allows a height of 50, centred by
    // the pivot from -25 to 25.
    image->preserveAspect = true;  // a field edit is noticed too
    EXPECT_EQ(Bounds(image->mesh()), (Rect{-50, -25, 100, 50}));
    // The sprite covers only 40 of the texture's 64 pixels across, so its right edge samples at
    // 0.625 and not at 1.
    EXPECT_NEAR(image->mesh().vertices()[2].uv.x, 40.0f / 64.0f, 1e-6f);

    image->type = Image::Type::Sliced;
    EXPECT_EQ(image->mesh().vertexCount(), 36);
    EXPECT_EQ(Bounds(image->mesh()), (Rect{-50, -50, 100, 100}));  // sliced ignores the aspect
    // Sliced reports its borders, 8 + 8, instead of the sprite's width of 40.
    EXPECT_FLOAT_EQ(image->preferredWidth(), 16.0f);
    image->pixelsPerUnitMultiplier = 2.0f;  // borders of half the size
    // The 8 pixel borders are now 4 units wide, which moves the inner cuts to -50 + 4 and 50 - 4.
    std::set<float> xs;
    for (const UiVertex& v : image->mesh().vertices()) xs.insert(v.position.x);
    EXPECT_EQ(xs, (std::set<float>{-50, -46, 46, 50}));

    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->SetFillAmount(0.5f);
    // preserveAspect is still on, so the fill takes the left half of the fitted 100 x 50 rect and
    // not of the full one.
    EXPECT_EQ(Bounds(image->mesh()), (Rect{-50, -25, 50, 50}));
}

}  // namespace
}  // namespace kiln
