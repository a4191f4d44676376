/*
 * Turns game events into lists of values for the analytics manager and keeps the support record of
 * the current game. SetStartStageInfos fills the record's mode, id and stages; the end and
 * tutorial reports read them back, so it has to run first. A value carries no name: its position
 * ties it to the table in NewAnalyticsEventDeclaration, and the lists built here begin at the name
 * after "ts". Changing a list or its table row alone shifts the names of the values behind it.
 */
#include "game/online/statistics.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/core/base/time_manager.h"
#include "game/online/analytics/analytics_manager.h"

namespace nomzo {

namespace {

using E = Statistics::EventOpType;

// Without a hook the number itself becomes the text, so mode 3 is reported as "3".
std::string Call(const std::function<std::string(int)>& hook, int value) {
    return hook ? hook(value) : std::to_string(value);
}

// An unset hook gives -1, the same answer the port's hooks use for "none".
int Call(const std::function<int()>& hook) {
    return hook ? hook() : -1;
}

// The values are dropped when there is no manager instance; callers need not check.
void Log(E type, std::vector<Value> values) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->LogEvent(type, std::move(values));
    }
}

bool IsTournament(int gameMode) {
    // EGameType::GAME_TYPE_TOURNAMENT
    return gameMode == 3;
}

}  // namespace

// Lets the JSON library do the escaping. The replace handler puts the Unicode replacement
// character in place of invalid UTF-8, where the default handler would throw; non-ASCII text stays
// as it is.
std::string EscapeJsonText(const std::string& text) {
    const std::string quoted =
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Strips the surrounding quotes, which are there even for an empty text: it dumps as two
    // characters and comes out empty again.
    return quoted.substr(1, quoted.size() - 2);
}

// A float was widened to double on the way in and prints with the double's digits: 0.1f gives
// "0.10000000149011612".
std::string Value::ToString() const {
    if (const auto* i = std::get_if<std::int64_t>(&m_value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&m_value)) return fmt::format("{}", *d);
    return std::get<std::string>(m_value);
}

// Drops the play-count rows too. fruitsShowed, bonusFruitsShowed and gameDuration are left for
// SetStartStageInfos to zero when a new game starts.
void StatisticsUtilsRMSData::Init() {
    game_mode = 0;
    game_id = -1;
    start_stage_id = 0;
    stage_id = 0;
    last_level_id = -1;
    arrStatisticsPlayedNo.clear();
}

bool StatisticsUtilsRMSData::TakeEarlierKeys(const nlohmann::json& stored) {
    if (!stored.is_object()) return false;
    // Today's keys but "gameDuration", which both records have.
    for (const std::string_view name : kiln::RecordFieldNames<StatisticsUtilsRMSData>()) {
        // A single one of today's keys rejects the whole record, so old and new values never mix.
        if (name != "gameDuration" && stored.contains(std::string(name))) return false;
    }
    // Stays false until a field is really changed, so a false result means this record is as it
    // was.
    bool took = false;
    const auto integer = [&](const char* key) -> std::optional<int> {
        const auto it = stored.find(key);
        if (it == stored.end() || !it->is_number_integer()) return std::nullopt;
        // Unsigned values are compared as unsigned. Read as a signed 64-bit number,
        // 18446744073709551615 would turn into -1 and pass the range check below.
        if (it->is_number_unsigned()) {
            const auto value = it->get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                return std::nullopt;
            }
            return static_cast<int>(value);
        }
        const auto value = it->get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(value);
    };
    // A missing or unusable key leaves the field's present value and does not stop the other keys.
    const auto take = [&](const char* key, int& field) {
        if (const std::optional<int> value = integer(key)) {
            field = *value;
            took = true;
        }
    };
    take("gameMode", game_mode);
    take("gameId", game_id);
    take("lastLevelId", last_level_id);
    take("startStage", start_stage_id);
    take("stage", stage_id);
    take("fruitsShown", fruitsShowed);
    take("bonusFruitsShown", bonusFruitsShowed);
    // Any JSON number will do here, so a whole 12 is read as 12.0.
    if (const auto it = stored.find("gameDuration"); it != stored.end() && it->is_number()) {
        const double seconds = it->get<double>();
        // Checked before the cast, because converting a double outside float's range is undefined
        // behaviour.
        if (std::isfinite(seconds) && seconds >= 0.0 &&
            seconds <= std::numeric_limits<float>::max()) {
            gameDuration = static_cast<float>(seconds);
            took = true;
        }
    }
    // A count of 0 or less adds no row and does not count as taken. A count of 12 becomes the row
    // (0, -1, 0, 12), its first three values being the row's defaults.
    if (const std::optional<int> played = integer("gamesPlayed"); played && *played > 0) {
        StatisticsPlayedNo row;
        row.played_no = *played;
        arrStatisticsPlayedNo.push_back(row);
        took = true;
    }
    return took;
}

// The order of the names is the contract: GetParamName looks them up by index. A new parameter
// needs its value at the same place in the list that the reporting method builds.
std::vector<std::string> Statistics::NewAnalyticsEventDeclaration(int eventOpType) {
    std::vector<std::string> hint = {"ts",       "gameID",  "hint_id", "last_level_id",
                                     "gameMode", "stage_id"};
    std::vector<std::string> variation = {"ts",       "gameID",  "variation_id", "last_level_id",
                                          "gameMode", "stage_id"};
    switch (static_cast<E>(eventOpType)) {
        case E::transaction:
            return {"ts",
                    "item_name",
                    "item_amount",
                    "item_price",
                    "tranzaction",
                    "product",
                    "level_id_last_unlocked",
                    "gameMode",
                    "gameID",
                    "stage_id"};
        case E::inventory:
            return {"ts",
                    "item_type",
                    "item_name",
                    "item_amount",
                    "product",
                    "level_id_last_unlocked",
                    "last_level_id",
                    "gameMode",
                    "gameID",
                    "stage_id"};
        case E::display_hint:
        case E::dismiss_hint:
            return hint;
        // Same layout as the hints but for the third name, so OnEventTutorial can fill both kinds
        // with one list.
        case E::variation_display_hint:
        case E::variation_dismiss_hint:
            return variation;
        case E::gameStart:
            return {"ts",         "gameMode",   "gameID",    "location",
                    "checkPoint", "stageStart", "invEnergy", "gamePrice"};
        case E::gameEnd:
            return {"ts",
                    "gameMode",
                    "gameID",
                    "controlType",
                    "result",
                    "fruitsEaten",
                    "fruitsShowed",
                    "bFruitsEaten",
                    "bFruitsShowed",
                    "pelletsEaten",
                    "powerPelletsEaten",
                    "ghostsEaten",
                    "score",
                    "stageStart",
                    "stageReached",
                    "duration",
                    "checkPoint",
                    "invEnergy"};
        case E::adRequest:
            return {"ts", "gameMode", "location", "adType", "placementID", "gameID", "source"};
        case E::adDisplay:
            return {"ts",          "gameMode", "location", "adType",
                    "placementID", "gameID",   "status",   "source"};
        case E::adFailed:
            return {"ts",          "gameMode", "location",     "adType",
                    "placementID", "gameID",   "errorMessage", "source"};
        // Any other number, `all` included, declares just the time stamp.
        default:
            return {"ts"};
    }
}

// Finds the row whose mode, id and start stage all match the current game, or appends one with a
// count of 0. The reference points into the vector and is good only until the vector next grows or
// is cleared.
StatisticsPlayedNo& Statistics::PlayedNoRow() {
    StatisticsUtilsRMSData& s = pStatisticsUtilsRMSData;
    for (StatisticsPlayedNo& row : s.arrStatisticsPlayedNo) {
        if (row.game_mode == s.game_mode && row.game_id == s.game_id &&
            row.start_stage_id == s.start_stage_id) {
            return row;
        }
    }
    StatisticsPlayedNo row;
    row.game_mode = s.game_mode;
    row.game_id = s.game_id;
    row.start_stage_id = s.start_stage_id;
    return s.arrStatisticsPlayedNo.emplace_back(row);
}

void Statistics::SetStartStageInfos(int gameMode, int gameId, int nFirstRound, int nRoundToStart,
                                    bool bRoundInProgress) {
    StatisticsUtilsRMSData& s = pStatisticsUtilsRMSData;
    s.game_mode = gameMode;
    // EGameType: CLASSIC 1, MAZES 2, TOURNAMENT 3, SAGA 4.
    s.game_id = gameMode >= 1 && gameMode <= 4 ? gameId : -1;
    // Other modes leave the last saga level in place, and tutorial events go on reporting it.
    if (gameMode == 4) s.last_level_id = gameId;
    // Rounds count from 0 and stages from 1: round 0 is stage 1.
    s.start_stage_id = nFirstRound + 1;
    s.stage_id = nRoundToStart + 1;
    // A resumed or later round updates the stages above but keeps the counters and logs nothing.
    // First round 0 with round 3 to start gives stages 1 and 4, so the call ends here.
    if (bRoundInProgress || s.start_stage_id != s.stage_id) return;
    kiln::Log::Info("play log: game start mode={} game={} stage={}", s.game_mode, s.game_id,
                    s.stage_id);
    s.gameDuration = 0.0f;
    s.fruitsShowed = 0;
    s.bonusFruitsShowed = 0;
    const StatisticsPort& port = StatisticsPort::Get();
    PlayedNoRow();
    // Stamina and price are asked for only in a tournament; other modes send -1 for both.
    Log(E::gameStart,
        {Call(port.gameTypeName, s.game_mode), std::to_string(s.game_id),
         port.playLocation ? port.playLocation() : std::string(),
         std::to_string(Call(port.lastCheckpointStage)), std::to_string(s.start_stage_id),
         std::to_string(IsTournament(s.game_mode) ? Call(port.tournamentStamina) : -1),
         std::to_string(IsTournament(s.game_mode) ? Call(port.tournamentPrice) : -1)});
    // Looked up again, so no reference into the rows is held while the hooks and the analytics
    // manager run.
    PlayedNoRow().played_no += 1;
}

// Reads the stages, shown-fruit counters and duration from the record, so it must run before the
// next new game zeroes them. An end type other than 0 and 2 is reported as "win".
void Statistics::OnEventGameEnded(int eEndGameType, const GameEndedInfo& info) {
    const char* end = eEndGameType == 0 ? "quit" : eEndGameType == 2 ? "die" : "win";
    // Counts every report, even when no analytics manager takes the event.
    ++s_nGameEndedEvents;
    const StatisticsUtilsRMSData& s = pStatisticsUtilsRMSData;
    kiln::Log::Info(
        "play log: game end mode={} game={} end={} pellets={} ghosts={} score={} stage={}",
        s.game_mode, s.game_id, end, info.pellets, info.ghostsEaten, info.totalScore, s.stage_id);
    const StatisticsPort& port = StatisticsPort::Get();
    const auto text = [](auto n) { return std::to_string(n); };
    // Numbers go out as text. The duration loses its fraction: 93.7 seconds is sent as "93".
    Log(E::gameEnd,
        {Call(port.gameTypeName, s.game_mode), text(s.game_id), std::string("swipe"),
         std::string(end), text(info.fruitsEaten), text(s.fruitsShowed),
         text(info.bonusFruitsEaten), text(s.bonusFruitsShowed), text(info.pellets),
         text(info.powerPellets), text(info.ghostsEaten), text(info.totalScore),
         text(s.start_stage_id), text(s.stage_id), text(static_cast<std::int64_t>(s.gameDuration)),
         text(Call(port.lastCheckpointStage)),
         text(IsTournament(s.game_mode) ? Call(port.tournamentStamina) : -1)});
}

void Statistics::OnEventTutorial(int eTutorialType, bool bDisplay) {
    kiln::Log::Info("play log: tutorial {} {}", eTutorialType, bDisplay ? "shown" : "done");
    // Both ends belong to the variations: 100 is reported as a hint, 101 and 198 as variations.
    const bool variation = eTutorialType >= 101 && eTutorialType <= 198;
    const E kind = variation ? (bDisplay ? E::variation_display_hint : E::variation_dismiss_hint)
                             : (bDisplay ? E::display_hint : E::dismiss_hint);
    const StatisticsUtilsRMSData& s = pStatisticsUtilsRMSData;
    const StatisticsPort& port = StatisticsPort::Get();
    Log(kind, {std::to_string(s.game_id), Call(port.tutorialName, eTutorialType),
               std::to_string(s.last_level_id), Call(port.gameTypeName, s.game_mode),
               std::to_string(s.stage_id)});
}

// Also clears the price, so SetProductPrice has to come after this call. ResetProductType passes
// through here and clears both.
void Statistics::SetProductType(EProductType eProductType) {
    s_eProductType = eProductType;
    s_nTransactionPrice = 0;
}

void Statistics::OnEventInventoryAll(bool bResetProductType) {
    if (bResetProductType) ResetProductType();
}

void Statistics::OnEventTransaction(bool /*bIsLevelSecondary*/, int /*nIdForName*/,
                                    int /*nDeltaAmount*/) {}

void Statistics::ResetForTests() {
    pStatisticsUtilsRMSData = {};
    s_eProductType = EProductType::UNDEFINED;
    s_nTransactionPrice = 0;
    s_nGameEndedEvents = 0;
}

// Builds the full name list on each call and picks one entry from it.
std::string AnalyticsEvent::GetParamName(std::size_t index) const {
    const std::vector<std::string> names =
        Statistics::NewAnalyticsEventDeclaration(static_cast<int>(m_type));
    return index < names.size() ? names[index] : std::string(" ");
}

// Pairs values with names by index, so the first parameter has to be the time stamp. Values are
// quoted even when numeric: 1 and 5 in a hint event give {"ts": "1", "gameID": "5" }, and no
// parameters give {}.
std::string AnalyticsEvent::ToString() const {
    std::string line = "\"" + std::string(kiln::EnumName(m_type)) + "\": {";
    for (std::size_t i = 0; i < m_params.size(); ++i) {
        line += "\"" + EscapeJsonText(GetParamName(i)) + "\": \"" +
                EscapeJsonText(m_params[i].ToString()) + "\"";
        line += i + 1 < m_params.size() ? ", " : " ";
    }
    return line + "}";
}

}  // namespace nomzo
