/*
 * Runs a bar of currency buttons and the "+N" and "-N" tags shown when an amount changes. A button
 * hears its currency's amount event, rewrites its text and passes the difference to the bar, which
 * queues it. Tick works on the front of that queue: it reports an entry that cannot be shown, or
 * starts the tag, whose entry stays in front until OnTransactionAnimEnded removes it.
 * IsTransactionInProgress and the touch block span that interval. Spacing is worked out
 * separately, at the end of a frame, after an activation or a change of screen size.
 */
#include "game/menus/top_bar_inventory.h"

#include <cmath>
#include <string>

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/menu_screen.h"
#include "kiln/services/log.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/layout_group.h"
#include "kiln/ui/layout_rebuilder.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ButtonTopBarInventory, kiln::Component) {
    KILN_FIELD(m_pLayoutImgInvItem);
    KILN_FIELD(m_pLayoutTxtInvQuantity);
    KILN_FIELD(m_pLayoutTextSpace);
    KILN_FIELD(m_pLayoutImgPlus);
    KILN_FIELD(m_eInventoryItemType);
    KILN_METHOD(OnClick);
}

KILN_REGISTER_COMPONENT(TopBarInventory, kiln::Component) {
    KILN_FIELD(m_arrTopBarButtonTypes_);
    KILN_FIELD(m_arrTopBarButtonHolders_);
    KILN_FIELD(m_arrPropHolders_);
    KILN_FIELD(m_arrPropSpritesBg_);
    KILN_FIELD(m_arrPropSpritesImg_);
    KILN_FIELD(m_arrPropEvents_);
    KILN_FIELD(m_pTransactionAnimObj);
    KILN_FIELD(m_ParentInventoryRectTransform);
    KILN_FIELD(m_eSingleEntityDisplayed);
    KILN_FIELD(IsTransactionInProgress);
    KILN_METHOD(OnTransactionAnimEnded);
    KILN_METHOD(OnSettingsButtonClicked);
    KILN_METHOD(OnProfileButtonClick);
}

KILN_REGISTER_COMPONENT(TopBarInventoryItem, kiln::Component) {
    KILN_FIELD(m_pImgItem);
    KILN_FIELD(m_pTxtAmount);
    KILN_FIELD(m_eType);
}

namespace {

int AmountToDisplay(int currency) {
    const auto& read = TopBarInventoryPort::Get().amountToDisplay;
    return read ? read(currency) : 0;
}

std::shared_ptr<kiln::Sprite> MenuSprite(int currency) {
    const auto& read = TopBarInventoryPort::Get().menuSprite;
    return read ? read(currency) : nullptr;
}

// An unset rule counts as a refusal: the plus sign stays hidden and a token click opens nothing.
bool Allows(const std::function<bool(EMenuScreenType)>& rule, EMenuScreenType screen) {
    return rule && rule(screen);
}

void ButtonSound() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnButtonPress();
    }
}

// The integer a text holds; 0 when it holds anything else.
int ParseAmount(const std::string& text) {
    // std::stoll stops at the first character it cannot use, so comparing used with the length
    // rejects partly numeric text: "1,250" parses as 1 with one character used and gives 0.
    // "3000000000" fits a long long but not an int, and also gives 0.
    std::size_t used = 0;
    try {
        const long long v = std::stoll(text, &used);
        if (used != text.size() || v < INT32_MIN || v > INT32_MAX) return 0;
        return static_cast<int>(v);
    } catch (const std::exception&) {
        return 0;
    }
}

// Gives null when the object has a transform of another kind, so callers test the result before
// using it.
kiln::RectTransform* RectOf(kiln::Component& c) {
    return dynamic_cast<kiln::RectTransform*>(&c.transform());
}

kiln::RectTransform* RectOf(kiln::GameObject& o) {
    return dynamic_cast<kiln::RectTransform*>(&o.transform());
}

// Takes the smaller x of the two corners, so a mirrored rect still yields its left edge.
float WorldLeft(const kiln::RectTransform& rt) {
    kiln::Vec3 corners[4];
    rt.GetWorldCorners(corners);
    return std::min(corners[0].x, corners[2].x);
}

}  // namespace

// ButtonTopBarInventory ------------------------------------------------------------

const char* ButtonTopBarInventory::AmountEventName(int currency) {
    switch (currency) {
        case TopBarCurrency::STAMINA_SAGA:
            return "STAMINA_SAGA_AMOUNT";
        case TopBarCurrency::STAMINA_TOURNAMENT:
            return "STAMINA_TOURNAMENT_AMOUNT";
        case TopBarCurrency::QUARTERS:
            return "QUARTERS_AMOUNT";
        case TopBarCurrency::TOKEN:
            return "TOKEN_AMOUNT";
        default:
            return "";
    }
}

// Finds the image and text on the objects of the two layout elements, keeping handles that are
// already set. Either may stay empty; the code that uses them checks first.
void ButtonTopBarInventory::OnCreated() {
    if (!m_pImgInvItem && m_pLayoutImgInvItem) {
        m_pImgInvItem = m_pLayoutImgInvItem->gameObject().GetComponent<kiln::Image>();
    }
    if (!m_pTxtInvQuantity && m_pLayoutTxtInvQuantity) {
        m_pTxtInvQuantity = m_pLayoutTxtInvQuantity->gameObject().GetComponent<kiln::Text>();
    }
}

// Asks the access rules again, so the plus sign follows whatever changed while the button was
// inactive.
void ButtonTopBarInventory::OnActivated() {
    RefreshPlusSign();
}

void ButtonTopBarInventory::Init(int currency, std::function<void(int, int)> callback) {
    m_eInventoryItemType = currency;
    onInventoryChangedDelegate = std::move(callback);
    const std::string event = AmountEventName(currency);
    // The flag keeps the button to one subscription however often Init runs.
    if (!m_aQuantityUpdateListener && !event.empty()) {
        // Bound to this button: once it is destroyed the bus drops the call.
        LogicEventManager::StartListening(
            event, LogicEventListener(this, &ButtonTopBarInventory::RefreshQuantity));
        m_aQuantityUpdateListener = true;
    }
    if (kiln::Image* image = m_pImgInvItem.Get()) {
        // Without a sprite for the currency, the image keeps the one it already has.
        if (auto sprite = MenuSprite(currency)) image->SetSprite(std::move(sprite));
    }
    if (kiln::Text* text = m_pTxtInvQuantity.Get()) {
        // Written before RefreshQuantity so that the opening amount is not taken for a change.
        // With 50 owned, the text becomes 50, RefreshQuantity reads 50 back as the old value, and
        // the difference of 0 queues no tag.
        text->SetText(std::to_string(AmountToDisplay(currency)));
    }
    RefreshPlusSign();
    RefreshQuantity(EventData{});
}

// The shown text serves as the record of the previous amount: with "40" on the button and 55 now
// to display, the change reported is +15. Whatever else writes this text must therefore write a
// plain integer.
void ButtonTopBarInventory::RefreshQuantity(EventData /*data*/) {
    kiln::Text* text = m_pTxtInvQuantity.Get();
    m_sOldQuantityValue = text != nullptr ? ParseAmount(text->text) : 0;
    const int amount = AmountToDisplay(m_eInventoryItemType);
    if (text != nullptr) text->SetText(std::to_string(amount));
    // A hidden button has already taken the new amount into its text by this point, so the
    // difference is gone for later events and no tag plays for it afterwards.
    if (amount != m_sOldQuantityValue && gameObject().activeSelf() &&
        gameObject().activeInHierarchy() && onInventoryChangedDelegate) {
        // The callback runs foreign code that may destroy this button, so the handle is tested
        // before any member is touched again.
        kiln::Handle<ButtonTopBarInventory> self(this);
        onInventoryChangedDelegate(m_eInventoryItemType, amount - m_sOldQuantityValue);
        if (!self) return;
    }
    // Only this currency asks its access rule again when the amount changes; TOKEN's sign is
    // settled in Init and on activation.
    if (m_eInventoryItemType == TopBarCurrency::STAMINA_TOURNAMENT) RefreshPlusSign();
}

// Looks up the owning screen and keeps its type, which OnClick later uses for the store rule.
// Without a parent screen nothing changes, neither the stored type nor the sign.
void ButtonTopBarInventory::RefreshPlusSign() {
    const MenuScreen* screen = gameObject().GetComponentInParent<MenuScreen>();
    if (screen == nullptr) return;
    m_eScreenType = screen->m_eType;
    const TopBarInventoryPort& port = TopBarInventoryPort::Get();
    // Currencies other than the two below show no plus sign, although a click on STAMINA_SAGA or
    // QUARTERS still opens their popup.
    bool plus = false;
    if (m_eInventoryItemType == TopBarCurrency::TOKEN) {
        plus = Allows(port.canAccessStore, m_eScreenType);
    } else if (m_eInventoryItemType == TopBarCurrency::STAMINA_TOURNAMENT) {
        plus = Allows(port.canAccessStaminaTournamentPopup, m_eScreenType);
    }
    if (kiln::LayoutElement* e = m_pLayoutTextSpace.Get()) e->gameObject().SetActive(plus);
    if (kiln::LayoutElement* e = m_pLayoutImgPlus.Get()) e->gameObject().SetActive(plus);
}

// Three currencies lead to a popup and TOKEN to the store if its rule allows. The sound plays in
// every case, even when no screen opens.
void ButtonTopBarInventory::OnClick() {
    EMenuScreenType popup = EMenuScreenType::MENU_SCREEN_NONE;
    switch (m_eInventoryItemType) {
        case TopBarCurrency::STAMINA_SAGA:
            popup = EMenuScreenType::MENU_POPUP_STAMINA;
            break;
        case TopBarCurrency::STAMINA_TOURNAMENT:
            popup = EMenuScreenType::MENU_POPUP_STAMINA_TOURNAMENTS;
            break;
        case TopBarCurrency::QUARTERS:
            popup = EMenuScreenType::MENU_POPUP_QUARTERS;
            break;
        default:
            break;
    }
    MenuManager* menus = MenuManager::Instance();
    if (popup != EMenuScreenType::MENU_SCREEN_NONE) {
        const auto& prepare = TopBarInventoryPort::Get().prepareCurrencyPopup;
        // Has to come before SetNextScreen, so that the popup is prepared by the time it opens.
        if (prepare && menus != nullptr) prepare(*menus, popup);
        if (menus != nullptr) menus->SetNextScreen(popup, true, false);
    } else if (m_eInventoryItemType == TopBarCurrency::TOKEN &&
               Allows(TopBarInventoryPort::Get().canAccessStore, m_eScreenType)) {
        if (menus != nullptr) menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_STORE, true, true);
    }
    ButtonSound();
}

// TopBarInventory -----------------------------------------------------------------

void TopBarInventory::OnCreated() {
    // Pairs the lists by index and stops at the shorter one: three types with two holders make two
    // records.
    for (std::size_t i = 0;
         i < std::min(m_arrTopBarButtonTypes_.size(), m_arrTopBarButtonHolders_.size()); ++i) {
        m_arrTopBarButtons.push_back({m_arrTopBarButtonTypes_[i], m_arrTopBarButtonHolders_[i]});
    }
    // Here the holders set the count; a missing sprite or click entry leaves that field at its
    // default.
    for (std::size_t i = 0; i < m_arrPropHolders_.size(); ++i) {
        Properties_Button_Bg_Image_Centered_Properties prop;
        prop.m_pPrefParent = m_arrPropHolders_[i];
        if (i < m_arrPropSpritesBg_.size()) prop.m_pSpriteBg = m_arrPropSpritesBg_[i];
        if (i < m_arrPropSpritesImg_.size()) prop.m_pSpriteImg = m_arrPropSpritesImg_[i];
        if (i < m_arrPropEvents_.size()) prop.m_pEvent = m_arrPropEvents_[i];
        m_arrProp.push_back(std::move(prop));
    }
    const bool hats = TopBarInventoryPort::Get().isHats && TopBarInventoryPort::Get().isHats();
    for (const TopBarInventoryButtonPropr& record : m_arrTopBarButtons) {
        PrefabInstance* holder = record.m_pObjParentBtn.Get();
        if (holder == nullptr) continue;
        // This button is hidden and never enters m_arrBtns, so it takes no part in layout, setup
        // or animation.
        if (record.m_eButtonType == TopBarCurrency::STAMINA_SAGA) {
            holder->gameObject().SetActive(false);
            continue;
        }
        kiln::GameObject* object = holder->GetObject(false);
        if (record.m_eButtonType == TopBarCurrency::QUARTERS && !hats) {
            // Switching off the holder alone would not be enough: the loops over m_arrBtns test
            // the button object's own activeSelf, and this button still enters the map below.
            if (object != nullptr) object->SetActive(false);
            holder->gameObject().SetActive(false);
        }
        auto* button = object != nullptr ? object->GetComponent<ButtonTopBarInventory>() : nullptr;
        // If two records share a currency, the later button replaces the earlier one in the map.
        if (button != nullptr) m_arrBtns[record.m_eButtonType] = button;
    }
    // Without a tag object the animator stays empty, and CanAnimate then turns down every entry.
    if (m_pTransactionAnimObj) m_pAnimator = gameObject().GetComponent<kiln::Animator>();
    for (auto& [currency, handle] : m_arrBtns) {
        ButtonTopBarInventory* button = handle.Get();
        if (button == nullptr || !button->gameObject().activeSelf()) continue;
        // The callback holds a plain pointer to the bar, so the bar has to outlive the button's
        // reports.
        button->Init(currency, [this](int c, int change) { InventoryChangedCallback(c, change); });
    }
    for (const Properties_Button_Bg_Image_Centered_Properties& prop : m_arrProp) {
        PrefabInstance* holder = prop.m_pPrefParent.Get();
        kiln::GameObject* object = holder != nullptr ? holder->GetObject(false) : nullptr;
        if (object == nullptr) continue;
        if (auto* button = object->GetComponent<Button_Bg_Image_Centered>()) button->Init(prop);
    }
    LogicEventManager::StartListening(
        ELogicEventType::SCREEN_SIZE_CHANGED,
        LogicEventListener(this, &TopBarInventory::ForceRefreshLayout));
    m_aScreenSizeChangedListener = true;
}

void TopBarInventory::OnActivated() {
    // An animation cut short by a deactivation never ends: its entry plays
    // again from the start.
    IsTransactionInProgress = false;
    // The bar is activated with its screen, at the start of the step that
    // opens it: that step's block (and a loading's) stays until the page is
    // visible, and only a hold or a cut-short change's block is released.
    MenuManager* menus = MenuManager::Instance();
    if (menus != nullptr && !menus->IsPageTransitionInProgress() &&
        !LoadingManager::Instance().IsLoading()) {
        menus->AllowTouch();
    }
    ForceRefreshLayout();
}

// Also serves as the screen size listener. An inactive bar can skip the request, because
// OnActivated makes it again.
void TopBarInventory::ForceRefreshLayout(EventData /*data*/) {
    if (!gameObject().activeSelf() || !gameObject().activeInHierarchy()) return;
    StartRoutine(PositionElements(), "TopBarInventory.PositionElements");
}

kiln::Routine TopBarInventory::PositionElements() {
    // Sizes are read at the end of the frame, once other code has had its turn to show, hide or
    // resize buttons.
    co_await kiln::EndOfFrame();
    ComputeElementsPosition();
}

// Spreads the visible buttons evenly over the row, then sizes or hides the extra buttons, whose
// side follows a currency button's height.
void TopBarInventory::ComputeElementsPosition() {
    float sum = 0.0f;
    int count = 0;
    for (auto& [currency, handle] : m_arrBtns) {
        ButtonTopBarInventory* button = handle.Get();
        if (button == nullptr || !button->gameObject().activeSelf()) continue;
        if (kiln::RectTransform* rt = RectOf(*button)) {
            sum += std::trunc(rt->rect().width);
            ++count;
        }
    }
    kiln::RectTransform* row = m_ParentInventoryRectTransform.Get();
    const float width = row != nullptr ? row->rect().width : 0.0f;
    // There is one more gap than there are buttons, counting both ends. A row 1000 wide with three
    // buttons of 200.7 sums to 600 after truncation, so each gap is (1000 - 600) / 4 = 100.
    // Buttons wider than the row give a negative gap.
    const float gap = count >= 1 ? (width - sum) / static_cast<float>(count + 1) : 0.0f;
    if (row != nullptr) {
        if (auto* group = row->gameObject().GetComponent<kiln::HorizontalLayoutGroup>()) {
            // Padding takes whole numbers while spacing keeps the fraction: a gap of 33.7 pads by
            // 33 and spaces by 33.7.
            group->padding.left = static_cast<int>(gap);
            group->padding.right = static_cast<int>(gap);
            group->spacing = gap;
        }
    }
    // Raises the chosen currency's canvas and clears the override on the others. With NONE, the
    // canvases are left as they are.
    if (m_eSingleEntityDisplayed != TopBarCurrency::NONE) {
        for (auto& [currency, handle] : m_arrBtns) {
            ButtonTopBarInventory* button = handle.Get();
            kiln::Canvas* canvas =
                button != nullptr ? button->gameObject().GetComponent<kiln::Canvas>() : nullptr;
            if (canvas == nullptr) continue;
            canvas->overrideSorting = currency == m_eSingleEntityDisplayed;
            if (canvas->overrideSorting) canvas->sortingOrder = kFrontSortingOrder;
        }
    }
    kiln::RectTransform* own = RectOf(gameObject());
    if (own != nullptr) {
        // Rebuilt at once so that the height read below already reflects the new padding and
        // spacing.
        kiln::LayoutRebuilder::MarkLayoutForRebuild(*own);
        kiln::LayoutRebuilder::ForceRebuildLayoutImmediate(*own);
    }
    if (m_arrProp.empty() || m_arrBtns.empty()) return;
    // The last button in registration order: the records' order.
    float h = 0.0f;
    // Walking m_arrBtns would give another result, since a std::map is sorted by key: with records
    // for 8 and then 2, the map ends on 8 but the records end on 2.
    for (const TopBarInventoryButtonPropr& record : m_arrTopBarButtons) {
        auto it = m_arrBtns.find(record.m_eButtonType);
        if (it == m_arrBtns.end() || !it->second) continue;
        if (kiln::RectTransform* rt = RectOf(*it->second)) h = rt->rect().height;
    }
    for (const Properties_Button_Bg_Image_Centered_Properties& prop : m_arrProp) {
        PrefabInstance* holder = prop.m_pPrefParent.Get();
        if (holder == nullptr) continue;
        // The type must have been set through Init by now. A bar still at the default type hides
        // its extra buttons, and this method never shows them again.
        if (m_eMenuScreenType == EMenuScreenType::MENU_SCREEN_MAIN) {
            if (kiln::RectTransform* rt = RectOf(*holder)) {
                rt->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Horizontal, h);
                rt->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, h);
            }
        } else {
            holder->gameObject().SetActive(false);
        }
    }
    // The extra buttons have just changed size or visibility, so the row needs a second pass.
    if (own != nullptr) {
        kiln::LayoutRebuilder::MarkLayoutForRebuild(*own);
        kiln::LayoutRebuilder::ForceRebuildLayoutImmediate(*own);
    }
}

// Only queues, leaving the report to Tick or the animation's end. Two changes of one currency stay
// separate entries, each with its own report.
void TopBarInventory::InventoryChangedCallback(int currency, int change) {
    m_aEntityInventoryToAnimate.push_back({currency, change});
}

bool TopBarInventory::CanAnimate(const EntityInventoryToAnimate& entry) const {
    const kiln::Animator* animator = m_pAnimator.Get();
    if (animator == nullptr || !animator->isInitialized() || !m_pTransactionAnimObj) return false;
    auto it = m_arrBtns.find(entry.m_eEntityInventoryType);
    if (it == m_arrBtns.end()) return false;
    const ButtonTopBarInventory* button = it->second.Get();
    // The type comparison turns down a button that is in the map but was skipped by Init, and so
    // may not carry its key's currency.
    return button != nullptr && button->gameObject().activeInHierarchy() &&
           button->m_eInventoryItemType == entry.m_eEntityInventoryType;
}

void TopBarInventory::Tick() {
    kiln::Handle<TopBarInventory> self(this);
    // A change that cannot be shown is reported now rather than never: a
    // paid start waits for this report.
    while (!m_aEntityInventoryToAnimate.empty() && !IsTransactionInProgress &&
           !CanAnimate(m_aEntityInventoryToAnimate.front())) {
        // Copied, because pop_front destroys the queued entry while its values are still needed
        // for the log and the report.
        const EntityInventoryToAnimate entry = m_aEntityInventoryToAnimate.front();
        // Removed before the delegate runs, so a screen that asks HasQueuedChangeOf from there no
        // longer finds this entry.
        m_aEntityInventoryToAnimate.pop_front();
        kiln::Log::Warning("top bar: the change {} of currency {} cannot be shown", entry.m_nAmount,
                           entry.m_eEntityInventoryType);
        if (onTopBarInventoryChangedDelegate) {
            onTopBarInventoryChangedDelegate(entry.m_eEntityInventoryType);
        }
        // The delegate may have destroyed the bar, in which case the queue must not be read again.
        if (!self) return;
    }
    if (m_aEntityInventoryToAnimate.empty()) return;
    const kiln::Animator* animator = m_pAnimator.Get();
    // The front entry is still queued while its tag plays; this state check keeps it from being
    // started again during "Appear".
    if (animator == nullptr || animator->GetCurrentAnimatorStateInfo(0).IsName("Appear")) return;
    const EntityInventoryToAnimate& entry = m_aEntityInventoryToAnimate.front();
    StartAnim(entry.m_eEntityInventoryType, entry.m_nAmount);
}

// Each early return comes before the trigger, the touch block and the flag, so a start that fails
// leaves the entry queued and touch as it was.
void TopBarInventory::StartAnim(int currency, int change) {
    kiln::Animator* animator = m_pAnimator.Get();
    if (animator == nullptr) return;
    kiln::GameObject* tag = m_pTransactionAnimObj.Get();
    if (tag == nullptr) return;
    if (auto* text = tag->GetComponentInChildren<kiln::Text>(true)) {
        // std::to_string writes the minus sign itself, so only gains need a sign added: 5 becomes
        // "+5" and -3 stays "-3".
        text->SetText(change > 0 ? "+" + std::to_string(change) : std::to_string(change));
    }
    auto it = m_arrBtns.find(currency);
    if (it == m_arrBtns.end() || !it->second) return;
    kiln::RectTransform* button = RectOf(*it->second);
    kiln::RectTransform* object = RectOf(*tag);
    if (button != nullptr && object != nullptr) {
        const float scale = MenuManager::Instance() != nullptr
                                ? MenuManager::Instance()->GetCanvasScaleFactor()
                                : 1.0f;
        // Rect widths are in canvas units and positions in world units, hence the scale. With the
        // button's left at 300, widths of 200 and 80 and a scale of 2, the tag's left goes to 300
        // + 120 * 2 * 0.5 = 420, which centres both on 500.
        const float left =
            WorldLeft(*button) + (button->rect().width - object->rect().width) * scale * 0.5f;
        kiln::Vec3 p = object->position();
        // Moves the tag by the distance between its current and wanted left edges, so its pivot
        // does not matter and its height on screen is kept.
        p.x += left - WorldLeft(*object);
        object->SetPosition(p);
    }
    animator->SetTrigger("StartAnim");
    // Released in OnTransactionAnimEnded, or by OnActivated if the bar was deactivated before the
    // animation ended.
    if (MenuManager* menus = MenuManager::Instance()) menus->StopTouch();
    IsTransactionInProgress = true;
}

// Removes the finished entry, then tells the screen, and only afterwards clears the flag and gives
// touch back, so input stays blocked while the screen reacts. Any next entry starts from a later
// Tick.
void TopBarInventory::OnTransactionAnimEnded() {
    kiln::Handle<TopBarInventory> self(this);
    if (!m_aEntityInventoryToAnimate.empty()) {
        // The currency is read out before the pop, which destroys the entry.
        const int currency = m_aEntityInventoryToAnimate.front().m_eEntityInventoryType;
        m_aEntityInventoryToAnimate.pop_front();
        if (onTopBarInventoryChangedDelegate) onTopBarInventoryChangedDelegate(currency);
        if (!self) return;
    }
    IsTransactionInProgress = false;
    if (MenuManager* menus = MenuManager::Instance()) menus->AllowTouch();
}

void TopBarInventory::OnSettingsButtonClicked() {
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_SETTINGS, true, true);
    }
}

// Only sends the request; no screen is opened from here.
void TopBarInventory::OnProfileButtonClick() {
    if (const auto& request = TopBarInventoryPort::Get().requestPlayerStatistics) request();
}

// TopBarInventoryItem -----------------------------------------------------------

void TopBarInventoryItem::Init(int currency) {
    m_eType = currency;
    if (kiln::Image* image = m_pImgItem.Get()) {
        if (auto sprite = MenuSprite(currency)) image->SetSprite(std::move(sprite));
    }
    RefreshAmount();
}

void TopBarInventoryItem::RefreshAmount() {
    if (kiln::Text* text = m_pTxtAmount.Get()) {
        text->SetText(std::to_string(AmountToDisplay(m_eType)));
    }
}

}  // namespace nomzo
