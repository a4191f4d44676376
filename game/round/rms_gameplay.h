#pragma once
// The gameplay save, "gameplay.qzh": the round data together with the live
// records of the round's managers, so that a round killed mid-play resumes
// at the next start.
#include "game/actors/ghosts/ghosts_manager_rms_data.h"
#include "game/actors/nomzo/nomzo_rms_data.h"
#include "game/core/saves/rms_files.h"
#include "game/maze_objects/interactive_object_rms_data.h"
#include "game/progression/tournament_manager.h"
#include "game/round/level_manager.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "kiln/data/record.h"
#include "kiln/services/expected.h"

namespace nomzo {

struct StageMazeData;

struct RMSGameplayData : RMSBaseData {
    bool IS_IN_GAMEPLAY = false;
    RoundStaticRMSData s_pRoundStaticRMSData;
    LevelManagerRMSData m_pLevelManagerRMSData;
    NomzoRMSData m_pNomzoRMSData;
    GhostsManagerRMSData m_pGhostsManagerRMSData;
    InteractiveManagerRMSData m_pInteractiveManagerRMSData;
    TournamentRMSData m_pTournamentRMSData;
};
KILN_RECORD_DERIVED(RMSGameplayData, RMSBaseData, IS_IN_GAMEPLAY, s_pRoundStaticRMSData,
                    m_pLevelManagerRMSData, m_pNomzoRMSData, m_pGhostsManagerRMSData,
                    m_pInteractiveManagerRMSData, m_pTournamentRMSData)

class RMSGameplay : public RMSTableFile<RMSGameplayData, kRMSGameplayFile> {
public:
    void CheckRMSVersion() override;
    void AfterLoad() override;
    void PrepareSave() override;
    // The maze objects are written in a compact form (a full maze holds
    // hundreds of pellets, and every record has the fields of every kind):
    // beside the record, under "objectKinds_", the first object of each kind
    // present, and each object only with the fields in which it differs from
    // the first of its kind. The reader takes that form and the full one.
    std::string WriteRecordText() const override;
    void ReadRecordText(std::string_view json, RMSGameplayData& record) const override;
};

// Checks a restored round's records against the enumeration ranges and the
// round's own numbers before any of them is used as an index; a record that
// fails makes the save a bad one.
kiln::Expected<void> ValidateRestoredRound(const RMSGameplayData& data);
// The same against the maze, once it is known: the tiles the records name,
// the pellet total, and where the character and the ghosts stand.
kiln::Expected<void> ValidateRestoredRoundAgainstMaze(const RMSGameplayData& data,
                                                      const StageMazeData& maze);

// The most spare lives a restored round may hold.
inline constexpr int kMaxRestoredLives = 1000;

}  // namespace nomzo
