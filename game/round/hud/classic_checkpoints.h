#pragma once
// Classic checkpoints: stage marks of the classic mode received from the
// server. Passing one earns a safe of rewards; once reached it lets later
// classic games start from it. ClassicCheckpoints answers which are unlocked,
// where a game may start, how many safes a game earned, raises the last
// completed stage at the end of a classic game and merges the server's values.
//
// It keeps no state of its own: the checkpoint list belongs to the economy
// save, the last completed stage per difficulty to the player's progress and
// the safes of the current game to the round data. The last completed stages
// and the selected difficulty are the player's progress (PlayerProgressManager)
// unless a Store is installed. The checkpoint list is read from the economy
// save's classic settings, again after each Refresh; with a Store installed
// (or once SetCheckpoints was called) the list is the Store's own.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/progression/game_type.h"
#include "kiln/data/record.h"

namespace nomzo {

struct ClassicCheckpointSettings {
    std::int32_t stage = 0;   // completed stages at which it is reached
    std::int64_t reward = 0;  // as received; the round does not read it

    bool IsUnlocked() const;
    std::int32_t StartFromStage() const;
};
KILN_RECORD(ClassicCheckpointSettings, stage, reward)

// The server's view of one classic difficulty's progress.
struct ClassicReceivedData {
    std::int32_t stageLastCompleted_easy = 0;
    std::int32_t stageLastCompleted_normal = 0;
    std::int32_t stageLastCompleted_original = 0;

    std::int32_t GetStageLastCompleted(EClassicGameID id) const;
};
KILN_RECORD(ClassicReceivedData, stageLastCompleted_easy, stageLastCompleted_normal,
            stageLastCompleted_original)

class ClassicCheckpoints {
public:
    static constexpr std::int32_t kMaxClassicStage = 256;

    // Where the values live when installed in place of the player's progress.
    // Its checkpoint list is used either way.
    struct Store {
        std::vector<ClassicCheckpointSettings> m_arrClassicSettings;
        // 0 (undefined) or an EClassicGameID value.
        int eLastSelectedClassicGameID = 0;
        std::int32_t nLocalClassicStageLastCompleted_easy = 0;
        std::int32_t nLocalClassicStageLastCompleted_normal = 0;
        std::int32_t nLocalClassicStageLastCompleted_original = 0;
    };
    // The round's side of a finished game.
    struct GameEnd {
        EGameType eGameType = EGameType::GAME_TYPE_NONE;
        int crtLevelRound = 0;
        // The difficulty the game was played at (an EClassicGameID value);
        // 0 leaves it to the player's last selected one.
        int eClassicGameID = 0;
        int* m_nClassicNumberOfReceivedSafes = nullptr;
        int* m_nClassicLastCompletedStage = nullptr;
    };

    static ClassicCheckpoints& Instance();
    static void ResetForTests();
    // Marks the classic intro screen for a refresh and the classic chests
    // popup for rebuilding.
    static void Refresh();
    static int refreshCount() { return s_nRefreshes_; }
    // Lets new classic settings (and item bundles) of the economy refresh
    // the checkpoints.
    static void InstallEconomyHook();

    void Init() {}

    // The economy save's checkpoint list.
    std::vector<ClassicCheckpointSettings>& checkpoints();
    void SetCheckpoints(std::vector<ClassicCheckpointSettings> list) {
        store().m_arrClassicSettings = std::move(list);
        m_bCheckpointsRead_ = true;
    }
    // Installs a store in place of the player's progress; null goes back to
    // the progress (and the in-memory checkpoint list).
    void SetStore(Store* store) { m_pStore_ = store; }
    Store& store() { return m_pStore_ ? *m_pStore_ : m_ownStore_; }
    // How the round is read at a game's end; the default reads the live
    // round data.
    void SetGameEndSource(std::function<GameEnd()> source) { m_gameEnd_ = std::move(source); }

    // The last completed stage of the last selected difficulty.
    std::int32_t LastCompletedStage();
    std::int32_t GetNextStageToComplete();
    std::vector<std::int32_t> GetStagesToStartFromUnlockedCheckpoints();
    bool IsNewCheckpointCompleted(int nCurrentCompletedStage);
    std::int32_t GetNoOfNewCheckpointsToReceive(int previousLastCompletedStage, int completedStage);
    std::int32_t GetLastUnlockedCheckpointStage();
    void OnGameEnd(bool bWin);
    void SyncClassicInfoWithServerData(const ClassicReceivedData* pClassicReceivedData);

private:
    ClassicCheckpoints() = default;
    std::int32_t* StageOf(int eClassicGameID);
    int SelectedClassicGameID_();
    std::int32_t StageValue_(int eClassicGameID);
    void SetStageValue_(int eClassicGameID, std::int32_t stage);
    void ReadCheckpointsFromEconomy_();

    Store m_ownStore_;
    Store* m_pStore_ = nullptr;
    // Whether the own store's list holds the economy's classic settings
    // (cleared by Refresh, so new settings are read again).
    bool m_bCheckpointsRead_ = false;
    std::function<GameEnd()> m_gameEnd_;
    static inline int s_nRefreshes_ = 0;
};

}  // namespace nomzo
