/*
 * Runs a currency bar frame by frame to check when amount changes are shown and reported, then
 * checks that a paid game start waits for such a report. Amounts live in a map that the port's
 * hook reads, so a test writes the new amount first and raises the event second. The bar's
 * callback records each report together with the tag text of that moment. The paid-start fixture
 * adds a wallet whose spend hook announces its change the same way, so paying queues a tag, and a
 * keeper that needs a tick after each frame.
 */
#include "game/menus/top_bar_inventory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/menus/loading_manager.h"
#include "game/menus/screen_context.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "kiln/anim/animator_controller.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/layout_group.h"
#include "kiln/ui/ui_test_font.h"

namespace nomzo {
namespace {

using Reports = std::vector<int>;

// The change tag: hidden, then a six-frame "Appear" that reports its end.
constexpr const char* kTagController = R"({
    "parameters": [{"name": "StartAnim", "type": "trigger"}],
    "clips": [{"name": "Idle", "length": 0.1},
              {"name": "Pop", "length": 0.1, "events": [{"time": 0.1, "function": "OnTransactionAnimEnded"}]}],
    "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "Idle"},
               {"name": "Appear", "clip": "Pop", "transitions": [{"to": "Idle", "exitTime": 1}]}],
    "anyState": [{"to": "Appear", "conditions": [{"parameter": "StartAnim"}], "canTransitionToSelf": false}]})";

// The fractional width matters to the spread test, where a button of 100.7 counts as 100.
constexpr const char* kCurrencyButtonDocument = R"({"objects": [{"name": "CurrencyButton",
    "transform": {"type": "RectTransform", "sizeDelta": {"x": 100.7, "y": 60}},
    "components": [{"type": "ButtonTopBarInventory",
                    "m_pLayoutTxtInvQuantity": {"target": "CurrencyButton/Amount", "component": "LayoutElement"}}],
    "children": [{"name": "Amount", "transform": {"type": "RectTransform"},
                  "components": [{"type": "LayoutElement"}, {"type": "Text"}]}]}]})";

class TopBarTest : public testing::MenuTest {
protected:
    // Both hooks read the fixture's fields at the time of the call, so a test may change amounts_
    // or hats_ after construction and the next read sees it.
    TopBarTest() {
        LogicEventManager::InitEventNames();
        menus_ = MakeManager(DefaultScreens());
        TopBarInventoryPort::Get().amountToDisplay = [this](int c) { return amounts_[c]; };
        TopBarInventoryPort::Get().isHats = [this] { return hats_; };
        button_ = MakeTemplate("CurrencyButton", kCurrencyButtonDocument);
    }

    // A bar of the given currencies in a row 400 wide; `animated`: with its
    // animator and tag.
    TopBarInventory* MakeBar(const std::vector<int>& currencies, bool animated = true) {
        // Each bar gets a canvas of its own. A test that builds several bars can therefore put an
        // old one out of play by deactivating its parent.
        kiln::GameObject* canvas = &kiln::RectTransform::Create("Canvas")->gameObject();
        canvas->AddComponent<kiln::Canvas>();
        kiln::RectTransform* rt = kiln::RectTransform::Create("Bar", &canvas->transform());
        rt->SetSizeDelta({400, 80});
        kiln::GameObject& bar = rt->gameObject();
        // The bar stays inactive until its buttons, tag and callback are wired, so whatever its
        // components do on activation finds them in place.
        bar.SetActive(false);
        kiln::RectTransform* row = kiln::RectTransform::Create("Row", rt);
        row->SetSizeDelta({400, 80});
        row->gameObject().AddComponent<kiln::HorizontalLayoutGroup>();
        auto* top = bar.AddComponent<TopBarInventory>();
        // Types and holders are parallel arrays: entry i of one belongs to entry i of the other,
        // so both grow in the same pass.
        for (int c : currencies) {
            kiln::RectTransform* holder = kiln::RectTransform::Create("Holder", row);
            auto* prefab = holder->gameObject().AddComponent<PrefabInstance>();
            prefab->prefab = kiln::AssetRef<kiln::Template>(button_);
            top->m_arrTopBarButtonTypes_.push_back(c);
            top->m_arrTopBarButtonHolders_.emplace_back(prefab);
        }
        if (animated) {
            bar.AddComponent<kiln::Animator>()->SetController(
                kiln::AnimatorController::Parse(kTagController));
            // The tag hangs under the bar and not under the row, which keeps it out of the row's
            // layout group.
            kiln::RectTransform* tag = kiln::RectTransform::Create("Tag", rt);
            tag->gameObject().AddComponent<kiln::Text>();
            top->m_pTransactionAnimObj = &tag->gameObject();
        }
        top->m_ParentInventoryRectTransform = row;
        // Both vectors grow in the same call, so entry i of tagAtReport_ is what the tag said when
        // report i came.
        top->SetOnChangedCallback([this, top](int c) {
            reports_.push_back(c);
            tagAtReport_.push_back(TagText(*top));
        });
        bar.SetActive(true);
        // One frame runs before the bar is handed out, because tests look up its buttons right
        // after this returns.
        Frame();
        return top;
    }

    // A new amount, announced as the progress layer does.
    void Change(int currency, int amount) {
        // The amount must be stored before the event goes out: a listener that asks the port
        // during the event would otherwise get the old one.
        amounts_[currency] = amount;
        LogicEventManager::TriggerEvent(ButtonTopBarInventory::AmountEventName(currency));
    }
    // A missing tag and a tag without a Text both give an empty string, so a bar built without its
    // animator can be queried too.
    static std::string TagText(const TopBarInventory& top) {
        const kiln::GameObject* tag = top.m_pTransactionAnimObj.Get();
        const auto* text = tag != nullptr ? tag->GetComponent<kiln::Text>() : nullptr;
        return text != nullptr ? text->text : "";
    }
    // Uses at(), so a currency the bar has no button for throws here and does not pass as a null
    // button.
    static ButtonTopBarInventory* Button(TopBarInventory& top, int currency) {
        return top.m_arrBtns.at(currency).Get();
    }

    kiln::testing::BoxFontScope fonts_;
    MenuManager* menus_ = nullptr;
    std::shared_ptr<kiln::Template> button_;
    // Starting points for the differences on the tags: tokens going from 10 to 15 show "+5". A
    // currency not listed reads as 0, since the lookup inserts a zero entry.
    std::map<int, int> amounts_{{TopBarCurrency::TOKEN, 10},
                                {TopBarCurrency::STAMINA_TOURNAMENT, 3}};
    bool hats_ = false;
    Reports reports_;
    std::vector<std::string> tagAtReport_;
};

// Three changes are queued before a single frame runs, then played out one after another. Queue
// length, progress flag and touch block are checked while a tag plays and again once the queue is
// empty.
TEST_F(TopBarTest, ChangesPlayOneAtATimeEachEndingInTheScreensReport) {
    TopBarInventory* top = MakeBar({TopBarCurrency::STAMINA_TOURNAMENT, TopBarCurrency::TOKEN});
    Change(TopBarCurrency::TOKEN, 15);
    Change(TopBarCurrency::TOKEN, 10);
    Change(TopBarCurrency::STAMINA_TOURNAMENT, 4);
    // The two token changes cancel out (10 to 15 to 10) but are not merged, so the count is 3 and
    // not 1.
    EXPECT_EQ(top->GetNumberOfTransactionToAnimate(), 3);
    EXPECT_TRUE(reports_.empty()) << "nothing is reported from inside the change";

    Frame();
    EXPECT_TRUE(top->IsTransactionInProgress);
    EXPECT_EQ(TagText(*top), "+5");
    EXPECT_TRUE(TouchBlocked()) << "touch waits while a change plays";
    // A tag lasts about six frames, so three in a row end well within sixty.
    Frames(60);
    EXPECT_EQ(reports_, (Reports{TopBarCurrency::TOKEN, TopBarCurrency::TOKEN,
                                 TopBarCurrency::STAMINA_TOURNAMENT}));
    // Each report came at the end of its own tag, in arrival order.
    EXPECT_EQ(tagAtReport_, (std::vector<std::string>{"+5", "-5", "+1"}));
    EXPECT_EQ(top->GetNumberOfTransactionToAnimate(), 0);
    EXPECT_FALSE(top->IsTransactionInProgress);
    EXPECT_FALSE(TouchBlocked());
    EXPECT_EQ(Button(*top, TopBarCurrency::TOKEN)->m_pTxtInvQuantity->text, "10");

    // A change while the button is hidden updates its text and plays nothing.
    Button(*top, TopBarCurrency::TOKEN)->gameObject().SetActive(false);
    Change(TopBarCurrency::TOKEN, 30);
    Button(*top, TopBarCurrency::TOKEN)->gameObject().SetActive(true);
    Frames(20);
    EXPECT_EQ(Button(*top, TopBarCurrency::TOKEN)->m_pTxtInvQuantity->text, "30");
    // Still three: a change that arrives while its button is hidden is not queued and so brings no
    // report. The next test covers the other order, where the button is hidden after the change
    // was queued.
    EXPECT_EQ(reports_.size(), 3u);
}

// A paid start waits for the report of its spend, so a queued change has to end in one even when
// there is nothing to show. Each case must leave one report, an empty queue and touch unblocked.
TEST_F(TopBarTest, AChangeThatCannotPlayIsReportedOnTheNextFrame) {
    struct Case {
        const char* name;
        bool animated;
        // Queues one change of `currency` that cannot be shown.
        std::function<void(TopBarInventory&)> queue;
        int currency;
    };
    const std::vector<Case> cases = {
        {"no animator", false, [this](TopBarInventory&) { Change(TopBarCurrency::TOKEN, 12); },
         TopBarCurrency::TOKEN},
        {"button hidden since", true,
         [this](TopBarInventory& top) {
             // The order is the point of this case: the change is queued while the button is
             // visible, and the button goes before the next frame could play it.
             Change(TopBarCurrency::TOKEN, 12);
             Button(top, TopBarCurrency::TOKEN)->gameObject().SetActive(false);
         },
         TopBarCurrency::TOKEN},
        {"button never set up (quarters outside the hats segment)", true,
         [](TopBarInventory& top) { top.InventoryChangedCallback(TopBarCurrency::QUARTERS, 2); },
         TopBarCurrency::QUARTERS},
        {"currency without a button", true,
         [](TopBarInventory& top) { top.InventoryChangedCallback(9, 1); }, 9},
    };
    for (const Case& c : cases) {
        // The cases share one fixture. Tokens go back to 10 so that changing them to 12 is a
        // difference of 2 each time, not 0 after the first case.
        reports_.clear();
        amounts_[TopBarCurrency::TOKEN] = 10;
        TopBarInventory* top =
            MakeBar({TopBarCurrency::TOKEN, TopBarCurrency::QUARTERS}, c.animated);
        // Precondition of the quarters case: the button is in the bar's map, but with hats_ false
        // it was left inactive.
        EXPECT_FALSE(Button(*top, TopBarCurrency::QUARTERS)->gameObject().activeSelf()) << c.name;
        c.queue(*top);
        EXPECT_TRUE(reports_.empty()) << c.name << ": not from inside the change";
        Frame();
        EXPECT_EQ(reports_, Reports{c.currency}) << c.name;
        EXPECT_EQ(top->GetNumberOfTransactionToAnimate(), 0) << c.name;
        EXPECT_FALSE(top->IsTransactionInProgress) << c.name;
        EXPECT_FALSE(TouchBlocked()) << c.name;
        // The bars' callbacks all write to the same reports_, so this one is switched off with its
        // canvas before the next case announces a change.
        top->gameObject().parent()->SetActive(false);
    }
}

// Three buttons leave four gaps, two at the edges and two in between. Without dropping the
// fractions the gap would be (400 - 302.1) / 4 = 24.475, not 25.
TEST_F(TopBarTest, ButtonsSpreadEvenlyOverTheRow) {
    // The quarters button has to be visible to count among the three, so its amount and the hats
    // flag are set before the bar is built.
    amounts_[TopBarCurrency::QUARTERS] = 1;
    hats_ = true;
    TopBarInventory* top = MakeBar(
        {TopBarCurrency::STAMINA_TOURNAMENT, TopBarCurrency::QUARTERS, TopBarCurrency::TOKEN});
    top->ComputeElementsPosition();
    auto* group = top->m_ParentInventoryRectTransform->gameObject()
                      .GetComponent<kiln::HorizontalLayoutGroup>();
    // Widths 100.7 each count 100: (400 - 300) / 4.
    EXPECT_EQ(group->padding.left, 25);
    EXPECT_EQ(group->padding.right, 25);
    EXPECT_FLOAT_EQ(group->spacing, 25.0f);

    // With no visible button the same formula would give (400 - 0) / 1 = 400 on each side; the
    // expected result is zero.
    for (auto& [c, b] : top->m_arrBtns) b->gameObject().SetActive(false);
    top->ComputeElementsPosition();
    EXPECT_EQ(group->padding.left, 0);
    EXPECT_FLOAT_EQ(group->spacing, 0.0f);
}

// A paid start from a screen whose bar shows the spend, against a context
// the test fills itself (a wallet of its own; no services installed).
class PaidStartTest : public TopBarTest {
protected:
    PaidStartTest() {
        // Either the whole price is taken or nothing is: false leaves the wallet as it was. Change
        // runs inside the hook, so the change has been announced by the time the caller learns
        // that the price was paid.
        services_.spend = [this](GamePrice price) {
            int& held = wallet_[price.currency];
            if (held < price.amount) return false;
            held -= price.amount;
            Change(price.currency, held);
            return true;
        };
        // Refunding raises no event: the wallet goes up, while amounts_ keeps the value after the
        // spend.
        services_.refund = [this](GamePrice price) { wallet_[price.currency] += price.amount; };
        context_ = {menus_, &loading_, &keeper_, &services_};
        screen_ = menus_->GetScreen(EMenuScreenType::MENU_SCREEN_MAIN, true);
        // The context holds pointers to the fixture's own members and is handed over before the
        // screen becomes active.
        screen_->SetContext(&context_);
        screen_->gameObject().SetActive(true);
    }
    // A bar on the screen showing tournament stamina.
    TopBarInventory* AttachBar(bool animated = true) {
        TopBarInventory* top = MakeBar({TopBarCurrency::STAMINA_TOURNAMENT}, animated);
        screen_->AttachTopBar(&top->gameObject());
        return top;
    }
    // started_ counts launch attempts, not games: with startSucceeds false the launcher still adds
    // one, then answers that no game began.
    EGameStart Start(int amount, bool startSucceeds = true) {
        return screen_->StartGame({TopBarCurrency::STAMINA_TOURNAMENT, amount},
                                  [this, startSucceeds] {
                                      ++started_;
                                      return startSucceeds;
                                  });
    }
    // The keeper's tick takes no time step, so its clock moves by the dt given to Frame. A large
    // dt lets a test reach the watchdog in a few steps.
    void Run(int frames, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            Frame(dt);
            keeper_.Tick();
        }
    }
    int Held() { return wallet_[TopBarCurrency::STAMINA_TOURNAMENT]; }
    bool Blocked() const { return loading_.HasLoading(ELoadingObjType::INVENTORY_TRANSACTION); }

    ScreenServices services_;
    LoadingManager loading_;
    GameStartKeeper keeper_;
    ScreenContext context_;
    MenuScreen* screen_ = nullptr;
    // Matches the stamina in amounts_. Both must start equal, or the tag would show a difference
    // other than the price.
    std::map<int, int> wallet_{{TopBarCurrency::STAMINA_TOURNAMENT, 3}};
    int started_ = 0;
};

// SPENDING means that the price is gone but the launch is held back until the bar reports the end
// of its tag. The test follows one spend of 1 from 3 through that wait.
TEST_F(PaidStartTest, APaidStartPlaysItsSpendOnTheBarThenStartsOnce) {
    TopBarInventory* top = AttachBar();
    EXPECT_EQ(Start(1), EGameStart::SPENDING);
    EXPECT_EQ(Held(), 2);
    EXPECT_EQ(started_, 0) << "the spend plays first";
    EXPECT_TRUE(Blocked());
    // A second press while it plays takes nothing and starts nothing more.
    EXPECT_EQ(Start(1), EGameStart::SPENDING);
    EXPECT_EQ(Held(), 2);
    Run(1);
    EXPECT_TRUE(top->IsTransactionInProgress);
    EXPECT_EQ(TagText(*top), "-1");
    // Half a second, against a tag of a tenth of a second.
    Run(30);
    EXPECT_EQ(started_, 1);
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(keeper_.waiting());
    Run(30);
    EXPECT_EQ(started_, 1);
    EXPECT_EQ(Held(), 2);
}

// None of these cases has a spend to wait for on screen, so the answer is final when StartGame
// returns and no loading block is left behind.
TEST_F(PaidStartTest, EachRoadStartsTheGameOnceOrTakesNothing) {
    struct Case {
        const char* name;
        int price;
        int held;
        // false: the screen has no bar; "hidden": its bar is inactive.
        bool bar;
        bool hidden;
        EGameStart answer;
        int startedAtOnce;
        int heldAfter;
    };
    const std::vector<Case> cases = {
        {"free", 0, 3, true, false, EGameStart::STARTED, 1, 3},
        {"the wallet cannot pay", 4, 3, true, false, EGameStart::NOT_PAID, 0, 3},
        {"no bar to show the spend", 2, 3, false, false, EGameStart::STARTED, 1, 1},
        {"a hidden bar", 2, 3, true, true, EGameStart::STARTED, 1, 1},
    };
    for (const Case& c : cases) {
        started_ = 0;
        // Wallet and displayed amount are reset together, since the spend hook writes the one into
        // the other.
        wallet_[TopBarCurrency::STAMINA_TOURNAMENT] = c.held;
        amounts_[TopBarCurrency::STAMINA_TOURNAMENT] = c.held;
        // Takes off the bar of the previous case, so that a case without a bar really has none.
        screen_->AttachTopBar(nullptr);
        if (c.bar) {
            TopBarInventory* top = AttachBar();
            if (c.hidden) top->gameObject().SetActive(false);
        }
        EXPECT_EQ(Start(c.price), c.answer) << c.name;
        // Checked before any frame runs, which shows that the launch happened inside the call
        // itself.
        EXPECT_EQ(started_, c.startedAtOnce) << c.name;
        EXPECT_EQ(Held(), c.heldAfter) << c.name;
        EXPECT_FALSE(Blocked()) << c.name;
        Run(40);
        EXPECT_EQ(started_, c.startedAtOnce) << c.name << ": nothing more later";
    }
}

TEST_F(PaidStartTest, TheWatchdogStartsAGameWhoseSpendNeverEndsAndAFailedStartGivesThePriceBack) {
    TopBarInventory* top = AttachBar();
    ASSERT_EQ(Start(1), EGameStart::SPENDING);
    // The bar's report of the spend's end never comes.
    top->SetOnChangedCallback(nullptr);
    // About 0.67 s, long enough for the tag of 0.1 s to have ended; only the missing report now
    // holds the game back.
    Run(40);
    EXPECT_EQ(started_, 0);
    // Brings the wait to about 3.67 s, and the two steps further down to about 5.67 s, so the
    // watchdog's limit must lie between them.
    Run(3, 1.0);
    EXPECT_EQ(started_, 0) << "within the watchdog's time";
    Run(2, 1.0);
    EXPECT_EQ(started_, 1) << "past it";
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(Held(), 2);

    // A start that cannot happen (no launcher) gives the price back.
    screen_->AttachTopBar(&top->gameObject());
    // Attaching the bar again has restored the report removed above, so this second spend ends by
    // its tag and not by the watchdog: the 40 frames below stay far short of the limit.
    started_ = 0;
    ASSERT_EQ(Start(1, false), EGameStart::SPENDING);
    EXPECT_EQ(Held(), 1);
    Run(40);
    EXPECT_EQ(started_, 1);
    EXPECT_EQ(Held(), 2) << "no game, no price";
    EXPECT_FALSE(Blocked());
}

}  // namespace
}  // namespace nomzo
