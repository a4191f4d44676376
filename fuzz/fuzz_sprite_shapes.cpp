// Sprite shape descriptions (kiln::GenerateSpriteAtlas), the art the sprite
// generator draws. An atlas that is drawn comes with a sprite table that
// reads back against it, one sprite per description.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kiln/render/sprite.h"
#include "kiln/render/sprite_gen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto description = kiln::fuzz::ParseJson(kiln::fuzz::AsText(data, size));
    if (!description) return kiln::fuzz::Refused("not JSON");
    const auto generated = kiln::GenerateSpriteAtlas(*description);
    if (!generated) return kiln::fuzz::Refused(generated.error());
    const std::unique_ptr<kiln::GeneratedAtlas>& atlas = *generated;
    kiln::fuzz::Check(atlas->texture != nullptr && atlas->sheet != nullptr,
                      "an atlas without its texture or sheet");
    // The atlas is painted at its first use; the painting is what is fuzzed.
    atlas->texture->EnsurePainted();
    const auto sheet = kiln::ReadSpriteTable(atlas->table, atlas->texture);
    kiln::fuzz::Check(sheet.has_value(), "a generated sprite table does not read back");
    kiln::fuzz::Check((*sheet)->sprites.size() == atlas->sheet->sprites.size(),
                      "a generated sprite table reads back another number of sprites");
    return kiln::fuzz::Accepted();
}
