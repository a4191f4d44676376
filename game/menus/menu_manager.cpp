#include "game/menus/menu_manager.h"

#include <algorithm>

#include "game/menus/loading_manager.h"
#include "kiln/core/engine.h"
#include "kiln/input/input.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MenuScreen, ZkBehaviour) {
    KILN_FIELD(m_eType);
}

KILN_REGISTER_COMPONENT(MenuManager, kiln::Component) {
    KILN_FIELD(m_arrScreenTemplates);
    KILN_FIELD(m_bLoadAllScreensAtStart);
}

void RegisterMenuTypes() {
    kiln::RegisterComponents<MenuScreen, MenuManager>();
}

void MenuManager::OnCreated() {
    s_instance_ = this;
    kiln::Time::SetTargetFrameRate(60);
    kiln::Time::SetTimeScale(1.0f);
    if (m_bLoadAllScreensAtStart) {
        for (const auto& tmpl : m_arrScreenTemplates) {
            if (!tmpl) continue;
            kiln::GameObject* copy = kiln::Instantiate(*tmpl, &transform());
            if (copy == nullptr) continue;
            if (auto* screen = copy->GetComponent<MenuScreen>()) {
                m_screens[screen->m_eType] = screen;
            }
            copy->SetActive(false);
        }
    }
}

void MenuManager::OnDestroyed() {
    if (s_instance_.Get() == this) s_instance_.Reset();
}

EMenuScreenType MenuManager::GetCurrentScreenType() const {
    return m_arrScreenStack.empty() ? EMenuScreenType::MENU_SCREEN_NONE : m_arrScreenStack.back();
}

MenuScreen* MenuManager::GetScreen(EMenuScreenType type, bool bCreateIfDoesNotExist) {
    if (auto it = m_screens.find(type); it != m_screens.end() && it->second) {
        return it->second.Get();
    }
    if (!bCreateIfDoesNotExist) return nullptr;
    for (const auto& tmpl : m_arrScreenTemplates) {
        if (!tmpl) continue;
        // The identity sits on the template's root; an inactive copy is made
        // first so that its creation calls wait until it is shown.
        const auto& objects = tmpl->objects();
        if (objects.empty() || !objects[0].contains("components")) continue;
        bool matches = false;
        for (const auto& c : objects[0]["components"]) {
            if (c.contains("m_eType") && c["m_eType"].is_number_integer() &&
                c["m_eType"].get<int>() == static_cast<int>(type)) {
                matches = true;
            }
        }
        if (!matches) continue;
        kiln::GameObject* copy = kiln::Instantiate(*tmpl, &transform());
        if (copy == nullptr) return nullptr;
        auto* screen = copy->GetComponent<MenuScreen>();
        if (screen == nullptr) {
            kiln::Destroy(copy);
            return nullptr;
        }
        copy->SetActive(false);
        m_screens[type] = screen;
        return screen;
    }
    return nullptr;
}

void MenuManager::SetNextScreen(EMenuScreenType type, bool keepScreensStack, bool hidePrevScreen,
                                EMenuScreenType backTarget) {
    m_bTouchBlocked = true;
    m_queue.push_back({type, keepScreensStack, hidePrevScreen, backTarget});
}

void MenuManager::RemoveScreenFromStack(EMenuScreenType eScreenType) {
    const bool wasTop = GetCurrentScreenType() == eScreenType;
    std::erase(m_arrScreenStack, eScreenType);
    ShowScreen(eScreenType, false);
    if (wasTop && !m_arrScreenStack.empty()) {
        const EMenuScreenType top = m_arrScreenStack.back();
        ShowScreen(top, true);
        if (MenuScreen* screen = GetScreen(top, false)) screen->OnPageVisible();
    }
}

void MenuManager::SetShouldStartGameplay(int gameType, int gameId) {
    m_eStartGameplayState = EStartGameplayState::SHOULD_START_GAME;
    m_nStartGameType = gameType;
    m_nStartGameId = gameId;
    m_bTouchBlocked = true;
}

void MenuManager::ApplyPause(bool pause) {
    if (MenuGameplayPort::Current().applyPause) MenuGameplayPort::Current().applyPause(pause);
}

bool MenuManager::IsTouchBlocked() const {
    return m_bTouchBlocked || LoadingManager::Instance().IsLoading();
}

void MenuManager::ShowScreen(EMenuScreenType type, bool show) {
    MenuScreen* screen = GetScreen(type, show);
    if (screen == nullptr) return;
    if (!show) screen->OnPageHidden();
    screen->gameObject().SetActive(show);
}

void MenuManager::StartTransition(const Transition& t) {
    m_bTransitionInProgress = true;
    m_eTransitionTarget = t.type;
    if (!t.keepScreensStack) {
        for (EMenuScreenType old : m_arrScreenStack) {
            if (old != t.type) ShowScreen(old, false);
        }
        m_arrScreenStack.clear();
    } else if (t.hidePrevScreen && !m_arrScreenStack.empty() && m_arrScreenStack.back() != t.type) {
        ShowScreen(m_arrScreenStack.back(), false);
    }
    std::erase(m_arrScreenStack, t.type);
    m_arrScreenStack.push_back(t.type);
    ShowScreen(t.type, true);
}

void MenuManager::EndTransition() {
    m_bTransitionInProgress = false;
    if (MenuScreen* screen = GetScreen(m_eTransitionTarget, false)) screen->OnPageVisible();
    if (m_queue.empty() && m_eStartGameplayState == EStartGameplayState::NONE) {
        m_bTouchBlocked = false;
    }
}

void MenuManager::Tick() {
    // The start-of-round handshake.
    if (m_eStartGameplayState != EStartGameplayState::NONE) {
        m_eStartGameplayState = EStartGameplayState::WAIT_FOR_MANAGERS;
        const auto& ready = MenuGameplayPort::Current().areManagersInitialized;
        if (ready && ready()) {
            m_eStartGameplayState = EStartGameplayState::NONE;
            SetNextScreen(EMenuScreenType::MENU_SCREEN_INGAME, false, true);
        }
    }
    // A transition runs over one frame: it starts here and its screen is
    // visible at the next frame call.
    if (m_bTransitionInProgress) {
        EndTransition();
    } else if (!m_queue.empty()) {
        const Transition t = m_queue.front();
        m_queue.pop_front();
        StartTransition(t);
    }
    if (!IsPageTransitionInProgress() && !IsTouchBlocked() &&
        kiln::Input::Get().GetKeyDown(kiln::Key::Back)) {
        if (MenuScreen* screen = GetScreen(GetCurrentScreenType(), false)) screen->OnDismiss();
    }
    if (MenuScreen* screen = GetScreen(GetCurrentScreenType(), false)) screen->UpdateCurrent();
}

void MenuManager::DumpState(nlohmann::json& state) const {
    nlohmann::json stack = nlohmann::json::array();
    for (EMenuScreenType t : m_arrScreenStack) stack.push_back(kiln::EnumName(t));
    state["screenStack"] = stack;
    state["currentScreen"] = kiln::EnumName(GetCurrentScreenType());
    state["transitionInProgress"] = IsPageTransitionInProgress();
    state["startGameplayState"] = kiln::EnumName(m_eStartGameplayState);
    nlohmann::json loading = nlohmann::json::array();
    for (ELoadingObjType r : LoadingManager::Instance().reasons()) {
        loading.push_back(kiln::EnumName(r));
    }
    state["loadingReasons"] = loading;
}

}  // namespace nomzo
