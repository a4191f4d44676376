#pragma once
// The chest screens. OpenChest presents a list of gifts one by one, a tap at
// a time: a chest clip per gift, a counter that rolls the gift's currency up
// to its new total (the wallet already holds it; the counter shows the total
// minus the amount just added and brings that amount down to 0), and the
// logic event OPEN_CHEST_STATE after the last tap. The free chest screen, the
// epic chest screen, the saga win results and the classic results host it.
//
// Button_FreeChest is the main menu's free chest button; ChestRewardsUI,
// ChestUI and ChestItemReward are a list-style presentation and a chest
// picture that only editor templates bind.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/core/base/logic_event_manager.h"
#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/menus/button_release.h"
#include "game/menus/floating_text_menu.h"
#include "game/menus/menu_screen.h"
#include "game/menus/popup.h"
#include "game/menus/top_bar_inventory.h"
#include "game/progression/chests.h"
#include "game/progression/item_simple.h"
#include "game/screens/common/hats_screens.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/core/signal.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

class ApplyMaterialOnAllChildren;

// A chest's three pictures (registry list chestsSpriteMenuAssocList).
struct ChestsSpriteAssoc {
    EChestType m_eType = EChestType::NONE;
    int m_nChestIndex = -1;
    std::string m_SpriteBottom;
    std::string m_SpriteTopClosed;
    std::string m_SpriteTopOpened;
};
KILN_RECORD(ChestsSpriteAssoc, m_eType, m_nChestIndex, m_SpriteBottom, m_SpriteTopClosed,
            m_SpriteTopOpened)

// SCORE chests by type and index, every other chest by type; first match.
const ChestsSpriteAssoc* FindChestSprites(EChestType type, int index);

class OpenChest : public ZkBehaviour, public kiln::IPointerDownHandler {
    KILN_COMPONENT(OpenChest);

public:
    KILN_NESTED_ENUM(EState, int, NONE = 0, ANIM_FIRST = 1, ANIM = 2, TAP = 3, END = 4);
    KILN_NESTED_ENUM(EAnimItem, int, NONE = 0, TOP_INVENTORY = 1, HAT = 2);

    // How far into its clip a tap jumps the chest: this share of the state's
    // length, used as the normalised time itself.
    static constexpr float kTapJumpShare = 0.8f;

    // Editor data.
    kiln::Handle<kiln::Image> m_pImgChestBottom;
    kiln::Handle<kiln::Image> m_pImgChestTopClosed;
    kiln::Handle<kiln::Image> m_pImgChestTopOpened;
    kiln::Handle<kiln::GameObject> m_pObjTxtTapToContinue;
    kiln::Handle<PrefabInstance> m_pObjParentHat;
    kiln::Handle<PrefabInstance> m_pObjParentInventory;
    std::vector<kiln::Handle<kiln::Image>> m_arrImgInv;
    kiln::Handle<kiln::Text> m_pTxtInvAmount;
    kiln::Handle<kiln::Image> m_pImgDrop;
    kiln::Handle<kiln::Text> m_pTxtDropAmount;

    // State.
    int m_nGiftIndex = 0;
    std::vector<ItemSimple> m_arrGiftList;
    kiln::Handle<kiln::Animator> m_pAnimator;
    EState m_eState = EState::NONE;
    kiln::Handle<HatIntroUI> m_pHatIntro;
    kiln::Handle<TopBarInventoryItem> m_pInventory;
    EAnimItem m_eAnimItem = EAnimItem::NONE;
    bool m_bUpdateAmountAnim = false;
    float m_nStep = 0.0f;

    void OnCreated() override;
    void OnActivated() override;
    void PreInitAllPrefabInstances() override;
    void OnPointerDown(kiln::PointerEventData&) override { OnTap(); }
    void Tick() override;

    void Init(EChestType eChestType, int chestIndex, const std::vector<ItemSimple>& giftList);
    // The tap (and the hosts' back key).
    void OnTap();
    void SetState(EState state);
    EState GetState() const { return m_eState; }
    // Animation events of the gift clips.
    void StartAnimAmount();
    void OnAnimEnded() { SetState(EState::TAP); }

private:
    void InitAnim(bool first);
    void EndCurrentAnimation();
    void RefreshDisplay();
    ECurrencyID GiftCurrency() const;
    void ShowTapLabel(bool shown);
};

class FreeChestPopupMenu : public MenuScreen {
    KILN_COMPONENT(FreeChestPopupMenu);

public:
    FreeChestPopupMenu() { m_eType = EMenuScreenType::MENU_POPUP_FREE_CHEST; }
    kiln::Handle<PrefabInstance> m_pObjParentOpenChest;
    kiln::Handle<OpenChest> m_pOpenChest;
    bool m_aOpenChestListener = false;
    std::optional<ChestBaseResult> m_pChest;

    void OnCreated() override;
    void OnActivated() override;
    void PreInitAllPrefabInstances() override;
    void OnDismiss() override;
    void Tick() override;
    void SetChestResult(const ChestBaseResult& res) { m_pChest = res; }
    void OnOpenChestStateChanged(EventData);

private:
    // A presentation with no gifts: leave once the opening step has ended.
    bool leaveEmpty_ = false;
};

KILN_ENUM(EEpicChestPopupType, int, NONE = 0, SHOW_CONTENT = 1, CLAIMED = 2);

class EpicChestPopup : public SimplePopup {
    KILN_COMPONENT(EpicChestPopup);

public:
    EEpicChestPopupType m_eType = EEpicChestPopupType::NONE;
    int m_nWorldIDx = -1;
    kiln::Handle<kiln::GameObject> m_pObjRefFloatingText;

    void Init(int nWorldIdx, kiln::GameObject* obj) {
        m_nWorldIDx = nWorldIdx;
        m_pObjRefFloatingText = obj;
    }
};

class EpicChestClaimedPopup : public EpicChestPopup {
    KILN_COMPONENT(EpicChestClaimedPopup);

public:
    kiln::Handle<PrefabInstance> m_pPrefParentFloatingText;
    kiln::Handle<FloatingText> m_pFloatingText;

    void OnCreated() override;
    void OnActivated() override;
    void RefreshUI() override;
};

class EpicChestInfoPopupMenu : public MenuScreen {
    KILN_COMPONENT(EpicChestInfoPopupMenu);

public:
    EpicChestInfoPopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_EPIC_CHEST_INFO;
        m_bIsPopup = true;
    }
    int m_nWorldIdx = -1;
    kiln::Handle<EpicChestPopup> m_pCurrentPopup;
    std::vector<kiln::Handle<EpicChestPopup>> m_arrPopups;
    kiln::Handle<PrefabInstance> m_pObjParentOpenChest;
    kiln::Handle<OpenChest> m_pOpenChest;
    kiln::Handle<kiln::GameObject> m_pObjRefForFloatingText;

    void OnCreated() override;
    void OnActivated() override;
    void PreInitAllPrefabInstances() override;
    void OnDismiss() override { OnHintDismiss(); }
    void Tick() override;
    void SetWorldIdx(int idx, kiln::GameObject* objRefFloatingText);
    void OnHintDismiss();
    void OnOpenChestStateChanged(EventData);

private:
    bool leaveEmpty_ = false;
};

class Button_FreeChest : public kiln::Component {
    KILN_COMPONENT(Button_FreeChest);

public:
    KILN_NESTED_ENUM(ETriggersAnim, int, UnlockedIdle = 0, Count = 1);

    kiln::Handle<kiln::GameObject> m_pObjFreeChestPanel;
    kiln::Handle<ButtonRelease> m_pBtn;
    kiln::Handle<kiln::Text> m_pTxtTimer;
    kiln::Handle<kiln::GameObject> m_pObjOutlineThick;
    kiln::Handle<kiln::GameObject> m_pObjNotification;
    kiln::Handle<ApplyMaterialOnAllChildren> m_pApplyMaterialOnChildren;
    bool m_aFreeChestUpdateListener = false;
    kiln::Handle<kiln::Canvas> m_pCanvas;
    std::array<int, 1> m_arrTriggersAnimator{};
    kiln::Handle<kiln::Animator> m_pAnimator;

    // After a click has opened the chest: the main menu's hint ends with it
    // (MainMenu.OnFreeChestButtonClick, a screen above this library).
    kiln::Signal<> Clicked;

    void OnCreated() override;
    void OnActivated() override { RefreshUIEvent({}); }
    void RefreshUI() { RefreshUIEvent({}); }
    void RefreshUIEvent(EventData);
    void DrawOnTop(bool b);
    void OnFreeChestButtonClick();
};

class ChestItemReward : public kiln::Component {
    KILN_COMPONENT(ChestItemReward);

public:
    kiln::Handle<kiln::Image> m_pImgReward;
    kiln::Handle<kiln::Text> m_pTxtAmount;

    void Init(const ItemSimple& reward);
};

class ChestRewardsUI : public kiln::Component {
    KILN_COMPONENT(ChestRewardsUI);

public:
    KILN_NESTED_ENUM(EChestRewardsUIState, int, NONE = 0, SHOW_ITEM = 1, SHOW_ALL_REWARDS = 2,
                     WAIT_ALL_REWARDS = 3, DESTROY_ALL_REWARDS = 4);

    kiln::AssetRef<kiln::Template> m_pPrefChestItemReward;
    // The single-reward screen.
    kiln::Handle<kiln::GameObject> m_SingleRewardScreen_m_Panel;
    kiln::Handle<kiln::Transform> m_SingleRewardScreen_m_pObjParentReward;
    kiln::Handle<kiln::Text> m_SingleRewardScreen_m_pTxtTitle;
    kiln::Handle<kiln::Text> m_SingleRewardScreen_m_pTxtTutorialHint;
    // The all-rewards screen.
    kiln::Handle<kiln::GameObject> m_AllRewardsScreen_m_Panel;
    kiln::Handle<kiln::Transform> m_AllRewardsScreen_m_GridParent;
    kiln::Handle<kiln::Text> m_AllRewardsScreen_m_pTxtTitle;
    std::vector<kiln::Handle<ChestItemReward>> m_arrRewards;

    int m_nRewardIndex = -1;
    std::vector<ItemSimple> m_arrTotalByTypeGiftsList;
    EChestRewardsUIState m_eState = EChestRewardsUIState::NONE;

    EChestRewardsUIState State() const { return m_eState; }
    void SetChestGiftListAndTitle(const std::vector<ItemSimple>& giftList, const std::string& title,
                                  EChestType eChestType);
    void SetState(EChestRewardsUIState state);
    void OnTap();
    void Reset() { SetState(EChestRewardsUIState::NONE); }

private:
    ChestItemReward* MakeCell(kiln::Transform* parent, const ItemSimple& gift);
    ETutorialType ActiveChestTutorial(const ItemSimple& gift) const;
};

class ChestUI : public kiln::Component {
    KILN_COMPONENT(ChestUI);

public:
    kiln::Handle<kiln::Image> m_pImgBottom;
    kiln::Handle<kiln::Image> m_pImgTop;
    EChestType m_eType = EChestType::NONE;
    int m_nIndex = -1;

    void Init(EChestType t, int i);
};

void RegisterChestsScreensTypes();

}  // namespace nomzo
