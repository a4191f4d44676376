/*
 * Keeps a set of reasons to wait and turns it into what the player sees and can touch. A new
 * reason shows the registered widget and blocks touch; removing the last one hides the widget and
 * gives touch back. The set is kept with or without a widget, and a widget that registers later is
 * brought into line with it. The two classes call each other: the widget registers itself on
 * creation and steps the manager from its own Tick, while the manager shows, hides and recolours
 * the widget.
 */
#include "game/menus/loading_manager.h"

#include <algorithm>

#include "game/core/base/zk_debug.h"
#include "game/menus/menu_manager.h"
#include "kiln/core/game_object.h"
#include "kiln/core/time.h"
#include "kiln/services/log.h"

namespace nomzo {

// --- LoadingManager --------------------------------------------------------------

LoadingManager& LoadingManager::Instance() {
    static LoadingManager instance;
    return instance;
}

void LoadingManager::ResetForTests() {
    // The instance outlasts each test, so its state has to be cleared by hand. With lastTickFrame_
    // at -1 the next Tick runs even if the frame number has not moved.
    LoadingManager& m = Instance();
    m.m_arrLoadingTypes.clear();
    m.m_arrInvisibleLoadings = {ELoadingObjType::MAZES_MENU_CROWN_UNLOCK_ANIM};
    m.m_pLoadingWidget.Reset();
    m.animationSince_.clear();
    m.lastTickFrame_ = -1;
}

bool LoadingManager::WaitsForAnimation(ELoadingObjType eType) {
    // AddLoading records a start time for these two reasons only, and Tick can expire only what
    // has a start time.
    return eType == ELoadingObjType::INVENTORY_TRANSACTION ||
           eType == ELoadingObjType::MAZES_MENU_CROWN_UNLOCK_ANIM;
}

void LoadingManager::StopTouch() const {
    if (MenuManager* menus = MenuManager::Instance()) menus->StopTouch();
}

void LoadingManager::AllowTouch() const {
    if (MenuManager* menus = MenuManager::Instance()) menus->AllowTouch();
}

void LoadingManager::AddLoading(ELoadingObjType eType) {
    const bool added = m_arrLoadingTypes.insert(eType).second;
    CheckLoadingsVisibility();
    // A repeated add stops here and does not restart the time limit: added at 3 s and again at 9
    // s, a reason still counts from 3 s.
    if (!added) return;
    if (WaitsForAnimation(eType)) animationSince_[eType] = kiln::Time::realtimeSinceStartup();
    ZkDebug::Log(EZkDebugFilter::LOADING_MANAGER,
                 "++++++++> LoadingManager AddLoading TYPE " + std::string(kiln::EnumName(eType)));
    // The colours were settled above, so a widget shown for an invisible reason alone is already
    // transparent.
    if (LoadingWidget* w = m_pLoadingWidget.Get()) w->ActivateLoading();
    StopTouch();
}

bool LoadingManager::RemoveLoading(ELoadingObjType eType) {
    const bool removed = m_arrLoadingTypes.erase(eType) > 0;
    animationSince_.erase(eType);
    CheckLoadingsVisibility();
    if (!removed) return false;
    // True means that this reason was removed, not that the wait is over: the overlay and the
    // touch block stay while others remain.
    if (!m_arrLoadingTypes.empty()) return true;
    ZkDebug::Log(EZkDebugFilter::LOADING_MANAGER, "----------> LoadingManager RemoveLoading TYPE " +
                                                      std::string(kiln::EnumName(eType)));
    if (LoadingWidget* w = m_pLoadingWidget.Get()) w->DisableLoading();
    AllowTouch();
    return true;
}

void LoadingManager::RemoveAllLoadingTypes(bool removeLoadingWidget) {
    m_arrLoadingTypes.clear();
    animationSince_.clear();
    // Must come before the handle is dropped below, since SetLoadingIcon(nullptr) forgets the
    // widget without hiding its object.
    if (LoadingWidget* w = m_pLoadingWidget.Get()) w->DisableLoading();
    if (removeLoadingWidget) SetLoadingIcon(nullptr);
    AllowTouch();
}

bool LoadingManager::IsLoadingActive() const {
    const LoadingWidget* w = m_pLoadingWidget.Get();
    return w != nullptr && w->IsActive();
}

void LoadingManager::SetLoadingIcon(LoadingWidget* pLoading) {
    m_pLoadingWidget = pLoading;
    if (pLoading == nullptr) return;
    if (m_arrLoadingTypes.empty()) {
        ZkDebug::Log(EZkDebugFilter::LOADING_MANAGER, "----------> SetLoadingIcon -> true!");
        pLoading->DisableLoading();
        AllowTouch();
    } else {
        ZkDebug::Log(EZkDebugFilter::LOADING_MANAGER, "----------> SetLoadingIcon -> false!");
        CheckLoadingsVisibility();
        pLoading->ActivateLoading();
        StopTouch();
    }
}

void LoadingManager::CheckLoadingsVisibility() {
    LoadingWidget* w = m_pLoadingWidget.Get();
    if (w == nullptr || m_arrLoadingTypes.empty()) return;
    const bool anyVisible =
        std::any_of(m_arrLoadingTypes.begin(), m_arrLoadingTypes.end(), [&](ELoadingObjType t) {
            return std::find(m_arrInvisibleLoadings.begin(), m_arrInvisibleLoadings.end(), t) ==
                   m_arrInvisibleLoadings.end();
        });
    w->SetVisible(anyVisible);
}

void LoadingManager::Tick() {
    const std::int64_t frame = kiln::Time::frameCount();
    if (frame == lastTickFrame_) return;
    lastTickFrame_ = frame;

    const double now = kiln::Time::realtimeSinceStartup();
    std::vector<ELoadingObjType> expired;
    for (const auto& [type, since] : animationSince_) {
        // Collected first and removed after the loop, because RemoveLoading erases from
        // animationSince_, which this loop is still walking. The comparison is strict: a reason
        // added at 3.0 s survives a tick at 13.0 s and goes at the next later one.
        if (now - since > kAnimationReasonTimeLimit) expired.push_back(type);
    }
    for (ELoadingObjType type : expired) {
        kiln::Log::Error(
            "LoadingManager: the loading reason {} waited more than {} s for its "
            "animation and was removed",
            type, kAnimationReasonTimeLimit);
        RemoveLoading(type);
    }

    // Expiry may just have ended the last reason and given touch back; going on would block it
    // again with no reason left to release it.
    if (m_arrLoadingTypes.empty()) return;
    if (LoadingWidget* w = m_pLoadingWidget.Get()) BringToFront(w->gameObject());
    // Screens opened meanwhile stay behind the overlay and untouchable; a
    // step that ended meanwhile gave touch back, with or without a widget.
    StopTouch();
}

// --- LoadingWidget ---------------------------------------------------------------

KILN_REGISTER_COMPONENT(LoadingWidget, kiln::Component) {
    KILN_FIELD(m_pImgBg);
    KILN_FIELD(m_pImgBgColor);
    KILN_FIELD(m_pImgCircle);
    KILN_FIELD(m_pImgCircleColor);
    KILN_FIELD(m_InvisibleColor);
    KILN_FIELD(m_fSpinTurnsPerSecond_);
}

void LoadingWidget::OnCreated() {
    SortAboveScreens(gameObject());
    // Hidden before registering, because SetLoadingIcon shows the widget when reasons are already
    // waiting; the reverse order would hide it again.
    gameObject().SetActive(false);
    LoadingManager::Instance().SetLoadingIcon(this);
}

void LoadingWidget::OnDestroyed() {
    LoadingManager& manager = LoadingManager::Instance();
    // Another widget may have registered since, and clearing the handle then would lose that one.
    if (manager.widget() == this) manager.SetLoadingIcon(nullptr);
}

void LoadingWidget::SetVisible(bool visible) {
    visible_ = visible;
    if (kiln::Image* bg = m_pImgBg.Get()) bg->color = visible ? m_pImgBgColor : m_InvisibleColor;
    if (kiln::Image* circle = m_pImgCircle.Get()) {
        circle->color = visible ? m_pImgCircleColor : m_InvisibleColor;
    }
}

void LoadingWidget::ActivateLoading() {
    ZkDebug::Log(EZkDebugFilter::LOADING_MANAGER, "----------> LoadingWidget -> ActivateLoading()");
    BringToFront(gameObject());
    gameObject().SetActive(true);
}

void LoadingWidget::DisableLoading() {
    ZkDebug::Log(EZkDebugFilter::LOADING_MANAGER, "----------> LoadingWidget -> DisableLoading()");
    gameObject().SetActive(false);
}

bool LoadingWidget::IsActive() const {
    return gameObject().activeSelf() && gameObject().activeInHierarchy();
}

void LoadingWidget::Tick() {
    LoadingManager::Instance().Tick();
    if (kiln::Image* circle = m_pImgCircle.Get()) {
        kiln::Transform& t = circle->transform();
        // Subtracting turns the circle clockwise: 0.75 turns per second is 270 degrees per second,
        // or 5.4 degrees in a 0.02 s frame. Unscaled time keeps it turning when game time is
        // slowed or stopped.
        t.SetLocalRotation(t.localRotation() -
                           360.0f * m_fSpinTurnsPerSecond_ * kiln::Time::unscaledDeltaTime());
    }
}

void LoadingWidget::DumpState(nlohmann::json& state) const {
    state["active"] = IsActive();
    state["visible"] = visible_;
}

}  // namespace nomzo
