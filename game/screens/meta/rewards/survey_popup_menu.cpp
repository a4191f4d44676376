/*
 * Drives the survey popup through its two panels and handles the prompt to rate the app. In the
 * survey, SelectSurveyPopup records which panel is current and ShowSelectedPopup makes it visible,
 * so a change of panel needs both, in that order. The reward is credited when the survey is
 * opened, and the later claim only settles the displayed amount and leaves. What must outlast the
 * screens, the survey flag and the rating record, is kept by the player managers and not in the
 * screens' fields.
 */
#include "game/screens/meta/rewards/survey_popup_menu.h"

#include <nlohmann/json.hpp>

#include "game/core/device/app_info.h"
#include "game/core/settings/game_settings.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/text_hyper.h"
#include "game/online/account/rate_me_manager.h"
#include "game/online/statistics.h"
#include "game/progression/economy_settings_data.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/player_settings_manager.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PopupSurvey, Popup) {
    KILN_FIELD(m_pBtnXPref);
    KILN_FIELD(m_pTxtAmount);
}

KILN_REGISTER_COMPONENT(SurveyPopupMenu, MenuScreen) {
    KILN_FIELD(m_pPopupSurveyRequest);
    KILN_FIELD(m_pPopupSurveyCompleted);
    KILN_METHOD(OnOpenURL);
    KILN_METHOD(OnClaimSurveyReward);
}

KILN_REGISTER_COMPONENT(RateMePopup, MenuScreen) {
    KILN_FIELD(m_pRateMeBtnPref);
    KILN_FIELD(m_pLaterBtnPref);
    KILN_FIELD(m_pBtnsColor);
    KILN_METHOD(OnRateMeBtnClicked);
    KILN_METHOD(OnCloseBtnClicked);
}

void RegisterSurveyAndRateMeTypes() {
    kiln::RegisterComponents<PopupSurvey, SurveyPopupMenu, RateMePopup>();
}

namespace {

// Null when no settings are loaded or they carry no survey, so each caller checks it. The pointer
// leads into the settings' own entity; use it at once and do not store it.
const SurveyEntity* Survey() {
    const EconomySettingsData* economy = EconomySettingsData::Current();
    return economy && economy->m_pSurveyEntity ? &*economy->m_pSurveyEntity : nullptr;
}

void Back(MenuManager* menus) {
    if (menus != nullptr) menus->OnBack(true);
}

}  // namespace

// --- PopupSurvey ---------------------------------------------------------------------

void PopupSurvey::OnCreated() {
    Popup::OnCreated();
    PrefabInstance* holder = m_pBtnXPref.Get();
    kiln::GameObject* x = holder ? holder->GetObject(false) : nullptr;
    auto* button = x ? x->GetComponentInChildren<Button_Simple>() : nullptr;
    // A panel without a holder, object or button simply gets no close handler.
    if (button == nullptr) return;
    // The callback holds a handle and not the raw pointer, so a click that arrives after the panel
    // is gone finds null and does nothing.
    kiln::Handle<PopupSurvey> me(this);
    button->Init([me] {
        // Closing only starts the out animation here; the step back in the menus is left to
        // OnPopupOutFinished, so the panel is not cut off while it animates.
        if (PopupSurvey* panel = me.Get()) panel->SetAnimatorTrigger(ETriggersAnim::OnPopupOut);
    });
}

void PopupSurvey::Init() {
    m_pParent = nullptr;
    const SurveyEntity* survey = Survey();
    if (kiln::Text* amount = m_pTxtAmount.Get(); amount && survey) {
        // An amount of 5 is shown as "x5". Without a survey entity the text keeps what it had.
        amount->SetText("x" + std::to_string(survey->m_nReceivedItemAmount));
    }
}

void PopupSurvey::OnPopupOutFinished() {
    Back(ContextOf(*this).menus);
}

// --- SurveyPopupMenu -----------------------------------------------------------------

void SurveyPopupMenu::Open(MenuManager* menus) {
    if (menus == nullptr) return;
    menus->SetNextScreen(EMenuScreenType::MENU_SURVEY_POPUP, true, false);
    // This selects and fills the request panel but does not touch visibility, which OnActivated
    // takes care of.
    if (auto* survey = menus->GetScreenAs<SurveyPopupMenu>(EMenuScreenType::MENU_SURVEY_POPUP)) {
        survey->SelectSurveyPopup(ESurveyPopupType::SURVEY_REQUEST);
    }
}

// Changes the state and refreshes the panel's amount without showing anything. NONE matches
// neither case, so it changes the recorded type but keeps the previously selected panel.
void SurveyPopupMenu::SelectSurveyPopup(ESurveyPopupType ePopupType) {
    m_eCurrentSurveyPopupType = ePopupType;
    if (ePopupType == ESurveyPopupType::SURVEY_REQUEST) m_pSelectedPopup = m_pPopupSurveyRequest;
    if (ePopupType == ESurveyPopupType::SURVEY_COMPLETED) {
        m_pSelectedPopup = m_pPopupSurveyCompleted;
    }
    if (PopupSurvey* panel = m_pSelectedPopup.Get()) panel->Init();
}

// Every opening starts on the request, also the saga map's, which opens the
// screen by identity only.
void SurveyPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    SelectSurveyPopup(ESurveyPopupType::SURVEY_REQUEST);
    ShowSelectedPopup();
}

void SurveyPopupMenu::ShowSelectedPopup() {
    // Both panels are hidden before the selected one is shown, so the two are not left visible
    // together after a switch.
    for (PopupSurvey* panel : {m_pPopupSurveyRequest.Get(), m_pPopupSurveyCompleted.Get()}) {
        if (panel) panel->gameObject().SetActive(false);
    }
    if (PopupSurvey* selected = m_pSelectedPopup.Get()) selected->gameObject().SetActive(true);
}

void SurveyPopupMenu::OnOpenURL() {
    // Offline the tap ends here: the request panel stays, nothing is granted and the survey can be
    // tried again.
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT)) return;
    // The survey's address is a text of our own; empty, nothing opens.
    (void)OpenExternalLink(GlobalTextsManager::TXT().GetString("SURVEY_ADDRESS"));
    SelectSurveyPopup(ESurveyPopupType::SURVEY_COMPLETED);
    ShowSelectedPopup();
    if (const SurveyEntity* survey = Survey()) {
        // Set before the amount is added and the inventory event is sent, so both run with the
        // survey as the product type.
        Statistics::SetProductType(Statistics::EProductType::FROM_SURVEY);
        PlayerProgressManager::AddAmountPlayerCurrency(survey->m_eReceivedItemType,
                                                       survey->m_nReceivedItemAmount, false);
        Statistics::OnEventInventoryAll(true);
    }
    if (RMSPlayerProgressData* data = PlayerProgressManager::Data()) {
        // The flag is set together with the credit and does not wait for the claim, so leaving the
        // completed panel in any way cannot make the reward count as unreceived.
        data->m_bSurveyRewardReceived = true;
        PlayerProgressManager::SetSaveOnNextFrame();
    }
}

// Adds nothing to the wallet, since OnOpenURL has already done so. It passes the currency's whole
// amount still to be updated back as the step: if 5 are waiting, the step is 5.
void SurveyPopupMenu::OnClaimSurveyReward() {
    if (const SurveyEntity* survey = Survey()) {
        const ECurrencyID currency = survey->m_eReceivedItemType;
        PlayerProgressManager::ResetWithStepAmountToUpdate(
            currency, PlayerProgressManager::GetAmountToUpdate(currency));
    }
    Back(Menus());
}

// Dismissing the completed panel takes the same path as its claim button, so the waiting amount is
// settled there too. With NONE selected nothing happens.
void SurveyPopupMenu::OnDismiss() {
    if (m_eCurrentSurveyPopupType == ESurveyPopupType::SURVEY_REQUEST) {
        Back(Menus());
    } else if (m_eCurrentSurveyPopupType == ESurveyPopupType::SURVEY_COMPLETED) {
        OnClaimSurveyReward();
    }
}

// Written as the enum's name, which reads NONE until a panel has been selected for the first time.
void SurveyPopupMenu::DumpState(nlohmann::json& state) const {
    state["panel"] = kiln::EnumName(m_eCurrentSurveyPopupType);
}

// --- RateMePopup ---------------------------------------------------------------------

void RateMePopup::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    const TextsData& texts = GlobalTextsManager::TXT();
    kiln::Handle<RateMePopup> me(this);
    // The call fills m_pRateMeBtn when it succeeds, and only then is the button used. The two
    // buttons are set up independently, so one missing holder does not stop the other.
    if (PreInitPrefabInstanceGetComponent(m_pRateMeBtnPref.Get(), m_pRateMeBtn)) {
        m_pRateMeBtn->Init(m_pBtnsColor, texts.GetString("RATE_ME_OK"), [me] {
            if (RateMePopup* popup = me.Get()) popup->OnRateMeBtnClicked();
        });
    }
    if (PreInitPrefabInstanceGetComponent(m_pLaterBtnPref.Get(), m_pLaterBtn)) {
        m_pLaterBtn->Init(m_pBtnsColor, texts.GetString("RATE_ME_LATER"), [me] {
            if (RateMePopup* popup = me.Get()) popup->OnCloseBtnClicked();
        });
    }
}

// The display and the rating are written at once: a prompt shown just before
// the app is killed still counts toward its limit.
void RateMePopup::OnActivated() {
    MenuScreen::OnActivated();
    RateMeManager::Instance().IncreaseRateMeShowTime();
    PlayerSettingsManager::SaveRMS();
}

std::string RateMePopup::RatingAddress() {
    const GameSettings& settings = GameSettings::Get();
    switch (AppInfo::AppId()) {
        case EAppId::ANDROID_GOOGLE_PLAY:
            return settings.storePageAndroid;
        case EAppId::IOS_LITE:
            return settings.storePageIosLite;
        default:
            return settings.storePageWeb;
    }
}

void RateMePopup::OnRateMeBtnClicked() {
    // Recorded and saved before the link opens, because the store page can push the app into the
    // background, where it may be ended before a later save.
    RateMeManager::Instance().SetIsAppRated();
    PlayerSettingsManager::SaveRMS();
    (void)OpenExternalLink(RatingAddress());
    OnCloseBtnClicked();
}

// Removes the prompt by its type, where the survey screen steps back instead. The later button,
// the rate button and OnDismiss all end here.
void RateMePopup::OnCloseBtnClicked() {
    if (MenuManager* menus = Menus()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_RATE_ME);
    }
}

// Reads the saved record, so the count covers earlier displays as well as the current one.
void RateMePopup::DumpState(nlohmann::json& state) const {
    const RateMeInfoRMSData& record = PlayerSettingsManager::Data().m_pRateMeInfoRMSData;
    state["shownTimes"] = record.m_nShownTimes;
    state["rated"] = record.m_bRated;
}

}  // namespace nomzo
