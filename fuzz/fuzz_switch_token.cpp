// The switch token of a login answer, whose middle part the account decodes
// (base64url JSON) before it asks for the switch.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_records.h"
#include "game/online/account/player_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto info =
        nomzo::PlayerManager::DecodeSwitchJwt(std::string(kiln::fuzz::AsText(data, size)));
    if (!info) return kiln::fuzz::Refused("the token does not decode");
    kiln::fuzz::CheckRoundTrip(*info);
    return kiln::fuzz::Accepted();
}
