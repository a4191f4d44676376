/*
 * Tracks how far the player has come in each classic game and which checkpoints that unlocks. The
 * checkpoint list is read from the economy on first use and read again after a refresh, while the
 * completed stages live in the player progress. An injected store, when set, takes the place of
 * both. At the end of a game the new checkpoints are counted against the old stage and only then
 * is the stage raised. The queries walk the list in its own order and several stop at the first
 * locked entry, so they rely on ascending stages.
 */
#include "game/round/hud/classic_checkpoints.h"

#include <algorithm>
#include <memory>

#include "game/progression/economy_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// The owner is reachable without creating the instance, which lets a refresh or reset look at it
// while it is still empty.
std::unique_ptr<ClassicCheckpoints>& Slot() {
    static std::unique_ptr<ClassicCheckpoints> instance;
    return instance;
}

// The live round's side of a finished game.
ClassicCheckpoints::GameEnd LiveGameEnd() {
    ClassicCheckpoints::GameEnd end;
    RoundStaticRMSData& round = round_access::RoundRecord();
    end.eGameType = round.eGameType;
    const LevelManager* lm = CurrentLevelManager();
    // Without a level manager the round the game was to start from stands in for the current one.
    end.crtLevelRound = lm ? lm->crtLevelRound() : round.nRoundToStart;
    // A classic round keeps its difficulty as its game id.
    end.eClassicGameID = round.nGameID;
    // These point into the round record itself, so the results written at the game's end land
    // there directly.
    end.m_nClassicNumberOfReceivedSafes = &round.m_nClassicNumberOfReceivedSafes;
    end.m_nClassicLastCompletedStage = &round.m_nClassicLastCompletedStage;
    return end;
}

}  // namespace

bool ClassicCheckpointSettings::IsUnlocked() const {
    // Judged by the selected classic game, so the same checkpoint can be open in one difficulty
    // and locked in another.
    return ClassicCheckpoints::Instance().LastCompletedStage() >= stage;
}

std::int32_t ClassicCheckpointSettings::StartFromStage() const {
    // A checkpoint beyond the last classic stage starts the game at that last stage.
    return std::min(ClassicCheckpoints::kMaxClassicStage, stage);
}

std::int32_t ClassicReceivedData::GetStageLastCompleted(EClassicGameID id) const {
    switch (id) {
        case EClassicGameID::EASY:
            return stageLastCompleted_easy;
        case EClassicGameID::NORMAL:
            return stageLastCompleted_normal;
        case EClassicGameID::ORIGINAL:
            return stageLastCompleted_original;
        case EClassicGameID::UNDEFINED:
            break;
    }
    return 0;
}

// Created on first use. A reference kept across the test reset would dangle, so fetch it anew.
ClassicCheckpoints& ClassicCheckpoints::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new ClassicCheckpoints());
    return *slot;
}

void ClassicCheckpoints::ResetForTests() {
    Slot().reset();
    s_nRefreshes_ = 0;
}

void ClassicCheckpoints::Refresh() {
    ++s_nRefreshes_;
    // Only marks the list as stale; the reading waits for the next query. Without an instance
    // there is nothing to mark, though the refresh is still counted.
    if (auto& slot = Slot()) slot->m_bCheckpointsRead_ = false;
}

void ClassicCheckpoints::InstallEconomyHook() {
    EconomyManager::s_onClassicSettingsChanged = [] { Refresh(); };
}

std::vector<ClassicCheckpointSettings>& ClassicCheckpoints::checkpoints() {
    // An injected store brings its own list, so the economy is not read for it.
    if (!m_pStore_ && !m_bCheckpointsRead_) ReadCheckpointsFromEconomy_();
    return store().m_arrClassicSettings;
}

void ClassicCheckpoints::ReadCheckpointsFromEconomy_() {
    EconomyManager* economy = EconomyManager::Instance();
    const RMSEconomyData* data = economy ? economy->Data() : nullptr;
    // Without a loaded economy there is nothing to read yet; the next call
    // tries again.
    if (!data) return;
    // The list is built aside and moved in at the end, so the old one is replaced in one step.
    std::vector<ClassicCheckpointSettings> list;
    list.reserve(data->m_arrClassicSettings.size());
    for (const nlohmann::json& entry : data->m_arrClassicSettings) {
        ClassicCheckpointSettings checkpoint;
        try {
            kiln::FromJson(entry, checkpoint);
        } catch (const std::exception& error) {
            kiln::Log::Warning("classic checkpoints: a setting is not read: {}", error.what());
            // One unreadable entry is dropped, along with anything already filled in, and the
            // others still load.
            continue;
        }
        list.push_back(checkpoint);
    }
    m_ownStore_.m_arrClassicSettings = std::move(list);
    // Set after a successful read even when the list is empty, so an economy without checkpoints
    // is not read on each query.
    m_bCheckpointsRead_ = true;
}

std::int32_t* ClassicCheckpoints::StageOf(int eClassicGameID) {
    Store& s = store();
    switch (eClassicGameID) {
        case static_cast<int>(EClassicGameID::ORIGINAL):
            return &s.nLocalClassicStageLastCompleted_original;
        case static_cast<int>(EClassicGameID::NORMAL):
            return &s.nLocalClassicStageLastCompleted_normal;
        // Any other id, not only the easy game, lands on the easy stage; callers that write must
        // check the id first.
        default:
            return &s.nLocalClassicStageLastCompleted_easy;
    }
}

int ClassicCheckpoints::SelectedClassicGameID_() {
    if (m_pStore_) return m_pStore_->eLastSelectedClassicGameID;
    return static_cast<int>(PlayerProgressManager::eLastSelectedClassicGameID());
}

std::int32_t ClassicCheckpoints::StageValue_(int eClassicGameID) {
    if (m_pStore_) return *StageOf(eClassicGameID);
    switch (eClassicGameID) {
        case static_cast<int>(EClassicGameID::ORIGINAL):
            return PlayerProgressManager::nLocalClassicStageLastCompleted_original();
        case static_cast<int>(EClassicGameID::NORMAL):
            return PlayerProgressManager::nLocalClassicStageLastCompleted_normal();
        default:
            return PlayerProgressManager::nLocalClassicStageLastCompleted_easy();
    }
}

void ClassicCheckpoints::SetStageValue_(int eClassicGameID, std::int32_t stage) {
    if (m_pStore_) {
        *StageOf(eClassicGameID) = stage;
        return;
    }
    // The progress save writes itself on the next frame.
    PlayerProgressManager::SetLocalClassicStageLastCompleted(
        static_cast<EClassicGameID>(eClassicGameID), stage);
}

std::int32_t ClassicCheckpoints::LastCompletedStage() {
    return StageValue_(SelectedClassicGameID_());
}

std::int32_t ClassicCheckpoints::GetNextStageToComplete() {
    const std::int32_t last = LastCompletedStage();
    for (const ClassicCheckpointSettings& c : checkpoints()) {
        // The first stage above the last one completed wins: with checkpoints 5, 10 and 20 and
        // stage 7 done the answer is 10, and with stage 20 done it is 0.
        if (c.stage > 0 && c.stage > last) return c.stage;
    }
    return 0;
}

std::vector<std::int32_t> ClassicCheckpoints::GetStagesToStartFromUnlockedCheckpoints() {
    // Stage 1 is open from the start, which is why checkpoints at 1 or below are skipped: they
    // would only repeat it. With 5, 10 and 20 and stage 12 done, the walk passes 5 and 10 and
    // stops at 20.
    std::vector<std::int32_t> stages{1};
    for (const ClassicCheckpointSettings& c : checkpoints()) {
        if (c.stage <= 1) continue;
        if (!c.IsUnlocked()) break;
        stages.push_back(c.StartFromStage());
    }
    return stages;
}

bool ClassicCheckpoints::IsNewCheckpointCompleted(int nCurrentCompletedStage) {
    // The argument counts from zero while checkpoint stages count from one, so 9 stands for stage
    // 10. The sum is done in 64 bits so that the largest int does not overflow.
    const std::int64_t done = static_cast<std::int64_t>(nCurrentCompletedStage) + 1;
    // A stage already recorded is not new, so ask before the game's end stores it.
    if (LastCompletedStage() >= done) return false;
    for (const ClassicCheckpointSettings& c : checkpoints()) {
        if (c.stage == done) return true;
    }
    return false;
}

// Counts the checkpoints above previous and up to and including completed: with 5, 10 and 20,
// going from 4 to 10 gives 2, and going from 5 to 10 gives 1.
std::int32_t ClassicCheckpoints::GetNoOfNewCheckpointsToReceive(int previous, int completed) {
    if (previous >= completed) return 0;
    std::int32_t count = 0;
    for (const ClassicCheckpointSettings& c : checkpoints()) {
        if (c.stage <= previous) continue;
        if (c.stage > completed) break;
        ++count;
    }
    return count;
}

std::int32_t ClassicCheckpoints::GetLastUnlockedCheckpointStage() {
    // Stays -1 when no checkpoint is unlocked, which no real checkpoint can return because stages
    // of 0 or less are skipped.
    std::int32_t last = -1;
    for (const ClassicCheckpointSettings& c : checkpoints()) {
        if (c.stage <= 0) continue;
        if (!c.IsUnlocked()) break;
        last = c.stage;
    }
    return last;
}

void ClassicCheckpoints::OnGameEnd(bool bWin) {
    // An installed source replaces the live round, so the game's end can be run without one.
    const GameEnd end = m_gameEnd_ ? m_gameEnd_() : LiveGameEnd();
    if (end.eGameType != EGameType::GAME_TYPE_CLASSIC) return;
    // The finished game's own id counts when it is a known one; otherwise the result goes to the
    // game selected last.
    const bool played = end.eClassicGameID >= static_cast<int>(EClassicGameID::EASY) &&
                        end.eClassicGameID <= static_cast<int>(EClassicGameID::ORIGINAL);
    const int selected = played ? end.eClassicGameID : SelectedClassicGameID_();
    // Read before the stage is stored below; afterwards it would equal or exceed the completed
    // stage and no new checkpoint would be counted.
    const std::int32_t previous = StageValue_(selected);
    // The round index counts from zero: losing in round 9 leaves 9 stages completed, winning it
    // makes 10.
    const std::int32_t completed = end.crtLevelRound + (bWin ? 1 : 0);
    const std::int32_t safes = GetNoOfNewCheckpointsToReceive(previous, completed);
    if (end.m_nClassicNumberOfReceivedSafes) *end.m_nClassicNumberOfReceivedSafes = safes;
    // The record gets this game's own result, even when it is lower than the best stage kept in
    // the progress.
    if (end.m_nClassicLastCompletedStage) *end.m_nClassicLastCompletedStage = completed;
    // The fallback id may be none of the three, and storing it would overwrite the easy stage
    // through the default case.
    if (selected == static_cast<int>(EClassicGameID::EASY) ||
        selected == static_cast<int>(EClassicGameID::NORMAL) ||
        selected == static_cast<int>(EClassicGameID::ORIGINAL)) {
        // The stored stage never falls: after a best of 12, a game that ends at 7 leaves 12.
        SetStageValue_(selected, std::max(StageValue_(selected), completed));
    }
}

void ClassicCheckpoints::SyncClassicInfoWithServerData(
    const ClassicReceivedData* pClassicReceivedData) {
    if (!pClassicReceivedData) return;
    bool changed = false;
    for (EClassicGameID id :
         {EClassicGameID::EASY, EClassicGameID::NORMAL, EClassicGameID::ORIGINAL}) {
        const std::int32_t local = StageValue_(static_cast<int>(id));
        const std::int32_t server = pClassicReceivedData->GetStageLastCompleted(id);
        // Only a higher server stage is taken over: local 5 and server 9 give 9, while local 9 and
        // server 5 stay at 9. Each game is compared on its own.
        if (local < server) {
            SetStageValue_(static_cast<int>(id), server);
            changed = true;
        }
    }
    if (changed) Refresh();
}

}  // namespace nomzo
