#pragma once
// The analytics front: hints shown and dismissed, the start and end of a
// game, and the product type of the next wallet change. Each report becomes
// an AnalyticsEvent of one EventOpType, whose parameters a declaration table
// fixes, handed to the analytics manager (analytics/analytics_manager.h),
// which drops it while it has not been started.
//
// The support record of the game being played lives in the player progress
// save; the round and the maze objects count into it.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "kiln/core/port.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

struct StatisticsPlayedNo {
    int game_mode = 0;
    int game_id = -1;
    int start_stage_id = 0;
    int played_no = 0;

    void Init() { *this = StatisticsPlayedNo{}; }
};
KILN_RECORD(StatisticsPlayedNo, game_mode, game_id, start_stage_id, played_no)

struct StatisticsUtilsRMSData {
    // EGameType of the game being prepared or played.
    int game_mode = 0;
    int game_id = -1;
    int start_stage_id = 0;
    int stage_id = 0;
    int last_level_id = -1;
    int fruitsShowed = 0;
    int bonusFruitsShowed = 0;
    float gameDuration = 0.0f;
    std::vector<StatisticsPlayedNo> arrStatisticsPlayedNo;

    // Back to a new game's values; the counters of the game stay.
    void Init();
    // Takes a stored record written under the earlier keys ("gameMode",
    // "fruitsShown", ... and one "gamesPlayed" count for every game), which
    // the reader does not know: their values, and the count as one play-count
    // row of no game (GAME_TYPE_NONE, game -1, start stage 0), since the
    // earlier record did not say which games were played. Nothing when
    // `stored` holds any of today's keys, so the earlier keys are taken once:
    // the next save writes today's keys only. A value of the wrong type or
    // out of range is left out. Whether anything was taken.
    bool TakeEarlierKeys(const nlohmann::json& stored);
};
KILN_RECORD(StatisticsUtilsRMSData, game_mode, game_id, start_stage_id, stage_id, last_level_id,
            fruitsShowed, bonusFruitsShowed, gameDuration, arrStatisticsPlayedNo)

// What a game-end event reports.
struct GameEndedInfo {
    int fruitsEaten = 0;
    int bonusFruitsEaten = 0;
    int pellets = 0;
    int powerPellets = 0;
    int ghostsEaten = 0;
    int totalScore = 0;
    int lastCheckpointStage = 0;
};

// What the front reads above the online services: value names of the
// round's enumerations and the facts of the game being started.
struct StatisticsPort : kiln::Port<StatisticsPort> {
    std::function<std::string(int eGameType)> gameTypeName;
    std::function<std::string(int eTutorialType)> tutorialName;
    // The screen's name in EMenuScreenType where play was pressed.
    std::function<std::string()> playLocation;
    // The last unlocked classic checkpoint's stage; -1 for none.
    std::function<int()> lastCheckpointStage;
    // STAMINA_TOURNAMENT in the wallet; -1 without an entry.
    std::function<int()> tournamentStamina;
    // The selected tournament's price; -1 without one.
    std::function<int()> tournamentPrice;
};

// One parameter value: a number or a text, with its own text form.
class Value {
public:
    Value(int v) : m_value(static_cast<std::int64_t>(v)) {}  // NOLINT
    Value(std::int64_t v) : m_value(v) {}                    // NOLINT
    Value(float v) : m_value(static_cast<double>(v)) {}      // NOLINT
    Value(double v) : m_value(v) {}                          // NOLINT
    Value(std::string v) : m_value(std::move(v)) {}          // NOLINT
    Value(const char* v) : m_value(std::string(v)) {}        // NOLINT
    std::string ToString() const;

private:
    std::variant<std::int64_t, double, std::string> m_value;
};

class Statistics {
public:
    KILN_NESTED_ENUM(EventOpType, int, transaction = 1, inventory = 2, display_hint = 3,
                     dismiss_hint = 4, variation_display_hint = 5, variation_dismiss_hint = 6,
                     gameStart = 7, gameEnd = 8, adRequest = 9, adDisplay = 10, adFailed = 11,
                     all = 12);
    KILN_NESTED_ENUM(EProductType, int, UNDEFINED = 0, FREE_CHEST_COLLECTED = 1, EPIC_CHEST = 2,
                     CLASSIC_TIER_CHEST_COLLECTED = 3, SCORE_CHEST_COLLECTED = 4,
                     INGAME_REWARDS_COLLECTED = 5, HAT_PAID = 6, CONTINUE_PAID = 7,
                     SAGA_STAMINA_PAID = 8, TOURNAMENT_STAMINA_PAID = 9, LEVEL_START = 10,
                     LEVEL_END = 11, QUARTERS_PAID = 12, AUTO_RECHARGE_ON_TIME = 13,
                     INITIAL_WALLET = 14, HAT_UNLOCK_FREE_CHARGES = 15, FROM_SURVEY = 16);
    static constexpr int kEventOpTypeCount = 12;

    // The support record; the player progress save takes it in and out.
    static inline StatisticsUtilsRMSData pStatisticsUtilsRMSData;

    // The round passes the game's mode and id (for a saga game its level
    // id), its first round, the round to start and whether the gameplay save
    // holds a round in progress. The first round of a new game logs
    // gameStart.
    static void SetStartStageInfos(int gameMode, int gameId, int nFirstRound, int nRoundToStart,
                                   bool bRoundInProgress);
    // eEndGameType: 0 abandon ("quit"), 1 win ("win"), 2 lose ("die").
    static void OnEventGameEnded(int eEndGameType, const GameEndedInfo& info);
    static void OnEventTutorial(int eTutorialType, bool bDisplay);
    static void SetProductType(EProductType eProductType);
    static void SetProductPrice(int nPrice) { s_nTransactionPrice = nPrice; }
    static void ResetProductType() { SetProductType(EProductType::UNDEFINED); }
    static void OnEventInventoryAll(bool bResetProductType);
    static void OnEventTransaction(bool bIsLevelSecondary, int nIdForName, int nDeltaAmount);

    // The parameter names of one event kind, "ts" first.
    static std::vector<std::string> NewAnalyticsEventDeclaration(int eventOpType);

    static EProductType productType() { return s_eProductType; }
    static int productPrice() { return s_nTransactionPrice; }
    static int gameEndedEvents() { return s_nGameEndedEvents; }
    static void ResetForTests();

private:
    static StatisticsPlayedNo& PlayedNoRow();
    static inline EProductType s_eProductType = EProductType::UNDEFINED;
    static inline int s_nTransactionPrice = 0;
    static inline int s_nGameEndedEvents = 0;
};

// The parameter names of the declarations.
namespace ParamName {
inline constexpr const char* TIME_STAMP = "ts";
}  // namespace ParamName

struct AnalyticsEventDeclaration {
    Statistics::EventOpType m_type = Statistics::EventOpType::all;
    std::string m_name;
    int m_usageFlags = 0;
    std::vector<std::string> m_paramNameList;
};

struct AnalyticsEvent {
    static constexpr int UseTransportFile = 1;
    static constexpr int UseTransportORV = 4;
    static constexpr int UseAll = UseTransportFile | UseTransportORV;

    std::int64_t m_timestamp = 0;
    Statistics::EventOpType m_type = Statistics::EventOpType::all;
    std::vector<Value> m_params;

    // The declaration's name at `index`, a blank past its names.
    std::string GetParamName(std::size_t index) const;
    // `"name": {"ts": "1", ...}` on one line, names and values escaped as
    // JSON strings.
    std::string ToString() const;
};

// A text as a JSON string's content: quotes, backslashes and control
// characters escaped; an ordinary text comes out unchanged.
std::string EscapeJsonText(const std::string& text);

}  // namespace nomzo
