/*
 * Runs a screen from creation to hiding. Creation ensures a canvas group and binds the top and
 * navigation bars, activation turns the screen transparent and starts the show routine, and that
 * routine makes it opaque, starts the navigation intro and emits the page-visible signal.
 * Deactivation hides the hints and reports to the menu manager. Managers are reached through a
 * context that falls back from the screen's own to the live manager's, then to one holding just
 * the loading manager, so callers always get a reference.
 */
#include "game/menus/menu_screen.h"

#include <algorithm>

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/top_bar_inventory.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

void SortAboveScreens(kiln::GameObject& object) {
    // Only a UI object inside a canvas: elsewhere a canvas would be a root.
    if (dynamic_cast<kiln::RectTransform*>(&object.transform()) == nullptr) return;
    // A canvas already on the object is reused, so a second call changes nothing.
    kiln::Canvas* canvas = object.GetComponent<kiln::Canvas>();
    if (canvas == nullptr) canvas = object.AddComponent<kiln::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kTouchBlockSortingOrder;
}

// --- MenuScreen ------------------------------------------------------------------

KILN_REGISTER_COMPONENT(MenuScreen, ZkBehaviour) {
    KILN_FIELD(m_eType);
    KILN_FIELD(m_pTopBarContainer);
    KILN_FIELD(m_pBottomNavigationButtonsContainer);
    KILN_FIELD(m_pPrefParentMissionsBtn);
    KILN_FIELD(m_bIsPopup);
    KILN_FIELD(standIn_);
    KILN_FIELD(m_arrHintWidgetsProperties);
    KILN_FIELD(m_pPrefHint);
    KILN_METHOD(OnOut);
    KILN_METHOD(OnDismiss);
    KILN_METHOD(OnButtonClick);
    KILN_METHOD(OnFullAlphaPanelFade);
}

void MenuScreen::PreInitAllPrefabInstances() {
    ZkBehaviour::PreInitAllPrefabInstances();
    PreInitPrefabInstance(m_pPrefParentMissionsBtn.Get(), m_pMissionsButton);
}

void MenuScreen::OnCreated() {
    ZkBehaviour::OnCreated();
    CreateHintSettings_();
    pCanvasGroup = gameObject().GetComponent<kiln::CanvasGroup>();
    if (!pCanvasGroup) pCanvasGroup = gameObject().AddComponent<kiln::CanvasGroup>();
    m_ScreenAnimator.Reset();
    if (PrefabInstance* holder = m_pTopBarContainer.Get()) AttachTopBar(holder->GetObject(false));
    if (PrefabInstance* holder = m_pBottomNavigationButtonsContainer.Get()) {
        m_pNavigationBar = holder->GetObject(false);
        if (auto* bar =
                m_pNavigationBar ? m_pNavigationBar->GetComponent<NavigationBar>() : nullptr) {
            bar->Init(&m_arrNavigationBtnsProperties);
        }
    }
}

// The object is stored even when it is null or lacks a TopBarInventory; in both cases no callback
// is installed and currency changes do not reach the screen.
void MenuScreen::AttachTopBar(kiln::GameObject* object) {
    m_pTopBarInventory = object;
    auto* bar = object != nullptr ? object->GetComponent<TopBarInventory>() : nullptr;
    if (bar == nullptr) return;
    bar->Init(m_eType);
    // The callback holds a handle instead of this, so a bar animation that ends after the screen
    // is gone finds null and returns.
    kiln::Handle<MenuScreen> self(this);
    bar->SetOnChangedCallback([self](int currency) {
        MenuScreen* screen = self.Get();
        if (screen == nullptr) return;
        // A paid start waiting for this spend starts its game first.
        if (GameStartKeeper* starts = screen->Context().starts) {
            starts->OnSpendShown(*screen, currency);
        }
        // OnSpendShown runs other code with this screen, so the handle is read again: the pointer
        // taken before that call may no longer be valid.
        if ((screen = self.Get()) != nullptr) screen->OnTransactionAnimFinished(currency);
    });
}

void MenuScreen::OnActivated() {
    ZkBehaviour::OnActivated();
    RememberCustomHintHolder_();
    // This must come before the routine starts. The title screen has no wait, so its Show finishes
    // inside StartRoutine, and clearing alpha afterwards would leave it invisible.
    if (kiln::CanvasGroup* group = pCanvasGroup.Get()) group->alpha = 0.0f;
    StartRoutine(Show(), "MenuScreen.Show");
}

void MenuScreen::OnDeactivated() {
    HideAllTutorialHints();
    if (MenuManager* menus = Menus()) {
        menus->OnScreenHidden(m_eType);
        menus->AddToDestroy(m_eType);
    }
    // A replay request belongs to one showing; left set, it would still be pending at the next
    // activation.
    m_bPlayOnVisible = false;
}

void MenuScreen::Tick() {
    KeepHintPlaced_();
    if (m_pMissionsButton.Get() != nullptr) {
        // The hook is optional: an empty one is skipped, a set one is called on every Tick while
        // the button exists.
        if (const auto& open = MenuAppPort::Get().tryAutoOpenMissions) open();
    }
}

kiln::Routine MenuScreen::Show() {
    if (m_eType != EMenuScreenType::MENU_SCREEN_TITLE_SCREEN) co_await Wait();
    // The handles are read after the wait, so a group or bar that went away during those frames is
    // skipped. The event comes last, so its listeners find the screen already opaque.
    if (kiln::CanvasGroup* group = pCanvasGroup.Get()) group->alpha = 1.0f;
    if (kiln::GameObject* nav = m_pNavigationBar.Get(); nav != nullptr && nav->activeSelf()) {
        if (auto* bar = nav->GetComponent<NavigationBar>()) bar->StartIntroAnims();
    }
    RaisePageVisible();
}

kiln::Task<> MenuScreen::Wait() {
    for (int i = 0; i < 3; ++i) co_await kiln::EndOfFrame();
}

void MenuScreen::FadeIn() {
    if (MenuManager* menus = Menus()) menus->ClearRunningTransition();
}

void MenuScreen::OnFullAlphaPanelFade() {
    // Screens carry no screen animator (m_ScreenAnimator stays empty), so
    // there is nothing to fire.
}

void MenuScreen::OnDismiss() {
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

void MenuScreen::RestorePage() {
    if (!gameObject().activeInHierarchy()) {
        // Activation starts Show, which emits the event itself; emitting here as well would notify
        // listeners twice for one return.
        gameObject().SetActive(true);
    } else {
        RaisePageVisible();
    }
}

void MenuScreen::OnButtonClick() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnButtonPress();
    }
}

const ScreenContext& MenuScreen::Context() const {
    if (context_ != nullptr) return *context_;
    if (MenuManager* menus = MenuManager::Instance()) return menus->Context();
    // Built once on first use and kept for the rest of the program, so the returned reference
    // stays valid. Menus() is null here, which is why callers test it.
    static const ScreenContext kNone{nullptr, &LoadingManager::Instance(), nullptr, nullptr};
    return kNone;
}

LoadingManager& MenuScreen::Loading() const {
    LoadingManager* loading = Context().loading;
    // A context may carry a null loading entry, so the shared instance stands in and a reference
    // can be returned.
    return loading != nullptr ? *loading : LoadingManager::Instance();
}

const ScreenContext& ContextOf(const kiln::Component& component) {
    // The nearest screen decides, with its own fallbacks; the manager is asked directly just for a
    // component outside any screen.
    if (const auto* screen = component.gameObject().GetComponentInParent<MenuScreen>()) {
        return screen->Context();
    }
    if (MenuManager* menus = MenuManager::Instance()) return menus->Context();
    static const ScreenContext kNone{nullptr, &LoadingManager::Instance(), nullptr, nullptr};
    return kNone;
}

LoadingManager& LoadingOf(const kiln::Component& component) {
    LoadingManager* loading = ContextOf(component).loading;
    return loading != nullptr ? *loading : LoadingManager::Instance();
}

bool MenuScreen::IsActive() const {
    return gameObject().activeInHierarchy() && enabled();
}

void MenuScreen::RaisePageVisible() {
    OnPageVisible.Emit();
}

}  // namespace nomzo
