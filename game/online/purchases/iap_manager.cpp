#include "game/online/purchases/iap_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "game/core/device/app_info.h"
#include "game/core/settings/game_settings.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(IAPManagerUser, kiln::Component) {}

KILN_REGISTER_COMPONENT(IAPManager, kiln::Component) {
    KILN_FIELD(playStorePublicKey);
    KILN_FIELD(RELEASE_debuggingEnabled);
    KILN_FIELD(RELEASE_developmentEnabled);
    KILN_FIELD(m_user);
}

namespace {

constexpr std::string_view kManagerPrefix = "[KILN_IAP][IAPManager]: ";
constexpr std::string_view kUserPrefix = "[KILN_IAP][IAPManagerUser]: ";

// Keys whose values are receipts, signatures or purchase contexts.
bool IsSecretKey(std::string_view key) {
    return key == "szReceipt" || key == "szSignatureData" || key == "szGameSpecificData";
}

// The message for the debug log, with every secret value hidden.
std::string Redacted(const nlohmann::json& message) {
    if (!message.is_object()) return "{}";
    nlohmann::json shown = message;
    for (auto& [key, value] : shown.items()) {
        if (IsSecretKey(key)) value = "<hidden>";
    }
    return shown.dump();
}

// A key missing or of another kind reads as the reader's empty value.
std::string Str(const nlohmann::json& m, const char* key) {
    const auto it = m.find(key);
    return it != m.end() && it->is_string() ? it->get<std::string>() : std::string();
}
int Int(const nlohmann::json& m, const char* key) {
    const auto it = m.find(key);
    if (it == m.end() || !it->is_number()) return 0;
    const double value = it->get<double>();
    if (value < -2147483648.0 || value > 2147483647.0) return 0;
    return static_cast<int>(value);
}
bool Bool(const nlohmann::json& m, const char* key) {
    const auto it = m.find(key);
    return it != m.end() && it->is_boolean() && it->get<bool>();
}

using Raise = std::function<void(IAPManagerUser&)>;
// A routed callback: reads its keys and makes the main-thread step that
// raises its event.
struct Route {
    const char* routine;
    bool parsed;
    std::function<Raise(const nlohmann::json&)> read;
};

const std::map<std::string, Route, std::less<>>& Routes() {
    using J = nlohmann::json;
    static const std::map<std::string, Route, std::less<>> table = {
        {"CheckProductsStateCallback",
         {"CheckProductsState", true,
          [](const J& m) -> Raise {
              return
                  [n = Int(m, "nResponse")](IAPManagerUser& u) { u.onCheckProductsState.Emit(n); };
          }}},
        {"PurchaseTransactionCallback",
         {"PurchaseTransaction", true,
          [](const J& m) -> Raise {
              return [id = Str(m, "szProductId")](IAPManagerUser& u) {
                  u.onPurchaseTransaction.Emit(id);
              };
          }}},
        {"RestoreTransactionCallback",
         {"RestoreTransaction", true,
          [](const J& m) -> Raise {
              return [id = Str(m, "szProductId")](IAPManagerUser& u) {
                  u.onRestoreTransaction.Emit(id);
              };
          }}},
        {"PurchaseReceiptValidationCallback",
         {"PurchaseReceiptValidation", true,
          [](const J& m) -> Raise {
              return [n = Int(m, "nResponse"), d = Str(m, "szResponseDescr")](IAPManagerUser& u) {
                  u.onPurchaseReceiptValidation.Emit(n, d);
              };
          }}},
        {"ReceiptReceivedCallback",
         {"ReceiptReceived", true,
          [](const J& m) -> Raise {
              return [r = Str(m, "szReceipt")](IAPManagerUser& u) { u.onReceiptReceived.Emit(r); };
          }}},
        {"BuyProductCallback",
         {"BuyProduct", true,
          [](const J& m) -> Raise {
              return [id = Str(m, "szProductId"), ctx = Str(m, "szGameSpecificData"),
                      d = Str(m, "errorDescr"), c = Int(m, "errorCode")](IAPManagerUser& u) {
                  u.onBuyProduct.Emit(id, ctx, d, c);
              };
          }}},
        {"RestorePurchasesCallback",
         {"RestorePurchases", true,
          [](const J& m) -> Raise {
              return [ctx = Str(m, "szGameSpecificData"), d = Str(m, "errorDescr"),
                      c = Int(m, "errorCode")](IAPManagerUser& u) {
                  u.onRestorePurchases.Emit(ctx, d, c);
              };
          }}},
        {"PurchaseReceiptCallback",
         {"PurchaseReceipt", true,
          [](const J& m) -> Raise {
              return [r = Str(m, "szReceipt"), id = Str(m, "szProductId"),
                      s = Str(m, "szSignatureData")](IAPManagerUser& u) {
                  u.onPurchaseReceipt.Emit(r, id, s);
              };
          }}},
        {"InitPurchaseCallback",
         {"InitPurchase", false,
          [](const J&) -> Raise { return [](IAPManagerUser& u) { u.onInitPurchase.Emit(); }; }}},
        {"DialogDisplayedCallback",
         {"DialogDisplayed", false,
          [](const J&) -> Raise { return [](IAPManagerUser& u) { u.onDialogDisplay.Emit(); }; }}},
        {"ReportPurchaseStatisticsCallback",
         {"ReportPurchaseStatistics", true,
          [](const J& m) -> Raise {
              return [n = Int(m, "nResponse"), d = Str(m, "szResponseDescr")](IAPManagerUser& u) {
                  u.onReportPurchaseStatistics.Emit(n, d);
              };
          }}},
        {"FlushLocalStatisticsCallback",
         {"FlushLocalStatistics", true,
          [](const J& m) -> Raise {
              return [n = Int(m, "nResponse"), d = Str(m, "szResponseDescr")](IAPManagerUser& u) {
                  u.onFlushLocalStatistics.Emit(n, d);
              };
          }}},
        {"IsApplicationInSandboxCallback",
         {"IsApplicationInSandbox", true,
          [](const J& m) -> Raise {
              return [b = Bool(m, "isApplicationInSandbox")](IAPManagerUser& u) {
                  u.onApplicationInSandbox.Emit(b);
              };
          }}},
    };
    return table;
}

std::string TrimmedCopy(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

bool IsNumberChar(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',' || c == '+' ||
           c == '-' || c == '(' || c == ')' || c == 'e' || c == 'E';
}

}  // namespace

// --- instance and start-up --------------------------------------------------------------

IAPManager* IAPManager::Instance() {
    return ms_instance.Get();
}

MarketType IAPManager::marketType() {
    return AppInfo::AppId() == EAppId::ANDROID_GOOGLE_PLAY ? MarketType::Android_Google
                                                           : MarketType::iOS;
}

void IAPManager::OnCreated() {
    // A second manager goes at once, not at the end of the frame: its
    // purchases user must never answer the store beside the first one's.
    if (ms_instance && ms_instance.Get() != this) {
        kiln::DestroyImmediate(&gameObject());
        return;
    }
    kiln::ClaimInstance(ms_instance, this, kiln::Duplicate::Replace);
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
    if (!m_user) m_user = gameObject().GetComponent<IAPManagerUser>();
    const GameSettings& settings = GameSettings::Get();
    if (validationKey.empty()) validationKey = settings.storeValidationKey;
    if (validationServer_LIVE.empty()) validationServer_LIVE = settings.storeValidationServer;
    if (environment.empty()) environment = settings.storeEnvironment;
    s_debug_ = RELEASE_debuggingEnabled;
    std::lock_guard lock(s_receiverMutex_);
    s_receiverName_ = gameObject().name();
    s_mainThread_ = kiln::Engine::Get().mainThread().sender();
}

void IAPManager::OnFirstTick() {
    if (iapCatalog && !s_initialized_) {
        s_initialized_ = true;
        SetProductsIdentifiers(iapCatalog->products);
        Call_InitKilnIAPLib();
    }
}

void IAPManager::OnDestroyed() {
    if (ms_instance.Get() != this) return;
    ms_instance.Reset();
    std::lock_guard lock(s_receiverMutex_);
    s_receiverName_.clear();
    s_mainThread_ = {};
}

void IAPManager::ResetForTests() {
    ms_instance.Reset();
    s_initialized_ = false;
    s_debug_ = false;
    std::lock_guard lock(s_receiverMutex_);
    s_receiverName_.clear();
    s_mainThread_ = {};
}

void IAPManager::Init(const std::vector<IAPProductIdentifier>& productIdendifiers) {
    if (DebugEnabled()) kiln::Log::Debug("{}Kiln->IAPManager::Init", kManagerPrefix);
    if (iapCatalog || s_initialized_) return;
    s_initialized_ = true;
    SetProductsIdentifiers(productIdendifiers);
    Call_InitKilnIAPLib();
}

void IAPManager::SetProductsIdentifiers(const std::vector<IAPProductIdentifier>& list) {
    m_arrProductsIdendifiersList = list;
    for (auto* array : {&productIds, &productLocalIds, &restorableProducts, &titles, &descriptions,
                        &localPrices}) {
        array->clear();
    }
    const MarketType market = marketType();
    for (const IAPProductIdentifier& product : list) {
        productIds.push_back(product.productIds.For(market));
        productLocalIds.push_back(product.productLocalId);
        restorableProducts.push_back(product.restorable ? "true" : "false");
        titles.push_back(product.title);
        descriptions.push_back(product.description);
        localPrices.push_back(product.localPrice);
    }
}

void IAPManager::Call_InitKilnIAPLib() {
    StoreInitArguments arguments;
    arguments.receiverObjectName = gameObject().name();
    arguments.marketType = marketType();
    arguments.debuggingEnabled = RELEASE_debuggingEnabled;
    arguments.developmentEnabled = RELEASE_developmentEnabled;
    arguments.publicKey = playStorePublicKey;
    arguments.validationKey = validationKey;
    // Only a store that could sell has purchases to validate: the desktop one
    // sells nothing and has no validation server by design.
    if (validationServer_LIVE.empty() && !productIds.empty() &&
        CurrentStorePlugin().IsAvailable()) {
        kiln::Log::Warning("store: no receipt validation server is set; purchases are not checked");
    }
    arguments.validationServerAddress = validationServer_LIVE;
    arguments.iapEnvironment = environment;
    arguments.productIds = productIds;
    arguments.productLocalIds = productLocalIds;
    arguments.restorableProducts = restorableProducts;
    arguments.titles = titles;
    arguments.descriptions = descriptions;
    arguments.localPrices = localPrices;
    CurrentStorePlugin().InitKilnIAPLib(arguments, &IAPManager::ReceiveStoreMessage);
}

// --- buys and restores --------------------------------------------------------------------

bool IAPManager::IsProductListed(const std::string& productId) const {
    const MarketType market = marketType();
    return !productId.empty() &&
           std::any_of(m_arrProductsIdendifiersList.begin(), m_arrProductsIdendifiersList.end(),
                       [&](const IAPProductIdentifier& p) {
                           return p.productIds.For(market) == productId;
                       });
}

bool IAPManager::BuyProduct(const std::string& productId, GameSpecificData gameSpecificData) {
    const MarketType market = marketType();
    const auto it = std::find_if(
        m_arrProductsIdendifiersList.begin(), m_arrProductsIdendifiersList.end(),
        [&](const IAPProductIdentifier& p) { return p.productIds.For(market) == productId; });
    if (productId.empty() || it == m_arrProductsIdendifiersList.end()) {
        kiln::Log::Error("store: product '{}' is not in the catalogue; the buy is refused",
                         productId);
        return false;
    }
    gameSpecificData.local_product = it->productLocalId;
    return BuyProduct(productId, gameSpecificData.GetAsJsonString());
}

bool IAPManager::BuyProduct(const std::string& productId, const std::string& gameSpecificData) {
    if (DebugEnabled()) kiln::Log::Debug("{}BuyProduct {}", kManagerPrefix, productId);
    CurrentStorePlugin().KilnBuyProduct(productId, gameSpecificData);
    return true;
}

void IAPManager::RestorePurchases(const GameSpecificData& gameSpecificData) {
    RestorePurchases(gameSpecificData.GetAsJsonString());
}

void IAPManager::RestorePurchases(const std::string& gameSpecificData) {
    if (DebugEnabled()) kiln::Log::Debug("{}RestorePurchases", kManagerPrefix);
    CurrentStorePlugin().KilnRestorePurchases(gameSpecificData);
}

// --- prices -------------------------------------------------------------------------------

std::string IAPManager::NormalisePriceText(std::string text) {
    const std::size_t comma = text.rfind(',');
    if (comma == std::string::npos || text.size() - comma - 1 > 2) return text;
    std::replace(text.begin(), text.end(), '.', ',');
    text[comma] = '.';
    return text;
}

std::string IAPManager::GetProductPrice(const std::string& szProductId) {
    return NormalisePriceText(CurrentStorePlugin().KilnGetProductPrice(szProductId));
}

double IAPManager::DoubleTryParse(std::string_view value) {
    std::string text = TrimmedCopy(value);
    // A currency symbol or code before or after the number.
    while (!text.empty() && !IsNumberChar(text.front())) text.erase(text.begin());
    while (!text.empty() && !IsNumberChar(text.back())) text.pop_back();
    text = TrimmedCopy(text);
    bool negative = false;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = TrimmedCopy(std::string_view(text).substr(1, text.size() - 2));
    }
    std::erase(text, ',');
    if (!text.empty() && text.front() == '+') text.erase(text.begin());
    double number = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(number)) return 0.0;
    return negative ? -number : number;
}

std::string IAPManager::GetCurrency() {
    return CurrentStorePlugin().KilnGetCurrency();
}

// --- the store's answers ----------------------------------------------------------------

const std::vector<std::string_view>& IAPManager::CallbackNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto& [name, route] : Routes()) list.push_back(name);
        return list;
    }();
    return names;
}

std::optional<IAPManager::StoreCallback> IAPManager::ReadStoreMessage(std::string_view operation,
                                                                      const std::string& message) {
    const auto route = Routes().find(operation);
    if (route == Routes().end()) return std::nullopt;
    StoreCallback callback{route->second.routine, nlohmann::json::object(), nullptr};
    if (route->second.parsed) {
        callback.message = nlohmann::json::parse(message, nullptr, false);
        if (callback.message.is_discarded()) callback.message = nlohmann::json::object();
    }
    callback.raise = route->second.read(callback.message);
    return callback;
}

void IAPManager::ReceiveStoreMessage(const std::string& objectName, const std::string& operation,
                                     const std::string& message) {
    kiln::MainThreadQueue::Sender mainThread;
    {
        std::lock_guard lock(s_receiverMutex_);
        if (objectName != s_receiverName_ || s_receiverName_.empty()) {
            kiln::Log::Warning(
                "store: a message for '{}', which is not the purchase library, is dropped",
                objectName);
            return;
        }
        mainThread = s_mainThread_;
    }
    std::optional<StoreCallback> callback = ReadStoreMessage(operation, message);
    if (!callback) {
        kiln::Log::Warning("store: unknown callback '{}' dropped", operation);
        return;
    }
    const bool debug = s_debug_.load();
    if (debug) {
        kiln::Log::Debug("{}{}(message= {})", kManagerPrefix, operation,
                         Redacted(callback->message));
    }
    Raise raise = std::move(callback->raise);
    std::string routine = std::move(callback->routine);
    const bool posted = mainThread.Post([raise = std::move(raise), routine, debug] {
        IAPManager* library = IAPManager::Instance();
        IAPManagerUser* user = library ? library->m_user.Get() : nullptr;
        if (user == nullptr) {
            kiln::Log::Warning("store: {} has no event holder to raise", routine);
            return;
        }
        if (debug) kiln::Log::Debug("{}{}()", kUserPrefix, routine);
        raise(*user);
    });
    if (!posted) kiln::Log::Warning("store: {} arrived after the game ended", operation);
}

// --- records ------------------------------------------------------------------------------

std::string GameSpecificData::GetAsJsonString() const {
    return kiln::WriteRecord(*this);
}

const std::string& StringArrayInitializer::For(MarketType market) const {
    static const std::string none;
    const int index = static_cast<int>(market);
    if (index < 0 || index >= static_cast<int>(values.size())) return none;
    return values[static_cast<std::size_t>(index)];
}

}  // namespace nomzo
