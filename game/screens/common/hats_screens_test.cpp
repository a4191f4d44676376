/*
 * Checks the hat selectors and the hat popup screen against live game state: fuel amounts,
 * unlocked hats, the hat chosen in the round record and the port hooks. HatsTest builds a selector
 * by hand from bare widgets, so its tests set the fuel, unlocks or hooks first and then read the
 * texts, the state and the record. HatPopupMenuTest builds on that fixture and assembles a whole
 * popup screen from JSON templates above a plain screen, then opens and closes it through the menu
 * manager. The round record is shared by the tests, which is why the fixture puts it back to
 * defaults on both sides of a test.
 */
#include "game/screens/common/hats_screens.h"

#include <gtest/gtest.h>

#include "game/round/logics.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/common/common_widgets.h"
#include "game/screens/common/testing/common_screens_fixture.h"

namespace nomzo {
namespace {

using State = HatIntroUI::EState;

// Supplies a pirate hat with a fuel price and a zeus hat without one, so both the normal and the
// priceless paths of a selector can be reached. Tests write the fuel with SetAmount and the chosen
// hat straight into the round record.
class HatsTest : public testing::CommonScreensTest {
protected:
    void SetUp() override {
        CommonScreensTest::SetUp();
        // The record outlives a single test and several tests write eSelectedHatType into it. A
        // default record has HAT_NONE selected, which StatesFollowTheSelectionAndTheUnlocks relies
        // on.
        round_access::RoundRecord() = RoundStaticRMSData{};
        // The pirate's fuel price for one game comes from its recharge offer.
        Bundle(30, {Item(ECurrencyID::MAGIC_DUST_PIRATE, 10)});
        // The 5 in this bundle is the divisor behind the expected counts below: 7 fuel reads as
        // one charge with 2 left over, 10 fuel as two charges.
        Bundle(31, {Item(ECurrencyID::MAGIC_DUST_PIRATE, 5)});
        IngameOffers({{300, 30, 31}});
        registry_->allowedTutorialTypes = {902, 1002};
        // The selector reports through this hook whether play may be pressed. Only the last answer
        // is kept, and playable_ begins as false, so a true value proves that the hook was called.
        HatScreensPort::Get().setPlayButtonInteractable = [this](bool b) { playable_ = b; };
    }
    void TearDown() override {
        round_access::RoundRecord() = RoundStaticRMSData{};
        CommonScreensTest::TearDown();
    }

    // A selector with the three amount displays.
    HatIntroUI* MakeSelector(EHatType hat) {
        kiln::GameObject* root = kiln::GameObject::Create("Selector");
        auto* charges =
            kiln::GameObject::Create("Charges", &root->transform())->AddComponent<kiln::Text>();
        auto* gauge =
            kiln::GameObject::Create("Gauge", &root->transform())->AddComponent<kiln::Image>();
        auto* gaugeText =
            kiln::GameObject::Create("GaugeText", &root->transform())->AddComponent<kiln::Text>();
        // The displays must be assigned before Init, because Init already writes to them: the
        // tests read the texts right after this function returns. The last Init argument is true
        // here; passing false instead makes the selector show the free charges of a new hat.
        auto* selector = root->AddComponent<HatIntroUI>();
        selector->m_pTxtNoCharges = charges;
        selector->m_pFuelFill = gauge;
        selector->m_pTxtFuelFill = gaugeText;
        selector->Init(hat, false, true);
        return selector;
    }
    static std::string Charges(HatIntroUI* s) { return s->m_pTxtNoCharges->text; }
    static std::string Gauge(HatIntroUI* s) { return s->m_pTxtFuelFill->text; }

    bool playable_ = false;
};

// With a price of 5, 7 fuel gives 7 / 5 = 1 whole charge, and the remainder 2 fills the gauge to 2
// / 5 = 0.4. The fuel is set before the selector is made, since the first drawing happens inside
// Init.
TEST_F(HatsTest, TheSelectorCountsChargesAndTheGaugeFromTheFuel) {
    SetAmount(ECurrencyID::MAGIC_DUST_PIRATE, 7);
    HatIntroUI* pirate = MakeSelector(EHatType::HAT_PIRATE);
    EXPECT_EQ(Charges(pirate), "x1");
    EXPECT_EQ(Gauge(pirate), "2/5");
    EXPECT_FLOAT_EQ(pirate->m_pFuelFill->fillAmount, 0.4f);

    // The zeus hat has no recharge offer: no price, so no maximum.
    HatIntroUI* zeus = MakeSelector(EHatType::HAT_ZEUS);
    EXPECT_EQ(Charges(zeus), "x0");
    // Green tells red from white here: white text would have 1.0 in this channel.
    EXPECT_EQ(zeus->m_pTxtNoCharges->color.g, 0.0f) << "no charges read in red";
    EXPECT_EQ(Gauge(zeus), "0/0");
    EXPECT_FLOAT_EQ(zeus->m_pFuelFill->fillAmount, 0.0f) << "an empty gauge, not a division by 0";

    // The fuel is still 7, so counting it would give x1. The second Init, with false as its last
    // argument, has to replace that count with the free charges.
    HatIntroUI* fresh = MakeSelector(EHatType::HAT_PIRATE);
    fresh->Init(EHatType::HAT_PIRATE, false, false);
    EXPECT_EQ(Charges(fresh), "x3") << "a new hat shows the free charges it brings";
}

// A selector listens to an event named after its hat's fuel. A second Init must drop the old
// listener and add exactly one for the new hat, or the selector would redraw for fuel it no longer
// shows.
TEST_F(HatsTest, ASelectorInitialisedForAnotherHatFollowsThatHatsFuel) {
    HatIntroUI* selector = MakeSelector(EHatType::HAT_ZEUS);
    selector->Init(EHatType::HAT_PIRATE, false, true);
    EXPECT_EQ(LogicEventManager::ListenerCount("MAGIC_DUST_ZEUS"), 0u);
    EXPECT_EQ(LogicEventManager::ListenerCount("MAGIC_DUST_PIRATE"), 1u);
    // The refresh is expected to arrive through the event: no method of the selector is called
    // after the amount changes. 10 fuel at 5 a charge gives x2.
    SetAmount(ECurrencyID::MAGIC_DUST_PIRATE, 10);
    LogicEventManager::TriggerEvent("MAGIC_DUST_PIRATE");
    EXPECT_EQ(Charges(selector), "x2");
}

// Covers the four states with one selector each. The pirate hat is unlocked and the zeus hat is
// not, while HAT_NONE counts as a real choice that needs no unlock.
TEST_F(HatsTest, StatesFollowTheSelectionAndTheUnlocks) {
    PlayerProgressManager::UnlockHat(EHatType::HAT_PIRATE);
    HatIntroUI* none = MakeSelector(EHatType::HAT_NONE);
    HatIntroUI* pirate = MakeSelector(EHatType::HAT_PIRATE);
    HatIntroUI* zeus = MakeSelector(EHatType::HAT_ZEUS);
    HatIntroUI* slot = MakeSelector(EHatType::HAT_UNAVAILABLE);
    EXPECT_EQ(none->GetState(), State::UNLOCKED_PRESSED) << "HAT_NONE is the round's default";
    EXPECT_EQ(pirate->GetState(), State::UNLOCKED);
    EXPECT_EQ(zeus->GetState(), State::LOCKED);
    EXPECT_EQ(slot->GetState(), State::UNAVAILABLE);

    // HAT_SELECTED_NONE means that no choice was made, unlike HAT_NONE, which is the choice to
    // play without a hat. Writing the record directly needs a RefreshUI before the selector's
    // state is read again; Press updates both the state and the record itself.
    round_access::RoundRecord().eSelectedHatType = EHatType::HAT_SELECTED_NONE;
    none->RefreshUI();
    EXPECT_EQ(none->GetState(), State::UNLOCKED);
    none->Press(true);
    EXPECT_EQ(none->GetState(), State::UNLOCKED_PRESSED);
    EXPECT_EQ(round_access::RoundRecord().eSelectedHatType, EHatType::HAT_NONE);
    EXPECT_TRUE(playable_);
}

// The argument of Press tells a touch (true) from a selection made by code (false). With no fuel,
// code may still select the hat, whereas a touch must leave both the state and the record
// unselected.
TEST_F(HatsTest, AHatWithoutChargesIsSelectedByCodeButAsksForARechargeByTouch) {
    PlayerProgressManager::UnlockHat(EHatType::HAT_PIRATE);
    SetAmount(ECurrencyID::MAGIC_DUST_PIRATE, 0);
    round_access::RoundRecord().eSelectedHatType = EHatType::HAT_SELECTED_NONE;
    HatIntroUI* pirate = MakeSelector(EHatType::HAT_PIRATE);
    pirate->Press(false);
    EXPECT_EQ(pirate->GetState(), State::UNLOCKED_PRESSED);
    EXPECT_EQ(round_access::RoundRecord().eSelectedHatType, EHatType::HAT_PIRATE);

    // Both halves of the first press are undone, the selector's state and the record, so the touch
    // starts from the same point as the press by code did.
    pirate->Unpress();
    round_access::RoundRecord().eSelectedHatType = EHatType::HAT_SELECTED_NONE;
    pirate->Press(true);
    EXPECT_EQ(pirate->GetState(), State::UNLOCKED) << "the recharge popup opens instead";
    EXPECT_EQ(round_access::RoundRecord().eSelectedHatType, EHatType::HAT_SELECTED_NONE);
    EXPECT_FALSE(playable_) << "nothing selected: -2 is not a playable hat";
}

TEST_F(HatsTest, DuringTheLevelTwoTutorialOnlyThePirateHatCanBePicked) {
    PlayerProgressManager::UnlockHat(EHatType::HAT_PIRATE);
    PlayerProgressManager::UnlockHat(EHatType::HAT_ZEUS);
    SetAmount(ECurrencyID::MAGIC_DUST_PIRATE, 10);
    SetAmount(ECurrencyID::MAGIC_DUST_ZEUS, 10);
    // The hook answers for the tutorial, so no tutorial has to be run. It is set before the
    // selectors are made and pressed.
    HatScreensPort::Get().isSagaLevel2IntroTutorialActive = [] { return true; };
    round_access::RoundRecord().eSelectedHatType = EHatType::HAT_SELECTED_NONE;
    HatIntroUI* zeus = MakeSelector(EHatType::HAT_ZEUS);
    HatIntroUI* pirate = MakeSelector(EHatType::HAT_PIRATE);
    zeus->Press(true);
    EXPECT_EQ(zeus->GetState(), State::UNLOCKED);
    pirate->Press(true);
    EXPECT_EQ(pirate->GetState(), State::UNLOCKED_PRESSED);
    EXPECT_EQ(round_access::RoundRecord().eSelectedHatType, EHatType::HAT_PIRATE);
    EXPECT_FALSE(PlayerProgressManager::IsTutorialEntityActive(
        ETutorialType::SAGA_LEVEL_2_INTRO_SELECT_HAT_HINT, true))
        << "the touch counts the tutorial shown";
}

}  // namespace
}  // namespace nomzo

namespace nomzo {
namespace {

// The popup screen with one holder per kind: the three popup classes and a
// floating text, each a small template of its own.
class HatPopupMenuTest : public HatsTest {
protected:
    HatPopupMenu* MakeMenu() {
        Register(
            "TestHatCharge",
            R"({"objects": [{"name": "TestHatCharge", "components": [{"type": "HatChargePopup"}]}]})");
        Register(
            "TestHatInfo",
            R"({"objects": [{"name": "TestHatInfo", "components": [{"type": "HatInfoPopup"}]}]})");
        Register(
            "TestHatUnlock",
            R"({"objects": [{"name": "TestHatUnlock", "components": [{"type": "HatUnlockPopup"}]}]})");
        Register("TestHatToast", R"({"objects": [{"name": "TestHatToast",
            "components": [{"type": "Text"}, {"type": "FloatingText", "m_pText": {"target": "TestHatToast", "component": "Text"}}]}]})");
        // The position in this array is the popup type number: the loop writes k into the type
        // list, Kind<k> into the parent list and kinds[k] as that child's prefab. The three stay
        // parallel, so a new type needs an entry here and a higher loop bound.
        const char* kinds[] = {"TestHatCharge", "TestHatCharge", "TestHatToast",  "TestHatToast",
                               "TestHatToast",  "TestHatInfo",   "TestHatUnlock", "TestHatUnlock"};
        // children already holds the grey panel, so each addition starts with a comma, while types
        // and parents start empty and skip it for k = 0. After k = 1, types is "0, 1" and parents
        // names TestHatMenu/Kind0 and TestHatMenu/Kind1.
        std::string types, parents, children = R"({"name": "Gray"})";
        for (int k = 0; k < 8; ++k) {
            const std::string name = "Kind" + std::to_string(k);
            types += (k ? ", " : "") + std::to_string(k);
            parents += std::string(k ? ", " : "") + "\"TestHatMenu/" + name + "\"";
            children += R"(, {"name": ")" + name +
                        R"(", "components": [{"type": "PrefabInstance", "prefab": ")" + kinds[k] +
                        R"("}]})";
        }
        const auto menu =
            Register("TestHatMenu", R"({"objects": [{"name": "TestHatMenu", "active": false,
            "components": [{"type": "HatPopupMenu", "m_eType": 10, "m_bIsPopup": true,
                            "m_arrPopupTypes_": [)" +
                                        types + R"(], "m_arrPopupParents_": [)" + parents +
                                        R"(], "m_pPanelGray": "TestHatMenu/Gray"}],
            "children": [)" + children + "]}]}");
        menus_ = MakeManager({PlainScreen(EMenuScreenType::MENU_SCREEN_SAGA_MAZE_INTRO), menu});
        // The plain screen is brought up first, so the popup has a screen to open over and closing
        // it has one to return to.
        menus_->SetNextScreen(EMenuScreenType::MENU_SCREEN_SAGA_MAZE_INTRO, false, true);
        Settle();
        return menus_->GetScreenAs<HatPopupMenu>(EMenuScreenType::MENU_POPUP_HAT_INTRO);
    }
    // Null until MakeMenu has run, so a test calls that before it opens the popup or asks for the
    // current screen.
    MenuManager* menus_ = nullptr;
};

// One menu goes through the whole table, so a parent left active by an earlier popup fails the
// next round. The floating text kinds are the ones shown without the grey panel.
TEST_F(HatPopupMenuTest, EachKindShowsItsPopupOverOrWithoutTheGreyPanel) {
    const struct {
        EHatPopupType type;
        bool gray;
    } cases[] = {{EHatPopupType::OUT_OF_MAGIC_DUST, true},
                 {EHatPopupType::OUT_OF_MAGIC_DUST_FREE, true},
                 {EHatPopupType::LOCKED, false},
                 {EHatPopupType::UNLOCKED_SPECIAL_LEVEL_LOCKED, false},
                 {EHatPopupType::TRY_TO_PLAY_WITHOUT_HAT_SELECTED, false},
                 {EHatPopupType::INFO, true},
                 {EHatPopupType::UNLOCKED, true},
                 {EHatPopupType::UNLOCKED_INFO, true}};
    HatPopupMenu* menu = MakeMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(kiln::EnumName(c.type));
        // The choice comes before the opening, because the screen reads from it which parent to
        // activate.
        menu->SelectHatPopup(EHatType::HAT_PIRATE, c.type, nullptr,
                             FloatingText::EVerticalAlign::NONE);
        OpenHatPopupScreen(menus_);
        Settle();
        // An assertion that stops the test, since the panel and parent checks below mean nothing
        // unless the popup is the current screen.
        ASSERT_EQ(menus_->GetCurrentScreenType(), EMenuScreenType::MENU_POPUP_HAT_INTRO);
        EXPECT_EQ(menu->m_pPanelGray->activeSelf(), c.gray);
        for (const HatPopupProperties& p : menu->m_arrPopupsProp) {
            EXPECT_EQ(p.m_pPopupParent->activeSelf(), p.m_eHatPopupType == c.type);
        }
        EXPECT_EQ(menu->m_eSelectedHatTypePopup, EHatType::HAT_PIRATE);
        menus_->OnBack(true);
        Settle();
        EXPECT_EQ(menu->m_eSelectedHatTypePopup, EHatType::HAT_NONE)
            << "closing forgets the choice";
    }
}

TEST_F(HatPopupMenuTest, APaidRechargeThatFailsKeepsThePopupAndTheBackKeyClosesIt) {
    HatPopupMenu* menu = MakeMenu();
    SetAmount(ECurrencyID::TOKEN, 0);
    menu->SelectHatPopup(EHatType::HAT_PIRATE, EHatPopupType::OUT_OF_MAGIC_DUST, nullptr,
                         FloatingText::EVerticalAlign::NONE);
    OpenHatPopupScreen(menus_);
    Settle();
    // The failed answer is handed straight to the callback, so no purchase has to be made. The
    // popup must survive it, and only the back key then leads to the screen below.
    menu->HatRechargeCallback(false);
    Settle();
    EXPECT_EQ(menus_->GetCurrentScreenType(), EMenuScreenType::MENU_POPUP_HAT_INTRO);
    PressBack();
    Settle();
    EXPECT_EQ(menus_->GetCurrentScreenType(), EMenuScreenType::MENU_SCREEN_SAGA_MAZE_INTRO);
}

TEST_F(HatPopupMenuTest, AFreeRechargeWithoutItsOfferClosesThePopupEmptyHanded) {
    // An economy without in-game offers (offline, or a backend without
    // them): the FREE button still leads off the popup.
    IngameOffers({});
    HatPopupMenu* menu = MakeMenu();
    menu->SelectHatPopup(EHatType::HAT_PIRATE, EHatPopupType::OUT_OF_MAGIC_DUST_FREE, nullptr,
                         FloatingText::EVerticalAlign::NONE);
    OpenHatPopupScreen(menus_);
    Settle();
    ASSERT_EQ(menus_->GetCurrentScreenType(), EMenuScreenType::MENU_POPUP_HAT_INTRO);
    // Called directly in place of a press on the FREE button. The popup must close although there
    // is no offer to grant, and the fuel must still be 0 afterwards.
    menu->OnOut();
    Settle();
    EXPECT_EQ(menus_->GetCurrentScreenType(), EMenuScreenType::MENU_SCREEN_SAGA_MAZE_INTRO);
    EXPECT_EQ(PlayerProgressManager::GetCurrencyInventoryAmount(ECurrencyID::MAGIC_DUST_PIRATE), 0);
}

}  // namespace
}  // namespace nomzo
