#include "game/round/hud/classic_checkpoints.h"

#include <algorithm>
#include <memory>

#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"

namespace nomzo {

namespace {

std::unique_ptr<ClassicCheckpoints>& Slot() {
    static std::unique_ptr<ClassicCheckpoints> instance;
    return instance;
}

// The live round's side of a finished game.
ClassicCheckpoints::GameEnd LiveGameEnd() {
    ClassicCheckpoints::GameEnd end;
    RoundStaticRMSData& round = Logics::s_pRoundStaticRMSData();
    end.eGameType = round.eGameType;
    const LevelManager* lm = CurrentLevelManager();
    end.crtLevelRound = lm ? lm->crtLevelRound() : round.nRoundToStart;
    end.m_nClassicNumberOfReceivedSafes = &round.m_nClassicNumberOfReceivedSafes;
    end.m_nClassicLastCompletedStage = &round.m_nClassicLastCompletedStage;
    return end;
}

}  // namespace

bool ClassicCheckpointSettings::IsUnlocked() const {
    return ClassicCheckpoints::Instance().LastCompletedStage() >= stage;
}

std::int32_t ClassicCheckpointSettings::StartFromStage() const {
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
}

std::int32_t* ClassicCheckpoints::StageOf(int eClassicGameID) {
    Store& s = store();
    switch (eClassicGameID) {
        case static_cast<int>(EClassicGameID::ORIGINAL):
            return &s.nLocalClassicStageLastCompleted_original;
        case static_cast<int>(EClassicGameID::NORMAL):
            return &s.nLocalClassicStageLastCompleted_normal;
        default:
            return &s.nLocalClassicStageLastCompleted_easy;
    }
}

std::int32_t ClassicCheckpoints::LastCompletedStage() {
    return *StageOf(store().eLastSelectedClassicGameID);
}

std::int32_t ClassicCheckpoints::GetNextStageToComplete() {
    const std::int32_t last = LastCompletedStage();
    for (const ClassicCheckpointSettings& c : checkpoints()) {
        if (c.stage > 0 && c.stage > last) return c.stage;
    }
    return 0;
}

std::vector<std::int32_t> ClassicCheckpoints::GetStagesToStartFromUnlockedCheckpoints() {
    std::vector<std::int32_t> stages{1};
    for (const ClassicCheckpointSettings& c : checkpoints()) {
        if (c.stage <= 1) continue;
        if (!c.IsUnlocked()) break;
        stages.push_back(c.StartFromStage());
    }
    return stages;
}

bool ClassicCheckpoints::IsNewCheckpointCompleted(int nCurrentCompletedStage) {
    const std::int64_t done = static_cast<std::int64_t>(nCurrentCompletedStage) + 1;
    if (LastCompletedStage() >= done) return false;
    for (const ClassicCheckpointSettings& c : checkpoints()) {
        if (c.stage == done) return true;
    }
    return false;
}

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
    std::int32_t last = -1;
    for (const ClassicCheckpointSettings& c : checkpoints()) {
        if (c.stage <= 0) continue;
        if (!c.IsUnlocked()) break;
        last = c.stage;
    }
    return last;
}

void ClassicCheckpoints::OnGameEnd(bool bWin) {
    const GameEnd end = m_gameEnd_ ? m_gameEnd_() : LiveGameEnd();
    if (end.eGameType != EGameType::GAME_TYPE_CLASSIC) return;
    const std::int32_t previous = LastCompletedStage();
    const std::int32_t completed = end.crtLevelRound + (bWin ? 1 : 0);
    const std::int32_t safes = GetNoOfNewCheckpointsToReceive(previous, completed);
    if (end.m_nClassicNumberOfReceivedSafes) *end.m_nClassicNumberOfReceivedSafes = safes;
    if (end.m_nClassicLastCompletedStage) *end.m_nClassicLastCompletedStage = completed;
    const int selected = store().eLastSelectedClassicGameID;
    if (selected == static_cast<int>(EClassicGameID::EASY) ||
        selected == static_cast<int>(EClassicGameID::NORMAL) ||
        selected == static_cast<int>(EClassicGameID::ORIGINAL)) {
        std::int32_t* stage = StageOf(selected);
        *stage = std::max(*stage, completed);
    }
}

void ClassicCheckpoints::SyncClassicInfoWithServerData(
    const ClassicReceivedData* pClassicReceivedData) {
    if (!pClassicReceivedData) return;
    bool changed = false;
    for (EClassicGameID id :
         {EClassicGameID::EASY, EClassicGameID::NORMAL, EClassicGameID::ORIGINAL}) {
        std::int32_t* local = StageOf(static_cast<int>(id));
        const std::int32_t server = pClassicReceivedData->GetStageLastCompleted(id);
        if (*local < server) {
            *local = server;
            changed = true;
        }
    }
    if (changed) Refresh();
}

}  // namespace nomzo
