#pragma once
// The records of a tournament: the backend's record of it (which the round
// save also keeps), the data built from it with its reward tiers and the
// texts the tournament screens show, and the tournament object the manager
// lists. The backend's records sit here rather than with the request,
// because they carry item bundles of the economy.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/bundles/ab_game.h"
#include "game/progression/chests.h"
#include "game/progression/game_type.h"
#include "game/progression/item_simple.h"
#include "kiln/data/asset.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

// The objective. NONE only marks a record whose objective is unknown.
KILN_ENUM(ETournamentType, int, TOURNAMENT_TYPE__NONE = 0, TOURNAMENT_TYPE__GHOSTS = 1,
          TOURNAMENT_TYPE__FRUITS = 2, TOURNAMENT_TYPE__SCORE = 3);

KILN_ENUM(ETournamentRewardType, int, TOURNAMENT_REWARD_TYPE__NONE = 0,
          TOURNAMENT_REWARD_TYPE__BRONZE = 11, TOURNAMENT_REWARD_TYPE__SILVER = 12,
          TOURNAMENT_REWARD_TYPE__GOLD = 13, TOURNAMENT_REWARD_TYPE__COMPLETION = 100);

// The backend's records --------------------------------------------------------------

struct TournamentReceivedData_Reward {
    int type = 0;
    int cap = 0;
    int itemBundleId = 0;
};
KILN_RECORD(TournamentReceivedData_Reward, type, cap, itemBundleId)

struct TournamentReceivedData_Price {
    int type = static_cast<int>(ECurrencyID::STAMINA_TOURNAMENT);
    int amount = 0;
};
KILN_RECORD(TournamentReceivedData_Price, type, amount)

struct TournamentReceivedData_Score {
    std::int64_t v = 0;
    std::int64_t rank = -1;
    bool completed = false;
};
KILN_RECORD(TournamentReceivedData_Score, v, rank, completed)

struct TournamentReceivedData_Tournament {
    int tid = 0;
    std::string name;
    int difficulty = 1;
    int slot = 1;
    int objective = 3;
    bool cumulative = false;
    // Seconds left; 0 or less means no end.
    std::int64_t remaining = -1;
    bool randomFruits = false;
    std::vector<TournamentReceivedData_Reward> rewards;
    TournamentReceivedData_Price price;
    GameResourcesData resources;
    TournamentReceivedData_Score score;
};
KILN_RECORD(TournamentReceivedData_Tournament, tid, name, difficulty, slot, objective, cumulative,
            remaining, randomFruits, rewards, price, resources, score)

// The tournament-list answer (its bundle-list part is read by the bundles).
struct TournamentsReceivedContent {
    std::vector<TournamentReceivedData_Tournament> tournaments;
    std::vector<ItemBundleAggregator> itemBundles;
};
KILN_RECORD(TournamentsReceivedContent, tournaments, itemBundles)

// The selected tournament inside the round save. m_nServerTimestamp is kept
// for the file's shape; nothing writes it.
struct TournamentRMSData {
    std::optional<TournamentReceivedData_Tournament> m_pTournament;
    std::int64_t m_nLocalTimestamp = 0;
    std::int64_t m_nServerTimestamp = 0;
};
KILN_RECORD(TournamentRMSData, m_pTournament, m_nLocalTimestamp, m_nServerTimestamp)

// One row of the registry's tournament-type sprite list: the menu sprite
// (by name) of an objective.
struct TournamentTypeSpriteAssoc {
    ETournamentType m_eType = ETournamentType::TOURNAMENT_TYPE__NONE;
    std::string m_Sprite;
};
KILN_RECORD(TournamentTypeSpriteAssoc, m_eType, m_Sprite)

// Reward tiers and data ------------------------------------------------------------

struct TournamentReward {
    ETournamentRewardType m_eRewardType = ETournamentRewardType::TOURNAMENT_REWARD_TYPE__NONE;
    SafeBox m_pSafe;
    // The number of ranks the tier covers.
    int m_nCap = 0;
    // First and last rank, derived from the caps of the three medal tiers.
    int m_nRangeMin = 0;
    int m_nRangeMax = 0;
};

class TournamentData;

class TournamentDataBuilder {
public:
    int m_nTid = 0;
    std::string m_sName = "NA";
    ETournamentType m_eType = ETournamentType::TOURNAMENT_TYPE__SCORE;
    bool m_bIsCumulative = false;
    EDifficultyUIType m_eDifficultyType = EDifficultyUIType::DIFFICULTY_RELAXED;
    int m_nSlot = 1;
    std::int64_t m_nRemainingTime = 0;
    std::int64_t m_nCreatedTime = 0;
    std::string m_sImageUrl = "NA";
    std::vector<TournamentReward> m_aRewardList;
    ItemSimple m_pPrice{EItemType::CURRENCY, static_cast<int>(ECurrencyID::STAMINA_TOURNAMENT), 0};
    bool m_bIsCompleted = false;

    TournamentDataBuilder& SetTid(int n);
    TournamentDataBuilder& SetName(std::string s);
    TournamentDataBuilder& SetType(ETournamentType e);
    TournamentDataBuilder& SetIsCumulative(bool b);
    TournamentDataBuilder& SetDifficulty(EDifficultyUIType e);
    TournamentDataBuilder& SetSlot(int n);
    // Also takes the current epoch time as the created time.
    TournamentDataBuilder& SetRemainingTime(std::int64_t seconds);
    TournamentDataBuilder& SetImageUrl(std::string s);
    TournamentDataBuilder& SetRewardList(std::vector<TournamentReward> list);
    TournamentDataBuilder& SetPrice(ItemSimple price);
    TournamentDataBuilder& SetCompleted(bool b);

    std::shared_ptr<TournamentData> Build() const;
};

class TournamentData {
public:
    // What one play of a tournament without an end shows as its time left.
    static constexpr std::int64_t kNoEndTimeLeft = 15 * 86400;

    explicit TournamentData(const TournamentDataBuilder& builder);

    int Tid = 0;
    std::string Name;
    ETournamentType Type = ETournamentType::TOURNAMENT_TYPE__SCORE;
    bool IsCumulative = false;
    EDifficultyUIType DifficultyType = EDifficultyUIType::DIFFICULTY_RELAXED;
    int Slot = 1;
    // Seconds left when the data was made; 0 or less: no end.
    std::int64_t RemainingTime = 0;
    std::int64_t CreatedTime = 0;
    std::string LeaderboardId;
    std::string ImageUrl;
    ItemSimple Price;
    bool IsCompleted = false;
    std::vector<TournamentReward> RewardList;

    bool HasExpireDate() const { return RemainingTime > 0; }
    std::int64_t EndTime() const { return CreatedTime + RemainingTime; }
    // The largest unit of the time left as its text ("2 days"); null once
    // the end has passed. The day, hour and minute values are cached, so an
    // unchanged value gives the same text without a lookup.
    std::optional<std::string> GetTimeLeftText();
    void ResetTimers();
    ETournamentRewardType GetCurrentRewardTypeByRank(std::int64_t nRank) const;
    void UpdateRewardsRanges();
    const TournamentDataBuilder& GetBuilder() const { return m_pBuilder; }

private:
    const TournamentReward* FirstTier(ETournamentRewardType type) const;

    std::string m_sTimeLeft;
    std::int64_t m_nDays = 0;
    std::int64_t m_nHours = 0;
    std::int64_t m_nMinutes = 0;
    TournamentDataBuilder m_pBuilder;
};

class Tournament {
public:
    std::shared_ptr<TournamentData> TournamentData_;
    // The maze asset (the game bundle's GameMazeData document) once its
    // bundles are present and it was loaded; null before.
    std::shared_ptr<const kiln::Asset> TournamentMaze;
    std::optional<GameResourcesData> TournamentResources;
    // Set once the end has passed; never cleared.
    bool Expired = false;

    TournamentData* GetTournamentData() const { return TournamentData_.get(); }
    // Whether the tournament has ended by nCurrentTime (epoch seconds); an
    // ended one also marks its leaderboard finished, at every call.
    bool CheckIfHasEpired(std::int64_t nCurrentTime);
};

}  // namespace nomzo
