// Sprite tables (kiln::ReadSpriteTable), as bundles ship them beside their
// atlas; the atlas here is a fixed 64 x 32 texture. Every sprite read lies
// inside it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kiln/render/sprite.h"
#include "kiln/render/texture.h"

namespace {

std::shared_ptr<kiln::Texture> g_atlas;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    g_atlas = kiln::Texture::Create(64, 32, "fuzz_atlas");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto table = kiln::fuzz::ParseJson(kiln::fuzz::AsText(data, size));
    if (!table) return kiln::fuzz::Refused("not JSON");
    const auto sheet = kiln::ReadSpriteTable(*table, g_atlas);
    if (!sheet) return kiln::fuzz::Refused(sheet.error());
    for (const auto& sprite : (*sheet)->sprites) {
        kiln::fuzz::Check(sprite != nullptr, "a sprite table holds a null sprite");
        const kiln::Rect r = sprite->rect();
        kiln::fuzz::Check(r.x >= 0 && r.y >= 0 && r.x + r.width <= 64 && r.y + r.height <= 32,
                          "a sprite lies outside its atlas");
    }
    return kiln::fuzz::Accepted();
}
