/*
 * Keeps the player's inbox of reward events and shows them one popup at a time. SetPlayerEvents
 * turns a backend answer into a list sorted by priority, and CheckAndDisplayPlayerEvents moves the
 * front of it into a single held popup and shows it through InboxPort. That popup blocks the next
 * one until OnClaimCallback releases it. TakeClaimed returns the reward bundles of claimed events
 * and remembers their keys, which the next answer is filtered by.
 */
#include "game/online/account/player_events.h"

#include <algorithm>
#include <limits>

#include "game/core/base/time_manager.h"
#include "game/core/base/zk_debug.h"
#include "game/core/device/app_info.h"
#include "game/menus/loading_manager.h"
#include "game/online/request_manager.h"
#include "kiln/core/engine.h"
#include "kiln/core/service_slot.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PlayerEventsManager, kiln::Component) {
    KILN_FIELD(enableDebug);
}

namespace {

void InboxDebug(const std::string& text) {
    if (PlayerEventsManager* inbox = PlayerEventsManager::Instance()) inbox->DebugLog(text);
}

// Each event is copied as its own type T, so the calls made later through PlayerEventPtr still
// reach that type's overrides. Priority and type are set here from the list the event came in.
template <typename T>
void TakeAll(const std::vector<T>& from, EPlayerEventsPriority priority, EPlayerEventsType type,
             std::vector<PlayerEventPtr>& into) {
    for (const T& event : from) {
        auto copy = std::make_shared<T>(event);
        copy->priority = priority;
        copy->m_eType = type;
        into.push_back(std::move(copy));
    }
}

}  // namespace

// PlayerEvent --------------------------------------------------------------------------

void PlayerEvent::Claim() const {
    if (RequestManager* requests = RequestManager::Instance()) {
        requests->Request_PlayerEventsClaim_Get(eventId);
    }
}

// Puts the higher priority value first: 3 against 1 gives -1, 1 against 3 gives 1, and equal
// values give 0, which leaves their order to the stable sort.
int PlayerEvent::CompareTo(const PlayerEvent& other) const {
    const int mine = static_cast<int>(priority);
    const int theirs = static_cast<int>(other.priority);
    return mine > theirs ? -1 : mine == theirs ? 0 : 1;
}

bool PlayerEvent::IsOffline() const {
    return m_eType == EPlayerEventsType::OFFLINE_CLASSIC ||
           m_eType == EPlayerEventsType::OFFLINE_MAZES ||
           m_eType == EPlayerEventsType::OFFLINE_TOURNAMENTS;
}

// Needs two passes, because the smallest amount is known only after all steps are read. With
// amounts 10, 10, 50 and currentStep 0, the days become CURRENT, UNCLAIMED_NORMAL and
// UNCLAIMED_GLITTER, since only 50 is above the smallest, 10. Claimed and current days count
// towards the smallest but never glitter. Without a tokenAmount function all amounts are 0 and no
// day glitters.
std::vector<DailyGiftStep> PlayerEventTimed::BuildDailyGiftSteps() const {
    const InboxPort& port = InboxPort::Get();
    std::vector<DailyGiftStep> days;
    int smallest = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        DailyGiftStep day;
        const auto index = static_cast<int>(i);
        day.UIItemType = index < currentStep    ? EDailyGiftUIItemType::CLAIMED
                         : index == currentStep ? EDailyGiftUIItemType::CURRENT
                                                : EDailyGiftUIItemType::UNCLAIMED_NORMAL;
        day.Amount = port.tokenAmount ? port.tokenAmount(steps[i].itemBundleId) : 0;
        day.Day = index + 1;
        smallest = std::min(smallest, day.Amount);
        days.push_back(day);
    }
    for (DailyGiftStep& day : days) {
        if (day.UIItemType == EDailyGiftUIItemType::UNCLAIMED_NORMAL && day.Amount > smallest) {
            day.UIItemType = EDailyGiftUIItemType::UNCLAIMED_GLITTER;
        }
    }
    return days;
}

bool PlayerEventTimed::Show() {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) {
        InboxDebug("timed event not shown: offline");
        return false;
    }
    if (steps.empty()) {
        InboxDebug("timed event not shown: no steps");
        return false;
    }
    // currentStep counts from 0, so with seven steps 0 to 6 pass and 7 is refused.
    if (currentStep < 0 || currentStep >= static_cast<int>(steps.size())) {
        InboxDebug("timed event not shown: current step outside the steps");
        return false;
    }
    // Other subtypes have no screen here and still report success; PlayerEventsPopup::Show then
    // deals with FREE_CHEST itself.
    if (eventSubType != ETimedEventSubType::DAILY) return true;
    const InboxPort& port = InboxPort::Get();
    if (!port.showDailyGift) {
        InboxDebug("timed event not shown: no daily gift screen");
        return false;
    }
    port.showDailyGift(eventId, BuildDailyGiftSteps());
    return true;
}

bool PlayerEventTournament::Show() {
    const InboxPort& port = InboxPort::Get();
    // An unset port function has to be ruled out before the call, because calling an empty
    // std::function throws.
    if (!port.hasItemBundle || !port.hasItemBundle(itemBundleId) || !port.showTournamentReward) {
        InboxDebug("tournament event not shown: unknown reward bundle");
        return false;
    }
    port.showTournamentReward(*this);
    return true;
}

bool PlayerEventFirstLogin::Show() {
    const InboxPort& port = InboxPort::Get();
    if (!port.hasItemBundle || !port.hasItemBundle(reward) || !port.showFirstLoginReward) {
        InboxDebug("first-login event not shown: unknown reward bundle");
        return false;
    }
    port.showFirstLoginReward(*this);
    return true;
}

// PlayerEventsPopup ------------------------------------------------------------------

void PlayerEventsPopup::Show() {
    PlayerEventsManager* inbox = PlayerEventsManager::Instance();
    if (m_arrPlayerEventsToDisplay.empty()) {
        m_eState = EPlayerEventsPopupState::CLAIMED;
        return;
    }
    PlayerEvent& first = *m_arrPlayerEventsToDisplay.front();
    if (first.IsOffline()) {
        const InboxPort& port = InboxPort::Get();
        // Leaving here, or when Show refuses below, keeps the state at NONE, so the manager holds
        // the popup and tries it again at the next check.
        if (!port.showOfflineRewards) return;
        port.showOfflineRewards(m_arrPlayerEventsToDisplay);
    } else {
        // Only offline events are grouped, so any other popup should hold one event. With more,
        // the error is logged and just the first is shown.
        if (m_arrPlayerEventsToDisplay.size() > 1) kiln::Log::Error("This should not happen");
        if (!first.Show()) return;
        const auto* timed = dynamic_cast<const PlayerEventTimed*>(&first);
        if (timed && timed->eventSubType == ETimedEventSubType::FREE_CHEST) {
            // Nothing shows it and no claim of it will come: holding it as
            // shown would stop the inbox for good, so it leaves at once.
            releaseAtOnce_ = true;
            return;
        }
    }
    m_eState = EPlayerEventsPopupState::DISPLAYED;
    // Reached only by popups that are really on display; refused ones and free chests are not
    // counted.
    if (inbox) inbox->CountPopupDisplayed();
}

// PlayerEventsManager ------------------------------------------------------------------

PlayerEventsManager* PlayerEventsManager::Instance() {
    if (!ms_instance) {
        ZkDebug::Log(EZkDebugFilter::MANAGER_INSTANCE_IS_NULL,
                     "--- PlayerEventsManager instance is null - and someone is trying to access "
                     "it ---");
    }
    return ms_instance.Get();
}

void PlayerEventsManager::OnCreated() {
    if (!kiln::ClaimInstance(ms_instance, this, kiln::Duplicate::DestroyObject)) {
        // Remembered so that OnDestroyed of the duplicate does not release the slot the first
        // manager holds.
        duplicate_ = true;
        return;
    }
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void PlayerEventsManager::OnDestroyed() {
    if (!duplicate_) kiln::ReleaseInstance(ms_instance, this);
}

void PlayerEventsManager::DebugLog(const std::string& debugText) const {
    if (ZkDebug::enableAllLogs && enableDebug) {
        kiln::Log::Debug("PlayerEventsManager ==> {}", debugText);
    }
}

void PlayerEventsManager::SetPlayerEvents(const PlayerEvents_Received* pEvents) {
    // No answer leaves the waiting list as it is, while an empty one clears it. The held popup is
    // separate from the list and is not touched in either case.
    if (!pEvents) return;
    using P = EPlayerEventsPriority;
    using T = EPlayerEventsType;
    m_arrEvents.clear();
    TakeAll(pEvents->transfer, P::FIRST, T::FIRST_LOGIN, m_arrEvents);
    TakeAll(pEvents->tournaments, P::TOURNAMENTS, T::TOURNAMENT, m_arrEvents);
    for (const PlayerEventTimed& timed : pEvents->timedRewards) {
        // Rewards already given are left out, so they can't be shown again.
        if (timed.rewarded) continue;
        auto copy = std::make_shared<PlayerEventTimed>(timed);
        copy->priority = timed.eventSubType == ETimedEventSubType::DAILY ? P::DAILY : P::OTHER;
        copy->m_eType = T::TIMED;
        m_arrEvents.push_back(std::move(copy));
    }
    TakeAll(pEvents->offlineClassic, P::OFFLINE, T::OFFLINE_CLASSIC, m_arrEvents);
    TakeAll(pEvents->offlineMazes, P::OFFLINE, T::OFFLINE_MAZES, m_arrEvents);
    TakeAll(pEvents->offlineTournaments, P::OFFLINE, T::OFFLINE_TOURNAMENTS, m_arrEvents);
    // A claim made this session holds until the backend's answer drops the
    // event or moves it on; a slow backend does not give it twice.
    std::set<std::pair<std::int64_t, int>> stillListed;
    // Keys the answer no longer lists are forgotten. With A and B claimed and an answer that holds
    // only A, A is removed from the list and stays claimed, and B drops out of the set.
    std::erase_if(m_arrEvents, [&](const PlayerEventPtr& event) {
        const auto key = event->ClaimKey();
        if (claimed_.contains(key)) {
            stillListed.insert(key);
            return true;
        }
        return false;
    });
    claimed_ = std::move(stillListed);
    // Stable, so events of one priority keep the answer's order.
    std::stable_sort(
        m_arrEvents.begin(), m_arrEvents.end(),
        [](const PlayerEventPtr& a, const PlayerEventPtr& b) { return a->CompareTo(*b) < 0; });
}

PlayerEventsPopup* PlayerEventsManager::GetPlayerEventsToDisplay() {
    // The same popup is returned until OnClaimCallback resets it, so repeated calls take nothing
    // more from the list. The pointer is valid only until that reset.
    if (m_PopupToDisplay) return &*m_PopupToDisplay;
    if (m_arrEvents.empty()) return nullptr;
    PlayerEventsPopup popup;
    if (m_arrEvents.front()->priority == EPlayerEventsPriority::OFFLINE) {
        // Sorting has put events of equal priority side by side, so all offline events at the
        // front go into one popup: a classic and a mazes reward are shown together. Other events
        // get a popup each.
        auto it = m_arrEvents.begin();
        while (it != m_arrEvents.end() && (*it)->IsOffline()) ++it;
        popup.m_arrPlayerEventsToDisplay.assign(m_arrEvents.begin(), it);
        m_arrEvents.erase(m_arrEvents.begin(), it);
    } else {
        popup.m_arrPlayerEventsToDisplay.push_back(m_arrEvents.front());
        m_arrEvents.erase(m_arrEvents.begin());
    }
    m_PopupToDisplay = std::move(popup);
    return &*m_PopupToDisplay;
}

bool PlayerEventsManager::ShouldRefreshRequest() const {
    // The interval must be exceeded, not just reached: with an interval of 60 and a check at 100,
    // 160 is too early and 161 is due.
    return TimeManager::EpochTime() - m_nLastTimeChecked > m_nMinCheckInterval;
}

void PlayerEventsManager::CheckAndRefreshRequest() {
    if (!ShouldRefreshRequest()) return;
    if (RequestManager* requests = RequestManager::Instance()) requests->Request_PlayerEvents_Get();
    // Counts from the moment of asking, not from the answer, so a slow or failed request is not
    // repeated before the interval has passed.
    m_nLastTimeChecked = TimeManager::EpochTime();
}

void PlayerEventsManager::CheckAndDisplayPlayerEvents() {
    if (m_nNoPopupEventsDisplayed >= m_nMaxNoPlayerEventsDisplayed) return;
    // This may take events off the list even while a loading is active; the popup is then held in
    // state NONE and shown by a later call.
    PlayerEventsPopup* popup = GetPlayerEventsToDisplay();
    if (!popup || popup->m_eState != EPlayerEventsPopupState::NONE) return;
    if (LoadingManager::Instance().IsLoadingActive()) return;
    popup->Show();
    // OnClaimCallback destroys the popup, so the pointer must not be used after this line.
    if (popup->releaseAtOnce_) OnClaimCallback();
}

void PlayerEventsManager::OnClaimCallback() {
    m_PopupToDisplay.reset();
}

// Marks the events with the given ids as claimed and returns their reward bundles. An id that
// matches no event adds nothing, and a key already claimed gives no bundles a second time, so a
// repeated call with the same ids returns an empty list.
std::vector<std::int64_t> PlayerEventsManager::TakeClaimed(
    const std::vector<std::int64_t>& eventIds) {
    std::vector<std::int64_t> bundles;
    const auto take = [&](const PlayerEventPtr& event) {
        // The insert comes last because it changes the set: only an event whose id was asked for
        // may be recorded. It also serves as the duplicate test, since second is false when the
        // key was already there.
        if (!event ||
            std::find(eventIds.begin(), eventIds.end(), event->eventId) == eventIds.end() ||
            !claimed_.insert(event->ClaimKey()).second) {
            return false;
        }
        const std::vector<std::int64_t> rewards = event->RewardBundles();
        bundles.insert(bundles.end(), rewards.begin(), rewards.end());
        return true;
    };
    if (m_PopupToDisplay) {
        // Events on display are no longer in the waiting list and are looked up here. They stay in
        // the popup, which OnClaimCallback releases.
        for (const PlayerEventPtr& event : m_PopupToDisplay->m_arrPlayerEventsToDisplay)
            take(event);
    }
    // The predicate collects the bundles as it runs, and what it accepts leaves the list, so a
    // claimed event does not come up for display later.
    std::erase_if(m_arrEvents, take);
    return bundles;
}

}  // namespace nomzo
