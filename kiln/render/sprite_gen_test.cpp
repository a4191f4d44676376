/*
 * Draws small descriptions and compares the resulting texels, rects and error texts with expected
 * values. Single shapes go through DrawShapes, often wrapped by OneShape, while whole descriptions
 * go through GenerateSpriteAtlas, whose texture, sheet and table are then read. The order of calls
 * matters where painting is deferred: a sprite has to be cut out before the first pixel read,
 * because that read paints the atlas. The mask test feeds a drawn circle to BuildMaskTexelRects
 * and checks the returned rects texel by texel.
 */
#include "kiln/render/sprite_gen.h"

#include <gtest/gtest.h>

#include "kiln/render/mask_geometry.h"

namespace kiln {
namespace {

// The default of 20 by 20 leaves a clear margin around the shapes that use it, so their whole edge
// lies inside the texture.
nlohmann::json OneShape(const nlohmann::json& shape, int w = 20, int h = 20) {
    return {{"size", {w, h}}, {"shapes", nlohmann::json::array({shape})}};
}

TEST(SpriteGenTest, ShapesCoverTheirInsideAndAntiAliasTheirEdge) {
    struct Case {
        nlohmann::json shape;
        int inX, inY;    // fully covered
        int outX, outY;  // not covered
    };
    // The clear probes lie more than half a pixel beyond the edge, where coverage must be zero.
    // For the box, pixel (2, 4) has its centre at (2.5, 4.5) and the rounded corner turns about
    // (5, 7): the distance of about 3.54 is 0.54 more than the radius. For the wide stroke on the
    // circle, the band reaches 4 past radius 2, to 6, so (14, 10) at about 4.5 is ink and (17, 10)
    // at about 7.5 is clear.
    const Case cases[] = {
        {{{"type", "circle"}, {"center", {10, 10}}, {"radius", 6}, {"fill", "#ff0000"}},
         10,
         10,
         1,
         1},
        // A wedge from 45 to 315 degrees: its mouth opens to the right.
        {{{"type", "wedge"},
          {"center", {10, 10}},
          {"radius", 8},
          {"from", 45},
          {"to", 315},
          {"fill", "#ff0000"}},
         5,
         10,
         15,
         10},
        {{{"type", "box"}, {"rect", {2, 4, 16, 8}}, {"radius", 3}, {"fill", "#ff0000"}},
         10,
         5,
         2,
         4},
        {{{"type", "polygon"}, {"points", {{2, 2}, {18, 2}, {2, 18}}}, {"fill", "#ff0000"}},
         4,
         4,
         15,
         15},
        // An outline alone: its edge is ink, its middle is not.
        {{{"type", "circle"},
          {"center", {10.5, 10.5}},
          {"radius", 7},
          {"stroke", {{"width", 2}, {"color", "#ff0000"}}}},
         17,
         10,
         10,
         10},
        // Strokes wider than the shapes reach well beyond the shapes' bounds.
        {{{"type", "circle"},
          {"center", {10, 10}},
          {"radius", 2},
          {"stroke", {{"width", 8}, {"color", "#ff0000"}}}},
         14,
         10,
         17,
         10},
        {{{"type", "polygon"},
          {"points", {{8, 8}, {12, 8}, {8, 12}}},
          {"stroke", {{"width", 8}, {"color", "#ff0000"}}}},
         14,
         8,
         19,
         19},
    };
    for (const Case& c : cases) {
        auto drawn = DrawShapes(OneShape(c.shape));
        // Stops the test on failure, since the next line dereferences the result.
        ASSERT_TRUE(drawn) << drawn.error().Describe();
        const std::shared_ptr<Texture>& t = *drawn;
        // Full coverage must give the exact colour, with no rounding loss. Outside, alpha alone is
        // compared, so the colour stored under a clear pixel does not matter.
        EXPECT_EQ(t->GetPixel32(c.inX, c.inY), (Color32{255, 0, 0, 255})) << c.shape.dump();
        EXPECT_EQ(t->GetPixel32(c.outX, c.outY).a, 0) << c.shape.dump();
        // Straight edges on whole coordinates give no partial texels, so the box gets its partial
        // ones from its rounded corners.
        int partial = 0;
        for (const Color32& p : t->GetPixels32()) partial += (p.a > 0 && p.a < 255) ? 1 : 0;
        EXPECT_GT(partial, 0) << "no anti-aliased edge: " << c.shape.dump();
    }
}

// The ramp runs from 0.5 to 10.5, the centres of the first and last of the 11 pixels, so both end
// pixels hit a stop exactly.
TEST(SpriteGenTest, GradientsRunBetweenTheirStopsAndShapesPaintInOrder) {
    auto drawn = DrawShapes({{"size", {11, 1}},
                             {"shapes",
                              {{{"type", "box"},
                                {"rect", {0, 0, 11, 1}},
                                {"fill",
                                 {{"linear",
                                   {{"from", {0.5, 0}},
                                    {"to", {10.5, 0}},
                                    {"stops", {{0, "#000000"}, {1, "#ffffff"}}}}}}}},
                               {{"type", "box"}, {"rect", {0, 0, 1, 1}}, {"fill", "#00ff0080"}}}}});
    ASSERT_TRUE(drawn) << drawn.error().Describe();
    const std::shared_ptr<Texture>& t = *drawn;
    EXPECT_EQ(t->GetPixel32(10, 0), (Color32{255, 255, 255, 255}));
    // The centre 5.5 is half way along the ramp, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(t->GetPixel32(5, 0), (Color32{128, 128, 128, 255}));
    // The alpha 0x80 is 128 of 255, which scales green from 255 to 128, and the opaque base keeps
    // alpha at 255. Painted in the other order, the opaque black would hide the green.
    EXPECT_EQ(t->GetPixel32(0, 0), (Color32{0, 128, 0, 255}));  // half green over black
}

TEST(SpriteGenTest, BadDescriptionsNameWhatIsWrong) {
    struct Case {
        nlohmann::json description;
        const char* mentions;
    };
    // Valid by itself, so the cases that use it are refused for what surrounds it.
    const nlohmann::json good = {
        {"type", "circle"}, {"center", {4, 4}}, {"radius", 3}, {"fill", "#ffffff"}};
    // Puts one shape into an otherwise valid 8 by 8 sprite, so the shape is what the error has to
    // be about.
    auto sprite = [&](nlohmann::json shape) {
        return nlohmann::json{
            {"name", "a"}, {"sprites", {{{"name", "s"}, {"size", {8, 8}}, {"shapes", {shape}}}}}};
    };
    nlohmann::json manyPoints = nlohmann::json::array();
    // The work counts as 2048 * 2048 * 40 = 167772160 pixels, over the limit of 2^27 = 134217728;
    // 32 points would just fit. The points stay inside the sprite, as x reaches 1950 and y 1443.
    for (int i = 0; i < 40; ++i) manyPoints.push_back({i * 50, (i * 37) % 2048});
    // Size is tried at both ends, 0 and 99999. Two sprites may not share a name, since a sheet is
    // searched by name.
    const Case cases[] = {
        {sprite({{"type", "blob"}}), "unknown shape"},
        {sprite({{"type", "circle"}, {"center", {4, 4}}, {"radius", 3}}), "fill"},
        {sprite({{"type", "circle"}, {"center", {4, 4}}, {"radius", 3}, {"fill", "#12345"}}),
         "colour"},
        {sprite({{"type", "polygon"}, {"points", {{0, 0}, {1, 1}}}, {"fill", "#ffffff"}}),
         "points"},
        {{{"name", "a"}, {"sprites", {{{"name", "s"}, {"size", {0, 8}}, {"shapes", {good}}}}}},
         "size"},
        {{{"name", "a"}, {"sprites", {{{"name", "s"}, {"size", {99999, 8}}, {"shapes", {good}}}}}},
         "size"},
        {{{"name", "../up"}, {"sprites", nlohmann::json::array()}}, "name"},
        {{{"name", "a"},
          {"sprites",
           {{{"name", "s"}, {"size", {8, 8}}, {"shapes", {good}}},
            {{"name", "s"}, {"size", {8, 8}}, {"shapes", {good}}}}}},
         "second sprite"},
        // One polygon of 40 points over the largest sprite is refused before
        // a pixel of it is painted.
        {{{"name", "a"},
          {"sprites",
           {{{"name", "s"},
             {"size", {2048, 2048}},
             {"shapes", {{{"type", "polygon"}, {"points", manyPoints}, {"fill", "#ffffff"}}}}}}}},
         "too much work"},
    };
    for (const Case& c : cases) {
        auto atlas = GenerateSpriteAtlas(c.description);
        ASSERT_FALSE(atlas) << c.description.dump();
        const std::string error = atlas.error().Describe();
        // Matching a word of the message, and not just the failure, helps to catch a description
        // refused for another reason.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(SpriteGenTest, AtlasPacksWithoutOverlapAndItsTableReadsBack) {
    // The widths run from 10 to 43 and add up to 318, so an atlas at most 96 wide needs four
    // shelves or more.
    nlohmann::json sprites = nlohmann::json::array();
    for (int i = 0; i < 12; ++i) {
        // The 50 by 50 box covers each of these sprites whole, as none is larger than 43 by 30.
        sprites.push_back(
            {{"name", "s" + std::to_string(i)},
             {"size", {10 + i * 3, 30 - i}},
             {"pivot", {0.5, 0}},
             {"ppu", 10},
             {"shapes", {{{"type", "box"}, {"rect", {0, 0, 50, 50}}, {"fill", "#ffffff"}}}}});
    }
    auto generated = GenerateSpriteAtlas(
        {{"name", "t"}, {"padding", 2}, {"maxWidth", 96}, {"sprites", sprites}});
    ASSERT_TRUE(generated) << generated.error().Describe();
    const std::unique_ptr<GeneratedAtlas>& atlas = *generated;
    EXPECT_LE(atlas->texture->width(), 96);
    // A wrong count stops the test here, because the loop below takes entry i to be the i-th
    // sprite described.
    ASSERT_EQ(atlas->sheet->sprites.size(), 12u);
    const auto& list = atlas->sheet->sprites;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Rect a = list[i]->rect();
        // This also holds the sheet to the description's order, wherever the packer placed the
        // sprites.
        EXPECT_EQ(a.width, 10 + 3 * static_cast<float>(i));
        // Every texel of a sprite is its own white box.
        EXPECT_EQ(atlas->texture->GetPixel32(static_cast<int>(a.x), static_cast<int>(a.y)).a, 255);
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            const Rect b = list[j]->rect();
            // A gap along one axis is enough, and it must include the padding: a sprite ending at
            // x = 10 is apart from one starting at 12, but from one starting at 11 only if they
            // are apart in y.
            const bool apart = a.xMax() + 2 <= b.x || b.xMax() + 2 <= a.x || a.yMax() + 2 <= b.y ||
                               b.yMax() + 2 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    EXPECT_EQ(atlas->sheet->Find("s3")->pivot(), (Vec2{0.5f, 0}));
    EXPECT_EQ(atlas->table["texture"], "t.png");
    // The reader gets the texture already in memory, so no image file is needed to show that rects
    // survive the trip through the table.
    auto again = ReadSpriteTable(atlas->table, atlas->texture);
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)->Find("s11")->rect(), atlas->sheet->Find("s11")->rect());
}

TEST(SpriteGenTest, AnAtlasIsPaintedAtItsFirstReadWithEachSpriteAsDrawnAlone) {
    const nlohmann::json sprites = {
        {{"name", "mouth"},
         {"size", {17, 15}},
         {"shapes",
          {{{"type", "wedge"},
            {"center", {8, 7}},
            {"radius", 7},
            {"from", 200},
            {"to", 100},
            {"fill", "#ffd23f"},
            {"stroke", {{"width", 1.5}, {"color", "#80400080"}}}}}}},
        {{"name", "arrow"},
         {"size", {12, 20}},
         {"shapes",
          {{{"type", "polygon"},
            {"points", {{1, 1}, {11, 10}, {1, 19}}},
            {"fill",
             {{"linear",
               {{"from", {0, 0}},
                {"to", {12, 20}},
                {"stops", {{0, "#203080"}, {1, "#4060ff"}}}}}}}},
           {{"type", "box"}, {"rect", {0, 0, 12, 4}}, {"radius", 2}, {"fill", "#ff000080"}}}}}};
    // Without padding the packed sprites may touch, so paint running over a sprite's border could
    // show up in its neighbour.
    auto generated = GenerateSpriteAtlas({{"name", "pair"}, {"padding", 0}, {"sprites", sprites}});
    ASSERT_TRUE(generated) << generated.error().Describe();
    const GeneratedAtlas& atlas = **generated;
    // Checking and packing the description must not paint anything yet.
    EXPECT_FALSE(atlas.texture->painted());
    // A sprite cut out of the atlas before it is painted leaves it unpainted.
    const std::shared_ptr<Texture> cut = CutOutSprite(*atlas.sheet->Find("arrow"), "cut");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->name(), "cut");
    EXPECT_FALSE(atlas.texture->painted());
    for (const auto& description : sprites) {
        // Drawn alone, the sprite starts at (0, 0) of its own texture, which makes it the
        // reference for the copy at an offset in the atlas.
        auto alone = DrawShapes(description);
        ASSERT_TRUE(alone) << alone.error().Describe();
        const std::string name = description["name"].get<std::string>();
        const Rect r = atlas.sheet->Find(name)->rect();
        for (int y = 0; y < (*alone)->height(); ++y) {
            for (int x = 0; x < (*alone)->width(); ++x) {
                // The first of these reads paints the atlas. The cut-out was made earlier, so its
                // agreement below shows that both ways of painting give the same texels.
                const Color32 inAtlas =
                    atlas.texture->GetPixel32(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y);
                ASSERT_EQ(inAtlas, (*alone)->GetPixel32(x, y)) << name << " at " << x << ", " << y;
                if (name == "arrow") {
                    ASSERT_EQ(inAtlas, cut->GetPixel32(x, y)) << x << ", " << y;
                }
            }
        }
    }
    // Once the atlas is painted a cut-out copies it.
    EXPECT_EQ(CutOutSprite(*atlas.sheet->Find("arrow"), "again")->GetPixels32()[5],
              cut->GetPixels32()[5]);
}

TEST(MaskGeometryTest, TexelRectsPartitionTheRegionByCutoff) {
    auto drawn = DrawShapes(
        OneShape({{"type", "circle"}, {"center", {10, 10}}, {"radius", 7}, {"fill", "#ffffff"}}));
    ASSERT_TRUE(drawn);
    const std::shared_ptr<Texture>& t = *drawn;
    // The ends are the edge cases: at 0 each texel is inside and the outside list must cover
    // nothing, while at 1 alpha has to be 255. At 0.5 the threshold is 127.5, so 128 is inside and
    // 127 outside.
    for (float cutoff : {0.0f, 0.2f, 0.5f, 1.0f}) {
        const MaskTexelRects rects = BuildMaskTexelRects(*t, {0, 0, 20, 20}, cutoff);
        std::vector<int> hits(400, 0);
        auto mark = [&](const std::vector<IntRect>& list, bool inside) {
            for (const IntRect& r : list) {
                for (int y = r.y; y < r.yMax(); ++y) {
                    for (int x = r.x; x < r.xMax(); ++x) {
                        // Row times width plus column: texel (3, 2) is counted at 2 * 20 + 3 = 43.
                        ++hits[static_cast<std::size_t>(y * 20 + x)];
                        EXPECT_EQ(t->GetPixel32(x, y).a >= cutoff * 255.0f, inside)
                            << x << "," << y;
                    }
                }
            }
        };
        mark(rects.inside, true);
        mark(rects.outside, false);
        // A gap leaves a counter at 0 and an overlap raises it to 2, and either brings the number
        // of ones below 400.
        EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), 400) << cutoff;
        // Rows of equal runs merge: far fewer rects than rows of runs.
        EXPECT_LT(rects.inside.size() + rects.outside.size(), 60u);
    }
}

}  // namespace
}  // namespace kiln
