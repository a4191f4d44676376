#include "kiln/backend/offscreen_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "kiln/render/draw_list.h"

namespace kiln::backend {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

class OffscreenDeviceTest : public ::testing::Test {
protected:
    void Begin(int w, int h, Color clear = Color::Black()) {
        FrameSetup f;
        f.width = f.presentWidth = w;
        f.height = f.presentHeight = h;
        f.clearColor = clear;
        device_.BeginFrame(f);
        device_.SetMasks({});
    }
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
        for (int y = t.height() - 1; y >= 0; --y) {
            for (int x = 0; x < t.width(); ++x) out += t.GetPixel32(x, y) == c ? '#' : '.';
            out += '\n';
        }
        return out;
    }

    OffscreenRenderDevice device_;
    DrawList list_;
};

TEST_F(OffscreenDeviceTest, QuadCoversPixelCentresHalfOpen) {
    Begin(6, 4);
    Quad(1.5f, 0.5f, 4.5f, 2.5f, kRed);  // centres 1.5..3.5 wide, 0.5..1.5 high
    EXPECT_EQ(Picture(kRed),
              "......\n"
              "......\n"
              ".###..\n"
              ".###..\n");
}

}  // namespace
}  // namespace kiln::backend
