/*
 * Shows the player's missions as a scrolling list of titles and rows, or an error panel with a
 * retry button. MissionsManager supplies the configuration and tells whether the last opening
 * succeeded; the screen marks itself for refresh on activation and on each configuration update,
 * and its next Tick rebuilds the list from pooled copies. Titles and rows work the same way: Init
 * stores data and raises a flag, and Tick draws once the object has been activated. Each row then
 * watches its own countdown against the manager's reference time, redrawing only when the visible
 * text would differ. Opening, retrying and claiming go out through the managers and are not
 * carried out here.
 */
#include "game/screens/meta/player/missions_menu.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/core/base/time_manager.h"
#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/scroll_shades.h"
#include "game/online/request_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/missions_manager.h"
#include "game/screens/common/common_widgets.h"
#include "kiln/core/engine.h"
#include "kiln/data/asset.h"
#include "kiln/services/log.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MissionConfigurationTitle, ZkBehaviour) {
    KILN_FIELD(m_pIconContainer);
    KILN_FIELD(m_pPrefText);
    KILN_FIELD(m_pTextColor);
    KILN_FIELD(m_pPrefIcon);
}
KILN_REGISTER_COMPONENT(MissionUIItem, ZkBehaviour) {
    KILN_FIELD(m_pTxtDescription);
    KILN_FIELD(m_pTxtProgress);
    KILN_FIELD(m_pPrefIcon);
    KILN_FIELD(m_pPrefClaimButton);
    KILN_FIELD(m_pImgProgress);
    KILN_FIELD(m_pImgReward);
    KILN_FIELD(m_pTxtReward);
    KILN_FIELD(m_pNextMissionTimer);
    KILN_FIELD(m_pNextMissionText);
    KILN_FIELD(m_pRemainingTimer);
    KILN_FIELD(m_pRemainingText);
    KILN_FIELD(m_pTimerPref);
    KILN_METHOD(OnClaimMission);
}
KILN_REGISTER_COMPONENT(MissionsMenu, MenuScreen) {
    KILN_FIELD(m_pScrollRect);
    KILN_FIELD(m_pLayoutGroup);
    KILN_FIELD(m_pMissionUIPref);
    KILN_FIELD(m_pMissionConfigTitleUIPref);
    KILN_FIELD(m_pErrorPanel);
    KILN_FIELD(m_pErrorText);
    KILN_FIELD(m_pRetryButtonPref);
    KILN_FIELD(m_pGradientTop);
    KILN_FIELD(m_pGradientBottom);
    KILN_METHOD(ConnectRetry);
    KILN_METHOD(OnBackButton);
}
KILN_REGISTER_COMPONENT(MissionsButton, kiln::Component) {}

void RegisterMissionsScreensTypes() {
    kiln::RegisterComponents<MissionConfigurationTitle, MissionUIItem, MissionsMenu,
                             MissionsButton>();
}

namespace {

// Mission times in this file are whole seconds.
constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

// Accepts null, and leaves an object alone when it is already in the wanted state, so repeated
// refreshes do not toggle it.
void SetActive(kiln::GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}

void SetActive(kiln::Text* text, bool active) {
    SetActive(text ? &text->gameObject() : nullptr, active);
}

// The search resumes after the inserted value, so a value that itself contains the field is not
// replaced again and the loop ends.
std::string Replace(std::string text, std::string_view field, std::string_view value) {
    for (std::size_t at = text.find(field); at != std::string::npos;
         at = text.find(field, at + value.size())) {
        text.replace(at, field.size(), value);
    }
    return text;
}

std::string Txt(std::string_view key) {
    return GlobalTextsManager::TXT().GetString(key);
}

std::shared_ptr<kiln::Template> TemplateNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    return kiln::AssetDatabase::Main().Find<kiln::Template>(name);
}

// Puts a fresh copy of `name` in the holder; false (and the old copy kept)
// without a holder or such a template.
bool RemakeFrom(PrefabInstance* holder, const std::string& name,
                kiln::Handle<kiln::GameObject>& copy) {
    // The template is looked up before the holder is touched, so a failed lookup leaves both the
    // holder's prefab and the old copy as they were.
    std::shared_ptr<kiln::Template> made = TemplateNamed(name);
    if (holder == nullptr || !made) return false;
    holder->prefab = kiln::AssetRef<kiln::Template>(made);
    return ZkBehaviour::PreInitPrefabInstanceForceCreate(holder, copy);
}

MissionsManager* Missions() {
    return MissionsManager::Instance();
}

}  // namespace

// --- times -----------------------------------------------------------------------------

namespace mission_times {

// Seconds until the mission starts, zero or negative once it has. startIn counts from the
// reference time R, and a negative one is taken as 0. With R = 1000, startIn = 100 and now = 1030
// the result is 70.
std::int64_t StartInRemaining(const MissionsReceiveData_Mission& m, std::int64_t R,
                              std::int64_t now) {
    return R + std::max<std::int64_t>(m.startIn, 0) - now;
}

// Seconds until the mission ends. The running time follows the start delay, so both are added to
// R: with R = 1000, startIn = 100, remaining = 50 and now = 1030 the result is 120.
std::int64_t EndInRemaining(const MissionsReceiveData_Mission& m, std::int64_t R,
                            std::int64_t now) {
    // Without a running time the delay is left out as well, so the result is positive only while
    // now is still before R.
    if (m.remaining <= 0) return R - now;
    return R + std::max<std::int64_t>(m.startIn, 0) + m.remaining - now;
}

// The one number a row counts down: time to the start while the mission has not begun, then time
// to the end, then -1 when neither lies ahead. The start must be tested first, because before it
// the end is usually ahead too.
std::int64_t RemainingTime(const MissionsReceiveData_Mission& m, std::int64_t R, std::int64_t now) {
    if (const std::int64_t start = StartInRemaining(m, R, now); start > 0) return start;
    if (const std::int64_t end = EndInRemaining(m, R, now); end > 0) return end;
    return -1;
}

// Tells whether a countdown's text would differ, comparing just the two units that TimeLeftText
// prints for the shown span. From 90061 (1 day 1 hour 1 minute 1 second) to 90000 nothing changes,
// as both read 1 day 1 hour; 89999 drops to 1 day 0 hours and counts as a change.
bool SpanChanged(std::int64_t shown, std::int64_t next) {
    const auto days = [](std::int64_t s) { return s / kDay; };
    const auto hours = [](std::int64_t s) { return s % kDay / kHour; };
    const auto minutes = [](std::int64_t s) { return s % kHour / kMinute; };
    const auto seconds = [](std::int64_t s) { return s % kMinute; };
    if (days(shown) > 0) return days(next) != days(shown) || hours(next) != hours(shown);
    if (hours(shown) > 0) return hours(next) != hours(shown) || minutes(next) != minutes(shown);
    if (minutes(shown) > 0) {
        return minutes(next) != minutes(shown) || seconds(next) != seconds(shown);
    }
    return seconds(next) != seconds(shown);
}

// Prints the two largest useful units: 125 gives 2 minutes 5 seconds, 3725 gives 1 hour 2 minutes,
// 90000 gives 1 day 1 hour. SpanChanged relies on this choice, so the two must be changed
// together.
std::string TimeLeftText(std::int64_t s) {
    const std::int64_t days = s / kDay;
    const std::string h = std::to_string(s % kDay / kHour);
    if (days == 0 && s < kHour) {
        return Replace(Replace(Txt("TIMER_M_S"), "$M$", std::to_string(s / kMinute)), "$S$",
                       std::to_string(s % kMinute));
    }
    if (days == 0) {
        return Replace(Replace(Txt("TIMER_H_M"), "$H$", h), "$M$",
                       std::to_string(s % kHour / kMinute));
    }
    // The cap starts at 16 full days; 15 days and 23 hours still prints days and hours.
    if (days > 15) return Replace(Txt("MISSIONS_DURATION_DAYS"), "$X$", "15+");
    return Replace(Replace(Txt("TIMER_D_H"), "$D$", std::to_string(days)), "$H$", h);
}

// Maps a mission's state to the animator trigger of its row. A mission in progress that has not
// started yet shares the waiting look with a failed one, and an unknown status gives no trigger,
// so ChooseAnims leaves the animator as it is.
std::optional<std::string> TriggerFor(EMissionStatus status, bool available, bool simulated) {
    switch (status) {
        case EMissionStatus::IN_PROGRESS:
            return available ? "InProgress" : "NextMissionTimer";
        case EMissionStatus::COMPLETED:
            // A pause screen's missions are not claimed.
            return simulated ? "InProgress" : "Completed";
        case EMissionStatus::CLAIMED:
            return "Claimed";
        case EMissionStatus::FAILED:
            return "NextMissionTimer";
        default:
            return std::nullopt;
    }
}

}  // namespace mission_times

// --- the title -------------------------------------------------------------------------

void MissionConfigurationTitle::PreInitAllPrefabInstances() {
    ZkBehaviour::PreInitAllPrefabInstances();
    if (PreInitPrefabInstanceGetComponent(m_pPrefText.Get(), m_pText) && m_pText) {
        // The text's block fills its holder, which the title lays out.
        if (auto* rt = m_pText->gameObject().GetComponent<kiln::RectTransform>()) {
            rt->SetAnchorMin({0.0f, 0.0f});
            rt->SetAnchorMax({1.0f, 1.0f});
            rt->SetOffsetMin({0.0f, 0.0f});
            rt->SetOffsetMax({0.0f, 0.0f});
        }
    }
}

// Only the icon is remade at once; text and colour wait for Tick, since ShowList calls this before
// it activates the title.
void MissionConfigurationTitle::Init(const std::string& sText, const std::string& iconTemplate) {
    m_sText = sText;
    if (!RemakeFrom(m_pPrefIcon.Get(), iconTemplate, m_pIcon) && m_pIcon) {
        // A pooled title that had an icon must not show it for another
        // configuration.
        kiln::Destroy(m_pIcon.Get());
        m_pIcon.Reset();
    }
    m_bRefresh = true;
}

void MissionConfigurationTitle::OnActivated() {
    ZkBehaviour::OnActivated();
    m_bInitialized = true;
}

// Draws once per Init, and not before the first activation. The flag is cleared first, so a later
// Init asks for a new pass.
void MissionConfigurationTitle::Tick() {
    if (!m_bInitialized || !m_bRefresh) return;
    m_bRefresh = false;
    // The icon's container is hidden along with a missing icon.
    SetActive(m_pIconContainer.Get(), m_pIcon.Get() != nullptr);
    if (SharpText* text = m_pText.Get()) {
        // The colour first: the sharp text keeps the colour it finds.
        if (kiln::Text* inner = text->m_pText.Get()) {
            inner->color = m_pTextColor;
            inner->SetAllDirty();
        }
        text->Init(m_sText, kiln::TextAnchor::MiddleLeft, true);
    }
}

// --- a row -----------------------------------------------------------------------------

void MissionUIItem::OnCreated() {
    ZkBehaviour::OnCreated();
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
}

void MissionUIItem::PreInitAllPrefabInstances() {
    ZkBehaviour::PreInitAllPrefabInstances();
    PreInitPrefabInstance(m_pPrefIcon.Get(), m_pIcon);
    PreInitPrefabInstanceGetComponent(m_pPrefClaimButton.Get(), m_pClaimButton);
    // One timer object per row, made on the first pass and kept hidden; RefreshTimers later moves
    // it under whichever holder is in use.
    if (m_pTimerPref && !m_pTimer) {
        m_pTimer = kiln::Instantiate(*m_pTimerPref, &gameObject().transform(), false);
        SetActive(m_pTimer.Get(), false);
    }
}

void MissionUIItem::OnActivated() {
    ZkBehaviour::OnActivated();
    m_bInitialized = true;
    if (kiln::Animator* animator = m_pAnimator.Get()) {
        // Restarts the state machine, so the next trigger is taken afresh.
        animator->SetEnabled(false);
        animator->SetEnabled(true);
        // Once the flag is set, later activations restart the animator without binding it again.
        if (!RebindAnimator) {
            animator->Rebind();
            RebindAnimator = true;
        }
    }
}

// Without a mission or a manager this gives 0, which the callers read as already started.
std::int64_t MissionUIItem::GetStartInRemaining() const {
    MissionsManager* missions = Missions();
    if (!m_pMission || missions == nullptr) return 0;
    return mission_times::StartInRemaining(
        *m_pMission, missions->GetReferenceTimeForCurrentConfiguration(), TimeManager::EpochTime());
}

// The 0 given without a mission or a manager reads as no end ahead, so no end timer is shown.
std::int64_t MissionUIItem::GetEndInRemaining() const {
    MissionsManager* missions = Missions();
    if (!m_pMission || missions == nullptr) return 0;
    return mission_times::EndInRemaining(
        *m_pMission, missions->GetReferenceTimeForCurrentConfiguration(), TimeManager::EpochTime());
}

// Here the fallback is -1, the same value as for a mission with no time left.
std::int64_t MissionUIItem::GetRemainingTime() const {
    MissionsManager* missions = Missions();
    if (!m_pMission || missions == nullptr) return -1;
    return mission_times::RemainingTime(
        *m_pMission, missions->GetReferenceTimeForCurrentConfiguration(), TimeManager::EpochTime());
}

// Fills a new or reused row. The mission must be stored first, because the time getters below read
// it rather than the argument.
void MissionUIItem::Init(const MissionsReceiveData_Mission& pData) {
    m_pMission = pData;
    // The -1 of a finished mission becomes 0, so the stored span is never negative when it is
    // printed.
    m_pTimeSpan = std::max<std::int64_t>(GetRemainingTime(), 0);
    if (MissionsManager* missions = Missions()) {
        if (const MissionsIconsData* icon =
                missions->GetMissionIconTemplate(static_cast<int>(pData.resource.id), true)) {
            RemakeFrom(m_pPrefIcon.Get(), icon->m_pIconTemplate, m_pIcon);
        }
    }
    // Remembered so that ShouldUpdateTimer can notice the moment the mission starts.
    m_bIsAvailable = GetStartInRemaining() <= 0;
    m_bRefreshUI = true;
}

// A full refresh also redraws the timers. ShouldUpdateTimer may raise the refresh flag again, and
// that pass then runs on the next Tick.
void MissionUIItem::Tick() {
    if (m_bInitialized && m_bRefreshUI) {
        m_bRefreshUI = false;
        RefreshUI();
    }
    if (ShouldUpdateTimer()) RefreshTimers();
}

// Besides answering whether the timer text is out of date, this records state changes: it stores
// the new span and requests a full refresh when the mission starts or runs out. Call it once per
// Tick, as a second call would find the change already taken.
bool MissionUIItem::ShouldUpdateTimer() {
    if (!m_pMission) return false;
    const std::int64_t t = GetRemainingTime();
    // The start has just been reached, so the animation has to change along with the timer.
    if (!m_bIsAvailable && GetStartInRemaining() <= 0) {
        m_bIsAvailable = true;
        m_bRefreshUI = true;
    }
    // Time has just run out. Setting the span to 0 makes this branch run once instead of on every
    // frame.
    if (t == -1 && m_pTimeSpan > 0) {
        m_pTimeSpan = 0;
        m_bRefreshUI = true;
    }
    // The span is stored only when the text changes, so the comparison is against what the player
    // sees. From 7265 (2 hours 1 minute), 7260 is skipped and 7259 (2 hours 0 minutes) is taken.
    if (t <= 0 || !mission_times::SpanChanged(m_pTimeSpan, t)) return false;
    m_pTimeSpan = t;
    return true;
}

// Finds one size at which the mission names fit the description's box, so that rows look alike. It
// takes the smallest best fit and never exceeds the text's own size: with a size of 40 and fits of
// 52, 34 and 38 the result is 34. Without names it returns 0 and stores nothing, so the next
// RefreshUI tries again.
int MissionUIItem::ComputeFontSize(kiln::Text& text) {
    MissionsManager* missions = Missions();
    const std::vector<std::string>* names = missions ? &missions->GetMissionsNamesList() : nullptr;
    if (names == nullptr || names->empty()) return 0;
    int size = text.fontSize;
    const auto* rect = text.gameObject().GetComponent<kiln::RectTransform>();
    kiln::TextGenerationSettings settings = text.GetGenerationSettings(
        rect ? kiln::Vec2{rect->rect().width, rect->rect().height} : kiln::Vec2{});
    // Measured at scale 1, so the best-fit size can be compared with the text's fontSize.
    settings.scaleFactor = 1.0f;
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 10;
    settings.resizeTextMaxSize = 200;
    kiln::TextGenerator generator;
    for (const std::string& name : *names) {
        // Empty names and names the generator cannot lay out do not affect the size.
        if (name.empty() || !generator.Populate(name, settings)) continue;
        size = std::min(size, generator.fontSizeUsedForBestFit());
    }
    // Kept for later refreshes until MissionsMenu resets it on a configuration update.
    s_fontSize = size;
    return size;
}

void MissionUIItem::RefreshUI() {
    if (!m_pMission) return;
    if (kiln::Text* description = m_pTxtDescription.Get()) {
        // A size of 0 means not computed yet, so the first description drawn after a reset does
        // the measuring.
        if (s_fontSize == 0) ComputeFontSize(*description);
        if (s_fontSize > 0 && description->fontSize != s_fontSize) {
            description->SetFontSize(s_fontSize);
        }
        description->SetText(m_pMission->name);
    }
    if (kiln::Text* progress = m_pTxtProgress.Get())
        progress->SetText(m_pMission->GetProgressText());
    if (kiln::Image* fill = m_pImgProgress.Get()) fill->SetFillAmount(m_pMission->GetFillAmount());
    RefreshReward();
    RefreshTimers();
    ChooseAnims();
}

// Shows the token amount of the reward's bundle beside the progress and on the claim button. The
// bundle is looked up before its amount is asked for; without a manager or a bundle the amount is
// 0 and the text reads "0x".
void MissionUIItem::RefreshReward() {
    ItemBundleManager* bundles = ItemBundleManager::Instance();
    const std::int64_t bundle = m_pMission->reward;
    rewardAmount_ =
        bundles != nullptr && bundles->TryGetItemBundle(bundle) != nullptr
            ? bundles->GetAmount(bundle, EItemType::CURRENCY, static_cast<int>(ECurrencyID::TOKEN))
            : 0;
    const std::string amount = std::to_string(rewardAmount_) + "x";
    const std::shared_ptr<kiln::Sprite> token = CurrencyMenuSprite(ECurrencyID::TOKEN);
    if (kiln::Image* image = m_pImgReward.Get()) image->SetSprite(token);
    if (kiln::Text* text = m_pTxtReward.Get()) text->SetText(amount);
    GenericButtonTwoLines* claim = m_pClaimButton.Get();
    if (claim == nullptr) return;
    Properties_Button_Two_Lines props;
    props.m_pSpriteTop = token;
    props.m_sTextTop = amount;
    props.m_sTextBottom = Txt("CLAIM");
    // The listener holds a handle instead of a bare pointer, so a click after the row is gone does
    // nothing.
    kiln::Handle<MissionUIItem> self(this);
    props.m_pEvent.AddListener([self] {
        if (MissionUIItem* row = self.Get()) row->OnClaimMission();
    });
    // This runs on every full refresh, so the button's earlier listeners are dropped before it is
    // set up again; one click should not send several claims.
    claim->m_pOnClick.RemoveAllListeners();
    claim->Init(props);
}

// Only sends the request. The row keeps its look until a later Init brings the mission with a new
// status.
void MissionUIItem::OnClaimMission() {
    if (!m_pMission) return;
    if (RequestManager* requests = RequestManager::Instance()) {
        requests->Request_PlayerMissionsClaim_Get(m_pMission->m_p_id);
    }
}

// Everything is hidden first, then at most one of the two countdowns is shown, the start taking
// precedence over the end. That is the order RemainingTime uses, so the stored span belongs to the
// label chosen here.
void MissionUIItem::RefreshTimers() {
    SetActive(m_pTimer.Get(), false);
    SetActive(m_pNextMissionTimer.Get(), false);
    SetActive(m_pRemainingTimer.Get(), false);
    SetActive(m_pNextMissionText.Get(), false);
    SetActive(m_pRemainingText.Get(), false);
    if (!m_pMission) return;
    kiln::GameObject* shown = nullptr;
    const std::string left = mission_times::TimeLeftText(m_pTimeSpan);
    if (GetStartInRemaining() > 0) {
        shown = m_pNextMissionTimer.Get();
        SetActive(shown, true);
        SetActive(m_pNextMissionText.Get(), true);
        if (kiln::Text* t = m_pNextMissionText.Get())
            t->SetText(Txt("NEXT_MISSION_IN") + " " + left);
    } else if (GetEndInRemaining() > 0) {
        shown = m_pRemainingTimer.Get();
        SetActive(shown, true);
        SetActive(m_pRemainingText.Get(), true);
        if (kiln::Text* t = m_pRemainingText.Get()) t->SetText(left);
    }
    kiln::GameObject* timer = m_pTimer.Get();
    if (shown == nullptr || timer == nullptr) return;
    // The single timer object moves to the active holder without keeping its world position, and
    // is then stretched to fill it.
    timer->transform().SetParent(&shown->transform(), false);
    if (auto* rt = timer->GetComponent<kiln::RectTransform>()) {
        rt->SetAnchorMin({0.0f, 0.0f});
        rt->SetAnchorMax({1.0f, 1.0f});
        rt->SetOffsetMin({0.0f, 0.0f});
        rt->SetOffsetMax({0.0f, 0.0f});
        rt->SetSizeDelta({0.0f, 0.0f});
    }
    timer->SetActive(true);
}

// Relies on m_bIsAvailable being up to date, which Init and ShouldUpdateTimer see to. The trigger
// is also kept for DumpState, even when the row has no animator.
void MissionUIItem::ChooseAnims() {
    if (!m_pMission) return;
    MissionsManager* missions = Missions();
    const bool simulated = missions != nullptr && missions->IsCurrentConfigurationSimulated();
    const auto trigger = mission_times::TriggerFor(m_pMission->status, m_bIsAvailable, simulated);
    if (!trigger) return;
    lastTrigger_ = *trigger;
    if (kiln::Animator* animator = m_pAnimator.Get()) animator->SetTrigger(*trigger);
}

// --- the screen ------------------------------------------------------------------------

void MissionsMenu::OnCreated() {
    MenuScreen::OnCreated();
    kiln::Handle<MissionsMenu> self(this);
    // Connected from creation to destruction, so an update that arrives while the screen is
    // inactive still marks it for refresh. The handle covers a call made after the screen is gone.
    configurationChanged_ = MissionsManager::onUpdateConfiguration.Connect([self] {
        if (MissionsMenu* screen = self.Get()) screen->OnUpdateMissionConfiguration();
    });
}

void MissionsMenu::OnDestroyed() {
    configurationChanged_.Disconnect();
    MenuScreen::OnDestroyed();
}

void MissionsMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_pRetryButtonPref.Get(), m_pRetryButton);
}

void MissionsMenu::OnActivated() {
    MenuScreen::OnActivated();
    m_bInitialized = true;
    // The manager names the outcome it opened the screen with.
    if (MissionsManager* missions = Missions()) Init(missions->LastShownSuccess());
}

void MissionsMenu::OnDeactivated() {
    MenuScreen::OnDeactivated();
}

// Only records the outcome and raises the flag; without a manager the previous state stays.
void MissionsMenu::Init(bool bSuccess) {
    if (Missions() == nullptr) return;
    m_bSuccess = bSuccess;
    m_bRefresh = true;
}

// The success flag is left as it was, so an update redraws whichever view is current. The shared
// font size is reset because it was measured on the previous names.
void MissionsMenu::OnUpdateMissionConfiguration() {
    m_bRefresh = true;
    MissionUIItem::ResetComputedFontSize();
}

void MissionsMenu::ConnectRetry() {
    // Retrying goes back through the manager, as the missions button does, instead of refreshing
    // the screen directly.
    if (MissionsManager* missions = Missions()) missions->TryOpenMissionsMenu();
}

// The refresh comes before the shades, so they are updated for the list just built. The shades run
// every frame, as the player may scroll at any time.
void MissionsMenu::Tick() {
    MenuScreen::Tick();
    if (m_bInitialized && m_bRefresh) {
        m_bRefresh = false;
        RefreshMenu();
    }
    UpdateGradients();
}

void MissionsMenu::UpdateGradients() {
    UpdateScrollShades(m_pScrollRect.Get(), m_bDisableScroll, m_pGradientTop.Get(),
                       m_pGradientBottom.Get());
}

void MissionsMenu::RefreshMenu() {
    MenuScreen::RefreshMenu();
    MissionsManager* missions = Missions();
    if (missions == nullptr) return;
    if (m_bSuccess) {
        ShowList(missions->GetCurrentConfiguration());
    } else {
        ShowError();
    }
}

// Lays titles and rows out as siblings, each title followed by its own missions. With
// configurations of 2 and 3 missions the titles take positions 0 and 3, and the rows 1, 2 and 4,
// 5, 6.
void MissionsMenu::ShowList(const MissionsRMSData& set) {
    if (kiln::ScrollRect* scroll = m_pScrollRect.Get()) {
        // An earlier, shorter list may have had its scrolling stopped, so it is turned on again
        // and the view goes to the top, which is position 1.
        scroll->vertical = true;
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
    m_bDisableScroll = false;
    SetActive(m_pErrorPanel.Get(), false);
    SetActive(m_pLayoutGroup ? &m_pLayoutGroup->gameObject() : nullptr, true);
    const auto& configurations = set.missionConfigurations;
    std::size_t rows = 0;
    for (const auto& c : configurations) rows += c.missions.size();
    // Titles are found by their configuration's index, so the pool is sized by all configurations.
    // Rows form one flat pool across them, sized by the total number of missions.
    PoolMissionConfigurationUIItems(configurations.size());
    PoolMissionUIItemsButtons(rows);
    MissionsManager* missions = Missions();
    int p = 0;
    std::size_t r = 0;
    for (std::size_t i = 0; i < configurations.size(); ++i) {
        const MissionsReceiveData_Configuration& c = configurations[i];
        if (c.missions.empty()) continue;
        if (MissionConfigurationTitle* title = m_arrConfigTitles[i].Get()) {
            const MissionsIconsData* icon =
                missions ? missions->GetMissionIconTemplate(static_cast<int>(c.resource.id), false)
                         : nullptr;
            title->Init(c.name, icon ? icon->m_pIconTemplate : "");
            title->gameObject().SetSiblingIndex(p);
            title->gameObject().SetActive(true);
        }
        for (std::size_t k = 0; k < c.missions.size(); ++k) {
            if (MissionUIItem* row = m_arrMissionUIItems[r + k].Get()) {
                // The data is set before the row is activated, so its first Tick already has
                // something to draw.
                row->Init(c.missions[k]);
                row->gameObject().SetSiblingIndex(p + 1 + static_cast<int>(k));
                row->gameObject().SetActive(true);
            }
        }
        // p advances past the title and its rows, while r counts rows only, as it indexes the flat
        // row pool.
        p += static_cast<int>(c.missions.size()) + 1;
        r += c.missions.size();
    }
    // Whether the content fits cannot be judged yet, as the new rows still have to be laid out.
    StartRoutine(CheckShouldAllowScrolling(), "MissionsMenu.CheckShouldAllowScrolling");
}

// The reverse of ShowList: the panel replaces the list, whose pooled copies are kept for the next
// success.
void MissionsMenu::ShowError() {
    SetActive(m_pErrorPanel.Get(), true);
    SetActive(m_pLayoutGroup ? &m_pLayoutGroup->gameObject() : nullptr, false);
    // Separates a failed request from a missing connection, so that the message fits the cause.
    const bool online = AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE);
    if (kiln::Text* text = m_pErrorText.Get()) {
        text->SetText(Txt(online ? "MISSIONS_ERROR_MSG" : "MISSIONS_OFFLINE"));
    }
    if (ButtonSelectionInPopup* retry = m_pRetryButton.Get()) {
        // Init needs a colour, so the button's present background colour is passed back to keep
        // it; white serves when it has no background.
        const kiln::Color color =
            retry->m_pBgColor ? retry->m_pBgColor->color : kiln::Color::White();
        kiln::Handle<MissionsMenu> self(this);
        retry->Init(color, Txt("RETRY"), [self] {
            if (MissionsMenu* screen = self.Get()) screen->ConnectRetry();
        });
    }
}

// Runs at the end of the frame in which the list was built, when the sizes can be compared. The
// scroll rect is fetched after the wait, so one destroyed meanwhile is seen as null.
kiln::Routine MissionsMenu::CheckShouldAllowScrolling() {
    co_await kiln::EndOfFrame();
    kiln::ScrollRect* scroll = m_pScrollRect.Get();
    if (scroll != nullptr &&
        StopScrollWhenContentFits(*scroll, m_pGradientTop.Get(), m_pGradientBottom.Get())) {
        // UpdateGradients passes this on every frame; ShowList clears it before the next list is
        // measured.
        m_bDisableScroll = true;
    }
}

namespace {

// Grows the pool with inactive copies of `made` under `parent`, or shrinks
// it from its end.
template <class T>
void Pool(std::vector<kiln::Handle<T>>& pool, std::size_t count,
          const kiln::AssetRef<kiln::Template>& made, kiln::RectTransform* parent) {
    while (pool.size() > count) {
        if (T* last = pool.back().Get()) {
            // Deactivating first takes the copy out of view, and out of DumpState, whenever the
            // destruction itself takes effect.
            last->gameObject().SetActive(false);
            kiln::Destroy(&last->gameObject());
        }
        pool.pop_back();
    }
    if (!made || parent == nullptr) return;
    while (pool.size() < count) {
        kiln::GameObject* copy = kiln::Instantiate(*made, parent, false);
        if (copy == nullptr) return;
        // New copies stay hidden until ShowList has filled and placed them.
        copy->SetActive(false);
        pool.emplace_back(copy->GetComponent<T>());
    }
}

}  // namespace

void MissionsMenu::PoolMissionUIItemsButtons(std::size_t count) {
    Pool(m_arrMissionUIItems, count, m_pMissionUIPref, m_pLayoutGroup.Get());
}

void MissionsMenu::PoolMissionConfigurationUIItems(std::size_t count) {
    Pool(m_arrConfigTitles, count, m_pMissionConfigTitleUIPref, m_pLayoutGroup.Get());
}

// Reports what the player sees: children are read in sibling order, and inactive ones, such as
// unused pool copies, are skipped.
void MissionsMenu::DumpState(nlohmann::json& state) const {
    state["success"] = m_bSuccess;
    state["scrollDisabled"] = m_bDisableScroll;
    state["errorShown"] = m_pErrorPanel && m_pErrorPanel->activeSelf();
    state["errorText"] = m_pErrorText ? m_pErrorText->text : "";
    nlohmann::json layout = nlohmann::json::array();
    if (const kiln::RectTransform* group = m_pLayoutGroup.Get()) {
        for (int i = 0; i < group->childCount(); ++i) {
            const kiln::GameObject& child = group->GetChild(i)->gameObject();
            if (!child.activeSelf()) continue;
            if (const auto* title = child.GetComponent<MissionConfigurationTitle>()) {
                layout.push_back({{"title", title->m_sText}});
            } else if (const auto* row = child.GetComponent<MissionUIItem>()) {
                nlohmann::json r{{"trigger", row->lastTrigger()}, {"reward", row->rewardAmount()}};
                if (row->m_pMission) r["name"] = row->m_pMission->name;
                // A timer text is reported only while its label is active, since hidden labels
                // keep their last text.
                if (row->m_pNextMissionText && row->m_pNextMissionText->gameObject().activeSelf())
                    r["startTimer"] = row->m_pNextMissionText->text;
                if (row->m_pRemainingText && row->m_pRemainingText->gameObject().activeSelf())
                    r["endTimer"] = row->m_pRemainingText->text;
                if (row->m_pTxtProgress) r["progress"] = row->m_pTxtProgress->text;
                layout.push_back(std::move(r));
            }
        }
    }
    state["layout"] = std::move(layout);
}

// --- the button ------------------------------------------------------------------------

void MissionsButton::OnPointerClick(kiln::PointerEventData& /*eventData*/) {
    // The manager does the opening and keeps the outcome that the screen reads when it is
    // activated.
    if (MissionsManager* missions = Missions()) missions->TryOpenMissionsMenu();
}

}  // namespace nomzo
