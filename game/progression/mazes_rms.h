#pragma once
// The records of the mazes catalogue: one maze entry as the backend sends it
// and the save keeps it, the shipped maze list (editor data), the maze-list
// answer, and the mazes save file "mazes.qzh".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/bundles/ab_game.h"
#include "game/core/saves/rms_files.h"
#include "game/progression/game_type.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

// How a maze was unlocked; the catalogue only tells MAZE_LOCKED from the rest.
KILN_ENUM(EMazeUnlockType, int, MAZE_UNLOCK_TYPE_UNDEFINED = -1, MAZE_UNLOCK_TYPE_OLD_TOKENS = 0,
          MAZE_UNLOCK_TYPE_OLD = 1, MAZE_UNLOCK_TYPE_FREE_EMBEDDED = 2,
          MAZE_UNLOCK_TYPE_IAP_BUY = 3, MAZE_UNLOCK_TYPE_IAP_RESTORE = 4,
          MAZE_UNLOCK_TYPE_TOKENS = 5, MAZE_UNLOCK_TYPE_VR = 6, MAZE_UNLOCK_TYPE_SPECIAL = 7,
          MAZE_UNLOCK_ADMIN_GIFT = 8, MAZE_UNLOCK_ADMIN_RECOVER = 9, MAZE_UNLOCK_TYPE_COUNT = 10,
          MAZE_LOCKED = 9999);

KILN_ENUM(EMazesErrorState, int, NONE = 0, NO_INTERNET = 1, ERROR_GET_RESOURCES = 2,
          ERROR_GAME_MAZE_DATA = 3, UNEXPECTED = 4);
KILN_ENUM(EMazesAllowToProcessType, int, NONE = 0, FEATURED_ONLY = 1, ALL = 2);
KILN_ENUM(EMazesAllowReqState, int, NONE = 0, SILENT = 1, FEEDBACK = 2);
KILN_ENUM(EMazeManagerState, int, INIT = 0, WAITING_TO_LOAD_GAMEPLAY_FROM_SAVE = 1,
          CHECKING_LOAD_FROM_SAVE = 2, WAITING_FOR_ASSET_BUNDLES_MANAGER = 3, IDLE = 4,
          PRELOAD_MAZE_RESOURCES = 5, DOWNLOAD_MAZE_RESOURCES = 6, ERROR = 7, STOPPED = 8);

struct MazeReceivedData_Price {
    int type = 0;
    int amount = 0;
};
KILN_RECORD(MazeReceivedData_Price, type, amount)

// What the app ships of a maze (and the first part of every entry).
struct MazeDataBase {
    std::string name;
    std::int32_t id = 0;
    bool randomFruits = false;
    GameResourcesData resources;
    EMazeUnlockType origin = EMazeUnlockType::MAZE_LOCKED;
    // A promotion group id; 0 for none.
    std::int32_t promotionGroupId = 0;
};
KILN_RECORD(MazeDataBase, name, id, randomFruits, resources, origin, promotionGroupId)

// One catalogue entry: the backend's record, kept as it came.
struct MazeElemReceivedData : MazeDataBase {
    MazeReceivedData_Price price;
    MazeReceivedData_Price playPrice;
    EDifficultyUIType difficulty = EDifficultyUIType::DIFFICULTY_RELAXED;
    std::int32_t itemBundleIdFirstReward = 0;
    std::int32_t itemBundleIdRecurringReward = 0;
    // 0 when the maze can be played now.
    std::int64_t starting = 0;
    std::int64_t remaining = 0;
    std::int32_t stage = 0;
    std::int32_t wins = 0;
    std::int32_t featured = 0;

    // Every field from `other`; nothing for null.
    void Copy(const MazeElemReceivedData* other);
    bool IsLocked() const { return origin == EMazeUnlockType::MAZE_LOCKED; }
};
KILN_RECORD_DERIVED(MazeElemReceivedData, MazeDataBase, price, playPrice, difficulty,
                    itemBundleIdFirstReward, itemBundleIdRecurringReward, starting, remaining,
                    stage, wins, featured)

// A shipped maze: what the app ships of it and the difficulty tab it is
// listed under until a backend list says otherwise.
struct MazeShippedData : MazeDataBase {
    EDifficultyUIType difficulty = EDifficultyUIType::DIFFICULTY_RELAXED;
};
KILN_RECORD_DERIVED(MazeShippedData, MazeDataBase, difficulty)

// The shipped maze list (the editor document "MazesData").
struct MazesData {
    std::vector<MazeShippedData> mazes;
};
KILN_RECORD(MazesData, mazes)

// The backend's maze-list answer. Item bundles are the economy's and are
// handed to it by the request.
struct MazesListReceivedData {
    std::vector<MazeElemReceivedData> mazes;
};
KILN_RECORD(MazesListReceivedData, mazes)

struct RMSMazesData : RMSBaseData {
    std::vector<MazeElemReceivedData> mazes;
    std::int32_t lastPlayedMazeID = -1;
    bool mazeRecentlyCompleted = false;
    // The game now played (or last played) has had its win counted: a round
    // save that resumes past its win, after a kill in the game's end, does
    // not count it again. Cleared as the next game starts.
    bool winCounted_ = false;
};
KILN_RECORD_DERIVED(RMSMazesData, RMSBaseData, mazes, lastPlayedMazeID, mazeRecentlyCompleted,
                    winCounted_)

class RMSMazes : public RMSTableFile<RMSMazesData, kRMSMazesFile> {
public:
    // A record of another version starts afresh.
    void CheckRMSVersion() override;
    void AfterLoad() override;
    // Clears the last played maze unless a mazes game runs or is about to.
    void PrepareSave() override;
    // A game runs or is about to start.
    static bool GameStarted();
};

// Whether a bundle name from outside may reach a bundle or asset look-up:
// not empty, and no path separator or "..".
bool IsUsableBundleName(std::string_view name);

}  // namespace nomzo
