// PNG files from content and bundles (kiln::Texture::DecodePng). A decoded
// texture encodes and decodes again to the same pixels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kiln/render/texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decodedInput = kiln::Texture::DecodePng(kiln::fuzz::AsBytes(data, size));
    if (!decodedInput) return kiln::fuzz::Refused(decodedInput.error());
    const std::shared_ptr<kiln::Texture>& texture = *decodedInput;
    kiln::fuzz::Check(texture->width() >= 1 && texture->height() >= 1 &&
                          texture->width() <= kiln::Texture::kMaxSize &&
                          texture->height() <= kiln::Texture::kMaxSize,
                      "a decoded texture has a size out of range");
    // Large pictures are decoded, but not encoded again: that would only
    // slow the search down.
    if (static_cast<std::size_t>(texture->width()) * texture->height() > 256u * 256u) {
        return kiln::fuzz::Accepted();
    }
    const kiln::Bytes encoded = texture->EncodePng();
    const auto again = kiln::Texture::DecodePng(encoded);
    kiln::fuzz::Check(again.has_value(), "an encoded texture does not decode");
    const std::shared_ptr<kiln::Texture>& decoded = *again;
    kiln::fuzz::Check(
        decoded->width() == texture->width() && decoded->height() == texture->height(),
        "an encoded texture decodes to another size");
    const auto a = texture->GetPixels32();
    const auto b = decoded->GetPixels32();
    for (std::size_t i = 0; i < a.size(); ++i) {
        kiln::fuzz::Check(a[i] == b[i], "an encoded texture decodes to other pixels");
    }
    return kiln::fuzz::Accepted();
}
