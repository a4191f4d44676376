/*
 * Answers what the player may open, has won and has earned in the saga by combining the world list
 * with the saved record on each call. Record access goes through sagaManagerRMSData, GetWorldRMS
 * and GetSagaMazeRMS, which fit the record to the list and turn a bad index into null. The unlock
 * queries build on IsMazeCompleted, so a win recorded by OnSagaGameWon changes them at once. That
 * method stores the win first, then checks the next gate, then draws the score chest. For the
 * map's replay, a snapshot is stored at the click and later compared and cleared.
 */
#include "game/progression/saga_manager.h"

#include <cmath>
#include <limits>
#include <memory>

#include "game/online/statistics.h"
#include "game/progression/player_progress_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

std::unique_ptr<SagaManager>& Slot() {
    static std::unique_ptr<SagaManager> instance;
    return instance;
}

}  // namespace

SagaManager& SagaManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<SagaManager>();
    return *Slot();
}

// A reference obtained from Instance() earlier dangles after this; the next Instance() call builds
// a new manager. The player's record is not touched.
void SagaManager::ResetForTests() {
    Slot().reset();
}

const WorldListData* SagaManager::Worlds() {
    return WorldListData::Current();
}

// Growing the record can move its vectors' elements, so don't keep a pointer to a world or level
// record across a change of the world list.
SagaManagerRMSData* SagaManager::sagaManagerRMSData() {
    SagaManagerRMSData* record = PlayerProgressManager::sagaManagerRMSData();
    if (record == nullptr) return nullptr;
    // The list may be newer than the record (or registered after the save
    // was read); the record follows it before anything indexes it.
    if (record->ExtendTo(Worlds())) PlayerProgressManager::SetSaveOnNextFrame();
    return record;
}

WorldRMSData* SagaManager::GetWorldRMS(int w) {
    SagaManagerRMSData* record = sagaManagerRMSData();
    if (record == nullptr || w < 0 || w >= static_cast<int>(record->m_WorldRMSDataList.size())) {
        return nullptr;
    }
    return &record->m_WorldRMSDataList[static_cast<std::size_t>(w)];
}

SagaMazeRMSData* SagaManager::GetSagaMazeRMS(int w, int l) {
    WorldRMSData* world = GetWorldRMS(w);
    if (world == nullptr || l < 0 || l >= static_cast<int>(world->m_SagaMazeRMSDataList.size())) {
        return nullptr;
    }
    return &world->m_SagaMazeRMSDataList[static_cast<std::size_t>(l)];
}

// ---- the world list ---------------------------------------------------------

int SagaManager::GetNumberOfWorlds() const {
    const WorldListData* worlds = Worlds();
    return worlds ? worlds->GetNumberOfWorlds() : 0;
}

int SagaManager::GetNumberOfLevels(int w) const {
    const WorldListData* worlds = Worlds();
    const WorldEntity* world = worlds ? worlds->GetWorld(w) : nullptr;
    return world ? world->GetNumberOfLevels() : 0;
}

const SagaMazeEntity* SagaManager::GetSagaMazeEntity(int w, int l) const {
    const WorldListData* worlds = Worlds();
    return worlds ? worlds->GetLevel(w, l) : nullptr;
}

const EpicChest* SagaManager::GetEpicChest(int w) const {
    const WorldListData* worlds = Worlds();
    const WorldEntity* world = worlds ? worlds->GetWorld(w) : nullptr;
    return world ? &world->m_pEpicChest : nullptr;
}

EHatType SagaManager::GetHatToUnlock(int w, int l) const {
    const SagaMazeEntity* level = GetSagaMazeEntity(w, l);
    return level ? level->m_eHatToUnlock : EHatType::HAT_NONE;
}

ETutorialType SagaManager::GetLevelTutorialType(int w, int l) const {
    const SagaMazeEntity* level = GetSagaMazeEntity(w, l);
    return level ? level->m_eTutorialType : ETutorialType::NONE;
}

const std::vector<IngameDropRewardChest>* SagaManager::GetLevelDropRewards(int w, int l) const {
    const SagaMazeEntity* level = GetSagaMazeEntity(w, l);
    return level ? &level->m_arrIngameDropRewards : nullptr;
}

// ---- queries ------------------------------------------------------------------

bool SagaManager::IsWorldUnlocked(int w) const {
    // World 0 has no gate and counts as open whatever its record says, even before a save is
    // loaded.
    if (w == 0) return true;
    const WorldRMSData* world = GetWorldRMS(w);
    return world != nullptr && world->m_bUnlocked;
}

bool SagaManager::WaskWorldUnlockShowed(int w) const {
    const WorldRMSData* world = GetWorldRMS(w);
    return world != nullptr && world->m_bShowedUnlock;
}

// Looks one level back and no further, so a win recorded on a locked level still opens the level
// after it. The record is checked first: without one, even level (0, 0) is locked.
bool SagaManager::IsMazeUnlocked(int w, int l) const {
    if (GetSagaMazeRMS(w, l) == nullptr) return false;
    if (w == 0 && l == 0) return true;
    if (!IsWorldUnlocked(w)) return false;
    // An open gate is not enough for a world's first level. With three levels in world 0, level
    // (1, 0) also needs (0, 2) to be won.
    if (l == 0) return IsMazeCompleted(w - 1, GetNumberOfLevels(w - 1) - 1);
    return IsMazeCompleted(w, l - 1);
}

bool SagaManager::IsMazeCompleted(int w, int l) const {
    const SagaMazeRMSData* level = GetSagaMazeRMS(w, l);
    return level != nullptr && level->m_bIsMazeCompleted;
}

unsigned int SagaManager::GetNoSagaMazeObjectiveCompleted(int w, int l) const {
    const SagaMazeRMSData* level = GetSagaMazeRMS(w, l);
    if (level == nullptr || level->m_arrGameObjectivesCompleted.empty()) return 0;
    return level->m_arrGameObjectivesCompleted.front();
}

int SagaManager::GetNoSagaMazesObjectiveCompletedInWorld(int w) const {
    int count = 0;
    for (int l = 0; l < GetNumberOfLevels(w); ++l) {
        if (GetNoSagaMazeObjectiveCompleted(w, l) > 0) ++count;
    }
    return count;
}

int SagaManager::GetPrevWorldItemsCollected(int w) const {
    return w <= 0 ? 0 : GetNoSagaMazesObjectiveCompletedInWorld(w - 1);
}

int SagaManager::GetLastUnlockedWordIndex() const {
    int last = 0;
    for (int w = 1; w < GetNumberOfWorlds() && IsWorldUnlocked(w); ++w) last = w;
    return last;
}

int SagaManager::GetLastUnlockedLevelId(int w) const {
    int last = -1;
    for (int l = 0; l < GetNumberOfLevels(w) && IsMazeUnlocked(w, l); ++l) last = l;
    return last;
}

// Returns a 1-based number over all worlds, unlike the overload with a world, which returns a
// 0-based index. On a fresh record they give 1 and 0. -1 means not even the first level is open.
int SagaManager::GetLastUnlockedLevelId() const {
    int last = -1;
    for (int w = 0; w < GetNumberOfWorlds(); ++w) {
        for (int l = 0; l < GetNumberOfLevels(w); ++l) {
            if (!IsMazeUnlocked(w, l)) return last;
            last = GetLevelId(w, l);
        }
    }
    return last;
}

int SagaManager::GetLevelId(int w, int l) const {
    if (w < 0 || l < 0 || w >= GetNumberOfWorlds()) return -1;
    if (l >= GetNumberOfLevels(w)) return 0;
    int id = l + 1;
    for (int before = 0; before < w; ++before) id += GetNumberOfLevels(before);
    return id;
}

const std::vector<ScoreChest>* SagaManager::GetScoreChests(int w, int l) const {
    const WorldListData* worlds = Worlds();
    const WorldEntity* world = worlds ? worlds->GetWorld(w) : nullptr;
    const SagaMazeEntity* level = worlds ? worlds->GetLevel(w, l) : nullptr;
    if (world == nullptr || level == nullptr) return nullptr;
    // A level's own chests serve only as a full set; with two of them the world's are used. The
    // world's list is returned whatever its size, so callers that need three must count.
    if (static_cast<int>(level->m_arrScoreChests.size()) == NO_CHESTS_SCORE) {
        return &level->m_arrScoreChests;
    }
    return &world->m_arrScoreChests;
}

std::optional<std::vector<int>> SagaManager::GetScoresForScoreChests(int w, int l) const {
    const std::vector<ScoreChest>* chests = GetScoreChests(w, l);
    if (chests == nullptr || chests->empty()) return std::nullopt;
    // The entity can't be null here, as GetScoreChests returns chests only for a level that the
    // list has.
    const float percent = GetSagaMazeEntity(w, l)->m_fScoreChestsPercent;
    std::vector<int> scores;
    for (const ScoreChest& chest : *chests) {
        const float threshold = ScoreChestThreshold(chest, percent);
        // A threshold beyond int (a broken percent) is capped, never wrapped.
        scores.push_back(std::isfinite(threshold) &&
                                 threshold < static_cast<float>(std::numeric_limits<int>::max())
                             ? static_cast<int>(threshold)
                             : std::numeric_limits<int>::max());
    }
    return scores;
}

int SagaManager::GetScoreChestIndex(int w, int l, std::int64_t nScore) const {
    const std::vector<ScoreChest>* chests = GetScoreChests(w, l);
    if (chests == nullptr || static_cast<int>(chests->size()) != NO_CHESTS_SCORE) return -1;
    const float percent = GetSagaMazeEntity(w, l)->m_fScoreChestsPercent;
    // Runs from the highest chest down, so the first hit is the best one reached: with thresholds
    // 500, 1000 and 1500, a score of 1200 fails at k = 2 and returns 1.
    for (int k = NO_CHESTS_SCORE - 1; k >= 0; --k) {
        if (static_cast<float>(nScore) >=
            ScoreChestThreshold((*chests)[static_cast<std::size_t>(k)], percent)) {
            return k;
        }
    }
    return -1;
}

std::optional<std::pair<int, int>> SagaManager::GetNextLevelToPlay() const {
    std::optional<std::pair<int, int>> lastOpen;
    for (int w = 0; w < GetNumberOfWorlds(); ++w) {
        for (int l = 0; l < GetNumberOfLevels(w); ++l) {
            // Skips instead of stopping, because an open level can follow a locked one (see
            // IsMazeUnlocked).
            if (!IsMazeUnlocked(w, l)) continue;
            if (!IsMazeCompleted(w, l)) return std::make_pair(w, l);
            lastOpen = std::make_pair(w, l);
        }
    }
    return lastOpen;
}

// ---- commands -------------------------------------------------------------------

void SagaManager::WorldUnlockShowed(int w) {
    WorldRMSData* world = GetWorldRMS(w);
    // A repeated call ends here and asks for no second save. Once set, the flag keeps
    // TakeChangesSinceLastClick from reporting this gate again.
    if (world == nullptr || world->m_bShowedUnlock) return;
    world->m_bShowedUnlock = true;
    PlayerProgressManager::SetSaveOnNextFrame();
}

void SagaManager::CheckWorldUnlocked(int w) {
    if (w < 1 || IsWorldUnlocked(w)) return;
    WorldRMSData* world = GetWorldRMS(w);
    const WorldListData* worlds = Worlds();
    const WorldEntity* entity = worlds ? worlds->GetWorld(w) : nullptr;
    if (world == nullptr || entity == nullptr) return;
    if (GetPrevWorldItemsCollected(w) < entity->m_nNoPrevWorldItemsNeededToUnlock) return;
    if (!IsMazeCompleted(w - 1, GetNumberOfLevels(w - 1) - 1)) return;
    world->m_bUnlocked = true;
    PlayerProgressManager::SetSaveOnNextFrame();
}

// Though const, this changes the player's holdings, so calling it merely to look up a chest would
// hand out gifts; GetScoreChestIndex only looks.
ScoreChestResult SagaManager::GetScoreChestGifts(int w, int l, std::int64_t nScore) const {
    const std::vector<ScoreChest>* chests = GetScoreChests(w, l);
    if (chests == nullptr) return {};
    // The leading :: is needed, since the unqualified name would find this member function.
    return ::nomzo::GetScoreChestGifts(*chests, GetSagaMazeEntity(w, l)->m_fScoreChestsPercent,
                                       nScore);
}

SagaLastClickedLevelStateRMSData SagaManager::StateFor(int w, int l) const {
    SagaLastClickedLevelStateRMSData state;
    state.m_nWorldIdx = w;
    state.m_nLevelIdx = l;
    state.m_nNoSagaMazeObjectiveCompleted = GetNoSagaMazeObjectiveCompleted(w, l);
    int world = GetLastUnlockedWordIndex();
    // Stored before the step back below, so the snapshot keeps both the last world with an open
    // gate and the last one with an open level.
    state.m_nLastUnlockedWordIdx = world;
    int level = GetLastUnlockedLevelId(world);
    if (level == -1 && world > 0) {
        // A gate just opened whose first level is still locked: the open
        // levels end in the world before.
        --world;
        level = GetLastUnlockedLevelId(world);
    }
    state.m_nLastWordIdxWithLevelsUnlocked = world;
    state.m_nLastUnlockedLevelId = level;
    return state;
}

// Has to run before the game is recorded; a snapshot taken after the win would already contain the
// changes.
void SagaManager::SetSagaLastClickedLevelStateRMSData(int w, int l) {
    SagaManagerRMSData* record = sagaManagerRMSData();
    if (record == nullptr) return;
    if (GetSagaMazeRMS(w, l) == nullptr) {
        record->m_pSagaLastClickedLevelStateRMSData.Reset();
    } else {
        record->m_pSagaLastClickedLevelStateRMSData = StateFor(w, l);
    }
    PlayerProgressManager::SetSaveOnNextFrame();
}

SagaChangesSinceLastClick SagaManager::TakeChangesSinceLastClick() {
    SagaChangesSinceLastClick changes;
    SagaManagerRMSData* record = sagaManagerRMSData();
    if (record == nullptr) return changes;
    // Copied by value, since the Reset() on the next line clears the stored one.
    const SagaLastClickedLevelStateRMSData old = record->m_pSagaLastClickedLevelStateRMSData;
    record->m_pSagaLastClickedLevelStateRMSData.Reset();
    PlayerProgressManager::SetSaveOnNextFrame();
    const int w = old.m_nWorldIdx;
    const int l = old.m_nLevelIdx;
    if (!old.IsValid() || GetSagaMazeRMS(w, l) == nullptr) return changes;
    const SagaLastClickedLevelStateRMSData now = StateFor(w, l);
    changes.m_bValid = true;
    changes.m_nWorldIdx = w;
    changes.m_nLevelIdx = l;
    // Any rise counts, so going from 1 to 2 is reported as well as the first time.
    changes.m_bGoalCompletedNow =
        old.m_nNoSagaMazeObjectiveCompleted < now.m_nNoSagaMazeObjectiveCompleted;
    // Not compared with the snapshot: it stays true on later replays until WorldUnlockShowed marks
    // the world.
    changes.m_bGateOpenedNow =
        w + 1 < GetNumberOfWorlds() && IsWorldUnlocked(w + 1) && !WaskWorldUnlockShowed(w + 1);
    // Both indexes are needed, as level indexes restart in each world: with one-level worlds,
    // moving from (0, 0) to (1, 0) changes only the world.
    changes.m_bLevelOpenedNow =
        old.m_nLastWordIdxWithLevelsUnlocked != now.m_nLastWordIdxWithLevelsUnlocked ||
        old.m_nLastUnlockedLevelId != now.m_nLastUnlockedLevelId;
    // Reports the current state, so it repeats for clicks in this world until the chest is opened.
    changes.m_bEpicChestOpenedNow =
        PlayerProgressManager::GetEpicChestState(w) == EEpicChestState::UNLOCKED;
    return changes;
}

SagaWinResult SagaManager::OnSagaGameWon(int w, int l, bool bGoalReached,
                                         std::int64_t nTotalScore) {
    SagaWinResult result;
    SagaMazeRMSData* record = GetSagaMazeRMS(w, l);
    if (record == nullptr) {
        kiln::Log::Error("saga: a won game of level ({}, {}), which the saga does not have", w, l);
        return result;
    }
    // Both old values must be read before the writes below; afterwards a first win could not be
    // told from a repeat.
    const bool completedBefore = record->m_bIsMazeCompleted;
    const unsigned int goalsBefore = GetNoSagaMazeObjectiveCompleted(w, l);
    record->m_bIsMazeCompleted = true;
    if (!completedBefore) SurveyEntity::OnSagaLevelFirstCompleted(w, l);
    if (bGoalReached) {
        // Set for every game that reaches the goal, while the statistics below are sent only the
        // first time.
        result.m_bGoalJustCompleted = true;
        // front() relies on a count being there: GetSagaMazeRMS has just run ExtendTo, which
        // refills an emptied list.
        unsigned int& count = record->m_arrGameObjectivesCompleted.front();
        // Stops at the maximum; wrapping to 0 would take the level's item away again.
        if (count < std::numeric_limits<unsigned int>::max()) ++count;
        if (goalsBefore == 0) {
            Statistics::SetProductType(Statistics::EProductType::LEVEL_END);
            Statistics::OnEventTransaction(false, w, 1);
            Statistics::OnEventInventoryAll(true);
        }
    }
    if (w + 1 < GetNumberOfWorlds()) {
        // Runs after completion and count are stored, because it reads both, and on a win of any
        // level, since a goal reached late in level 0 can supply the last item.
        CheckWorldUnlocked(w + 1);
        if (!completedBefore && l == GetNumberOfLevels(w) - 1 && !IsWorldUnlocked(w + 1)) {
            // The map may show again that the gate wants more items.
            PlayerProgressManager::ResetTutorialEntity(
                ETutorialType::SAGA_GATE_LAST_LEVEL_CLEARED_AND_NOT_ENOUGH_PIZZA_HINT);
        }
    }
    result.m_pScoreChestResult = GetScoreChestGifts(w, l, nTotalScore);
    PlayerProgressManager::SetSaveOnNextFrame();
    return result;
}

}  // namespace nomzo
