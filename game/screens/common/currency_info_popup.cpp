/*
 * Draws the panels that a currency host shows for one currency and carries out the refills started
 * from them. The host hands a panel its properties through InitCurrencyInfoPopup; the panel then
 * subscribes to the amount event, redraws, and passes the same properties on to its nested
 * RefillPanel with two callbacks. A tap goes to OffersManager, and its result returns through a
 * callback into OnRefillResult, which may arm the panel to close. Closing runs through the "Out"
 * trigger, and OnOut then tells the host to finish or to refresh. Nested prefabs can resolve after
 * the first redraw, so redraws tolerate absent widgets and run again once a part arrives.
 */
#include "game/screens/common/currency_info_popup.h"

#include <cmath>

#include "game/core/base/utils.h"
#include "game/core/device/app_info.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/offers_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/screens/common/common_widgets.h"
#include "kiln/core/time.h"

namespace nomzo {

// m_bHasRewardedAds is registered beside the editor data, but a stored value does not last: Init
// sets it to false and works it out again.
KILN_REGISTER_COMPONENT(RefillPanel, ZkBehaviour) {
    KILN_FIELD(m_pPanelRewarded);
    KILN_FIELD(m_pButtonRefillRewardedAd);
    KILN_FIELD(m_pTxt_RewardedAd_Receive_Amount);
    KILN_FIELD(m_pImg_RewardedAd_Receive);
    KILN_FIELD(m_pButtonRefill);
    KILN_FIELD(m_pImg_Refill_Receive);
    KILN_FIELD(m_pImg_Refill_Price);
    KILN_FIELD(m_pTxt_Refill_Price_Amount);
    KILN_FIELD(m_bHasRewardedAds);
    KILN_METHOD(OnBtnClickedRewardedAd);
    KILN_METHOD(OnBtnClickedRefill);
}
// OnOut and OnAutoOut serve as animation events, so their registered names form a contract with
// the clips. Renaming one means changing the clips too.
KILN_REGISTER_COMPONENT(CurrencyInfoPopup, ZkBehaviour) {
    KILN_FIELD(m_ePopupType);
    KILN_FIELD(m_pBtnXPref);
    KILN_FIELD(m_nSpendCurrencyAndPlayAfter);
    KILN_FIELD(m_bCloseOnRefresh);
    KILN_METHOD(OnCloseBtnClicked);
    KILN_METHOD(OnOut);
    KILN_METHOD(OnAutoOut);
    KILN_METHOD(OnRefillFreeButtonClicked);
}
KILN_REGISTER_COMPONENT(CurrencyInfoPopupTimed, CurrencyInfoPopup) {
    KILN_FIELD(m_pTxtTimeUntilNextFree);
    KILN_FIELD(m_pTxtTimer);
}
KILN_REGISTER_COMPONENT(CurrencyInfoPopupAvailable, CurrencyInfoPopupTimed) {
    KILN_FIELD(m_pTxtTitleAvailable);
    KILN_FIELD(m_pImgCurrency);
    KILN_FIELD(m_pTxtAmountPerCap);
    KILN_FIELD(m_pPrefabInstanceRefill);
}
KILN_REGISTER_COMPONENT(CurrencyInfoPopupOut, CurrencyInfoPopupTimed) {
    KILN_FIELD(m_pTxtTitleOut);
    KILN_FIELD(m_pPrefInstanceTopBarItem);
    KILN_FIELD(m_pPrefabInstanceRefill);
}
KILN_REGISTER_COMPONENT(CurrencyInfoPopupOutFree, CurrencyInfoPopupTimed) {
    KILN_FIELD(m_pTxtTitleOut);
    KILN_FIELD(m_pPrefInstanceTopBarItem);
    KILN_FIELD(m_pTxtHint);
    KILN_FIELD(m_pButtonFreeRefill);
}
KILN_REGISTER_COMPONENT(CurrencyInfoPopupFull, CurrencyInfoPopup) {
    KILN_FIELD(m_pPrefParentFloatingText);
}
KILN_REGISTER_COMPONENT(OutOfDiamondsPopupMenu, MenuScreen) {
    KILN_FIELD(m_pPanelRefill);
    KILN_FIELD(m_pPrefParentFloatingText);
    KILN_FIELD(m_pObjFloatingTextReference);
    KILN_METHOD(OnCloseButton);
    KILN_METHOD(OnBuyDiamondsButton);
}

// The host menus and their panels are registered together. CurrencyInfoPopup comes ahead of
// CurrencyInfoPopupTimed, which comes ahead of the three kinds built on it. A new panel class
// needs an entry here besides its registration block.
void RegisterCurrencyPopupTypes() {
    kiln::RegisterComponents<StaminaPopupMenu, StaminaSagaPopupMenu, StaminaTournamentPopupMenu,
                             QuartersPopupMenu, RefillPanel, CurrencyInfoPopup,
                             CurrencyInfoPopupTimed, CurrencyInfoPopupAvailable,
                             CurrencyInfoPopupOut, CurrencyInfoPopupOutFree, CurrencyInfoPopupFull,
                             OutOfDiamondsPopupMenu>();
}

void LogicEventSubscription::Stop() {
    // StopListening needs the same name and listener object that Listen registered, so it has to
    // run before either is cleared. A second Stop finds active_ false and skips the call, which
    // lets Listen and the owners' OnDestroyed use it without checking first.
    if (active_ && listener_) LogicEventManager::StopListening(name_, *listener_);
    active_ = false;
    listener_.reset();
    name_.clear();
}

namespace {

std::string EventName(ELogicEventType ev) {
    return LogicEventManager::GetEventName(ev).value_or("");
}

// The result can be null, and the callers in this file use the pointer within one function instead
// of keeping it in a member.
const Offer* IngameOffer(EOfferIds id) {
    return OffersManager::Instance().GetIngameOffer(id);
}

// A missing offer and an offer without such an item both end up as nullopt, so Init needs a single
// test for either case.
std::optional<ItemAggregator> Copy(const ItemAggregator* item) {
    return item != nullptr ? std::optional<ItemAggregator>(*item) : std::nullopt;
}

// Without a sprite the image keeps what it shows now instead of going blank.
void SetSprite(kiln::Image* image, std::shared_ptr<kiln::Sprite> sprite) {
    if (image != nullptr && sprite) image->SetSprite(std::move(sprite));
}

}  // namespace

// RefillPanel ------------------------------------------------------------------

EOfferIds RefillPanel::GetFreeRefillOfferId(ECurrencyID c) {
    // This lookup and the three after it branch on the same two currencies, STAMINA_TOURNAMENT and
    // QUARTERS. Other currencies get NONE, so supporting another one means adding a branch to each
    // of the four.
    if (c == ECurrencyID::STAMINA_TOURNAMENT) return EOfferIds::STAMINA_TOURNAMENT_REFILL_FREE;
    if (c == ECurrencyID::QUARTERS) return EOfferIds::QUARTERS_REFILL_FREE;
    return EOfferIds::NONE;
}

// Despite the Ad in its name, this is the offer behind the ordinary refill button:
// OnBtnClickedRefill buys it without a video.
EOfferIds RefillPanel::GetRefillAdOfferId(ECurrencyID c) {
    if (c == ECurrencyID::STAMINA_TOURNAMENT) return EOfferIds::STAMINA_TOURNAMENT_REFILL;
    if (c == ECurrencyID::QUARTERS) return EOfferIds::QUARTERS_REFILL;
    return EOfferIds::NONE;
}

EOfferIds RefillPanel::GetRewardedAdOfferId(ECurrencyID c) {
    if (c == ECurrencyID::STAMINA_TOURNAMENT) return EOfferIds::STAMINA_TOURNAMENT_REWARDED_AD;
    if (c == ECurrencyID::QUARTERS) return EOfferIds::QUARTERS_REWARDED_AD;
    return EOfferIds::NONE;
}

// Names the hint that OnFreeRefillCallback marks as displayed once a free refill has succeeded.
ETutorialType RefillPanel::GetFreeChargeTutorial(ECurrencyID c) {
    if (c == ECurrencyID::STAMINA_TOURNAMENT)
        return ETutorialType::FREE_CHARGE_STAMINA_TOURNAMENT_HINT;
    if (c == ECurrencyID::QUARTERS) return ETutorialType::FREE_CHARGE_QUARTERS_HINT;
    return ETutorialType::NONE;
}

void RefillPanel::OnCreated() {
    ZkBehaviour::OnCreated();
    // The listeners are added here and not in Init, because Init runs again at each redraw of the
    // owning panel. Adding them there would stack them, and one tap would then start several
    // purchases.
    if (ButtonRelease* b = m_pButtonRefillRewardedAd.Get()) {
        b->m_pOnClick.AddListener([this] { OnBtnClickedRewardedAd(); });
    }
    if (ButtonRelease* b = m_pButtonRefill.Get()) {
        b->m_pOnClick.AddListener([this] { OnBtnClickedRefill(); });
    }
}

void RefillPanel::OnDestroyed() {
    // The listener was built around this panel's address, so the subscription has to end before
    // the panel goes.
    m_aAmountRewardedAdUpdateListener.Stop();
}

// Has to stand being called repeatedly, since InitRefill calls it on each redraw. Listen returns
// early for an unchanged event name, and the remaining state is overwritten from the current
// offers.
void RefillPanel::Init(const StaminaPopupMenuProperties& prop, MenuCallback rewardedAdMenuCallback,
                       MenuCallback refillMenuCallback) {
    m_pProperties = prop;
    m_aRewardedAdMenuCallback = std::move(rewardedAdMenuCallback);
    m_aRefillMenuCallback = std::move(refillMenuCallback);
    m_aAmountRewardedAdUpdateListener.Listen(EventName(prop.m_eLogicEventType_RewardedAd), this,
                                             &RefillPanel::RefreshUIEvent);
    const Offer* rewarded = IngameOffer(GetRewardedAdOfferId(prop.m_eCurrencyId));
    const Offer* refill = IngameOffer(GetRefillAdOfferId(prop.m_eCurrencyId));
    m_pOfferRewardedAd = rewarded != nullptr;
    m_pOfferRefill = refill != nullptr;
    // Starting from false hides the video part when the offer has gone or lacks a price or a
    // reward; the block below raises it only if both items exist.
    m_bHasRewardedAds = false;
    m_pRewardedAd_Price = Copy(rewarded != nullptr ? rewarded->GetFirstPriceItem() : nullptr);
    m_pRewardedAd_Receive = Copy(rewarded != nullptr ? rewarded->GetFirstReceiveItem() : nullptr);
    if (m_pRewardedAd_Price && m_pRewardedAd_Receive) {
        SetSprite(m_pImg_RewardedAd_Receive.Get(), CurrencyMenuSprite(prop.m_eCurrencyId));
        if (kiln::Text* t = m_pTxt_RewardedAd_Receive_Amount.Get()) {
            // The reward amount goes into the text in place of $X$: a receive item with amount 5
            // puts "5" there.
            t->SetText(TextWith("REFILL_REWARD_FROM_AD", "$X$",
                                std::to_string(m_pRewardedAd_Receive->amount)));
        }
        // Owning the offer is not enough. The player must also hold some of the currency the offer
        // is priced in.
        m_bHasRewardedAds = RewardedCounterAboveZero();
    }
    m_pRefill_Price = Copy(refill != nullptr ? refill->GetFirstPriceItem() : nullptr);
    m_pRefill_Receive = Copy(refill != nullptr ? refill->GetFirstReceiveItem() : nullptr);
    // If either half is missing, the refill widgets keep their earlier content, since nothing here
    // hides them.
    if (m_pRefill_Price && m_pRefill_Receive) {
        SetSprite(m_pImg_Refill_Receive.Get(), CurrencyMenuSprite(prop.m_eCurrencyId));
        SetSprite(m_pImg_Refill_Price.Get(),
                  ItemMenuSprite(m_pRefill_Price->type, m_pRefill_Price->id));
        if (kiln::Text* t = m_pTxt_Refill_Price_Amount.Get()) {
            t->SetText(std::to_string(m_pRefill_Price->amount));
        }
    }
    RefreshUI();
}

// The id of the price item is read as a currency, and the wallet amount of that currency decides:
// 0 held gives false, 1 held gives true.
bool RefillPanel::RewardedCounterAboveZero() const {
    if (!m_pRewardedAd_Price) return false;
    return PlayerProgressManager::GetCurrencyInventoryAmount(
               static_cast<ECurrencyID>(m_pRewardedAd_Price->id)) > 0;
}

// Toggles the video part alone. The paid refill button has no condition of its own here.
void RefillPanel::RefreshUI() {
    if (kiln::GameObject* panel = m_pPanelRewarded.Get()) panel->SetActive(m_bHasRewardedAds);
}

void RefillPanel::RefreshUIEvent(EventData) {
    // This can raise the flag but not lower it. It comes down in Init, which starts from false and
    // reads the wallet again.
    if (m_pRewardedAd_Price && m_pRewardedAd_Receive && RewardedCounterAboveZero()) {
        m_bHasRewardedAds = true;
    }
    RefreshUI();
}

void RefillPanel::OnBtnClickedRewardedAd() {
    // The flag is tested first, so the network check, which is given the FLOATING_TEXT popup type,
    // is skipped when there is no video to show.
    if (!m_bHasRewardedAds || !AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT)) {
        return;
    }
    // The video ends long after this call, possibly when the panel is gone, so the callback holds
    // a handle and checks it before use.
    kiln::Handle<RefillPanel> self(this);
    TAVManager::Instance().LaunchRewardedVideo(TAVManager::kPlacementRewardedVideo,
                                               [self](TAVManager::EAdSuccessStatus status) {
                                                   if (RefillPanel* panel = self.Get())
                                                       panel->OnRewardedVideoEnded(status);
                                               });
}

// The offer is bought after the video has succeeded, so an unfinished video costs and grants
// nothing here. A status other than SUCCESS or FAILED passes without a message.
void RefillPanel::OnRewardedVideoEnded(TAVManager::EAdSuccessStatus status) {
    if (status == TAVManager::EAdSuccessStatus::SUCCESS) {
        // The offer is looked up now and not captured before the video, because the economy
        // records may have been replaced while it played. Before Init there are no properties, and
        // so no offer.
        const Offer* offer = m_pProperties
                                 ? IngameOffer(GetRewardedAdOfferId(m_pProperties->m_eCurrencyId))
                                 : nullptr;
        OffersManager::Instance().TryExecuteBuyIngameOffer(offer, m_aRewardedAdMenuCallback);
    } else if (status == TAVManager::EAdSuccessStatus::FAILED) {
        MenuCustomPopupsBuilder::ShowInformativePopup(
            "", TextOf("TAV_REWARDED_VIDEO_ERROR"), "",
            MenuCustomPopupsBuilder::GetPopupCloseAction());
    }
}

// Makes no comparison of price and wallet itself; the outcome comes back through
// m_aRefillMenuCallback, which InitRefill points at OnBuyRefillCallbackMenu.
void RefillPanel::OnBtnClickedRefill() {
    const Offer* offer =
        m_pProperties ? IngameOffer(GetRefillAdOfferId(m_pProperties->m_eCurrencyId)) : nullptr;
    OffersManager::Instance().TryExecuteBuyIngameOffer(offer, m_aRefillMenuCallback);
}

// CurrencyInfoPopup --------------------------------------------------------------

void CurrencyInfoPopup::OnCreated() {
    ZkBehaviour::OnCreated();
    // May stay empty. SetAnimatorTrigger then shows or closes the panel without an animation.
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
    m_bBtnClosePressed = false;
}

void CurrencyInfoPopup::OnActivated() {
    ZkBehaviour::OnActivated();
    // Redraws on each activation, because the wallet may have changed while the panel was hidden.
    // Before the host has supplied properties, the panels' overrides return at once.
    RefreshUI();
}

void CurrencyInfoPopup::OnDestroyed() {
    // The subscription outlasts deactivation, so hidden panels keep hearing amount events. This is
    // where it ends.
    m_aAmountUpdateListener.Stop();
}

void CurrencyInfoPopup::PreInitAllPrefabInstances() {
    // True from the helper is taken to mean that the part has just been resolved, so the close
    // button gets its handler at that moment.
    if (PreInitPrefabInstanceGetComponent(m_pBtnXPref.Get(), m_pBtnX)) {
        if (Button_Simple* x = m_pBtnX.Get()) x->Init([this] { OnCloseBtnClicked(); });
    }
}

void CurrencyInfoPopup::InitCurrencyInfoPopup(const StaminaPopupMenuProperties& prop,
                                              StaminaPopupMenu* parent,
                                              ECurrencyInfoPopupType popupType,
                                              int amountToSpendAndPlayAfter) {
    // The properties have to be stored before the last two calls, as SetAmountListener and the
    // panels' RefreshUI return early without them.
    m_pProperties = prop;
    m_pParent = parent;
    m_ePopupType = popupType;
    // A value above 0 means that a play is waiting for this refill. The default of -1 means none
    // is.
    m_nSpendCurrencyAndPlayAfter = amountToSpendAndPlayAfter;
    SetAmountListener();
    RefreshUI();
}

// Calling this again for the same currency changes nothing, while another currency moves the
// subscription to its own event.
void CurrencyInfoPopup::SetAmountListener() {
    if (!m_pProperties) return;
    m_aAmountUpdateListener.Listen(EventName(m_pProperties->m_eLogicEventType_Amount), this,
                                   &CurrencyInfoPopup::RefreshUIEvent);
}

ECurrencyID CurrencyInfoPopup::Currency() const {
    // Gives NONE before initialisation, so text helpers such as TimerText, which runs from Tick,
    // need no check of their own.
    return m_pProperties ? m_pProperties->m_eCurrencyId : ECurrencyID::NONE;
}

void CurrencyInfoPopup::SetText(kiln::Text* text, const std::string& value) const {
    if (text != nullptr) text->SetText(value);
}

std::string CurrencyInfoPopup::NextFreeText() const {
    EconomyManager* economy = EconomyManager::Instance();
    const CurrencySettings* rules =
        economy != nullptr ? economy->TryGetCurrencySettings(Currency()) : nullptr;
    // txtLabelName is itself a text key and goes through TextOf before it replaces $X$. Without
    // settings for the currency the sentence is kept and the name is left blank.
    return TextWith("TIME_TO_NEXT_STAMINA_UNIT", "$X$",
                    rules != nullptr ? TextOf(rules->txtLabelName) : "");
}

std::string CurrencyInfoPopup::TimerText() const {
    const CurrencyInventory* wallet = PlayerProgressManager::GetCurrencyInventory(Currency());
    // A missing wallet counts as -1 and so shows no timer. The cast drops the fraction: 65.8
    // seconds are formatted as 65, and 0.9 becomes 0, which clears the text.
    const float seconds = wallet != nullptr ? wallet->GetNextAutogenerateAmountInSeconds() : -1.0f;
    const int whole = static_cast<int>(seconds);
    return whole > 0 ? Utils::FormatTime_HMS_Text(whole) : "";
}

void CurrencyInfoPopup::InitRefill(RefillPanel* refill) {
    if (refill == nullptr || !m_pProperties) return;
    // Purchases and videos can report after this panel has gone, so both callbacks go through a
    // handle.
    kiln::Handle<CurrencyInfoPopup> self(this);
    refill->Init(
        *m_pProperties,
        [self](bool ok) {
            if (CurrencyInfoPopup* p = self.Get()) p->OnBuyRewardedAdCallbackMenu(ok);
        },
        [self](bool ok) {
            if (CurrencyInfoPopup* p = self.Get()) p->OnBuyRefillCallbackMenu(ok);
        });
    refill->RefreshUI();
}

void CurrencyInfoPopup::SetAnimatorTrigger(const std::string& trigger) {
    // Tries again in case the trigger arrives before OnCreated has found the animator.
    if (!m_pAnimator) m_pAnimator = gameObject().GetComponent<kiln::Animator>();
    kiln::Animator* animator = m_pAnimator.Get();
    // With no animator there is no clip whose end could call OnOut, so "Out" calls it directly and
    // "In" just activates the object. Other triggers are dropped.
    if (animator == nullptr) {
        if (trigger == "In") {
            gameObject().SetActive(true);
        } else if (trigger == "Out") {
            OnOut();
        }
        return;
    }
    // The trigger is set only on a panel that is active in the hierarchy, so a hidden panel starts
    // no "Out" animation.
    if (gameObject().activeInHierarchy()) animator->SetTrigger(trigger);
}

void CurrencyInfoPopup::OnCloseBtnClicked() {
    PlayButtonSound();
    // Must come before the trigger: without an animator, SetAnimatorTrigger runs OnOut inside this
    // very call, and OnOut reads the flag.
    m_bBtnClosePressed = true;
    SetAnimatorTrigger("Out");
}

// An ended "Out" has two meanings. With the flag set the player closed the panel and the host
// finishes; otherwise the panel made way for another one and the host refreshes.
void CurrencyInfoPopup::OnOut() {
    if (StaminaPopupMenu* host = m_pParent.Get()) {
        if (m_bBtnClosePressed) {
            host->OnPopupOut();
        } else {
            host->ForceRefresh();
        }
    }
    // Cleared so that the next "Out", which may be a mere change of panel, is not taken for a
    // close.
    m_bBtnClosePressed = false;
}

// Closes the host whether or not the close button was pressed, unlike OnOut.
void CurrencyInfoPopup::OnAutoOut() {
    if (StaminaPopupMenu* host = m_pParent.Get()) host->ForceClose();
    m_bBtnClosePressed = false;
}

void CurrencyInfoPopup::RefreshUIEvent(EventData) {
    // Recorded first, so that OnRefillResult can tell whether the amount changed in the frame in
    // which the refill reported.
    amountEventFrame_ = kiln::Time::frameCount();
    // Every panel of the host hears the event; only the one on show asks the
    // host to reselect, so one change is one reselection (a second one would
    // take a switch under way for done).
    StaminaPopupMenu* host = m_pParent.Get();
    if (host != nullptr && gameObject().activeInHierarchy()) host->RefreshUI();
    RefreshUI();
    CloseIfArmed_();
}

void CurrencyInfoPopup::CloseIfArmed_() {
    if (!m_bCloseOnRefresh) return;
    // Disarmed before the trigger, so a further amount event cannot start the closing twice.
    // Setting the pressed flag makes OnOut treat this like a tap on the close button.
    m_bCloseOnRefresh = false;
    m_bBtnClosePressed = true;
    SetAnimatorTrigger("Out");
}

void CurrencyInfoPopup::OnRefillResult(bool success) {
    // Without a pending play, for instance with the default -1, a successful refill just redraws
    // and the panel stays open.
    if (success && m_nSpendCurrencyAndPlayAfter > 0) {
        if (MenuManager* menus = ContextOf(*this).menus) {
            // The screen under this popup is told to start the play when it becomes visible, which
            // happens once the host has closed. The abandon-game popup leaves the stack so that it
            // does not stand in between.
            if (MenuScreen* below = menus->GetScreen(menus->GetPreviousScreenType(), true)) {
                below->m_bPlayOnVisible = true;
            }
            m_bCloseOnRefresh = true;
            menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_ABANDON_GAME);
        }
        // A refill settled here gives its currency before it reports, so its
        // amount event has already passed: close now rather than wait for a
        // change that may never come.
        if (amountEventFrame_ == kiln::Time::frameCount()) CloseIfArmed_();
    }
    RefreshUI();
}

void CurrencyInfoPopup::OnBuyRewardedAdCallbackMenu(bool success) {
    OnRefillResult(success);
}

void CurrencyInfoPopup::OnBuyRefillCallbackMenu(bool success) {
    OnRefillResult(success);
}

void CurrencyInfoPopup::OnFreeRefillCallback(bool success) {
    // The hint counts as displayed only after the charge was granted, so a failed attempt leaves
    // it as it was. This comes before OnRefillResult, which redraws and may close the panel.
    if (success) {
        PlayerProgressManager::DoTutorialEntityDisplayed(
            RefillPanel::GetFreeChargeTutorial(Currency()));
    }
    OnRefillResult(success);
}

void CurrencyInfoPopup::OnRefillFreeButtonClicked() {
    PlayButtonSound();
    const Offer* offer = IngameOffer(RefillPanel::GetFreeRefillOfferId(Currency()));
    kiln::Handle<CurrencyInfoPopup> self(this);
    OffersManager::Instance().TryExecuteBuyIngameOffer(offer, [self](bool ok) {
        if (CurrencyInfoPopup* p = self.Get()) p->OnFreeRefillCallback(ok);
    });
    // The purchase may settle inside the call above or later. This redraw covers the first case,
    // and the callback brings its own.
    RefreshUI();
}

// The kinds ----------------------------------------------------------------------

void CurrencyInfoPopupTimed::Tick() {
    // The countdown is rewritten on each tick, while the other texts wait for RefreshUI. It goes
    // blank once less than a whole second remains.
    if (kiln::Text* timer = m_pTxtTimer.Get()) timer->SetText(TimerText());
}

void CurrencyInfoPopupAvailable::PreInitAllPrefabInstances() {
    CurrencyInfoPopup::PreInitAllPrefabInstances();
    // The host may already have drawn this panel without its refill part, so the redraw runs again
    // to initialise the part just found.
    if (PreInitPrefabInstanceGetComponent(m_pPrefabInstanceRefill.Get(), m_pRefillPanel)) {
        RefreshUI();
    }
}

void CurrencyInfoPopupAvailable::RefreshUI() {
    if (!m_pProperties) return;
    SetText(m_pTxtTitleAvailable.Get(), TextOf(m_pProperties->m_sAvailable_LabelTitle));
    if (kiln::Image* img = m_pImgCurrency.Get()) {
        if (auto sprite = CurrencyMenuSprite(Currency())) img->SetSprite(std::move(sprite));
    }
    if (kiln::Text* amount = m_pTxtAmountPerCap.Get()) {
        EconomyManager* economy = EconomyManager::Instance();
        const CurrencySettings* rules =
            economy != nullptr ? economy->TryGetCurrencySettings(Currency()) : nullptr;
        // Shows held against limit: 3 units with a maxLimit of 5 give "3/5". Without settings the
        // limit reads 0.
        amount->SetText(
            std::to_string(PlayerProgressManager::GetCurrencyInventoryAmountToDisplay(Currency())) +
            "/" + std::to_string(rules != nullptr ? rules->maxLimit : 0));
    }
    SetText(m_pTxtTimeUntilNextFree.Get(), NextFreeText());
    InitRefill(m_pRefillPanel.Get());
}

void CurrencyInfoPopupOut::PreInitAllPrefabInstances() {
    CurrencyInfoPopup::PreInitAllPrefabInstances();
    // The top-bar item first, the refill part on a later pass; both passes
    // have run once the panel has been shown.
    if (PreInitPrefabInstanceGetComponent(m_pPrefInstanceTopBarItem.Get(), m_pTopBarItem) ||
        PreInitPrefabInstanceGetComponent(m_pPrefabInstanceRefill.Get(), m_pRefillPanel)) {
        RefreshUI();
    }
}

// Shows the currency through a top-bar item where the AVAILABLE panel writes held and limit as
// text. The refill part works the same way in both.
void CurrencyInfoPopupOut::RefreshUI() {
    if (!m_pProperties) return;
    SetText(m_pTxtTitleOut.Get(), TextOf(m_pProperties->m_sOut_LabelTitle));
    if (TopBarInventoryItem* item = m_pTopBarItem.Get()) item->Init(static_cast<int>(Currency()));
    SetText(m_pTxtTimeUntilNextFree.Get(), NextFreeText());
    InitRefill(m_pRefillPanel.Get());
}

void CurrencyInfoPopupOutFree::OnCreated() {
    CurrencyInfoPopupTimed::OnCreated();
    // Bound once here rather than at every redraw.
    if (Button_Simple* free = m_pButtonFreeRefill.Get()) {
        free->Init([this] { OnRefillFreeButtonClicked(); });
    }
}

void CurrencyInfoPopupOutFree::PreInitAllPrefabInstances() {
    CurrencyInfoPopup::PreInitAllPrefabInstances();
    if (PreInitPrefabInstanceGetComponent(m_pPrefInstanceTopBarItem.Get(), m_pTopBarItem)) {
        RefreshUI();
    }
}

// Has no RefillPanel; the one action offered is the free charge. The title comes from the host's
// properties, but the hint uses one fixed key for whatever currency is shown.
void CurrencyInfoPopupOutFree::RefreshUI() {
    if (!m_pProperties) return;
    SetText(m_pTxtTitleOut.Get(), TextOf(m_pProperties->m_sOut_LabelTitle));
    if (TopBarInventoryItem* item = m_pTopBarItem.Get()) item->Init(static_cast<int>(Currency()));
    SetText(m_pTxtHint.Get(), TextOf("FREE_SAGA_STAMINA_CHARGE_HINT"));
    SetText(m_pTxtTimeUntilNextFree.Get(), NextFreeText());
}

void CurrencyInfoPopupFull::PreInitAllPrefabInstances() {
    CurrencyInfoPopup::PreInitAllPrefabInstances();
    // The message lives in a nested FloatingText, so RefreshUI has nothing to fill until this has
    // resolved it.
    if (PreInitPrefabInstanceGetComponent(m_pPrefParentFloatingText.Get(), m_pFloatingText)) {
        RefreshUI();
    }
}

void CurrencyInfoPopupFull::RefreshUI() {
    if (!m_pProperties) return;
    if (FloatingText* text = m_pFloatingText.Get()) {
        text->Init(TextOf(m_pProperties->m_sFull_LabelFloatingText),
                   EMenuScreenType::MENU_SCREEN_NONE, nullptr, FloatingText::EVerticalAlign::NONE);
    }
}

// OutOfDiamondsPopupMenu ---------------------------------------------------------

void OutOfDiamondsPopupMenu::SetReason(EOutOfDiamondsReason reason, kiln::GameObject* obj) {
    // Has to be called before the screen is activated, since OnActivated reads both values to
    // choose what to show.
    m_eReason = reason;
    m_pObjFloatingTextReference = obj;
}

void OutOfDiamondsPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    // Both parts are hidden first, so nothing from an earlier reason remains when the screen opens
    // again.
    if (kiln::GameObject* panel = m_pPanelRefill.Get()) panel->SetActive(false);
    if (PrefabInstance* holder = m_pPrefParentFloatingText.Get()) {
        holder->gameObject().SetActive(false);
        if (!m_pFloatingText) PreInitPrefabInstanceGetComponent(holder, m_pFloatingText);
    }
    // Doubles as the switch between the two layouts: it stays null for REFILL, which shows the
    // panel, and for reasons without a text, which show neither.
    const char* key = nullptr;
    switch (m_eReason) {
        case EOutOfDiamondsReason::REFILL:
            if (kiln::GameObject* panel = m_pPanelRefill.Get()) panel->SetActive(true);
            break;
        // Both stamina reasons share one message.
        case EOutOfDiamondsReason::STAMINA_SAGA:
        case EOutOfDiamondsReason::STAMINA_TOURNAMENT:
            key = "OUT_OF_DIAMONDS_STAMINA_SAGA";
            break;
        case EOutOfDiamondsReason::QUARTERS:
            key = "OUT_OF_DIAMONDS_QUARTERS";
            break;
        case EOutOfDiamondsReason::MAGIC_DUST:
            key = "OUT_OF_DIAMONDS_MAGIC_DUST";
            break;
        case EOutOfDiamondsReason::CONTINUE:
            key = "OUT_OF_DIAMONDS_CONTINUE";
            break;
        default:
            break;
    }
    if (key == nullptr) return;
    // The text is set and aligned to the object from SetReason while its holder is still hidden,
    // then the holder is shown.
    if (FloatingText* text = m_pFloatingText.Get()) {
        text->Init(TextOf(key), m_eType, m_pObjFloatingTextReference.Get(),
                   FloatingText::EVerticalAlign::TOP);
    }
    if (PrefabInstance* holder = m_pPrefParentFloatingText.Get())
        holder->gameObject().SetActive(true);
}

void OutOfDiamondsPopupMenu::OnCloseButton() {
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

void OutOfDiamondsPopupMenu::OnBuyDiamondsButton() {
    OnCloseButton();
}

}  // namespace nomzo
