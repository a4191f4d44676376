/*
 * Drives the chest screens: the opening animation that presents gifts one by one, the free and
 * epic chest popups around it, the free chest button, and a separate panel that shows rewards
 * singly and then all together. A popup hands its gift list to OpenChest::Init; taps then move the
 * state machine on until it reaches END and fires OPEN_CHEST_STATE, on which the popup goes back.
 * The counters beside the gifts are driven by the pending amounts kept in PlayerProgressManager.
 * Results and world index must be set on a popup before it is activated, because activation is
 * when they are read.
 */
#include "game/screens/common/chests_screens.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/menus/layout_helpers.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/hats_globals_data.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tutorial_type.h"
#include "game/screens/common/common_widgets.h"
#include "kiln/anim/animation_clip.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/time.h"
#include "kiln/data/template.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(OpenChest, ZkBehaviour) {
    KILN_FIELD(m_pImgChestBottom);
    KILN_FIELD(m_pImgChestTopClosed);
    KILN_FIELD(m_pImgChestTopOpened);
    KILN_FIELD(m_pObjTxtTapToContinue);
    KILN_FIELD(m_pObjParentHat);
    KILN_FIELD(m_pObjParentInventory);
    KILN_FIELD(m_arrImgInv);
    KILN_FIELD(m_pTxtInvAmount);
    KILN_FIELD(m_pImgDrop);
    KILN_FIELD(m_pTxtDropAmount);
    // StartAnimAmount is also searched for by this name among the events of the playing clip, so
    // the method, the string in its body and the clips' events must be renamed together.
    KILN_METHOD(StartAnimAmount);
    KILN_METHOD(OnAnimEnded);
    KILN_METHOD(OnTap);
}
KILN_REGISTER_COMPONENT(FreeChestPopupMenu, MenuScreen) {
    KILN_FIELD(m_pObjParentOpenChest);
}
KILN_REGISTER_COMPONENT(EpicChestPopup, SimplePopup) {
    KILN_FIELD(m_eType);
}
// The claimed popup has no fields of its own to register; its type m_eType comes with
// EpicChestPopup, and EpicChestInfoPopupMenu finds it by that value.
KILN_REGISTER_COMPONENT(EpicChestClaimedPopup, EpicChestPopup) {}
KILN_REGISTER_COMPONENT(EpicChestInfoPopupMenu, MenuScreen) {
    KILN_FIELD(m_arrPopups);
    KILN_FIELD(m_pObjParentOpenChest);
    KILN_FIELD(m_pObjRefForFloatingText);
    KILN_METHOD(OnHintDismiss);
}
KILN_REGISTER_COMPONENT(Button_FreeChest, kiln::Component) {
    KILN_FIELD(m_pObjFreeChestPanel);
    KILN_FIELD(m_pBtn);
    KILN_FIELD(m_pTxtTimer);
    KILN_FIELD(m_pObjOutlineThick);
    KILN_FIELD(m_pObjNotification);
    KILN_FIELD(m_pApplyMaterialOnChildren);
    KILN_FIELD(m_pCanvas);
    KILN_METHOD(OnFreeChestButtonClick);
}
KILN_REGISTER_COMPONENT(ChestItemReward, kiln::Component) {
    KILN_FIELD(m_pImgReward);
    KILN_FIELD(m_pTxtAmount);
}
KILN_REGISTER_COMPONENT(ChestRewardsUI, kiln::Component) {
    KILN_FIELD(m_pPrefChestItemReward);
    KILN_FIELD(m_SingleRewardScreen_m_Panel);
    KILN_FIELD(m_SingleRewardScreen_m_pObjParentReward);
    KILN_FIELD(m_SingleRewardScreen_m_pTxtTitle);
    KILN_FIELD(m_SingleRewardScreen_m_pTxtTutorialHint);
    KILN_FIELD(m_AllRewardsScreen_m_Panel);
    KILN_FIELD(m_AllRewardsScreen_m_GridParent);
    KILN_FIELD(m_AllRewardsScreen_m_pTxtTitle);
    KILN_METHOD(OnTap);
    KILN_METHOD(Reset);
}
KILN_REGISTER_COMPONENT(ChestUI, kiln::Component) {
    KILN_FIELD(m_pImgBottom);
    KILN_FIELD(m_pImgTop);
    KILN_FIELD(m_eType);
    KILN_FIELD(m_nIndex);
}

void RegisterChestsScreensTypes() {
    // Every component described by a block above is listed here; a new one needs both its block
    // and an entry in this list.
    kiln::RegisterComponents<OpenChest, FreeChestPopupMenu, EpicChestPopup, EpicChestClaimedPopup,
                             EpicChestInfoPopupMenu, Button_FreeChest, ChestItemReward,
                             ChestRewardsUI, ChestUI>();
}

namespace {

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// When the name resolves to no sprite the image keeps the picture it had, so a bad name shows the
// previous chest or fuel rather than a blank.
void SetSpriteNamed(kiln::Image* image, const std::string& name) {
    if (image == nullptr) return;
    if (auto sprite = SpriteNamed(name)) image->SetSprite(std::move(sprite));
}

// This set and IsFuelGift share no currency, and together they choose the display in InitAnim. A
// currency in neither set gets no amount text and a trigger without a suffix, so a new gift
// currency belongs in one of them.
bool IsInventoryGift(ECurrencyID c) {
    return c == ECurrencyID::QUARTERS || c == ECurrencyID::STAMINA_SAGA ||
           c == ECurrencyID::STAMINA_TOURNAMENT || c == ECurrencyID::TOKEN;
}

bool IsFuelGift(ECurrencyID c) {
    return c == ECurrencyID::MAGIC_DUST_PIRATE || c == ECurrencyID::MAGIC_DUST_ZEUS ||
           c == ECurrencyID::MAGIC_DUST_MAGICIAN || c == ECurrencyID::MAGIC_DUST_ALIEN;
}

// OPEN_CHEST_STATE is a broadcast: both popups listen to it, and ChestRewardsUI::OnTap fires it
// too. Comparing the current screen type keeps a popup that is not on show from sending another
// screen back.
void BackIfCurrent(MenuManager* menus, EMenuScreenType type, bool withoutFade) {
    if (menus != nullptr && menus->GetCurrentScreenType() == type) menus->OnBack(withoutFade);
}

// A presentation without gifts has nothing to tap through: its screen goes
// back, once the step that opened it has ended, rather than keep the player.
void LeaveWhenIdle(MenuManager* menus, bool& leave) {
    // The flag stays set while a page transition runs, so the request is retried on later ticks
    // instead of being lost.
    if (!leave || menus == nullptr || menus->IsPageTransitionInProgress()) return;
    // Cleared before OnBack, so one empty presentation asks to go back once.
    leave = false;
    menus->OnBack(true);
}

// Switching the component off and on is the restart; callers set their trigger or rebind after it,
// so that it applies to the restarted animator.
void Restart(kiln::Animator* animator) {
    if (animator == nullptr) return;
    animator->SetEnabled(false);
    animator->SetEnabled(true);
}

}  // namespace

// The first matching entry wins, and the index counts for SCORE chests only: (SCORE, 2) needs an
// entry with index 2, while (EPIC, 0) takes the first EPIC entry whatever its index. The pointer
// leads into the editor data's own list, so callers read it at once and do not keep or free it.
const ChestsSpriteAssoc* FindChestSprites(EChestType type, int index) {
    GlobalDataManager* registry = GlobalDataManager::Instance();
    EditorData* data = registry != nullptr ? registry->chestsSpriteMenuAssocList.get() : nullptr;
    const auto* list = data != nullptr ? data->As<std::vector<ChestsSpriteAssoc>>() : nullptr;
    if (list == nullptr) return nullptr;
    for (const ChestsSpriteAssoc& entry : *list) {
        if (entry.m_eType != type) continue;
        if (type == EChestType::SCORE && entry.m_nChestIndex != index) continue;
        return &entry;
    }
    return nullptr;
}

// OpenChest ----------------------------------------------------------------------

void OpenChest::OnCreated() {
    ZkBehaviour::OnCreated();
    m_eAnimItem = EAnimItem::NONE;
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
}

// Every activation puts the state back to NONE, so Init has to come after the object is activated;
// an earlier Init would lose its state.
void OpenChest::OnActivated() {
    ZkBehaviour::OnActivated();
    m_eAnimItem = EAnimItem::NONE;
    ShowTapLabel(false);
    SetState(EState::NONE);
}

void OpenChest::PreInitAllPrefabInstances() {
    bool resolved = false;
    if (PreInitPrefabInstanceGetComponent(m_pObjParentHat.Get(), m_pHatIntro)) {
        resolved = true;
        // The hat is just a display inside the chest, so its own input is turned off as soon as it
        // is resolved.
        if (HatIntroUI* hat = m_pHatIntro.Get()) hat->SetCanReceiveInput(false);
    }
    // The call stands before "|| resolved" on purpose: the other way round, a resolved hat would
    // short-circuit the expression and the inventory item would never be looked up.
    resolved =
        PreInitPrefabInstanceGetComponent(m_pObjParentInventory.Get(), m_pInventory) || resolved;
    // The animator is rebound only when a nested prefab instance was resolved by this call, so
    // that it takes in the objects that have just appeared below it.
    if (resolved && m_pAnimator) {
        Restart(m_pAnimator.Get());
        m_pAnimator->Rebind();
    }
}

void OpenChest::ShowTapLabel(bool shown) {
    if (kiln::GameObject* label = m_pObjTxtTapToContinue.Get()) label->SetActive(shown);
}

// Starts a new presentation from the first gift. An empty list leaves the state at NONE, in which
// taps do nothing; the popups watch for that case and leave by themselves. The chest pictures are
// set last and stay as they were when no sprite entry matches.
void OpenChest::Init(EChestType eChestType, int chestIndex,
                     const std::vector<ItemSimple>& giftList) {
    m_nGiftIndex = 0;
    m_arrGiftList = giftList;
    SetState(m_arrGiftList.empty() ? EState::NONE : EState::ANIM_FIRST);
    if (const ChestsSpriteAssoc* sprites = FindChestSprites(eChestType, chestIndex)) {
        SetSpriteNamed(m_pImgChestBottom.Get(), sprites->m_SpriteBottom);
        SetSpriteNamed(m_pImgChestTopClosed.Get(), sprites->m_SpriteTopClosed);
        SetSpriteNamed(m_pImgChestTopOpened.Get(), sprites->m_SpriteTopOpened);
    }
}

// The state is stored before its entry actions run. ANIM_FIRST and ANIM differ in the trigger and
// the sound chosen by InitAnim; the tap label is visible in TAP and END alone.
void OpenChest::SetState(EState state) {
    m_eState = state;
    switch (state) {
        case EState::NONE:
            ShowTapLabel(false);
            break;
        case EState::ANIM_FIRST:
            InitAnim(true);
            ShowTapLabel(false);
            break;
        case EState::ANIM:
            InitAnim(false);
            ShowTapLabel(false);
            break;
        case EState::TAP:
            ShowTapLabel(true);
            break;
        case EState::END:
            // Once the last gift is done, no amount may stay pending, or the counters elsewhere
            // would go on showing less than the player owns.
            PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
            ShowTapLabel(true);
            break;
    }
}

// A tap during an animation cuts it short, and a tap in TAP moves to the next gift. With two gifts
// and both animations cut short, it takes four taps: end the first, go to index 1, end the second,
// then index 2 equals the size and the state becomes END. Taps in NONE and END are ignored, so the
// event fires once per presentation.
void OpenChest::OnTap() {
    switch (m_eState) {
        case EState::ANIM_FIRST:
        case EState::ANIM:
            EndCurrentAnimation();
            break;
        case EState::TAP:
            ++m_nGiftIndex;
            if (m_nGiftIndex < static_cast<int>(m_arrGiftList.size())) {
                SetState(EState::ANIM);
            } else {
                // END is entered before the event goes out, so listeners find the presentation
                // finished and the pending amounts already reset.
                SetState(EState::END);
                LogicEventManager::TriggerEvent(ELogicEventType::OPEN_CHEST_STATE);
            }
            break;
        default:
            break;
    }
}

// After the last gift m_nGiftIndex equals the list size, so the range check is needed here; NONE
// is the answer then, and also for an empty list.
ECurrencyID OpenChest::GiftCurrency() const {
    if (m_nGiftIndex < 0 || m_nGiftIndex >= static_cast<int>(m_arrGiftList.size())) {
        return ECurrencyID::NONE;
    }
    return static_cast<ECurrencyID>(m_arrGiftList[static_cast<std::size_t>(m_nGiftIndex)].id);
}

// Needs a valid m_nGiftIndex, as the list is indexed unchecked. Both callers see to it: Init
// enters ANIM_FIRST only with a non-empty list, and OnTap enters ANIM only below the size.
void OpenChest::InitAnim(bool first) {
    m_eAnimItem = EAnimItem::NONE;
    const ItemSimple& gift = m_arrGiftList[static_cast<std::size_t>(m_nGiftIndex)];
    const ECurrencyID currency = static_cast<ECurrencyID>(gift.id);
    const std::string amount = "x" + std::to_string(gift.amount);
    std::string suffix;
    if (IsInventoryGift(currency)) {
        m_eAnimItem = EAnimItem::TOP_INVENTORY;
        suffix = "Inventory";
        if (TopBarInventoryItem* item = m_pInventory.Get()) item->Init(gift.id);
        for (auto& image : m_arrImgInv) {
            if (image) {
                if (auto sprite = CurrencyMenuSprite(currency)) image->SetSprite(sprite);
            }
        }
        if (kiln::Text* t = m_pTxtInvAmount.Get()) t->SetText(amount);
    } else if (IsFuelGift(currency)) {
        m_eAnimItem = EAnimItem::HAT;
        suffix = "Hat";
        // The fuel currency decides which hat is shown, and the hat in turn decides the fuel
        // picture of the drop.
        const EHatType hat = HatsGlobalsData::GetHatsType(currency);
        if (HatIntroUI* intro = m_pHatIntro.Get()) intro->Init(hat, false, true);
        if (const HatSpriteAssoc* assoc = FindHatSpriteMenuAssoc(hat)) {
            SetSpriteNamed(m_pImgDrop.Get(), assoc->m_SpriteFuel);
        }
        if (kiln::Text* t = m_pTxtDropAmount.Get()) t->SetText(amount);
    }
    if (HatIntroUI* intro = m_pHatIntro.Get()) {
        Restart(intro->gameObject().GetComponent<kiln::Animator>());
    }
    if (kiln::Animator* animator = m_pAnimator.Get()) {
        Restart(animator);
        // The trigger name is put together from two parts: a first gift of QUARTERS gives
        // "FirstOpenInventory", a later MAGIC_DUST_ZEUS gives "OpenHat". The animator controller
        // must have triggers of exactly these names.
        animator->SetTrigger(std::string(first ? "FirstOpen" : "Open") + suffix);
    }
    if (SpecificAudioManager* audio = Audio()) {
        if (first) {
            audio->OnChestOpen();
        } else {
            audio->OnRewardRetrieve();
        }
    }
}

// Sets the counting speed so that the pending amount runs out just as the clip ends. With a clip
// of 2.0 s, the event at 1.5 s and 100 pending, 0.5 s are left and m_nStep becomes 200 per second.
// Tick does the counting.
void OpenChest::StartAnimAmount() {
    m_bUpdateAmountAnim = true;
    kiln::Animator* animator = m_pAnimator.Get();
    if (animator == nullptr) return;
    const auto clips = animator->GetCurrentAnimatorClipInfo(0);
    if (clips.empty() || !clips.front().clip) return;
    const kiln::AnimationClip& clip = *clips.front().clip;
    float at = 0.0f;
    // The event's own time is read from the clip, so moving the event in the animation changes the
    // speed without a change here; the first event of that name counts.
    for (const kiln::AnimationEvent& ev : clip.events()) {
        if (ev.functionName == "StartAnimAmount") {
            at = ev.time;
            break;
        }
    }
    const float left = clip.length() - at;
    const float pending = PlayerProgressManager::GetAmountToUpdate(GiftCurrency());
    // An event at the very end leaves no time to count: the next frame
    // brings the counter to its total.
    m_nStep = left > 0.0f ? pending / left : pending * 1000.0f;
}

// Anything but TOP_INVENTORY, NONE included, refreshes the hat's amount.
void OpenChest::RefreshDisplay() {
    if (m_eAnimItem == EAnimItem::TOP_INVENTORY) {
        if (TopBarInventoryItem* item = m_pInventory.Get()) item->RefreshAmount();
    } else if (HatIntroUI* hat = m_pHatIntro.Get()) {
        hat->RefreshAmount();
    }
}

void OpenChest::Tick() {
    if (!m_bUpdateAmountAnim) return;
    const ECurrencyID currency = GiftCurrency();
    // The step is scaled by the frame time, so the speed does not depend on the frame rate: at 200
    // per second a frame of 0.02 s takes 4 off the pending amount.
    PlayerProgressManager::ResetWithStepAmountToUpdate(currency, kiln::Time::deltaTime() * m_nStep);
    RefreshDisplay();
    // Counting ends on an exact zero, so the pending amount has to land on 0.0f and not merely
    // come near it.
    if (PlayerProgressManager::GetAmountToUpdate(currency) == 0.0f) m_bUpdateAmountAnim = false;
}

void OpenChest::EndCurrentAnimation() {
    kiln::Animator* animator = m_pAnimator.Get();
    if (animator == nullptr) return;
    const ECurrencyID currency = GiftCurrency();
    // Taking off the whole pending amount at once brings the counter to its total, so a tap skips
    // the counting without leaving the display behind.
    PlayerProgressManager::ResetWithStepAmountToUpdate(
        currency, PlayerProgressManager::GetAmountToUpdate(currency));
    RefreshDisplay();
    m_bUpdateAmountAnim = false;
    const kiln::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // The jump point is the share of the state's length in seconds, used as
    // the normalised time; clips are short, so this lands near their end.
    animator->Play(state.shortNameHash, 0, kTapJumpShare * state.length);
    SetState(EState::TAP);
}

// FreeChestPopupMenu -------------------------------------------------------------

void FreeChestPopupMenu::OnCreated() {
    MenuScreen::OnCreated();
    LogicEventManager::StartListening(
        ELogicEventType::OPEN_CHEST_STATE,
        LogicEventListener(this, &FreeChestPopupMenu::OnOpenChestStateChanged));
    m_aOpenChestListener = true;
}

// The base call comes first, then the nested chest is resolved; OnActivated shows nothing while
// m_pOpenChest is unset.
void FreeChestPopupMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_pObjParentOpenChest.Get(), m_pOpenChest);
}

void FreeChestPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    if (!m_pChest || !m_pOpenChest) return;
    // The list is copied out before the reset, which gives up the result it lives in. Resetting
    // makes a result good for one showing: a later activation without a new one returns above and
    // does not replay old gifts.
    const std::vector<ItemSimple> gifts = m_pChest->m_arrTotalByTypeGiftsList;
    m_pChest.reset();
    m_pOpenChest->Init(EChestType::FREE, 0, gifts);
    // A chest with nothing to show would leave the player on a screen no tap
    // can leave; it goes back at once.
    leaveEmpty_ = gifts.empty();
}

void FreeChestPopupMenu::Tick() {
    MenuScreen::Tick();
    LeaveWhenIdle(Menus(), leaveEmpty_);
}

// While gifts are being shown, a dismiss counts as a tap on the chest, so the player cannot skip
// past them. The normal dismiss applies only without a chest or in state NONE; at END the tap does
// nothing, and the screen leaves through OPEN_CHEST_STATE.
void FreeChestPopupMenu::OnDismiss() {
    OpenChest* chest = m_pOpenChest.Get();
    if (chest == nullptr || chest->GetState() == OpenChest::EState::NONE) {
        MenuScreen::OnDismiss();
        return;
    }
    chest->OnTap();
}

void FreeChestPopupMenu::OnOpenChestStateChanged(EventData) {
    BackIfCurrent(Menus(), m_eType, false);
}

// EpicChestInfoPopupMenu ---------------------------------------------------------

void EpicChestClaimedPopup::OnCreated() {
    SimplePopup::OnCreated();
    m_pPrefParentFloatingText = gameObject().GetComponent<PrefabInstance>();
}

void EpicChestClaimedPopup::OnActivated() {
    SimplePopup::OnActivated();
    // The text object is fetched on activation and kept; if it is not there yet, RefreshUI does
    // nothing and the next activation tries again.
    if (!m_pFloatingText && m_pPrefParentFloatingText) {
        if (kiln::GameObject* obj = m_pPrefParentFloatingText->GetObject(false)) {
            m_pFloatingText = obj->GetComponent<FloatingText>();
        }
    }
    RefreshUI();
}

void EpicChestClaimedPopup::RefreshUI() {
    if (FloatingText* text = m_pFloatingText.Get()) {
        text->Init(TextOf("EPIC_CHEST_ALREADY_CLAIMED"), EMenuScreenType::MENU_SCREEN_NONE,
                   m_pObjRefFloatingText.Get(), FloatingText::EVerticalAlign::BOTTOM);
    }
}

void EpicChestInfoPopupMenu::OnCreated() {
    MenuScreen::OnCreated();
    LogicEventManager::StartListening(
        ELogicEventType::OPEN_CHEST_STATE,
        LogicEventListener(this, &EpicChestInfoPopupMenu::OnOpenChestStateChanged));
}

void EpicChestInfoPopupMenu::PreInitAllPrefabInstances() {
    PreInitPrefabInstanceGetComponent(m_pObjParentOpenChest.Get(), m_pOpenChest);
}

// Call this before the screen is activated: OnActivated reads the world to choose what to show and
// passes the reference object on to the claimed popup.
void EpicChestInfoPopupMenu::SetWorldIdx(int idx, kiln::GameObject* objRefFloatingText) {
    m_nWorldIdx = idx;
    m_pObjRefForFloatingText = objRefFloatingText;
}

void EpicChestInfoPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    // The chest and all popups are hidden first, so nothing from an earlier world or state stays
    // visible; each case below then turns on just what it needs.
    if (PrefabInstance* holder = m_pObjParentOpenChest.Get()) holder->gameObject().SetActive(false);
    const EEpicChestState state = PlayerProgressManager::GetEpicChestState(m_nWorldIdx);
    for (auto& popup : m_arrPopups) {
        if (popup) popup->gameObject().SetActive(false);
    }
    switch (state) {
        case EEpicChestState::LOCKED:
            // Other hints are cleared so that the locked-chest hint stands alone; OnHintDismiss is
            // what closes it and leaves the screen.
            HideAllTutorialHints();
            ActivateHint(static_cast<int>(ETutorialType::SAGA_MAP_CHEST_LOCKED), true, m_nWorldIdx,
                         true);
            break;
        case EEpicChestState::UNLOCKED: {
            // The holder is activated before Init, because OpenChest::OnActivated sets the state
            // to NONE and would wipe out the first animation.
            if (PrefabInstance* holder = m_pObjParentOpenChest.Get())
                holder->gameObject().SetActive(true);
            const EpicChestResult gifts = PlayerProgressManager::GetEpicChestGifts(m_nWorldIdx);
            if (OpenChest* chest = m_pOpenChest.Get()) {
                chest->Init(EChestType::EPIC, 0, gifts.m_arrTotalByTypeGiftsList);
            }
            // Nothing drawn: nothing to tap through, so no way out but back.
            leaveEmpty_ = gifts.m_arrTotalByTypeGiftsList.empty();
            break;
        }
        case EEpicChestState::OPENED: {
            m_pCurrentPopup = nullptr;
            for (auto& popup : m_arrPopups) {
                if (popup && popup->m_eType == EEpicChestPopupType::CLAIMED) {
                    m_pCurrentPopup = popup;
                    break;
                }
            }
            if (EpicChestPopup* popup = m_pCurrentPopup.Get()) {
                // Init hands over the world and the reference object before activation, as
                // EpicChestClaimedPopup draws its floating text as soon as it is activated.
                popup->Init(m_nWorldIdx, m_pObjRefForFloatingText.Get());
                popup->gameObject().SetActive(true);
            } else {
                kiln::Log::Error("POPUP NOT FOUND !!! {}",
                                 kiln::EnumName(EEpicChestPopupType::CLAIMED));
                // Without a claimed popup there would be nothing on the screen to close, so the
                // menu goes back after logging.
                if (MenuManager* menus = Menus()) menus->OnBack(false);
            }
            break;
        }
        default:
            break;
    }
}

void EpicChestInfoPopupMenu::Tick() {
    MenuScreen::Tick();
    LeaveWhenIdle(Menus(), leaveEmpty_);
}

void EpicChestInfoPopupMenu::OnOpenChestStateChanged(EventData) {
    BackIfCurrent(Menus(), m_eType, false);
}

void EpicChestInfoPopupMenu::OnHintDismiss() {
    PlayButtonSound();
    HideAllTutorialHints();
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

// Button_FreeChest ---------------------------------------------------------------

void Button_FreeChest::OnCreated() {
    LogicEventManager::StartListening(ELogicEventType::FREE_CHEST_UPDATE,
                                      LogicEventListener(this, &Button_FreeChest::RefreshUIEvent));
    m_aFreeChestUpdateListener = true;
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
    m_arrTriggersAnimator[0] = kiln::Animator::StringToHash("UnlockedIdle");
}

// Three cases are told apart. An unavailable chest hides the panel and disables the button,
// leaving the rest as it was. An available but locked one shows the panel in grey with the
// remaining time. An unlocked one enables the button and shows the outline, the notification and
// the READY text.
void Button_FreeChest::RefreshUIEvent(EventData) {
    auto setActive = [](kiln::GameObject* o, bool b) {
        if (o != nullptr) o->SetActive(b);
    };
    ButtonRelease* button = m_pBtn.Get();
    if (!PlayerProgressManager::IsFreeChestAvailable()) {
        setActive(m_pObjFreeChestPanel.Get(), false);
        if (button != nullptr) button->SetInteractable(ButtonRelease::EState::DISABLED);
        return;
    }
    setActive(m_pObjFreeChestPanel.Get(), true);
    const bool unlocked = PlayerProgressManager::IsFreeChestUnlocked();
    if (button != nullptr) {
        button->SetInteractable(unlocked ? ButtonRelease::EState::ENABLED
                                         : ButtonRelease::EState::DISABLED);
    }
    setActive(m_pObjOutlineThick.Get(), unlocked);
    setActive(m_pObjNotification.Get(), unlocked);
    if (kiln::Text* timer = m_pTxtTimer.Get()) {
        timer->SetText(unlocked ? TextOf("READY") : PlayerProgressManager::GetFreeChestTimer());
    }
    if (ApplyMaterialOnAllChildren* material = m_pApplyMaterialOnChildren.Get()) {
        material->ApplyMaterial(unlocked ? kiln::UiMaterial::Default : kiln::UiMaterial::Grey);
    }
    if (unlocked) {
        kiln::Animator* animator = m_pAnimator.Get();
        if (animator != nullptr && animator->IsActiveAndEnabled()) {
            // Resetting first clears a trigger still waiting from an earlier update, so repeated
            // events leave one pending and not a stale one.
            animator->ResetTrigger(m_arrTriggersAnimator[0]);
            animator->SetTrigger(m_arrTriggersAnimator[0]);
        }
    }
}

// The sorting order is written only when the override is turned on; after it is turned off the old
// value stays in the canvas but no longer applies.
void Button_FreeChest::DrawOnTop(bool b) {
    if (kiln::Canvas* canvas = m_pCanvas.Get()) {
        canvas->overrideSorting = b;
        if (b) canvas->sortingOrder = 10;
    }
}

void Button_FreeChest::OnFreeChestButtonClick() {
    const FreeChestResult res = PlayerProgressManager::GetFreeChestGifts();
    if (MenuManager* menus = ContextOf(*this).menus) {
        if (auto* popup =
                menus->GetScreenAs<FreeChestPopupMenu>(EMenuScreenType::MENU_POPUP_FREE_CHEST)) {
            // The result must reach the popup before the screen change, since
            // FreeChestPopupMenu::OnActivated returns early without one and would show no gifts.
            popup->SetChestResult(res);
        }
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_FREE_CHEST, true, true,
                             EMenuScreenType::MENU_SCREEN_NONE);
    }
    Clicked.Emit();
    if (SpecificAudioManager* audio = Audio()) audio->OnChestClicked();
}

// ChestRewardsUI and the chest pictures ------------------------------------------

void ChestItemReward::Init(const ItemSimple& reward) {
    if (kiln::Image* image = m_pImgReward.Get()) {
        if (auto sprite = ItemMenuSprite(reward.type, reward.id)) image->SetSprite(sprite);
    }
    if (kiln::Text* text = m_pTxtAmount.Get()) text->SetText(" x" + std::to_string(reward.amount));
}

// Only tutorial types from 601 to 698, both included, belong to the chest: 600 and 699 give NONE.
// A type in range must also still be active, so a hint already marked as displayed by OnTap can
// drop out.
ETutorialType ChestRewardsUI::ActiveChestTutorial(const ItemSimple& gift) const {
    const ETutorialType type = TutorialEntity::GetEntityInventoryTutorialType(gift.id);
    const int v = static_cast<int>(type);
    if (v < 601 || v > 698) return ETutorialType::NONE;
    return PlayerProgressManager::IsTutorialEntityActive(type, true) ? type : ETutorialType::NONE;
}

// The new cell lives under the given parent; the returned pointer is for bookkeeping. Null comes
// back when the template, the parent or the cell's component is missing.
ChestItemReward* ChestRewardsUI::MakeCell(kiln::Transform* parent, const ItemSimple& gift) {
    kiln::Template* cellTemplate = m_pPrefChestItemReward.get();
    if (cellTemplate == nullptr || parent == nullptr) return nullptr;
    kiln::GameObject* cell = kiln::Instantiate(*cellTemplate, parent);
    auto* reward = cell != nullptr ? cell->GetComponent<ChestItemReward>() : nullptr;
    if (reward != nullptr) reward->Init(gift);
    return reward;
}

// Restarts the sequence at the first reward and enters SHOW_ITEM even for an empty list: the
// single panel then appears without a cell, and the next tap leads to SHOW_ALL_REWARDS.
void ChestRewardsUI::SetChestGiftListAndTitle(const std::vector<ItemSimple>& giftList,
                                              const std::string& title, EChestType) {
    m_nRewardIndex = 0;
    m_arrTotalByTypeGiftsList = giftList;
    if (kiln::Text* t = m_SingleRewardScreen_m_pTxtTitle.Get()) t->SetText(title);
    if (kiln::Text* t = m_AllRewardsScreen_m_pTxtTitle.Get()) t->SetText(title);
    if (kiln::Text* t = m_SingleRewardScreen_m_pTxtTutorialHint.Get()) t->SetText("");
    SetState(EChestRewardsUIState::SHOW_ITEM);
}

void ChestRewardsUI::SetState(EChestRewardsUIState state) {
    m_eState = state;
    auto setActive = [](kiln::GameObject* o, bool b) {
        if (o != nullptr) o->SetActive(b);
    };
    switch (state) {
        case EChestRewardsUIState::NONE:
            setActive(m_SingleRewardScreen_m_Panel.Get(), false);
            setActive(m_AllRewardsScreen_m_Panel.Get(), false);
            break;
        case EChestRewardsUIState::SHOW_ITEM: {
            setActive(m_SingleRewardScreen_m_Panel.Get(), true);
            setActive(m_AllRewardsScreen_m_Panel.Get(), false);
            kiln::Transform* holder = m_SingleRewardScreen_m_pObjParentReward.Get();
            // The previous reward's cell is removed before the next is made. Taking the first
            // child is enough, as a pass through this state adds at most one.
            if (holder != nullptr && holder->childCount() > 0) {
                kiln::Destroy(&holder->GetChild(0)->gameObject());
            }
            if (m_nRewardIndex < 0 ||
                m_nRewardIndex >= static_cast<int>(m_arrTotalByTypeGiftsList.size()))
                break;
            const ItemSimple& gift =
                m_arrTotalByTypeGiftsList[static_cast<std::size_t>(m_nRewardIndex)];
            MakeCell(holder, gift);
            kiln::Text* hint = m_SingleRewardScreen_m_pTxtTutorialHint.Get();
            if (hint != nullptr) hint->SetText("");
            if (const ETutorialType tut = ActiveChestTutorial(gift); tut != ETutorialType::NONE) {
                // The tutorial is reported as started here with true; OnTap reports its end with
                // false when the player moves on, so the two calls must stay paired.
                Statistics::OnEventTutorial(static_cast<int>(tut), true);
                if (hint != nullptr) hint->SetText(TutorialEntity::GetTutorialDesc(gift.id));
            }
            break;
        }
        case EChestRewardsUIState::SHOW_ALL_REWARDS:
            setActive(m_SingleRewardScreen_m_Panel.Get(), false);
            setActive(m_AllRewardsScreen_m_Panel.Get(), true);
            for (const ItemSimple& gift : m_arrTotalByTypeGiftsList) {
                if (ChestItemReward* cell = MakeCell(m_AllRewardsScreen_m_GridParent.Get(), gift)) {
                    // The cells are remembered so that DESTROY_ALL_REWARDS can remove exactly
                    // those made here.
                    m_arrRewards.emplace_back(cell);
                }
            }
            break;
        // The grid stays on screen, but taps no longer count, because OnTap returns for this
        // state.
        case EChestRewardsUIState::WAIT_ALL_REWARDS:
            break;
        case EChestRewardsUIState::DESTROY_ALL_REWARDS:
            for (auto& cell : m_arrRewards) {
                // A cell may already have gone with its parent, so its handle is checked before it
                // is destroyed.
                if (cell) kiln::Destroy(&cell->gameObject());
            }
            m_arrRewards.clear();
            // The nested call hides both panels and leaves m_eState at NONE, so the destroying
            // state does not last.
            SetState(EChestRewardsUIState::NONE);
            break;
    }
}

// With two rewards, the first tap shows index 1, the second makes the index 2 and opens the full
// list, and the third enters WAIT_ALL_REWARDS. Each of these fires OPEN_CHEST_STATE after the
// state has changed; a tap in another state fires nothing.
void ChestRewardsUI::OnTap() {
    if (m_eState == EChestRewardsUIState::SHOW_ALL_REWARDS) {
        SetState(EChestRewardsUIState::WAIT_ALL_REWARDS);
    } else if (m_eState == EChestRewardsUIState::SHOW_ITEM) {
        if (m_nRewardIndex >= 0 &&
            m_nRewardIndex < static_cast<int>(m_arrTotalByTypeGiftsList.size())) {
            const ItemSimple& gift =
                m_arrTotalByTypeGiftsList[static_cast<std::size_t>(m_nRewardIndex)];
            if (const ETutorialType tut = ActiveChestTutorial(gift); tut != ETutorialType::NONE) {
                // This has to happen before the index moves on, while the gift is still the one on
                // show; it marks the hint as displayed.
                PlayerProgressManager::DoTutorialEntityDisplayed(tut);
                Statistics::OnEventTutorial(static_cast<int>(tut), false);
            }
        }
        ++m_nRewardIndex;
        SetState(m_nRewardIndex < static_cast<int>(m_arrTotalByTypeGiftsList.size())
                     ? EChestRewardsUIState::SHOW_ITEM
                     : EChestRewardsUIState::SHOW_ALL_REWARDS);
    } else {
        return;
    }
    LogicEventManager::TriggerEvent(ELogicEventType::OPEN_CHEST_STATE);
}

// Shows the chest closed: the top picture is the closed one, and type and index are stored even
// when no sprites are found.
void ChestUI::Init(EChestType t, int i) {
    m_eType = t;
    m_nIndex = i;
    if (const ChestsSpriteAssoc* sprites = FindChestSprites(t, i)) {
        SetSpriteNamed(m_pImgBottom.Get(), sprites->m_SpriteBottom);
        SetSpriteNamed(m_pImgTop.Get(), sprites->m_SpriteTopClosed);
    }
}

}  // namespace nomzo
