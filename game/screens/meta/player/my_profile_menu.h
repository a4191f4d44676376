#pragma once
// The profile (MENU_SCREEN_MYPROFILE): the player's name, the social
// account's state with its connect button, the crowns and the bronze, silver
// and gold medals, a statistics table and a bar of buttons (platform
// leaderboards, platform achievements, the tournaments' boards). It opens
// from a player statistics answer only; the profile buttons ask for one.
//
// The desktop has no social platform, so the connect part always shows; the
// statistics the answer brought are shown all the same, since the screen
// exists to show them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/menus/toggle.h"
#include "game/online/requests/request_player_statistics.h"
#include "game/screens/common/rewards_screens.h"
#include "game/screens/round/statistics_table.h"
#include "kiln/data/dump.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

class MyProfileMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(MyProfileMenu);

public:
    static constexpr int NO_FRAMES_TO_WAIT_UNTIL_UPDATE = 10;

    MyProfileMenu() { m_eType = EMenuScreenType::MENU_SCREEN_MYPROFILE; }

    // Editor data.
    kiln::Handle<kiln::Text> m_pProfileName;
    std::string m_pCrownImage;
    std::string m_pCrownOutlineImage;
    kiln::Handle<PrefabInstance> m_pCrownsRewardPref;
    kiln::Handle<PrefabInstance> m_pBronzeRewardPref;
    kiln::Handle<PrefabInstance> m_pSilverRewardPref;
    kiln::Handle<PrefabInstance> m_pGoldRewardPref;
    kiln::Handle<PrefabInstance> m_pButtonsBarPref;
    std::shared_ptr<kiln::Sprite> m_pLeaderboardsIconAndroid;
    // The bar's buttons, one per entry: image, name key and the method of
    // this screen its click calls. Records of sprites and bound events are
    // no editor fields, so the records below are made from these.
    std::shared_ptr<kiln::Sprite> m_pBarButtonBg_;
    std::vector<std::shared_ptr<kiln::Sprite>> m_arrBarSprites_;
    std::vector<std::string> m_arrBarNameKeys_;
    std::vector<std::string> m_arrBarMethods_;
    kiln::Handle<PrefabInstance> m_pStatisticsPanelPref;
    kiln::Handle<kiln::Text> m_pTxtNotConnected;
    kiln::Handle<kiln::Image> m_pConnectSocialIcon;
    std::shared_ptr<kiln::Sprite> m_pGPIcon;
    kiln::Handle<kiln::GameObject> m_pConnectedLayer;
    kiln::Handle<kiln::GameObject> m_pUnconnectedLayer;

    // State.
    kiln::Handle<Reward> m_pCrowns;
    kiln::Handle<Reward> m_pBronzeMedals;
    kiln::Handle<Reward> m_pSilverMedals;
    kiln::Handle<Reward> m_pGoldMedals;
    kiln::Handle<ButtonsBar> m_pButtonsBar;
    kiln::Handle<StatisticsTable> m_pStatisticsPanel;
    std::vector<Properties_Toggle_Bg_Image_Centered_Named> m_arrAchievementsButtonProperties;
    std::optional<PlayerStatisticsData> m_pStatisticsData;
    bool m_bNeedRefresh = false;
    int m_nNoFramesToWait = 0;

    // Keeps the statistics to show at the next refresh.
    void Init(const PlayerStatisticsData& pStatisticsData);
    void RefreshMenu() override { m_bNeedRefresh = true; }

    void PreInitAllPrefabInstances() override;
    void OnCreated() override;
    void OnActivated() override;
    void OnAppPaused(bool pause) override;
    void Tick() override;
    void DumpState(nlohmann::json& state) const override;

    void OnLeaderboardBtnClicked() { ShowSocialLeaderboards(); }
    void OnAchievementsBtnClicked() { ShowSocialAchievements(); }
    void OnTournamentsBtnClicked();
    void OnButtonSocialConnect() { ButtonSocialConnect(); }
    void OnBackBtnClicked() { OnDismiss(); }

    void ShowSocialLeaderboards() const;
    void ShowSocialAchievements() const;
    void ButtonSocialConnect() const;
    static bool HasSocialAccount();
    // The table's rows: the title, then one per statistics entry, named by
    // its text key (empty, and logged, for a key the table lacks).
    static std::vector<StatisticsTable::Details> StatisticsRows(const PlayerStatisticsData& data);

private:
    void RefreshUI();
    void RefreshCounters();
    void MakeBarRecords();
    void ShowGCPopup() const;
    void ShowPlatformView(bool leaderboards) const;
};

}  // namespace nomzo
