#pragma once
// The selected tournament as the round sees it, and its snapshot in the
// gameplay save. Created on first use.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(ETournamentType, int, TOURNAMENT_TYPE__NONE = 0, TOURNAMENT_TYPE__GHOSTS = 1,
          TOURNAMENT_TYPE__FRUITS = 2, TOURNAMENT_TYPE__SCORE = 3);

struct TournamentData {
    int Tid = 0;
    std::string Name;
    ETournamentType Type = ETournamentType::TOURNAMENT_TYPE__NONE;
    int Difficulty = 0;
    bool IsCompleted = false;
};
KILN_RECORD(TournamentData, Tid, Name, Type, Difficulty, IsCompleted)

class Tournament {
public:
    std::optional<TournamentData> TournamentData_;
    const TournamentData* GetTournamentData() const {
        return TournamentData_ ? &*TournamentData_ : nullptr;
    }
};

// A snapshot of the selected tournament with the time it was saved.
struct TournamentRMSData {
    bool bHasTournament = false;
    TournamentData tournament;
    std::int64_t saveTime = 0;
};
KILN_RECORD(TournamentRMSData, bHasTournament, tournament, saveTime)

class TournamentManager {
public:
    static TournamentManager& Instance();
    static void ResetForTests();

    Tournament* GetSelectedTournament() { return m_pSelected.get(); }
    void SelectTournament(const TournamentData& data);
    TournamentRMSData PrepareForSave() const;
    void LoadSelectedTournamentFromSave(const TournamentRMSData& pRMSData);

private:
    std::unique_ptr<Tournament> m_pSelected;
};

}  // namespace nomzo
