#pragma once
// The base of every screen and popup. The menu manager makes one instance per
// identity, activates and deactivates it, and ends a transition when the
// screen raises its page-visible event. Activation starts the show routine:
// the screen stays transparent for three end-of-frame waits (none for the
// title screen), so its layout has settled before it is seen, and then
// becomes opaque and raises the event. A screen may carry a top bar, a
// navigation bar and a missions button, each made from a nested template at
// creation.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/menus/hint_widget.h"
#include "game/menus/menu_screen_type.h"
#include "game/menus/navigation_bar.h"
#include "game/menus/screen_context.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/core/object.h"
#include "kiln/core/routine.h"
#include "kiln/core/signal.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/canvas_group.h"

namespace nomzo {

// Moves an object in front of its siblings (drawn last, hit first).
inline void BringToFront(kiln::GameObject& object) {
    object.SetSiblingIndex(std::numeric_limits<int>::max());
}

// The sorting order of what blocks touch (the loading overlay, the stop-touch
// panels): above anything a screen lifts, hints drawn on top included.
inline constexpr int kTouchBlockSortingOrder = kHintOnTopSortingOrder + 10;
// Gives the object a canvas of its own sorted at kTouchBlockSortingOrder, so
// it draws over and takes the touches of every lifted canvas too.
void SortAboveScreens(kiln::GameObject& object);

class MenuScreen : public ZkBehaviour {
    KILN_COMPONENT(MenuScreen);

public:
    // Editor data ------------------------------------------------------------
    EMenuScreenType m_eType = EMenuScreenType::MENU_SCREEN_NONE;
    // Holders of the optional chrome, made at creation.
    kiln::Handle<PrefabInstance> m_pTopBarContainer;
    kiln::Handle<PrefabInstance> m_pBottomNavigationButtonsContainer;
    kiln::Handle<PrefabInstance> m_pPrefParentMissionsBtn;
    // This screen's buttons of the navigation bar. Records of sprites and
    // bound events cannot be editor fields, so a screen's code fills them
    // before this base class's creation step.
    std::vector<NavigationButtonProperties> m_arrNavigationBtnsProperties;
    // The screen covers part of the display: the screen below counts as
    // visible.
    bool m_bIsPopup = false;
    // A development or test screen standing in for an identity whose own
    // screen exists: the start-up check lets it serve that identity.
    bool standIn_ = false;
    // The hint bubbles this screen can show, one entry per tutorial type,
    // and the holder of the bubble template.
    std::vector<HintWidgetProperties> m_arrHintWidgetsProperties;
    kiln::Handle<PrefabInstance> m_pPrefHint;

    // State ------------------------------------------------------------------
    // The chrome made from the holders (null without a holder).
    kiln::Handle<kiln::GameObject> m_pTopBarInventory;
    kiln::Handle<kiln::GameObject> m_pNavigationBar;
    kiln::Handle<kiln::GameObject> m_pMissionsButton;
    // Screens have no screen animator: cleared at creation.
    kiln::Handle<kiln::Animator> m_ScreenAnimator;
    // The screen's transparency, taken from its object or added to it.
    kiln::Handle<kiln::CanvasGroup> pCanvasGroup;
    // Emitted when the screen has become visible. A screen listening to its
    // own signal releases the connection (both go together); any other
    // listener keeps it for as long as it listens.
    kiln::Signal<> OnPageVisible;
    // Set by a currency popup whose refill succeeded over this screen: the
    // screen repeats its game start once it is visible again. Cleared
    // whenever the screen is deactivated.
    bool m_bPlayOnVisible = false;

    // The world -------------------------------------------------------------
    // The context the menu manager handed this screen (a test hands its own).
    // A screen placed in a scene rather than made by a manager reads the live
    // manager's.
    const ScreenContext& Context() const;
    void SetContext(const ScreenContext* context) { context_ = context; }
    MenuManager* Menus() const { return Context().menus; }
    LoadingManager& Loading() const;
    LogicsManager* Launcher() const { return Context().Launcher(); }
    LevelManager* Level() const { return Context().Level(); }
    MazesManager* Mazes() const { return Context().Mazes(); }
    TournamentManager* Tournaments() const { return Context().Tournaments(); }
    SagaManager* Saga() const { return Context().Saga(); }
    EconomyManager* Economy() const { return Context().Economy(); }
    OffersManager* Offers() const { return Context().Offers(); }
    LeaderboardManager* Leaderboards() const { return Context().Leaderboards(); }
    GameStatsManager* GameStats() const { return Context().GameStats(); }
    // Starts a game of this price from this screen (ScreenContext::StartGame).
    EGameStart StartGame(GamePrice price, std::function<bool()> start) {
        return Context().StartGame(*this, price, std::move(start));
    }

    // Engine calls; subclasses call the base first.
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Tick() override;
    void PreInitAllPrefabInstances() override;

    // Takes `object` (with its TopBarInventory) as this screen's top bar: the
    // bar's end of each change animation reaches the paid start waiting for
    // it, then OnTransactionAnimFinished. Done at creation from the holder.
    void AttachTopBar(kiln::GameObject* object);

    // Ends the menu manager's running transition. Subclasses that override
    // Show call it once the base show routine has finished.
    virtual void FadeIn();
    // An animation-event hook for the screen animator, which screens lack.
    virtual void OnFullAlphaPanelFade();
    // The show routine started at every activation.
    virtual kiln::Routine Show();
    // What the show routine waits for before the screen is seen: three
    // end-of-frame waits.
    virtual kiln::Task<> Wait();
    virtual void OnOut() { OnDismiss(); }
    // The back action: back to the screen below, without fade.
    virtual void OnDismiss();
    // Shows the screen again when back returns to it: an inactive screen is
    // activated (its show routine raises the page-visible event), an active
    // one raises the event at once.
    virtual void RestorePage();
    // The top bar's animation of a change of this currency (an ECurrencyID
    // value) has ended. A paid start waiting for it has already started its
    // game.
    virtual void OnTransactionAnimFinished(int /*eEntity*/) {}
    // The menu button sound.
    virtual void OnButtonClick();
    virtual void RefreshMenu() {}
    // Tutorial hints (hint_host.cpp). One bubble at a time: activating a
    // hint (an ETutorialType value) replaces the bubble; nParam1 is a number
    // its text uses (-1 for none); a custom holder replaces m_pPrefHint.
    void ActivateHint(int eType, bool bShouldDrawHintOnTop = true, int nParam1 = -1,
                      bool isRaycaster = true, PrefabInstance* pCustomPrefParentToUse = nullptr);
    // Hides the bubble and puts the holders and the working settings back.
    virtual void HideAllTutorialHints();
    // Places the active hint again at the end of the frame.
    void ForceUpdateActiveHint();
    HintWidget* GetHintWidget() const { return m_pHint.Get(); }
    // The working settings of a tutorial type (first match), or null.
    HintWidgetProperties* FindHintSettings(int eType);
    void ResetHintPositionAndProperties();

    // Hint state: working copies of the settings, which callers may change.
    std::vector<HintWidgetProperties> m_arrCopyHintWidgetsProperties;
    int m_eActiveHintType = 0;
    kiln::Handle<PrefabInstance> m_pCustomPrefHint;
    kiln::Handle<HintWidget> m_pHint;
    bool m_bShouldDrawHintOnTop = true;
    kiln::Vec2 m_pHintOrigPos{};
    kiln::Vec2 m_pHintOrigSize{};
    kiln::Vec2 m_pCustomHintOrigPos{};
    kiln::Vec2 m_pCustomHintOrigSize{};

    bool IsActive() const;
    const std::vector<NavigationButtonProperties>& GetNavBtnsSettings() const {
        return m_arrNavigationBtnsProperties;
    }

protected:
    // Raises OnPageVisible when it has handlers.
    void RaisePageVisible();

private:
    // The hint steps of creation, activation and the frame step.
    void CreateHintSettings_();
    void RememberCustomHintHolder_();
    void KeepHintPlaced_();
    kiln::Routine UpdateHintRoutine_();
    void PlaceHintHolder_(const HintWidgetProperties& settings, PrefabInstance& holder);
    PrefabInstance* HintHolderInUse_() const;
    // The reference object's world position at the last check.
    kiln::Vec2 hintReferencePos_{};
    const kiln::GameObject* hintReference_ = nullptr;
    const ScreenContext* context_ = nullptr;
};

// The context of the screen that holds `component` (its nearest screen up
// the hierarchy): how a widget on a screen reaches the screen's world.
const ScreenContext& ContextOf(const kiln::Component& component);
// The loading overlay of that screen's context.
LoadingManager& LoadingOf(const kiln::Component& component);

}  // namespace nomzo
