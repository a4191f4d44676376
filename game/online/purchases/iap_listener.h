#pragma once
// The game's listener of the store's answers. At its first frame it reads the
// product catalogue file of the market ("IAP/qel2_market_google.txt" or
// "IAP/qel2_market_ios_lite_version.txt" in the content folder) into the
// product and promotion-group lists, which then initialise the purchase
// library. Each of its handlers is connected to the IAPManagerUser event of
// the same name: a completed buy unlocks the product's maze pack, a restore
// unlocks each restored pack, and every outcome ends in its result popup.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/purchases/iap_manager.h"
#include "game/online/purchases/iap_records.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/signal.h"
#include "kiln/services/expected.h"

namespace nomzo {

class IAPListener : public kiln::Component {
    KILN_COMPONENT(IAPListener);

public:
    // The event holder whose events reach the handlers; the object's own
    // when unset.
    kiln::Handle<IAPManagerUser> m_pUser;

    // Built from the catalogue file once per app run; empty before.
    static const std::vector<IAPProductIdentifier>& productsList();
    static const std::vector<ProductPromotionGroup>& productPromotionGroupsList();
    static bool HasProductsList() { return s_productsList_.has_value(); }
    static void ResetForTests();

    // The catalogue file of the current market, relative to the content folder.
    static std::string CatalogueFileName();
    // Reads a catalogue text into the two lists and initialises the library
    // with them; an unreadable text changes nothing.
    static kiln::Expected<void> ParseProductsList(std::string_view text);

    void OnCreated() override;
    void OnFirstTick() override;

    void CheckProductsState(int nResponse);
    void PurchaseTransaction(const std::string& szProductId);
    void RestoreTransaction(const std::string& szProductId);
    void PurchaseReceiptValidation(int nResponse, const std::string& szResponseDescr);
    void ReceiptReceived(const std::string& szReceipt);
    void BuyProduct(const std::string& szProductId, const std::string& szGameSpecificData,
                    const std::string& errorDescr, int errorCode);
    void RestorePurchases(const std::string& szGameSpecificData, const std::string& errorDescr,
                          int errorCode);
    void PurchaseReceipt(const std::string& szReceipt, const std::string& szProductId,
                         const std::string& szSignatureData);
    void InitPurchase();
    void DialogDisplayed();
    void ReportPurchaseStatistics(int nResponse, const std::string& szResponseDescr);
    void FlushLocalStatistics(int nResponse, const std::string& szResponseDescr);
    void IsApplicationInSandbox(bool isApplicationInSandbox);
    void OnBtnBuy();

private:
    void Connect(IAPManagerUser& user);
    void GetProductsList(const std::string& path);
    void DebugLine(std::string_view line) const;

    std::vector<kiln::Connection> connections_;
    static inline std::optional<std::vector<IAPProductIdentifier>> s_productsList_;
    static inline std::vector<ProductPromotionGroup> s_productPromotionGroupsList_;
};

}  // namespace nomzo
