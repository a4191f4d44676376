#pragma once
// The purchase library: the game's only road to the store service.
//
// IAPManager (one instance, kept across scene loads) initialises the store
// once per app run with the product catalogue and the validation settings,
// asks it for prices and the currency code, and starts buys and restores
// with a purchase context. The store answers with messages naming one of 13
// callback operations; a fixed table routes each (any other name is logged
// and dropped), reads its keys on the arriving thread and hands the values
// to the main thread, where IAPManagerUser raises the matching event.
//
// The validation key, server and environment are release settings
// (GameSettings), empty in development; neither they nor receipts,
// signatures or purchase contexts are ever logged.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/online/purchases/iap_records.h"
#include "game/online/purchases/store_plugin.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/main_thread.h"
#include "kiln/core/signal.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

// The 13 events the store's answers raise, always on the main thread.
class IAPManagerUser : public kiln::Component {
    KILN_COMPONENT(IAPManagerUser);

public:
    using IntEvent = kiln::Signal<int>;
    using StringEvent = kiln::Signal<const std::string&>;
    using IntStringEvent = kiln::Signal<int, const std::string&>;
    using String3IntEvent =
        kiln::Signal<const std::string&, const std::string&, const std::string&, int>;
    using String2IntEvent = kiln::Signal<const std::string&, const std::string&, int>;
    using String3Event = kiln::Signal<const std::string&, const std::string&, const std::string&>;
    using BoolEvent = kiln::Signal<bool>;
    using Event = kiln::Signal<>;

    IntEvent onCheckProductsState;
    StringEvent onPurchaseTransaction;
    StringEvent onRestoreTransaction;
    IntStringEvent onPurchaseReceiptValidation;
    StringEvent onReceiptReceived;
    String3IntEvent onBuyProduct;
    String2IntEvent onRestorePurchases;
    String3Event onPurchaseReceipt;
    Event onInitPurchase;
    Event onDialogDisplay;
    IntStringEvent onReportPurchaseStatistics;
    IntStringEvent onFlushLocalStatistics;
    BoolEvent onApplicationInSandbox;
};

class IAPManager : public kiln::Component {
    KILN_COMPONENT(IAPManager);

public:
    // The store's public key; the catalogue file's PUBLIC_KEY replaces it.
    std::string playStorePublicKey;
    bool RELEASE_debuggingEnabled = false;
    bool RELEASE_developmentEnabled = false;
    // Release settings, read from GameSettings when the library is created.
    std::string validationKey;
    std::string validationServer_LIVE;
    std::string environment;
    // An editor catalogue; when set it is the catalogue in use.
    std::optional<IAPProductCatalog> iapCatalog;
    kiln::Handle<IAPManagerUser> m_user;

    std::vector<std::string> productIds, productLocalIds, restorableProducts, titles, descriptions,
        localPrices;
    std::vector<IAPProductIdentifier> m_arrProductsIdendifiersList;

    // The single instance; null while none exists.
    static IAPManager* Instance();
    static MarketType marketType();
    static bool initialized() { return s_initialized_; }

    void OnCreated() override;
    void OnFirstTick() override;
    void OnDestroyed() override;

    void Init(const std::vector<IAPProductIdentifier>& productIdendifiers);
    // False, starting nothing, for a product the catalogue does not list.
    bool BuyProduct(const std::string& productId, GameSpecificData gameSpecificData);
    // The context as ready JSON, passed unchanged.
    bool BuyProduct(const std::string& productId, const std::string& gameSpecificData);
    void RestorePurchases(const GameSpecificData& gameSpecificData);
    void RestorePurchases(const std::string& gameSpecificData);
    // Whether the catalogue lists that store product id for this market.
    bool IsProductListed(const std::string& productId) const;

    // The store's price text with '.' as the decimal separator and ',' for
    // thousands; "" when the store prints none (no price).
    static std::string GetProductPrice(const std::string& szProductId);
    // The price as a number, read in the invariant form; 0 (no price) for a
    // text that is not one.
    static double DoubleTryParse(std::string_view value);
    // The store's currency code; "" when it has none.
    static std::string GetCurrency();
    // The price text in the store's own separators turned invariant; exposed
    // for tests.
    static std::string NormalisePriceText(std::string text);

    // Where store messages arrive, from any thread: routed by the fixed table
    // of callback names when `objectName` is this library's object.
    static void ReceiveStoreMessage(const std::string& objectName, const std::string& operation,
                                    const std::string& message);
    // A callback message read by its route: the routine it raises, the
    // message as JSON (an empty object when the route reads none or it is not
    // JSON) and the step that raises its event on the main thread.
    struct StoreCallback {
        std::string routine;
        nlohmann::json message;
        std::function<void(IAPManagerUser&)> raise;
    };
    // None for an operation the table does not route.
    static std::optional<StoreCallback> ReadStoreMessage(std::string_view operation,
                                                         const std::string& message);
    // The callback names the table routes.
    static const std::vector<std::string_view>& CallbackNames();

    static void ResetForTests();

    bool DebugEnabled() const { return s_debug_.load(); }
    // Sets the debugging flag; other threads read it through DebugEnabled.
    void SetDebugging(bool on) {
        RELEASE_debuggingEnabled = on;
        s_debug_ = on;
    }

private:
    void SetProductsIdentifiers(const std::vector<IAPProductIdentifier>& list);
    void Call_InitKilnIAPLib();

    static inline kiln::Handle<IAPManager> ms_instance;
    static inline bool s_initialized_ = false;
    // What other threads may read: the receiver's name, the main thread's
    // queue and the debugging flag.
    static inline std::mutex s_receiverMutex_;
    static inline std::string s_receiverName_;
    static inline kiln::MainThreadQueue::Sender s_mainThread_;
    static inline std::atomic<bool> s_debug_{false};
};

void RegisterPurchasesTypes();

}  // namespace nomzo
