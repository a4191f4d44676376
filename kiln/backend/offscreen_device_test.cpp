/*
 * Draws small scenes through the device and compares the pixels with worked-out values or text
 * pictures. The fixture holds one device and one draw list: a test begins a frame without masks,
 * draws, then inspects the target. The mask fixture adds a checkered shape, which has to be
 * installed after the frame begins because BeginFrame drops earlier masks. Further tests hold both
 * rasteriser paths to the same expected values, compare clipped geometry with per-pixel masking,
 * and check stretched and skipped frames through ReadPixels.
 */
#include "kiln/backend/offscreen_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kiln/render/draw_list.h"
#include "kiln/render/mask_geometry.h"

namespace kiln::backend {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

class OffscreenDeviceTest : public ::testing::Test {
protected:
    // Present size equals target size here, so ReadPixels copies without stretching; tests that
    // need scaling fill in a FrameSetup themselves.
    void Begin(int w, int h, Color clear = Color::Black()) {
        FrameSetup f;
        f.width = f.presentWidth = w;
        f.height = f.presentHeight = h;
        f.clearColor = clear;
        device_.BeginFrame(f);
        device_.SetMasks({});
    }
    // The corners go round from the lower left, with x changing first, which meets TryQuad's
    // alignment checks. Clearing the list first means each call draws this one quad only.
    void Quad(float x0, float y0, float x1, float y1, Color32 c, const Texture* tex = nullptr,
              Rect uv = {0, 0, 1, 1}) {
        list_.Clear();
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        list_.AddQuad(tex, 0, corners, uv, c);
        DrawBatch b;
        b.texture = tex;
        b.vertices = list_.vertices();
        b.indices = list_.indices();
        device_.Draw(b);
    }
    // Pixels equal to `c`, as a picture: '#' for c, '.' otherwise, top row first.
    std::string Picture(Color32 c) const {
        const Texture& t = device_.target();
        std::string out;
        // Row 0 is the bottom of the target, so rows are visited from the last one down to print
        // the picture upright.
        for (int y = t.height() - 1; y >= 0; --y) {
            for (int x = 0; x < t.width(); ++x) out += t.GetPixel32(x, y) == c ? '#' : '.';
            out += '\n';
        }
        return out;
    }

    OffscreenRenderDevice device_;
    DrawList list_;
};

// All four sides pass exactly through pixel centres. Columns 1 and 4 have centres at 1.5 and 4.5:
// the left one is drawn and the right one is not, and rows 0 and 2 behave likewise.
TEST_F(OffscreenDeviceTest, QuadCoversPixelCentresHalfOpen) {
    Begin(6, 4);
    Quad(1.5f, 0.5f, 4.5f, 2.5f, kRed);  // centres 1.5..3.5 wide, 0.5..1.5 high
    EXPECT_EQ(Picture(kRed),
              "......\n"
              "......\n"
              ".###..\n"
              ".###..\n");
}

TEST_F(OffscreenDeviceTest, TrianglesSharingEdgesBlendEachPixelOnce) {
    Begin(32, 32);
    // A fan of eight triangles around a centre, translucent: any pixel drawn
    // twice would come out brighter than the rest.
    std::vector<DrawVertex> v{{{16.3f, 15.7f}, {255, 0, 0, 128}, {}}};
    for (int i = 0; i < 8; ++i) {
        // Steps of an eighth of a turn; the 0.1 offset and the fractional centre keep the spokes
        // from lining up with the pixel grid.
        const float a = static_cast<float>(i) * 0.785398f + 0.1f;
        v.push_back(
            {{16.3f + 13.1f * std::cos(a), 15.7f + 12.7f * std::sin(a)}, {255, 0, 0, 128}, {}});
    }
    std::vector<int> idx;
    for (int i = 0; i < 8; ++i) {
        // The modulo closes the fan: the last triangle uses vertices 0, 8 and 1. The first six
        // indices, 0 1 2 0 2 3, match the quad pattern, so this also relies on TryQuad declining
        // vertices that are not axis-aligned.
        idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % 8});
    }
    DrawBatch b;
    b.vertices = v;
    b.indices = idx;
    device_.Draw(b);
    int once = 0;
    for (const Color32& p : device_.target().GetPixels32()) {
        // Red at alpha 128 over black gives 128 once; a second pass would give (32640 + 16256 +
        // 127) / 255 = 192.
        EXPECT_TRUE(p == kBlack || p == (Color32{128, 0, 0, 255})) << int(p.r);
        once += p.r == 128;
    }
    // The fan's area is about 470 pixels, so this catches a result that is mostly empty, which the
    // loop above would accept.
    EXPECT_GT(once, 400);
}

TEST_F(OffscreenDeviceTest, SamplingFollowsTheFilterModeOnBothPaths) {
    auto tex = Texture::Create(2, 1);
    tex->SetPixel32(0, 0, {0, 0, 0, 255});
    tex->SetPixel32(1, 0, {255, 255, 255, 255});
    struct Case {
        FilterMode filter;
        std::uint8_t expected[4];
    };
    // The four centres fall at u = 0.125, 0.375, 0.625 and 0.875. Bilinear weights for the white
    // texel are 0, 64, 192 and 256 of 256, and 255 * 192 / 256 rounds to 191; the outer pixels
    // repeat the end texel.
    const Case cases[] = {{FilterMode::Point, {0, 0, 255, 255}},
                          {FilterMode::Bilinear, {0, 64, 191, 255}}};
    for (const Case& c : cases) {
        tex->filterMode = c.filter;
        for (bool quadPath : {true, false}) {
            Begin(4, 1);
            const DrawVertex v[4] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                                     {{4, 0}, {255, 255, 255, 255}, {1, 0}},
                                     {{4, 1}, {255, 255, 255, 255}, {1, 1}},
                                     {{0, 1}, {255, 255, 255, 255}, {0, 1}}};
            const int fast[6] = {0, 1, 2, 0, 2, 3};
            // Splits the same rectangle along the other diagonal. Its third index is 3 instead of
            // 2, so the quad pattern does not match and both halves go through Triangle.
            const int slow[6] = {0, 1, 3, 1, 2, 3};
            DrawBatch b;
            b.texture = tex.get();
            b.vertices = v;
            b.indices = quadPath ? std::span<const int>(fast) : std::span<const int>(slow);
            const auto before = device_.fastQuads();
            device_.Draw(b);
            // Confirms which path ran; without it both rounds could pass through the same code.
            EXPECT_EQ(device_.fastQuads() - before, quadPath ? 1 : 0);
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(device_.target().GetPixel32(x, 0).r, c.expected[x])
                    << x << (quadPath ? " quad" : " tri");
            }
        }
    }
}

TEST_F(OffscreenDeviceTest, ModulatesAndBlendsWithRounding) {
    struct Case {
        Color32 texel;
        Color32 vertex;
        Color32 expected;  // over opaque grey (100, 100, 100)
    };
    // In the first case red is (255 * 128 + 100 * 127 + 127) / 255 = 178 and the other channels
    // keep 100 * 127 / 255, about 50. In the second, 200 * 128 / 255 rounds to 100 and full alpha
    // replaces the grey. The third leaves the grey alone because the texel's alpha is 0.
    const Case cases[] = {
        {{255, 255, 255, 255}, {255, 0, 0, 128}, {178, 50, 50, 255}},
        {{200, 100, 50, 255}, {128, 255, 255, 255}, {100, 100, 50, 255}},
        {{255, 255, 255, 0}, {255, 255, 255, 255}, {100, 100, 100, 255}},
        {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        auto tex = Texture::Create(1, 1, {}, c.texel);
        Begin(2, 2, Color::FromRgba8(100, 100, 100));
        Quad(0, 0, 2, 2, c.vertex, tex.get());
        EXPECT_EQ(device_.target().GetPixel32(1, 1), c.expected) << int(c.vertex.a);
    }
}

TEST_F(OffscreenDeviceTest, ClipRectLimitsDrawing) {
    Begin(6, 4);
    list_.Clear();
    const Vec2 corners[4] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
    list_.AddQuad(nullptr, 0, corners, {0, 0, 1, 1}, kRed);
    DrawBatch b;
    b.vertices = list_.vertices();
    b.indices = list_.indices();
    b.clipped = true;
    // Three columns from 1 and two rows from 1, so one row stays clear both above and below.
    b.clipRect = {1, 1, 3, 2};
    device_.Draw(b);
    EXPECT_EQ(Picture(kRed),
              "......\n"
              ".###..\n"
              ".###..\n"
              "......\n");
}

// A 4x4 mask texture whose alpha is a checker of 2x2 texel cells, shown at
// two pixels per texel.
class OffscreenMaskTest : public OffscreenDeviceTest {
protected:
    // Cells whose halved coordinates add up to an even number get alpha 200, above the 127.5 that
    // a cutoff of 0.5 stands for; the others get 0. That makes the lower left and upper right
    // cells the visible ones.
    OffscreenMaskTest() : mask_(Texture::Create(4, 4)) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                mask_->SetPixel32(
                    x, y, {0, 0, 0, ((x / 2 + y / 2) % 2) ? std::uint8_t(0) : std::uint8_t(200)});
        }
        shape_.texture = mask_.get();
        shape_.region = {0, 0, 4, 4};
        shape_.texelToTarget.a = shape_.texelToTarget.d = 2.0f;
        shape_.alphaCutoff = 0.5f;
    }
    // The target is 10 wide while the mask spans 8 pixels, so the last two columns test what
    // happens beyond the mask.
    void DrawMasked(MaskInteraction mode) {
        Begin(10, 8);
        device_.SetMasks({&shape_, 1});
        list_.Clear();
        const Vec2 corners[4] = {{0, 0}, {10, 0}, {10, 8}, {0, 8}};
        list_.AddQuad(nullptr, 0, corners, {0, 0, 1, 1}, kRed);
        DrawBatch b;
        b.vertices = list_.vertices();
        b.indices = list_.indices();
        // Bit 0 selects the single shape passed to SetMasks.
        b.mask = {1u, mode};
        device_.Draw(b);
    }
    std::shared_ptr<Texture> mask_;
    MaskShape shape_;
};

TEST_F(OffscreenMaskTest, InsideAndOutsideAreExactPerPixel) {
    const std::string inside =
        "....####..\n"
        "....####..\n"
        "....####..\n"
        "....####..\n"
        "####......\n"
        "####......\n"
        "####......\n"
        "####......\n";
    DrawMasked(MaskInteraction::VisibleInsideMask);
    EXPECT_EQ(Picture(kRed), inside);
    DrawMasked(MaskInteraction::VisibleOutsideMask);
    std::string outside = inside;
    // Outside is the exact complement of inside, including the columns the mask does not reach;
    // newlines are kept as they are.
    for (char& c : outside) c = c == '#' ? '.' : (c == '.' ? '#' : c);
    EXPECT_EQ(Picture(kRed), outside);
}

TEST_F(OffscreenMaskTest, GeometricClippingMatchesThePerPixelTest) {
    // A rotated, scaled mask over a fan: the clipper's pieces, drawn with no
    // mask, cover the pixels the per-pixel test lets through.
    shape_.texelToTarget = Affine2D::Trs({20.3f, 3.1f}, 27.0f, {5.3f, 4.1f, 1});
    for (MaskInteraction mode :
         {MaskInteraction::VisibleInsideMask, MaskInteraction::VisibleOutsideMask}) {
        std::vector<DrawVertex> v{{{20, 16}, kRed, {}}};
        for (int i = 0; i < 7; ++i) {
            // 0.8976 is about a seventh of a full turn in radians.
            const float a = static_cast<float>(i) * 0.8976f;
            v.push_back({{20 + 15 * std::cos(a), 16 + 14 * std::sin(a)}, kRed, {}});
        }
        std::vector<int> idx;
        for (int i = 0; i < 7; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % 7});
        DrawBatch b;
        b.vertices = v;
        b.indices = idx;
        b.mask = {1u, mode};
        Begin(40, 32);
        device_.SetMasks({&shape_, 1});
        device_.Draw(b);
        // Copied, because the next Begin clears the target that the second drawing goes into.
        const std::vector<Color32> exact(device_.target().GetPixels32().begin(),
                                         device_.target().GetPixels32().end());

        MaskClipper clipper;
        clipper.SetMasks({&shape_, 1});
        std::vector<DrawVertex> cv;
        std::vector<int> ci;
        clipper.Clip(b, cv, ci);
        DrawBatch clipped;
        clipped.vertices = cv;
        clipped.indices = ci;
        // Begin also installs an empty mask list, so the clipped pieces are drawn without any
        // per-pixel test.
        Begin(40, 32);
        device_.Draw(clipped);
        int drawn = 0, differ = 0;
        for (std::size_t i = 0; i < exact.size(); ++i) {
            drawn += exact[i] == kRed;
            differ += !(exact[i] == device_.target().GetPixels32()[i]);
        }
        // Guards against two blank images agreeing with each other.
        EXPECT_GT(drawn, 100);
        // A little slack is needed because the cut vertices are rounded and then snapped to 1/256
        // pixel, which can move a centre close to a cut to the other side.
        EXPECT_LE(differ, 2) << "mode " << int(mode);
    }
}

TEST_F(OffscreenDeviceTest, ReadPixelsStretchesARenderScaledTarget) {
    FrameSetup f;
    f.width = 2;
    f.height = 1;
    f.presentWidth = 4;
    f.presentHeight = 2;
    // Set up directly, since Begin would make both sizes equal. Only the left of two target pixels
    // is red, so after doubling columns 0 and 1 are red in both rows.
    device_.BeginFrame(f);
    Quad(0, 0, 1, 1, kRed);
    device_.EndFrame();
    Texture out(1, 1);
    ASSERT_TRUE(device_.ReadPixels(out));
    ASSERT_EQ(out.width(), 4);
    ASSERT_EQ(out.height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(out.GetPixel32(x, y) == kRed, x < 2) << x << "," << y;
    }
}

TEST_F(OffscreenDeviceTest, FramesNotDrawnAreCountedAndKeepTheLastDrawnOne) {
    Texture out(1, 1);
    // Switched off before the first frame, so there is no earlier image to fall back on and
    // ReadPixels must fail.
    device_.SetDrawing(false);
    Begin(2, 2);
    Quad(0, 0, 2, 2, kRed);
    device_.EndFrame();
    EXPECT_FALSE(device_.ReadPixels(out)) << "no frame was drawn yet";

    device_.SetDrawing(true);
    Begin(2, 1);
    Quad(0, 0, 1, 1, kRed);
    device_.EndFrame();
    // This third frame differs in size and clear colour, so any trace of it in the target would
    // show.
    device_.SetDrawing(false);
    Begin(3, 3, Color::White());
    Quad(0, 0, 3, 3, kRed);
    device_.EndFrame();

    // All three frames and their batches are counted, although only the second was rasterised.
    EXPECT_EQ(device_.stats().frames, 3);
    EXPECT_EQ(device_.stats().batches, 3);
    EXPECT_EQ(Picture(kRed), "#.\n");
    ASSERT_TRUE(device_.ReadPixels(out));
    // The size comes from the second frame, not from the 3x3 setup begun after it.
    EXPECT_EQ(out.width(), 2);
    EXPECT_EQ(out.height(), 1);
}

}  // namespace
}  // namespace kiln::backend
