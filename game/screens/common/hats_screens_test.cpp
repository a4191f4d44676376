#include "game/screens/common/hats_screens.h"

#include <gtest/gtest.h>

#include "game/round/logics.h"
#include "game/screens/common/common_widgets.h"
#include "game/screens/common/testing/common_screens_fixture.h"

namespace nomzo {
namespace {

using State = HatIntroUI::EState;

class HatsTest : public testing::CommonScreensTest {
protected:
    void SetUp() override {
        CommonScreensTest::SetUp();
        Logics::s_pRoundStaticRMSData() = RoundStaticRMSData{};
        // The pirate's fuel price for one game comes from its recharge offer.
        Bundle(30, {Item(ECurrencyID::MAGIC_DUST_PIRATE, 10)});
        Bundle(31, {Item(ECurrencyID::MAGIC_DUST_PIRATE, 5)});
        IngameOffers({{300, 30, 31}});
        registry_->allowedTutorialTypes = {902, 1002};
        HatScreensPort::Current() = {};
        HatScreensPort::Current().setPlayButtonInteractable = [this](bool b) { playable_ = b; };
    }
    void TearDown() override {
        HatScreensPort::Current() = {};
        Logics::s_pRoundStaticRMSData() = RoundStaticRMSData{};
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

TEST_F(HatsTest, TheSelectorCountsChargesAndTheGaugeFromTheFuel) {
    SetAmount(ECurrencyID::MAGIC_DUST_PIRATE, 7);
    HatIntroUI* pirate = MakeSelector(EHatType::HAT_PIRATE);
    EXPECT_EQ(Charges(pirate), "x1");
    EXPECT_EQ(Gauge(pirate), "2/5");
    EXPECT_FLOAT_EQ(pirate->m_pFuelFill->fillAmount, 0.4f);

    // The zeus hat has no recharge offer: no price, so no maximum.
    HatIntroUI* zeus = MakeSelector(EHatType::HAT_ZEUS);
    EXPECT_EQ(Charges(zeus), "x0");
    EXPECT_EQ(zeus->m_pTxtNoCharges->color.g, 0.0f) << "no charges read in red";
    EXPECT_EQ(Gauge(zeus), "0/0");
    EXPECT_FLOAT_EQ(zeus->m_pFuelFill->fillAmount, 0.0f) << "an empty gauge, not a division by 0";

    HatIntroUI* fresh = MakeSelector(EHatType::HAT_PIRATE);
    fresh->Init(EHatType::HAT_PIRATE, false, false);
    EXPECT_EQ(Charges(fresh), "x3") << "a new hat shows the free charges it brings";
}

TEST_F(HatsTest, ASelectorInitialisedForAnotherHatFollowsThatHatsFuel) {
    HatIntroUI* selector = MakeSelector(EHatType::HAT_ZEUS);
    selector->Init(EHatType::HAT_PIRATE, false, true);
    EXPECT_EQ(LogicEventManager::ListenerCount("MAGIC_DUST_ZEUS"), 0u);
    EXPECT_EQ(LogicEventManager::ListenerCount("MAGIC_DUST_PIRATE"), 1u);
    SetAmount(ECurrencyID::MAGIC_DUST_PIRATE, 10);
    LogicEventManager::TriggerEvent("MAGIC_DUST_PIRATE");
    EXPECT_EQ(Charges(selector), "x2");
}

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

    Logics::s_pRoundStaticRMSData().eSelectedHatType = EHatType::HAT_SELECTED_NONE;
    none->RefreshUI();
    EXPECT_EQ(none->GetState(), State::UNLOCKED);
    none->Press(true);
    EXPECT_EQ(none->GetState(), State::UNLOCKED_PRESSED);
    EXPECT_EQ(Logics::s_pRoundStaticRMSData().eSelectedHatType, EHatType::HAT_NONE);
    EXPECT_TRUE(playable_);
}

TEST_F(HatsTest, AHatWithoutChargesIsSelectedByCodeButAsksForARechargeByTouch) {
    PlayerProgressManager::UnlockHat(EHatType::HAT_PIRATE);
    SetAmount(ECurrencyID::MAGIC_DUST_PIRATE, 0);
    Logics::s_pRoundStaticRMSData().eSelectedHatType = EHatType::HAT_SELECTED_NONE;
    HatIntroUI* pirate = MakeSelector(EHatType::HAT_PIRATE);
    pirate->Press(false);
    EXPECT_EQ(pirate->GetState(), State::UNLOCKED_PRESSED);
    EXPECT_EQ(Logics::s_pRoundStaticRMSData().eSelectedHatType, EHatType::HAT_PIRATE);

    pirate->Unpress();
    Logics::s_pRoundStaticRMSData().eSelectedHatType = EHatType::HAT_SELECTED_NONE;
    pirate->Press(true);
    EXPECT_EQ(pirate->GetState(), State::UNLOCKED) << "the recharge popup opens instead";
    EXPECT_EQ(Logics::s_pRoundStaticRMSData().eSelectedHatType, EHatType::HAT_SELECTED_NONE);
    EXPECT_FALSE(playable_) << "nothing selected: -2 is not a playable hat";
}

TEST_F(HatsTest, DuringTheLevelTwoTutorialOnlyThePirateHatCanBePicked) {
    PlayerProgressManager::UnlockHat(EHatType::HAT_PIRATE);
    PlayerProgressManager::UnlockHat(EHatType::HAT_ZEUS);
    SetAmount(ECurrencyID::MAGIC_DUST_PIRATE, 10);
    SetAmount(ECurrencyID::MAGIC_DUST_ZEUS, 10);
    HatScreensPort::Current().isSagaLevel2IntroTutorialActive = [] { return true; };
    Logics::s_pRoundStaticRMSData().eSelectedHatType = EHatType::HAT_SELECTED_NONE;
    HatIntroUI* zeus = MakeSelector(EHatType::HAT_ZEUS);
    HatIntroUI* pirate = MakeSelector(EHatType::HAT_PIRATE);
    zeus->Press(true);
    EXPECT_EQ(zeus->GetState(), State::UNLOCKED);
    pirate->Press(true);
    EXPECT_EQ(pirate->GetState(), State::UNLOCKED_PRESSED);
    EXPECT_EQ(Logics::s_pRoundStaticRMSData().eSelectedHatType, EHatType::HAT_PIRATE);
    EXPECT_FALSE(PlayerProgressManager::IsTutorialEntityActive(
        ETutorialType::SAGA_LEVEL_2_INTRO_SELECT_HAT_HINT, true))
        << "the touch counts the tutorial shown";
}

}  // namespace
}  // namespace nomzo
