#pragma once
// For the targets of answers that carry wallet amounts: the amounts are
// copied into a fresh wallet as the game copies them, and no entry of it
// goes below zero (a negative amount is refused there).
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "game/progression/currency.h"

namespace kiln::fuzz {

inline void CheckWalletTakes(const std::vector<nomzo::CurrencyInventoryBase>& amounts,
                             std::string_view what) {
    nomzo::PlayerInfoRMSData wallet;
    wallet.Init();
    wallet.CopyCurrencies(amounts);
    for (const nomzo::CurrencyInventory& currency : wallet.currencies) {
        Check(currency.amount >= 0, what);
    }
}

}  // namespace kiln::fuzz
