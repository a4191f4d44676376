#pragma once
// The player's 25 achievements: their definitions (editor data), their
// progress moved by round events and kept in "achievements.qzh", and the
// report of that progress, one achievement at a time, to the device's
// social platform once the platform's own list has been merged in.
//
// Progress only moves up while a game runs; the per-stage achievements
// (fruit_parfait, ghost_greedy) and the per-game one (tutti_frutti) start
// again when they were not completed. Changes stay in memory until the game
// ends, the app's pause save runs or a platform list is merged.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/saves/rms_files.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EAchievement, int, achievement_ready = 1, achievement_super_nomzo = 2,
          achievement_dravo_gets_ripped = 3, achievement_dravo_gets_busted = 4,
          achievement_no_more_blues = 5, achievement_be_like_vollo = 6, achievement_50k_streak = 7,
          achievement_100k_run = 8, achievement_150k_marathon = 9, achievement_cherry_chomper = 10,
          achievement_strawberry_jammer = 11, achievement_orange_juicer = 12,
          achievement_fuji_fan = 13, achievement_melon_masher = 14,
          achievement_vesprin_grabber = 15, achievement_sounds_delicious = 16,
          achievement_key_in = 17, achievement_fruit_parfait = 18, achievement_fruit_fiend = 19,
          achievement_tutti_frutti = 20, achievement_ghost_with_the_most = 21,
          achievement_ghost_greedy = 22, achievement_ghost_gourmand = 23,
          achievement_ghost_glutton = 24, achievement_ghost_gorger = 25, achievement_count = 26);

// The definition of one achievement.
struct AchievementData {
    std::string name = "ERROR: REFRESH FOR UPDATE!";
    EAchievement m_eAchievement = EAchievement::achievement_ready;
    bool m_bCumulative = false;
    // The identifiers on the two store platforms' game services; reports use
    // the first.
    std::string m_szGPID;
    std::string m_szGCID;
    // One target per progress slot.
    std::vector<std::int32_t> m_arrTargets;
};
KILN_RECORD(AchievementData, name, m_eAchievement, m_bCumulative, m_szGPID, m_szGCID, m_arrTargets)

// The editor asset: entry i defines achievement i + 1.
struct AchievementsData {
    std::vector<AchievementData> m_arrAchievemntsData;
};
KILN_RECORD(AchievementsData, m_arrAchievemntsData)

// What the platform knows of one of the player's achievements.
struct AchievementInfo {
    std::string id;
    double percentCompleted = 0.0;
};

// The device's social platform as the achievements use it. None is installed
// in this build: nothing is loaded or reported then, and reports stay pending.
class AchievementsPlatform {
public:
    virtual ~AchievementsPlatform() = default;
    // A user is signed in on the current platform.
    virtual bool IsUserAuthenticated() const = 0;
    // Asks for the player's achievements; the answer comes later through
    // AchievementsManager::LoadAchievementsCallback.
    virtual void LoadAchievements() = 0;
    // Submits a progress in percent. The platform gives no result back.
    virtual void SubmitAchievementProgress(const std::string& achievementID, double progress) = 0;

    static AchievementsPlatform* Current() { return current_; }
    // Returns the previous one.
    static AchievementsPlatform* Install(AchievementsPlatform* platform) {
        AchievementsPlatform* previous = current_;
        current_ = platform;
        return previous;
    }

private:
    static inline AchievementsPlatform* current_ = nullptr;
};

// One achievement's state, with a copy of its definition.
class Achievement {
public:
    std::optional<AchievementData> m_pData;
    std::vector<std::int32_t> m_arrProgress;
    bool m_bSynced = true;

    // The definition's platform identifier; null without a definition.
    const std::string* ID() const { return m_pData ? &m_pData->m_szGPID : nullptr; }
    // In percent: a share of the summed targets when cumulative, else 100
    // when every target is reached and 0 otherwise.
    double Progress() const;

    // Binds a definition to a fresh achievement: progress 0 per target.
    // Every achievement made this way is all-or-nothing.
    void Init(const AchievementData& data);
    // Moves one target's progress up to `amount` (capped at the target);
    // nothing for a bad slot, a non-positive amount or a lower value.
    void Set(int targetId, std::int32_t amount);
    // Adds to one target's progress (capped at the target); the same guards
    // except the comparison with the current value.
    void Increase(int targetId, std::int32_t amount);
    // Clears an incomplete all-or-nothing achievement.
    void Reset();
    // Reports to the platform; `callback` gets false when nothing could be
    // reported and is not called when a progress was submitted.
    void ReportProgress(const std::function<void(bool)>& callback);
    // Takes the platform's percent when it is ahead of the local progress.
    void OnProgressLoaded(const AchievementInfo& achievementInfo);

private:
    // The slot's target, or nullopt when the slot is not usable.
    std::optional<std::int32_t> TargetOf(int targetId) const;
    void Store(int targetId, std::int64_t value, std::int32_t target);
};
KILN_RECORD(Achievement, m_pData, m_arrProgress, m_bSynced)

struct RMSAchievementsData : RMSBaseData {
    std::vector<Achievement> m_arrAchievements;
    // By identity, in insertion order; not stored, rebuilt after every load.
    std::vector<Achievement> m_dictAchievements;

    // The achievement of that identity, or null.
    Achievement* TryGetAchievement(EAchievement type);
    // Rebuilds the map from the stored list; an entry without a definition
    // or with an identity outside 1..25 is left out, and a later entry of
    // an identity already seen replaces the earlier one in its place.
    void PopulateAchievementsDictionary();
};
KILN_RECORD_DERIVED(RMSAchievementsData, RMSBaseData, m_arrAchievements)

class RMSAchievements : public RMSTableFile<RMSAchievementsData, kRMSAchievementsFile> {
public:
    // A version-1 record takes the current definitions with its old progress,
    // matched by identity; any other old version starts afresh.
    void CheckRMSVersion() override;
    // Rebuilds the map and adds every achievement the file lacks.
    void AfterLoad() override;
    // The stored list from the map, in the map's order.
    void PrepareSave() override;
};

class AchievementsManager {
public:
    static constexpr std::string_view szFruitsDefaultSkin = "fruits_default";
    static constexpr int kFirstAchievement = 1;
    static constexpr int kLastAchievement = 25;
    // The fruits of the standard set that have an achievement of their own
    // (EFruitIDs 0 to 7, achievements 10 to 17).
    static constexpr int kFruitAchievementsCount = 8;
    static constexpr std::int64_t kMaxScoreAchievementValue = 150000;

    // Created on first use; creating it loads the file when it is not loaded.
    static AchievementsManager& Instance();
    // The manager when it is up, without creating it (the round's hooks:
    // a round stepped outside a game, as in tests, has no file to count into).
    static AchievementsManager* Existing();
    static void ResetForTests();

    // The file object; null before the first load.
    static RMSAchievements* pRMSAchievements() { return s_pRMSAchievements.get(); }
    // The definitions of the data registry; null without them.
    static const AchievementsData* Definitions();

    // Loads the file once, then asks the platform for its list if it can.
    static void LoadRMS();
    static void SaveRMS();
    // Deletes the file and starts afresh with all 25 achievements.
    static void ResetRMS();
    static void CheckIfLoadAchievementsNeeded();

    void LoadAchievementsCallback(const std::vector<AchievementInfo>& arrAchievementInfos);
    // Reports the next unsynced achievement from the cursor on.
    void Flush();
    void ProcessReport(bool success);

    // The round events.
    void OnStartStage(int nStage);
    void OnEndStage(int nStage, bool win);
    void OnEatFruit(int nFruitID, std::string_view szFruitSkin);
    void OnEatGhost(int nScoreDelta);
    void OnGameEnd(std::int64_t totalScore);
    void CheckScoreAchievemenets(std::int64_t totalScore);

    bool WaitingToLoadAchievements() const { return m_bWaitingToLoadAchievements; }
    void SetWaitingToLoadAchievements(bool b) { m_bWaitingToLoadAchievements = b; }
    bool AchievementsLoaded() const { return m_bAchievementsLoaded; }
    bool NeedsToReport() const { return m_bNeedsToReport; }
    EAchievement LastSynced() const { return m_eLastSynced; }

    // The loaded achievement of that identity, or null.
    static Achievement* Find(EAchievement type);

private:
    template <typename Change>
    static void Apply(EAchievement type, Change change);

    static inline std::unique_ptr<RMSAchievements> s_pRMSAchievements;

    bool m_bAchievementsLoaded = false;
    bool m_bNeedsToReport = false;
    EAchievement m_eLastSynced = EAchievement::achievement_ready;
    bool m_bWaitingToLoadAchievements = false;
};

}  // namespace nomzo
