// The economy's parts of the statistics upload answer and of the missions
// answers: the item bundles and the wallet amounts, as their managers read
// them apart from the rest of the answer.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_records.h"
#include "fuzz/fuzz_wallet.h"
#include "game/progression/answer_economy.h"
#include "game/progression/currency.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto economy =
        kiln::fuzz::ReadAndRoundTrip<nomzo::AnswerEconomy>(kiln::fuzz::AsText(data, size));
    if (!economy) return 0;
    if (economy->currencies) {
        kiln::fuzz::CheckWalletTakes(*economy->currencies, "an answer took a wallet below zero");
    }
    return kiln::fuzz::Accepted();
}
