#pragma once
// The help screens. HelpMenu (MENU_SCREEN_HELP) shows samples of the game's
// widgets (score chest bar, goal, gate, hat fill, fuel drops, the epic and
// classic safes), one button per hat and per gameplay variation, the app
// version and player id, the legal links and, in the hats segment, a button
// that replays the first saga level as a tutorial. Every help entry tells it
// first where it comes from (Init). HelpDropDownMenu is the same slot built
// from drop-down sections. HelpVariationPopup (MENU_POPUP_HELP_VARIATION)
// explains one variation with its hint bubble; ButtonHelpVariation opens it.
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/drop_down.h"
#include "game/menus/menu_screen.h"
#include "game/progression/hats_inventory.h"
#include "game/progression/tutorial_type.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/layout_fitter.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/scrollbar.h"
#include "kiln/ui/text.h"

namespace nomzo {

class ButtonHelpHat;
class InfoGoalUI;
class Safe;
class ScoreChestsBar;

struct ButtonHelpHatProperties {
    EHatType m_eType = EHatType::HAT_NONE;
    kiln::Handle<PrefabInstance> m_pPrefParent;
};

class ButtonHelpVariation : public ButtonRelease {
    KILN_COMPONENT(ButtonHelpVariation);

public:
    ETutorialType m_eType = ETutorialType::NONE;
    kiln::Handle<kiln::Image> m_pImgVariation;

    // Shows the variation's icon of the saga map's table; a type without a
    // row keeps the template's picture and is logged.
    void Init(ETutorialType t);
    void OnClick();
};

class HelpMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(HelpMenu);

public:
    HelpMenu() { m_eType = EMenuScreenType::MENU_SCREEN_HELP; }

    // Editor data ------------------------------------------------------------
    kiln::Handle<kiln::GameObject> m_pPanelGameplayTutorial;
    kiln::Handle<kiln::GameObject> m_pPanelSpace_1;
    kiln::Handle<kiln::GameObject> m_pPanelSeparate;
    kiln::Handle<kiln::GameObject> m_pPanelSpace_2;
    kiln::Handle<ButtonRelease> m_pBtnPlayTutorial;
    kiln::Handle<PrefabInstance> m_pPrefParentScoreChestBar;
    kiln::Handle<ScoreChestsBar> m_pScoreChestBar;
    kiln::Handle<PrefabInstance> m_pPrefParentInfoGoal;
    kiln::Handle<InfoGoalUI> m_pInfoGoal;
    kiln::Handle<PrefabInstance> m_pPrefParentGate;
    kiln::Handle<kiln::GameObject> m_pGate;
    kiln::Handle<PrefabInstance> m_pPrefParentIngameHatFill;
    kiln::Handle<kiln::GameObject> m_pIngameHatFill;
    kiln::Handle<PrefabInstance> m_pPrefParentFuelDrops;
    kiln::Handle<kiln::GameObject> m_pFuelDrops;
    kiln::Handle<PrefabInstance> m_pPrefParentEpicSafe;
    kiln::Handle<Safe> m_pEpicSafe;
    kiln::Handle<PrefabInstance> m_pPrefParentClassicSafe;
    kiln::Handle<Safe> m_pClassicSafe;
    // The hat buttons: records of references cannot be editor fields, so the
    // editor lists the types and the holders apart; they are paired in order.
    std::vector<EHatType> m_arrHatsTypes_;
    std::vector<kiln::Handle<PrefabInstance>> m_arrHatsPrefParents_;
    std::vector<ButtonHelpHatProperties> m_arrHatsProperties;
    std::vector<kiln::Handle<ButtonHelpHat>> m_arrHats;
    // The variation buttons, made from the template under their parent.
    kiln::Handle<ButtonHelpVariation> m_pPrefButtonHelpVariation;
    std::vector<ETutorialType> m_arrVariationTypes;
    kiln::Handle<kiln::GameObject> m_pParentVariations;
    std::vector<kiln::Handle<ButtonHelpVariation>> m_arrVariations;
    kiln::Handle<kiln::GameObject> m_pBtnDebugLoginToSocial;
    kiln::Handle<kiln::Text> m_pTextVersion;
    kiln::Handle<kiln::Text> m_pTextPID;
    kiln::Handle<kiln::Scrollbar> m_pVerticalScrollbar;
    kiln::Handle<kiln::RectTransform> rt;
    std::vector<kiln::Handle<kiln::GameObject>> m_arrHatsOnlyInfo;
    std::vector<kiln::Handle<kiln::GameObject>> m_arrNonHatsInfo;
    std::vector<kiln::Handle<kiln::ContentSizeFitter>> m_arrTextsWithImages;

    // State -----------------------------------------------------------------
    bool m_bEnabled = false;
    bool m_bInited = false;

    // The screen it was opened from (MENU_SCREEN_MAIN, MENU_SETTINGS or a
    // pause screen): decides whether the tutorial block shows.
    void Init(EMenuScreenType prevScreen);
    // Init on the help screen `menus` serves, for the entries.
    static void InitFrom(MenuManager* menus, EMenuScreenType prevScreen);
    // Opens a legal link of the legal manager (eula: the licence terms, else
    // the privacy notice); an empty one opens nothing.
    static void OpenLegalLink(bool eula);
    // One of the four pause screens of a round.
    static bool IsPauseScreen(EMenuScreenType type);

    void OnExitButtonClicked();
    void OnPlayTutorialButtonClicked();
    void StartTutorial();
    void OnEULAButtonClicked() { OpenLegalLink(true); }
    void OnPrivacyButtonClicked() { OpenLegalLink(false); }

    void OnActivated() override;
    void PreInitAllPrefabInstances() override;
    void Tick() override;
    void RefreshMenu() override;
    void DumpState(nlohmann::json& state) const override;

private:
    void CreateSamples();
    void CreateHatButtons();
    void CreateVariationButtons();
    void FitTextsWithImages();
    // The screen under the help screen on the stack (NONE when none).
    EMenuScreenType ScreenBelow() const;
};

class HelpDropDownMenu : public MenuScreen {
    KILN_COMPONENT(HelpDropDownMenu);

public:
    HelpDropDownMenu() { m_eType = EMenuScreenType::MENU_SCREEN_HELP; }

    // Editor data: the sections' headers, as parallel lists (records of
    // references cannot be editor fields) paired at creation.
    std::vector<kiln::Handle<PrefabInstance>> m_arrDropDownPrefParents_;
    std::vector<std::shared_ptr<kiln::Sprite>> m_arrDropDownSpritesBg_;
    std::vector<std::shared_ptr<kiln::Sprite>> m_arrDropDownSpritesArrow_;
    std::vector<kiln::Handle<kiln::RectTransform>> m_arrDropDownPanels_;
    std::vector<std::string> m_arrDropDownLabels_;
    std::vector<ButtonDropDownProperties> m_arrPropertiesBtnsDropDown;
    std::vector<kiln::Handle<ButtonDropDown>> m_arrBtnsDropDown;
    kiln::Handle<kiln::RectTransform> m_pRectTransform;

    void OnCreated() override;
    void OnDestroyed() override;
    void OnExitButtonClicked();
    void ForceRefreshLayout();
};

class HelpVariationPopup : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(HelpVariationPopup);

public:
    HelpVariationPopup() {
        m_eType = EMenuScreenType::MENU_POPUP_HELP_VARIATION;
        m_bIsPopup = true;
    }

    ETutorialType m_eTutorialType = ETutorialType::NONE;

    // Opens the popup over the help screen on the variation's hint.
    using MenuScreen::Show;
    static void Show(MenuManager* menus, ETutorialType eTutorialType);
    void Set(ETutorialType eTutorialType) { m_eTutorialType = eTutorialType; }
    void OnOkButtonClicked();
    void OnActivated() override;
    void OnDismiss() override { OnOkButtonClicked(); }
    void DumpState(nlohmann::json& state) const override;
};

void RegisterHelpScreensTypes();

}  // namespace nomzo
