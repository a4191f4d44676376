/*
 * Fills a popup that sells one store offer and reacts to its two buttons. Init copies the offer,
 * picks the icon and the amount for the requested item, and hands the button its two lines and its
 * click handler. A click then passes the copied offer to the purchase manager, while the close
 * button, wired in OnCreated, takes the popup off the menu stack. Without an offer, Init stops
 * before it touches the icon or the button.
 */
#include "game/screens/meta/shop/impulse_buy_popup.h"

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/purchases/iap_manager_game_specific.h"
#include "game/progression/economy_manager.h"
#include "game/screens/meta/shop/store_menu.h"
#include "kiln/core/game_object.h"
#include "kiln/data/asset.h"
#include "kiln/ui/button.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ImpulseBuyPopup, MenuScreen) {
    KILN_FIELD(m_pItemImage);
    KILN_FIELD(m_pBuyButtonPref);
    KILN_FIELD(m_pBtnXPref);
    KILN_FIELD(m_cBuyBtnTopTxtColor);
    KILN_FIELD(m_OffersResources);
    KILN_METHOD(OnBuyBtnClick);
    KILN_METHOD(OnDismiss);
}

std::string ImpulseBuyPopup::NoBreakSpaces(const std::string& text) {
    std::string out;
    // Going byte by byte is fine for UTF-8, since 0x20 never occurs inside a multi-byte character;
    // each space grows to the two bytes of U+00A0.
    for (const char c : text) {
        if (c == ' ') {
            out += "\xC2\xA0";
        } else {
            out += c;
        }
    }
    return out;
}

void ImpulseBuyPopup::OnCreated() {
    MenuScreen::OnCreated();
    PrefabInstance* holder = m_pBtnXPref.Get();
    // A missing holder, object or button leaves the close button unwired instead of failing.
    kiln::GameObject* close = holder ? holder->GetObject(false) : nullptr;
    kiln::Button* button = close ? close->GetComponentInChildren<kiln::Button>() : nullptr;
    if (button != nullptr) {
        kiln::Handle<ImpulseBuyPopup> me(this);
        button->onClick.AddListener([me] {
            if (ImpulseBuyPopup* popup = me.Get()) popup->OnDismiss();
        });
    }
}

void ImpulseBuyPopup::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_pBuyButtonPref.Get(), m_pBuyButton);
}

void ImpulseBuyPopup::Init(const Offer* pOffer, EItemType eItemType, int nItemID,
                           const std::string& price) {
    // The popup keeps a copy, so a click long after Init does not depend on the caller's pointer.
    // A null offer clears the previous one.
    m_pCurrentOffer = pOffer ? std::optional<Offer>(*pOffer) : std::nullopt;
    if (!pOffer) return;
    // The amount stays 0 unless the offer's receive list has an entry matching both type and id;
    // the first match wins.
    ItemSimple item(eItemType, nItemID, 0);
    if (const std::vector<ItemAggregator>* items = pOffer->GetReceiveItems()) {
        for (const ItemAggregator& candidate : *items) {
            if (candidate.type == eItemType && candidate.id == nItemID) {
                item = ItemSimple(&candidate);
                break;
            }
        }
    }
    if (kiln::Image* icon = m_pItemImage.Get()) {
        const std::string name = m_OffersResources.GetIconForOffer(pOffer);
        // An unnamed or unknown sprite leaves the current icon in place.
        if (auto sprite =
                name.empty() ? nullptr : kiln::AssetDatabase::Main().Find<kiln::Sprite>(name)) {
            icon->sprite = sprite;
        }
    }
    Properties_Button_Two_Lines props;
    kiln::Handle<ImpulseBuyPopup> me(this);
    props.m_pEvent.AddListener([me] {
        if (ImpulseBuyPopup* popup = me.Get()) popup->OnBuyBtnClick();
    });
    EconomyManager* economy = EconomyManager::Instance();
    const ItemSettingsListData* list = economy ? economy->m_itemsSettingsData_Local() : nullptr;
    const ItemSettings* settings = list ? list->GetItemSettings(item) : nullptr;
    if (settings != nullptr && !settings->spriteAssocMenu.empty()) {
        props.m_pSpriteTop =
            kiln::AssetDatabase::Main().Find<kiln::Sprite>(settings->spriteAssocMenu);
    }
    std::string top = GlobalTextsManager::TXT().REFILL_REWARD_FROM_AD.str();
    // Only the first $X$ is replaced: with an amount of 50 its three characters become "50". A
    // text without the mark is shown as it is.
    if (const std::size_t at = top.find("$X$"); at != std::string::npos) {
        top.replace(at, 3, std::to_string(item.amount));
    }
    topText_ = NoBreakSpaces(top);
    price_ = price;
    props.m_sTextTop = topText_;
    props.m_sTextBottom = price;
    props.m_pTopTextColor = m_cBuyBtnTopTxtColor;
    // Init can run before PreInitAllPrefabInstances, so the button is resolved here when its
    // handle is still empty.
    if (!m_pBuyButton) PreInitPrefabInstanceGetComponent(m_pBuyButtonPref.Get(), m_pBuyButton);
    if (GenericButtonTwoLines* button = m_pBuyButton.Get()) button->Init(props);
}

void ImpulseBuyPopup::OnBuyBtnClick() {
    const Offer* offer = m_pCurrentOffer ? &*m_pCurrentOffer : nullptr;
    if (!IAPManagerGameSpecific::Instance().Buy(offer, false)) ShowBuyNotStartedPopup(Menus());
}

void ImpulseBuyPopup::OnDismiss() {
    if (MenuManager* menus = Menus()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_IMPULSE_BUY_POPUP);
    }
}

void ImpulseBuyPopup::DumpState(nlohmann::json& state) const {
    // -1 stands for no current offer.
    state["offer"] = m_pCurrentOffer ? m_pCurrentOffer->id : -1;
    state["top"] = topText_;
    state["price"] = price_;
}

}  // namespace nomzo
