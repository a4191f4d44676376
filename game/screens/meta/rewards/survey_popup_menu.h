#pragma once
// The survey invitation (MENU_SURVEY_POPUP) and the rate-me prompt
// (MENU_POPUP_RATE_ME).
//
// The survey screen holds two panels: the request, with the reward and a
// button that opens the outside survey, and the completed panel, with a
// button to collect. Opening the survey (online only) grants the economy's
// survey reward once, up to the currency's cap, and marks it received, which
// hides the main menu's survey button and stops the saga map from forcing
// the popup. Every opening starts on the request panel.
//
// The rate-me prompt counts each opening as a display; its rate button opens
// the app's rating page and ends the prompts for good.
#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/menus/popup.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"
#include "kiln/ui/text.h"

namespace nomzo {

class PopupSurvey : public Popup {
    KILN_COMPONENT(PopupSurvey);

public:
    // Editor data: the holder of the panel's close button, and the reward's
    // amount text (optional).
    kiln::Handle<PrefabInstance> m_pBtnXPref;
    kiln::Handle<kiln::Text> m_pTxtAmount;

    void OnCreated() override;
    void Init();
    void OnPopupOutFinished() override;
};

class SurveyPopupMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(SurveyPopupMenu);

public:
    KILN_NESTED_ENUM(ESurveyPopupType, int, NONE = 0, SURVEY_REQUEST = 1, SURVEY_COMPLETED = 2);

    kiln::Handle<PopupSurvey> m_pPopupSurveyRequest;
    kiln::Handle<PopupSurvey> m_pPopupSurveyCompleted;
    kiln::Handle<PopupSurvey> m_pSelectedPopup;
    ESurveyPopupType m_eCurrentSurveyPopupType = ESurveyPopupType::NONE;

    // Opens the screen over the current one of `menus` on its request panel.
    static void Open(MenuManager* menus);

    void SelectSurveyPopup(ESurveyPopupType ePopupType);
    void OnActivated() override;
    void OnDismiss() override;
    void OnOpenURL();
    void OnClaimSurveyReward();
    void DumpState(nlohmann::json& state) const override;

private:
    void ShowSelectedPopup();
};

class RateMePopup : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(RateMePopup);

public:
    kiln::Handle<PrefabInstance> m_pRateMeBtnPref;
    kiln::Handle<ButtonSelectionInPopup> m_pRateMeBtn;
    kiln::Handle<PrefabInstance> m_pLaterBtnPref;
    kiln::Handle<ButtonSelectionInPopup> m_pLaterBtn;
    kiln::Color m_pBtnsColor = kiln::Color::White();

    void PreInitAllPrefabInstances() override;
    void OnActivated() override;
    void OnDismiss() override { OnCloseBtnClicked(); }
    void OnRateMeBtnClicked();
    void OnCloseBtnClicked();
    void DumpState(nlohmann::json& state) const override;

    // The rating page of the build's store kind: the store page of the
    // settings for the two store builds, the web page for any other.
    static std::string RatingAddress();
};

void RegisterSurveyAndRateMeTypes();

}  // namespace nomzo
