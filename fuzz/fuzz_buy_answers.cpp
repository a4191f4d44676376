// The answer to a buy (an offer, a maze or a continue): a JSON object whose
// currencies refresh the wallet and whose maze record goes into the
// catalogue, each part read by its owner.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_records.h"
#include "fuzz/fuzz_wallet.h"
#include "game/progression/currency.h"
#include "game/progression/mazes_rms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto answer = kiln::fuzz::ParseJson(kiln::fuzz::AsText(data, size));
    if (!answer || !answer->is_object()) return kiln::fuzz::Refused("not a JSON object");
    if (const auto it = answer->find("currencies"); it != answer->end() && it->is_array()) {
        if (const auto list =
                kiln::fuzz::ReadPart<std::vector<nomzo::CurrencyInventoryBase>>(*it)) {
            kiln::fuzz::CheckWalletTakes(*list, "a buy took a wallet below zero");
        }
    }
    if (const auto it = answer->find("maze"); it != answer->end() && it->is_object()) {
        kiln::fuzz::ReadPart<nomzo::MazeElemReceivedData>(*it);
    }
    return kiln::fuzz::Accepted();
}
