/*
 * Plays the chest screens frame by frame and checks what a player would see. A controller built in
 * code gives the chest a half-second clip per trigger, whose events start the count and then hand
 * OpenChest to its waiting state. Two tests tap through that chest or restart it; the others open
 * the free chest popup without gifts and refresh the main menu button on both sides of its timer.
 * Wallet amounts and the timer are reached through static PlayerProgressManager calls, so the
 * tests set them up there before reading the screens.
 */
#include "game/screens/common/chests_screens.h"

#include <gtest/gtest.h>

#include "game/menus/layout_helpers.h"
#include "game/progression/segmentation_manager.h"
#include "game/screens/common/common_widgets.h"
#include "game/screens/common/testing/common_screens_fixture.h"
#include "kiln/anim/animator_controller.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using ChestState = OpenChest::EState;

// One gift clip per trigger, 0.5 s, counting from 0.1 s; the end event hands
// the chest to TAP.
std::string ChestController() {
    std::string params;
    std::string states;
    std::string any;
    for (const char* trigger :
         {"FirstOpenInventory", "OpenInventory", "FirstOpenHat", "OpenHat", "FirstOpen", "Open"}) {
        const std::string t = trigger;
        // The three lists grow by one entry per pass, so a separator worked out from params before
        // it is extended fits them all: empty for FirstOpenInventory, a comma from OpenInventory
        // on.
        const std::string sep = params.empty() ? "" : ", ";
        params += sep + R"({"name": ")" + t + R"(", "type": "trigger"})";
        states += sep + R"({"name": ")" + t + R"(", "clip": "Gift"})";
        // Each trigger leads from any state to a state of the same name, so a test can tell with
        // IsName which trigger the chest fired, whatever was playing before.
        any += sep + R"({"to": ")" + t + R"(", "conditions": [{"parameter": ")" + t + R"("}]})";
    }
    return R"({"parameters": [)" + params + R"(],
        "clips": [{"name": "Idle", "length": 0.1},
                  {"name": "Gift", "length": 0.5, "events": [{"time": 0.1, "function": "StartAnimAmount"},
                                                             {"time": 0.5, "function": "OnAnimEnded"}]}],
        "defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle"}, )" +
           states + R"(], "anyState": [)" + any + "]}";
}

class ChestsTest : public testing::CommonScreensTest {
protected:
    void SetUp() override {
        CommonScreensTest::SetUp();
        // Counts the end events, so a test can tell one ending from none and from a repeated one.
        LogicEventManager::StartListening(
            ELogicEventType::OPEN_CHEST_STATE,
            LogicEventListener(nullptr, [this](EventData) { ++chestEnds_; }));
    }

    // Gifts credited as the progression does: the amount just added stays.
    static void Credit(ECurrencyID id, int amount) {
        // The flag is up for this one call only. With it on, the added amount stays readable
        // through GetAmountToUpdate, and that remainder is what the counter brings down to 0.
        PlayerProgressManager::SetKeepAmountUpdate(true);
        PlayerProgressManager::AddAmountPlayerCurrency(id, amount, false);
        PlayerProgressManager::SetKeepAmountUpdate(false);
    }
    static ItemSimple Gift(ECurrencyID id, int amount) {
        ItemSimple g;
        g.type = EItemType::CURRENCY;
        g.id = static_cast<int>(id);
        g.amount = amount;
        return g;
    }

    OpenChest* MakeChest() {
        kiln::GameObject* root = kiln::GameObject::Create("Chest");
        // The root stays inactive until the animator has its controller and the chest its label,
        // so activation meets a fully wired chest.
        root->SetActive(false);
        root->AddComponent<kiln::Animator>()->SetController(
            kiln::AnimatorController::Parse(ChestController()));
        label_ = kiln::GameObject::Create("Tap", &root->transform());
        auto* chest = root->AddComponent<OpenChest>();
        chest->m_pObjTxtTapToContinue = label_;
        root->SetActive(true);
        // One frame passes before the chest is handed out, so a test's Init starts from an already
        // running object.
        Frame();
        return chest;
    }

    int chestEnds_ = 0;
    kiln::Handle<kiln::GameObject> label_;
};

TEST_F(ChestsTest, GiftByGiftTheCounterRollsToTheTotalAndTheLastTapEnds) {
    // Both gifts are in the wallet before Init, because the chest only shows amounts that were
    // credited earlier.
    Credit(ECurrencyID::QUARTERS, 4);
    Credit(ECurrencyID::TOKEN, 30);
    OpenChest* chest = MakeChest();
    chest->Init(EChestType::FREE, 0,
                {Gift(ECurrencyID::QUARTERS, 4), Gift(ECurrencyID::TOKEN, 30)});
    EXPECT_EQ(chest->GetState(), ChestState::ANIM_FIRST);
    EXPECT_FALSE(label_->activeSelf());

    Frames(12);  // 0.2 s: counting since 0.1 s
    // The count has run for 0.1 s of the 0.4 s between the two clip events, so the remainder must
    // lie strictly between 4 and 0.
    const float midway = PlayerProgressManager::GetAmountToUpdate(ECurrencyID::QUARTERS);
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 4.0f);
    Frames(24);  // past the clip's end
    EXPECT_EQ(PlayerProgressManager::GetAmountToUpdate(ECurrencyID::QUARTERS), 0.0f)
        << "the counter reaches the total when the clip ends";
    EXPECT_EQ(chest->GetState(), ChestState::TAP);
    EXPECT_TRUE(label_->activeSelf());

    chest->OnTap();
    EXPECT_EQ(chest->GetState(), ChestState::ANIM);
    // Three frames are 0.05 s, short of the 0.1 s at which the count starts, so all 30 tokens are
    // still outstanding when the next tap comes.
    Frames(3);
    EXPECT_EQ(PlayerProgressManager::GetAmountToUpdate(ECurrencyID::TOKEN), 30.0f);
    chest->OnTap();  // during the clip: jump forward
    EXPECT_EQ(chest->GetState(), ChestState::TAP);
    EXPECT_EQ(PlayerProgressManager::GetAmountToUpdate(ECurrencyID::TOKEN), 0.0f)
        << "a tap shows the new total at once";
    const kiln::AnimatorStateInfo info =
        chest->gameObject().GetComponent<kiln::Animator>()->GetCurrentAnimatorStateInfo(0);
    // The second gift uses the trigger without "First"; that one belongs to the gift that opens
    // the chest.
    EXPECT_TRUE(info.IsName("OpenInventory"));
    // 0.8 times 0.5 s gives a normalised time of 0.4, which is 0.2 s into the clip. The end event
    // at 0.5 s has not been reached, so the TAP state seen above comes from the tap itself.
    EXPECT_NEAR(info.normalizedTime, OpenChest::kTapJumpShare * 0.5f, 1e-4f)
        << "the jump is 0.8 times the state's length, as a normalised time";

    EXPECT_EQ(chestEnds_, 0);
    chest->OnTap();
    EXPECT_EQ(chest->GetState(), ChestState::END);
    EXPECT_EQ(chestEnds_, 1);
    chest->OnTap();
    EXPECT_EQ(chestEnds_, 1) << "END ignores taps";
}

TEST_F(ChestsTest, TheGiftKindPicksTheTrigger) {
    const struct {
        ECurrencyID currency;
        const char* first;
        OpenChest::EAnimItem item;
    } cases[] = {
        {ECurrencyID::STAMINA_SAGA, "FirstOpenInventory", OpenChest::EAnimItem::TOP_INVENTORY},
        {ECurrencyID::MAGIC_DUST_ZEUS, "FirstOpenHat", OpenChest::EAnimItem::HAT},
        {ECurrencyID::INGAME_LIFE, "FirstOpen", OpenChest::EAnimItem::NONE}};
    OpenChest* chest = MakeChest();
    for (const auto& c : cases) {
        SCOPED_TRACE(kiln::EnumName(c.currency));
        // The same chest is used for each case without tapping the last one to its end, so Init
        // must also restart a chest whose clip is still playing, and begin again with a "First"
        // trigger.
        chest->Init(EChestType::SCORE, 1, {Gift(c.currency, 2)});
        // The animator needs a frame to act on the trigger before its current state can be read.
        Frame();
        EXPECT_EQ(chest->m_eAnimItem, c.item);
        EXPECT_TRUE(chest->gameObject()
                        .GetComponent<kiln::Animator>()
                        ->GetCurrentAnimatorStateInfo(0)
                        .IsName(c.first));
    }
}

TEST_F(ChestsTest, AFreeChestWithoutGiftsGoesBackAtOnce) {
    const std::string freeChest = R"({"objects": [{"name": "TestFreeChest", "active": false,
        "components": [{"type": "FreeChestPopupMenu", "m_eType": 12,
                        "m_pObjParentOpenChest": {"target": "TestFreeChest/Chest", "component": "PrefabInstance"}}],
        "children": [{"name": "Chest", "components": [{"type": "PrefabInstance", "prefab": "TestChest"}]}]}]})";
    Register("TestChest",
             R"({"objects": [{"name": "TestChest", "components": [{"type": "OpenChest"}]}]})");
    MenuManager* menus = MakeManager(
        {PlainScreen(EMenuScreenType::MENU_SCREEN_MAIN), Register("TestFreeChest", freeChest)});
    menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_MAIN, false, true);
    Settle();
    auto* popup = menus->GetScreenAs<FreeChestPopupMenu>(EMenuScreenType::MENU_POPUP_FREE_CHEST);
    // A default result carries no gifts; it is set before the popup is requested, so the popup has
    // it when it opens.
    popup->SetChestResult(ChestBaseResult{});
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_FREE_CHEST, true, true);
    Settle();
    // The popup leaves only after its opening step has ended, so a second settle gives the way
    // back to the main screen time to finish.
    Settle();
    EXPECT_EQ(menus->GetCurrentScreenType(), EMenuScreenType::MENU_SCREEN_MAIN)
        << "nothing to tap through: the screen does not keep the player";
}

TEST_F(ChestsTest, TheFreeChestButtonShowsReadyOrTheTimer) {
    kiln::GameObject* root = kiln::GameObject::Create("FreeChest");
    root->SetActive(false);
    auto* timer = kiln::GameObject::Create("Timer", &root->transform())->AddComponent<kiln::Text>();
    auto* note = kiln::GameObject::Create("Note", &root->transform());
    auto* material = root->AddComponent<ApplyMaterialOnAllChildren>();
    auto* button = root->AddComponent<Button_FreeChest>();
    button->m_pTxtTimer = timer;
    button->m_pObjNotification = note;
    button->m_pApplyMaterialOnChildren = material;
    root->SetActive(true);
    Frame();

    PlayerSettingsManager::CheckLoadRMS();
    PlayerSettingsManager::Data().m_eSegment = static_cast<int>(ESegmentation::A);
    PlayerSettingsManager::Data().m_bIsHats = true;
    PlayerProgressManager::UnlockHat(EHatType::HAT_PIRATE);
    // Segment, hats setting and an unlocked hat are put in place for this; if the chest were not
    // available, the checks on its timer would prove nothing, so the test stops here.
    ASSERT_TRUE(PlayerProgressManager::IsFreeChestAvailable());
    // Just opened: the chest waits for its timer.
    PlayerProgressManager::GetFreeChestGifts();
    button->RefreshUI();
    EXPECT_EQ(timer->text, PlayerProgressManager::GetFreeChestTimer());
    EXPECT_FALSE(note->activeSelf());
    EXPECT_EQ(material->m_pMaterial, kiln::UiMaterial::Grey);

    // A value this large runs the wait out whatever its length; the assert after the refresh
    // confirms it before the ready look is checked.
    PlayerProgressManager::UpdateFreeChestTimer(1e12);
    button->RefreshUI();
    ASSERT_TRUE(PlayerProgressManager::IsFreeChestUnlocked());
    EXPECT_EQ(timer->text, TextOf("READY"));
    EXPECT_TRUE(note->activeSelf());
    EXPECT_EQ(material->m_pMaterial, kiln::UiMaterial::Default);
}

}  // namespace
}  // namespace nomzo
