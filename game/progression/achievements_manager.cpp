/*
 * Turns round events into achievement progress, keeps that progress in a save file and exchanges
 * it with the social platform. An event handler passes a small change through Apply and Find to
 * one Achievement, where Set and Increase end in Store, which caps the value and marks it
 * unsynced. Loading fits an old record to the current version, then AfterLoad builds the list that
 * Find searches; PrepareSave copies that list back for the write. Reporting waits until the
 * platform's list has been merged; then Flush, ReportProgress and ProcessReport call one another
 * along a cursor. The file object is static and separate from the manager, so progress can be
 * loaded while no manager exists.
 */
#include "game/progression/achievements_manager.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/device/app_info.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// The owner is a function-local static, so it is constructed at the first call and does not depend
// on the order in which other files' globals are initialized.
std::unique_ptr<AchievementsManager>& Slot() {
    static std::unique_ptr<AchievementsManager> instance;
    return instance;
}

std::int64_t Sum(const std::vector<std::int32_t>& values) {
    // The 64-bit start value makes the whole sum 64-bit: two targets of 2000000000 add up to
    // 4000000000, which an int32 could not hold.
    return std::accumulate(values.begin(), values.end(), std::int64_t{0});
}

bool IsKnownAchievement(int id) {
    return id >= AchievementsManager::kFirstAchievement &&
           id <= AchievementsManager::kLastAchievement;
}

// The definition of achievement `id`, bounds-checked against the asset.
const AchievementData* DefinitionOf(const AchievementsData& data, int id) {
    // Identities start at 1 and the asset's entries at 0, so achievement 25 is entry 24. With an
    // asset of three entries, id 4 gives index 3 and therefore null.
    const int index = id - 1;
    if (index < 0 || index >= static_cast<int>(data.m_arrAchievemntsData.size())) return nullptr;
    return &data.m_arrAchievemntsData[static_cast<std::size_t>(index)];
}

Achievement MakeAchievement(const AchievementData& data) {
    Achievement achievement;
    achievement.Init(data);
    return achievement;
}

}  // namespace

// Achievement ----------------------------------------------------------------------

double Achievement::Progress() const {
    if (!m_pData) return 0.0;
    const std::int64_t progress = Sum(m_arrProgress);
    const std::int64_t targets = Sum(m_pData->m_arrTargets);
    if (m_pData->m_bCumulative) {
        // Guards the division below against an empty or zero target list.
        if (targets <= 0) return 0.0;
        return 100.0 * static_cast<double>(progress) / static_cast<double>(targets);
    }
    // Comparing the sums is enough because Store caps a slot at its target, so a surplus in one
    // slot cannot make up for another. Progress {5, 4} against targets {5, 5} is 9 of 10 and
    // counts as 0, not 90.
    return progress == targets ? 100.0 : 0.0;
}

void Achievement::Init(const AchievementData& data) {
    m_pData = data;
    m_pData->m_bCumulative = false;
    m_arrProgress.assign(data.m_arrTargets.size(), 0);
    // Progress 0 has nothing to report, so a fresh achievement is not picked up by Flush.
    m_bSynced = true;
}

std::optional<std::int32_t> Achievement::TargetOf(int targetId) const {
    if (targetId < 0 || targetId >= static_cast<int>(m_arrProgress.size())) return std::nullopt;
    // The progress list and the targets are read from the file as separate lists and can differ in
    // length, so the slot has to exist in both. Targets {5, 5} with progress {1} make slot 1
    // unusable.
    if (!m_pData || targetId >= static_cast<int>(m_pData->m_arrTargets.size())) {
        return std::nullopt;
    }
    return m_pData->m_arrTargets[static_cast<std::size_t>(targetId)];
}

// Expects a slot that TargetOf has accepted, as the index is not checked again here.
void Achievement::Store(int targetId, std::int64_t value, std::int32_t target) {
    std::int32_t& slot = m_arrProgress[static_cast<std::size_t>(targetId)];
    // The minimum is taken in 64 bits before narrowing, so the result fits because the target
    // itself is an int32.
    const auto capped = static_cast<std::int32_t>(std::min<std::int64_t>(value, target));
    // An unchanged value must leave the synced flag alone; otherwise further events on a completed
    // achievement would queue it for another report.
    if (capped == slot) return;
    slot = capped;
    m_bSynced = false;
}

void Achievement::Set(int targetId, std::int32_t amount) {
    const auto target = TargetOf(targetId);
    if (!target || amount <= 0) return;
    // An equal amount passes this test but changes nothing in Store.
    if (amount < m_arrProgress[static_cast<std::size_t>(targetId)]) return;
    Store(targetId, amount, *target);
}

void Achievement::Increase(int targetId, std::int32_t amount) {
    const auto target = TargetOf(targetId);
    if (!target || amount <= 0) return;
    // The addition is widened first, so a slot near the int32 maximum cannot overflow before Store
    // caps it.
    Store(targetId,
          std::int64_t{m_arrProgress[static_cast<std::size_t>(targetId)]} + std::int64_t{amount},
          *target);
}

void Achievement::Reset() {
    // A completed achievement keeps its progress, so the resets at the end of a stage or a game
    // cannot take it away.
    if (Progress() >= 100.0) return;
    if (m_pData && m_pData->m_bCumulative) return;
    std::fill(m_arrProgress.begin(), m_arrProgress.end(), 0);
    // The cleared progress is 0 again, so a pending report of it is dropped.
    m_bSynced = true;
}

void Achievement::ReportProgress(const std::function<void(bool)>& callback) {
    AchievementsPlatform* platform = AchievementsPlatform::Current();
    const std::string* id = ID();
    if (id == nullptr || id->empty() || platform == nullptr) {
        // Stays marked for a later flush. The callback still runs, which lets the manager move on
        // to the next achievement instead of stopping at this one.
        m_bSynced = false;
        if (callback) callback(false);
        return;
    }
    const double progress = Progress();
    if (progress > 0.0) {
        // The platform answers nothing; the achievement stays unsynced and
        // the chain stops here until the next flush.
        platform->SubmitAchievementProgress(*id, progress);
        return;
    }
    // Nothing is submitted at 0 percent; false sends the chain on to the next achievement.
    if (callback) callback(false);
}

void Achievement::OnProgressLoaded(const AchievementInfo& info) {
    // The platform's number is outside data: one that is not a number is
    // not merged.
    if (!m_pData || !std::isfinite(info.percentCompleted)) return;
    const double local = Progress();
    // An all-or-nothing achievement stands at either 0 or 100, so an incomplete one is merged
    // whatever the platform's percent, and a completed one is left untouched together with its
    // synced flag.
    if (!(local == 0.0 || local < info.percentCompleted)) return;
    const std::vector<std::int32_t>& targets = m_pData->m_arrTargets;
    // Each target's value is set in its own slot; a slot never goes down, so
    // a platform behind on one target does not wipe what was earned here.
    m_arrProgress.resize(targets.size(), 0);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        std::int32_t value = 0;
        if (targets.size() == 1) {
            // A percent can be turned back into a value when there is a single target: 50 percent
            // of target 10 gives 5. With several targets it does not say which slots were filled,
            // so anything below 100 adds nothing to them.
            const double share = static_cast<double>(targets[i]) * info.percentCompleted / 100.0;
            // The clamp comes before the cast, because converting a double outside the int32 range
            // is undefined. The upper bound is kept at 0 or more since std::clamp needs its bounds
            // in order.
            value = static_cast<std::int32_t>(
                std::clamp(share, 0.0, static_cast<double>(std::max(targets[i], 0))));
        } else if (info.percentCompleted >= 100.0) {
            value = targets[i];
        }
        m_arrProgress[i] = std::max(m_arrProgress[i], value);
    }
    m_bSynced = true;
}

// RMSAchievementsData --------------------------------------------------------------

Achievement* RMSAchievementsData::TryGetAchievement(EAchievement type) {
    // The result points into m_dictAchievements and becomes invalid when that list grows or is
    // rebuilt, so it should not be held across a load or a reset.
    for (Achievement& a : m_dictAchievements) {
        if (a.m_pData && a.m_pData->m_eAchievement == type) return &a;
    }
    return nullptr;
}

void RMSAchievementsData::PopulateAchievementsDictionary() {
    m_dictAchievements.clear();
    for (const Achievement& stored : m_arrAchievements) {
        if (!stored.m_pData ||
            !IsKnownAchievement(static_cast<int>(stored.m_pData->m_eAchievement))) {
            continue;
        }
        // The lookup searches the list being built, which keeps identities unique. The pointer is
        // used before the next push_back can move the elements.
        if (Achievement* existing = TryGetAchievement(stored.m_pData->m_eAchievement)) {
            *existing = stored;
        } else {
            m_dictAchievements.push_back(stored);
        }
    }
}

// RMSAchievements --------------------------------------------------------------------

void RMSAchievements::CheckRMSVersion() {
    if (!pRMSData) return;
    RMSAchievementsData& data = *pRMSData;
    // A record without a version counts as current and just gets the number.
    if (data.VER == RMSBaseData::VER_NULL || data.VER == getCurrentVersion()) {
        data.VER = getCurrentVersion();
        return;
    }
    const AchievementsData* definitions = AchievementsManager::Definitions();
    if (data.VER == 1 && !data.m_arrAchievements.empty() && definitions == nullptr) {
        // Without the definitions to migrate to, the old achievements (each
        // with its own definition) are kept rather than lost.
        data.VER = getCurrentVersion();
        return;
    }
    if (data.VER == 1 && !data.m_arrAchievements.empty()) {
        // Old achievements are matched to the definitions by identity, not by
        // their place in the list; one the file lacks is added fresh at load.
        std::vector<Achievement> migrated;
        for (int id = AchievementsManager::kFirstAchievement;
             id <= AchievementsManager::kLastAchievement; ++id) {
            // The dereference is valid: under the same condition, the branch above has already
            // returned when there are no definitions.
            const AchievementData* definition = DefinitionOf(*definitions, id);
            if (definition == nullptr) continue;
            const auto old = std::find_if(data.m_arrAchievements.begin(),
                                          data.m_arrAchievements.end(), [&](const Achievement& a) {
                                              return a.m_pData && a.m_pData->m_eAchievement ==
                                                                      definition->m_eAchievement;
                                          });
            // The new list is built in id order, so stored entries that match no definition, such
            // as one with identity 99, drop out here.
            if (old == data.m_arrAchievements.end()) continue;
            Achievement fresh = MakeAchievement(*definition);
            // The old progress, fitted to the current targets.
            for (std::size_t i = 0; i < fresh.m_arrProgress.size() && i < old->m_arrProgress.size();
                 ++i) {
                // Old progress 50 against a current target of 10 becomes 10. Slots that the old
                // list lacks keep the 0 from Init.
                fresh.m_arrProgress[i] =
                    std::clamp(old->m_arrProgress[i], 0, std::max(definition->m_arrTargets[i], 0));
            }
            fresh.m_bSynced = old->m_bSynced;
            migrated.push_back(std::move(fresh));
        }
        data.m_arrAchievements = std::move(migrated);
        data.VER = getCurrentVersion();
        return;
    }
    // Reached by an unknown version and by a version 1 record with an empty list. The list stays
    // empty here and AfterLoad fills it from the definitions.
    pRMSData = std::make_unique<RMSAchievementsData>();
    pRMSData->VER = getCurrentVersion();
}

void RMSAchievements::AfterLoad() {
    if (!pRMSData) return;
    // Has to come before the loop below, which looks for gaps in the rebuilt list.
    pRMSData->PopulateAchievementsDictionary();
    const AchievementsData* definitions = AchievementsManager::Definitions();
    // Without definitions the loaded achievements still work from their own stored copies; just
    // the missing ones cannot be added.
    if (definitions == nullptr) return;
    for (int id = AchievementsManager::kFirstAchievement;
         id <= AchievementsManager::kLastAchievement; ++id) {
        if (pRMSData->TryGetAchievement(static_cast<EAchievement>(id)) != nullptr) continue;
        const AchievementData* definition = DefinitionOf(*definitions, id);
        if (definition == nullptr) continue;
        Achievement fresh = MakeAchievement(*definition);
        // Keyed by the identity it is looked up by, whatever the entry says.
        fresh.m_pData->m_eAchievement = static_cast<EAchievement>(id);
        pRMSData->m_dictAchievements.push_back(std::move(fresh));
    }
}

void RMSAchievements::PrepareSave() {
    // m_dictAchievements is not part of the stored record, so progress made since the load reaches
    // the file through this copy.
    if (pRMSData) pRMSData->m_arrAchievements = pRMSData->m_dictAchievements;
}

// AchievementsManager ------------------------------------------------------------------

AchievementsManager& AchievementsManager::Instance() {
    if (!Slot()) {
        // The slot is filled before LoadRMS runs, because the platform request at its end needs an
        // existing manager.
        Slot() = std::make_unique<AchievementsManager>();
        if (!s_pRMSAchievements) LoadRMS();
    }
    return *Slot();
}

AchievementsManager* AchievementsManager::Existing() {
    return Slot().get();
}

// Drops the state in memory without saving it, so the next Instance reads the file again as after
// a restart.
void AchievementsManager::ResetForTests() {
    Slot().reset();
    s_pRMSAchievements.reset();
}

const AchievementsData* AchievementsManager::Definitions() {
    GlobalDataManager* registry = GlobalDataManager::Instance();
    if (registry == nullptr) return nullptr;
    EditorData* asset = registry->m_pAchievementsData.get();
    return asset != nullptr ? asset->As<AchievementsData>() : nullptr;
}

Achievement* AchievementsManager::Find(EAchievement type) {
    // Null is a normal result before the first load, and callers have to handle it.
    if (!s_pRMSAchievements || !s_pRMSAchievements->pRMSData) return nullptr;
    return s_pRMSAchievements->pRMSData->TryGetAchievement(type);
}

void AchievementsManager::LoadRMS() {
    if (s_pRMSAchievements) return;
    s_pRMSAchievements = std::make_unique<RMSAchievements>();
    s_pRMSAchievements->Load(true);
    CheckIfLoadAchievementsNeeded();
}

void AchievementsManager::SaveRMS() {
    if (s_pRMSAchievements) s_pRMSAchievements->Save();
}

void AchievementsManager::ResetRMS() {
    // Delete needs a file object, so one is made when nothing was loaded yet.
    if (!s_pRMSAchievements) s_pRMSAchievements = std::make_unique<RMSAchievements>();
    s_pRMSAchievements->Delete("achievements reset");
    s_pRMSAchievements = std::make_unique<RMSAchievements>();
    s_pRMSAchievements->Load(true);
    s_pRMSAchievements->Save();
    // The fresh progress has not been merged with the platform's list, so the next Flush has to
    // ask for that list again before it reports.
    if (Slot()) Slot()->m_bAchievementsLoaded = false;
}

void AchievementsManager::CheckIfLoadAchievementsNeeded() {
    // Called while the manager is being made too: only an existing one asks.
    AchievementsManager* self = Slot().get();
    if (self == nullptr) return;
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return;
    if (self->m_bAchievementsLoaded || self->m_bWaitingToLoadAchievements) return;
    AchievementsPlatform* platform = AchievementsPlatform::Current();
    if (platform == nullptr || !platform->IsUserAuthenticated()) return;
    // Set before the request, so that the answer, which clears the flag, finds it already set.
    // While it is set, further calls do not ask again.
    self->m_bWaitingToLoadAchievements = true;
    platform->LoadAchievements();
}

void AchievementsManager::LoadAchievementsCallback(const std::vector<AchievementInfo>& list) {
    // Cleared for an empty list too, so a later Flush can ask again.
    m_bWaitingToLoadAchievements = false;
    if (!list.empty() && Definitions() != nullptr) {
        for (const AchievementInfo& info : list) {
            if (info.id.empty()) continue;
            for (int id = kFirstAchievement; id <= kLastAchievement; ++id) {
                Achievement* achievement = Find(static_cast<EAchievement>(id));
                const std::string* gpid = achievement ? achievement->ID() : nullptr;
                if (gpid != nullptr && *gpid == info.id) achievement->OnProgressLoaded(info);
            }
        }
    }
    if (!list.empty()) {
        // Must be set before Flush, which would otherwise just mark the report as pending again.
        // The merge above comes first so that achievements it has synced are not reported.
        m_bAchievementsLoaded = true;
        if (m_bNeedsToReport) {
            m_bNeedsToReport = false;
            Flush();
        }
    }
    SaveRMS();
}

void AchievementsManager::Flush() {
    if (!m_bAchievementsLoaded) {
        CheckIfLoadAchievementsNeeded();
        m_bNeedsToReport = true;
        return;
    }
    // Starts at the cursor, not at 1, so achievements passed over earlier in this chain are not
    // tried again.
    for (int id = std::max(static_cast<int>(m_eLastSynced), kFirstAchievement);
         id <= kLastAchievement; ++id) {
        Achievement* achievement = Find(static_cast<EAchievement>(id));
        if (achievement == nullptr || achievement->m_bSynced) continue;
        // The cursor must be moved before ReportProgress, whose callback can run inside the call
        // and continues from the cursor.
        m_eLastSynced = static_cast<EAchievement>(id);
        achievement->ReportProgress([this](bool success) { ProcessReport(success); });
        return;
    }
    m_eLastSynced = EAchievement::achievement_ready;
}

void AchievementsManager::ProcessReport(bool /*success*/) {
    if (static_cast<int>(m_eLastSynced) >= kLastAchievement) {
        m_eLastSynced = EAchievement::achievement_ready;
        return;
    }
    // The step past the current achievement is what ends the recursion through Flush: it goes no
    // deeper than the number of identities.
    m_eLastSynced = static_cast<EAchievement>(static_cast<int>(m_eLastSynced) + 1);
    Flush();
}

template <typename Change>
void AchievementsManager::Apply(EAchievement type, Change change) {
    // An achievement that is not loaded or has no definition is skipped, so the event handlers
    // need no checks of their own.
    if (Achievement* achievement = Find(type)) change(*achievement);
}

void AchievementsManager::OnStartStage(int nStage) {
    for (EAchievement type :
         {EAchievement::achievement_super_nomzo, EAchievement::achievement_dravo_gets_busted,
          EAchievement::achievement_dravo_gets_ripped, EAchievement::achievement_no_more_blues,
          EAchievement::achievement_be_like_vollo}) {
        // Set keeps the highest stage reached: after stage 5, a new game starting at stage 1
        // leaves 5 in place.
        Apply(type, [&](Achievement& a) { a.Set(0, nStage); });
    }
}

void AchievementsManager::OnEndStage(int nStage, bool win) {
    if (win) Apply(EAchievement::achievement_ready, [&](Achievement& a) { a.Set(0, nStage); });
    // Runs after a lost stage as well, since these two count within a single stage.
    Apply(EAchievement::achievement_fruit_parfait, [](Achievement& a) { a.Reset(); });
    Apply(EAchievement::achievement_ghost_greedy, [](Achievement& a) { a.Reset(); });
}

void AchievementsManager::OnEatFruit(int nFruitID, std::string_view szFruitSkin) {
    if (szFruitSkin == szFruitsDefaultSkin) {
        if (nFruitID >= 0 && nFruitID < kFruitAchievementsCount) {
            // Fruit 2 gives 10 + 2 = 12, achievement_orange_juicer. The range check above keeps a
            // larger ID from landing on an unrelated achievement.
            Apply(static_cast<EAchievement>(
                      static_cast<int>(EAchievement::achievement_cherry_chomper) + nFruitID),
                  [](Achievement& a) { a.Increase(0, 1); });
        }
        // Uses the fruit ID as the slot, so different fruits are needed to complete it. An ID
        // without a slot, such as 20, is turned away by TargetOf.
        Apply(EAchievement::achievement_tutti_frutti,
              [&](Achievement& a) { a.Increase(nFruitID, 1); });
    }
    Apply(EAchievement::achievement_fruit_parfait, [](Achievement& a) { a.Increase(0, 1); });
    Apply(EAchievement::achievement_fruit_fiend, [](Achievement& a) { a.Increase(0, 1); });
}

void AchievementsManager::OnEatGhost(int nScoreDelta) {
    Apply(EAchievement::achievement_ghost_greedy, [](Achievement& a) { a.Increase(0, 1); });
    // Keeps the best single score, not a total: 200, 800 and 400 leave 800.
    Apply(EAchievement::achievement_ghost_with_the_most,
          [&](Achievement& a) { a.Set(0, nScoreDelta); });
    for (EAchievement type :
         {EAchievement::achievement_ghost_gourmand, EAchievement::achievement_ghost_glutton,
          EAchievement::achievement_ghost_gorger}) {
        Apply(type, [](Achievement& a) { a.Increase(0, 1); });
    }
}

void AchievementsManager::CheckScoreAchievemenets(std::int64_t totalScore) {
    // Clamped before narrowing: 5000000000 becomes 150000 instead of a wrapped int32. A negative
    // score becomes 0, which Set ignores.
    const auto value = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(totalScore, 0, kMaxScoreAchievementValue));
    for (EAchievement type :
         {EAchievement::achievement_50k_streak, EAchievement::achievement_100k_run,
          EAchievement::achievement_150k_marathon}) {
        Apply(type, [&](Achievement& a) { a.Set(0, value); });
    }
}

void AchievementsManager::OnGameEnd(std::int64_t totalScore) {
    CheckScoreAchievemenets(totalScore);
    // Cleared before the save, so an incomplete set of fruits does not carry over into the next
    // game through the file.
    Apply(EAchievement::achievement_tutti_frutti, [](Achievement& a) { a.Reset(); });
    SaveRMS();
}

}  // namespace nomzo
