/*
 * Owns the menu screens and moves between them through a queue of transitions, one at a time.
 * SetNextScreen and OnBack block touch and queue a step; Tick starts it, which activates or
 * restores the target screen, and that screen's OnPageVisible signal ends it in OnTransitionEnded,
 * where old screens are hidden and touch is allowed again once the queue is empty. Screens are
 * made from templates when first needed, or all at the start, and kept by identity until they are
 * unloaded. The same Tick also drives the round start, the restore time limit and the loading
 * manager.
 */
#include "game/menus/menu_manager.h"
#include "game/menus/widget_types.h"

#include <algorithm>

#include "game/core/base/logic_event_manager.h"
#include "game/core/base/utils.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_fixture.h"
#include "game/menus/menu_input_controller.h"
#include "kiln/core/engine.h"
#include "kiln/core/service_slot.h"
#include "kiln/core/time.h"
#include "kiln/render/screen.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MenuManager, kiln::Component) {
    KILN_FIELD(m_pTitleScreen);
    KILN_FIELD(m_bLoadAllScreensOnStart);
    KILN_FIELD(m_Canvas);
    KILN_FIELD(m_BgForFade);
    KILN_FIELD(fpsCounter);
    KILN_FIELD(m_pPanelStopTouchObjectSelected);
    KILN_FIELD(m_pPanelStopTouchSimple);
    KILN_FIELD(m_arrMenusToUnload);
    KILN_FIELD(m_arrMenusToUnloadOnDisable);
    KILN_FIELD(m_arrScreenPrefabs);
}

// Must run before the templates are examined: FindTemplateScreen looks component types up by name
// in the registry and skips names it does not find.
void RegisterMenuTypes() {
    kiln::RegisterComponents<MenuScreen, MenuManager, MenuInputController, LoadingWidget,
                             MenuFixtureNavigator>();
    RegisterWidgetTypes();
}

namespace {

// The screen component of a template's root, as the document names it: its
// registered type and the identity it gives (nullopt when it gives none).
struct TemplateScreen {
    const kiln::TypeInfo* type = nullptr;
    // Kept as the raw number, so that CheckScreenList can report a value that is no
    // EMenuScreenType.
    std::optional<int> identity;
    bool isPopup = false;
    bool standIn = false;
};

// Reads the template's document without instantiating it, so a screen can be identified cheaply.
// The root is the first object, and its first component whose registered type derives from
// MenuScreen wins. Malformed entries and unregistered types are skipped, and nullopt means that no
// screen was found.
std::optional<TemplateScreen> FindTemplateScreen(const kiln::Template& tmpl) {
    const kiln::TypeInfo* screenType = kiln::TypeRegistry::Get().Find<MenuScreen>();
    const auto& objects = tmpl.objects();
    if (screenType == nullptr || !objects.is_array() || objects.empty()) return std::nullopt;
    const auto& root = objects[0];
    if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) {
        return std::nullopt;
    }
    for (const auto& c : root["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
        const kiln::TypeInfo* type = kiln::TypeRegistry::Get().Find(c["type"].get<std::string>());
        if (type == nullptr || !type->DerivesFrom(*screenType)) continue;
        TemplateScreen found;
        found.type = type;
        if (c.contains("m_eType") && c["m_eType"].is_number_integer()) {
            found.identity = c["m_eType"].get<int>();
        }
        // A flag that is absent or not a boolean counts as false.
        auto flag = [&c](const char* name) {
            return c.contains(name) && c[name].is_boolean() && c[name].get<bool>();
        };
        found.isPopup = flag("m_bIsPopup");
        found.standIn = flag("standIn_");
        return found;
    }
    return std::nullopt;
}

// A root with a RectTransform marks a UI template; ParentFor uses this to choose between the
// canvas and the manager's own transform.
bool IsUiTemplate(const kiln::Template& tmpl) {
    const auto& objects = tmpl.objects();
    if (!objects.is_array() || objects.empty() || !objects[0].is_object()) return false;
    const auto& root = objects[0];
    return root.contains("transform") && root["transform"].is_object() &&
           root["transform"].value("type", std::string()) == "RectTransform";
}

}  // namespace

// --- Creation and frame ------------------------------------------------------------

void MenuManager::OnCreated() {
    kiln::ClaimInstance(s_instance_, this, kiln::Duplicate::Replace);
    for (kiln::GameObject* panel :
         {m_pPanelStopTouchObjectSelected.Get(), m_pPanelStopTouchSimple.Get()}) {
        // Both panels are optional. They start inactive, since an active one would make
        // MenuInputController ignore the back key.
        if (panel == nullptr) continue;
        SortAboveScreens(*panel);
        panel->SetActive(false);
    }
    kiln::Time::SetTargetFrameRate(60);
    kiln::Time::SetTimeScale(1.0f);
    if (const auto& load = MenuAppPort::Get().loadProgress) load();
    m_bAwaked = true;

    // Errors in the screen list are logged and startup goes on; the faulty templates stay in the
    // list.
    for (const kiln::Error& error : CheckScreenList()) {
        kiln::Log::Error("MenuManager - screen list - {}", error.Describe());
    }
    if (m_bLoadAllScreensOnStart) {
        for (const auto& tmpl : m_arrScreenPrefabs) {
            if (!tmpl) continue;
            const std::optional<TemplateScreen> found = FindTemplateScreen(*tmpl);
            if (!found || !found->identity) continue;
            const auto type = static_cast<EMenuScreenType>(*found->identity);
            // The title screen that is already in the scene is adopted under its identity, so its
            // template does not produce a second copy.
            if (type == EMenuScreenType::MENU_SCREEN_TITLE_SCREEN && m_pTitleScreen) {
                m_pTitleScreen->SetContext(&context_);
                m_arrScreens[type] = m_pTitleScreen;
                continue;
            }
            // When two templates give the same identity, the first one in the list serves it, as
            // it does in GetScreen.
            if (auto it = m_arrScreens.find(type); it != m_arrScreens.end() && it->second) continue;
            if (MenuScreen* screen = Instantiate(*tmpl)) m_arrScreens[screen->m_eType] = screen;
        }
    }
    HideAllScreens(false, true);
    bRestorePressed = false;
    fRestoreLoadingTime = 0.0f;
}

void MenuManager::OnFirstTick() {
    if (kiln::GameObject* counter = fpsCounter.Get()) counter->SetActive(false);
    // Runs its body once. The title screen becomes the bottom of the stack unless something has
    // already been put there.
    if (!m_bFirstInit) return;
    HideAllScreens(false, true);
    if (m_ScreensStack.empty()) m_ScreensStack.push_back(EMenuScreenType::MENU_SCREEN_TITLE_SCREEN);
    if (MenuScreen* title = m_pTitleScreen.Get()) BringToFront(title->gameObject());
    m_bFirstInit = false;
}

void MenuManager::Tick() {
    CheckScreenSize();
    // A new step starts only when none is running, so queued steps run in the order they were
    // requested. Starting it before DestroyScreensToUnload matters: a screen listed for unloading
    // that this step activates is found active there and stays.
    if (!m_NextTrans && !m_MenuScreenTransitionList.empty()) StartNextTransition();
    DestroyScreensToUnload();
    UpdateStartGame();
    UpdateRestoreWait();
    starts_.Tick();
    LoadingManager::Instance().Tick();
}

void MenuManager::OnDestroyed() {
    // The screens may outlive the manager (a scene torn down object by
    // object): the context they were handed goes with it.
    for (auto& [type, screen] : m_arrScreens) {
        if (MenuScreen* alive = screen.Get()) alive->SetContext(nullptr);
    }
    // A newer manager may have taken the slot over already, so it is cleared only if it still
    // points at this one.
    if (s_instance_.Get() == this) s_instance_.Reset();
}

void MenuManager::ResetForTests() {
    s_instance_.Reset();
    bRestorePressed = false;
    fRestoreLoadingTime = 0.0f;
}

void MenuManager::CheckScreenSize() {
    const kiln::Vec2 size{static_cast<float>(kiln::Screen::width()),
                          static_cast<float>(kiln::Screen::height())};
    // The event goes out only when the width or the height differs from the last size seen.
    if (size.x == m_pScreenSize.x && size.y == m_pScreenSize.y) return;
    m_pScreenSize = size;
    LogicEventManager::TriggerEvent(kiln::EnumName(ELogicEventType::SCREEN_SIZE_CHANGED));
}

// --- Screens -------------------------------------------------------------------------

kiln::Transform* MenuManager::ParentFor(const kiln::Template& tmpl) const {
    // UI screens belong under the menu canvas; a screen drawn in the world
    // (the round's texts) would be scaled into canvas units there.
    if (kiln::Canvas* canvas = m_Canvas.Get(); canvas != nullptr && IsUiTemplate(tmpl)) {
        return &canvas->transform();
    }
    return &transform();
}

MenuScreen* MenuManager::Instantiate(const kiln::Template& tmpl) {
    kiln::GameObject* copy = kiln::Instantiate(tmpl, ParentFor(tmpl));
    if (copy == nullptr) return nullptr;
    auto* screen = copy->GetComponent<MenuScreen>();
    // A template whose root has no MenuScreen is of no use here, so the copy is destroyed at once
    // instead of being left in the scene.
    if (screen == nullptr) {
        kiln::Log::Error("MenuManager - the template {} has no screen at its root", tmpl.source());
        kiln::Destroy(copy);
        return nullptr;
    }
    // The screen is handed its context before it is deactivated and returned. Callers get it
    // inactive, and activating it is the job of StartNextTransition or SetScreenVisible.
    screen->SetContext(&context_);
    copy->SetActive(false);
    return screen;
}

// Looks for a live screen in the map first, then the scene's title screen, then a template with
// this identity, and stores what it finds in the map. A map entry whose screen has been destroyed
// counts as missing, so the screen is made anew. With bCreateIfDoesNotExist false no template is
// instantiated, and null means that the screen does not exist at present.
MenuScreen* MenuManager::GetScreen(EMenuScreenType type, bool bCreateIfDoesNotExist) {
    if (type == EMenuScreenType::MENU_SCREEN_NONE) return nullptr;
    if (auto it = m_arrScreens.find(type); it != m_arrScreens.end() && it->second) {
        return it->second.Get();
    }
    if (type == EMenuScreenType::MENU_SCREEN_TITLE_SCREEN && m_pTitleScreen) {
        m_pTitleScreen->SetContext(&context_);
        m_arrScreens[type] = m_pTitleScreen;
        return m_pTitleScreen.Get();
    }
    if (!bCreateIfDoesNotExist) return nullptr;
    for (const auto& tmpl : m_arrScreenPrefabs) {
        if (!tmpl) continue;
        const std::optional<TemplateScreen> found = FindTemplateScreen(*tmpl);
        if (!found || found->identity != static_cast<int>(type)) continue;
        MenuScreen* screen = Instantiate(*tmpl);
        if (screen == nullptr) return nullptr;
        m_arrScreens[type] = screen;
        return screen;
    }
    return nullptr;
}

EMenuScreenType MenuManager::GetCurrentScreenType() const {
    return m_ScreensStack.empty() ? EMenuScreenType::MENU_SCREEN_NONE : m_ScreensStack.back();
}

EMenuScreenType MenuManager::GetPreviousScreenType() const {
    return m_ScreensStack.size() < 2 ? EMenuScreenType::MENU_SCREEN_NONE
                                     : m_ScreensStack[m_ScreensStack.size() - 2];
}

bool MenuManager::IsScreenInStackAndVisible(EMenuScreenType type) {
    // Walks down from the top of the stack and passes through popups only, because any other
    // screen covers what lies beneath it. With a popup on top of MENU_SCREEN_SAGA, asking for the
    // saga screen passes the popup and returns whether the saga screen is active; with an ordinary
    // screen on top it returns false.
    for (auto it = m_ScreensStack.rbegin(); it != m_ScreensStack.rend(); ++it) {
        MenuScreen* screen = GetScreen(*it, false);
        if (*it == type) return screen != nullptr && screen->IsActive();
        if (screen == nullptr || !screen->m_bIsPopup) return false;
    }
    return false;
}

void MenuManager::SetScreenVisible(EMenuScreenType type, bool visible) {
    if (MenuScreen* screen = GetScreen(type, true)) screen->gameObject().SetActive(visible);
}

// Works at once and outside the transition queue: the screen is hidden and one entry is erased,
// but the screen below is not restored and no step is started.
void MenuManager::RemoveScreenFromStack(EMenuScreenType type) {
    SetScreenVisible(type, false);
    if (auto it = std::find(m_ScreensStack.begin(), m_ScreensStack.end(), type);
        it != m_ScreensStack.end()) {
        m_ScreensStack.erase(it);
    }
}

void MenuManager::HideAllScreens(bool bKeepCurrent, bool keepTitleScreen) {
    // A copy: deactivation calls back into AddToDestroy, never into the map.
    const auto screens = m_arrScreens;
    for (const auto& [type, handle] : screens) {
        MenuScreen* screen = handle.Get();
        if (screen == nullptr) continue;
        // Spares the target of the running forward step. OnTransitionEnded relies on this, so it
        // must call here while m_NextTrans is still set.
        if (bKeepCurrent && m_NextTrans && !m_NextTrans->m_bBack &&
            type == m_NextTrans->m_eScreen) {
            continue;
        }
        if (keepTitleScreen && type == EMenuScreenType::MENU_SCREEN_TITLE_SCREEN) continue;
        screen->gameObject().SetActive(false);
    }
}

float MenuManager::GetCanvasScaleFactor() const {
    const kiln::Canvas* canvas = m_Canvas.Get();
    // Without a canvas the factor is 1, so sizes multiplied or divided by it stay unchanged.
    return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

// --- Unloading -------------------------------------------------------------------------

void MenuManager::AddToDestroy(EMenuScreenType type) {
    // When all screens are loaded at the start they are meant to stay, so only those in
    // m_arrMenusToUnloadOnDisable are listed. Otherwise any type passed in is listed, once. The
    // destruction itself waits for DestroyScreensToUnload in the next Tick that reaches it.
    const bool onDisable =
        std::find(m_arrMenusToUnloadOnDisable.begin(), m_arrMenusToUnloadOnDisable.end(), type) !=
        m_arrMenusToUnloadOnDisable.end();
    if (!onDisable && m_bLoadAllScreensOnStart) return;
    if (std::find(m_ToDestroyScreensStack.begin(), m_ToDestroyScreensStack.end(), type) ==
        m_ToDestroyScreensStack.end()) {
        m_ToDestroyScreensStack.push_back(type);
    }
}

void MenuManager::OnScreenHidden(EMenuScreenType type) {
    // A step ends when its screen reports that it is visible. If that screen is hidden first, the
    // report may never come, and a step left running would hold back the queue and keep touch
    // blocked, so the step is ended here. The stack is not changed.
    if (!m_NextTrans || type != awaitedScreen_) return;
    kiln::Log::Warning("MenuManager - {} was hidden before it became visible - the step ends",
                       type);
    m_NextTrans.reset();
    awaitedScreen_ = EMenuScreenType::MENU_SCREEN_NONE;
    if (m_MenuScreenTransitionList.empty()) AllowTouch();
}

void MenuManager::DestroyScreensToUnload() {
    if (m_ToDestroyScreensStack.empty()) return;
    int destroyed = 0;
    for (EMenuScreenType type : m_ToDestroyScreensStack) {
        auto it = m_arrScreens.find(type);
        // A type with no entry in the map was never made or is already gone.
        if (it == m_arrScreens.end()) continue;
        MenuScreen* screen = it->second.Get();
        // Shown again since it was listed, or the scene's own title screen:
        // the screen stays.
        if (screen != nullptr && (screen->IsActive() || screen == m_pTitleScreen.Get())) continue;
        // The entry goes before the object, so a later GetScreen makes a fresh copy from the
        // template. An entry whose screen is already dead is removed too, but does not count as
        // destroyed.
        m_arrScreens.erase(it);
        if (screen != nullptr) {
            kiln::Destroy(&screen->gameObject());
            ++destroyed;
        }
    }
    // The asset sweep runs once for the whole batch, and only if a screen was really destroyed.
    if (destroyed > 0) Utils::UnloadUnusedAssets();
    m_ToDestroyScreensStack.clear();
}

// --- Navigation --------------------------------------------------------------------

void MenuManager::SetNextScreen(EMenuScreenType type, bool keepScreensStack, bool hidePrevScreen,
                                EMenuScreenType backTarget) {
    // Touch is blocked from the request on, not from the start of the step, so nothing can be
    // pressed in between. The request itself only joins the queue, and the stack stays as it is
    // until the step has run.
    StopTouch();
    MenuScreenTransition t;
    t.m_eScreen = type;
    t.m_bKeepStack = keepScreensStack;
    t.m_bHidePrev = hidePrevScreen;
    t.m_bBack = false;
    t.m_bWithoutFade = type == EMenuScreenType::MENU_SCREEN_TITLE_SCREEN;
    t.m_bBackTarget = BackTargetFor(type, keepScreensStack, backTarget);
    m_MenuScreenTransitionList.push_back(t);
}

void MenuManager::OnBack(bool withoutFade) {
    // A back request depends on what is on the stack now, so unlike SetNextScreen it is refused
    // while a step is running.
    if (m_NextTrans) {
        kiln::Log::Error(" MenuManager - ERROR - ONBACK - a transition is already in progress");
        return;
    }
    StopTouch();
    MenuScreenTransition t;
    // For a back step m_eScreen is the screen being left, not the one being shown.
    // OnTransitionEnded hides it once the screen below is visible.
    t.m_eScreen = GetCurrentScreenType();
    t.m_bKeepStack = true;
    t.m_bHidePrev = false;
    t.m_bBack = true;
    t.m_bWithoutFade = withoutFade;
    t.m_bBackTarget = GetPreviousScreenType();
    m_MenuScreenTransitionList.push_back(t);
}

void MenuManager::GoToIntroScreen(int worldIndex, int sagaMazeIndex,
                                  EMenuScreenType eFromMenuScreenType) {
    // The game to play is prepared for any source screen, before the transition is queued, even
    // for sources that open no intro below.
    if (const auto& prepare = MenuGameplayPort::Get().setSagaGameToPlay) {
        prepare(eFromMenuScreenType, worldIndex, sagaMazeIndex);
    }
    switch (eFromMenuScreenType) {
        case EMenuScreenType::MENU_SCREEN_SAGA_MAZE_PAUSE:
        case EMenuScreenType::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS:
        case EMenuScreenType::MENU_SCREEN_SAGA_MAZE_LOSE_RESULTS:
            // From a pause or results screen the intro replaces the stack, so back does not return
            // to the finished or paused round. From the saga screen it is pushed, and back returns
            // there.
            SetNextScreen(EMenuScreenType::MENU_SCREEN_SAGA_MAZE_INTRO, false, false);
            break;
        case EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS:
        case EMenuScreenType::MENU_SCREEN_CLASSIC_PAUSE:
            SetNextScreen(EMenuScreenType::MENU_SCREEN_CLASSIC_INTRO, false, false);
            break;
        case EMenuScreenType::MENU_SCREEN_SAGA:
            SetNextScreen(EMenuScreenType::MENU_SCREEN_SAGA_MAZE_INTRO, true, true);
            break;
        default:
            break;
    }
}

void MenuManager::SubscribeEndOfTransition(MenuScreen& screen) {
    const EMenuScreenType type = screen.m_eType;
    // Keeps one connection per identity. Without the disconnect, each visit to a screen would add
    // another handler to the same signal.
    if (auto it = subscriptions_.find(type); it != subscriptions_.end()) {
        it->second.Disconnect();
    }
    // Captures the identity by value and not the screen, which may have been unloaded and made
    // anew by the time the signal comes.
    subscriptions_[type] = screen.OnPageVisible.Connect([this, type] { OnTransitionEnded(type); });
}

// Ends a step that no screen can serve. Without this m_NextTrans would stay set and Tick would
// start no further step. Touch stays blocked while other steps are queued.
void MenuManager::DropRunningTransition() {
    if (m_NextTrans) {
        kiln::Log::Error("MenuManager - ERROR - no screen serves {} - the step is dropped",
                         m_NextTrans->m_bBack ? GetCurrentScreenType() : m_NextTrans->m_eScreen);
    }
    m_NextTrans.reset();
    awaitedScreen_ = EMenuScreenType::MENU_SCREEN_NONE;
    if (m_MenuScreenTransitionList.empty()) AllowTouch();
}

void MenuManager::StartNextTransition() {
    if (m_MenuScreenTransitionList.empty()) return;
    StopTouch();
    m_NextTrans = m_MenuScreenTransitionList.front();
    m_MenuScreenTransitionList.pop_front();
    // A copy, because activating or restoring the screen may end the step within the call, and
    // that resets m_NextTrans.
    const MenuScreenTransition t = *m_NextTrans;

    if (t.m_bBack) {
        if (m_ScreensStack.size() < 2) {
            // The mazes browser is the root screen: back from the last screen
            // lands there.
            m_NextTrans.reset();
            if (m_MenuScreenTransitionList.empty()) AllowTouch();
            // Queued as an ordinary step for a later Tick, which also blocks touch again. If the
            // mazes screen is itself the last one on the stack, that step is dropped as a repeat
            // and the screen stays.
            SetNextScreen(EMenuScreenType::MENU_SCREEN_MAZES, false, true);
            return;
        }
        const EMenuScreenType left = m_ScreensStack.back();
        // A back step changes the stack at its start, while a forward step changes it in
        // OnTransitionEnded. From here on the current screen type is the one being returned to.
        m_ScreensStack.pop_back();
        MenuScreen* below = GetScreen(m_ScreensStack.back(), true);
        if (below == nullptr) {
            // Nothing could ever end the step: the screen left stays.
            m_ScreensStack.push_back(left);
            // Recast as a forward step just for the log in DropRunningTransition. With a stack of
            // saga and store, the store entry is back on top, so the previous type is the saga
            // screen, which is the one that could not be made.
            m_NextTrans->m_bBack = false;
            m_NextTrans->m_eScreen = GetPreviousScreenType();
            DropRunningTransition();
            return;
        }
        // The awaited identity and the subscription must be in place before RestorePage, since the
        // page may report that it is visible within that call.
        awaitedScreen_ = below->m_eType;
        SubscribeEndOfTransition(*below);
        below->RestorePage();
    } else {
        // Compared when the step starts, not when it was requested. If the same screen is
        // requested twice in a row, the first request opens it and the second is dropped here.
        if (!m_ScreensStack.empty() && m_ScreensStack.back() == t.m_eScreen) {
            kiln::Log::Error(
                "MenuManager - ERROR - Next screen same as current - will not set next screen - "
                "{}",
                t.m_eScreen);
            m_NextTrans.reset();
            if (m_MenuScreenTransitionList.empty()) AllowTouch();
            return;
        }
        for (EMenuScreenType stacked : m_ScreensStack) {
            if (MenuScreen* screen = GetScreen(stacked, false)) screen->HideAllTutorialHints();
        }
        MenuScreen* target = GetScreen(t.m_eScreen, true);
        if (target == nullptr) {
            DropRunningTransition();
            return;
        }
        // Activation runs the screen's own code, which may destroy it, so the pointer is read
        // again through the handle before it is used.
        kiln::Handle<MenuScreen> targetHandle(target);
        awaitedScreen_ = t.m_eScreen;
        SubscribeEndOfTransition(*target);
        if (!target->IsActive()) {
            target->gameObject().SetActive(true);
        } else {
            // An active screen gets no activation that would report it visible, so the signal is
            // sent by hand. The step then ends inside this call.
            target->OnPageVisible.Emit();
        }
        if (MenuScreen* shown = targetHandle.Get()) BringToFront(shown->gameObject());
        // The target has just been raised above the stop-touch panel, so a panel that is still
        // active is raised again. If the step has already ended and touch was allowed, the panel
        // is inactive and stays so.
        if (IsSimplePanelActive()) StopTouch();
        // The screens in m_arrMenusToUnload replace one another: opening one lists all the others
        // for unloading. With A, B and C in the list, opening B lists A and C.
        // DestroyScreensToUnload spares those that are still active.
        if (std::find(m_arrMenusToUnload.begin(), m_arrMenusToUnload.end(), t.m_eScreen) !=
            m_arrMenusToUnload.end()) {
            for (EMenuScreenType other : m_arrMenusToUnload) {
                if (other != t.m_eScreen &&
                    std::find(m_ToDestroyScreensStack.begin(), m_ToDestroyScreensStack.end(),
                              other) == m_ToDestroyScreensStack.end()) {
                    m_ToDestroyScreensStack.push_back(other);
                }
            }
        }
    }
    // The counter is raised last so that it stays above the screen and the panel.
    if (kiln::GameObject* counter = fpsCounter.Get()) BringToFront(*counter);
}

void MenuManager::OnTransitionEnded(EMenuScreenType type) {
    // A screen shown outside a step, or one the step does not wait for, ends
    // nothing.
    if (!m_NextTrans || type != awaitedScreen_) return;
    // Hiding screens below can call back into the manager, so the step is read from a copy.
    const MenuScreenTransition t = *m_NextTrans;
    if (t.m_bBack) {
        // The stack was already popped, so the current type is the screen returned to. It must not
        // be hidden if it has the same identity as the one left.
        if (t.m_eScreen != GetCurrentScreenType()) {
            if (MenuScreen* left = GetScreen(t.m_eScreen, false))
                left->gameObject().SetActive(false);
        }
    } else {
        // A step that does not keep the stack hides every screen but its target and starts the
        // stack anew. With a back target of MENU_SCREEN_MAZES, opening MENU_SCREEN_INGAME leaves
        // mazes and then ingame on the stack; with MENU_SCREEN_NONE it leaves ingame alone.
        if (!t.m_bKeepStack) {
            HideAllScreens(true, false);
            m_ScreensStack.clear();
            if (t.m_bBackTarget != EMenuScreenType::MENU_SCREEN_NONE) {
                m_ScreensStack.push_back(t.m_bBackTarget);
            }
        }
        if (t.m_bHidePrev) {
            // Hidden screens keep their place in the stack, so a back step can restore them. The
            // loop runs over a copy, since deactivation runs screen code that could change the
            // stack, and it skips the target, which may also be stacked further down.
            for (EMenuScreenType stacked : std::vector<EMenuScreenType>(m_ScreensStack)) {
                if (stacked == t.m_eScreen) continue;
                if (MenuScreen* screen = GetScreen(stacked, false)) {
                    screen->gameObject().SetActive(false);
                }
            }
        }
        m_ScreensStack.push_back(t.m_eScreen);
    }
    // Cleared only now, after HideAllScreens has used the running step to spare the target.
    m_NextTrans.reset();
    awaitedScreen_ = EMenuScreenType::MENU_SCREEN_NONE;
    if (m_MenuScreenTransitionList.empty()) AllowTouch();
}

// --- Round start ---------------------------------------------------------------------

void MenuManager::SetShouldStartGameplay(int gt, int gi) {
    // Only records the request; UpdateStartGame carries it out over the following frames. Calling
    // it again before the round opens replaces the type and the id.
    m_eStartGameState = EStartGameState::SHOULD_START_GAME;
    gameType = gt;
    gameID = gi;
}

void MenuManager::UnsetShouldStartGameplay() {
    m_eStartGameState = EStartGameState::NONE;
    gameType = 0;
    gameID = -1;
}

void MenuManager::UpdateStartGame() {
    switch (m_eStartGameState) {
        case EStartGameState::SHOULD_START_GAME:
            // The first frame blocks touch and moves on; the readiness of the managers is polled
            // from the next frame.
            StopTouch();
            m_eStartGameState = EStartGameState::WAIT_LOGICS;
            break;
        case EStartGameState::WAIT_LOGICS: {
            const auto& ready = MenuGameplayPort::Get().areManagersInitialized;
            if (ready && ready()) {
                // Cleared before the screen is requested, so the round is opened once. This also
                // resets gameType and gameID, which therefore hold the request only while it is
                // pending. The ingame screen replaces the whole stack.
                UnsetShouldStartGameplay();
                SetNextScreen(EMenuScreenType::MENU_SCREEN_INGAME, false, false);
            }
            break;
        }
        default:
            break;
    }
}

// --- Application -------------------------------------------------------------------

void MenuManager::OnAppPaused(bool pause) {
    // Pauses that arrive before OnCreated has finished its setup are ignored.
    if (m_bAwaked) ApplyPause(pause);
}

void MenuManager::OnAppFocusChanged(bool hasFocus) {
    // Recorded even before the manager is set up, because UpdateRestoreWait reads it to stop
    // counting while the app is out of focus.
    hasFocus_ = hasFocus;
    if (m_bAwaked) ApplyPause(!hasFocus);
}

void MenuManager::OnAppQuitting() {
    if (m_bAwaked) ApplyPause(true);
}

void MenuManager::ApplyPause(bool pause) {
    // Both pause and resume are passed on to the game, but only a pause saves. The save comes
    // second, so changes made by the pause can be part of it.
    if (const auto& forward = MenuGameplayPort::Get().applyPause) forward(pause);
    if (!pause) return;
    if (const auto& save = MenuAppPort::Get().saveAll) save();
}

void MenuManager::SetRestoreCommand() {
    bRestorePressed = true;
    // A repeated press starts the time limit again from zero.
    fRestoreLoadingTime = 0.0f;
}

// Ends the wait from either side: ShowPurchasePopup calls it when the store answers, and
// UpdateRestoreWait when the limit passes. It also takes away the loading reason that belongs to
// the wait.
void MenuManager::ResetRestoreCommand() {
    bRestorePressed = false;
    fRestoreLoadingTime = 0.0f;
    LoadingManager::Instance().RemoveLoading(ELoadingObjType::WAITING_FOR_IAP_LIBRARY_CALLBACK);
}

void MenuManager::UpdateRestoreWait() {
    // The frame's own length, unclamped: a long stall (the store's own UI,
    // the app in the background) is not counted.
    const double now = kiln::Time::realtimeSinceStartup();
    // A negative lastRealtime_ means that there is no earlier sample, so the first frame counts as
    // zero.
    const double frame = lastRealtime_ < 0.0 ? 0.0 : now - lastRealtime_;
    // Updated before the early returns, so time spent without focus or on other screens does not
    // come back as one long frame.
    lastRealtime_ = now;
    if (!bRestorePressed || !hasFocus_) return;
    // The count stands still, without being reset, while another screen is on top of the stack,
    // including a popup.
    const EMenuScreenType current = GetCurrentScreenType();
    if (current != EMenuScreenType::MENU_SCREEN_STORE &&
        current != EMenuScreenType::MENU_SETTINGS) {
        return;
    }
    // A frame of one second or more is left out whole, not cut down: 0.02 seconds adds 0.02, a
    // stall of 5 seconds adds nothing.
    if (frame < 1.0) fRestoreLoadingTime += static_cast<float>(frame);
    if (fRestoreLoadingTime > kRestoreTimeLimit) {
        // The wait ends here whatever the popup does, so it opens once.
        ResetRestoreCommand();
        MenuCustomPopupsBuilder::ShowPurchasePopup(kRestoreTimeoutErrorCode, false);
    }
}

// --- Touch -------------------------------------------------------------------------------

bool MenuManager::IsPanelActive(const kiln::Handle<kiln::GameObject>& panel) const {
    const kiln::GameObject* object = panel.Get();
    return object != nullptr && object->activeSelf();
}

bool MenuManager::IsSimplePanelActive() const {
    return IsPanelActive(m_pPanelStopTouchSimple);
}

bool MenuManager::IsObjectSelectedPanelActive() const {
    return IsPanelActive(m_pPanelStopTouchObjectSelected);
}

// May be called repeatedly. Each call raises the panel again, which is needed after another object
// has been brought to the front.
void MenuManager::StopTouch() {
    kiln::GameObject* panel = m_pPanelStopTouchSimple.Get();
    if (panel == nullptr) return;
    panel->SetActive(true);
    BringToFront(*panel);
}

void MenuManager::AllowTouch() {
    // Allowing touch also drops the selected object, so both panels are inactive afterwards.
    UnselectObj();
    if (kiln::GameObject* panel = m_pPanelStopTouchSimple.Get()) panel->SetActive(false);
}

void MenuManager::SelectObj(kiln::GameObject* obj) {
    // The first selection holds until UnselectObj; later ones are ignored until then.
    if (IsObjSelected()) return;
    if (kiln::GameObject* panel = m_pPanelStopTouchObjectSelected.Get()) {
        panel->SetActive(true);
        BringToFront(*panel);
    }
    m_pObjSelected = obj;
}

void MenuManager::UnselectObj() {
    if (kiln::GameObject* panel = m_pPanelStopTouchObjectSelected.Get()) panel->SetActive(false);
    m_pObjSelected.Reset();
}

// --- Checks and state ------------------------------------------------------------------

std::vector<kiln::Error> MenuManager::CheckScreenList() const {
    std::vector<kiln::Error> errors;
    // Remembers which template first gave each identity, so a duplicate is reported with the
    // source that already serves it.
    std::map<int, std::string> seen;
    for (const auto& tmpl : m_arrScreenPrefabs) {
        if (!tmpl) continue;
        const std::string where = tmpl->source();
        const std::optional<TemplateScreen> found = FindTemplateScreen(*tmpl);
        if (!found) {
            errors.push_back({where, "its root has no screen component"});
            continue;
        }
        if (!found->identity) {
            errors.push_back({where, "its screen names no identity (m_eType)"});
            continue;
        }
        const int value = *found->identity;
        // The raw number is checked before it is used as an enum value; MENU_SCREEN_NONE means no
        // screen, so no template may claim it.
        if (!kiln::EnumContains<EMenuScreenType>(value) ||
            value == static_cast<int>(EMenuScreenType::MENU_SCREEN_NONE)) {
            errors.push_back(
                {where, "m_eType " + std::to_string(value) + " is no screen identity"});
            continue;
        }
        if (auto [it, inserted] = seen.emplace(value, where); !inserted) {
            errors.push_back(
                {where, std::string(kiln::EnumName(static_cast<EMenuScreenType>(value))) +
                            " is served by " + it->second + " already"});
            continue;
        }
        const MenuScreenIdentity* identity =
            FindMenuScreenIdentity(static_cast<EMenuScreenType>(value));
        if (identity == nullptr) continue;
        // Only a serving class that exists can be checked; a stand-in serves
        // an identity whose own screen is still to come.
        bool classKnown = false;
        bool classFits = false;
        for (std::string_view name : {identity->className, identity->otherClassName}) {
            if (name.empty()) continue;
            if (const kiln::TypeInfo* serving = kiln::TypeRegistry::Get().Find(name)) {
                classKnown = true;
                classFits = classFits || found->type->DerivesFrom(*serving);
            }
        }
        if (classKnown && !classFits && !found->standIn) {
            errors.push_back({where, found->type->name() + " cannot serve " +
                                         std::string(kiln::EnumName(identity->type)) +
                                         " (served by " + std::string(identity->className) + ")"});
        }
        // IsScreenInStackAndVisible looks through popups only, so an unmarked screen opened over
        // another would make the one below count as not visible.
        if (identity->opened == EMenuStackMode::OVER && !found->isPopup) {
            errors.push_back({where, std::string(kiln::EnumName(identity->type)) +
                                         " opens over another screen but is not marked a popup"});
        }
    }
    return errors;
}

void MenuManager::DumpState(nlohmann::json& state) const {
    nlohmann::json stack = nlohmann::json::array();
    for (EMenuScreenType t : m_ScreensStack) stack.push_back(kiln::EnumName(t));
    state["screenStack"] = stack;
    state["currentScreen"] = kiln::EnumName(GetCurrentScreenType());
    state["transitionInProgress"] = IsPageTransitionInProgress();
    state["queuedTransitions"] = m_MenuScreenTransitionList.size();
    state["startGameState"] = kiln::EnumName(m_eStartGameState);
    state["touchBlocked"] = IsSimplePanelActive();
    state["objSelected"] = IsObjSelected();
    nlohmann::json visible = nlohmann::json::array();
    for (const auto& [type, handle] : m_arrScreens) {
        // Taken from the screens themselves and not from the stack, so a screen that is active
        // without being stacked shows up here as well.
        if (const MenuScreen* screen = handle.Get(); screen != nullptr && screen->IsActive()) {
            visible.push_back(kiln::EnumName(type));
        }
    }
    state["activeScreens"] = visible;
    nlohmann::json loading = nlohmann::json::array();
    for (ELoadingObjType r : LoadingManager::Instance().reasons()) {
        loading.push_back(kiln::EnumName(r));
    }
    state["loadingReasons"] = loading;
}

}  // namespace nomzo
