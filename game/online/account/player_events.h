#pragma once
// The player-events inbox: the rewards the backend keeps for the player (the
// daily gift, ended tournaments, tokens earned while away, the reward of an
// account carried over from the previous version), sorted by priority. While
// the main menu is the current screen it re-reads the inbox at most once a
// minute and opens at most three event popups per visit; a popup holds the
// inbox until the claim's answer (or a claim that could not be sent).
//
// The screens that present the events and the wallet and catalogues that a
// claim credits sit above the online services: they install InboxPort.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/port.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EPlayerEventsType, int, NONE = 0, TIMED = 1, TOURNAMENT = 2, OFFLINE_TOURNAMENTS = 3,
          OFFLINE_MAZES = 4, OFFLINE_CLASSIC = 5, FIRST_LOGIN = 6);
KILN_ENUM(EPlayerEventsPriority, int, NONE = 0, FIRST = 1500, DAILY = 1000, TOURNAMENTS = 600,
          OFFLINE = 500, OTHER = 20);
KILN_ENUM(EPlayerEventsPlacement, int, NONE = 0, MAIN_MENU = 1, MAZES_MENU = 2, SHOP_MENU = 4);
KILN_ENUM(EPlayerEventsAction, int, NONE = 0, OPEN_MAZES = 1, OPEN_TOURNAMENTS = 2, OPEN_SHOP = 3);
KILN_ENUM(ETimedEventSubType, int, DAILY = 1, FREE_CHEST = 2);
KILN_ENUM(EPlayerEventsPopupState, int, NONE = 0, DISPLAYED = 1, CLAIMED = 2);
KILN_ENUM(EDailyGiftUIItemType, int, CLAIMED = 0, CURRENT = 1, UNCLAIMED_NORMAL = 2,
          UNCLAIMED_GLITTER = 3);

// One day of a daily gift as its popup shows it.
struct DailyGiftStep {
    int Amount = 0;
    int Day = 0;
    EDailyGiftUIItemType UIItemType = EDailyGiftUIItemType::CLAIMED;
};

struct PlayerEvent {
    std::int64_t eventId = 0;
    EPlayerEventsPriority priority = EPlayerEventsPriority::NONE;
    int placements = static_cast<int>(EPlayerEventsPlacement::MAIN_MENU);
    EPlayerEventsAction action = EPlayerEventsAction::NONE;
    // Set locally from the list the event came in.
    EPlayerEventsType m_eType = EPlayerEventsType::NONE;

    PlayerEvent() = default;
    PlayerEvent(const PlayerEvent&) = default;
    PlayerEvent& operator=(const PlayerEvent&) = default;
    virtual ~PlayerEvent() = default;

    // Presents the event; whether it did.
    virtual bool Show() { return false; }
    // Asks the claim of this event's id.
    void Claim() const;
    // -1 when this event comes first (higher priority), 0 equal, 1 after.
    int CompareTo(const PlayerEvent& other) const;
    // The item bundles a claim of the event grants.
    virtual std::vector<std::int64_t> RewardBundles() const { return {}; }
    // What a claim of the event is a claim of: the event, and for one that
    // comes back step by step, its step (-1 for no step).
    virtual std::pair<std::int64_t, int> ClaimKey() const { return {eventId, -1}; }
    bool IsOffline() const;
};
KILN_RECORD(PlayerEvent, eventId, priority, placements, action)

struct TimedEventStep {
    std::int64_t itemBundleId = 0;
};
KILN_RECORD(TimedEventStep, itemBundleId)

struct PlayerEventTimed : PlayerEvent {
    ETimedEventSubType eventSubType = ETimedEventSubType::DAILY;
    std::string name;
    std::int64_t nextStepInSeconds = 0;
    bool rewarded = true;
    int currentStep = 0;
    int intervalSeconds = 0;
    std::vector<TimedEventStep> steps;

    bool Show() override;
    std::vector<std::int64_t> RewardBundles() const override {
        if (currentStep < 0 || currentStep >= static_cast<int>(steps.size())) return {};
        return {steps[static_cast<std::size_t>(currentStep)].itemBundleId};
    }
    std::pair<std::int64_t, int> ClaimKey() const override { return {eventId, currentStep}; }
    // The days of a daily gift: claimed before the current step, current,
    // then to come, those above the smallest amount glittering.
    std::vector<DailyGiftStep> BuildDailyGiftSteps() const;
};
KILN_RECORD_DERIVED(PlayerEventTimed, PlayerEvent, eventSubType, name, nextStepInSeconds, rewarded,
                    currentStep, intervalSeconds, steps)

struct PlayerEventTournament : PlayerEvent {
    int tournamentId = 0;
    std::int64_t itemBundleId = 0;
    std::string name;
    std::int64_t rank = -1;
    std::int64_t score = 0;
    // ETournamentRewardType of the medal.
    int medal = 0;

    bool Show() override;
    std::vector<std::int64_t> RewardBundles() const override { return {itemBundleId}; }
};
KILN_RECORD_DERIVED(PlayerEventTournament, PlayerEvent, tournamentId, itemBundleId, name, rank,
                    score, medal)

struct PlayerEventFirstLogin : PlayerEvent {
    // The item bundle of the reward.
    std::int64_t reward = 0;

    bool Show() override;
    std::vector<std::int64_t> RewardBundles() const override { return {reward}; }
};
KILN_RECORD_DERIVED(PlayerEventFirstLogin, PlayerEvent, reward)

struct PlayerEventOfflineClassic : PlayerEvent {
    std::vector<int> rewards;

    std::vector<std::int64_t> RewardBundles() const override {
        return {rewards.begin(), rewards.end()};
    }
};
KILN_RECORD_DERIVED(PlayerEventOfflineClassic, PlayerEvent, rewards)

struct PlayerEventOfflineMaze : PlayerEvent {
    int reward = 0;
    int mazeId = 0;

    std::vector<std::int64_t> RewardBundles() const override { return {reward}; }
};
KILN_RECORD_DERIVED(PlayerEventOfflineMaze, PlayerEvent, reward, mazeId)

struct PlayerEventOfflineTournament : PlayerEvent {
    int reward = 0;
    int tournamentId = 0;
    std::string tournamentName = "NA";

    std::vector<std::int64_t> RewardBundles() const override { return {reward}; }
};
KILN_RECORD_DERIVED(PlayerEventOfflineTournament, PlayerEvent, reward, tournamentId, tournamentName)

struct PlayerEvents_Received {
    std::vector<PlayerEventTimed> timedRewards;
    std::vector<PlayerEventTournament> tournaments;
    std::vector<PlayerEventOfflineClassic> offlineClassic;
    std::vector<PlayerEventOfflineMaze> offlineMazes;
    std::vector<PlayerEventOfflineTournament> offlineTournaments;
    std::vector<PlayerEventFirstLogin> transfer;
};
KILN_RECORD(PlayerEvents_Received, timedRewards, tournaments, offlineClassic, offlineMazes,
            offlineTournaments, transfer)

// What the inbox reads of the player-events answer: the events and the item
// bundles they name (kept as JSON for the economy, which owns their record).
struct PlayerEventsAnswer {
    std::optional<PlayerEvents_Received> events;
    std::optional<nlohmann::json> itemBundles;
};
KILN_RECORD(PlayerEventsAnswer, events, itemBundles)

// The claim's answer: the wallet amounts and the maze records, kept as JSON
// for their owners above.
struct ClaimReceivedData {
    nlohmann::json currencies = nlohmann::json::array();
    nlohmann::json mazes = nlohmann::json::array();
};
KILN_RECORD(ClaimReceivedData, currencies, mazes)

using PlayerEventPtr = std::shared_ptr<PlayerEvent>;

// What the inbox asks of the layers above. An empty hook is a service that
// does not exist: an event that needs it is not shown.
struct InboxPort : kiln::Port<InboxPort> {
    // Tokens (currency 8) of an item bundle; 0 for an unknown one.
    std::function<int(std::int64_t bundleId)> tokenAmount;
    std::function<bool(std::int64_t bundleId)> hasItemBundle;
    // The item bundles of a player-events answer.
    std::function<void(const nlohmann::json& itemBundles)> addItemBundles;
    // Each hands the screen its content and queues it over the main menu.
    std::function<void(std::int64_t eventId, const std::vector<DailyGiftStep>& days)> showDailyGift;
    std::function<void(const std::vector<PlayerEventPtr>& events)> showOfflineRewards;
    std::function<void(const PlayerEventTournament& event)> showTournamentReward;
    std::function<void(const PlayerEventFirstLogin& event)> showFirstLoginReward;
    // A good claim answer: the wallet takes the amounts (the answer's for a
    // server-managed currency, the claimed reward bundles' for another), the
    // catalogue the mazes, and the tournament claim popup leaves the stack.
    // False when the answer's records do not read.
    std::function<bool(const ClaimReceivedData& claim,
                       const std::vector<std::int64_t>& rewardBundles)>
        applyClaim;
};

// One popup to show: one event, or a run of offline events.
struct PlayerEventsPopup {
    EPlayerEventsPopupState m_eState = EPlayerEventsPopupState::NONE;
    std::vector<PlayerEventPtr> m_arrPlayerEventsToDisplay;
    // Set by Show for an event that shows nothing and is never claimed.
    bool releaseAtOnce_ = false;

    void Show();
};

class PlayerEventsManager : public kiln::Component {
    KILN_COMPONENT(PlayerEventsManager);

public:
    static constexpr std::int64_t m_nMinCheckInterval = 60;
    static constexpr int kMaxPopupsPerVisit = 3;

    bool enableDebug = false;

    // The registered instance; null (logged under MANAGER_INSTANCE_IS_NULL)
    // while none is.
    static PlayerEventsManager* Instance();

    // Replaces the inbox; a popup already taken stays. None changes nothing.
    void SetPlayerEvents(const PlayerEvents_Received* pEvents);
    // The popup to show, taken from the events when there is none.
    PlayerEventsPopup* GetPlayerEventsToDisplay();
    void CheckAndRefreshRequest();
    bool ShouldRefreshRequest() const;
    void ForceRefreshRequest() { m_nLastTimeChecked = 0; }
    void CheckAndDisplayPlayerEvents();
    void ResetNoPlayerEventsDisplayed() { m_nNoPopupEventsDisplayed = 0; }
    // Drops the current popup; after every claim answer.
    void OnClaimCallback();
    // A good claim answer for these ids: the reward bundles of the inbox's
    // events of those ids. They count as claimed from now on, so an inbox
    // read that still lists one (at the same step) does not bring it back.
    std::vector<std::int64_t> TakeClaimed(const std::vector<std::int64_t>& eventIds);
    void DebugLog(const std::string& debugText) const;

    int NoPopupEventsDisplayed() const { return m_nNoPopupEventsDisplayed; }
    void CountPopupDisplayed() { ++m_nNoPopupEventsDisplayed; }
    const std::vector<PlayerEventPtr>& Events() const { return m_arrEvents; }
    const std::optional<PlayerEventsPopup>& CurrentPopup() const { return m_PopupToDisplay; }
    std::int64_t LastTimeChecked() const { return m_nLastTimeChecked; }

    void OnCreated() override;
    void OnDestroyed() override;

    static void ResetForTests() { ms_instance.Reset(); }

private:
    std::int64_t m_nLastTimeChecked = 0;
    int m_nNoPopupEventsDisplayed = 0;
    int m_nMaxNoPlayerEventsDisplayed = kMaxPopupsPerVisit;
    std::vector<PlayerEventPtr> m_arrEvents;
    std::optional<PlayerEventsPopup> m_PopupToDisplay;
    // Claimed in this session (ClaimKey), until an answer no longer lists
    // the event.
    std::set<std::pair<std::int64_t, int>> claimed_;
    bool duplicate_ = false;
    static inline kiln::Handle<PlayerEventsManager> ms_instance;
};

}  // namespace nomzo
