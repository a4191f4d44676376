#pragma once
// The impulse-buy popup: one store offer for the diamonds (TOKEN) a player
// lacks. The offers manager picks the offer, fills the popup and opens it;
// its buy button buys the offer with real money.
#include <optional>
#include <string>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/progression/offer_records.h"
#include "game/progression/offers_manager.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/ui/image.h"

namespace nomzo {

class ImpulseBuyPopup : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(ImpulseBuyPopup);

public:
    ImpulseBuyPopup() {
        m_eType = EMenuScreenType::MENU_IMPULSE_BUY_POPUP;
        m_bIsPopup = true;
    }

    kiln::Handle<kiln::Image> m_pItemImage;
    kiln::Handle<PrefabInstance> m_pBuyButtonPref;
    kiln::Handle<GenericButtonTwoLines> m_pBuyButton;
    kiln::Handle<PrefabInstance> m_pBtnXPref;
    kiln::Color m_cBuyBtnTopTxtColor{0.008f, 0.024f, 0.28f, 1.0f};
    std::optional<Offer> m_pCurrentOffer;
    // The shop icons by offer resource id.
    OffersResourcesData m_OffersResources;

    void OnCreated() override;
    void PreInitAllPrefabInstances() override;
    void OnDismiss() override;
    void Init(const Offer* pOffer, EItemType eItemType, int nItemID, const std::string& price);
    void OnBuyBtnClick();
    void DumpState(nlohmann::json& state) const override;

    // Every space turned into a no-break space, so the line never wraps.
    static std::string NoBreakSpaces(const std::string& text);

private:
    std::string topText_;
    std::string price_;
};

}  // namespace nomzo
