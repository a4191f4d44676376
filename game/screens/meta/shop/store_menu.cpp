/*
 * Shows the backend's store offers as tiles, with one more tile for restoring purchases. StoreMenu
 * rebuilds its two tile lists on activation and on the refresh event: it counts the visible
 * offers, adds or removes tiles to match, then gives each tile its offer and the offer it is
 * compared with. A StoreButton only stores what it is given and sets a flag; its next Tick works
 * out the price, bonus and discount and draws them. A click goes to the purchase manager, and a
 * buy that does not start opens an error popup whose callback asks for the offers again.
 */
#include "game/screens/meta/shop/store_menu.h"

#include <cmath>
#include <cstdio>

#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/menus/text_sharp.h"
#include "game/online/purchases/iap_manager.h"
#include "game/online/purchases/iap_manager_game_specific.h"
#include "game/online/purchases/store_plugin.h"
#include "game/online/request_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/player_progress_manager.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(StoreButton, ZkBehaviour) {
    KILN_FIELD(m_ImgOffer);
    KILN_FIELD(m_pReceiveParent);
    KILN_FIELD(m_ObjBaseReceiveAmountCurrency);
    KILN_FIELD(m_TxtBaseReceiveAmountCurrency);
    KILN_FIELD(m_TxtReceiveAmountCurrency);
    KILN_FIELD(m_TxtPrice);
    KILN_FIELD(m_ObjRibbon);
    KILN_FIELD(m_TxtRibbon);
    KILN_FIELD(m_ObjBasePrice);
    KILN_FIELD(m_TxtBasePrice);
    KILN_FIELD(m_TxtRestore);
    KILN_FIELD(m_ImgButtonRestore);
    KILN_FIELD(m_ObjPanelTimer);
    KILN_METHOD(OnButtonClicked);
}

KILN_REGISTER_COMPONENT(StoreMenu, MenuScreen) {
    KILN_FIELD(m_pOfferButtonTemplate);
    KILN_FIELD(m_pSpecialOfferButtonTemplate);
    KILN_FIELD(m_pOffersPanel);
    KILN_FIELD(m_pSpecialOffersPanel);
    KILN_FIELD(m_OffersResources);
    KILN_FIELD(m_pObjNoStore);
    KILN_METHOD(OnBackButtonPressed);
}

namespace {

constexpr int kNoAds = static_cast<int>(ECurrencyID::NO_ADS);

const TextsData& Texts() {
    return GlobalTextsManager::TXT();
}

// Replaces every occurrence of the field. The search resumes after the inserted value, so a value
// that itself contains the field is not expanded again and the loop ends.
std::string Replace(std::string text, std::string_view field, const std::string& value) {
    for (std::size_t at = text.find(field); at != std::string::npos;
         at = text.find(field, at + value.size())) {
        text.replace(at, field.size(), value);
    }
    return text;
}

void SetShown(kiln::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}
template <class C>
void SetShown(const kiln::Handle<C>& part, bool shown) {
    if (C* c = part.Get()) SetShown(&c->gameObject(), shown);
}
void SetShown(const kiln::Handle<kiln::GameObject>& part, bool shown) {
    SetShown(part.Get(), shown);
}

// Sets the text and also activates its object, which undoes HideAll for that part. A part that is
// not wired up is skipped.
void ShowText(const kiln::Handle<kiln::Text>& part, const std::string& value) {
    if (kiln::Text* t = part.Get()) {
        t->SetText(value);
        t->gameObject().SetActive(true);
    }
}

// A store offer's price as a number; 0 without a store product or price.
double StorePrice(const Offer& offer) {
    const std::string product = OffersManager::Instance().GetStoreOfferIapProductId(offer);
    return product.empty() ? 0.0 : IAPManager::DoubleTryParse(IAPManager::GetProductPrice(product));
}

// Gives the first received item only when it is a fixed one. An offer whose first item is random
// gives an empty optional, so it gets no amount text and no bonus.
std::optional<ItemSimple> FirstFixedItem(const Offer& offer) {
    std::optional<ItemSimple> simple;
    std::optional<ItemRandom> random;
    offer.GetFirstReceiveItem(simple, random);
    return simple;
}

bool IsNoAds(const std::optional<ItemSimple>& item) {
    return item && item->type == EItemType::CURRENCY && item->id == kNoAds;
}

// Looks through all received items, unlike IsNoAds, which judges a single one. A bundle that holds
// no-ads beside other items therefore counts here too.
bool GivesNoAds(const Offer& offer) {
    const std::vector<ItemAggregator>* items = offer.GetReceiveItems();
    if (items == nullptr) return false;
    for (const ItemAggregator& item : *items) {
        if (item.type == EItemType::CURRENCY && item.id == kNoAds) return true;
    }
    return false;
}

// Each missing link, from the economy manager and its settings list to the item's settings and
// sprite name, gives a null sprite.
std::shared_ptr<kiln::Sprite> MenuSprite(const ItemSimple& item) {
    EconomyManager* economy = EconomyManager::Instance();
    const ItemSettingsListData* list = economy ? economy->m_itemsSettingsData_Local() : nullptr;
    const ItemSettings* settings = list ? list->GetItemSettings(item) : nullptr;
    if (settings == nullptr || settings->spriteAssocMenu.empty()) return nullptr;
    return kiln::AssetDatabase::Main().Find<kiln::Sprite>(settings->spriteAssocMenu);
}

}  // namespace

// --- StoreButton -----------------------------------------------------------------------

void StoreButton::Init(const Offer& o, const std::optional<Offer>& oBase) {
    m_Offer = o;
    m_OfferBase = oBase;
    // Drawing waits for the next Tick, so several Init calls within one frame cost a single
    // redraw.
    m_bRefreshOffers = true;
    m_bIsRestoreButton = false;
}

void StoreButton::InitRestoreButton() {
    // A restore tile holds no offer, which is how OnButtonClicked comes to pass a null one to Buy.
    // Tiles are reused, so an offer from an earlier refresh must be cleared.
    m_Offer.reset();
    m_OfferBase.reset();
    m_bRefreshOffers = true;
    m_bIsRestoreButton = true;
}

void StoreButton::OnActivated() {
    ZkBehaviour::OnActivated();
    m_bRefreshOffers = true;
}

void StoreButton::Tick() {
    if (!m_bRefreshOffers) return;
    m_bRefreshOffers = false;
    if (m_bIsRestoreButton) {
        DrawRestore();
    } else {
        Draw();
    }
}

int StoreButton::RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: 12.5 gives 12 and 13.5 gives 14.
    return static_cast<int>(std::nearbyint(value));
}

// Writes two decimals and then drops trailing zeros and a bare point: 4.99 stays "4.99", 4.5 gives
// "4.5" and 5 goes from "5.00" to "5". The point stops the stripping, so 100 keeps its own zeros.
std::string StoreButton::PriceText(double price) {
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", price);
    std::string text = number;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Works out all the numbers of a tile without touching its parts. The bonus compares amounts and
// the discount compares prices, so an offer can have both; only the ribbon has to choose between
// them.
StoreButton::Figures StoreButton::Compute(const Offer& offer, const std::optional<Offer>& base) {
    Figures f;
    f.price = StorePrice(offer);
    const std::optional<ItemSimple> item = FirstFixedItem(offer);
    if (base) {
        const std::optional<ItemSimple> baseItem = FirstFixedItem(*base);
        // A base of 0 gives no bonus: there is nothing to be a share of.
        if (item && baseItem && item->type == baseItem->type && item->id == baseItem->id &&
            item->amount > baseItem->amount && baseItem->amount > 0) {
            // For example, 125 received against a base of 100 gives (125 - 100) * 100 / 100 = 25
            // percent. The item type and id must match, since amounts of different items cannot be
            // compared.
            f.bonus = static_cast<float>(item->amount - baseItem->amount) * 100.0f /
                      static_cast<float>(baseItem->amount);
        }
        if (!OffersManager::Instance().GetStoreOfferIapProductId(*base).empty()) {
            f.basePrice = StorePrice(*base);
            // A price of 0 stands for an unknown one, so it must not count as a full discount.
            // With 3.99 against 4.99 the result is 1.00 * 100 / 4.99, about 20.04, and the ribbon
            // says 20.
            if (f.price > 0.0 && f.price < f.basePrice) {
                f.discount = static_cast<float>((f.basePrice - f.price) * 100.0 / f.basePrice);
            }
        }
    }
    // One ribbon at most, in this order: discount, bonus, best value. The best value mark
    // therefore shows only on an offer that has neither of the others.
    if (f.discount > 0.0f) {
        f.ribbon = Replace(Texts().STORE_DISCOUNT_RIBBON.str(), "$X$",
                           std::to_string(RoundHalfEven(f.discount)));
    } else if (f.bonus > 0.0f) {
        f.ribbon = Replace(Texts().STORE_BONUS_RIBBON.str(), "$X$",
                           std::to_string(RoundHalfEven(f.bonus)));
    } else if (offer.bestValue) {
        f.ribbon = Texts().STORE_BEST_VALUE_RIBBON.str();
    }
    return f;
}

// Both draw paths start from here and switch on only what they need. A part left out of this list
// would stay visible when a reused tile changes from one kind of offer to another.
void StoreButton::HideAll() {
    SetShown(m_ImgOffer, false);
    SetShown(m_pReceiveParent, false);
    SetShown(m_ObjBaseReceiveAmountCurrency, false);
    SetShown(m_TxtBaseReceiveAmountCurrency, false);
    SetShown(m_TxtReceiveAmountCurrency, false);
    SetShown(m_TxtPrice, false);
    SetShown(m_ObjRibbon, false);
    SetShown(m_TxtRibbon, false);
    SetShown(m_ObjBasePrice, false);
    SetShown(m_TxtBasePrice, false);
    SetShown(m_TxtRestore, false);
    SetShown(m_ImgButtonRestore, false);
    SetShown(m_ObjPanelTimer, false);
}

void StoreButton::DrawRestore() {
    HideAll();
    ShowText(m_TxtRestore, Texts().STORE_RESTORE_PURCHASES.str());
    SetShown(m_ImgButtonRestore, true);
}

void StoreButton::Draw() {
    // A tile that was never given an offer keeps its current look, because this returns before
    // HideAll.
    if (!m_Offer) return;
    HideAll();
    const Offer& offer = *m_Offer;
    const Figures f = Compute(offer, m_OfferBase);
    const std::string currency = IAPManager::GetCurrency();
    const std::optional<ItemSimple> item = FirstFixedItem(offer);
    const std::optional<ItemSimple> baseItem =
        m_OfferBase ? FirstFixedItem(*m_OfferBase) : std::nullopt;
    // Each draw may add an inline image to the amount text, so those of the previous draw are
    // destroyed first; otherwise they would pile up with every refresh.
    for (const auto& image : m_arrTextImages) {
        if (kiln::Image* i = image.Get()) kiln::Engine::Get().Destroy(&i->gameObject());
    }
    m_arrTextImages.clear();
    if (kiln::Image* icon = m_ImgOffer.Get()) {
        // The resources pointer is set by StoreMenu when it creates the tile. Without it, or when
        // the name is empty or finds no sprite, the icon keeps the sprite it already has and is
        // still shown.
        const std::string name = offersResources_ ? offersResources_->GetIconForOffer(&offer) : "";
        if (auto sprite =
                name.empty() ? nullptr : kiln::AssetDatabase::Main().Find<kiln::Sprite>(name)) {
            icon->sprite = sprite;
        }
        icon->gameObject().SetActive(true);
    }
    SetShown(m_pReceiveParent, !IsNoAds(item));
    if (item) {
        // No-ads is owned or not, so it is described in words and has no amount or inline image.
        if (IsNoAds(item)) {
            ShowText(m_TxtReceiveAmountCurrency, Texts().NO_ADS_FOREVER.str());
        } else {
            ShowText(m_TxtReceiveAmountCurrency,
                     Replace(Texts().AMOUNT_IMAGE.str(), "$X$", std::to_string(item->amount)));
            if (kiln::Image* inline_ = TextImage::AddImageInText(m_TxtReceiveAmountCurrency.Get(),
                                                                 MenuSprite(*item), 1.5f)) {
                m_arrTextImages.emplace_back(inline_);
            }
        }
    }
    // No price (none from the store, or one that does not read) shows none.
    if (f.price > 0.0) ShowText(m_TxtPrice, currency + " " + PriceText(f.price));
    // The base amount appears only beside a real bonus, so the player sees the smaller figure that
    // the percentage is measured from. The base price below follows the same rule for a discount.
    if (f.bonus > 0.0f && baseItem) {
        SetShown(m_ObjBaseReceiveAmountCurrency, true);
        ShowText(m_TxtBaseReceiveAmountCurrency, std::to_string(baseItem->amount));
    }
    if (f.discount > 0.0f && f.basePrice > 0.0) {
        SetShown(m_ObjBasePrice, true);
        ShowText(m_TxtBasePrice, currency + " " + PriceText(f.basePrice));
    }
    if (!f.ribbon.empty()) {
        SetShown(m_ObjRibbon, true);
        ShowText(m_TxtRibbon, f.ribbon);
    }
}

void StoreButton::OnButtonClicked() {
    // Where there is no store a restore has nobody to ask: it says so, as
    // the store's answer would, rather than an unexpected error.
    if (m_bIsRestoreButton && !CurrentStorePlugin().IsAvailable()) {
        MenuCustomPopupsBuilder::ShowPurchasePopup(
            static_cast<int>(eIAP_ErrorCode::IAP_ERROR_NO_ACCOUNT_SET), true);
        return;
    }
    const Offer* offer = m_Offer ? &*m_Offer : nullptr;
    // False means that the purchase did not start, and only that case is reported here.
    if (!IAPManagerGameSpecific::Instance().Buy(offer, m_bIsRestoreButton))
        ShowBuyNotStartedPopup(ContextOf(*this).menus);
}

void StoreButton::DumpState(nlohmann::json& state) const {
    state["restore"] = m_bIsRestoreButton;
    state["offer"] = m_Offer ? m_Offer->id : -1;
    state["base"] = m_OfferBase ? m_OfferBase->id : -1;
    const kiln::Text* ribbon = m_TxtRibbon.Get();
    // HideAll deactivates a text without clearing it, so an inactive one may still hold an earlier
    // offer's words. Each text is reported only while its object is active.
    state["ribbon"] = ribbon && ribbon->gameObject().activeSelf() ? ribbon->text : "";
    const kiln::Text* price = m_TxtPrice.Get();
    state["price"] = price && price->gameObject().activeSelf() ? price->text : "";
    const kiln::Text* baseAmount = m_TxtBaseReceiveAmountCurrency.Get();
    state["baseAmount"] =
        baseAmount && baseAmount->gameObject().activeSelf() ? baseAmount->text : "";
}

void ShowBuyNotStartedPopup(MenuManager* opener) {
    MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup(
        "", [menus = kiln::Handle<MenuManager>(opener)] {
            // The offers are asked for again only with a connection, while the popup is taken off
            // the stack in either case.
            if (AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) {
                if (RequestManager* requests = RequestManager::Instance()) {
                    requests->Request_PlayerOffers_Get();
                }
            }
            if (MenuManager* live = menus.Get()) {
                live->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_ERROR);
            }
        });
}

// --- StoreMenu ---------------------------------------------------------------------------

bool StoreMenu::CanAccessStore(EMenuScreenType eScreenType) {
    return eScreenType != EMenuScreenType::MENU_SCREEN_STORE &&
           eScreenType != EMenuScreenType::MENU_POPUP_CONTINUE;
}

void StoreMenu::OnCreated() {
    MenuScreen::OnCreated();
    // For the screen's whole life, so tiles are rebuilt while it is hidden.
    LogicEventManager::StartListening(ELogicEventType::REFRESH_SHOP_OFFERS,
                                      {this, &StoreMenu::OnRefreshShopOffers});
    listening_ = true;
}

void StoreMenu::OnDestroyed() {
    // The flag pairs the two calls: listening stops only if OnCreated got as far as starting it,
    // and a second call does nothing.
    if (listening_) {
        LogicEventManager::StopListening(ELogicEventType::REFRESH_SHOP_OFFERS,
                                         {this, &StoreMenu::OnRefreshShopOffers});
        listening_ = false;
    }
    MenuScreen::OnDestroyed();
}

void StoreMenu::OnActivated() {
    MenuScreen::OnActivated();
    // Checked at each activation, so the notice follows the store plugin in use at that moment.
    SetShown(m_pObjNoStore, !CurrentStorePlugin().IsAvailable());
    RefreshOffers();
}

void StoreMenu::OnBackButtonPressed() {
    MenuScreen::OnDismiss();
}

void StoreMenu::OnRefreshShopOffers(EventData) {
    RefreshOffers();
}

// Brings a list to the wanted number of tiles and keeps existing ones for reuse. The list can stay
// shorter than asked when the template or panel is missing or the template has no StoreButton, so
// callers must check its size before indexing.
void StoreMenu::AdjustNumberOfNecessaryButtons(std::vector<kiln::Handle<StoreButton>>& list,
                                               const kiln::Template* tile, kiln::Transform* panel,
                                               std::size_t count) {
    // Handles to tiles that no longer exist go first, so that the size compared with count is that
    // of live tiles.
    std::erase_if(list, [](const kiln::Handle<StoreButton>& b) { return !b; });
    while (list.size() < count && tile != nullptr && panel != nullptr) {
        kiln::GameObject* copy = kiln::Instantiate(*tile, panel);
        StoreButton* button = copy ? copy->GetComponent<StoreButton>() : nullptr;
        if (button == nullptr) {
            kiln::Log::Error("store: the tile template has no StoreButton");
            if (copy) kiln::Engine::Get().Destroy(copy);
            // The same template would fail again on every turn, and since the list would not grow,
            // the loop would not end without this break.
            break;
        }
        button->offersResources_ = &m_OffersResources;
        list.emplace_back(button);
    }
    while (list.size() > count) {
        if (StoreButton* first = list.front().Get()) {
            // Hidden at once, so the tile is out of sight whenever the engine carries out the
            // destruction.
            first->gameObject().SetActive(false);
            kiln::Engine::Get().Destroy(&first->gameObject());
        }
        list.erase(list.begin());
    }
}

void StoreMenu::RefreshOffers() {
    const OffersConfiguration* store =
        OffersManager::Instance().TryGetOffersConfiguration(EOffersConfigurationType::STORE);
    // Without offers from the backend the store holds its restore tile.
    std::vector<Offer> none;
    // With a store configuration this refers to the manager's own list, not a copy, so an offer
    // hidden below is hidden for other readers of that configuration as well.
    std::vector<Offer>& offers = store ? const_cast<OffersConfiguration*>(store)->offers : none;
    // A player who already owns no-ads is not offered it again, even as part of a bundle. This has
    // to run before the counting, which skips hidden offers.
    if (PlayerProgressManager::GetCurrencyInventoryAmount(ECurrencyID::NO_ADS) > 0) {
        for (auto it = offers.rbegin(); it != offers.rend(); ++it) {
            if (it->visible && GivesNoAds(*it)) it->visible = false;
        }
    }
    std::size_t featured = 0;
    std::size_t simple = 0;
    for (const Offer& o : offers) {
        if (!o.visible) continue;
        (o.featured ? featured : simple) += 1;
    }
    AdjustNumberOfNecessaryButtons(m_arrOfferSpecialButtons, m_pSpecialOfferButtonTemplate.get(),
                                   m_pSpecialOffersPanel.Get(), featured);
    // The extra tile is the restore one. With 2 featured and 3 simple offers visible, the lists
    // get 2 and 4 tiles, and restore takes index 3 of the second.
    AdjustNumberOfNecessaryButtons(m_arrOfferSimpleButtons, m_pOfferButtonTemplate.get(),
                                   m_pOffersPanel.Get(), simple + 1);
    std::size_t nextFeatured = 0;
    std::size_t nextSimple = 0;
    for (const Offer& o : offers) {
        // This must be the same test as in the counting loop, or offers and tiles would no longer
        // match up.
        if (!o.visible) continue;
        std::optional<Offer> base;
        for (const Offer& candidate : offers) {
            // The base is looked for among all offers, hidden ones included, so an offer can be
            // compared with one that is not on sale. When no id matches, the tile gets no base and
            // shows neither bonus nor discount.
            if (candidate.id == o.offerIdBase) {
                base = candidate;
                break;
            }
        }
        auto& list = o.featured ? m_arrOfferSpecialButtons : m_arrOfferSimpleButtons;
        std::size_t& next = o.featured ? nextFeatured : nextSimple;
        if (next < list.size()) {
            if (StoreButton* tile = list[next].Get()) tile->Init(o, base);
        }
        ++next;
    }
    // After the loop nextSimple is the number of visible simple offers, so it points just past the
    // last offer tile. The check covers a list that could not be filled.
    if (nextSimple < m_arrOfferSimpleButtons.size()) {
        if (StoreButton* restore = m_arrOfferSimpleButtons[nextSimple].Get()) {
            restore->InitRestoreButton();
        }
    }
}

void StoreMenu::DumpState(nlohmann::json& state) const {
    auto tiles = [](const std::vector<kiln::Handle<StoreButton>>& list) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& b : list) {
            if (const StoreButton* button = b.Get()) {
                nlohmann::json tile;
                button->DumpState(tile);
                out.push_back(tile);
            }
        }
        return out;
    };
    const kiln::GameObject* noStore = m_pObjNoStore.Get();
    state["noStoreShown"] = noStore != nullptr && noStore->activeSelf();
    state["featured"] = tiles(m_arrOfferSpecialButtons);
    state["simple"] = tiles(m_arrOfferSimpleButtons);
}

}  // namespace nomzo
