/*
 * Builds the help screen's contents from editor-placed holders and templates, keeps its texts and
 * layout fresh, and leads from it to the tutorial, the legal pages and the variation popup.
 * Widgets are made in the pre-init pass and kept in handles that activation, the tick and the
 * state dump use later. An entry point calls Init with the screen it comes from, while the way
 * back and the abandon question are settled from the menu stack at the moment of the click.
 * Activation only raises a flag; the next tick does the refresh and lowers it. The drop-down menu
 * and the popup run independently of that cycle.
 */
#include "game/screens/round/help/help_menu.h"

#include <nlohmann/json.hpp>

#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/floating_text_menu.h"
#include "game/menus/menu_manager.h"
#include "game/menus/sound_panel.h"
#include "game/menus/text_hyper.h"
#include "game/online/account/legal_manager.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/progression/segmentation_manager.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/common/hats_screens.h"
#include "game/screens/common/rewards_screens.h"
#include "game/screens/round/abandon_game_popup_menu.h"
#include "game/screens/round/score_chest_widgets.h"
#include "kiln/core/game_object.h"
#include "kiln/data/template.h"
#include "kiln/services/log.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/layout_rebuilder.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ButtonHelpVariation, ButtonRelease) {
    KILN_FIELD(m_eType);
    KILN_FIELD(m_pImgVariation);
    KILN_METHOD(OnClick);
}

// The editor fills only holders, templates and lists here. The widgets made from them, such as
// m_pGate or m_arrHats, are not registered, because PreInitAllPrefabInstances fills those handles
// at run time.
KILN_REGISTER_COMPONENT(HelpMenu, MenuScreen) {
    KILN_FIELD(m_pPanelGameplayTutorial);
    KILN_FIELD(m_pPanelSpace_1);
    KILN_FIELD(m_pPanelSeparate);
    KILN_FIELD(m_pPanelSpace_2);
    KILN_FIELD(m_pBtnPlayTutorial);
    KILN_FIELD(m_pPrefParentScoreChestBar);
    KILN_FIELD(m_pPrefParentInfoGoal);
    KILN_FIELD(m_pPrefParentGate);
    KILN_FIELD(m_pPrefParentIngameHatFill);
    KILN_FIELD(m_pPrefParentFuelDrops);
    KILN_FIELD(m_pPrefParentEpicSafe);
    KILN_FIELD(m_pPrefParentClassicSafe);
    KILN_FIELD(m_arrHatsTypes_);
    KILN_FIELD(m_arrHatsPrefParents_);
    KILN_FIELD(m_pPrefButtonHelpVariation);
    KILN_FIELD(m_arrVariationTypes);
    KILN_FIELD(m_pParentVariations);
    KILN_FIELD(m_pBtnDebugLoginToSocial);
    KILN_FIELD(m_pTextVersion);
    KILN_FIELD(m_pTextPID);
    KILN_FIELD(m_pVerticalScrollbar);
    KILN_FIELD(rt);
    KILN_FIELD(m_arrHatsOnlyInfo);
    KILN_FIELD(m_arrNonHatsInfo);
    KILN_FIELD(m_arrTextsWithImages);
    KILN_METHOD(OnExitButtonClicked);
    KILN_METHOD(OnPlayTutorialButtonClicked);
    KILN_METHOD(OnEULAButtonClicked);
    KILN_METHOD(OnPrivacyButtonClicked);
}

KILN_REGISTER_COMPONENT(HelpDropDownMenu, MenuScreen) {
    KILN_FIELD(m_arrDropDownPrefParents_);
    KILN_FIELD(m_arrDropDownSpritesBg_);
    KILN_FIELD(m_arrDropDownSpritesArrow_);
    KILN_FIELD(m_arrDropDownPanels_);
    KILN_FIELD(m_arrDropDownLabels_);
    KILN_FIELD(m_pRectTransform);
    KILN_METHOD(OnExitButtonClicked);
}

KILN_REGISTER_COMPONENT(HelpVariationPopup, MenuScreen) {
    KILN_FIELD(m_eTutorialType);
    KILN_METHOD(OnOkButtonClicked);
}

void RegisterHelpScreensTypes() {
    kiln::RegisterComponents<ButtonHelpVariation, HelpMenu, HelpDropDownMenu, HelpVariationPopup>();
    // The sound toggles panel of a menu reaches this screen without knowing
    // its class; the screen is made on the first call.
    TogglesPanel::s_initHelpMenu = [](MenuManager* menus, EMenuScreenType from) {
        HelpMenu::InitFrom(menus, from);
    };
}

namespace {

// Texts with inline pictures wider than this wrap: the fitter lets go.
constexpr float kWrappedTextWidth = 1900.0f;

// A handle that is unset or whose object is gone is skipped, so callers can pass optional panels
// without testing them.
void SetShown(const kiln::Handle<kiln::GameObject>& object, bool shown) {
    if (kiln::GameObject* o = object.Get()) o->SetActive(shown);
}

// The search goes on behind the inserted text, so a replacement that itself contains the token is
// not expanded again. With "v$VER$" and "1.2" the token is found at 1, the text becomes "v1.2" and
// the search resumes at 4. The token must not be empty: an empty one is found at any position and
// the loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

void Back(MenuManager* menus, bool withoutFade) {
    if (menus != nullptr) menus->OnBack(withoutFade);
}

}  // namespace

// --- ButtonHelpVariation -------------------------------------------------------------

void ButtonHelpVariation::Init(ETutorialType t) {
    // Stored before the icon lookup because OnClick hands this value to the popup, and the lookup
    // may leave early.
    m_eType = t;
    const GameplayVariationIconFromSagaMapAssoc* row =
        GameplayVariationIconFromSagaMapAssoc::Find(t);
    if (row == nullptr) {
        kiln::Log::Warning("help: no icon for the variation {}", static_cast<int>(t));
        return;
    }
    // Without a loaded sprite or an image to put it on, the template's picture stays.
    if (auto sprite = FindSprite(row->m_pSpriteMap); sprite && m_pImgVariation) {
        m_pImgVariation->SetSprite(sprite);
    }
    // The click is this button's own: a copy made from code has no editor
    // binding to call it.
    m_pOnClick.RemoveAllListeners();
    // The listener holds a handle instead of a bare this, so a call after the button is gone does
    // nothing.
    kiln::Handle<ButtonHelpVariation> me(this);
    m_pOnClick.AddListener([me] {
        if (ButtonHelpVariation* b = me.Get()) b->OnClick();
    });
}

void ButtonHelpVariation::OnClick() {
    HelpVariationPopup::Show(ContextOf(*this).menus, m_eType);
}

// --- HelpMenu ------------------------------------------------------------------------

bool HelpMenu::IsPauseScreen(EMenuScreenType type) {
    using T = EMenuScreenType;
    return type == T::MENU_SCREEN_CLASSIC_PAUSE || type == T::MENU_SCREEN_TOURNAMENT_PAUSE ||
           type == T::MENU_SCREEN_MAZES_PAUSE || type == T::MENU_SCREEN_SAGA_MAZE_PAUSE;
}

void HelpMenu::InitFrom(MenuManager* menus, EMenuScreenType prevScreen) {
    // Without a menu manager or a help screen the call does nothing, so entries need no check of
    // their own.
    if (HelpMenu* help = menus ? menus->Get_HelpMenu() : nullptr) help->Init(prevScreen);
}

void HelpMenu::Init(EMenuScreenType prevScreen) {
    const bool hats = SegmentationManager::IsHats();
    // The tutorial block needs both the hats segment and an entry from outside a round. Opened
    // from the settings in the hats segment it shows; opened from the classic pause it is hidden,
    // although the rows meant for hats still show.
    const bool tutorial = hats && !IsPauseScreen(prevScreen);
    for (const auto* part :
         {&m_pPanelGameplayTutorial, &m_pPanelSpace_1, &m_pPanelSeparate, &m_pPanelSpace_2}) {
        SetShown(*part, tutorial);
    }
    // The two lists are opposites: whichever the segment picks, the other is switched off, so a
    // change of segment between two openings leaves no stale rows.
    for (const auto& row : m_arrHatsOnlyInfo) SetShown(row, hats);
    for (const auto& row : m_arrNonHatsInfo) SetShown(row, !hats);
}

// Each creator below checks what already exists before making anything, so running this pass again
// does not duplicate widgets.
void HelpMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    CreateSamples();
    CreateHatButtons();
    CreateVariationButtons();
}

void HelpMenu::CreateSamples() {
    if (!m_pScoreChestBar) {
        PreInitPrefabInstanceGetComponent(m_pPrefParentScoreChestBar.Get(), m_pScoreChestBar);
    }
    // The flag is set right after creation, so it is in place before OnActivated has the goal
    // refresh itself.
    if (!m_pInfoGoal &&
        PreInitPrefabInstanceGetComponent(m_pPrefParentInfoGoal.Get(), m_pInfoGoal)) {
        m_pInfoGoal->m_bFakeGoal = true;
    }
    // For samples needed only as plain objects: no component is looked up, an object that already
    // exists is kept, and an empty holder leaves the handle unset.
    const auto made = [](const kiln::Handle<PrefabInstance>& holder,
                         kiln::Handle<kiln::GameObject>& object) {
        if (object) return;
        if (PrefabInstance* h = holder.Get()) object = h->GetObject(true);
    };
    made(m_pPrefParentGate, m_pGate);
    made(m_pPrefParentIngameHatFill, m_pIngameHatFill);
    made(m_pPrefParentFuelDrops, m_pFuelDrops);
    if (!m_pEpicSafe &&
        PreInitPrefabInstanceGetComponent(m_pPrefParentEpicSafe.Get(), m_pEpicSafe)) {
        m_pEpicSafe->SetSafeType(ESafeType::EPIC);
    }
    if (!m_pClassicSafe &&
        PreInitPrefabInstanceGetComponent(m_pPrefParentClassicSafe.Get(), m_pClassicSafe)) {
        m_pClassicSafe->SetSafeType(ESafeType::GIGANTIC);
    }
}

void HelpMenu::CreateHatButtons() {
    if (m_arrHatsProperties.empty()) {
        // The shorter list decides. Three types with two holders give two pairs, and the third
        // type is left out.
        const std::size_t n = std::min(m_arrHatsTypes_.size(), m_arrHatsPrefParents_.size());
        for (std::size_t i = 0; i < n; ++i) {
            m_arrHatsProperties.push_back({m_arrHatsTypes_[i], m_arrHatsPrefParents_[i]});
        }
    }
    // The test is on the buttons, not the pairs: if no holder yielded a button, the next pass
    // tries again with the pairs already built.
    if (m_arrHatsProperties.empty() || !m_arrHats.empty()) return;
    for (const ButtonHelpHatProperties& prop : m_arrHatsProperties) {
        kiln::Handle<ButtonHelpHat> hat;
        // A holder that yields no button is skipped, so m_arrHats can be shorter than
        // m_arrHatsProperties and the two must not be matched by index.
        if (!PreInitPrefabInstanceGetComponent(prop.m_pPrefParent.Get(), hat)) continue;
        hat->Init(prop.m_eType);
        m_arrHats.push_back(hat);
    }
}

void HelpMenu::CreateVariationButtons() {
    ButtonHelpVariation* pref = m_pPrefButtonHelpVariation.Get();
    kiln::GameObject* parent = m_pParentVariations.Get();
    if (!m_arrVariations.empty() || pref == nullptr || m_arrVariationTypes.empty() ||
        parent == nullptr) {
        return;
    }
    for (ETutorialType type : m_arrVariationTypes) {
        kiln::GameObject* made = kiln::Instantiate(&pref->gameObject(), &parent->transform());
        auto* button = made ? made->GetComponent<ButtonHelpVariation>() : nullptr;
        if (button == nullptr) continue;
        // Switches the copy on explicitly, so the template itself may be kept inactive in the
        // scene.
        made->SetActive(true);
        button->Init(type);
        m_arrVariations.emplace_back(button);
    }
}

void HelpMenu::OnActivated() {
    MenuScreen::OnActivated();
    SetShown(m_pBtnDebugLoginToSocial, false);
    if (ScoreChestsBar* bar = m_pScoreChestBar.Get()) bar->SetAnimatorTrigger("ScoreChest2");
    if (InfoGoalUI* goal = m_pInfoGoal.Get()) goal->RefreshUI();
    // Asks Tick for one refresh pass; the texts and the layout are not touched here.
    m_bEnabled = true;
}

void HelpMenu::RefreshMenu() {
    MenuScreen::RefreshMenu();
    m_bEnabled = true;
}

// Does its work once per request, not on each frame. The order matters: the texts are filled in
// first, then the layout is rebuilt with them, and only then are the picture texts measured.
void HelpMenu::Tick() {
    MenuScreen::Tick();
    if (!m_bEnabled) return;
    const TextsData& texts = GlobalTextsManager::TXT();
    if (kiln::Text* version = m_pTextVersion.Get()) {
        version->SetText(ReplaceAll(texts.GetString("VERSION"), "$VER$", AppInfo::AppVersion()));
    }
    if (kiln::Text* pid = m_pTextPID.Get()) {
        // Without a player record the id is empty, and the placeholder is simply removed from the
        // text.
        const PlayerInfoRMSData* player = PlayerProgressManager::pPlayerInfoRMSData();
        const std::string id = player ? player->id : std::string();
        // The table's text names its field "$X$"; "$PID$" is served too.
        pid->SetText(ReplaceAll(ReplaceAll(texts.GetString("HELP_PID"), "$PID$", id), "$X$", id));
    }
    if (kiln::Scrollbar* bar = m_pVerticalScrollbar.Get()) bar->SetValue(1.0f);
    if (ScoreChestsBar* bar = m_pScoreChestBar.Get()) bar->SetEndCurrentAnimation();
    m_bEnabled = false;
    if (kiln::RectTransform* content = rt.Get()) {
        kiln::LayoutRebuilder::MarkLayoutForRebuild(*content);
        kiln::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    }
    // Runs after the first rebuild only, since FitTextsWithImages sets m_bInited at its end.
    if (!m_bInited) FitTextsWithImages();
}

void HelpMenu::FitTextsWithImages() {
    for (const auto& handle : m_arrTextsWithImages) {
        kiln::ContentSizeFitter* fitter = handle.Get();
        if (fitter == nullptr) continue;
        // Repeated for each entry, so the measurement below also takes in the width given to the
        // entry before it.
        kiln::Canvas::ForceUpdateCanvases();
        kiln::Text* text = fitter->gameObject().GetComponentInChildren<kiln::Text>();
        auto* element = fitter->gameObject().GetComponent<kiln::LayoutElement>();
        if (text == nullptr || element == nullptr) continue;
        // More than one generated line counts as wrapped. A text of three lines gets the fixed
        // width of 1900 and its fitter is switched off, as a running fitter would size it again; a
        // text of one line gets -1 and keeps its fitter.
        const bool wraps = text->Generate().lines().size() > 1;
        element->SetPreferredWidth(wraps ? kWrappedTextWidth : -1.0f);
        fitter->SetEnabled(!wraps);
    }
    m_bInited = true;
}

EMenuScreenType HelpMenu::ScreenBelow() const {
    const MenuManager* menus = Menus();
    if (menus == nullptr) return EMenuScreenType::MENU_SCREEN_NONE;
    const auto& stack = menus->screenStack();
    // Walks down from the top, so the uppermost help entry counts even with a popup above it. With
    // main, pause, help the index starts at 2 and the pause screen at 1 is returned. It stops at
    // index 1, which keeps i - 1 in range; a stack of one or no entries gives NONE.
    for (std::size_t i = stack.size(); i-- > 1;) {
        if (stack[i] == EMenuScreenType::MENU_SCREEN_HELP) return stack[i - 1];
    }
    return EMenuScreenType::MENU_SCREEN_NONE;
}

void HelpMenu::OnExitButtonClicked() {
    Back(Menus(), false);
}

void HelpMenu::OnPlayTutorialButtonClicked() {
    // Only a paused round has something to lose, so from other screens the tutorial starts without
    // a question.
    if (!IsPauseScreen(ScreenBelow())) {
        StartTutorial();
        return;
    }
    // The popup keeps the callback while it waits for the answer; the handle turns it into a no-op
    // if this screen is destroyed meanwhile.
    kiln::Handle<HelpMenu> me(this);
    AbandonGamePopupMenu::Open(
        Menus(),
        [me] {
            if (HelpMenu* help = me.Get()) help->StartTutorial();
        },
        std::nullopt);
}

void HelpMenu::StartTutorial() {
    // Read once before anything is abandoned or launched, because both the statistics step and the
    // return screen depend on it.
    const EMenuScreenType below = ScreenBelow();
    // The paused game ends here unfinished: its statistics record goes, as a
    // pause screen's retry drops it, instead of being uploaded as played.
    if (IsPauseScreen(below)) GameStatsManager::Instance().OnAbandonGame();
    SagaManager::Instance().SetSagaLastClickedLevelStateRMSData(0, 0);
    // Only the settings are returned to directly. Coming from the main screen or a pause screen,
    // the launcher gets the help screen as the way back.
    const EMenuScreenType back = below == EMenuScreenType::MENU_SETTINGS
                                     ? EMenuScreenType::MENU_SETTINGS
                                     : EMenuScreenType::MENU_SCREEN_HELP;
    if (LogicsManager* launcher = Launcher()) {
        launcher->SetAndStartGame(back, EGameType::GAME_TYPE_SAGA, 0, 0,
                                  ESpeedDifficultyID::SPEED_ORIGINAL, 0, 0);
    } else {
        kiln::Log::Error("help: no round launcher to replay the tutorial with");
    }
    PlayerProgressManager::DoTutorialEntityDisplayed(
        ETutorialType::FIRST_LAUNCH_GO_TO_SAGA_LEVEL_1);
}

void HelpMenu::OpenLegalLink(bool eula) {
    LegalManager& legal = LegalManager::Instance();
    const std::string link = eula ? legal.EulaLink() : legal.PrivacyLink();
    if (link.empty()) {
        // A development build gets no addresses from the backend: a button
        // that answered nothing would look broken to the player.
        kiln::Log::Info("legal: no address of the {} page to open",
                        eula ? "licence terms" : "privacy notice");
        FloatingTextMenu::ShowFloatingText(GlobalTextsManager::TXT().LEGAL_ADDRESS_MISSING.str(),
                                           nullptr, FloatingText::EVerticalAlign::NONE);
        return;
    }
    (void)OpenExternalLink(link);
}

void HelpMenu::DumpState(nlohmann::json& state) const {
    const kiln::GameObject* block = m_pPanelGameplayTutorial.Get();
    // Reads the block's own active flag, so it tells what Init decided even while the whole screen
    // is hidden.
    state["tutorialBlock"] = block != nullptr && block->activeSelf();
    state["hats"] = m_arrHats.size();
    state["variations"] = m_arrVariations.size();
    // The two text keys are missing from the dump, not empty, when their text object is not there.
    if (const kiln::Text* v = m_pTextVersion.Get()) state["version"] = v->text;
    if (const kiln::Text* p = m_pTextPID.Get()) state["playerId"] = p->text;
    state["samples"] = {{"scoreChestBar", static_cast<bool>(m_pScoreChestBar)},
                        {"infoGoal", static_cast<bool>(m_pInfoGoal)},
                        {"gate", static_cast<bool>(m_pGate)},
                        {"hatFill", static_cast<bool>(m_pIngameHatFill)},
                        {"fuelDrops", static_cast<bool>(m_pFuelDrops)},
                        {"epicSafe", static_cast<bool>(m_pEpicSafe)},
                        {"classicSafe", static_cast<bool>(m_pClassicSafe)}};
}

// --- HelpDropDownMenu ----------------------------------------------------------------

void HelpDropDownMenu::OnCreated() {
    MenuScreen::OnCreated();
    m_pRectTransform = gameObject().GetComponent<kiln::RectTransform>();
    // A list that is already filled is used as it is. Otherwise the holders set the number of
    // sections, and shorter companion lists leave the default value: with four holders and two
    // labels, the last two sections keep the default label.
    if (m_arrPropertiesBtnsDropDown.empty()) {
        for (std::size_t i = 0; i < m_arrDropDownPrefParents_.size(); ++i) {
            ButtonDropDownProperties prop;
            prop.m_pPrefParent = m_arrDropDownPrefParents_[i];
            if (i < m_arrDropDownSpritesBg_.size()) prop.m_pSpriteBg = m_arrDropDownSpritesBg_[i];
            if (i < m_arrDropDownSpritesArrow_.size()) {
                prop.m_pSpriteArrow = m_arrDropDownSpritesArrow_[i];
            }
            if (i < m_arrDropDownPanels_.size()) prop.m_pPanelDrop = m_arrDropDownPanels_[i];
            if (i < m_arrDropDownLabels_.size()) prop.m_sLabel = m_arrDropDownLabels_[i];
            m_arrPropertiesBtnsDropDown.push_back(std::move(prop));
        }
    }
    for (const ButtonDropDownProperties& prop : m_arrPropertiesBtnsDropDown) {
        kiln::Handle<ButtonDropDown> button;
        if (!PreInitPrefabInstanceGetComponent(prop.m_pPrefParent.Get(), button)) continue;
        button->Init(prop);
        m_arrBtnsDropDown.push_back(button);
    }
    kiln::Handle<HelpDropDownMenu> me(this);
    // The hook is static and so shared by the drop-down buttons: the menu created last receives
    // the calls. An opened or closed section changes the height of the content, which this menu
    // then lays out again.
    ButtonDropDown::s_refreshOwnerLayout = [me] {
        if (HelpDropDownMenu* help = me.Get()) help->ForceRefreshLayout();
    };
}

void HelpDropDownMenu::OnDestroyed() {
    // The hook outlives the menu, so it is emptied before the base class tears the screen down.
    ButtonDropDown::s_refreshOwnerLayout = nullptr;
    MenuScreen::OnDestroyed();
}

void HelpDropDownMenu::OnExitButtonClicked() {
    Back(Menus(), false);
}

void HelpDropDownMenu::ForceRefreshLayout() {
    if (kiln::RectTransform* rect = m_pRectTransform.Get())
        kiln::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

// --- HelpVariationPopup --------------------------------------------------------------

void HelpVariationPopup::Show(MenuManager* menus, ETutorialType eTutorialType) {
    if (menus == nullptr) return;
    // The type has to be set before the screen change, because OnActivated reads it to choose the
    // hint.
    if (auto* popup = menus->Get_HelpVariationPopupMenu()) popup->Set(eTutorialType);
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_HELP_VARIATION, true, false);
}

void HelpVariationPopup::OnActivated() {
    MenuScreen::OnActivated();
    // The popup object is reused for different variations, so the hint of the previous one is
    // cleared before the new one is raised.
    HideAllTutorialHints();
    ActivateHint(static_cast<int>(m_eTutorialType), true, -1, true, nullptr);
}

// Dismissing the popup takes this same path. It closes without a fade, unlike the exit buttons of
// the help screens.
void HelpVariationPopup::OnOkButtonClicked() {
    OnButtonClick();
    Back(Menus(), true);
}

void HelpVariationPopup::DumpState(nlohmann::json& state) const {
    state["variation"] = static_cast<int>(m_eTutorialType);
    state["hint"] = m_eActiveHintType;
}

}  // namespace nomzo
