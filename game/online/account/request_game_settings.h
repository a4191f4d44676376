#pragma once
// The game settings (GET "v1.0/gameSettings"): the continue, classic
// checkpoint and rate-me settings outside a login. The continue feature asks
// for them when a buy found its prices out of date; the answer replaces the
// continue and classic settings of the economy (above this layer, through
// AccountProgressPort::applyGameSettings) and the rate-me rules.
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/online/account/rate_me_manager.h"
#include "game/online/request_base.h"

namespace nomzo {

// A game-settings answer, read and checked whole before any of it is
// applied. A key the answer lacks (or sends as null) stays absent, and its
// settings stay as they were.
struct GameSettingsAnswer {
    // More entries than any game has is not a settings list.
    static constexpr std::size_t kMaxEntries = 256;

    // Lists of records (JSON objects) that the economy stores as they came.
    std::optional<nlohmann::json> continueSettings;
    std::optional<nlohmann::json> classicSettings;
    std::optional<RateMeSettings> rateMeSettings;
};

// Reads an answer body; throws kiln::JsonError, naming the key, for a body
// that is not a JSON object, a list that is not a list of at most
// kMaxEntries objects, or rate-me settings that do not read as their record.
GameSettingsAnswer ReadGameSettingsAnswer(const std::string& body);

class RequestGameSettings final : public NetRequestBase {
public:
    explicit RequestGameSettings(RequestManager* controller, bool bShowPopupError = true);
    void StartRequest() override;
    void ProcessResponse(bool success) override;

protected:
    std::string sRequestName() const override { return "gameSettings"; }
};

}  // namespace nomzo
