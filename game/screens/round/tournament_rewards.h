#pragma once
// What a tournament pays. The rewards screen (MENU_SCREEN_TOURNAMENT_REWARDS),
// over the tournaments screen, shows the selected tournament's title,
// difficulty, goal, the player's rank and best score, the current medal,
// the three rank bands (gold, silver, bronze) with their medals and safes,
// the first-completion reward and the time left, and plays the tournament.
// The claim popup (MENU_TOURNAMENT_CLAIM_REWARDS) presents one reward of an
// ended tournament and claims it; no flow opens it yet.
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/progression/item_simple.h"
#include "game/progression/tournament_data.h"
#include "game/screens/common/rewards_screens.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

// One rank band: medal, "min-max" and the band's safe, scaled.
class TournamentRankRewardsWidget : public kiln::Component {
    KILN_COMPONENT(TournamentRankRewardsWidget);

public:
    kiln::Handle<kiln::Image> m_pMedalOutline;
    kiln::Handle<kiln::Image> m_pMedal;
    kiln::Handle<kiln::Text> m_pRankTxt;
    // The safe's picture (the safe widget belongs to the safes screens).
    kiln::Handle<kiln::Image> m_pSafeImg;
    kiln::Vec3 m_pBaseSafeScale{1.0f, 1.0f, 1.0f};
    bool m_bBaseScaleTaken = false;

    void Init(std::shared_ptr<kiln::Sprite> medalOutline, std::shared_ptr<kiln::Sprite> medal,
              int safeType, int rankMin, int rankMax, float prizeScale);
};

class TournamentRewardsPopupMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(TournamentRewardsPopupMenu);

public:
    TournamentRewardsPopupMenu() {
        m_eType = EMenuScreenType::MENU_SCREEN_TOURNAMENT_REWARDS;
        m_bIsPopup = true;
    }

    static inline bool m_bRefreshUI = false;
    // Editor references.
    kiln::Handle<TournamentRankRewardsWidget> m_pHighRankRewards;
    kiln::Handle<TournamentRankRewardsWidget> m_pMediumRankRewards;
    kiln::Handle<TournamentRankRewardsWidget> m_pLowRankRewards;
    kiln::Handle<kiln::Text> m_pTitleTxt;
    kiln::Handle<kiln::Text> m_pDifficultyTxt;
    kiln::Handle<kiln::Image> m_pRibbonImg;
    kiln::Handle<kiln::Image> m_pGoalImg;
    kiln::Handle<kiln::Text> m_pGoalTxt;
    kiln::Handle<kiln::Text> m_pRankTxt;
    kiln::Handle<kiln::Text> m_pBestScoreTxt;
    kiln::Handle<kiln::Image> m_pMedalImg;
    kiln::Handle<kiln::Image> m_pMedalOutlineImg;
    kiln::Handle<kiln::RectTransform> m_pTextsPanel;
    float m_fMedalOffset = 50.0f;
    kiln::Handle<kiln::GameObject> m_pCompletionPanel;
    kiln::Handle<kiln::Text> m_pCompletionTxt;
    kiln::Handle<kiln::Image> m_pCompletionCurrencyImg;
    kiln::Handle<kiln::Text> m_pDurationTxt;
    kiln::Handle<kiln::Text> m_pPlayLabelTxt;
    kiln::Handle<kiln::Image> m_pPlayLabelImg;

    std::int64_t m_nRank = 0;

    void Init(std::int64_t nRank) {
        m_nRank = nRank;
        m_bRefreshUI = true;
    }
    void OnPlayButton();
    void OnPlay();
    void OnVisible();
    void OnCloseBtnClicked();

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;
    void DumpState(nlohmann::json& state) const override;

private:
    void Refresh();
    void ResetPlayRequest();
    bool medalShown_ = true;
    std::string bands_[3];
};

class TournamentClaimRewardsPopup : public MenuScreen {
    KILN_COMPONENT(TournamentClaimRewardsPopup);

public:
    TournamentClaimRewardsPopup() {
        m_eType = EMenuScreenType::MENU_TOURNAMENT_CLAIM_REWARDS;
        m_bIsPopup = true;
    }

    kiln::Handle<kiln::Image> m_pMedalImg;
    kiln::Handle<kiln::Image> m_pMedalOutlineImg;
    kiln::Handle<kiln::Text> m_pRewardsTxt;
    kiln::Handle<PrefabInstance> m_pSafePref;
    kiln::Handle<SafeReward> m_pSafe;
    kiln::Handle<PrefabInstance> m_pCollectButtonPref;
    kiln::Handle<ButtonSelectionInPopup> m_pCollectButton;
    kiln::Color m_pCollectButtonColor{0.45f, 0.61f, 0.0f, 1.0f};

    std::int64_t m_nPlayerEventId = 0;
    std::int64_t m_nRank = 0;
    std::string m_sTournamentName;
    ETournamentRewardType m_eTournamentMedalType =
        ETournamentRewardType::TOURNAMENT_REWARD_TYPE__NONE;
    std::shared_ptr<const ItemBundleAggregator> m_pPrize;
    bool m_bRefreshUI = false;

    void Init(std::int64_t playerEventId, std::int64_t nRank, std::string sTournamentName,
              ETournamentRewardType eTournamentMedalType,
              std::shared_ptr<const ItemBundleAggregator> pPrize);
    void Claim();

    void OnCreated() override;
    void OnActivated() override;
    void PreInitAllPrefabInstances() override;
    void Tick() override;
    void OnDismiss() override { Claim(); }

private:
    void Refresh();
};

void RegisterTournamentRewardsTypes();

}  // namespace nomzo
