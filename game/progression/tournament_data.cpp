/*
 * Holds a tournament's data from its building to its expiry. The builder gathers values through
 * chained setters and Build copies them into a TournamentData, whose constructor turns the reward
 * tiers' caps into rank ranges that rank lookups then read. The time-left text is built from the
 * end time and cached by unit. Tournament adds a lasting expired flag and closes the leaderboard
 * board once the end has passed.
 */
#include "game/progression/tournament_data.h"

#include <string_view>
#include <utility>

#include "game/core/base/time_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/progression/tournament_boards.h"

namespace nomzo {

// Builder ---------------------------------------------------------------------------

TournamentDataBuilder& TournamentDataBuilder::SetTid(int n) {
    m_nTid = n;
    return *this;
}
TournamentDataBuilder& TournamentDataBuilder::SetName(std::string s) {
    m_sName = std::move(s);
    return *this;
}
TournamentDataBuilder& TournamentDataBuilder::SetType(ETournamentType e) {
    m_eType = e;
    return *this;
}
TournamentDataBuilder& TournamentDataBuilder::SetIsCumulative(bool b) {
    m_bIsCumulative = b;
    return *this;
}
TournamentDataBuilder& TournamentDataBuilder::SetDifficulty(EDifficultyUIType e) {
    m_eDifficultyType = e;
    return *this;
}
TournamentDataBuilder& TournamentDataBuilder::SetSlot(int n) {
    m_nSlot = n;
    return *this;
}
TournamentDataBuilder& TournamentDataBuilder::SetRemainingTime(std::int64_t seconds) {
    m_nRemainingTime = seconds;
    // The seconds count from this moment, so it is stored together with them.
    m_nCreatedTime = TimeManager::EpochTime();
    return *this;
}
TournamentDataBuilder& TournamentDataBuilder::SetImageUrl(std::string s) {
    m_sImageUrl = std::move(s);
    return *this;
}
TournamentDataBuilder& TournamentDataBuilder::SetRewardList(std::vector<TournamentReward> list) {
    m_aRewardList = std::move(list);
    return *this;
}
TournamentDataBuilder& TournamentDataBuilder::SetPrice(ItemSimple price) {
    m_pPrice = price;
    return *this;
}
TournamentDataBuilder& TournamentDataBuilder::SetCompleted(bool b) {
    m_bIsCompleted = b;
    return *this;
}

std::shared_ptr<TournamentData> TournamentDataBuilder::Build() const {
    return std::make_shared<TournamentData>(*this);
}

// Data --------------------------------------------------------------------------------

TournamentData::TournamentData(const TournamentDataBuilder& builder)
    : Tid(builder.m_nTid),
      Name(builder.m_sName),
      Type(builder.m_eType),
      IsCumulative(builder.m_bIsCumulative),
      DifficultyType(builder.m_eDifficultyType),
      Slot(builder.m_nSlot),
      RemainingTime(builder.m_nRemainingTime),
      CreatedTime(builder.m_nCreatedTime),
      ImageUrl(builder.m_sImageUrl),
      Price(builder.m_pPrice),
      IsCompleted(builder.m_bIsCompleted),
      RewardList(builder.m_aRewardList),
      m_pBuilder(builder) {
    // Needs RewardList filled; it changes this object's copy, not the builder's list.
    UpdateRewardsRanges();
}

namespace {
// The first tier of that kind in a reward list (const or not).
template <typename List>
auto* FindTier(List& list, ETournamentRewardType type) {
    for (auto& r : list) {
        if (r.m_eRewardType == type) return &r;
    }
    // A typed null, because auto* needs both returns to have one type: pointer to const for a
    // const list, a plain pointer otherwise.
    return static_cast<decltype(&list.front())>(nullptr);
}
}  // namespace

const TournamentReward* TournamentData::FirstTier(ETournamentRewardType type) const {
    return FindTier(RewardList, type);
}

void TournamentData::UpdateRewardsRanges() {
    using T = ETournamentRewardType;
    TournamentReward* gold = FindTier(RewardList, T::TOURNAMENT_REWARD_TYPE__GOLD);
    TournamentReward* silver = FindTier(RewardList, T::TOURNAMENT_REWARD_TYPE__SILVER);
    TournamentReward* bronze = FindTier(RewardList, T::TOURNAMENT_REWARD_TYPE__BRONZE);
    // Each medal range starts where the one before it ends, so all three are needed. If one is
    // missing, no range changes, not even the completion tier's.
    if (gold == nullptr || silver == nullptr || bronze == nullptr) return;
    // Caps of 10, 20 and 30 give gold 1 to 10, silver 11 to 30 and bronze 31 to 60. Completion
    // starts at 1 again and overlaps them.
    gold->m_nRangeMin = 1;
    gold->m_nRangeMax = gold->m_nCap;
    silver->m_nRangeMin = gold->m_nRangeMax + 1;
    silver->m_nRangeMax = gold->m_nRangeMax + silver->m_nCap;
    bronze->m_nRangeMin = silver->m_nRangeMax + 1;
    bronze->m_nRangeMax = silver->m_nRangeMax + bronze->m_nCap;
    if (TournamentReward* completion =
            FindTier(RewardList, T::TOURNAMENT_REWARD_TYPE__COMPLETION)) {
        completion->m_nRangeMin = 1;
        completion->m_nRangeMax = completion->m_nCap;
    }
}

ETournamentRewardType TournamentData::GetCurrentRewardTypeByRank(std::int64_t nRank) const {
    using T = ETournamentRewardType;
    const TournamentReward* gold = FirstTier(T::TOURNAMENT_REWARD_TYPE__GOLD);
    const TournamentReward* silver = FirstTier(T::TOURNAMENT_REWARD_TYPE__SILVER);
    const TournamentReward* bronze = FirstTier(T::TOURNAMENT_REWARD_TYPE__BRONZE);
    if (nRank <= 0 || gold == nullptr || silver == nullptr || bronze == nullptr) {
        return T::TOURNAMENT_REWARD_TYPE__NONE;
    }
    // The ranges join without gaps, so testing the upper ends in rising order is enough: with caps
    // 10, 20 and 30, rank 10 is gold, 11 is silver and 61 is none.
    if (nRank <= gold->m_nRangeMax) return T::TOURNAMENT_REWARD_TYPE__GOLD;
    if (nRank <= silver->m_nRangeMax) return T::TOURNAMENT_REWARD_TYPE__SILVER;
    if (nRank <= bronze->m_nRangeMax) return T::TOURNAMENT_REWARD_TYPE__BRONZE;
    return T::TOURNAMENT_REWARD_TYPE__NONE;
}

void TournamentData::ResetTimers() {
    // Zero works as "nothing cached": a unit with a cache is shown only when its count is not
    // zero, so the next call builds the text anew.
    m_nDays = 0;
    m_nHours = 0;
    m_nMinutes = 0;
}

std::optional<std::string> TournamentData::GetTimeLeftText() {
    const std::int64_t left =
        HasExpireDate() ? EndTime() - TimeManager::EpochTime() : kNoEndTimeLeft;
    if (left < 0) return std::nullopt;

    struct Unit {
        std::int64_t value;
        std::string_view one;
        std::string_view many;
        std::int64_t* cache;
    };
    // Each value is the whole time in that unit, not a remainder: 90061 seconds are 1 day, 25
    // hours or 1501 minutes. The first that is not zero is shown, here 1 day; 7300 seconds show as
    // 2 hours.
    const Unit units[] = {
        {left / 86400, "TOURNAMENTS_DURATION_DAY", "TOURNAMENTS_DURATION_DAYS", &m_nDays},
        {left / 3600, "TOURNAMENTS_DURATION_HOUR", "TOURNAMENTS_DURATION_HOURS", &m_nHours},
        {left / 60, "TOURNAMENTS_DURATION_MINUTE", "TOURNAMENTS_DURATION_MINUTES", &m_nMinutes},
        {left, "TOURNAMENTS_DURATION_SECOND", "TOURNAMENTS_DURATION_SECONDS", nullptr},
    };
    // Stays the choice when exactly 0 seconds are left and the loop finds nothing.
    const Unit* shown = &units[3];
    for (const Unit& u : units) {
        if (u.value != 0) {
            shown = &u;
            break;
        }
    }
    if (shown->cache != nullptr) {
        // The same count as last time reuses the text: 7300 and 7250 seconds are both 2 hours.
        // Seconds have no cache and are built on each call.
        if (*shown->cache == shown->value && !m_sTimeLeft.empty()) return m_sTimeLeft;
        *shown->cache = shown->value;
    }
    std::string number = std::to_string(shown->value);
    // Tournaments without an end date come here too, as their time left is the limit itself. A
    // count of 1 is left out because it takes the singular text.
    if (shown == &units[0] && shown->value != 1 && left >= kNoEndTimeLeft) number = "15+";
    std::string text =
        GlobalTextsManager::TXT().GetString(shown->value == 1 ? shown->one : shown->many);
    constexpr std::string_view kToken = "$X$";
    if (const auto at = text.find(kToken); at != std::string::npos) {
        text.replace(at, kToken.size(), number);
    }
    m_sTimeLeft = std::move(text);
    return m_sTimeLeft;
}

// Tournament ----------------------------------------------------------------------------

bool Tournament::CheckIfHasEpired(std::int64_t nCurrentTime) {
    // Once set, the flag stays and the time is no longer compared. The end second itself still
    // counts as running: with an end of 1000, 1000 is not expired and 1001 is.
    if (!Expired) {
        if (!TournamentData_ || !TournamentData_->HasExpireDate()) return false;
        if (TournamentData_->EndTime() >= nCurrentTime) return false;
        Expired = true;
    }
    // Repeated on each call after expiry, so a board registered later is closed as well.
    if (TournamentData_) TournamentBoards::MarkFinished(TournamentData_->Tid);
    return true;
}

}  // namespace nomzo
