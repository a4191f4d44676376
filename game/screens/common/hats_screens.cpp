/*
 * Runs the hat selector tiles, the popups about a hat, and the menu screen that hosts those
 * popups. A press on a tile goes by the tile's state: it either writes the selection into the
 * shared round record or prepares HatPopupMenu and opens its screen. SelectHatPopup has to come
 * before the opening, because OnActivated shows whatever it chose. A popup's button starts an out
 * animation, and OnPopupOutFinished then calls the menu's OnOut or OnDismiss, where the recharge,
 * unlock or close happens. Results reach other screens through logic events and the optional
 * function slots of HatScreensPort.
 */
#include "game/screens/common/hats_screens.h"

#include <algorithm>
#include <cctype>

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/menus/layout_helpers.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/economy_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/progression/offers_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/round/logics.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/common/common_widgets.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"
#include "kiln/ui/layout_group.h"
#include "kiln/ui/ui_effects.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(HatIntroUI, kiln::Component) {
    KILN_FIELD(m_eType);
    KILN_FIELD(m_pTxtHatName);
    KILN_FIELD(m_pImgHat);
    KILN_FIELD(m_pTxtNoCharges);
    KILN_FIELD(m_pTxtNoChargesDuplicate);
    KILN_FIELD(m_pImgFuelDrop);
    KILN_FIELD(m_pFuelFill);
    KILN_FIELD(m_pTxtFuelFill);
    KILN_FIELD(m_pCanvas);
    KILN_FIELD(m_pColorNone);
    KILN_FIELD(m_bRecommended);
}
KILN_REGISTER_COMPONENT(HatPopup, Popup) {
    KILN_FIELD(m_pDefaultHatAnimTemplate);
    KILN_FIELD(m_pHatAnimation);
    KILN_FIELD(m_pBadgePref);
    KILN_FIELD(m_pImgPanelBorder);
    KILN_FIELD(m_pImgPanelTitle);
    KILN_FIELD(m_pImgPanelTitleRibbonLeft);
    KILN_FIELD(m_pImgPanelTitleRibbonRight);
    KILN_FIELD(m_pTxtTitle);
    KILN_FIELD(m_pTxtDesciption);
    KILN_FIELD(m_pTxtAbilityTriggerDesc);
    KILN_FIELD(m_pTxtAbilityTitle);
    KILN_FIELD(m_pTxtAbilityDesc);
    KILN_FIELD(m_pAbilityTriggerHighlight);
    KILN_FIELD(m_pAbilityTitleHighlight);
    KILN_FIELD(m_pContentAnimatorParent);
    KILN_FIELD(m_pBtnXPref);
    KILN_FIELD(m_pPanelAbilityTrigger);
    KILN_FIELD(m_pPanelAbilityInfo);
    KILN_METHOD(OnButtonClicked);
    KILN_METHOD(OnPopupInFinished);
    KILN_METHOD(OnPopupOutFinished);
}
KILN_REGISTER_COMPONENT(HatChargePopup, HatPopup) {
    KILN_FIELD(m_pTxtFuelSources);
    KILN_FIELD(m_pTxtButton);
    KILN_FIELD(m_pTxtButtonPrice);
    KILN_FIELD(m_pImgButtonCurrency);
    KILN_FIELD(m_pImgHatFuel);
    KILN_FIELD(m_pTxtHatChargeType);
    KILN_FIELD(m_pTxtFuelColor);
    KILN_FIELD(m_pTxtChargeHat);
}
// These two kinds add behaviour and no fields; their widgets are the ones registered for HatPopup.
KILN_REGISTER_COMPONENT(HatInfoPopup, HatPopup) {}
KILN_REGISTER_COMPONENT(HatUnlockPopup, HatPopup) {}
// m_arrPopupTypes_ and m_arrPopupParents_ are parallel lists: entry i of one belongs to entry i of
// the other, and BuildPopupList_ joins them.
KILN_REGISTER_COMPONENT(HatPopupMenu, MenuScreen) {
    KILN_FIELD(m_arrHatInfoUI);
    KILN_FIELD(m_arrPopupTypes_);
    KILN_FIELD(m_arrPopupParents_);
    KILN_FIELD(m_pPanelGray);
}
KILN_REGISTER_COMPONENT(ButtonHelpHat, kiln::Component) {
    KILN_FIELD(m_eType);
    KILN_FIELD(m_pTxtHatName);
    KILN_FIELD(m_pImgHat);
    KILN_METHOD(OnClick);
}
KILN_REGISTER_COMPONENT(HatInfo, ButtonRelease) {
    KILN_FIELD(m_eType);
    KILN_FIELD(m_pTxtHatName);
    KILN_FIELD(m_pImgHat);
}

void RegisterHatsScreensTypes() {
    kiln::RegisterComponents<HatIntroUI, HatPopup, HatChargePopup, HatInfoPopup, HatUnlockPopup,
                             HatPopupMenu, ButtonHelpHat, HatInfo>();
}

namespace {

constexpr kiln::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr kiln::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Works byte by byte, so "Pirate" becomes "PIRATE", while in the C locale the bytes of multi-byte
// characters stay as they are. The unsigned char parameter matters because toupper is undefined
// for negative values other than EOF.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The member pointer picks which list of the registry to read. The result is null when the
// registry does not exist or the list is not set, and callers treat that like a list without
// entries.
template <typename T>
const std::vector<T>* RegistryList(GlobalDataManager::DataRef GlobalDataManager::*field) {
    GlobalDataManager* registry = GlobalDataManager::Instance();
    EditorData* list = registry != nullptr ? (registry->*field).get() : nullptr;
    return list != nullptr ? list->As<std::vector<T>>() : nullptr;
}

// This setter and the three after it accept null, so a prefab may leave out a widget without the
// callers having to check.
void SetText(kiln::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}
void SetTextColor(kiln::Text* text, const kiln::Color& color) {
    if (text != nullptr) text->color = color;
}
void SetImageColor(kiln::Image* image, const kiln::Color& color) {
    if (image != nullptr) image->color = color;
}
void SetActive(kiln::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// Returns a reference to the shared record, so a tile that writes eSelectedHatType through it
// changes the selection for the whole round.
RoundStaticRMSData& Round() {
    return round_access::RoundRecord();
}

// The hat the current saga level unlocks (HAT_NONE outside the saga).
EHatType LevelUnlockingHat() {
    const RoundStaticRMSData& round = Round();
    // A negative world or level id stands for a round outside the saga, where no level unlocks a
    // hat.
    if (round.nWorldID < 0 || round.nGameID < 0) return EHatType::HAT_NONE;
    return HatsGlobalsData::SagaLevelUnlockingNewHat(round.nWorldID, round.nGameID);
}

void HideIntroHints() {
    if (const auto& hide = HatScreensPort::Get().hideAllIntroHints) hide();
}

void ClickSound() {
    PlayButtonSound();
}

}  // namespace

// Returns the first entry for the hat, or null if there is none, so callers must test it. The
// pointer leads into the registry's own list and is no copy.
const HatSpriteAssoc* FindHatSpriteMenuAssoc(EHatType type) {
    const auto* list = RegistryList<HatSpriteAssoc>(&GlobalDataManager::hatSpriteMenuAssocList);
    if (list == nullptr) return nullptr;
    for (const HatSpriteAssoc& entry : *list) {
        if (entry.m_eType == type) return &entry;
    }
    return nullptr;
}

// Opens the screen without choosing a popup. Callers run SelectHatPopup first, or the screen comes
// up with its popups hidden.
void OpenHatPopupScreen(MenuManager* menus) {
    if (menus != nullptr) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_HAT_INTRO, true, false,
                             EMenuScreenType::MENU_SCREEN_NONE);
    }
}

// HatIntroUI ---------------------------------------------------------------------

void HatIntroUI::OnCreated() {
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
    // The enumerator names double as the animator's trigger names, and the hashes are stored by
    // enumerator value. Renaming an enumerator therefore breaks its trigger unless the animator
    // changes too.
    for (int i = 0; i < static_cast<int>(ETriggersAnim::Count); ++i) {
        m_arrTriggersAnimator[static_cast<std::size_t>(i)] =
            kiln::Animator::StringToHash(kiln::EnumName(static_cast<ETriggersAnim>(i)));
    }
    if (kiln::Animator* animator = m_pAnimator.Get())
        animator->SetBool("Recommended", m_bRecommended);
}

void HatIntroUI::Init(EHatType type, bool bShowFuelTxtInfo, bool bWasPreviouslyUnlocked) {
    m_eType = type;
    m_bShowFuelTxtInfo = bShowFuelTxtInfo;
    m_bWasPreviouslyUnlocked = bWasPreviouslyUnlocked;
    // A hat without an entry in the sprite list keeps the pictures and the gauge colour the tile
    // had before.
    if (const HatSpriteAssoc* assoc = FindHatSpriteMenuAssoc(type)) {
        if (auto sprite = SpriteNamed(assoc->m_Sprite); sprite && m_pImgHat) {
            m_pImgHat->SetSprite(sprite);
        }
        if (auto fuel = SpriteNamed(assoc->m_SpriteFuel); fuel && m_pImgFuelDrop) {
            m_pImgFuelDrop->SetSprite(fuel);
        }
        SetImageColor(m_pFuelFill.Get(), assoc->m_pColor);
    }
    SetText(m_pTxtHatName.Get(), Upper(HatsGlobalsData::GetHatName(type)));
    // Listens to this hat's fuel; a later Init for another hat moves the
    // subscription with it.
    m_aQuantityUpdateListener.Listen(
        std::string(kiln::EnumName(HatsGlobalsData::GetHatCurrencyId(type))), this,
        &HatIntroUI::RefreshAmountEvent);
    RefreshUI();
}

// The first match wins, so the selected hat shows as pressed whatever else is true of it. HAT_NONE
// is settled before the unlock test and stays selectable on a level that unlocks a new hat. On
// such a level, other unlocked hats become UNLOCKED_SPECIAL_LEVEL_LOCKED.
HatIntroUI::EState HatIntroUI::ComputeState() const {
    if (m_eType == Round().eSelectedHatType) return EState::UNLOCKED_PRESSED;
    if (m_eType == EHatType::HAT_NONE) return EState::UNLOCKED;
    if (m_eType == EHatType::HAT_UNAVAILABLE) return EState::UNAVAILABLE;
    if (!PlayerProgressManager::IsHatUnlocked(m_eType)) return EState::LOCKED;
    return LevelUnlockingHat() != EHatType::HAT_NONE ? EState::UNLOCKED_SPECIAL_LEVEL_LOCKED
                                                     : EState::UNLOCKED;
}

void HatIntroUI::RefreshUI() {
    // A redraw also returns the tile to its normal place in the drawing order, in case something
    // had raised it.
    DrawOnTop(false);
    RefreshAmount();
    if (kiln::Animator* animator = m_pAnimator.Get())
        animator->SetBool("Recommended", m_bRecommended);
    // The state is worked out from the round record and the player's progress at each redraw, so a
    // selection made elsewhere shows here after a refresh.
    SetState(ComputeState());
}

void HatIntroUI::RefreshAmount() {
    kiln::Text* charges = m_pTxtNoCharges.Get();
    kiln::Image* gauge = m_pFuelFill.Get();
    kiln::Text* gaugeText = m_pTxtFuelFill.Get();
    // The three widgets are needed together: if one is missing, neither the count nor the gauge is
    // drawn.
    if (charges == nullptr || gauge == nullptr || gaugeText == nullptr) return;
    const int n = HatsGlobalsData::GetNumberOfChargesToDisplay(m_eType);
    charges->SetText("x" + std::to_string(n));
    // No charges left turns the count red; other values are white.
    charges->color = n != 0 ? kWhite : kRed;
    int filled = 0;
    int maximum = 0;
    // Fills in the progress towards the next charge: 3 units of 4 fill the gauge to 0.75 and read
    // "3/4".
    HatsGlobalsData::GetHatIncompletChargeStatusToDisplay(m_eType, filled, maximum);
    // A hat whose recharge gives no fuel price has no maximum: an empty gauge.
    gauge->SetFillAmount(maximum > 0 ? static_cast<float>(filled) / static_cast<float>(maximum)
                                     : 0.0f);
    gaugeText->SetText(std::to_string(filled) + "/" + std::to_string(maximum));
    // Can show the gauge text's parent but does not hide it, so a later call with the flag off
    // leaves it as it is.
    if (m_bShowFuelTxtInfo) {
        if (kiln::Transform* parent = gaugeText->gameObject().transform().parent()) {
            parent->gameObject().SetActive(true);
        }
    }
    // For a hat that was not unlocked before, the count is replaced by the initial free charges,
    // in white even if the real count above came out as 0.
    if (!m_bWasPreviouslyUnlocked) {
        charges->SetText("x" + std::to_string(HatsGlobalsData::GetInitialFreeCharges()));
        charges->color = kWhite;
    }
    // Copied last, so that the duplicate takes the final text and colour, including the
    // replacement just above.
    if (kiln::Text* copy = m_pTxtNoChargesDuplicate.Get()) {
        copy->SetText(charges->text);
        copy->color = charges->color;
    }
}

void HatIntroUI::SetNameColor(const kiln::Color& color) {
    SetTextColor(m_pTxtHatName.Get(), color);
}

void HatIntroUI::SetState(EState state) {
    // The state is stored even if the animator is inactive and the trigger is dropped, because
    // Press decides by m_eState and not by what is on screen.
    m_eState = state;
    // HAT_NONE has trigger variants of its own for the unlocked and pressed looks. The remaining
    // states share one trigger for all hats and leave the name colour alone.
    const bool classic = m_eType == EHatType::HAT_NONE;
    switch (state) {
        case EState::UNLOCKED:
            SetNameColor(m_pColorNone);
            SetAnimatorTrigger(classic ? ETriggersAnim::UnlockedClassic : ETriggersAnim::Unlocked);
            break;
        case EState::UNLOCKED_PRESSED:
            if (const HatSpriteAssoc* assoc = FindHatSpriteMenuAssoc(m_eType)) {
                SetNameColor(assoc->m_pColor);
            }
            SetAnimatorTrigger(classic ? ETriggersAnim::PressedClassic : ETriggersAnim::Pressed);
            break;
        case EState::LOCKED:
            SetAnimatorTrigger(ETriggersAnim::Locked);
            break;
        case EState::UNLOCKED_SPECIAL_LEVEL_LOCKED:
            SetAnimatorTrigger(ETriggersAnim::UnlockedSpecialLevelLocked);
            break;
        case EState::UNAVAILABLE:
            SetAnimatorTrigger(ETriggersAnim::Unavailable);
            break;
        default:
            break;
    }
}

void HatIntroUI::SetAnimatorTrigger(ETriggersAnim trigger) {
    kiln::Animator* animator = m_pAnimator.Get();
    // An inactive animator would not take the trigger, so nothing is attempted. RefreshUI sets the
    // state again and with it the trigger.
    if (animator == nullptr || !animator->IsActiveAndEnabled()) return;
    // Switching the animator off and on restarts it, so the new trigger plays from the start state
    // whatever was running.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    // The restart puts the parameters back to their defaults.
    animator->SetBool("Recommended", m_bRecommended);
    // Clears triggers still pending from earlier states, so that the one set below is the only one
    // waiting.
    for (int hash : m_arrTriggersAnimator) animator->ResetTrigger(hash);
    animator->SetTrigger(m_arrTriggersAnimator[static_cast<std::size_t>(trigger)]);
}

void HatIntroUI::OnPointerDown(kiln::PointerEventData&) {
    // Acts as soon as the finger goes down, without waiting for the release. True marks a real
    // touch, which enables sounds, the recharge offer and tutorial steps.
    Press(true);
}

void HatIntroUI::OpenPopup(EHatType hat, EHatPopupType type) {
    if (MenuManager* menus = ContextOf(*this).menus) {
        // The popup is chosen and filled before the screen opens. This tile is passed as the
        // object to align to, so the floating messages for locked hats appear by it.
        if (auto* popup = menus->GetScreenAs<HatPopupMenu>(EMenuScreenType::MENU_POPUP_HAT_INTRO)) {
            popup->SelectHatPopup(hat, type, &gameObject(), FloatingText::EVerticalAlign::BOTTOM);
        }
        OpenHatPopupScreen(menus);
    }
    HideIntroHints();
}

// Ends in one of three ways. A touch on a hat without charges opens the recharge popup and selects
// nothing; during the level-2 tutorial the pirate hat alone can be selected; otherwise the hat
// becomes the selection. A press that is no touch skips the charge test, so it can select a hat
// with no charges.
void HatIntroUI::PressUnlocked(bool bFromTouch) {
    RoundStaticRMSData& round = Round();
    if (m_eType != EHatType::HAT_NONE &&
        HatsGlobalsData::GetNumberOfChargesToDisplay(m_eType) <= 0 && bFromTouch) {
        // While the free-charge hint is still active the popup offers the recharge for free. The
        // tutorial event sent here carries true, and OnActionPopup sends the same one with false
        // when the player accepts.
        const bool free = PlayerProgressManager::IsTutorialEntityActive(
            ETutorialType::FREE_CHARGE_HAT_HINT, true);
        if (free)
            Statistics::OnEventTutorial(static_cast<int>(ETutorialType::FREE_CHARGE_HAT_HINT),
                                        true);
        OpenPopup(m_eType,
                  free ? EHatPopupType::OUT_OF_MAGIC_DUST_FREE : EHatPopupType::OUT_OF_MAGIC_DUST);
        return;
    }
    // The slot may be unset, in which case the tutorial counts as not running.
    const auto& level2 = HatScreensPort::Get().isSagaLevel2IntroTutorialActive;
    const bool tutorial = level2 && level2() &&
                          PlayerProgressManager::IsTutorialEntityActive(
                              ETutorialType::SAGA_LEVEL_2_INTRO_SELECT_HAT_HINT, true);
    if (!tutorial) {
        SetState(EState::UNLOCKED_PRESSED);
        if (bFromTouch) ClickSound();
        round.eSelectedHatType = m_eType;
        return;
    }
    // While the level-2 tutorial runs only the pirate hat can be picked.
    if (m_eType != EHatType::HAT_PIRATE) return;
    // The hints on the saga intro screen are removed as soon as the right hat is picked, since
    // they have done their work.
    if (MenuManager* menus = ContextOf(*this).menus) {
        if (MenuScreen* intro =
                menus->GetScreen(EMenuScreenType::MENU_SCREEN_SAGA_MAZE_INTRO, false)) {
            intro->HideAllTutorialHints();
        }
    }
    SetState(EState::UNLOCKED_PRESSED);
    // Only a real touch completes the tutorial step. A press from code selects the hat but leaves
    // the step open.
    if (bFromTouch) {
        const auto tut = ETutorialType::SAGA_LEVEL_2_INTRO_SELECT_HAT_HINT;
        Statistics::OnEventTutorial(static_cast<int>(tut), false);
        PlayerProgressManager::DoTutorialEntityDisplayed(tut);
        ClickSound();
    }
    round.eSelectedHatType = m_eType;
}

void HatIntroUI::Press(bool bFromTouch) {
    RoundStaticRMSData& round = Round();
    // Goes by the state stored at the last refresh. The cases differ in whether they change the
    // selection: a locked tile opens a message and leaves it alone.
    switch (m_eState) {
        case EState::UNLOCKED:
            PressUnlocked(bFromTouch);
            break;
        case EState::UNLOCKED_PRESSED:
            // A second touch on the selected hat opens its information popup; the selection itself
            // stays the same.
            round.eSelectedHatType = m_eType;
            if (bFromTouch) {
                OpenPopup(m_eType, EHatPopupType::INFO);
                ClickSound();
            }
            break;
        case EState::LOCKED:
            OpenPopup(m_eType, EHatPopupType::LOCKED);
            break;
        case EState::UNLOCKED_SPECIAL_LEVEL_LOCKED:
            // The message is about the hat that this level unlocks, not about the tile that was
            // pressed.
            OpenPopup(LevelUnlockingHat(), EHatPopupType::UNLOCKED_SPECIAL_LEVEL_LOCKED);
            break;
        default:
            break;
    }
    // Sent after the switch, so that listeners get the final selection. It goes out even if the
    // press changed nothing: touching a locked hat announces the earlier selection once more.
    EventData data;
    data.valueInt = static_cast<int>(round.eSelectedHatType);
    LogicEventManager::TriggerEvent(ELogicEventType::BUTTON_HAT_INTRO_SELECTED, data);
    const HatScreensPort& port = HatScreensPort::Get();
    // Lets the other tiles drop their pressed look, so that one tile at most appears selected.
    if (port.unpressUnselectedHats) port.unpressUnselectedHats(round.eSelectedHatType);
    const int selected = static_cast<int>(round.eSelectedHatType);
    if (port.setPlayButtonInteractable)
        port.setPlayButtonInteractable(selected >= 0 && selected <= 4);
}

void HatIntroUI::Unpress() {
    // Other states are left alone, so a locked tile does not turn into an unlocked one. The
    // selection in the round record is not touched either.
    if (m_eState == EState::UNLOCKED_PRESSED) SetState(EState::UNLOCKED);
}

void HatIntroUI::DrawOnTop(bool b) {
    if (kiln::Canvas* canvas = m_pCanvas.Get()) {
        // Raising sets an order of 10 on the canvas; lowering just turns the override off and
        // leaves the number in place.
        canvas->overrideSorting = b;
        if (b) canvas->sortingOrder = 10;
    }
}

void HatIntroUI::SetCanReceiveInput(bool bIsRaycaster) {
    // Blocks touches through the raycaster, so the tile's look and state stay unchanged while it
    // cannot be pressed.
    if (auto* raycaster = gameObject().GetComponent<kiln::GraphicRaycaster>()) {
        raycaster->SetEnabled(bIsRaycaster);
    }
}

// HatPopup -----------------------------------------------------------------------

void HatPopup::OnCreated() {
    Popup::OnCreated();
    // The content has an animator apart from the popup's own, used in OnPopupInFinished for the
    // badge.
    if (kiln::GameObject* parent = m_pContentAnimatorParent.Get()) {
        m_pContentAnimator = parent->GetComponent<kiln::Animator>();
    }
    if (PrefabInstance* holder = m_pBtnXPref.Get()) {
        if (kiln::GameObject* x = holder->GetObject(false)) {
            if (auto* button = x->GetComponent<Button_Simple>()) {
                // The close button leaves by the same out animation as the main button. The flag
                // set first is what lets OnPopupOutFinished tell the two apart.
                button->Init([this] {
                    m_bShouldForceClose = true;
                    OnButtonClicked();
                });
            }
        }
    }
}

void HatPopup::Init(MenuScreen* pParent, const HatInfoPopupUIProperties& props, bool /*fuel*/,
                    bool bHasBadge, bool /*wasUnlocked*/) {
    Popup::Init(pParent);
    // Has to be set before the texts below and InitHatInfoZone, which look things up by
    // m_eHatType. The two unnamed flags are not used at this level; derived popups apply theirs
    // through InitHatDisplay.
    m_eHatType = props.m_eHatType;
    // Can switch the badge on but not off: without bHasBadge the badge stays as it was. Its text
    // shows the initial free charges, so a value of 3 reads "x3".
    if (bHasBadge) {
        if (PrefabInstance* badge = m_pBadgePref.Get()) {
            badge->gameObject().SetActive(true);
            if (kiln::GameObject* obj = badge->GetObject(false)) {
                if (auto* info = obj->GetComponent<InfoBadge>()) {
                    info->Init("x" + std::to_string(HatsGlobalsData::GetInitialFreeCharges()),
                               TextOf("FREE_CHARGES"));
                }
            }
        }
    }
    SetImageColor(m_pImgPanelBorder.Get(), props.m_pBorderColor);
    SetImageColor(m_pImgPanelTitle.Get(), props.m_pBorderColor);
    SetImageColor(m_pImgPanelTitleRibbonLeft.Get(), props.m_pTitleRibbonColor);
    SetImageColor(m_pImgPanelTitleRibbonRight.Get(), props.m_pTitleRibbonColor);
    SetText(m_pTxtTitle.Get(),
            Upper(TextWith("HAT_INFO_TITLE", "$HAT$", HatsGlobalsData::GetHatName(m_eHatType))));
    SetTextColor(m_pTxtTitle.Get(), props.m_pTextTitleColor);
    SetText(m_pTxtDesciption.Get(), HatsGlobalsData::GetHatDescription(m_eHatType));
    InitHatInfoZone();
    SetImageColor(m_pAbilityTriggerHighlight.Get(), props.m_pTextHighlightColor);
    SetImageColor(m_pAbilityTitleHighlight.Get(), props.m_pTextHighlightColor);
}

void HatPopup::InitHatInfoZone() {
    // HAT_NONE has no ability, so both ability panels are hidden and their texts are not looked
    // up.
    const bool hat = m_eHatType != EHatType::HAT_NONE;
    SetActive(m_pPanelAbilityTrigger.Get(), hat);
    SetActive(m_pPanelAbilityInfo.Get(), hat);
    if (!hat) return;
    SetText(m_pTxtAbilityTriggerDesc.Get(), HatsGlobalsData::GetHatAbilityTrigger(m_eHatType));
    SetText(m_pTxtAbilityTitle.Get(), HatsGlobalsData::GetHatAbilityName(m_eHatType));
    SetText(m_pTxtAbilityDesc.Get(), HatsGlobalsData::GetHatAbilityDescription(m_eHatType));
}

void HatPopup::InitHatDisplay(bool bShowFuelInfo, bool bWasPreviouslyUnlocked) {
    const int hat = static_cast<int>(m_eHatType);
    // Hats 1 to 4 use the hat holder and other values the default one, and exactly one of the two
    // is marked active. Hat 3, for example, turns the hat holder on and the default off.
    const bool real = hat >= 1 && hat <= 4;
    PrefabInstance* hatHolder = m_pHatAnimation.Get();
    PrefabInstance* defaultHolder = m_pDefaultHatAnimTemplate.Get();
    if (hatHolder != nullptr) hatHolder->gameObject().SetActive(real);
    if (defaultHolder != nullptr) defaultHolder->gameObject().SetActive(!real);
    PrefabInstance* shown = real ? hatHolder : defaultHolder;
    kiln::GameObject* obj = shown != nullptr ? shown->GetObject(false) : nullptr;
    // The hat is drawn by a HatIntroUI tile inside the holder, so the picture, charge count and
    // gauge follow the same rules as in the selector. That tile also subscribes to the hat's fuel
    // and updates itself.
    HatIntroUI* selector = obj != nullptr ? obj->GetComponentInChildren<HatIntroUI>(true) : nullptr;
    if (selector != nullptr) selector->Init(m_eHatType, bShowFuelInfo, bWasPreviouslyUnlocked);
}

void HatPopup::OnButtonClicked() {
    // Starts the out animation and nothing more; the button's action waits for OnPopupOutFinished.
    SetAnimatorTrigger(ETriggersAnim::OnPopupOut);
}

void HatPopup::OnPopupInFinished() {
    PrefabInstance* badge = m_pBadgePref.Get();
    // The badge has its own animation, started once the popup has fully appeared and only if Init
    // switched the badge on.
    if (badge != nullptr && badge->gameObject().activeSelf() && m_pContentAnimator) {
        m_pContentAnimator->SetTrigger("BadgeAnim");
    }
}

// Turns the end of the animation into an action: the close button leads to the parent's OnDismiss,
// the main button to OnOut. For a recharge popup this is the difference between leaving and
// buying. Without a parent the popup just steps back one screen.
void HatPopup::OnPopupOutFinished() {
    MenuScreen* parent = GetParentScreen();
    if (parent == nullptr) {
        if (MenuManager* menus = ContextOf(*this).menus) menus->OnBack(true);
    } else if (m_bShouldForceClose) {
        // Reset before the call, so the next closing of this popup starts as an ordinary one.
        m_bShouldForceClose = false;
        parent->OnDismiss();
    } else {
        parent->OnOut();
    }
}

void HatChargePopup::Init(MenuScreen* pParent, const HatInfoPopupUIProperties& props,
                          bool bIsFreeCharge) {
    // The base call must come first: it sets m_eHatType, used below, and writes a general title
    // that the next lines replace.
    HatPopup::Init(pParent, props, false, false, false);
    const std::string name = HatsGlobalsData::GetHatName(m_eHatType);
    if (kiln::Text* title = m_pTxtTitle.Get()) {
        title->SetText(Upper(TextWith("OUT_OF_MAGIC_DUST", "$HAT$", name)));
        // The title colour moves to the outlines and the letters turn white, unlike the other hat
        // popups, which colour the letters themselves.
        for (auto* outline : title->gameObject().GetComponents<kiln::Outline>()) {
            outline->effectColor = props.m_pTextTitleColor;
        }
        title->color = kWhite;
    }
    SetText(m_pTxtFuelSources.Get(), TextOf(bIsFreeCharge ? "FREE_HAT_CHARGE_HINT" : "FIND_FUEL"));
    const HatSpriteAssoc* assoc = FindHatSpriteMenuAssoc(m_eHatType);
    if (assoc != nullptr && m_pImgHatFuel) {
        if (auto fuel = SpriteNamed(assoc->m_SpriteFuel)) m_pImgHatFuel->SetSprite(fuel);
    }
    if (kiln::Text* button = m_pTxtButton.Get()) {
        SetActive(button->gameObject().transform().parent() != nullptr
                      ? &button->gameObject().transform().parent()->gameObject()
                      : nullptr,
                  true);
        button->SetText(TextOf(bIsFreeCharge ? "RECHARGE_FREE" : "RECHARGE"));
    }
    const EconomyBuyEntityInventory rule =
        HatsGlobalsData::GetHatRechargeBuyEntityInventory(m_eHatType);
    // Finds the object around a widget, so that the label and its surroundings can be hidden
    // together. Null comes back for a missing widget or one without a parent, and SetActive
    // accepts that.
    auto parentOf = [](kiln::Component* c) -> kiln::GameObject* {
        kiln::Transform* p = c != nullptr ? c->gameObject().transform().parent() : nullptr;
        return p != nullptr ? &p->gameObject() : nullptr;
    };
    SetActive(parentOf(m_pTxtButtonPrice.Get()), !bIsFreeCharge);
    // The price is written only for a paid recharge; a cost of 30 shows as "30". In the free case
    // its parent is hidden and the text stays untouched.
    if (!bIsFreeCharge) SetText(m_pTxtButtonPrice.Get(), std::to_string(rule.m_nCostItemAmount));
    SetText(m_pTxtHatChargeType.Get(), TextWith("HAT_CHARGES_WITH", "$HAT$", name));
    SetText(m_pTxtFuelColor.Get(),
            TextWith("FUEL_COLOR", "$drop_color$",
                     assoc != nullptr ? TextOf(assoc->m_szColorTextKey) : ""));
    SetText(m_pTxtChargeHat.Get(), TextOf(bIsFreeCharge ? "RECHARGE_FREE_HINT" : "CHARGE_HAT"));
    SetActive(parentOf(m_pImgButtonCurrency.Get()), !bIsFreeCharge);
    if (!bIsFreeCharge && m_pImgButtonCurrency) {
        // The icon follows the currency of the recharge rule, so the button shows the right one
        // even if the price moves to another currency.
        if (auto sprite =
                ItemMenuSprite(EItemType::CURRENCY, static_cast<int>(rule.m_eCostItemType))) {
            m_pImgButtonCurrency->SetSprite(sprite);
        }
    }
    // The first flag shows the fuel numbers. The second makes the tile show the real number of
    // charges instead of the initial free ones.
    InitHatDisplay(true, true);
}

void HatInfoPopup::Init(MenuScreen* pParent, const HatInfoPopupUIProperties& props,
                        bool bShowFuelInfo, bool bHasBadge, bool bWasPreviouslyUnlocked) {
    HatPopup::Init(pParent, props, false, bHasBadge, false);
    // The display flags go to the tile here, because HatPopup::Init ignores the ones it is given.
    InitHatDisplay(bShowFuelInfo, bWasPreviouslyUnlocked);
}

void HatUnlockPopup::Init(MenuScreen* pParent, const HatInfoPopupUIProperties& props,
                          bool /*bShowFuelInfo*/, bool bHasBadge, bool /*bWasPreviouslyUnlocked*/) {
    HatPopup::Init(pParent, props, false, bHasBadge, false);
    // This popup does not use InitHatDisplay. It puts the hat's own template into the animation
    // holder instead, so the tile's charge count plays no part.
    const auto* list = RegistryList<HatInfoAssoc>(&GlobalDataManager::hatInfoAssocList);
    if (list != nullptr && m_pHatAnimation) {
        for (const HatInfoAssoc& entry : *list) {
            if (entry.m_eType != m_eHatType) continue;
            // The template must be assigned before GetObject is called on the next statement,
            // which then gets the object for it. A hat without an entry keeps the holder's present
            // prefab.
            m_pHatAnimation->prefab = kiln::AssetRef<kiln::Template>(
                kiln::AssetDatabase::Main().Find<kiln::Template>(entry.m_Template));
            m_pHatAnimation->GetObject(false);
            break;
        }
    }
    // Without a badge the title's layout padding is cleared; with one it stays as laid out.
    if (!bHasBadge && m_pImgPanelTitle) {
        if (auto* layout =
                m_pImgPanelTitle->gameObject().GetComponent<kiln::HorizontalLayoutGroup>()) {
            layout->padding = {};
        }
    }
}

// HatPopupMenu -------------------------------------------------------------------

void HatPopupMenu::BuildPopupList_() {
    // Built once, by whichever of OnCreated and SelectHatPopup runs first, because a popup may be
    // chosen before the screen has been created. If the two lists differ in length, the surplus
    // entries of the longer one are ignored.
    if (!m_arrPopupsProp.empty()) return;
    for (std::size_t i = 0; i < m_arrPopupTypes_.size() && i < m_arrPopupParents_.size(); ++i) {
        m_arrPopupsProp.push_back(
            {static_cast<EHatPopupType>(m_arrPopupTypes_[i]), m_arrPopupParents_[i]});
    }
}

void HatPopupMenu::OnCreated() {
    BuildPopupList_();
    MenuScreen::OnCreated();
}

void HatPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    // Parents are hidden first and then the chosen one is shown, so a popup from an earlier
    // opening cannot remain beside it.
    for (HatPopupProperties& p : m_arrPopupsProp) SetActive(p.m_pPopupParent.Get(), false);
    if (m_pSelectedPopup) SetActive(m_pSelectedPopup->m_pPopupParent.Get(), true);
}

void HatPopupMenu::OnDeactivated() {
    MenuScreen::OnDeactivated();
    // Clearing the choice means that reopening without SelectHatPopup shows no popup. It also
    // means that code which closes the screen must read the hat beforehand.
    m_pSelectedPopup.reset();
    m_eSelectedHatTypePopup = EHatType::HAT_NONE;
}

HatInfoPopupUIProperties HatPopupMenu::GetHatInfoUIProp(EHatType hat) const {
    for (const HatInfoPopupUIProperties& p : m_arrHatInfoUI) {
        if (p.m_eHatType == hat) return p;
    }
    // No colours for this hat (HAT_NONE among them): the popup's own look.
    HatInfoPopupUIProperties none;
    none.m_eHatType = hat;
    return none;
}

// Serves the short messages that need no panel, so the grey backdrop is turned off. The holder
// must not be null; SelectHatPopup checks that before calling.
void HatPopupMenu::ShowFloatingText_(kiln::GameObject* holder, const std::string& text,
                                     kiln::GameObject* objAlign,
                                     FloatingText::EVerticalAlign vertAlign) {
    SetActive(m_pPanelGray.Get(), false);
    auto* prefab = holder->GetComponent<PrefabInstance>();
    kiln::GameObject* obj = prefab != nullptr ? prefab->GetObject(false) : nullptr;
    if (auto* floating = obj != nullptr ? obj->GetComponent<FloatingText>() : nullptr) {
        floating->Init(text, EMenuScreenType::MENU_POPUP_HAT_INTRO, objAlign, vertAlign);
    }
}

// Chooses the popup and fills it, but leaves showing it to OnActivated. The chosen entry decides
// later what OnActionPopup and OnDismiss do.
void HatPopupMenu::SelectHatPopup(EHatType ehatType, EHatPopupType ePopupType,
                                  kiln::GameObject* objAlign,
                                  FloatingText::EVerticalAlign vertAlign) {
    BuildPopupList_();
    // Reset first, so that a type without an entry in the list leaves nothing selected instead of
    // the previous popup.
    m_pSelectedPopup.reset();
    for (const HatPopupProperties& p : m_arrPopupsProp) {
        if (p.m_eHatPopupType == ePopupType) {
            m_pSelectedPopup = p;
            break;
        }
    }
    if (!m_pSelectedPopup || !m_pSelectedPopup->m_pPopupParent) return;
    m_eSelectedHatTypePopup = ehatType;
    const HatInfoPopupUIProperties colours = GetHatInfoUIProp(ehatType);
    kiln::GameObject* holder = m_pSelectedPopup->m_pPopupParent.Get();
    auto* prefab = holder->GetComponent<PrefabInstance>();
    if (prefab == nullptr) return;
    // The full popups ask for their object with true, whereas the floating messages and the hat
    // holders ask with false.
    auto fresh = [prefab]() { return prefab->GetObject(true); };
    switch (ePopupType) {
        case EHatPopupType::OUT_OF_MAGIC_DUST:
        case EHatPopupType::OUT_OF_MAGIC_DUST_FREE: {
            SetActive(m_pPanelGray.Get(), true);
            kiln::GameObject* obj = fresh();
            if (auto* popup = obj != nullptr ? obj->GetComponent<HatChargePopup>() : nullptr) {
                // Both recharge kinds use one popup class; the flag selects the free wording and
                // hides the price.
                popup->Init(this, colours, ePopupType == EHatPopupType::OUT_OF_MAGIC_DUST_FREE);
            }
            break;
        }
        case EHatPopupType::LOCKED:
            ShowFloatingText_(
                holder,
                TextWith("HAT_UNLOCKS_AT_LEVEL", "$X$",
                         std::to_string(HatsGlobalsData::GetLevelIdToUnlockHat(ehatType))),
                objAlign, vertAlign);
            break;
        case EHatPopupType::UNLOCKED_SPECIAL_LEVEL_LOCKED:
            ShowFloatingText_(holder,
                              TextWith("HAT_UNLOCKED_SPECIAL_LEVEL_LOCKED", "$X$",
                                       HatsGlobalsData::GetHatName(ehatType)),
                              objAlign, vertAlign);
            break;
        case EHatPopupType::TRY_TO_PLAY_WITHOUT_HAT_SELECTED:
            ShowFloatingText_(holder, TextOf("TRY_TO_PLAY_WITHOUT_HAT_SELECTED"), objAlign,
                              vertAlign);
            break;
        case EHatPopupType::INFO: {
            SetActive(m_pPanelGray.Get(), true);
            kiln::GameObject* obj = fresh();
            if (auto* popup = obj != nullptr ? obj->GetComponent<HatInfoPopup>() : nullptr) {
                // Shows the fuel numbers and the real charge count, without a badge.
                popup->Init(this, colours, true, false, true);
            }
            break;
        }
        case EHatPopupType::UNLOCKED:
        case EHatPopupType::UNLOCKED_INFO: {
            if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull())
                audio->OnHatPickup();
            SetActive(m_pPanelGray.Get(), true);
            kiln::GameObject* obj = fresh();
            // UNLOCKED is the moment a hat is won and carries the free-charges badge.
            // UNLOCKED_INFO shows the same popup later, from the help tiles, and leaves the badge
            // out.
            const bool unlocked = ePopupType == EHatPopupType::UNLOCKED;
            if (auto* popup = obj != nullptr ? obj->GetComponent<HatUnlockPopup>() : nullptr) {
                popup->Init(this, colours, false, unlocked, !unlocked);
            }
            break;
        }
    }
}

void HatPopupMenu::OnOut() {
    // Reached from the main button of a popup, after its out animation has ended.
    OnActionPopup();
}

void HatPopupMenu::OnDismiss() {
    if (!m_pSelectedPopup) {
        MenuScreen::OnDismiss();
        return;
    }
    const EHatPopupType type = m_pSelectedPopup->m_eHatPopupType;
    // Closing a recharge popup must not start the recharge, so these two kinds just close. For the
    // others the close button does the same as the main one, which lets an UNLOCKED popup still
    // run UnlockHatDismiss.
    if (type == EHatPopupType::OUT_OF_MAGIC_DUST || type == EHatPopupType::OUT_OF_MAGIC_DUST_FREE) {
        DismissPopup();
    } else {
        OnActionPopup();
    }
}

void HatPopupMenu::OnActionPopup() {
    ClickSound();
    // Copied before the switch, because an action may close this screen, and OnDeactivated then
    // clears m_pSelectedPopup while the type is still needed at the end. Without a selection it
    // counts as INFO, which just closes.
    const EHatPopupType type =
        m_pSelectedPopup ? m_pSelectedPopup->m_eHatPopupType : EHatPopupType::INFO;
    switch (type) {
        case EHatPopupType::OUT_OF_MAGIC_DUST:
            TryHatRecharge();
            break;
        case EHatPopupType::OUT_OF_MAGIC_DUST_FREE:
            FreeHatRecharge();
            // Closes the tutorial event that PressUnlocked opened with true.
            Statistics::OnEventTutorial(static_cast<int>(ETutorialType::FREE_CHARGE_HAT_HINT),
                                        false);
            break;
        case EHatPopupType::INFO:
        case EHatPopupType::UNLOCKED_INFO:
            DismissPopup();
            break;
        case EHatPopupType::UNLOCKED:
            UnlockHatDismiss();
            break;
        default:
            break;
    }
    // The rest concerns the hat tiles shown before a round, so it is skipped during play.
    if (round_access::IsInGameplay()) return;
    const auto& select = HatScreensPort::Get().setSelectedHatButton;
    // On a level that unlocks a new hat the other hats cannot be used, so the selection goes back
    // to HAT_NONE whichever popup was closed.
    if (LevelUnlockingHat() != EHatType::HAT_NONE) {
        if (select) select(EHatType::HAT_NONE);
        return;
    }
    if (type == EHatPopupType::UNLOCKED_SPECIAL_LEVEL_LOCKED && select) select(EHatType::HAT_NONE);
}

// Uses the name of the hat's currency as the event name, the same one HatIntroUI::Init listens to.
// This makes the tiles of that hat redraw their charges.
void HatPopupMenu::RaiseFuelEvent() const {
    LogicEventManager::TriggerEvent(
        std::string(kiln::EnumName(HatsGlobalsData::GetHatCurrencyId(m_eSelectedHatTypePopup))),
        EventData::EmptyEventData);
}

void HatPopupMenu::TryHatRecharge() {
    // The purchase may report after this menu has gone, so the callback holds a handle and checks
    // it first.
    kiln::Handle<HatPopupMenu> self(this);
    HatsGlobalsData::ExecuteBuyHatRecharge(m_eSelectedHatTypePopup, [self](bool ok) {
        if (HatPopupMenu* menu = self.Get()) menu->HatRechargeCallback(ok);
    });
}

void HatPopupMenu::FreeHatRecharge() {
    const Offer* offer = HatsGlobalsData::GetOfferMagicDustRechargeFree(m_eSelectedHatTypePopup);
    if (offer == nullptr) {
        // Offline, or a backend without the offer: the popup has already
        // played out, so staying would leave the player on its grey panel.
        kiln::Log::Warning("hats: the economy has no free recharge offer for {}; nothing granted",
                           kiln::EnumName(m_eSelectedHatTypePopup));
        // Runs the ordinary ending with false, which grants nothing and steps back from the
        // screen.
        FreeHatRechargeCallback(false);
        return;
    }
    kiln::Handle<HatPopupMenu> self(this);
    OffersManager::Instance().TryExecuteBuyIngameOffer(offer, [self](bool ok) {
        if (HatPopupMenu* menu = self.Get()) menu->FreeHatRechargeCallback(ok);
    });
}

void HatPopupMenu::HatRechargeCallback(bool success) {
    if (!success) return;
    // Read before OnBack, because closing the screen resets m_eSelectedHatTypePopup to HAT_NONE.
    // The tiles are updated and the recharged hat selected first, then the screen closes.
    const EHatType hat = m_eSelectedHatTypePopup;
    RaiseFuelEvent();
    if (const auto& select = HatScreensPort::Get().setSelectedHatButton) select(hat);
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

void HatPopupMenu::FreeHatRechargeCallback(bool success) {
    if (success) {
        const EHatType hat = m_eSelectedHatTypePopup;
        // PressUnlocked asks about this same hint when it decides between the free and the paid
        // popup, so it is marked after a successful recharge and not after a failed one.
        PlayerProgressManager::DoTutorialEntityDisplayed(ETutorialType::FREE_CHARGE_HAT_HINT);
        PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
        RaiseFuelEvent();
        if (const auto& select = HatScreensPort::Get().setSelectedHatButton) select(hat);
    }
    // Runs for success and failure alike, so the player is taken off this screen in both cases.
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

void HatPopupMenu::DismissPopup() {
    ClickSound();
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

void HatPopupMenu::UnlockHatDismiss() {
    // On the tutorial stage, closing the unlock popup also completes the tutorial step for
    // reaching the hat.
    if (round_access::IsTutorialStage()) {
        const auto tut = ETutorialType::SAGA_LEVEL_1_V2_HAT_REACHED;
        Statistics::OnEventTutorial(static_cast<int>(tut), false);
        PlayerProgressManager::DoTutorialEntityDisplayed(tut);
    }
    // The pause set for the unlock is ended through the port before the screen goes back. With the
    // slot unset, the screen just closes.
    if (const auto& end = HatScreensPort::Get().endHatUnlockPause) end();
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

// Help tiles ---------------------------------------------------------------------

void ButtonHelpHat::Init(EHatType t) {
    // Sets name and picture only: unlike HatIntroUI, a help tile has no states, no charge count
    // and no subscription.
    m_eType = t;
    if (const HatSpriteAssoc* assoc = FindHatSpriteMenuAssoc(t)) {
        if (auto sprite = SpriteNamed(assoc->m_Sprite); sprite && m_pImgHat)
            m_pImgHat->SetSprite(sprite);
    }
    SetText(m_pTxtHatName.Get(), Upper(HatsGlobalsData::GetHatName(t)));
}

void ButtonHelpHat::OnClick() {
    ClickSound();
    if (MenuManager* menus = ContextOf(*this).menus) {
        if (auto* popup = menus->GetScreenAs<HatPopupMenu>(EMenuScreenType::MENU_POPUP_HAT_INTRO)) {
            // The hat is shown as UNLOCKED_INFO without asking whether the player owns it, and the
            // selection in the round record is not changed. As in OpenPopup, the choice is made
            // before the screen opens.
            popup->SelectHatPopup(m_eType, EHatPopupType::UNLOCKED_INFO, &gameObject(),
                                  FloatingText::EVerticalAlign::BOTTOM);
        }
        OpenHatPopupScreen(menus);
    }
}

void HatInfo::OnEndAnimNormalReleased() {
    // Once the release animation is over, the tile returns to its normal look and the menu manager
    // is told to drop its selected object.
    SetAnimatorTrigger(ETriggersAnim::Normal);
    if (MenuManager* menus = ContextOf(*this).menus) menus->UnselectObj();
}

}  // namespace nomzo
