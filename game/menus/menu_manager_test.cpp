/*
 * Drives a live MenuManager frame by frame and checks the screen stack, the active screens, the
 * touch block and the logged errors it leaves behind. A parameterised suite replays a table of
 * navigation steps and compares the settled result. Single tests cover what a settled result can't
 * show, such as the state between two frames, unloading, the round-start handshake and the restore
 * timeout. Each test builds its manager from templates through the fixture, then runs frames
 * itself, since a queued step makes no progress until the manager's frame step runs.
 */
#include "game/menus/menu_manager.h"

#include <gtest/gtest.h>

#include "game/menus/testing/menu_test_fixture.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using T = EMenuScreenType;

// One navigation call, then enough frames for it to settle.
struct Step {
    // Back calls OnBack directly, while BackKey goes through a key press, which the manager may
    // refuse. LoadAndBackKey presses the key while a loading entry is held.
    enum Kind { Next, Back, BackKey, LoadAndBackKey } kind;
    // This field and the three after it are read for Next only. The helpers below fill them by
    // position, so their order must not change.
    T type = T::MENU_SCREEN_NONE;
    bool keep = false;
    bool hide = false;
    T backTarget = T::MENU_SCREEN_NONE;
};

// Keeps the stack and leaves the screen below active, the way a popup opens.
Step Over(T t) {
    return {Step::Next, t, true, false};
}
Step Pushed(T t) {
    // Keeps the stack but hides what is below, so the target alone stays active while the earlier
    // entries wait for a back step.
    return {Step::Next, t, true, true};
}
// Restarts the stack at the target. A back target goes below it: Fresh(MENU_SETTINGS,
// MENU_SCREEN_MAZES) ends with the mazes screen under settings, although the mazes screen was
// never shown.
Step Fresh(T t, T back = T::MENU_SCREEN_NONE) {
    return {Step::Next, t, false, true, back};
}
Step Back() {
    return {Step::Back};
}

// The expected stack is listed bottom to top, and the last entry is the current screen. The active
// screens are a set because their order has no meaning; they differ from the stack when entries
// below the top are hidden.
struct NavigationCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<T> stack;
    std::set<T> active;
    // A fragment of the error the steps log, if they should log one.
    const char* error = nullptr;
};

// The leading colons matter: inside nomzo, plain testing is the project's own namespace with the
// menu fixture, and ::testing is GoogleTest.
class MenuNavigation : public testing::MenuTest,
                       public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(MenuNavigation, EndsWithTheStackAndTheScreensShown) {
    const NavigationCase& c = GetParam();
    MenuManager* menus = MakeManager(DefaultScreens());
    // Every case starts from this stack, so a row that begins with a Fresh step also proves that
    // the title entry is dropped.
    ASSERT_EQ(menus->screenStack(), std::vector<T>{T::MENU_SCREEN_TITLE_SCREEN});
    // Opened after the manager is made, so errors logged at creation don't count against a case.
    kiln::Log::Capture log(kiln::LogLevel::Error);
    for (const Step& s : c.steps) {
        switch (s.kind) {
            case Step::Next:
                menus->SetNextScreen(s.type, s.keep, s.hide, s.backTarget);
                break;
            case Step::Back:
                menus->OnBack(true);
                break;
            case Step::BackKey:
                PressBack();
                break;
            case Step::LoadAndBackKey:
                // The loading entry is held only around the key press. It blocks touch at the
                // moment the key is handled, and is gone before the frames below run, so the final
                // check for free touch still holds.
                LoadingManager::Instance().AddLoading(ELoadingObjType::REQ_PLAYER_GET);
                PressBack();
                LoadingManager::Instance().RemoveLoading(ELoadingObjType::REQ_PLAYER_GET);
                break;
        }
        // Each step must finish before the next call, because OnBack is refused while a transition
        // runs and a Back row would then do nothing.
        Settle();
    }
    EXPECT_EQ(menus->screenStack(), c.stack);
    EXPECT_EQ(ActiveScreens(*menus), c.active);
    EXPECT_FALSE(menus->IsPageTransitionInProgress());
    EXPECT_FALSE(TouchBlocked()) << "touch is given back once the queue is empty";
    // An expected error is matched as a fragment of the message. A case that names none requires
    // that no error at all was logged.
    if (c.error != nullptr) {
        EXPECT_TRUE(log.Sink().Contains(c.error, kiln::LogLevel::Error)) << c.error;
    } else {
        EXPECT_EQ(log.Sink().Count(kiln::LogLevel::Error), 0u);
    }
}

// Each row's name becomes part of the test name, so it must be unique and hold only letters and
// digits. Rows run from the title screen: with only the main menu on the stack, Back adds the
// mazes browser above it, giving main then mazes with mazes alone active. The last two rows rely
// on the default screens having no template for the missions and EULA identities; adding one would
// break them.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuNavigation,
    ::testing::Values(
        NavigationCase{
            "Fresh", {Fresh(T::MENU_SCREEN_MAIN)}, {T::MENU_SCREEN_MAIN}, {T::MENU_SCREEN_MAIN}},
        NavigationCase{"OverKeepsTheScreenBelowShown",
                       {Fresh(T::MENU_SCREEN_MAIN), Over(T::MENU_POPUP_COMING_SOON)},
                       {T::MENU_SCREEN_MAIN, T::MENU_POPUP_COMING_SOON},
                       {T::MENU_SCREEN_MAIN, T::MENU_POPUP_COMING_SOON}},
        NavigationCase{"BackFromOver",
                       {Fresh(T::MENU_SCREEN_MAIN), Over(T::MENU_POPUP_COMING_SOON), Back()},
                       {T::MENU_SCREEN_MAIN},
                       {T::MENU_SCREEN_MAIN}},
        NavigationCase{"PushedHidesTheStack",
                       {Fresh(T::MENU_SCREEN_MAIN), Pushed(T::MENU_SETTINGS)},
                       {T::MENU_SCREEN_MAIN, T::MENU_SETTINGS},
                       {T::MENU_SETTINGS}},
        NavigationCase{"BackFromPushedShowsTheScreenBelow",
                       {Fresh(T::MENU_SCREEN_MAIN), Pushed(T::MENU_SETTINGS), Back()},
                       {T::MENU_SCREEN_MAIN},
                       {T::MENU_SCREEN_MAIN}},
        NavigationCase{"TheBackKeyGoesBack",
                       {Fresh(T::MENU_SCREEN_MAIN), Pushed(T::MENU_SETTINGS), {Step::BackKey}},
                       {T::MENU_SCREEN_MAIN},
                       {T::MENU_SCREEN_MAIN}},
        NavigationCase{
            "TheBackKeyIsRefusedUnderATouchBlock",
            {Fresh(T::MENU_SCREEN_MAIN), Pushed(T::MENU_SETTINGS), {Step::LoadAndBackKey}},
            {T::MENU_SCREEN_MAIN, T::MENU_SETTINGS},
            {T::MENU_SETTINGS}},
        NavigationCase{"FreshWithABackTarget",
                       {Fresh(T::MENU_SCREEN_MAIN), Fresh(T::MENU_SETTINGS, T::MENU_SCREEN_MAZES)},
                       {T::MENU_SCREEN_MAZES, T::MENU_SETTINGS},
                       {T::MENU_SETTINGS}},
        NavigationCase{
            "BackToTheBackTarget",
            {Fresh(T::MENU_SCREEN_MAIN), Fresh(T::MENU_SETTINGS, T::MENU_SCREEN_MAZES), Back()},
            {T::MENU_SCREEN_MAZES},
            {T::MENU_SCREEN_MAZES}},
        NavigationCase{"BackAtASingleEntryOpensTheMazesBrowser",
                       {Fresh(T::MENU_SCREEN_MAIN), Back()},
                       {T::MENU_SCREEN_MAIN, T::MENU_SCREEN_MAZES},
                       {T::MENU_SCREEN_MAZES}},
        NavigationCase{"FreshToTheScreenBelowAPopupClosesThePopup",
                       {Fresh(T::MENU_SCREEN_MAZES), Over(T::MENU_POPUP_COMING_SOON),
                        Fresh(T::MENU_SCREEN_MAZES)},
                       {T::MENU_SCREEN_MAIN, T::MENU_SCREEN_MAZES},
                       {T::MENU_SCREEN_MAZES}},
        NavigationCase{"AStepToTheScreenOnTopIsDropped",
                       {Fresh(T::MENU_SCREEN_MAIN), Over(T::MENU_SCREEN_MAIN)},
                       {T::MENU_SCREEN_MAIN},
                       {T::MENU_SCREEN_MAIN},
                       "Next screen same as current"},
        NavigationCase{"AStepToAScreenWithoutTemplateIsDropped",
                       {Fresh(T::MENU_SCREEN_MAIN), Over(T::MENU_SCREEN_MISSIONS)},
                       {T::MENU_SCREEN_MAIN},
                       {T::MENU_SCREEN_MAIN},
                       "no screen serves MENU_SCREEN_MISSIONS"},
        NavigationCase{"BackToAScreenWithoutTemplateKeepsTheScreen",
                       {Fresh(T::MENU_SCREEN_MAIN, T::MENU_SCREEN_EULA), Back()},
                       {T::MENU_SCREEN_EULA, T::MENU_SCREEN_MAIN},
                       {T::MENU_SCREEN_MAIN},
                       "no screen serves MENU_SCREEN_EULA"}),
    [](const ::testing::TestParamInfo<NavigationCase>& p) { return p.param.name; });

using MenuManagerTest = testing::MenuTest;

TEST_F(MenuManagerTest, StepsRunOneAtATimeWithTouchBlockedInBetween) {
    MenuManager* menus = MakeManager(DefaultScreens());
    menus->SetNextScreen(T::MENU_SCREEN_MAIN, false, true);
    menus->SetNextScreen(T::MENU_SETTINGS, true, true);
    EXPECT_TRUE(TouchBlocked()) << "queueing blocks touch at once";
    Frame();
    ASSERT_TRUE(menus->IsPageTransitionInProgress());
    EXPECT_EQ(menus->runningTransition()->m_eScreen, T::MENU_SCREEN_MAIN);
    // Two steps were queued and one has been taken out to run, so one is left.
    EXPECT_EQ(menus->queuedTransitions(), 1u);
    // The second starts only once the first screen has become visible.
    while (menus->screenStack().back() != T::MENU_SCREEN_MAIN) {
        // The stack changes only when the step ends, so until the main menu is on top the running
        // step must still be the first one.
        EXPECT_EQ(menus->runningTransition()->m_eScreen, T::MENU_SCREEN_MAIN);
        Frame();
    }
    // The first step is over but the second is still pending, so touch must not be released
    // between them.
    EXPECT_TRUE(TouchBlocked());
    Settle();
    EXPECT_EQ(menus->screenStack(), (std::vector<T>{T::MENU_SCREEN_MAIN, T::MENU_SETTINGS}));
    EXPECT_FALSE(TouchBlocked());
}

TEST_F(MenuManagerTest, BackIsRefusedWhileATransitionRuns) {
    MenuManager* menus = MakeManager(DefaultScreens());
    menus->SetNextScreen(T::MENU_SCREEN_MAIN, false, true);
    Frame();
    ASSERT_TRUE(menus->IsPageTransitionInProgress());
    kiln::Log::Capture log(kiln::LogLevel::Error);
    menus->OnBack(true);
    EXPECT_TRUE(log.Sink().Contains("ONBACK - a transition is already in progress"));
    // The frame above already took the forward step out of the queue, so zero shows that the
    // refused back step was not queued for later.
    EXPECT_EQ(menus->queuedTransitions(), 0u);
}

TEST_F(MenuManagerTest, AStepWhoseScreenIsHiddenBeforeItShowsEnds) {
    MenuManager* menus = MakeManager(DefaultScreens());
    menus->SetNextScreen(T::MENU_SCREEN_MAIN, false, true);
    Settle();
    menus->SetNextScreen(T::MENU_SETTINGS, true, true);
    Frame();
    ASSERT_TRUE(menus->IsPageTransitionInProgress());
    // No frame runs between this call and the next check: the step has to end inside the hide
    // itself.
    menus->SetScreenVisible(T::MENU_SETTINGS, false);
    EXPECT_FALSE(menus->IsPageTransitionInProgress());
    Settle();
    EXPECT_FALSE(TouchBlocked());
    // Settings never became visible, so it was never put on the stack.
    EXPECT_EQ(menus->screenStack(), std::vector<T>{T::MENU_SCREEN_MAIN});
    PressBack();
    Settle();
    // The browser opens fresh with the main menu below it, its back target.
    EXPECT_EQ(menus->screenStack(), (std::vector<T>{T::MENU_SCREEN_MAIN, T::MENU_SCREEN_MAZES}))
        << "back works again";
}

TEST_F(MenuManagerTest, AScreenUnloadedOnDisableIsDestroyedAndMadeAgain) {
    MenuManager* menus = MakeManager(DefaultScreens(), true, {T::MENU_SETTINGS});
    menus->SetNextScreen(T::MENU_SCREEN_MAIN, false, true);
    Settle();
    menus->SetNextScreen(T::MENU_SETTINGS, true, true);
    Settle();
    // A handle, not a raw pointer: it turns false once the screen is destroyed, which is what the
    // check after the back step reads.
    kiln::Handle<MenuScreen> first = menus->GetScreen(T::MENU_SETTINGS, false);
    ASSERT_TRUE(first);
    menus->OnBack(true);
    Settle();
    EXPECT_FALSE(first) << "hidden, then destroyed by the next frame step";
    // Passing false matters here, since true would make a new screen and hide the fact that the
    // old one is gone.
    EXPECT_EQ(menus->GetScreen(T::MENU_SETTINGS, false), nullptr);
    menus->SetNextScreen(T::MENU_SETTINGS, true, true);
    Settle();
    MenuScreen* again = menus->GetScreen(T::MENU_SETTINGS, false);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsActive());
}

TEST_F(MenuManagerTest, AScreenShownAgainBeforeItsUnloadStays) {
    MenuManager* menus = MakeManager(DefaultScreens(), true, {T::MENU_SETTINGS});
    menus->SetScreenVisible(T::MENU_SETTINGS, true);
    // Hiding lists the screen for destruction, but listed screens are destroyed only in a frame
    // step. With no frame before the next call, the screen is active again when the list is
    // handled, and it must survive.
    menus->SetScreenVisible(T::MENU_SETTINGS, false);
    menus->SetScreenVisible(T::MENU_SETTINGS, true);
    Frame();
    MenuScreen* screen = menus->GetScreen(T::MENU_SETTINGS, false);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsActive());
}

TEST_F(MenuManagerTest, TheRoundStartHandshakeOpensTheInGameScreenOnceTheRoundIsReady) {
    bool ready = false;
    // Captures the flag by reference, so the test can make the round ready later without
    // installing the port again.
    MenuGameplayPort::Get().areManagersInitialized = [&] { return ready; };
    MenuManager* menus = MakeManager(DefaultScreens());
    menus->SetNextScreen(T::MENU_SCREEN_MAIN, false, true);
    Settle();
    menus->SetShouldStartGameplay(1, 3);
    EXPECT_TRUE(menus->shouldStartGameplay());
    // Enough frames to pass the earlier states. The handshake then holds at WAIT_LOGICS for as
    // long as the port answers false, with the main menu still current.
    Frames(10);
    EXPECT_EQ(menus->startGameState(), MenuManager::EStartGameState::WAIT_LOGICS);
    EXPECT_TRUE(TouchBlocked());
    EXPECT_EQ(menus->GetCurrentScreenType(), T::MENU_SCREEN_MAIN);
    ready = true;
    Settle();
    EXPECT_FALSE(menus->shouldStartGameplay());
    // Back at its default, so the finished request leaves no game number behind.
    EXPECT_EQ(menus->gameID, -1);
    // The in-game screen restarts the stack, so the main menu is no longer below it.
    EXPECT_EQ(menus->screenStack(), std::vector<T>{T::MENU_SCREEN_INGAME});
    EXPECT_EQ(ActiveScreens(*menus), std::set<T>{T::MENU_SCREEN_INGAME});
    EXPECT_FALSE(TouchBlocked());
}

TEST_F(MenuManagerTest, ARestoreTimesOutAfterSixtySecondsOnTheStoreWithFocus) {
    MenuManager* menus = MakeManager(DefaultScreens());
    menus->SetNextScreen(T::MENU_SCREEN_MAIN, false, true);
    Settle();
    MenuManager::SetRestoreCommand();
    Frame(1.5);  // a stall is not counted
    Frames(10);  // nor time on another screen
    EXPECT_EQ(MenuManager::fRestoreLoadingTime, 0.0f);
    menus->SetNextScreen(T::MENU_SCREEN_STORE, true, true);
    Settle();
    // Settling already spent some frames on the store, so the count is above zero. It is kept as
    // the baseline for the frames without focus.
    const float onStore = MenuManager::fRestoreLoadingTime;
    EXPECT_GT(onStore, 0.0f);
    engine_.SendAppFocusChanged(false);
    Frames(30);
    EXPECT_EQ(MenuManager::fRestoreLoadingTime, onStore) << "no time counts without focus";
    engine_.SendAppFocusChanged(true);
    kiln::Log::Capture log(kiln::LogLevel::Error);
    // Up to 244 frames of 0.25 s make 61 s, just past the 60 s limit. The frames are kept short
    // because a long one counts as a stall and adds nothing. The loop stops as soon as the manager
    // clears the flag.
    for (int i = 0; i < 61 * 4 && MenuManager::bRestorePressed; ++i) Frame(0.25);
    EXPECT_FALSE(MenuManager::bRestorePressed);
    ASSERT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties) << "the purchase popup opened";
}

TEST_F(MenuManagerTest, TheFirstFrameRaisesTheScreenSizeEventAndLaterOnlyAChange) {
    int raised = 0;
    kiln::GameObject* owner = kiln::GameObject::Create("Listener");
    // Listening starts before the manager exists, so the event of its first frame is not missed.
    LogicEventManager::StartListening("SCREEN_SIZE_CHANGED",
                                      LogicEventListener(owner, [&](EventData) { ++raised; }));
    MakeManager(DefaultScreens());
    Frames(3);
    EXPECT_EQ(raised, 1);
    // One event from the first frame plus one for this change makes two, though three more frames
    // run.
    kiln::Screen::Set(1024, 576, 0.0f);
    Frames(3);
    EXPECT_EQ(raised, 2);
}

TEST_F(MenuManagerTest, VisibilityLooksThroughPopupsOnly) {
    MenuManager* menus = MakeManager(DefaultScreens());
    menus->SetNextScreen(T::MENU_SCREEN_MAIN, false, true);
    Settle();
    menus->SetNextScreen(T::MENU_POPUP_COMING_SOON, true, false);
    Settle();
    EXPECT_TRUE(menus->IsScreenInStackAndVisible(T::MENU_SCREEN_MAIN));
    // Opened without hiding, like the popup before it, so the two steps differ only in whether the
    // covering screen is a popup.
    menus->SetNextScreen(T::MENU_SETTINGS, true, false);
    Settle();
    EXPECT_FALSE(menus->IsScreenInStackAndVisible(T::MENU_SCREEN_MAIN))
        << "settings is no popup, so what is below it does not count";
}

TEST_F(MenuManagerTest, TheHeldObjectLockTakesOneObjectAndADeadHoldIsNone) {
    MenuManager* menus = MakeManager(DefaultScreens());
    kiln::GameObject* a = kiln::GameObject::Create("A");
    kiln::GameObject* b = kiln::GameObject::Create("B");
    menus->SelectObj(a);
    // Ignored, because the first object is still held.
    menus->SelectObj(b);
    EXPECT_EQ(menus->GetSelectedObj(), a);
    EXPECT_TRUE(selectedPanel_->activeSelf());
    // The held object dies without UnselectObj being called. The hold then reads as empty, so the
    // next SelectObj can take another object instead of being locked out.
    kiln::DestroyImmediate(a);
    EXPECT_FALSE(menus->IsObjSelected());
    menus->SelectObj(b);
    EXPECT_EQ(menus->GetSelectedObj(), b);
    // Allowing touch also drops the held object and takes down its panel.
    menus->AllowTouch();
    EXPECT_FALSE(menus->IsObjSelected());
    EXPECT_FALSE(selectedPanel_->activeSelf());
}

TEST_F(MenuManagerTest, TheScreenListIsCheckedAtCreation) {
    kiln::Log::Capture log(kiln::LogLevel::Error);
    // Five templates give four errors: the main menu served twice is reported once, then the popup
    // without its flag, the root without a screen and the screen without an identity. The capture
    // is opened first because the check runs during creation.
    MakeManager(
        {ScreenTemplate(T::MENU_SCREEN_MAIN), ScreenTemplate(T::MENU_SCREEN_MAIN),
         ScreenTemplate(T::MENU_POPUP_COMING_SOON, false),
         MakeTemplate("NoScreen", R"({"objects": [{"name": "NoScreen"}]})"),
         MakeTemplate("NoIdentity",
                      R"({"objects": [{"name": "X", "components": [{"type": "MenuScreen"}]}]})")});
    EXPECT_TRUE(log.Sink().Contains("MENU_SCREEN_MAIN is served by"));
    EXPECT_TRUE(log.Sink().Contains("MENU_POPUP_COMING_SOON opens over another screen"));
    EXPECT_TRUE(log.Sink().Contains("NoScreen: its root has no screen component"));
    EXPECT_TRUE(log.Sink().Contains("NoIdentity: its screen names no identity"));
    EXPECT_EQ(log.Sink().Count(kiln::LogLevel::Error), 4u);
}

TEST_F(MenuManagerTest, TheTypedGettersAnswerNullWithoutATemplate) {
    MenuManager* menus = MakeManager(DefaultScreens());
    // Null even though creation is requested, since no template serves this identity.
    EXPECT_EQ(menus->GetScreen(T::MENU_SCREEN_NONE, true), nullptr);
    // MenuScreen replaces the getter's default class, which the manager's header only declares;
    // the cast inside needs a complete type.
    EXPECT_EQ(menus->Get_TitleScreen<MenuScreen>(false), nullptr);
    EXPECT_EQ(menus->Get_MissionsMenu<MenuScreen>(), nullptr);
    // Both routes must give the same instance, not a second copy of the screen.
    EXPECT_EQ(menus->Get_SettingsMenu<MenuScreen>(), menus->GetScreen(T::MENU_SETTINGS, true));
}

}  // namespace
}  // namespace nomzo
