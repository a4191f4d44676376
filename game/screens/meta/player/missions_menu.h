#pragma once
// The missions screen (MENU_SCREEN_MISSIONS): for each configuration the
// missions manager shows (its real set, or the simulated one on a pause
// screen), a title row and one row per mission with its description,
// progress, reward, timers and claim button; when the last missions request
// failed, an error panel with a retry button instead. Rows and titles are
// pooled in layout order and refilled whenever the manager replaces a set.
// The missions button on menu screens opens it through the manager.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/menus/text_sharp.h"
#include "game/online/request_missions.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/core/routine.h"
#include "kiln/core/signal.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/image.h"
#include "kiln/ui/scroll_rect.h"
#include "kiln/ui/text.h"

namespace nomzo {

struct MissionsRMSData;

// The time rules of a mission row, in epoch seconds, from the reference
// time R of the shown set.
namespace mission_times {

// R + startIn (0 when not positive) - now.
std::int64_t StartInRemaining(const MissionsReceiveData_Mission& m, std::int64_t R,
                              std::int64_t now);
// R + startIn + remaining - now with a duration, else R - now.
std::int64_t EndInRemaining(const MissionsReceiveData_Mission& m, std::int64_t R, std::int64_t now);
// The start's wait while it lasts, else the end's, else -1.
std::int64_t RemainingTime(const MissionsReceiveData_Mission& m, std::int64_t R, std::int64_t now);
// Whether a shown span of `shown` seconds must be redrawn as `next`: by
// days and hours while it has days, by hours and minutes while it has
// hours, else by minutes and seconds.
bool SpanChanged(std::int64_t shown, std::int64_t next);
// TIMER_M_S under an hour, TIMER_H_M under a day, MISSIONS_DURATION_DAYS
// with "15+" past 15 whole days, else TIMER_D_H.
std::string TimeLeftText(std::int64_t seconds);
// The row's animator trigger, none for SKIPPED and unknown states.
std::optional<std::string> TriggerFor(EMissionStatus status, bool available, bool simulated);

}  // namespace mission_times

class MissionConfigurationTitle : public ZkBehaviour {
    KILN_COMPONENT(MissionConfigurationTitle);

public:
    kiln::Handle<kiln::GameObject> m_pIconContainer;
    kiln::Handle<PrefabInstance> m_pPrefText;
    kiln::Color m_pTextColor = kiln::Color::White();
    kiln::Handle<PrefabInstance> m_pPrefIcon;

    kiln::Handle<SharpText> m_pText;
    std::string m_sText;
    kiln::Handle<kiln::GameObject> m_pIcon;
    bool m_bRefresh = false;
    bool m_bInitialized = false;

    // `iconTemplate` "" for none.
    void Init(const std::string& sText, const std::string& iconTemplate);
    void OnActivated() override;
    void OnDeactivated() override { m_bInitialized = false; }
    void Tick() override;
    void PreInitAllPrefabInstances() override;
};

class MissionUIItem : public ZkBehaviour {
    KILN_COMPONENT(MissionUIItem);

public:
    // Editor data.
    kiln::Handle<kiln::Text> m_pTxtDescription;
    kiln::Handle<kiln::Text> m_pTxtProgress;
    kiln::Handle<PrefabInstance> m_pPrefIcon;
    kiln::Handle<PrefabInstance> m_pPrefClaimButton;
    kiln::Handle<kiln::Image> m_pImgProgress;
    kiln::Handle<kiln::Image> m_pImgReward;
    kiln::Handle<kiln::Text> m_pTxtReward;
    kiln::Handle<kiln::GameObject> m_pNextMissionTimer;
    kiln::Handle<kiln::Text> m_pNextMissionText;
    kiln::Handle<kiln::GameObject> m_pRemainingTimer;
    kiln::Handle<kiln::Text> m_pRemainingText;
    kiln::AssetRef<kiln::Template> m_pTimerPref;

    // State.
    std::optional<MissionsReceiveData_Mission> m_pMission;
    kiln::Handle<kiln::GameObject> m_pIcon;
    kiln::Handle<GenericButtonTwoLines> m_pClaimButton;
    kiln::Handle<kiln::GameObject> m_pTimer;
    kiln::Handle<kiln::Animator> m_pAnimator;
    bool m_bRefreshUI = false;
    bool m_bInitialized = false;
    bool RebindAnimator = false;
    std::int64_t m_pTimeSpan = 0;
    bool m_bIsAvailable = false;
    // The description size every row uses; 0 until computed.
    static inline int s_fontSize = 0;

    void Init(const MissionsReceiveData_Mission& pData);
    void OnClaimMission();
    static int ComputeFontSize(kiln::Text& text);
    static void ResetComputedFontSize() { s_fontSize = 0; }

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override { m_bInitialized = false; }
    void Tick() override;
    void PreInitAllPrefabInstances() override;

    std::int64_t GetStartInRemaining() const;
    std::int64_t GetEndInRemaining() const;
    std::int64_t GetRemainingTime() const;
    // What the dump and tests read.
    const std::string& lastTrigger() const { return lastTrigger_; }
    int rewardAmount() const { return rewardAmount_; }

private:
    bool ShouldUpdateTimer();
    void RefreshUI();
    void RefreshReward();
    void RefreshTimers();
    void ChooseAnims();

    std::string lastTrigger_;
    int rewardAmount_ = 0;
};

class MissionsMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(MissionsMenu);

public:
    MissionsMenu() {
        m_eType = EMenuScreenType::MENU_SCREEN_MISSIONS;
        m_bIsPopup = true;
    }

    // Editor data.
    kiln::Handle<kiln::ScrollRect> m_pScrollRect;
    kiln::Handle<kiln::RectTransform> m_pLayoutGroup;
    kiln::AssetRef<kiln::Template> m_pMissionUIPref;
    kiln::AssetRef<kiln::Template> m_pMissionConfigTitleUIPref;
    kiln::Handle<kiln::GameObject> m_pErrorPanel;
    kiln::Handle<kiln::Text> m_pErrorText;
    kiln::Handle<PrefabInstance> m_pRetryButtonPref;
    kiln::Handle<kiln::GameObject> m_pGradientTop;
    kiln::Handle<kiln::GameObject> m_pGradientBottom;

    // State.
    kiln::Handle<ButtonSelectionInPopup> m_pRetryButton;
    std::vector<kiln::Handle<MissionUIItem>> m_arrMissionUIItems;
    std::vector<kiln::Handle<MissionConfigurationTitle>> m_arrConfigTitles;
    bool m_bRefresh = false;
    bool m_bInitialized = false;
    bool m_bDisableScroll = false;
    bool m_bSuccess = false;

    void Init(bool bSuccess);
    void RefreshMenu() override;
    void ConnectRetry();
    void OnUpdateMissionConfiguration();
    void OnBackButton() { OnDismiss(); }

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void Tick() override;
    void PreInitAllPrefabInstances() override;
    void DumpState(nlohmann::json& state) const override;

private:
    kiln::Routine CheckShouldAllowScrolling();
    void PoolMissionUIItemsButtons(std::size_t count);
    void PoolMissionConfigurationUIItems(std::size_t count);
    void ShowList(const MissionsRMSData& set);
    void ShowError();
    void UpdateGradients();

    kiln::Connection configurationChanged_;
};

// The missions button of a menu screen: asks the missions manager to open
// the missions screen.
class MissionsButton : public kiln::Component, public kiln::IPointerClickHandler {
    KILN_COMPONENT(MissionsButton);

public:
    void OnPointerClick(kiln::PointerEventData& eventData) override;
};

void RegisterMissionsScreensTypes();

}  // namespace nomzo
