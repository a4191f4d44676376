// Base64 from outside (kiln::crypto::Base64Decode): save payloads and backend
// answers. Only the canonical form decodes, so whatever decodes encodes back
// to the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "kiln/services/crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = kiln::fuzz::AsText(data, size);
    const auto bytes = kiln::crypto::Base64Decode(text);
    if (!bytes) return kiln::fuzz::Refused("not canonical Base64");
    kiln::fuzz::Check(kiln::crypto::Base64Encode(*bytes) == text,
                      "decoded Base64 does not encode back to its text");
    return kiln::fuzz::Accepted();
}
