// The backend's answer to a login, a social login or an account switch, as
// its application reads it, step by step in its order: the account's own
// parts, the legal data, the initial wallet's currency rules, the player
// (copied into a local player record), the events, the economy's lists, the
// rate-me rules and the missions. A part that does not read is dropped alone.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "fuzz/fuzz_records.h"
#include "game/online/account/player_requests.h"
#include "game/online/account/rate_me_manager.h"
#include "game/progression/currency.h"
#include "game/progression/response_aggregator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

namespace {

const nlohmann::json* Key(const nlohmann::json& document, const char* key) {
    const auto it = document.find(key);
    return it == document.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nomzo::LoginAnswer answer;
    try {
        answer = nomzo::ReadLoginAnswer(std::string(kiln::fuzz::AsText(data, size)));
    } catch (const std::exception& error) {
        return kiln::fuzz::Refused(error.what());
    }
    kiln::fuzz::Check(answer.document.is_object(), "an answer that is not an object was read");
    if (answer.player) kiln::fuzz::CheckRoundTrip(*answer.player);
    if (answer.legalData) kiln::fuzz::CheckRoundTrip(*answer.legalData);
    if (answer.events) kiln::fuzz::CheckRoundTrip(*answer.events);
    const nlohmann::json& document = answer.document;
    if (const nlohmann::json* wallet = Key(document, "currenciesSettings")) {
        kiln::fuzz::ReadPart<std::vector<nomzo::CurrencySettings>>(*wallet);
    }
    if (const nlohmann::json* player = Key(document, "player")) {
        if (const auto received = kiln::fuzz::ReadPart<nomzo::PlayerServerReceived>(*player)) {
            nomzo::PlayerInfoRMSData local;
            local.Init();
            local.Copy(*received, true);
            kiln::fuzz::CheckRoundTrip(local);
            for (const nomzo::CurrencyInventory& currency : local.currencies) {
                kiln::fuzz::Check(!received->currencies.empty() || currency.amount >= 0,
                                  "a local wallet went below zero from a login");
            }
        }
    }
    kiln::fuzz::ReadPart<nomzo::ResponseAggregator>(document);
    if (const nlohmann::json* rules = Key(document, "rateMeSettings")) {
        static_cast<void>(nomzo::ReadRateMeSettings(*rules));
    }
    if (const nlohmann::json* missions = Key(document, "missionConfigurations")) {
        kiln::fuzz::ReadPart<nomzo::MissionConfigurations>(*missions);
    }
    return kiln::fuzz::Accepted();
}
