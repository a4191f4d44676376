#pragma once
// Rewards already decided, shown: the received-rewards screen
// (MENU_SCREEN_RECEIVE_REWARDS) for a tournament prize, the first-login
// reward of a transferred account and the classic checkpoint safes; the safe
// picture of every safe type, open or closed; a reward cell, the recap grid
// of a reward list and the amount label beside a safe. None of them adds to
// the wallet; the received-rewards screen clears the amounts just added when
// it is dismissed, so the counters jump to their totals.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/online/account/player_events.h"
#include "game/progression/chests.h"
#include "game/progression/item_simple.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/core/routine.h"
#include "kiln/data/record.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/text.h"

namespace nomzo {

// One safe type's nine pictures, in the order of Safe's images.
struct SafeSprites {
    ESafeType m_eSafeType = ESafeType::NONE;
    std::string m_pSafeBase;
    std::string m_pSafeDoorClosed;
    std::string m_pSafeDoorOpened;
    std::string m_pWheelBase;
    std::string m_pWheelTop;
    std::string m_pWheelHandle1;
    std::string m_pWheelHandle2;
    std::string m_pWheelHandle3;
    std::string m_pWheelHandle4;
};
KILN_RECORD(SafeSprites, m_eSafeType, m_pSafeBase, m_pSafeDoorClosed, m_pSafeDoorOpened,
            m_pWheelBase, m_pWheelTop, m_pWheelHandle1, m_pWheelHandle2, m_pWheelHandle3,
            m_pWheelHandle4)

// A registry list of safe pictures that no code reads.
struct SafesSpriteAssoc {
    ESafeType m_eType = ESafeType::NONE;
    std::string m_SpriteSafe;
};
KILN_RECORD(SafesSpriteAssoc, m_eType, m_SpriteSafe)

class Safe : public kiln::Component {
    KILN_COMPONENT(Safe);

public:
    kiln::Handle<kiln::Image> m_pSafeBase;
    kiln::Handle<kiln::Image> m_pSafeDoorClosed;
    kiln::Handle<kiln::Image> m_pSafeDoorOpened;
    kiln::Handle<kiln::Image> m_pWheelBase;
    kiln::Handle<kiln::Image> m_pWheelTop;
    kiln::Handle<kiln::Image> m_pWheelHandle1;
    kiln::Handle<kiln::Image> m_pWheelHandle2;
    kiln::Handle<kiln::Image> m_pWheelHandle3;
    kiln::Handle<kiln::Image> m_pWheelHandle4;
    std::vector<SafeSprites> m_arrSafeSprites;

    void SetSafeType(ESafeType eSafeType);
    void SetOpened(bool open);
    void Open();

private:
    std::array<kiln::Image*, 9> Images() const;
};

class SafeReward : public kiln::Component {
    KILN_COMPONENT(SafeReward);

public:
    kiln::Handle<kiln::Text> m_pTxtRewardAmmount;

    void Init(int nRewardAmount);
};

// What a reward cell shows.
struct Properties_Reward {
    std::string m_pSprite;
    std::string m_pOutlineSprite;
    // A template to show instead of the picture; "" for none.
    std::string m_pRewardObjectPref;
    int m_nAmount = 0;
    float m_fImageRotation = 0.0f;
    kiln::Color m_pTextColor = kiln::Color::White();
    bool m_bTextContour = false;
};
KILN_RECORD(Properties_Reward, m_pSprite, m_pOutlineSprite, m_pRewardObjectPref, m_nAmount,
            m_fImageRotation, m_pTextColor, m_bTextContour)

class Reward : public kiln::Component {
    KILN_COMPONENT(Reward);

public:
    kiln::Handle<kiln::Image> m_pRewardImg;
    kiln::Handle<kiln::Image> m_pRewardOutlineImg;
    kiln::Handle<PrefabInstance> m_pRewardObjectPref;
    kiln::Handle<kiln::GameObject> m_pRewardObject;
    kiln::Handle<kiln::Text> m_pRewardAmountTxt;

    void Init(const Properties_Reward& properties);
    kiln::GameObject* GetRewardObject() const { return m_pRewardObject.Get(); }

    // The shadow offset of a picture turned by `degrees`, for its light to
    // keep falling from the same side.
    static kiln::Vec2 RotatedShadowOffset(kiln::Vec2 offset, float degrees);
};

class RewardItemRecap : public kiln::Component {
    KILN_COMPONENT(RewardItemRecap);

public:
    kiln::Handle<kiln::Image> m_pImgReward;
    kiln::Handle<kiln::Text> m_pTxtAmount;

    void Init(const ItemSimple& reward);
    void SetLayout(float, float, float, float) {}
};

class RewardsRecap : public kiln::Component {
    KILN_COMPONENT(RewardsRecap);

public:
    kiln::AssetRef<kiln::Template> m_pPrefParentRewardItem;
    kiln::AssetRef<kiln::Template> m_pPrefRewardItem;
    std::vector<ItemSimple> m_arrGiftList;
    std::vector<kiln::Handle<kiln::GameObject>> m_arrRewards;

    void Init(const std::vector<ItemSimple>& giftList);

private:
    kiln::Routine Fill(std::vector<ItemSimple> gifts);
};

class SafeRewardsReceivedMenu : public MenuScreen {
    KILN_COMPONENT(SafeRewardsReceivedMenu);

public:
    SafeRewardsReceivedMenu() {
        m_eType = EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS;
        m_bIsPopup = true;
    }

    // The claim of a player event (RequestManager.Request_PlayerEventsClaim_Get),
    // installed by the online layer; unset, a claim is logged and dropped.
    static inline std::function<void(std::int64_t)> s_claimPlayerEvent_;

    kiln::Handle<kiln::Text> m_pTxtTile;
    kiln::Handle<kiln::RectTransform> m_pTitleExtraSpace;
    kiln::Handle<kiln::Image> m_pMedal;
    kiln::Handle<kiln::Image> m_pMedalOutline;
    kiln::Handle<kiln::Text> m_pRewardsTopTxt;
    kiln::Handle<kiln::Text> m_pRewardsBottomTxt;
    std::vector<kiln::Handle<kiln::RectTransform>> m_arrBottomTextObjects;
    kiln::Handle<PrefabInstance> m_pSafePref;
    kiln::Handle<SafeReward> m_pSafe;
    kiln::Handle<PrefabInstance> m_pCollectButtonPref;
    kiln::Handle<ButtonSelectionInPopup> m_pCollectButton;
    kiln::Color m_pCollectButtonColor = kiln::Color::White();
    std::string m_szCollectButtonTxt;
    bool m_bRefreshUI = false;
    std::int64_t m_nPlayerEventId = -1;

    void OnCreated() override;
    void PreInitAllPrefabInstances() override;
    void Tick() override;
    void OnDismiss() override;

    void InitClassicOpenChest(const std::vector<ItemSimple>& arrRewards);
    void InitTournamentEndedReward(const PlayerEventTournament& pPlayerEvent);
    void InitLegacyPlayerFirstLoginReward(const PlayerEventFirstLogin& pPlayerEvent);
    void Claim() { OnDismiss(); }

private:
    void Init();
    void SetCollectLabel(const std::string& key);
    void ShowSafeAmount(int amount);
    static void SetShown(kiln::Component* c, bool shown);
};

void RegisterRewardsScreensTypes();

}  // namespace nomzo
