#pragma once
// The menu manager of the main scene: one live instance per screen identity,
// the stack of identities the player has navigated through, and a queue of
// screen transitions that it runs one at a time. It also runs the start-of-
// round handshake: it waits until the live round object reports its managers
// initialised and then shows the in-game screen on a fresh stack.
//
// The round sits above the menus, so it installs what the handshake and the
// pause forwarding need to know of it (MenuGameplayPort).
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "game/menus/menu_screen.h"
#include "game/menus/menu_screen_type.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/asset.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

// What the menus ask of the live round; the round installs it.
struct MenuGameplayPort {
    // The live round object's managers are initialised (false without one).
    std::function<bool()> areManagersInitialized;
    // Forwards an application pause or resume to the live round object.
    std::function<void(bool)> applyPause;

    static MenuGameplayPort& Current() {
        static MenuGameplayPort port;
        return port;
    }
};

class MenuManager : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(MenuManager);

public:
    KILN_NESTED_ENUM(EStartGameplayState, int, NONE = 0, SHOULD_START_GAME = 1,
                     WAIT_FOR_MANAGERS = 2);

    // Editor data: the screen templates; each root holds a MenuScreen whose
    // m_eType is the identity it serves.
    std::vector<kiln::AssetRef<kiln::Template>> m_arrScreenTemplates;
    // Load every screen at start rather than on first use.
    bool m_bLoadAllScreensAtStart = false;

    // The menu manager of the main scene; null while none exists.
    static MenuManager* Instance() { return s_instance_.Get(); }

    EMenuScreenType GetCurrentScreenType() const;
    // The live screen of that type; created from its template when asked and
    // possible. Null when there is none.
    MenuScreen* GetScreen(EMenuScreenType type, bool bCreateIfDoesNotExist);
    template <typename T>
    T* GetScreenAs(EMenuScreenType type, bool bCreateIfDoesNotExist = true) {
        return dynamic_cast<T*>(GetScreen(type, bCreateIfDoesNotExist));
    }

    void SetNextScreen(EMenuScreenType type, bool keepScreensStack, bool hidePrevScreen,
                       EMenuScreenType backTarget = EMenuScreenType::MENU_SCREEN_NONE);
    void RemoveScreenFromStack(EMenuScreenType eScreenType);
    bool IsPageTransitionInProgress() const { return m_bTransitionInProgress || !m_queue.empty(); }
    void SetShouldStartGameplay(int gameType, int gameId);
    void ApplyPause(bool pause);
    const std::vector<EMenuScreenType>& screenStack() const { return m_arrScreenStack; }
    EStartGameplayState startGameplayState() const { return m_eStartGameplayState; }
    bool IsTouchBlocked() const;

    void OnCreated() override;
    void OnDestroyed() override;
    void Tick() override;
    void OnAppPaused(bool paused) override { ApplyPause(paused); }
    void DumpState(nlohmann::json& state) const override;

private:
    struct Transition {
        EMenuScreenType type;
        bool keepScreensStack;
        bool hidePrevScreen;
        EMenuScreenType backTarget;
    };
    void StartTransition(const Transition& t);
    void EndTransition();
    void ShowScreen(EMenuScreenType type, bool show);

    std::vector<EMenuScreenType> m_arrScreenStack;
    std::deque<Transition> m_queue;
    bool m_bTransitionInProgress = false;
    EMenuScreenType m_eTransitionTarget = EMenuScreenType::MENU_SCREEN_NONE;
    bool m_bTouchBlocked = false;
    std::map<EMenuScreenType, kiln::Handle<MenuScreen>> m_screens;
    EStartGameplayState m_eStartGameplayState = EStartGameplayState::NONE;
    int m_nStartGameType = 0;
    int m_nStartGameId = 0;
    static inline kiln::Handle<MenuManager> s_instance_;
};

void RegisterMenuTypes();

}  // namespace nomzo
