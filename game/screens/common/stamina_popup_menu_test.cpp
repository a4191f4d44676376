/*
 * Builds a currency host from JSON text, opens it over a plain mazes screen and checks which
 * panel, wallet amounts and top screen result. A test first sets the wallet and offers, then calls
 * Build, which registers the nested templates and starts a menu manager. Open then hands the host
 * a price through the same function the paid starts use. Taps call a button's click event
 * directly, and Settle runs enough frames for panel animations and screen changes to finish before
 * anything is checked. The parameterized suites cover the panel choice and what follows a refill,
 * and the single tests cover failures, listeners and closing.
 */
#include "game/screens/common/stamina_popup_menu.h"

#include <gtest/gtest.h>

#include "game/progression/tournament_manager.h"
#include "game/screens/common/common_widgets.h"
#include "game/screens/common/currency_info_popup.h"
#include "game/screens/common/testing/common_screens_fixture.h"
#include "kiln/anim/animator_controller.h"

namespace nomzo {
namespace {

using Type = ECurrencyInfoPopupType;

// The panels' animator: "In" shows, "Out" plays four frames and calls the
// panel back at its end, as the real panels do.
constexpr const char* kPanelController = R"({
    "parameters": [{"name": "In", "type": "trigger"}, {"name": "Out", "type": "trigger"}],
    "clips": [{"name": "Still", "length": 0.1},
              {"name": "Leave", "length": 0.06, "events": [{"time": 0.06, "function": "OnOut"}]}],
    "defaultState": "Away",
    "states": [{"name": "Shown", "clip": "Still"},
               {"name": "Gone", "clip": "Leave", "transitions": [{"to": "Away", "exitTime": 1}]},
               {"name": "Away", "clip": "Still"}],
    "anyState": [{"to": "Shown", "conditions": [{"parameter": "In"}], "canTransitionToSelf": false},
                 {"to": "Gone", "conditions": [{"parameter": "Out"}], "canTransitionToSelf": false}]})";

// A panel of one kind with a refill part (button "Refill" buys the paid
// refill) and a close button of its own.
std::string PanelDocument(const std::string& name, const std::string& kind, bool refill) {
    // Paths start at the panel's own root name, so `name` has to match both the object and the
    // template it is registered under.
    std::string fields =
        R"("m_pBtnXPref": {"target": ")" + name + R"(/X", "component": "PrefabInstance"})";
    // The Refill child is in the document either way. Without `refill` the panel component just
    // gets no reference to it.
    if (refill) {
        fields += R"(, "m_pPrefabInstanceRefill": {"target": ")" + name +
                  R"(/Refill", "component": "PrefabInstance"})";
    }
    // The controller is given by name, so it has to be in the asset database under
    // TestPanelController, which Build takes care of. The root starts inactive, so a panel that
    // reads as active was shown by the host.
    return R"({"objects": [{"name": ")" + name + R"(", "active": false,
        "components": [{"type": "Animator", "controller": "TestPanelController"},
                       {"type": ")" +
           kind + R"(", )" + fields + R"(}],
        "children": [{"name": "X", "components": [{"type": "PrefabInstance", "prefab": "TestCloseButton"}]},
                     {"name": "Refill", "components": [{"type": "PrefabInstance", "prefab": "TestRefill"}]}]}]})";
}

// The Rewarded part is not marked inactive here, so the tests that expect it hidden depend on the
// refill part's own code hiding it.
constexpr const char* kRefill = R"({"objects": [{"name": "TestRefill",
    "components": [{"type": "RefillPanel",
        "m_pPanelRewarded": "TestRefill/Rewarded",
        "m_pButtonRefill": {"target": "TestRefill/Buy", "component": "ButtonRelease"},
        "m_pTxt_Refill_Price_Amount": {"target": "TestRefill/Price", "component": "Text"}}],
    "children": [{"name": "Rewarded"}, {"name": "Buy", "components": [{"type": "ButtonRelease"}]},
                 {"name": "Price", "components": [{"type": "Text"}]}]}]})";

// Gives the manager a screen for the error popup that a failed refill or video asks for. The tests
// check the text in the popup builder's properties, not this screen.
constexpr const char* kErrorScreen = R"({"objects": [{"name": "TestError", "active": false,
    "components": [{"type": "ErrorPopupMenu", "m_eType": 14, "m_bIsPopup": true}]}]})";

constexpr const char* kCloseButton = R"({"objects": [{"name": "TestCloseButton",
    "components": [{"type": "Button"}, {"type": "Button_Simple"}]}]})";

// The quarters host: the panels listed by `kinds` (ECurrencyInfoPopupType
// values), quarters' amount event, a backdrop.
std::string HostDocument(const std::vector<int>& kinds) {
    // Indexed by the kind's value, with an empty entry for NONE, so `kinds` may hold only 1 to 4.
    // The name serves both as the child's name and as the ending of its panel template's name.
    static const char* names[] = {"", "Available", "Out", "OutFree", "Full"};
    std::string types;
    std::string holders;
    std::string children = R"({"name": "Gray"})";
    // The kind and holder lists are parallel, so both grow in the same pass. For {1, 3} the types
    // become "1, 3" and the holders point at TestQuarters/Available and TestQuarters/OutFree.
    for (int k : kinds) {
        const std::string name = names[k];
        types += (types.empty() ? "" : ", ") + std::to_string(k);
        holders += std::string(holders.empty() ? "" : ", ") + R"({"target": "TestQuarters/)" +
                   name + R"(", "component": "PrefabInstance"})";
        children += R"(, {"name": ")" + name +
                    R"(", "components": [{"type": "PrefabInstance", "prefab": "TestPanel)" + name +
                    R"("}]})";
    }
    // Build derives the tournament host by searching this text for exact fragments. Reordering or
    // respacing the class, m_eType, currency or amount event fields breaks that search.
    return R"({"objects": [{"name": "TestQuarters", "active": false,
        "components": [{"type": "QuartersPopupMenu", "m_eType": 23, "m_bIsPopup": true,
            "m_pProperties": {"m_eCurrencyId": 7, "m_eLogicEventType_Amount": 6,
                              "m_eLogicEventType_RewardedAd": 7, "m_sOut_LabelTitle": "OUT_OF_DIAMONDS_TITLE"},
            "m_arrPopupTypes_": [)" +
           types + R"(], "m_arrPopupHolders_": [)" + holders + R"(],
            "m_pPanelGray": "TestQuarters/Gray"}],
        "children": [)" +
           children + "]}]}";
}

// Each test gets its own manager through Build. Host, Shown, Backdrop and TapRefill need Build to
// have run with the quarters host in the list.
class CurrencyPopupTest : public testing::CommonScreensTest {
protected:
    std::string SettingsJson() const override {
        return R"({"m_arrTutorialEntitySettings": [{"m_eType": 1005, "m_nCount": 1}]})";
    }

    void Build(const std::vector<int>& kinds = {1, 2, 3, 4}) {
        // The controller and nested templates are registered before the manager is made, because
        // the panels and placeholders refer to them by name.
        kiln::AssetDatabase::Main().Add(
            kiln::AnimatorController::Parse(kPanelController, {}, "TestPanelController"));
        Register("TestRefill", kRefill);
        Register("TestCloseButton", kCloseButton);
        Register("TestPanelAvailable",
                 PanelDocument("TestPanelAvailable", "CurrencyInfoPopupAvailable", true));
        // Only the Available and Out panels are linked to their refill part, so those are the
        // panels on which a refill can be tapped.
        Register("TestPanelOut", PanelDocument("TestPanelOut", "CurrencyInfoPopupOut", true));
        Register("TestPanelOutFree",
                 PanelDocument("TestPanelOutFree", "CurrencyInfoPopupOutFree", false));
        Register("TestPanelFull", PanelDocument("TestPanelFull", "CurrencyInfoPopupFull", false));
        // The mazes screen stands for the game's screen that could not take the price. It lies
        // below the host and receives the play mark.
        std::vector<std::shared_ptr<kiln::Template>> screens = {
            PlainScreen(EMenuScreenType::MENU_SCREEN_MAZES), Register("TestError", kErrorScreen),
            Register("TestQuarters", HostDocument(kinds))};
        // withTournamentHost_ is read only here, so a test has to set it before calling Build.
        if (withTournamentHost_) {
            // The same panels on the tournament stamina.
            std::string doc = HostDocument(kinds);
            // 34 is the exact length of the fragment searched for. If the fragment is not found,
            // find returns npos and replace throws std::out_of_range, so a changed host document
            // shows up at once.
            doc.replace(doc.find("\"QuartersPopupMenu\", \"m_eType\": 23"), 34,
                        "\"StaminaTournamentPopupMenu\", \"m_eType\": 22");
            // Here the fragment is 49 characters long. The root keeps the name TestQuarters, so
            // the holder targets inside the copy still resolve.
            doc.replace(doc.find("\"m_eCurrencyId\": 7, \"m_eLogicEventType_Amount\": 6"), 49,
                        "\"m_eCurrencyId\": 2, \"m_eLogicEventType_Amount\": 4");
            screens.push_back(Register("TestTournamentHost", doc));
        }
        menus_ = MakeManager(screens);
        menus_->SetNextScreen(EMenuScreenType::MENU_SCREEN_MAZES, false, true);
        Settle();
    }
    QuartersPopupMenu* Host() {
        return menus_->GetScreenAs<QuartersPopupMenu>(EMenuScreenType::MENU_POPUP_QUARTERS);
    }
    // A positive `spend` leaves a play pending after the refill, and -1 stands for opening from
    // the top bar.
    void Open(int spend) {
        OpenCurrencyPopupToPlay(menus_, EMenuScreenType::MENU_POPUP_QUARTERS, spend);
        Settle();
    }
    // A kind left out of Build has no panel and counts as not shown.
    bool Shown(Type t) {
        CurrencyInfoPopup* p = Host()->GetPopup(t);
        return p != nullptr && p->gameObject().activeSelf();
    }
    bool Backdrop() { return Host()->m_pPanelGray->activeSelf(); }
    // A paid refill (offer 5) giving `gives` quarters for 2 tokens.
    void PaidRefillGives(int gives) {
        // With gives = 3, a tap adds 3 quarters and takes 2 tokens, so a wallet of 50 tokens ends
        // at 48.
        Bundle(50, {Item(ECurrencyID::QUARTERS, gives)});
        Bundle(51, {Item(ECurrencyID::TOKEN, 2)});
        IngameOffers({{5, 50, 51}});
    }
    // A failed ASSERT here leaves only this helper. The calling test goes on and then fails on its
    // own checks.
    void TapRefill(Type on) {
        auto* panel = Host()->GetPopup(on);
        ASSERT_NE(panel, nullptr);
        RefillPanel* refill = panel->gameObject().GetComponentInChildren<RefillPanel>();
        ASSERT_NE(refill, nullptr);
        refill->m_pButtonRefill->m_pOnClick.Invoke();
        Settle();
    }
    EMenuScreenType ScreenOnTop() { return menus_->GetCurrentScreenType(); }
    // The closing cases read the mark after the mazes screen is back on top, so this relies on a
    // plain MenuScreen leaving the mark set.
    bool BelowMarked() {
        return menus_->GetScreen(EMenuScreenType::MENU_SCREEN_MAZES, false)->m_bPlayOnVisible;
    }

    MenuManager* menus_ = nullptr;
    bool withTournamentHost_ = false;
};

// One wallet and the panel expected for it. `kinds` lists the panels the host is given, so a case
// can leave one out.
struct ChoiceCase {
    const char* what;
    int held;
    bool freeCharge;
    std::vector<int> kinds;
    Type shown;
    bool backdrop;
};

class HostChoiceTest : public CurrencyPopupTest,
                       public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(HostChoiceTest, TheHostShowsThePanelThatFitsTheWallet) {
    const ChoiceCase& c = GetParam();
    SetAmount(ECurrencyID::QUARTERS, c.held);
    if (c.freeCharge) {
        // A free charge is an offer whose price bundle is 0, an id that no bundle here uses. It
        // gives 5 quarters.
        Bundle(40, {Item(ECurrencyID::QUARTERS, 5)});
        IngameOffers({{4, 40, 0}});
    }
    Build(c.kinds);
    Open(1);
    ASSERT_EQ(ScreenOnTop(), EMenuScreenType::MENU_POPUP_QUARTERS);
    EXPECT_EQ(Host()->GetCurrentPopupType(), c.shown);
    EXPECT_TRUE(Shown(c.shown));
    EXPECT_EQ(Backdrop(), c.backdrop);
}

// With nothing held the choice is OUT, or OUT_FREE once a free offer exists. A host without an OUT
// panel falls back to AVAILABLE. Of the maximum of 10, holding 4 gives AVAILABLE and holding 10
// gives FULL, the one case without a backdrop.
INSTANTIATE_TEST_SUITE_P(
    Wallets, HostChoiceTest,
    ::testing::Values(ChoiceCase{"NoneHeld", 0, false, {1, 2, 3, 4}, Type::OUT, true},
                      ChoiceCase{"NoneHeldFreeCharge", 0, true, {1, 2, 3, 4}, Type::OUT_FREE, true},
                      ChoiceCase{"NoneHeldNoOutPanel", 0, false, {1, 3, 4}, Type::AVAILABLE, true},
                      ChoiceCase{"BelowMaximum", 4, false, {1, 2, 3, 4}, Type::AVAILABLE, true},
                      ChoiceCase{"AtMaximum", 10, false, {1, 2, 3, 4}, Type::FULL, false}),
    [](const auto& p) { return std::string(p.param.what); });

// `spend` is the pending price, `gives` the quarters refilled. `shownAfter` is read only when the
// host stays open, so closing cases put NONE there.
struct RoadCase {
    const char* what;
    int spend;
    int gives;
    bool closes;
    Type shownAfter;
};

class PlayAfterTest : public CurrencyPopupTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(PlayAfterTest, ARefillForAPendingPlayMarksTheScreenBelowAndClosesTheHost) {
    const RoadCase& c = GetParam();
    // An empty wallet makes OUT the first panel, which is linked to a refill part, and the 50
    // tokens cover the price of 2.
    SetAmount(ECurrencyID::QUARTERS, 0);
    SetAmount(ECurrencyID::TOKEN, 50);
    PaidRefillGives(c.gives);
    Build();
    Open(c.spend);
    ASSERT_EQ(Host()->GetCurrentPopupType(), Type::OUT);

    TapRefill(Type::OUT);
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), c.gives);
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 48);
    // The mark depends on the pending price alone, not on the host closing. With spend 1 and gives
    // 3 the screen is marked while the host is still open.
    EXPECT_EQ(BelowMarked(), c.spend > 0) << "only a pending play marks the screen below";
    if (c.closes) {
        EXPECT_EQ(ScreenOnTop(), EMenuScreenType::MENU_SCREEN_MAZES);
        return;
    }
    ASSERT_EQ(ScreenOnTop(), EMenuScreenType::MENU_POPUP_QUARTERS);
    EXPECT_EQ(Host()->GetCurrentPopupType(), c.shownAfter);
    EXPECT_TRUE(Shown(c.shownAfter));
    // The player closes what is left; the host goes back.
    PressBack();
    Settle();
    EXPECT_EQ(ScreenOnTop(), EMenuScreenType::MENU_SCREEN_MAZES);
}

// From an empty wallet, 10 quarters reach the maximum and 2 match the price of 2 exactly, and both
// close the host. With a price of 1, getting 3 does neither, so the host stays and moves to
// AVAILABLE. With -1 nothing is pending, so even a full wallet keeps the host open, on FULL.
INSTANTIATE_TEST_SUITE_P(Refills, PlayAfterTest,
                         ::testing::Values(RoadCase{"FillsTheWallet", 1, 10, true, Type::NONE},
                                           RoadCase{"ExactlyThePrice", 2, 2, true, Type::NONE},
                                           RoadCase{"AboveThePriceBelowTheMaximum", 1, 3, false,
                                                    Type::AVAILABLE},
                                           RoadCase{"FromTheTopBar", -1, 10, false, Type::FULL}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST_F(CurrencyPopupTest, WithoutOffersTheRefillFailsWithTheUnexpectedErrorAndKeepsTheHost) {
    SetAmount(ECurrencyID::QUARTERS, 0);
    Build();
    Open(1);
    CurrencyInfoPopup* out = Host()->GetPopup(Type::OUT);
    RefillPanel* refill = out->gameObject().GetComponentInChildren<RefillPanel>();
    EXPECT_FALSE(refill->m_pPanelRewarded->activeSelf()) << "no rewarded offer, no rewarded part";
    refill->m_pButtonRefill->m_pOnClick.Invoke();
    Settle();
    // A price of 1 was pending, but the mark needs a refill that succeeded.
    EXPECT_FALSE(BelowMarked());
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 0);
    // Stops the test here when no popup was requested, since the next check dereferences the
    // properties.
    ASSERT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties);
    EXPECT_EQ(MenuCustomPopupsBuilder::m_pErrorPopupProperties->m_sDescription,
              TextOf("ERROR_UNEXPECTED"));
}

TEST_F(CurrencyPopupTest, PanelsListenOnceHoweverOftenTheyRedraw) {
    SetAmount(ECurrencyID::QUARTERS, 0);
    Build();
    Open(1);
    // The count after the first opening is the baseline. A panel that subscribed again on each
    // showing without unsubscribing would raise it over the three reopenings.
    const std::size_t listeners = LogicEventManager::ListenerCount("QUARTERS_AMOUNT");
    for (int i = 0; i < 3; ++i) {
        PressBack();
        Settle();
        Open(1);
    }
    EXPECT_EQ(LogicEventManager::ListenerCount("QUARTERS_AMOUNT"), listeners);
    // Two panels are linked to a refill part, so a count of one also shows that the hidden one is
    // not listening.
    EXPECT_EQ(LogicEventManager::ListenerCount("REWARDED_AD_TOURNAMENT_AMOUNT"), 1u)
        << "the shown refill part listens to the video counter once";
}

TEST_F(CurrencyPopupTest, TheBackKeyOnTheTournamentHostDropsAPendingTournamentPlay) {
    SetAmount(ECurrencyID::STAMINA_TOURNAMENT, 0);
    withTournamentHost_ = true;
    Build();
    // Sets the pending play by hand. Closing the host has to bring it back to NONE.
    TournamentManager::Instance().SetTournamentPlayFrom(TournamentPlayFrom::TOURNAMENT_BUTTON);
    OpenCurrencyPopupToPlay(menus_, EMenuScreenType::MENU_POPUP_STAMINA_TOURNAMENTS, 1);
    Settle();
    ASSERT_EQ(ScreenOnTop(), EMenuScreenType::MENU_POPUP_STAMINA_TOURNAMENTS);
    PressBack();
    Settle();
    EXPECT_EQ(ScreenOnTop(), EMenuScreenType::MENU_SCREEN_MAZES);
    EXPECT_EQ(TournamentManager::Instance().GetTournamentPlayFrom(), TournamentPlayFrom::NONE);
}

TEST_F(CurrencyPopupTest, TheTopBarHookClearsThePendingPlay) {
    Build();
    // Leaves a price of 3 behind in the host, so the -1 checked below has to come from the hook.
    Open(3);
    PressBack();
    Settle();
    InstallCommonScreensHooks();
    TopBarInventoryPort::Get().prepareCurrencyPopup(*menus_, EMenuScreenType::MENU_POPUP_QUARTERS);
    EXPECT_EQ(Host()->m_nSpendCurrencyAndPlayAfter, -1);
    // Each panel keeps its own copy of the price, so clearing the host alone would leave the old
    // one in its panels.
    for (Type t : {Type::AVAILABLE, Type::OUT, Type::OUT_FREE, Type::FULL}) {
        EXPECT_EQ(Host()->GetPopup(t)->m_nSpendCurrencyAndPlayAfter, -1);
    }
}

}  // namespace
}  // namespace nomzo

namespace nomzo {
namespace {

TEST_F(CurrencyPopupTest, ARewardedVideoShowsWhileVideosRemainAndItsFailureExplainsItself) {
    SetAmount(ECurrencyID::QUARTERS, 0);
    // The video offer costs 1 of this counter and gives 3 quarters, so at 0 there is nothing to
    // pay with and the rewarded part stays hidden.
    SetAmount(ECurrencyID::REWARDED_AD_TOURNAMENT, 0);
    Bundle(60, {Item(ECurrencyID::QUARTERS, 3)});
    Bundle(61, {Item(ECurrencyID::REWARDED_AD_TOURNAMENT, 1)});
    IngameOffers({{6, 60, 61}});
    Build();
    Open(1);
    RefillPanel* refill =
        Host()->GetPopup(Type::OUT)->gameObject().GetComponentInChildren<RefillPanel>();
    EXPECT_FALSE(refill->m_pPanelRewarded->activeSelf()) << "no video left to watch";
    // The panel is already open and is not reopened, so the part can only appear through the
    // listener on the counter.
    PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::REWARDED_AD_TOURNAMENT, 1, true);
    EXPECT_TRUE(refill->m_pPanelRewarded->activeSelf()) << "the counter's event shows it";

    // Online, the desktop has no ads service: the entry answers FAILED on the
    // next frame.
    settings_.reset();
    GameSettings online = testing_support::TestSettings();
    online.reachability = ENetworkReachability::LOCAL_NETWORK;
    // No frame runs between the reset and this line, so the engine never updates without settings.
    settings_.emplace(std::move(online));
    refill->OnBtnClickedRewardedAd();
    // The answer comes a frame later, so checking right after the click would find no popup yet.
    Settle();
    ASSERT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties);
    EXPECT_EQ(MenuCustomPopupsBuilder::m_pErrorPopupProperties->m_sDescription,
              TextOf("TAV_REWARDED_VIDEO_ERROR"));
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 0) << "a failed video grants nothing";
    EXPECT_FALSE(BelowMarked());
}

}  // namespace
}  // namespace nomzo
