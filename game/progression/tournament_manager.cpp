#include "game/progression/tournament_manager.h"

#include "game/core/base/time_manager.h"

namespace nomzo {

namespace {
std::unique_ptr<TournamentManager>& Slot() {
    static std::unique_ptr<TournamentManager> instance;
    return instance;
}
}  // namespace

TournamentManager& TournamentManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<TournamentManager>();
    return *Slot();
}

void TournamentManager::ResetForTests() {
    Slot().reset();
}

void TournamentManager::SelectTournament(const TournamentData& data) {
    m_pSelected = std::make_unique<Tournament>();
    m_pSelected->TournamentData_ = data;
}

TournamentRMSData TournamentManager::PrepareForSave() const {
    TournamentRMSData record;
    record.saveTime = TimeManager::EpochTime();
    if (m_pSelected && m_pSelected->TournamentData_) {
        record.bHasTournament = true;
        record.tournament = *m_pSelected->TournamentData_;
    }
    return record;
}

void TournamentManager::LoadSelectedTournamentFromSave(const TournamentRMSData& pRMSData) {
    if (!pRMSData.bHasTournament) return;
    SelectTournament(pRMSData.tournament);
}

}  // namespace nomzo
