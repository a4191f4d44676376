#pragma once
// The game's nine save files: their names, cipher sets and versions in one
// table (which the save inspector reads too), and a file object per file.
//
// The records here are empty for now. Each belongs to the subsystem that
// owns the file and gets its fields, and the file object its overrides, when
// that subsystem lands; an owner that needs types from its own folder moves
// its record and file object there, deriving from RMSTableFile with the same
// table entry, so that names, ciphers and versions stay written once.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/saves/rms_base.h"

namespace nomzo {

struct RMSFileInfo {
    std::string_view fileName;
    std::string_view objectName;
    ESecurityType securityType;
    int version;
};

inline constexpr RMSFileInfo kRMSGameplayFile{"gameplay.qzh", "RMSGameplay",
                                              ESecurityType::GAMEPLAY_SAVE, 1};
inline constexpr RMSFileInfo kRMSPlayerProgressFile{"playerProgress.qzh", "RMSPlayerProgress",
                                                    ESecurityType::PLAYER_PROGRESS_SAVE, 3};
inline constexpr RMSFileInfo kRMSSettingsFile{"settings.qzh", "RMSSettings", ESecurityType::DEFAULT,
                                              1};
inline constexpr RMSFileInfo kRMSAchievementsFile{"achievements.qzh", "RMSAchievements",
                                                  ESecurityType::GAMEPLAY_SAVE, 2};
inline constexpr RMSFileInfo kRMSEconomyFile{"economy.qzh", "RMSEconomy",
                                             ESecurityType::PLAYER_PROGRESS_SAVE, 1};
inline constexpr RMSFileInfo kRMSLeaderborardsFile{"leaderboards.qzh", "RMSLeaderborards",
                                                   ESecurityType::PLAYER_PROGRESS_SAVE, 1};
inline constexpr RMSFileInfo kRMSMazesFile{"mazes.qzh", "RMSMazes",
                                           ESecurityType::PLAYER_PROGRESS_SAVE, 1};
inline constexpr RMSFileInfo kRMSLegalFile{"legal.qzh", "RMSLegal",
                                           ESecurityType::PLAYER_PROGRESS_SAVE, 1};
inline constexpr RMSFileInfo kRMSEventsORVFile{"events_orv.qzh", "RMSEventsORV",
                                               ESecurityType::EVENTS_ORV_SAVE, 1};

inline constexpr std::array<const RMSFileInfo*, 9> kRMSFiles = {
    &kRMSGameplayFile,     &kRMSPlayerProgressFile, &kRMSSettingsFile,
    &kRMSAchievementsFile, &kRMSEconomyFile,        &kRMSLeaderborardsFile,
    &kRMSMazesFile,        &kRMSLegalFile,          &kRMSEventsORVFile};

// The entry whose file name or file-object name is `name`; null when none.
const RMSFileInfo* FindRMSFile(std::string_view name);

// A save file object whose name, cipher set and version are its table entry.
template <typename T, const RMSFileInfo& Info>
class RMSTableFile : public RMSBase<T> {
public:
    static constexpr const RMSFileInfo& kInfo = Info;

    int getCurrentVersion() const override { return Info.version; }
    std::string getRMSName() const override { return RMSBase<T>::RMSPath(Info.fileName); }
    ESecurityType getSecurityType() const override { return Info.securityType; }
};

// RMSGameplay lives with the round (game/round/rms_gameplay.h).

// RMSPlayerProgress lives with the progress facade (game/progression).

// RMSSettings lives with the player settings (game/progression).

// RMSAchievements lives with the achievements (game/progression).

// RMSEconomy lives with the economy (game/progression).

// RMSLeaderborards lives with the leaderboards (game/progression).

// RMSMazes lives with the mazes catalogue (game/progression/mazes_rms.h).

// One approved legal page, as a login sends it: the page's id and version.
struct EulaElement_SendData {
    int id = 0;
    std::string v;
};
KILN_RECORD(EulaElement_SendData, id, v)

// The legal consent (LegalManager): whether the legal pages must be shown
// before play, the two legal links as last received, and the approvals no
// login has sent yet.
struct RMSLegalData : RMSBaseData {
    bool force = true;
    std::string eula;
    std::string privacy;
    std::vector<EulaElement_SendData> approved;
};
KILN_RECORD_DERIVED(RMSLegalData, RMSBaseData, force, eula, privacy, approved)
class RMSLegal : public RMSTableFile<RMSLegalData, kRMSLegalFile> {};

// The metrics transport's queue (TransportORV): the sessions and the events
// not yet sent, newest first.
struct EventORV {
    std::string m_sName;
    // The event's parameters as the text of a JSON object.
    std::string m_sParams;
    bool m_bSyncing = false;
    std::int64_t m_nTimeStamp = 0;
};
KILN_RECORD(EventORV, m_sName, m_sParams, m_bSyncing, m_nTimeStamp)

struct EventsORVRMSData {
    std::int64_t m_nSessionID = 0;
    std::int64_t m_nOldSessionID = 0;
    std::int64_t m_nAppPauseTimeStamp = 0;
    std::vector<EventORV> m_arrEvents;
};
KILN_RECORD(EventsORVRMSData, m_nSessionID, m_nOldSessionID, m_nAppPauseTimeStamp, m_arrEvents)

struct RMSEventsORVData : RMSBaseData {
    EventsORVRMSData m_pEventsORVRMSData;
};
KILN_RECORD_DERIVED(RMSEventsORVData, RMSBaseData, m_pEventsORVRMSData)
class RMSEventsORV : public RMSTableFile<RMSEventsORVData, kRMSEventsORVFile> {};

}  // namespace nomzo
