#pragma once
// The hats' screens and widgets. HatIntroUI is one hat's selector (picture,
// name, charges, fuel gauge) with its state; the saga level intro makes one
// per hat and is the only screen a press acts on, while the hat popups and
// the chest opening show it display-only. HatPopupMenu (MENU_POPUP_HAT_INTRO)
// shows one of eight hat popups, or one floating text; SelectHatPopup
// prepares it before the screen opens. ButtonHelpHat is the help screen's
// hat tile.
//
// The saga intro and the in-game screen sit above this library; what the
// hats ask of them goes through HatScreensPort, which they install.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/base/logic_event_manager.h"
#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/floating_text_menu.h"
#include "game/menus/menu_screen.h"
#include "game/menus/popup.h"
#include "game/progression/game_type.h"
#include "game/screens/common/currency_info_popup.h"
#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/core/port.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

// What the hats ask of the screens above them. Unset entries do nothing
// (and the level-2 test reads false).
struct HatScreensPort : kiln::Port<HatScreensPort> {
    // SagaMazeIntroMenu.HideAlllHints.
    std::function<void()> hideAllIntroHints;
    // SagaMazeIntroMenu.UnpressUnselectedHats.
    std::function<void(EHatType)> unpressUnselectedHats;
    // SagaMazeIntroMenu.SetPlayButtonInteractable.
    std::function<void(bool)> setPlayButtonInteractable;
    // SagaMazeIntroMenu.IsSagaLevel2IntroTutorialActive.
    std::function<bool()> isSagaLevel2IntroTutorialActive;
    // SagaMazeIntroMenu.SetSelectedHatButton.
    std::function<void(EHatType)> setSelectedHatButton;
    // The end of the in-round hat unlock: the READY text's Hide then
    // ShowAfterPause, and GameScreenMenu.RefreshUI.
    std::function<void()> endHatUnlockPause;
};

// One hat's pictures in menus (registry list hatSpriteMenuAssocList).
struct HatSpriteAssoc {
    EHatType m_eType = EHatType::HAT_NONE;
    std::string m_Sprite;
    std::string m_SpriteFuel;
    kiln::Color m_pColor = kiln::Color::White();
    std::string m_szColorTextKey;
};
KILN_RECORD(HatSpriteAssoc, m_eType, m_Sprite, m_SpriteFuel, m_pColor, m_szColorTextKey)

// One hat's animation template (registry list hatInfoAssocList).
struct HatInfoAssoc {
    EHatType m_eType = EHatType::HAT_NONE;
    std::string m_Template;
};
KILN_RECORD(HatInfoAssoc, m_eType, m_Template)

// The first menu entry of a hat, or null.
const HatSpriteAssoc* FindHatSpriteMenuAssoc(EHatType type);

KILN_ENUM(EHatPopupType, int, OUT_OF_MAGIC_DUST = 0, OUT_OF_MAGIC_DUST_FREE = 1, LOCKED = 2,
          UNLOCKED_SPECIAL_LEVEL_LOCKED = 3, TRY_TO_PLAY_WITHOUT_HAT_SELECTED = 4, INFO = 5,
          UNLOCKED = 6, UNLOCKED_INFO = 7);

class HatIntroUI : public kiln::Component, public kiln::IPointerDownHandler {
    KILN_COMPONENT(HatIntroUI);

public:
    KILN_NESTED_ENUM(EState, int, NONE = 0, UNLOCKED = 1, UNLOCKED_PRESSED = 2, LOCKED = 3,
                     UNLOCKED_SPECIAL_LEVEL_LOCKED = 4, UNAVAILABLE = 5);
    KILN_NESTED_ENUM(ETriggersAnim, int, Unlocked = 0, Pressed = 1, Locked = 2,
                     UnlockedSpecialLevelLocked = 3, Unavailable = 4, UnlockedClassic = 5,
                     PressedClassic = 6, Count = 7);

    // Editor data.
    EHatType m_eType = EHatType::HAT_NONE;
    kiln::Handle<kiln::Text> m_pTxtHatName;
    kiln::Handle<kiln::Image> m_pImgHat;
    kiln::Handle<kiln::Text> m_pTxtNoCharges;
    kiln::Handle<kiln::Text> m_pTxtNoChargesDuplicate;
    kiln::Handle<kiln::Image> m_pImgFuelDrop;
    kiln::Handle<kiln::Image> m_pFuelFill;
    kiln::Handle<kiln::Text> m_pTxtFuelFill;
    kiln::Handle<kiln::Canvas> m_pCanvas;
    kiln::Color m_pColorNone{0.34f, 0.44f, 0.53f, 1.0f};

    // State.
    EState m_eState = EState::LOCKED;
    kiln::Handle<kiln::Animator> m_pAnimator;
    std::array<int, 7> m_arrTriggersAnimator{};
    LogicEventSubscription m_aQuantityUpdateListener;
    bool m_bShowFuelTxtInfo = false;
    bool m_bWasPreviouslyUnlocked = true;
    bool m_bRecommended = false;

    void OnCreated() override;
    void OnActivated() override { RefreshUI(); }
    void OnDestroyed() override { m_aQuantityUpdateListener.Stop(); }
    void OnPointerDown(kiln::PointerEventData& data) override;

    void Init(EHatType type, bool bShowFuelTxtInfo, bool bWasPreviouslyUnlocked);
    void RefreshUI();
    void RefreshAmount();
    void RefreshAmountEvent(EventData) { RefreshAmount(); }
    void Press(bool bFromTouch);
    void Unpress();
    void DrawOnTop(bool b);
    void SetCanReceiveInput(bool bIsRaycaster);
    void SetState(EState state);
    EState GetState() const { return m_eState; }

private:
    void SetAnimatorTrigger(ETriggersAnim trigger);
    void SetNameColor(const kiln::Color& color);
    EState ComputeState() const;
    void OpenPopup(EHatType hat, EHatPopupType type);
    void PressUnlocked(bool bFromTouch);
};

// Editor records of the hat popup screen.
struct HatPopupProperties {
    EHatPopupType m_eHatPopupType = EHatPopupType::INFO;
    kiln::Handle<kiln::GameObject> m_pPopupParent;
};

struct HatInfoPopupUIProperties {
    EHatType m_eHatType = EHatType::HAT_NONE;
    kiln::Color m_pBorderColor = kiln::Color::White();
    kiln::Color m_pTitleRibbonColor = kiln::Color::White();
    kiln::Color m_pTextHighlightColor = kiln::Color::White();
    kiln::Color m_pTextTitleColor = kiln::Color::White();
};
KILN_RECORD(HatInfoPopupUIProperties, m_eHatType, m_pBorderColor, m_pTitleRibbonColor,
            m_pTextHighlightColor, m_pTextTitleColor)

class HatPopup : public Popup {
    KILN_COMPONENT(HatPopup);

public:
    kiln::Handle<PrefabInstance> m_pDefaultHatAnimTemplate;
    kiln::Handle<PrefabInstance> m_pHatAnimation;
    kiln::Handle<PrefabInstance> m_pBadgePref;
    kiln::Handle<kiln::Image> m_pImgPanelBorder;
    kiln::Handle<kiln::Image> m_pImgPanelTitle;
    kiln::Handle<kiln::Image> m_pImgPanelTitleRibbonLeft;
    kiln::Handle<kiln::Image> m_pImgPanelTitleRibbonRight;
    kiln::Handle<kiln::Text> m_pTxtTitle;
    kiln::Handle<kiln::Text> m_pTxtDesciption;
    kiln::Handle<kiln::Text> m_pTxtAbilityTriggerDesc;
    kiln::Handle<kiln::Text> m_pTxtAbilityTitle;
    kiln::Handle<kiln::Text> m_pTxtAbilityDesc;
    kiln::Handle<kiln::Image> m_pAbilityTriggerHighlight;
    kiln::Handle<kiln::Image> m_pAbilityTitleHighlight;
    kiln::Handle<kiln::GameObject> m_pContentAnimatorParent;
    kiln::Handle<PrefabInstance> m_pBtnXPref;
    kiln::Handle<kiln::GameObject> m_pPanelAbilityTrigger;
    kiln::Handle<kiln::GameObject> m_pPanelAbilityInfo;
    EHatType m_eHatType = EHatType::HAT_NONE;
    kiln::Handle<kiln::Animator> m_pContentAnimator;
    bool m_bShouldForceClose = false;

    void OnCreated() override;
    void OnPopupInFinished() override;
    void OnPopupOutFinished() override;
    void Init(MenuScreen* pParent, const HatInfoPopupUIProperties& props, bool bShowFuelInfo,
              bool bHasBadge, bool bWasPreviouslyUnlocked);
    void OnButtonClicked();

protected:
    // Shows the hat's or the default animation holder and sets up its
    // selector display-only.
    void InitHatDisplay(bool bShowFuelInfo, bool bWasPreviouslyUnlocked);

private:
    void InitHatInfoZone();
};

class HatChargePopup : public HatPopup {
    KILN_COMPONENT(HatChargePopup);

public:
    kiln::Handle<kiln::Text> m_pTxtFuelSources;
    kiln::Handle<kiln::Text> m_pTxtButton;
    kiln::Handle<kiln::Text> m_pTxtButtonPrice;
    kiln::Handle<kiln::Image> m_pImgButtonCurrency;
    kiln::Handle<kiln::Image> m_pImgHatFuel;
    kiln::Handle<kiln::Text> m_pTxtHatChargeType;
    kiln::Handle<kiln::Text> m_pTxtFuelColor;
    kiln::Handle<kiln::Text> m_pTxtChargeHat;

    void Init(MenuScreen* pParent, const HatInfoPopupUIProperties& props, bool bIsFreeCharge);
};

class HatInfoPopup : public HatPopup {
    KILN_COMPONENT(HatInfoPopup);

public:
    void Init(MenuScreen* pParent, const HatInfoPopupUIProperties& props, bool bShowFuelInfo,
              bool bHasBadge, bool bWasPreviouslyUnlocked);
};

class HatUnlockPopup : public HatPopup {
    KILN_COMPONENT(HatUnlockPopup);

public:
    void Init(MenuScreen* pParent, const HatInfoPopupUIProperties& props, bool bShowFuelInfo,
              bool bHasBadge, bool bWasPreviouslyUnlocked);
};

class HatPopupMenu : public MenuScreen {
    KILN_COMPONENT(HatPopupMenu);

public:
    HatPopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_HAT_INTRO;
        m_bIsPopup = true;
    }

    // Editor data: per-hat colours, and the popups in parallel lists (kind,
    // holder), made into m_arrPopupsProp at creation.
    std::vector<HatInfoPopupUIProperties> m_arrHatInfoUI;
    std::vector<int> m_arrPopupTypes_;
    std::vector<kiln::Handle<kiln::GameObject>> m_arrPopupParents_;
    kiln::Handle<kiln::GameObject> m_pPanelGray;

    // State.
    std::vector<HatPopupProperties> m_arrPopupsProp;
    std::optional<HatPopupProperties> m_pSelectedPopup;
    EHatType m_eSelectedHatTypePopup = EHatType::HAT_NONE;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnOut() override;
    void OnDismiss() override;

    void SelectHatPopup(EHatType ehatType, EHatPopupType ePopupType, kiln::GameObject* objAlign,
                        FloatingText::EVerticalAlign vertAlign);
    void OnActionPopup();
    HatInfoPopupUIProperties GetHatInfoUIProp(EHatType hat) const;

    void HatRechargeCallback(bool success);
    void FreeHatRechargeCallback(bool success);

private:
    void BuildPopupList_();
    void ShowFloatingText_(kiln::GameObject* holder, const std::string& text,
                           kiln::GameObject* objAlign, FloatingText::EVerticalAlign vertAlign);
    void TryHatRecharge();
    void FreeHatRecharge();
    void DismissPopup();
    void UnlockHatDismiss();
    void RaiseFuelEvent() const;
};

// Opens the hat popup screen the way every caller does: over the current
// screen, keeping the stack.
void OpenHatPopupScreen(MenuManager* menus);

class ButtonHelpHat : public kiln::Component {
    KILN_COMPONENT(ButtonHelpHat);

public:
    EHatType m_eType = EHatType::HAT_NONE;
    kiln::Handle<kiln::Text> m_pTxtHatName;
    kiln::Handle<kiln::Image> m_pImgHat;

    void Init(EHatType t);
    void OnClick();
};

// A hat tile of editor templates that never clicks.
class HatInfo : public ButtonRelease {
    KILN_COMPONENT(HatInfo);

public:
    EHatType m_eType = EHatType::HAT_NONE;
    kiln::Handle<kiln::Text> m_pTxtHatName;
    kiln::Handle<kiln::Image> m_pImgHat;

    void Init(EHatType) {}
    void OnEndAnimNormalReleased() override;
};

void RegisterHatsScreensTypes();

}  // namespace nomzo
