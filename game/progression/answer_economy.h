#pragma once
// The economy's parts of the statistics upload answer and of the missions
// answers, read from the answer's text apart from the rest: the item bundles
// to refresh and the wallet amounts (left out when the answer has none).
#include <optional>
#include <vector>

#include "game/progression/currency.h"
#include "game/progression/item_simple.h"
#include "kiln/data/record.h"

namespace nomzo {

struct AnswerEconomy {
    std::vector<ItemBundleAggregator> itemBundles;
    std::optional<std::vector<CurrencyInventoryBase>> currencies;
};
KILN_RECORD(AnswerEconomy, itemBundles, currencies)

}  // namespace nomzo
