#pragma once
// The native store service behind the purchase library. A store answers
// later, on any thread, by sending a message to the scene object named at
// initialisation: the message names one of the library's callback
// operations and carries one JSON text (StoreMessageSink).
//
// A desktop build has no store: DesktopStorePlugin reports it as not
// available. It prices nothing and answers every buy and restore once with
// IAP_ERROR_NO_ACCOUNT_SET, so the game shows its purchase failure popup.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/online/purchases/iap_records.h"

namespace nomzo {

// Delivers a store message: (receiver object name, operation, message).
using StoreMessageSink = std::function<void(
    const std::string& objectName, const std::string& operation, const std::string& message)>;

// What the library hands over once per app run.
struct StoreInitArguments {
    std::string receiverObjectName;
    MarketType marketType = MarketType::None;
    bool debuggingEnabled = false;
    bool developmentEnabled = false;
    std::string publicKey;
    std::string validationKey;
    std::string validationServerAddress;
    std::string iapEnvironment;
    std::vector<std::string> productIds;
    std::vector<std::string> productLocalIds;
    std::vector<std::string> restorableProducts;
    std::vector<std::string> titles;
    std::vector<std::string> descriptions;
    std::vector<std::string> localPrices;

    std::int32_t ProductsCount() const { return static_cast<std::int32_t>(productIds.size()); }
};

class IStorePlugin {
public:
    virtual ~IStorePlugin() = default;

    // `sink` is how the store answers; it may be called from any thread.
    virtual void InitKilnIAPLib(const StoreInitArguments& arguments, StoreMessageSink sink) = 0;
    // The product's price as the store prints it; "" when it has none.
    virtual std::string KilnGetProductPrice(const std::string& szProductId) = 0;
    // The store's currency code; "" when it has none.
    virtual std::string KilnGetCurrency() = 0;
    virtual void KilnBuyProduct(const std::string& szProductId,
                                const std::string& szGameSpecificData) = 0;
    virtual void KilnRestorePurchases(const std::string& szGameSpecificData) = 0;
};

class DesktopStorePlugin final : public IStorePlugin {
public:
    static constexpr const char* kNotAvailable = "no store on this desktop build";

    void InitKilnIAPLib(const StoreInitArguments& arguments, StoreMessageSink sink) override;
    std::string KilnGetProductPrice(const std::string&) override { return {}; }
    std::string KilnGetCurrency() override { return {}; }
    void KilnBuyProduct(const std::string& szProductId,
                        const std::string& szGameSpecificData) override;
    void KilnRestorePurchases(const std::string& szGameSpecificData) override;

private:
    void Answer(const std::string& operation, const std::string& message) const;

    std::string receiver_;
    StoreMessageSink sink_;
};

// The store the library talks to: the desktop's until one is installed.
IStorePlugin& CurrentStorePlugin();
// Installs `plugin` and returns the one it replaces; null brings back the
// desktop's. Start-up and tests only.
std::unique_ptr<IStorePlugin> InstallStorePlugin(std::unique_ptr<IStorePlugin> plugin);

}  // namespace nomzo
