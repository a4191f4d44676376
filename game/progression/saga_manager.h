#pragma once
// The saga's rules over two things: the world list (editor data) and the
// player's saga record inside the progress save. A level opens when the one
// before it is won; a world opens at its gate when the previous world's last
// level is won and enough of that world's goals were reached. Each level has
// three score chests, each world an epic chest.
//
// The manager keeps no state of its own: the record is the progress
// facade's, brought to the world list's shape whenever it is read (a list
// that grew with an update gets its new worlds and levels at their
// defaults). Created on first use.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/progression/chests.h"
#include "game/progression/game_type.h"
#include "game/progression/saga_rms_data.h"
#include "game/progression/saga_world_list.h"
#include "game/progression/tutorial_type.h"

namespace nomzo {

// What changed since the last click on a level, as the saga map replays it.
struct SagaChangesSinceLastClick {
    bool m_bValid = false;
    int m_nWorldIdx = -1;
    int m_nLevelIdx = -1;
    bool m_bGoalCompletedNow = false;
    bool m_bGateOpenedNow = false;
    bool m_bLevelOpenedNow = false;
    bool m_bEpicChestOpenedNow = false;
};

// What recording a won game gives the round.
struct SagaWinResult {
    bool m_bGoalJustCompleted = false;
    ScoreChestResult m_pScoreChestResult;
};

class SagaManager {
public:
    static SagaManager& Instance();
    static void ResetForTests();

    // The saga record of the progress save, shaped to the world list; null
    // before the save is loaded.
    static SagaManagerRMSData* sagaManagerRMSData();
    // The level's record; null when either index is negative or outside the
    // record.
    static SagaMazeRMSData* GetSagaMazeRMS(int w, int l);

    // ---- the world list ----
    int GetNumberOfWorlds() const;
    // 0 outside the list.
    int GetNumberOfLevels(int w) const;
    // Null outside the list.
    const SagaMazeEntity* GetSagaMazeEntity(int w, int l) const;
    const EpicChest* GetEpicChest(int w) const;
    EHatType GetHatToUnlock(int w, int l) const;
    ETutorialType GetLevelTutorialType(int w, int l) const;
    const std::vector<IngameDropRewardChest>* GetLevelDropRewards(int w, int l) const;

    // ---- queries ----
    bool IsWorldUnlocked(int w) const;
    bool WaskWorldUnlockShowed(int w) const;
    bool IsMazeUnlocked(int w, int l) const;
    bool IsMazeCompleted(int w, int l) const;
    // 0 for an invalid level.
    unsigned int GetNoSagaMazeObjectiveCompleted(int w, int l) const;
    // Levels of world w whose goal was reached at least once.
    int GetNoSagaMazesObjectiveCompletedInWorld(int w) const;
    // The items collected in world w - 1; 0 for w = 0.
    int GetPrevWorldItemsCollected(int w) const;
    // The last world of the run of open worlds from world 0 (at least 0).
    int GetLastUnlockedWordIndex() const;
    // The last level of the run of open levels of world w; -1 when its
    // level 0 is locked.
    int GetLastUnlockedLevelId(int w) const;
    // The global id of the last open level before the first locked one.
    int GetLastUnlockedLevelId() const;
    // The 1-based level number over all worlds; -1 for a negative index or
    // a world outside the list, 0 for a level index outside its world.
    int GetLevelId(int w, int l) const;
    // The level's own three chests, else the world's; null outside the list.
    const std::vector<ScoreChest>* GetScoreChests(int w, int l) const;
    // The chests' thresholds (base score x the level's percent / 100, in
    // single precision, truncated); none without chests.
    std::optional<std::vector<int>> GetScoresForScoreChests(int w, int l) const;
    // The highest of the three chests whose threshold the score reaches; -1
    // for none or without exactly three chests.
    int GetScoreChestIndex(int w, int l, std::int64_t nScore) const;
    // The level to start next: the first open level not yet won, else the
    // last open one; none without levels.
    std::optional<std::pair<int, int>> GetNextLevelToPlay() const;

    // ---- commands ----
    void WorldUnlockShowed(int w);
    // Opens world w's gate (w of 1 or more) when enough items of world w - 1
    // are collected and its last level is completed.
    void CheckWorldUnlocked(int w);
    // Draws and grants the reached score chest of the level.
    ScoreChestResult GetScoreChestGifts(int w, int l, std::int64_t nScore) const;
    // The snapshot of the state at a click on level (w, l); reset when the
    // level is not in the record.
    void SetSagaLastClickedLevelStateRMSData(int w, int l);
    // The saga map's replay: compares the stored snapshot with the current
    // state of its level, then clears the snapshot (keeping the last open
    // world). Nothing is valid without a clicked level.
    SagaChangesSinceLastClick TakeChangesSinceLastClick();
    // Records a won game of level (w, l): completion, the goal count when
    // the goal was reached, the next world's gate, the survey trigger and
    // the gate hint, and the reached score chest, drawn and granted.
    SagaWinResult OnSagaGameWon(int w, int l, bool bGoalReached, std::int64_t nTotalScore);

private:
    static const WorldListData* Worlds();
    static WorldRMSData* GetWorldRMS(int w);
    // The snapshot's values for level (w, l) from the current record.
    SagaLastClickedLevelStateRMSData StateFor(int w, int l) const;
};

}  // namespace nomzo
