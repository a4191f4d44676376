#pragma once
// The backend's answer to a login, a social login or an account switch: the
// server's view of the player and every server-driven setting. Each key is
// handed to the subsystem that owns it; those whose records belong to a
// layer above this one (the continue and classic settings of the round, the
// rate-me settings and the player events) stay JSON here for their owners.
// Any key may be missing; a missing list reads as empty.
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "game/online/legal_settings_data.h"
#include "game/online/request_missions.h"
#include "game/progression/currency.h"
#include "game/progression/economy_manager.h"
#include "game/progression/item_simple.h"
#include "game/progression/offer_records.h"
#include "kiln/data/record.h"

namespace nomzo {

struct ResponseGameSettings {
    std::optional<nlohmann::json> continueSettings;
    std::optional<nlohmann::json> classicSettings;
    std::optional<nlohmann::json> rateMeSettings;
};
KILN_RECORD(ResponseGameSettings, continueSettings, classicSettings, rateMeSettings)

struct ResponseAggregator : ResponseGameSettings {
    std::optional<PlayerServerReceived> player;
    std::optional<nlohmann::json> events;
    std::vector<ItemBundleAggregator> itemBundles;
    std::vector<OffersConfiguration> offerConfigurations;
    std::vector<MissionsReceiveData_Configuration> missionConfigurations;
    std::vector<CurrencySettings> currenciesSettings;
    std::vector<IapProduct> iapProducts;
    std::optional<LegalData> legalData;
};
KILN_RECORD_DERIVED(ResponseAggregator, ResponseGameSettings, player, events, itemBundles,
                    offerConfigurations, missionConfigurations, currenciesSettings, iapProducts,
                    legalData)

}  // namespace nomzo
