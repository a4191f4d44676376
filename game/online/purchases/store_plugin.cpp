/*
 * Holds the one store plugin of the process and implements the desktop's. Initialisation saves the
 * receiver's name and the sink, and a later buy or restore packs its refusal as JSON and passes it
 * to that sink before returning, so initialisation has to come first.
 */
#include "game/online/purchases/store_plugin.h"

#include <nlohmann/json.hpp>

#include "kiln/services/log.h"

namespace nomzo {

namespace {

std::unique_ptr<IStorePlugin>& Slot() {
    static std::unique_ptr<IStorePlugin> plugin = std::make_unique<DesktopStorePlugin>();
    return plugin;
}

}  // namespace

IStorePlugin& CurrentStorePlugin() {
    return *Slot();
}

std::unique_ptr<IStorePlugin> InstallStorePlugin(std::unique_ptr<IStorePlugin> plugin) {
    // The slot is empty until the next statement fills it, so no other thread may use the store
    // meanwhile. References from CurrentStorePlugin() die with the returned pointer.
    std::unique_ptr<IStorePlugin> previous = std::move(Slot());
    Slot() = plugin ? std::move(plugin) : std::make_unique<DesktopStorePlugin>();
    return previous;
}

void DesktopStorePlugin::InitKilnIAPLib(const StoreInitArguments& arguments,
                                        StoreMessageSink sink) {
    receiver_ = arguments.receiverObjectName;
    sink_ = std::move(sink);
    kiln::Log::Info("store: {} ({} products listed)", kNotAvailable, arguments.ProductsCount());
}

void DesktopStorePlugin::KilnBuyProduct(const std::string& szProductId,
                                        const std::string& szGameSpecificData) {
    // The context goes back unchanged as a string inside the message, so the receiver has to parse
    // it a second time.
    nlohmann::json message = {
        {"szProductId", szProductId},
        {"szGameSpecificData", szGameSpecificData},
        {"errorDescr", kNotAvailable},
        {"errorCode", static_cast<int>(eIAP_ErrorCode::IAP_ERROR_NO_ACCOUNT_SET)}};
    Answer("BuyProductCallback", message.dump());
}

void DesktopStorePlugin::KilnRestorePurchases(const std::string& szGameSpecificData) {
    nlohmann::json message = {
        {"szGameSpecificData", szGameSpecificData},
        {"errorDescr", kNotAvailable},
        {"errorCode", static_cast<int>(eIAP_ErrorCode::IAP_ERROR_NO_ACCOUNT_SET)}};
    Answer("RestorePurchasesCallback", message.dump());
}

void DesktopStorePlugin::Answer(const std::string& operation, const std::string& message) const {
    if (!sink_) {
        kiln::Log::Error("store: {} before the purchase library was set up; no answer", operation);
        return;
    }
    sink_(receiver_, operation, message);
}

}  // namespace nomzo
