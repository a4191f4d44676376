#pragma once
// The tournaments' ties to the round: the round launcher, round save and
// game data lookups the tournament manager needs (installed at set-up), and
// the development scene's start of a tournament game, standing in for the
// tournament screens: it fetches the list, takes the first playable
// tournament, has the manager prepare it (its bundles) and starts its round
// through the manager, paying its entry price as the slot's play button
// would. A round the app was killed in is rebuilt, paused.
#include "kiln/core/component.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Tournament;

// Installs the tournament manager's round port and the round's game entity
// and resource lookups for tournament games.
void InstallTournamentRound();

class TournamentQuickStart : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(TournamentQuickStart);

public:
    KILN_NESTED_ENUM(EStep, int, FETCH = 0, PREPARE = 1, STARTED = 2, FAILED = 3);

    void OnFirstTick() override;
    void Tick() override;
    void DumpState(nlohmann::json& out) const override;

    EStep step() const { return m_eStep; }
    // The first listed tournament that can be played now: not expired, its
    // entry priced in tournament stamina and its bundles usable; null for none.
    static Tournament* FirstPlayableTournament();

private:
    void Fail(const char* why);
    EStep m_eStep = EStep::FETCH;
    int m_nTid = -1;
};

void RegisterTournamentQuickStartTypes();

}  // namespace nomzo
