/*
 * Ties tournament games to the round code and drives one tournament start as a small state
 * machine. The installed callbacks keep no state: each looks up the round record, the live
 * launcher or the manager's selected tournament when it is called, so a tournament has to be
 * selected before its maze can be resolved. Tick goes from FETCH, which picks and selects a
 * tournament, to PREPARE, which waits for the manager, pays and starts, and ends in STARTED or
 * FAILED, where it does nothing more. A tournament round already in progress enters at PREPARE and
 * is rebuilt without a second payment.
 */
#include "game/screens/round/tournament_quick_start.h"

#include <memory>

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/menu_screen.h"
#include "game/online/statistics.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tournament_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/common/screen_context.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(TournamentQuickStart, kiln::Component) {}

void RegisterTournamentQuickStartTypes() {
    kiln::RegisterComponents<TournamentQuickStart>();
}

namespace {

// The selected tournament when it is the one a round of `gameID` plays.
Tournament* SelectedFor(int gameID) {
    // The resolvers receive only ids, so the id is compared here: with tournament 12 selected, a
    // request for 15 gives null rather than the maze of 12. A selected tournament without data
    // gives null as well.
    Tournament* t = TournamentManager::Instance().GetSelectedTournament();
    const TournamentData* data = t ? t->GetTournamentData() : nullptr;
    return data != nullptr && data->Tid == gameID ? t : nullptr;
}

}  // namespace

void InstallTournamentRound() {
    TournamentRoundPort& port = TournamentRoundPort::Get();
    port.isInGameplay = [] { return round_access::IsInGameplay(); };
    port.isTournamentGameInProgress = [] {
        return round_access::IsInGameplay() &&
               round_access::RoundRecord().eGameType == EGameType::GAME_TYPE_TOURNAMENT;
    };
    port.discardSavedRound = [] { Logics::ResetGameplaySave(true, true); };
    port.startGame = [](EMenuScreenType from, int nTid, EDifficultyUIType eDifficulty) {
        // Looked up on each start because the launcher belongs to the scene that is live then;
        // without one the start is logged and dropped.
        LogicsManager* launcher = LiveScreenContext().Launcher();
        if (launcher == nullptr) {
            kiln::Log::Error("tournament {}: no round launcher in this scene", nTid);
            return;
        }
        // The tournament id travels as the game id, which is what the resolvers below compare with
        // Tid; they ignore the world id.
        launcher->SetAndStartGame(from, EGameType::GAME_TYPE_TOURNAMENT, 0, nTid,
                                  ESpeedDifficultyID::SPEED_ORIGINAL, static_cast<int>(eDifficulty),
                                  0);
    };
    GameplayDataManager::SetEntityResolver(
        EGameType::GAME_TYPE_TOURNAMENT,
        [](int /*worldID*/, int gameID) -> std::shared_ptr<const GameMazeEntity> {
            Tournament* t = SelectedFor(gameID);
            // Only a maze whose bundles were loaded is played.
            if (t == nullptr || !t->TournamentMaze || !t->TournamentResources) return nullptr;
            return GameplayDataManager::LoadPlainGameEntity(t->TournamentResources->game,
                                                            "tournament game");
        });
    GameplayDataManager::SetResourcesResolver(
        EGameType::GAME_TYPE_TOURNAMENT,
        [](int /*worldID*/, int gameID) -> std::optional<GameResourcesData> {
            // Hands on whatever TournamentResources holds, so resources that are not loaded stay
            // an empty result, as does a tournament that is not the selected one.
            Tournament* t = SelectedFor(gameID);
            if (t == nullptr) return std::nullopt;
            return t->TournamentResources;
        });
}

// List order decides: the first entry that passes each test wins. The pointer belongs to the
// manager's list, so Tick uses it at once and keeps only the id.
Tournament* TournamentQuickStart::FirstPlayableTournament() {
    TournamentManager& manager = TournamentManager::Instance();
    for (const auto& t : manager.GetTournaments()) {
        const TournamentData* data = t->GetTournamentData();
        if (data == nullptr || t->Expired) continue;
        // Tick pays the price without checking its currency again, so entries priced in anything
        // else are left out here.
        if (data->Price.id != static_cast<int>(ECurrencyID::STAMINA_TOURNAMENT)) continue;
        if (!manager.AreTournamentResourcesAvailable(t.get(), true)) continue;
        return t.get();
    }
    return nullptr;
}

void TournamentQuickStart::OnFirstTick() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) audio->OnInit();
    if (round_access::IsInGameplay() &&
        round_access::RoundRecord().eGameType == EGameType::GAME_TYPE_TOURNAMENT) {
        // The round the app stopped in: rebuilt paused once the manager has
        // checked its saved tournament (which may discard it).
        m_eStep = EStep::PREPARE;
        // The id is kept for DumpState; the resume itself relies on the tournament the manager
        // restores. Starting at PREPARE also skips the choice of a new tournament.
        m_nTid = round_access::RoundRecord().nGameID;
        return;
    }
    TournamentManager::Instance().CheckTournaments(TransitionFromPage::NONE);
}

// Clears the manager's play request so that it does not outlive this attempt. FAILED is final:
// Tick has no case that leaves it.
void TournamentQuickStart::Fail(const char* why) {
    kiln::Log::Warning("tournament start: {}", why);
    TournamentManager::Instance().ResetOnPlay();
    m_eStep = EStep::FAILED;
}

void TournamentQuickStart::Tick() {
    TournamentManager& manager = TournamentManager::Instance();
    const TournamentManagerState state = manager.GetState();
    switch (m_eStep) {
        case EStep::FETCH: {
            // The list arrives through the manager's own states; the slots
            // screen asks again every frame it is shown, and so does this.
            if (state != TournamentManagerState::IDLE) return;
            manager.CheckTournaments(TransitionFromPage::NONE);
            // Read again instead of using `state`, which was taken before the call: the check may
            // have started a fetch, and the list is not ready then.
            if (manager.GetState() != TournamentManagerState::IDLE) return;
            if (manager.LastTimeChecked() <= 0) return;
            Tournament* t = FirstPlayableTournament();
            if (t == nullptr) {
                // A failed fetch leaves the list empty until its retry is due.
                if (manager.GetTournaments().empty()) return;
                Fail("no tournament can be played now");
                return;
            }
            m_nTid = t->GetTournamentData()->Tid;
            // Selection takes the list's own entry, not a raw pointer, so the entry holding the
            // chosen tournament is searched for.
            for (const auto& listed : manager.GetTournaments()) {
                if (listed.get() == t) manager.SelectTournament(listed);
            }
            // Has to be set before PREPARE, which asks for a play from this same origin and reads
            // an origin of NONE as a play the manager has dropped.
            manager.SetTournamentPlayFrom(TournamentPlayFrom::TOURNAMENT_BUTTON);
            m_eStep = EStep::PREPARE;
            return;
        }
        case EStep::PREPARE: {
            if (round_access::IsInGameplay()) {
                // Resuming: wait until the saved tournament's maze is back.
                if (state == TournamentManagerState::INIT ||
                    state == TournamentManagerState::WAITING_FOR_LOAD_FROM_SAVE ||
                    state == TournamentManagerState::CHECKING_WHAT_HAS_BEEN_LOADED_FROM_SAVE) {
                    return;
                }
                LogicsManager* launcher = ContextOf(*this).Launcher();
                if (launcher == nullptr || !round_access::IsInGameplay()) {
                    Fail("the saved tournament round cannot be resumed");
                    return;
                }
                // The round is rebuilt first and then put on its pause screen. No price is taken
                // on this path.
                launcher->PrepareStartGame(false, true);
                round_access::RoundRecord().SetPauseScreen();
                m_eStep = EStep::STARTED;
                return;
            }
            // False has two meanings: with the origin still set the manager is busy and the next
            // tick asks again; with the origin back at NONE the play is lost.
            if (!manager.StartSpecificPlayAction(TournamentPlayFrom::TOURNAMENT_BUTTON)) {
                // The manager dropped the play (expired, resources missing).
                if (manager.GetTournamentPlayFrom() == TournamentPlayFrom::NONE) {
                    Fail("the tournament could not be prepared");
                }
                return;
            }
            const Tournament* t = manager.GetSelectedTournament();
            if (t == nullptr || t->GetTournamentData() == nullptr) {
                Fail("no tournament is selected");
                return;
            }
            const ItemSimple price = t->GetTournamentData()->Price;
            if (price.amount > 0) {
                Statistics::SetProductType(Statistics::EProductType::LEVEL_START);
                // The price is added as a negative amount, so a price of 5 adds -5. A result of 0
                // means nothing was taken, and the round must not start. Free entries skip this
                // block.
                const int paid = PlayerProgressManager::AddAmountPlayerCurrency(
                    static_cast<ECurrencyID>(price.id), -price.amount, false);
                Statistics::OnEventInventoryAll(true);
                if (paid == 0) {
                    Fail("not enough tournament stamina to enter");
                    return;
                }
            }
            // Reached only when the entry is free or paid. Moving to STARTED in the same tick
            // keeps the next one from paying again.
            manager.StartPlay();
            m_eStep = EStep::STARTED;
            return;
        }
        default:
            return;
    }
}

void TournamentQuickStart::DumpState(nlohmann::json& out) const {
    out["step"] = std::string(kiln::EnumName(m_eStep));
    out["tid"] = m_nTid;
}

}  // namespace nomzo
