// The purchase library and the game's purchases against a scripted store
// that answers from a worker thread: price texts, the catalogue file, the
// hand-off of answers to the main thread, maze-pack buys, restores and their
// lock, and the desktop's store that sells nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/online/purchases/iap_listener.h"
#include "game/online/purchases/iap_manager.h"
#include "game/online/purchases/iap_manager_game_specific.h"
#include "game/online/testing/fake_store_plugin.h"
#include "game/online/testing/online_test_fixture.h"
#include "kiln/services/clock.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using namespace testing_support;
using Store = FakeStorePlugin;

// The RESTORABLE values are spelled "TRUE", "false" and "False" on purpose: the store must receive
// them as "true", "false" and "false". Groups 1 and 2 tie the first two products to maze packs,
// while group 0 is NONE, so the diamonds sell no pack.
constexpr const char* kCatalogue = R"({
  "PUBLIC_KEY": "key-from-file",
  "PRODUCTS_LIST": [
    {"PRODUCT_ID": "dev.pack.one", "PRODUCT_LOCAL_ID": "pack_one", "RESTORABLE": "TRUE",
     "TITLE": "One", "DESCRIPTION": "d1", "PRICE": "1.99", "PROMOTION_GROUP_ID": 1},
    {"PRODUCT_ID": "dev.pack.two", "PRODUCT_LOCAL_ID": "pack_two", "RESTORABLE": "false",
     "TITLE": "Two", "DESCRIPTION": "d2", "PRICE": "2.99", "PROMOTION_GROUP_ID": 2},
    {"PRODUCT_ID": "dev.diamonds", "PRODUCT_LOCAL_ID": "diamonds", "RESTORABLE": "False",
     "TITLE": "Diamonds", "DESCRIPTION": "", "PRICE": "", "PROMOTION_GROUP_ID": 0}
  ]})";

// Wires a purchase library to a scripted store and records what the game would unlock. The two
// unlock lists are kept apart so that a test can tell a pack unlocked with its popup from one
// unlocked quietly.
class PurchasesTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        ResetPurchases();
        auto owned = std::make_unique<Store>();
        // The plugin slot takes ownership in the next statement, so the plain pointer has to be
        // read before the move.
        store_ = owned.get();
        InstallStorePlugin(std::move(owned));
        // The object's name matters: the store addresses its answers to it, and the tests that
        // send messages by hand use the same name.
        kiln::GameObject* library = kiln::GameObject::Create("IAPManager");
        library->AddComponent<IAPManagerUser>();
        library_ = library->AddComponent<IAPManager>();
        library->AddComponent<IAPListener>();
        PurchasesPort& port = PurchasesPort::Get();
        // Read at each call, so a test could log a player in by setting pid_. It starts empty,
        // which means no valid player, and offers are then refused.
        port.validPlayerId = [this] { return pid_; };
        port.unlockPromotionGroup = [this](EPromotionGroupId g) {
            unlocked_.push_back(static_cast<int>(g));
        };
        port.unlockPromotionGroupWithUI = [this](EPromotionGroupId g) {
            unlockedWithUI_.push_back(static_cast<int>(g));
        };
    }
    void TearDown() override {
        // The store answers from its own thread, so it is joined before the singletons are reset
        // and before the slot lets go of the fake. The pointer is null once a test has put the
        // desktop's store back.
        if (store_ != nullptr) store_->Join();
        ResetPurchases();
        InstallStorePlugin(nullptr);
        OnlineTest::TearDown();
    }
    // Tests also call this halfway through to start over with fresh singletons while the scripted
    // store and its recorded calls stay. The loading reason is removed by hand because the
    // LoadingManager itself is not reset here.
    static void ResetPurchases() {
        IAPManager::ResetForTests();
        IAPListener::ResetForTests();
        IAPManagerGameSpecific::ResetForTests();
        MenuCustomPopupsBuilder::ResetForTests();
        LoadingManager::Instance().RemoveLoading(ELoadingObjType::WAITING_FOR_IAP_LIBRARY_CALLBACK);
    }
    void LoadCatalogue() { ASSERT_TRUE(IAPListener::ParseProductsList(kCatalogue)); }
    // True between the start of a store call and the handling of its answer, which is how the
    // tests see that a wait was registered or released.
    bool Waiting() const {
        return LoadingManager::Instance().reasons().contains(
            ELoadingObjType::WAITING_FOR_IAP_LIBRARY_CALLBACK);
    }
    // Runs frames until the store's answers have been handed over.
    void Settle() { Frames(3); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Dereferences an optional, so a test has to know that a popup exists, normally by asserting
    // PopupShown() first.
    static const InfoPopupProperties& Popup() {
        return *MenuCustomPopupsBuilder::m_pErrorPopupProperties;
    }
    static bool PopupShown() {
        return MenuCustomPopupsBuilder::m_pErrorPopupProperties.has_value();
    }

    // Not owned: the plugin slot holds the object, so this pointer must be cleared when a test
    // replaces the plugin.
    Store* store_ = nullptr;
    IAPManager* library_ = nullptr;
    std::string pid_;
    std::vector<int> unlocked_;
    std::vector<int> unlockedWithUI_;
};

TEST_F(PurchasesTest, PriceTextsAreReadInTheInvariantFormAndAnUnusableOneIsNoPrice) {
    struct Case {
        const char* store;
        const char* text;
        double number;
    };
    // The last separator decides. In "1.234,56" the comma is followed by two digits and becomes
    // the decimal point, giving 1,234.56; in "1,234" three digits follow, so it stays a thousands
    // mark and reads as 1234. "7,50 EUR" is left as it is and counts as no price, although a
    // leading "$ " is accepted. Parentheses mean a negative amount, so "(2.5)" reads as -2.5.
    const std::vector<Case> cases = {
        {"12,99", "12.99", 12.99},
        {"1.234,56", "1,234.56", 1234.56},
        {"1,234", "1,234", 1234.0},
        {"3.99", "3.99", 3.99},
        {"", "", 0.0},
        {"gratis", "gratis", 0.0},
        {"$ 4.49", "$ 4.49", 4.49},
        {"7,50 EUR", "7,50 EUR", 0.0},
        {"7,50", "7.50", 7.5},
        {"(2.5)", "(2.5)", -2.5},
    };
    for (const Case& c : cases) {
        store_->prices = {{"p", c.store}};
        const std::string text = IAPManager::GetProductPrice("p");
        EXPECT_EQ(text, c.text) << c.store;
        // The number is read from the converted text and not from the store's own, so both steps
        // have to agree.
        EXPECT_DOUBLE_EQ(IAPManager::DoubleTryParse(text), c.number) << c.store;
    }
    store_->currency = "";
    EXPECT_EQ(IAPManager::GetCurrency(), "");
}

TEST_F(PurchasesTest, TheCatalogueFileInitialisesTheStoreOnceWithItsProducts) {
    LoadCatalogue();
    ASSERT_EQ(store_->inits.size(), 1u);
    const StoreInitArguments& init = store_->inits[0];
    EXPECT_EQ(init.receiverObjectName, "IAPManager");
    // The tests run as Android_Google, so a product's current-market id is the one in slot 1 of
    // its id array.
    EXPECT_EQ(init.marketType, MarketType::Android_Google);
    EXPECT_EQ(init.publicKey, "key-from-file");
    EXPECT_EQ(init.ProductsCount(), 3);
    EXPECT_EQ(init.productIds,
              (std::vector<std::string>{"dev.pack.one", "dev.pack.two", "dev.diamonds"}));
    EXPECT_EQ(init.restorableProducts, (std::vector<std::string>{"true", "false", "false"}));
    EXPECT_EQ(init.localPrices, (std::vector<std::string>{"1.99", "2.99", ""}));
    EXPECT_EQ(IAPManagerGameSpecific::GroupOfProduct("dev.pack.two"),
              EPromotionGroupId::QUILLO_GLIMRA);
    // A second catalogue does not initialise the store again.
    ASSERT_TRUE(IAPListener::ParseProductsList(R"({"PRODUCTS_LIST": []})"));
    EXPECT_EQ(store_->inits.size(), 1u);
    // Valid JSON is not enough: a catalogue has to be an object, and an array at the top is
    // refused.
    EXPECT_FALSE(IAPListener::ParseProductsList("[1, 2]"));
}

TEST_F(PurchasesTest, AnEmptyListAndAnEditorCatalogueEachInitialiseOnce) {
    // An empty list still initialises the store, just with no products, so a game without a
    // catalogue is not left waiting for a store that never starts.
    ASSERT_TRUE(IAPListener::ParseProductsList(R"({"PUBLIC_KEY": "", "PRODUCTS_LIST": []})"));
    ASSERT_EQ(store_->inits.size(), 1u);
    EXPECT_EQ(store_->inits[0].ProductsCount(), 0);
    EXPECT_TRUE(store_->inits[0].titles.empty());

    ResetPurchases();
    kiln::GameObject* other = kiln::GameObject::Create("OtherLibrary");
    other->AddComponent<IAPManagerUser>();
    auto* library = other->AddComponent<IAPManager>();
    IAPProductIdentifier product;
    product.productLocalId = "editor";
    // The ids stand in MarketType order, iOS at 0 and Android_Google at 1, which is why the store
    // is later given "google.editor".
    product.productIds = StringArrayInitializer({"ios.editor", "google.editor"});
    library->iapCatalog = IAPProductCatalog{{product}};
    // The file's road: the editor catalogue wins.
    ASSERT_TRUE(IAPListener::ParseProductsList(kCatalogue));
    // Parsing succeeds but does not initialise the store, as the count is still 1 from the first
    // half. The library does it during the next frame from its own catalogue, which brings the
    // count to 2.
    EXPECT_EQ(store_->inits.size(), 1u);
    Frame();
    ASSERT_EQ(store_->inits.size(), 2u);
    EXPECT_EQ(store_->inits[1].productIds, std::vector<std::string>{"google.editor"});
}

TEST_F(PurchasesTest, AMazePackBoughtOrOwnedUnlocksItsGroupAndAFailureShowsItsCode) {
    LoadCatalogue();
    // Code -1 is NONE, a successful buy, and 8 is IAP_ERROR_ITEM_ALREADY_OWNED. Both must unlock
    // the pack, or a player who already owns it could not get it by buying again.
    for (const int code : {-1, 8}) {
        unlockedWithUI_.clear();
        store_->buyAnswers = {Store::BuyAnswer("dev.pack.one", code)};
        EXPECT_TRUE(IAPManagerGameSpecific::Instance().Buy(EPromotionGroupId::QUILLO_BRUTO, false));
        EXPECT_TRUE(Waiting());
        Settle();
        EXPECT_EQ(unlockedWithUI_, std::vector<int>{1}) << code;
        EXPECT_FALSE(Waiting());
    }
    ASSERT_EQ(store_->buys.size(), 2u);
    EXPECT_EQ(store_->buys[0].first, "dev.pack.one");
    const auto context = nlohmann::json::parse(store_->buys[0].second);
    // The product's local id is filled in from the catalogue entry. The offer id stays empty
    // because a pack is bought by its group and not through an offer.
    EXPECT_EQ(context["local_product"], "pack_one");
    EXPECT_EQ(context["offer_id"], "");
    EXPECT_EQ(context["sandbox"], "no");

    unlockedWithUI_.clear();
    // Code 5 is IAP_ERROR_PURCHASE_CANCELLED. The popup repeats the number in brackets, and the
    // wait must end on a failure just as it does on a success.
    store_->buyAnswers = {Store::BuyAnswer("dev.pack.one", 5)};
    EXPECT_TRUE(IAPManagerGameSpecific::Instance().Buy(EPromotionGroupId::QUILLO_BRUTO, false));
    Settle();
    EXPECT_TRUE(unlockedWithUI_.empty());
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Popup().m_sTitle, GlobalTextsManager::TXT().MENU_STORE_PURCHASE_FAIL_TITLE.str());
    EXPECT_EQ(Popup().m_sExtraInfoTxt, "(5)");
    EXPECT_FALSE(Waiting());
}

TEST_F(PurchasesTest, ABuyThatCannotStartRegistersNoWait) {
    LoadCatalogue();
    auto& purchases = IAPManagerGameSpecific::Instance();
    EXPECT_FALSE(purchases.Buy(EPromotionGroupId::NONE, false));
    // QUILLO_JOMO is group 3, and the catalogue's records only name groups 1, 2 and 0.
    EXPECT_FALSE(purchases.Buy(EPromotionGroupId::QUILLO_JOMO, false));  // no product sells it
    // An offer needs a logged-in player, also offline.
    SetReachability(ENetworkReachability::NOT_REACHABLE);
    EXPECT_FALSE(purchases.Buy(static_cast<const Offer*>(nullptr), true));
    // True means that the player was shown something, not that a buy began. The checks below
    // confirm that neither the wait nor the store was touched.
    EXPECT_TRUE(purchases.Buy(EPromotionGroupId::QUILLO_BRUTO, false));  // the offline text
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(store_->buys.empty());
    EXPECT_TRUE(store_->restores.empty());
}

TEST_F(PurchasesTest, AProductTheCatalogueDoesNotListIsRefusedBeforeTheWait) {
    // The group's record names a product the library was not given.
    ASSERT_TRUE(IAPListener::ParseProductsList(R"({"PRODUCTS_LIST": []})"));
    ResetPurchases();
    ASSERT_TRUE(IAPListener::ParseProductsList(kCatalogue));  // lists groups, library not re-inited
    // The capture has to exist before the buy, because the refusal is logged while Buy runs.
    kiln::Log::Capture log;
    EXPECT_FALSE(IAPManagerGameSpecific::Instance().Buy(EPromotionGroupId::QUILLO_BRUTO, false));
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(store_->buys.empty());
    // Shows that the buy got as far as looking up "dev.pack.one" in the library. A group without a
    // product would also return false, but for another reason.
    EXPECT_TRUE(log.Sink().Contains("no catalogue entry"));
}

TEST_F(PurchasesTest, ARestoreUnlocksEachPackQuietlyThenLocksForTenMinutes) {
    LoadCatalogue();
    // The clock is set in milliseconds while the restore time is kept in whole seconds, hence
    // 1'700'000'000 further down.
    kiln::FakeUtcClock clock(1'700'000'000'000);
    // A restore sends one message per product and then a result that closes it. The unknown
    // product belongs to no group, so it adds nothing to the unlock list and does not spoil the
    // others.
    store_->restoreAnswers = {Store::RestoredProduct("dev.pack.one"),
                              Store::RestoredProduct("dev.pack.two"),
                              Store::RestoredProduct("unknown.product"), Store::RestoreResult(-1)};
    auto& purchases = IAPManagerGameSpecific::Instance();
    EXPECT_TRUE(purchases.Buy(EPromotionGroupId::NONE, true));
    Settle();
    EXPECT_EQ(unlocked_, (std::vector<int>{1, 2}));
    EXPECT_TRUE(unlockedWithUI_.empty());
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Popup().m_sDescription,
              GlobalTextsManager::TXT().QEL2_MENU_STORE_RESTORE_CONFIRM_DESCRIPTION.str());
    const std::int64_t t = purchases.lastTimeWhenRestoreButtonWasPressed;
    EXPECT_EQ(t, 1'700'000'000);

    MenuCustomPopupsBuilder::ResetForTests();
    // Exactly 600 seconds later the lock still holds, and the next second opens it. The pair of
    // checks pins the boundary, so turning the comparison into its strict or non-strict twin makes
    // this test fail.
    clock.Advance(std::chrono::seconds(600));
    EXPECT_TRUE(purchases.Buy(EPromotionGroupId::NONE, true));
    EXPECT_EQ(store_->restores.size(), 1u);
    ASSERT_TRUE(PopupShown());
    // The expected title is built from the text with its $X$ mark replaced by 10, which is 600
    // seconds in minutes.
    std::string lockTitle = GlobalTextsManager::TXT().RESTORE_IAP_DENY_MINUTES_SW.str();
    if (const auto at = lockTitle.find("$X$"); at != std::string::npos)
        lockTitle.replace(at, 3, "10");
    EXPECT_EQ(Popup().m_sTitle, lockTitle);
    EXPECT_FALSE(Waiting());

    clock.Advance(std::chrono::seconds(1));
    // Code 4 is a real failure. It shows its number and leaves the stored time at t, so the player
    // may try again at once.
    store_->restoreAnswers = {Store::RestoreResult(4)};
    EXPECT_TRUE(purchases.Buy(EPromotionGroupId::NONE, true));
    Settle();
    EXPECT_EQ(store_->restores.size(), 2u);
    EXPECT_EQ(purchases.lastTimeWhenRestoreButtonWasPressed, t);  // a failure does not lock
    EXPECT_EQ(Popup().m_sExtraInfoTxt, "(4)");

    // Code 1300 is IAP_ERROR_RESTORE_NO_ITEMS: the store did answer, so the attempt counts and
    // starts a new lock. The clock stands at t + 601, and this call is let through only because
    // the failed one before it left the time alone.
    store_->restoreAnswers = {Store::RestoreResult(1300)};
    EXPECT_TRUE(purchases.Buy(EPromotionGroupId::NONE, true));
    Settle();
    EXPECT_EQ(purchases.lastTimeWhenRestoreButtonWasPressed, t + 601);  // nothing to restore locks
    EXPECT_EQ(Popup().m_sTitle, GlobalTextsManager::TXT().RESTORE_PURCHASES_ERROR.str());
}

TEST_F(PurchasesTest, AnswersAreRoutedByTheirNamesOnlyAndMissingKeysReadEmpty) {
    LoadCatalogue();
    IAPManagerUser* user = library_->m_user.Get();
    ASSERT_NE(user, nullptr);
    std::vector<int> codes;
    std::vector<bool> sandbox;
    kiln::Connection a =
        user->onBuyProduct.Connect([&](const std::string&, const std::string&, const std::string&,
                                       int c) { codes.push_back(c); });
    kiln::Connection b =
        user->onApplicationInSandbox.Connect([&](bool s) { sandbox.push_back(s); });
    kiln::Log::Capture log;
    // The first message has no errorCode, so the code reads as 0. That is
    // IAP_ERROR_TRANSACTION_NOT_VALID and not the success value -1, so an incomplete answer cannot
    // pass for a purchase.
    store_->Send({{"BuyProductCallback", {{"szProductId", "x"}}},
                  {"NoSuchCallback", {{"a", 1}}},
                  {"IsApplicationInSandboxCallback", {{"isApplicationInSandbox", true}}}});
    // Addressed to another object, so it must be dropped: its code 3 would otherwise show up in
    // the list next to the 0.
    IAPManager::ReceiveStoreMessage("SomeoneElse", "BuyProductCallback", R"({"errorCode": 3})");
    EXPECT_TRUE(codes.empty());  // raised on the main thread only
    Settle();
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(sandbox, std::vector<bool>{true});
    EXPECT_TRUE(IAPManagerGameSpecific::IsApplicationInSandBox());
    EXPECT_TRUE(log.Sink().Contains("unknown callback 'NoSuchCallback'"));
    // Fixes the size of the callback table; adding or removing a callback means changing this
    // number as well.
    EXPECT_EQ(IAPManager::CallbackNames().size(), 13u);
}

TEST_F(PurchasesTest, ReceiptsSignaturesAndContextsStayOutOfTheLog) {
    // Debugging is switched on so that the library logs the messages it receives, which is when
    // their contents could leak.
    library_->SetDebugging(true);
    kiln::Log::Capture log;
    IAPManager::ReceiveStoreMessage(
        "IAPManager", "PurchaseReceiptCallback",
        R"({"szReceipt": "SECRET-RECEIPT", "szProductId": "p", "szSignatureData": "SECRET-SIG"})");
    IAPManager::ReceiveStoreMessage(
        "IAPManager", "BuyProductCallback",
        R"({"szProductId": "p", "szGameSpecificData": "{\"pid\":\"SECRET-PID\"}", "errorCode": 5})");
    Settle();
    // Proves that the message was logged at all; without this the missing secrets below would
    // prove nothing.
    EXPECT_TRUE(log.Sink().Contains("PurchaseReceiptCallback"));
    for (const char* secret : {"SECRET-RECEIPT", "SECRET-SIG", "SECRET-PID"}) {
        EXPECT_FALSE(log.Sink().Contains(secret)) << secret;
    }
}

TEST_F(PurchasesTest, TheDesktopStoreAnswersEveryBuyAndRestoreOnceAsNotAvailable) {
    // The returned fake is destroyed at once because nothing keeps it, so store_ is cleared next
    // to stop TearDown from joining a dead object.
    InstallStorePlugin(nullptr);
    store_ = nullptr;
    LoadCatalogue();
    EXPECT_FALSE(CurrentStorePlugin().IsAvailable());
    EXPECT_EQ(IAPManager::GetProductPrice("dev.pack.one"), "");
    EXPECT_EQ(IAPManager::GetCurrency(), "");
    // Both roads must end in the same failure popup with the wait released, since the desktop's
    // store answers a buy and a restore alike.
    for (const bool restore : {false, true}) {
        MenuCustomPopupsBuilder::ResetForTests();
        EXPECT_TRUE(
            IAPManagerGameSpecific::Instance().Buy(EPromotionGroupId::QUILLO_BRUTO, restore));
        Settle();
        ASSERT_TRUE(PopupShown()) << restore;
        EXPECT_EQ(Popup().m_sTitle, GlobalTextsManager::TXT().MENU_STORE_PURCHASE_FAIL_TITLE.str());
        // 1 is IAP_ERROR_NO_ACCOUNT_SET, the code that the desktop's store puts in its answers.
        EXPECT_EQ(Popup().m_sExtraInfoTxt, "(1)");
        EXPECT_FALSE(Waiting());
    }
    EXPECT_TRUE(unlockedWithUI_.empty());
    // The refused restore left the time at 0, so it started no lock.
    EXPECT_EQ(IAPManagerGameSpecific::Instance().lastTimeWhenRestoreButtonWasPressed, 0);
}

}  // namespace
}  // namespace nomzo
