#include "kiln/render/texture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "kiln/render/sprite.h"

namespace kiln {
namespace {

TEST(TextureTest, PixelsRoundTripAndOutOfRangeFollowsWrapMode) {
    Texture t(4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            t.SetPixel32(x, y, {std::uint8_t(x * 60), std::uint8_t(y * 100), 7, 255});
    }
    EXPECT_EQ(t.GetPixel32(3, 2), (Color32{180, 200, 7, 255}));
    EXPECT_EQ(t.GetPixels32()[1 * 4 + 2], (Color32{120, 100, 7, 255}));  // rows from the bottom
    t.SetPixel32(9, 9, {1, 1, 1, 1});                                    // ignored
    EXPECT_EQ(t.GetPixel32(-5, 1), t.GetPixel32(0, 1));
    t.wrapMode = WrapMode::Repeat;
    EXPECT_EQ(t.GetPixel32(-1, 4), t.GetPixel32(3, 1));
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(5)));
    EXPECT_EQ(t.GetPixel(1, 0).r, 60.0f / 255.0f);
}

TEST(TextureTest, ApplyAndResizeBumpTheVersionAndResizeKeepsPixels) {
    Texture t(2, 2, {9, 9, 9, 9});
    const auto v = t.version();
    t.Apply();
    EXPECT_EQ(t.version(), v + 1);
    t.SetPixel32(1, 1, {1, 2, 3, 4});
    t.Resize(3, 1);
    EXPECT_EQ(t.version(), v + 2);
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.GetPixel32(1, 0), (Color32{9, 9, 9, 9}));
    EXPECT_EQ(t.GetPixel32(2, 0), (Color32{}));
    EXPECT_NE(Texture(1, 1).id(), Texture(1, 1).id());
}

TEST(TextureTest, APaintedTextureIsPaintedOnceAtItsFirstUseFromAnyThread) {
    std::atomic<int> runs{0};
    auto t = Texture::CreatePainted(3, 2, "lazy", [&](std::span<Color32> pixels, int width) {
        ++runs;
        EXPECT_EQ(width, 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = {std::uint8_t(i), 0, 0, 255};
    });
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->name(), "lazy");
    EXPECT_FALSE(t->painted());
    EXPECT_EQ(runs, 0);
    // Two first readers at once: one paints, the other waits and sees its pixels.
    Color32 seen[2];
    std::thread other([&] { seen[0] = t->GetPixel32(2, 1); });
    seen[1] = t->row(1)[2];
    other.join();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(t->painted());
    EXPECT_EQ(seen[0], (Color32{5, 0, 0, 255}));
    EXPECT_EQ(seen[1], (Color32{5, 0, 0, 255}));
    // Writes land on the painted pixels, not under a later painting.
    auto written = Texture::CreatePainted(2, 1, "w", [](std::span<Color32> pixels, int) {
        pixels[0] = {1, 1, 1, 1};
    });
    written->SetPixel32(1, 0, {2, 2, 2, 2});
    EXPECT_EQ(written->GetPixel32(0, 0), (Color32{1, 1, 1, 1}));
    EXPECT_EQ(written->GetPixel32(1, 0), (Color32{2, 2, 2, 2}));
}

TEST(TextureTest, APartIsPaintedWhenTexelsOfItAreAskedForAndTheRestAtAWholeRead) {
    // Three 2x2 parts of a 7x2 texture, a texel of padding between them.
    std::vector<int> runs(3, 0);
    std::vector<Texture::PaintedPart> parts;
    for (int i = 0; i < 3; ++i) {
        parts.push_back(
            {{i * 3 - (i == 2 ? 1 : 0), 0, 2, 2}, [&runs, i](std::span<Color32> pixels, int width) {
                 ++runs[static_cast<std::size_t>(i)];
                 for (int y = 0; y < 2; ++y) {
                     for (int x = 0; x < 2; ++x) {
                         pixels[static_cast<std::size_t>(y * width + x)] = {
                             std::uint8_t(10 * (i + 1)), 0, 0, 255};
                     }
                 }
             }});
    }
    // A part reaching past the texture is refused, not painted out of bounds.
    parts.push_back({{6, 1, 2, 2}, [](std::span<Color32>, int) { FAIL(); }});
    auto t = Texture::CreatePainted(7, 2, "parts", std::move(parts));
    EXPECT_FALSE(t->painted());
    const std::uint32_t before = t->partsPainted();
    EXPECT_EQ(t->PaintedRow(1)[6], (Color32{}));  // nothing painted: a clear row

    t->EnsurePainted(IntRect{3, 1, 1, 1});  // a texel of the middle part
    EXPECT_EQ(runs, (std::vector<int>{0, 1, 0}));
    EXPECT_GT(t->partsPainted(), before);
    EXPECT_EQ(t->PaintedRow(1)[3], (Color32{20, 0, 0, 255}));
    EXPECT_EQ(t->PaintedRow(1)[0], (Color32{}));  // not painted yet
    const std::uint32_t after = t->partsPainted();
    t->EnsurePainted(IntRect{2, 0, 1, 2});  // the padding between two parts
    t->EnsurePainted(IntRect{4, 0, 1, 1});  // the middle part again
    EXPECT_EQ(runs, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(t->partsPainted(), after);
    EXPECT_FALSE(t->painted());

    EXPECT_EQ(t->GetPixel32(5, 0), (Color32{30, 0, 0, 255}));
    EXPECT_EQ(runs, (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(t->painted());
    EXPECT_EQ(t->GetPixel32(0, 1), (Color32{10, 0, 0, 255}));
    EXPECT_EQ(t->GetPixel32(2, 1), (Color32{}));
}

TEST(TextureTest, PngRoundTripKeepsEveryPixel) {
    Texture t(5, 3);
    for (int i = 0; i < 15; ++i) {
        t.pixels()[static_cast<std::size_t>(i)] = {std::uint8_t(i * 17), std::uint8_t(255 - i),
                                                   std::uint8_t(i), std::uint8_t(i * 16)};
    }
    const auto dir = std::filesystem::temp_directory_path() / "kiln_texture_test";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(t.SavePng(dir / "t.png").Ok());
    auto loaded = Texture::LoadPng(dir / "t.png");
    ASSERT_TRUE(loaded) << loaded.error().Describe();
    const std::shared_ptr<Texture>& back = *loaded;
    EXPECT_EQ(back->name(), "t");
    ASSERT_EQ(back->width(), 5);
    ASSERT_EQ(back->height(), 3);
    EXPECT_TRUE(
        std::equal(t.GetPixels32().begin(), t.GetPixels32().end(), back->GetPixels32().begin()));
    std::filesystem::remove_all(dir);
}

// A PNG whose header claims `width` x `height` but whose data is that of one
// pixel, as a damaged or hostile file would be.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes png = Texture(1, 1).EncodePng();
    // The header chunk's type and data are bytes 12 to 28, its CRC 29 to 32;
    // width and height are its first two big-endian words.
    auto put = [&png](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return png;
}

TEST(TextureTest, BadPngDataIsRefusedWithAReason) {
    auto refusal = [](const Expected<std::shared_ptr<Texture>>& decoded) {
        return decoded ? std::string() : decoded.error().Describe();
    };
    const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(refusal(Texture::DecodePng(junk)).empty());
    Bytes truncated = Texture(8, 8, {1, 2, 3, 4}).EncodePng();
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(refusal(Texture::DecodePng(truncated)).empty());
    const std::string missing = refusal(Texture::LoadPng("/nonexistent/x.png"));
    EXPECT_NE(missing.find("/nonexistent/x.png"), std::string::npos) << missing;

    // Refused before its pixels are allocated: no few bytes can hold them.
    const std::string huge = refusal(Texture::DecodePng(PngClaiming(16384, 16384)));
    EXPECT_NE(huge.find("cannot fit"), std::string::npos) << huge;
    // A claim the bytes could hold gets as far as the missing data.
    const std::string broken = refusal(Texture::DecodePng(PngClaiming(64, 64)));
    EXPECT_NE(broken.find("broken PNG data"), std::string::npos) << broken;
}

TEST(TextureTest, HexColoursAreReadStrictly) {
    EXPECT_EQ(ParseHexColor("#10203040"), (Color32{16, 32, 48, 64}));
    EXPECT_EQ(ParseHexColor("#aBcDeF"), (Color32{171, 205, 239, 255}));
    // Forms a number parser would take in part: a stray digit, a sign, a space.
    for (const char* bad : {"", "#", "abcdef", "#abcde", "#abcdef0", "#1g2345", "#+12345",
                            "# 12345", "#0x1234", "#abcdefxy"}) {
        EXPECT_FALSE(ParseHexColor(bad)) << bad;
    }
}

TEST(SpriteTest, BoundsFollowPivotAndPixelsPerUnit) {
    auto tex = Texture::Create(64, 32);
    auto s = Sprite::Create(tex, Rect{16, 0, 32, 16}, {0.25f, 0.5f}, 16.0f);
    EXPECT_EQ(s->bounds(), (Rect{-0.5f, -0.5f, 2.0f, 1.0f}));
    EXPECT_EQ(s->uvRect(), (Rect{0.25f, 0.0f, 0.5f, 0.5f}));
    // A rect beyond the texture is clamped to it.
    EXPECT_EQ(Sprite::Create(tex, Rect{48, 16, 40, 40})->rect(), (Rect{48, 16, 16, 16}));
}

TEST(SpriteTest, SpriteTablesAreCheckedAgainstTheAtlas) {
    auto atlas = Texture::Create(32, 32);
    struct Case {
        const char* json;
        bool ok;
    };
    const Case cases[] = {
        {R"({"sprites": [{"name": "a", "rect": {"x": 0, "y": 0, "width": 8, "height": 8}, "ppu": 8}]})",
         true},
        {R"({"sprites": [{"name": "a", "rect": {"x": 30, "y": 0, "width": 8, "height": 8}}]})",
         false},
        {R"({"sprites": [{"name": "a", "rect": {"x": 0, "y": 0, "width": 8, "height": 8}, "ppu": 0}]})",
         false},
        {R"({"sprites": [{"name": "a", "rect": {"x": "0", "y": 0, "width": 8, "height": 8}}]})",
         false},
        {R"({"sprites": [{"rect": {"x": 0, "y": 0, "width": 8, "height": 8}}]})", false},
        {R"({"sprites": 3})", false},
    };
    for (const Case& c : cases) {
        auto sheet = ReadSpriteTable(nlohmann::json::parse(c.json), atlas);
        EXPECT_EQ(sheet.has_value(), c.ok) << c.json;
        if (!sheet) {
            EXPECT_FALSE(sheet.error().what.empty()) << c.json;
        }
    }
}

}  // namespace
}  // namespace kiln
