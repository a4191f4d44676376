#pragma once
// The store: the offers the backend sends, featured ones in one panel and
// simple ones in another, the simple list ending with the restore tile. Each
// tile shows what its offer gives, its store price and a ribbon for a
// discount, a bonus or the best value; a tap buys the offer with real money
// (IAPManagerGameSpecific), the restore tile restores purchases.
//
// Without a backend there are no offers, so the store shows its restore
// tile only. An empty or unreadable store price is no price: the price text
// is hidden and no discount is worked out from it.
#include <optional>
#include <string>
#include <vector>

#include "game/core/base/logic_event_manager.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/menus/menu_screen.h"
#include "game/progression/offer_records.h"
#include "game/progression/offers_manager.h"
#include "kiln/core/handle.h"
#include "kiln/data/asset.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

class StoreButton : public ZkBehaviour, public kiln::StateDumper {
    KILN_COMPONENT(StoreButton);

public:
    kiln::Handle<kiln::Image> m_ImgOffer;
    kiln::Handle<kiln::GameObject> m_pReceiveParent;
    kiln::Handle<kiln::GameObject> m_ObjBaseReceiveAmountCurrency;
    kiln::Handle<kiln::Text> m_TxtBaseReceiveAmountCurrency;
    kiln::Handle<kiln::Text> m_TxtReceiveAmountCurrency;
    kiln::Handle<kiln::Text> m_TxtPrice;
    kiln::Handle<kiln::GameObject> m_ObjRibbon;
    kiln::Handle<kiln::Text> m_TxtRibbon;
    kiln::Handle<kiln::GameObject> m_ObjBasePrice;
    kiln::Handle<kiln::Text> m_TxtBasePrice;
    kiln::Handle<kiln::Text> m_TxtRestore;
    kiln::Handle<kiln::Image> m_ImgButtonRestore;
    kiln::Handle<kiln::GameObject> m_ObjPanelTimer;

    std::optional<Offer> m_Offer;
    std::optional<Offer> m_OfferBase;
    std::vector<kiln::Handle<kiln::Image>> m_arrTextImages;
    bool m_bRefreshOffers = false;
    bool m_bIsRestoreButton = true;
    // The shop icons by offer resource id (set by the store).
    const OffersResourcesData* offersResources_ = nullptr;

    void Init(const Offer& o, const std::optional<Offer>& oBase);
    void InitRestoreButton();
    void OnActivated() override;
    void Tick() override;
    void OnButtonClicked();
    void DumpState(nlohmann::json& state) const override;

    // What a tile shows for an offer, worked out before it is drawn.
    struct Figures {
        double price = 0.0;
        double basePrice = 0.0;
        float bonus = 0.0f;
        float discount = 0.0f;
        std::string ribbon;
    };
    static Figures Compute(const Offer& offer, const std::optional<Offer>& base);
    // Rounded to the nearest whole number, halves to even.
    static int RoundHalfEven(double value);
    // The invariant form of a price: no exponent, no trailing zeros.
    static std::string PriceText(double price);

private:
    void Draw();
    void DrawRestore();
    void HideAll();
};

class StoreMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(StoreMenu);

public:
    StoreMenu() { m_eType = EMenuScreenType::MENU_SCREEN_STORE; }

    kiln::AssetRef<kiln::Template> m_pOfferButtonTemplate;
    kiln::AssetRef<kiln::Template> m_pSpecialOfferButtonTemplate;
    kiln::Handle<kiln::Transform> m_pOffersPanel;
    kiln::Handle<kiln::Transform> m_pSpecialOffersPanel;
    std::vector<kiln::Handle<StoreButton>> m_arrOfferSimpleButtons;
    std::vector<kiln::Handle<StoreButton>> m_arrOfferSpecialButtons;
    OffersResourcesData m_OffersResources;
    // The line that says the build has no store; shown only then.
    kiln::Handle<kiln::GameObject> m_pObjNoStore;

    // False for the store itself and the continue popup.
    static bool CanAccessStore(EMenuScreenType eScreenType);

    void OnCreated() override;
    void OnActivated() override;
    void OnDestroyed() override;
    void OnBackButtonPressed();
    void RefreshOffers();
    void DumpState(nlohmann::json& state) const override;

private:
    void OnRefreshShopOffers(EventData);
    void AdjustNumberOfNecessaryButtons(std::vector<kiln::Handle<StoreButton>>& list,
                                        const kiln::Template* tile, kiln::Transform* panel,
                                        std::size_t count);
    bool listening_ = false;
};

// The unexpected-error popup of a buy that could not start; its OK (and the
// back key) asks for the offers again and closes it on `menus`.
void ShowBuyNotStartedPopup(MenuManager* menus);

}  // namespace nomzo
