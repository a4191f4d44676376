#pragma once
// When the game may ask the player to rate it. The rules come from the
// backend (with the login answer and the game settings); the bookkeeping
// (sessions counted, displays, the last display, whether the player rated)
// is kept in the player settings save, which progression owns above this
// layer: it hands the record over through RateMeManager::SetRecordSource.
// The manager changes that record and never writes the save itself; the
// rate-me popup writes it after a display or a rating.
//
// A plain single instance, created on first use. The current session's start
// is known only to this run (0 until an analytics session starts).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "kiln/data/record.h"

namespace nomzo {

// The server-tunable rules.
struct RateMeSettings {
    // Sessions needed before the first popup.
    int minGameSessions = 4;
    // Whole minutes the current session must have lasted.
    int currentSessionLength = 3;
    // Whole days between two popups.
    int frequency = 4;
    // Popups at most, ever.
    int maxDisplays = 3;

    void Copy(const RateMeSettings& p);
};
KILN_RECORD(RateMeSettings, minGameSessions, currentSessionLength, frequency, maxDisplays)

// The bookkeeping, stored in "settings.qzh" under "m_pRateMeInfoRMSData".
struct RateMeInfoRMSData {
    // Empty only when a stored record says null: the decision then refuses.
    std::optional<RateMeSettings> m_pRateMeSettings = RateMeSettings{};
    // Capped at minGameSessions.
    int m_nSessionNb = 0;
    int m_nShownTimes = 0;
    // Epoch seconds (UTC) of the last display; 0: never shown.
    std::int64_t m_nLastShownTimestamp = 0;
    bool m_bRated = false;
};
KILN_RECORD(RateMeInfoRMSData, m_pRateMeSettings, m_nSessionNb, m_nShownTimes,
            m_nLastShownTimestamp, m_bRated)

// The rules as a backend answer carries them ("rateMeSettings"); none when
// they do not read as the record (a key of the wrong type or out of range).
std::optional<RateMeSettings> ReadRateMeSettings(const nlohmann::json& json);

class RateMeManager {
public:
    // Where the stored record lives; the source answers null while no
    // settings are loaded.
    using RecordSource = std::function<RateMeInfoRMSData*()>;

    static RateMeManager& Instance();
    // Installed by the owner of the settings save; empty: no record.
    static void SetRecordSource(RecordSource source);

    // Received rules (none: nothing). Ignored once the player has rated.
    void AddOrRefreshRateMeSettings(const RateMeSettings* pSettings);
    // A new analytics session: one more session (up to minGameSessions) and
    // the session's start is now.
    void IncreaseRateMeSessionNb();
    // The popup opened: one more display, now as the last one.
    void IncreaseRateMeShowTime();
    void SetIsAppRated();
    bool ShouldShowRateMePopup() const;

    std::int64_t m_nCurrentSessionStartTimestamp = 0;

    // The test that refused the last decision ("" when it passed); the
    // debug log's words, for the dump and tests.
    std::string_view LastRefusal() const { return lastRefusal_; }

    static void ResetForTests();

private:
    RateMeManager() = default;
    static RateMeInfoRMSData* Record();
    bool Refuse(std::string_view line) const;

    mutable std::string_view lastRefusal_;
    static inline std::unique_ptr<RateMeManager> s_instance_;
};

}  // namespace nomzo
