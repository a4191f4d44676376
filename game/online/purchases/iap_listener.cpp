/*
 * Connects the store library's callbacks to the game. On its first tick the listener reads the
 * market's catalogue file, unless a list is already held, and turns it into two static lists,
 * products and their promotion groups, before it initialises the library with the products. From
 * then on the signals of IAPManagerUser arrive at the handlers: a purchase or a restored
 * transaction unlocks the product's promotion group through PurchasesPort, results are shown as
 * popups, and several other signals only leave a debug line.
 */
#include "game/online/purchases/iap_listener.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/online/purchases/iap_manager_game_specific.h"
#include "kiln/core/game_object.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(IAPListener, kiln::Component) {
    KILN_FIELD(m_pUser);
    KILN_METHOD(OnBtnBuy);
}

namespace {

constexpr std::string_view kPrefix = "[KILN_IAP][IAPListener]: ";
// The size limit given to ReadText for the catalogue: 1 << 20 is 1,048,576 bytes.
constexpr std::size_t kMaxCatalogueBytes = 1 << 20;

// An item that is already owned counts as bought, so the player gets its content unlocked instead
// of an error.
bool IsCompleted(int errorCode) {
    return errorCode == static_cast<int>(eIAP_ErrorCode::NONE) ||
           errorCode == static_cast<int>(eIAP_ErrorCode::IAP_ERROR_ITEM_ALREADY_OWNED);
}

// Reads a field leniently: a missing key, a number or null gives an empty text. Booleans become
// words, so RESTORABLE may be written as true or as "true". A price has to be quoted, since a bare
// 1.99 would come out empty.
std::string Text(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    return {};
}

bool IsTrue(std::string text) {
    // Works on its own copy of the text, so "True" and "TRUE" pass while "1" and "yes" do not. The
    // unsigned char matters: tolower is undefined for negative values, which a plain char can
    // hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
}

// Yields NONE for anything that is not a usable group. A missing or non-integer id, such as "3" in
// quotes, does so silently; an integer out of range is logged as well.
EPromotionGroupId GroupId(const nlohmann::json& entry) {
    const auto it = entry.find("PROMOTION_GROUP_ID");
    if (it == entry.end() || !it->is_number_integer()) return EPromotionGroupId::NONE;
    // Read at 64 bits so that the range is tested before anything is cut off: squeezed into 32
    // bits, 4294967297 would turn into 1 and pass as a real group.
    const std::int64_t id = it->get<std::int64_t>();
    if (id < 0 || id > static_cast<int>(EPromotionGroupId::QUILLO_SELKA)) {
        kiln::Log::Warning("store catalogue: promotion group {} is unknown; the product sells none",
                           id);
        return EPromotionGroupId::NONE;
    }
    return static_cast<EPromotionGroupId>(id);
}

}  // namespace

const std::vector<IAPProductIdentifier>& IAPListener::productsList() {
    // Stands in until a catalogue has been parsed, so callers always get a valid reference. They
    // cannot tell from it whether the list is empty or not yet loaded.
    static const std::vector<IAPProductIdentifier> none;
    return s_productsList_ ? *s_productsList_ : none;
}

const std::vector<ProductPromotionGroup>& IAPListener::productPromotionGroupsList() {
    return s_productPromotionGroupsList_;
}

void IAPListener::ResetForTests() {
    s_productsList_.reset();
    s_productPromotionGroupsList_.clear();
}

std::string IAPListener::CatalogueFileName() {
    // Every market other than Google's gets the iOS catalogue.
    return IAPManager::marketType() == MarketType::Android_Google
               ? "IAP/qel2_market_google.txt"
               : "IAP/qel2_market_ios_lite_version.txt";
}

// Checks the document, collects both lists in local variables and only then replaces the static
// ones. An error return therefore leaves the lists of an earlier catalogue as they were.
kiln::Expected<void> IAPListener::ParseProductsList(std::string_view text) {
    // With false as the last argument the parser does not throw; bad JSON comes back as a
    // discarded value, tested next.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return kiln::Unexpected{"store catalogue", "not a JSON object"};
    }
    // A document without PRODUCTS_LIST is accepted and gives two empty lists; only a value of the
    // wrong type is an error.
    const auto list = document.find("PRODUCTS_LIST");
    if (list != document.end() && !list->is_array()) {
        return kiln::Unexpected{"store catalogue", "PRODUCTS_LIST is not a list"};
    }
    IAPManager* library = IAPManager::Instance();
    // The library is optional: without one the lists are still stored. The key is set here, ahead
    // of the Init call at the end.
    if (library != nullptr) library->playStorePublicKey = Text(document, "PUBLIC_KEY");
    std::vector<IAPProductIdentifier> products;
    std::vector<ProductPromotionGroup> groups;
    if (list != document.end()) {
        for (const nlohmann::json& entry : *list) {
            if (!entry.is_object()) continue;
            const std::string id = Text(entry, "PRODUCT_ID");
            // The catalogue has one id per product, which fills both places of the initialiser.
            StringArrayInitializer ids(std::vector<std::string>{id, id});
            products.push_back({Text(entry, "PRODUCT_LOCAL_ID"), ids,
                                IsTrue(Text(entry, "RESTORABLE")), Text(entry, "TITLE"),
                                Text(entry, "DESCRIPTION"), Text(entry, "PRICE")});
            // Pushed once for each product, with the same ids, so both lists have the same length
            // and order. A product without a group still gets an entry, with NONE.
            groups.push_back({ids, GroupId(entry)});
        }
    }
    s_productsList_ = std::move(products);
    s_productPromotionGroupsList_ = std::move(groups);
    // Takes the stored list, because the local one has been moved from by now.
    if (library != nullptr) library->Init(*s_productsList_);
    return {};
}

void IAPListener::OnCreated() {
    // A user assigned beforehand wins; otherwise the one on the same game object is taken. With
    // neither, no signal is connected and the handlers stay silent.
    if (!m_pUser) m_pUser = gameObject().GetComponent<IAPManagerUser>();
    if (IAPManagerUser* user = m_pUser.Get()) Connect(*user);
}

void IAPListener::Connect(IAPManagerUser& u) {
    // Drops the connections held so far, so that connecting again does not leave two for the same
    // signal. The lambdas capture this listener, so the connections must not outlive it.
    connections_.clear();
    auto& c = connections_;
    c.push_back(u.onCheckProductsState.Connect([this](int n) { CheckProductsState(n); }));
    c.push_back(u.onPurchaseTransaction.Connect(
        [this](const std::string& id) { PurchaseTransaction(id); }));
    c.push_back(
        u.onRestoreTransaction.Connect([this](const std::string& id) { RestoreTransaction(id); }));
    c.push_back(u.onPurchaseReceiptValidation.Connect(
        [this](int n, const std::string& d) { PurchaseReceiptValidation(n, d); }));
    c.push_back(u.onReceiptReceived.Connect([this](const std::string& r) { ReceiptReceived(r); }));
    c.push_back(u.onBuyProduct.Connect([this](const std::string& id, const std::string& ctx,
                                              const std::string& d,
                                              int code) { BuyProduct(id, ctx, d, code); }));
    c.push_back(u.onRestorePurchases.Connect([this](const std::string& ctx, const std::string& d,
                                                    int code) { RestorePurchases(ctx, d, code); }));
    c.push_back(
        u.onPurchaseReceipt.Connect([this](const std::string& r, const std::string& id,
                                           const std::string& s) { PurchaseReceipt(r, id, s); }));
    c.push_back(u.onInitPurchase.Connect([this] { InitPurchase(); }));
    c.push_back(u.onDialogDisplay.Connect([this] { DialogDisplayed(); }));
    c.push_back(u.onReportPurchaseStatistics.Connect(
        [this](int n, const std::string& d) { ReportPurchaseStatistics(n, d); }));
    c.push_back(u.onFlushLocalStatistics.Connect(
        [this](int n, const std::string& d) { FlushLocalStatistics(n, d); }));
    c.push_back(u.onApplicationInSandbox.Connect([this](bool b) { IsApplicationInSandbox(b); }));
}

void IAPListener::OnFirstTick() {
    // The list is static and shared: a listener created later finds it and neither reads the file
    // nor initialises the library again.
    if (HasProductsList()) return;
    const auto path = kiln::Files::Get().ContentPath(CatalogueFileName());
    if (!path) {
        kiln::Log::Error("store catalogue: {}", path.error);
        return;
    }
    GetProductsList(path.value.string());
}

// Each failure on the way is logged and ends the load; nothing is returned, so a caller has to
// look at the lists to learn the outcome.
void IAPListener::GetProductsList(const std::string& path) {
    DebugLine("seeking file " + path);
    // The content folder is a local folder on this platform; a web address
    // (an archive-packed folder elsewhere) is not one the game is given.
    if (path.find("://") != std::string::npos) {
        kiln::Log::Error("Kiln->IAPListener error: the catalogue is not a local file");
        return;
    }
    const auto text = kiln::Files::ReadText(path, kMaxCatalogueBytes);
    if (!text) {
        kiln::Log::Error("Kiln->IAPListener error: {}", text.error);
        return;
    }
    if (auto parsed = ParseProductsList(text.value); !parsed) {
        kiln::Log::Error("Kiln->IAPListener error: {}", parsed.error().Describe());
    }
}

void IAPListener::DebugLine(std::string_view line) const {
    // Silent without a library or with its debugging off. The callers build their text before this
    // test, so it must not have side effects.
    if (IAPManager* library = IAPManager::Instance(); library && library->DebugEnabled()) {
        kiln::Log::Debug("{}{}", kPrefix, line);
    }
}

// --- handlers ----------------------------------------------------------------------------
// Receipts, signatures and purchase contexts stay out of the debug lines.

void IAPListener::BuyProduct(const std::string& szProductId, const std::string& /*context*/,
                             const std::string& errorDescr, int errorCode) {
    DebugLine("CBR BuyProductCallback " + szProductId + " | <context> | " + errorDescr + " | " +
              std::to_string(errorCode));
    // A failed purchase ends here with its error popup, and nothing is unlocked.
    if (!IsCompleted(errorCode)) {
        MenuCustomPopupsBuilder::ShowPurchasePopup(errorCode, false);
        return;
    }
    MenuManager::ResetRestoreCommand();
    // An empty id is not looked up. It counts as a product without a group and ends at the popup
    // below.
    const EPromotionGroupId group = szProductId.empty()
                                        ? EPromotionGroupId::NONE
                                        : IAPManagerGameSpecific::GroupOfProduct(szProductId);
    if (group != EPromotionGroupId::NONE) {
        // The hook may be unset, in which case nothing is unlocked. The return follows either way,
        // so the popup for currency offers is not shown for a maze pack.
        if (const auto& unlock = PurchasesPort::Get().unlockPromotionGroupWithUI) unlock(group);
        return;
    }
    // A product that sells no maze pack (a currency offer): the store has
    // taken the money and the backend credits the wallet, so the player is
    // told so and the inventory is asked for.
    MenuCustomPopupsBuilder::ShowPurchasePopup(errorCode, false);
}

// Handles one restored product and shows no popup itself; the result of the whole restore is shown
// by RestorePurchases. It also uses a different hook from BuyProduct, which calls
// unlockPromotionGroupWithUI.
void IAPListener::RestoreTransaction(const std::string& szProductId) {
    DebugLine("CBR RestoreTransactionCallback " + szProductId);
    if (szProductId.empty()) return;
    const EPromotionGroupId group = IAPManagerGameSpecific::GroupOfProduct(szProductId);
    // Products without a group, such as currency offers, have nothing to unlock here.
    if (group == EPromotionGroupId::NONE) return;
    if (const auto& unlock = PurchasesPort::Get().unlockPromotionGroup) unlock(group);
}

void IAPListener::RestorePurchases(const std::string& /*context*/, const std::string& errorDescr,
                                   int errorCode) {
    DebugLine("CBR RestorePurchasesCallback <context> | " + errorDescr + " | " +
              std::to_string(errorCode));
    // Success and failure both go to the popup, which gets the code. The true marks a restore,
    // where BuyProduct passes false.
    MenuCustomPopupsBuilder::ShowPurchasePopup(errorCode, true);
}

void IAPListener::IsApplicationInSandbox(bool isApplicationInSandbox) {
    DebugLine(std::string("CBR IsApplicationInSandboxCallback ") +
              (isApplicationInSandbox ? "true" : "false"));
    IAPManagerGameSpecific::SetApplicationInSandBox(isApplicationInSandbox);
}

void IAPListener::CheckProductsState(int nResponse) {
    DebugLine("CBR CheckProductsStateCallback " + std::to_string(nResponse));
}
// Unlocks nothing: the content of a purchase is granted in BuyProduct, so doing it here too would
// handle one purchase in two places.
void IAPListener::PurchaseTransaction(const std::string& szProductId) {
    DebugLine("CBR PurchaseTransactionCallback " + szProductId);
}
void IAPListener::PurchaseReceiptValidation(int nResponse, const std::string& szResponseDescr) {
    DebugLine("CBR PurchaseReceiptValidationCallback " + std::to_string(nResponse) + " | " +
              szResponseDescr);
}
// The parameter is left unnamed, so the receipt cannot slip into the line; a fixed marker takes
// its place.
void IAPListener::ReceiptReceived(const std::string& /*receipt*/) {
    DebugLine("CBR ReceiptReceivedCallback <receipt>");
}
void IAPListener::PurchaseReceipt(const std::string& /*receipt*/, const std::string& szProductId,
                                  const std::string& /*signature*/) {
    DebugLine("CBR PurchaseReceiptCallback <receipt> | " + szProductId + " | <signature>");
}
void IAPListener::InitPurchase() {
    DebugLine("CBR InitPurchaseCallback");
}
void IAPListener::DialogDisplayed() {
    DebugLine("CBR DialogDisplayedCallback");
}
void IAPListener::ReportPurchaseStatistics(int nResponse, const std::string& szResponseDescr) {
    DebugLine("CBR ReportPurchaseStatisticsCallback " + std::to_string(nResponse) + " | " +
              szResponseDescr);
}
void IAPListener::FlushLocalStatistics(int nResponse, const std::string& szResponseDescr) {
    DebugLine("CBR FlushLocalStatisticsCallback " + std::to_string(nResponse) + " | " +
              szResponseDescr);
}
void IAPListener::OnBtnBuy() {
    DebugLine("BtnBuy - Calling IAPManager BuyProduct");
}

// --- registration ------------------------------------------------------------------------

void RegisterPurchasesTypes() {
    kiln::RegisterComponents<IAPManagerUser, IAPManager, IAPListener>();
    // Held by reference, because the assignments below have to reach the builder's own hooks and
    // not a copy.
    MenuCustomPopupsBuilder::PurchaseHooks& hooks = MenuCustomPopupsBuilder::Hooks();
    hooks.onRestoreDone = [] { IAPManagerGameSpecific::Instance().OnRestoreDone(); };
    hooks.requestPlayerInventory = [] {
        // The port is looked up when the hook runs, so its function may be set after this
        // registration; while it is unset the request does nothing.
        if (const auto& inventory = PurchasesPort::Get().requestPlayerInventory) inventory();
    };
}

}  // namespace nomzo
