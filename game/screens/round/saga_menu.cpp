/*
 * Drives the saga map screen: it builds the world panels once, works out what changed since the
 * last played level and steps through a reveal whose state number decides what each level shows.
 * On activation a saved snapshot of progress is compared with the present one to raise the goal,
 * gate, level and epic chest flags, and only then is the start state entered. After that, Tick
 * advances the state and refreshes the map when the state differs from the last one drawn. Hiding
 * objects outside the screen stays off until a few frames have passed and the auto-scroll has
 * ended.
 */
#include "game/screens/round/saga_menu.h"

#include <algorithm>
#include <cmath>

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "kiln/data/template.h"
#include "kiln/input/input.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(SagaMenu, MenuScreen) {
    KILN_FIELD(m_pScrollRect);
    KILN_FIELD(m_Content);
    KILN_FIELD(m_EditWorlds);
    KILN_FIELD(m_ImageWorldsTOP);
    KILN_FIELD(m_ImageWorldsBOTTOM);
    KILN_FIELD(m_arrWorld_UI);
    KILN_FIELD(m_pPanelGray);
    KILN_FIELD(m_pPanelGrayButton);
    KILN_FIELD(m_pPanelTutorial);
    KILN_FIELD(m_pBtnBack);
    KILN_FIELD(m_pBtnBackBadge_);
    KILN_FIELD(m_pToggle);
    KILN_FIELD(m_arrVariationIconTypes_);
    KILN_FIELD(m_arrVariationIconSprites_);
    KILN_METHOD(OnBackButton);
    KILN_METHOD(OnPanelGrayButtonClick);
    KILN_METHOD(OnScroll);
    KILN_METHOD(OnToggleUnlockAll);
}

namespace {

using M = ESagaMenuAnimState;
using L = ESagaWorldLevelState;

}  // namespace

// The rules are tried from top to bottom and the first match wins. The reveal rules must stay
// above the general ones, because progress is already up to date while the reveal still has to
// show the old picture.
ESagaWorldLevelState ChooseSagaLevelState(const SagaLevelStateInputs& in) {
    // The goal is already done in the progress data, but the level keeps its undone look until
    // state 20. For a current level, state 10 gives current_goal_todo_IDLE and state 20 the
    // transition to done; from 21 on this rule no longer applies.
    if (in.lastPlayed && in.goalFlag && in.state <= 20) {
        if (in.state < 20)
            return in.current ? L::current_goal_todo_IDLE : L::completed_goal_todo_IDLE;
        return in.current ? L::current_goal_todo_TO_current_goal_done
                          : L::completed_goal_todo_TO_completed_goal_done;
    }
    // The old current level stays current until state 70, where it turns completed. With its goal
    // done, state 60 gives current_goal_done_IDLE and state 70
    // current_goal_done_TO_completed_goal_done.
    if (!in.newlyOpened && in.current && in.levelFlag && in.state <= 70) {
        if (in.state < 70) return in.done ? L::current_goal_done_IDLE : L::current_goal_todo_IDLE;
        return in.done ? L::current_goal_done_TO_completed_goal_done
                       : L::current_goal_todo_TO_completed_goal_todo;
    }
    // The newly opened level looks locked until its own step: state 70 gives locked_IDLE, state 80
    // plays the opening, and any later state falls through to the idle rules below.
    if (in.newlyOpened && in.current && in.state <= 80) {
        return in.state == 80 ? L::locked_TO_current_goal_todo : L::locked_IDLE;
    }
    // A newly opened level already counts as open, so it has to be held at locked here until it
    // also becomes the current one.
    if (!in.open || (in.newlyOpened && !in.current)) return L::locked_IDLE;
    if (in.current) return in.done ? L::current_goal_done_IDLE : L::current_goal_todo_IDLE;
    return in.done ? L::completed_goal_done_IDLE : L::completed_goal_todo_IDLE;
}

// Turns a height on the map into a scroll position from 0 (bottom) to 1 (top). The plain ratio is
// lowered in the bottom half and raised in the top half, by up to half a viewport. With fY 1000, H
// 4000 and v 1000 the ratio is 0.25, the shift (250 - 500) / 4000 = -0.0625, and the result
// 0.1875.
float SagaScrollTarget(float fY, float H, float v) {
    // Written as a negated comparison so that a NaN height also returns 0, as an empty map does,
    // before the division.
    if (!(H > 0.0f)) return 0.0f;
    const float r = fY / H;
    return std::clamp(r + (r * v - 0.5f * v) / H, 0.0f, 1.0f);
}

// --- lifecycle -------------------------------------------------------------------

void SagaMenu::OnCreated() {
    MenuScreen::OnCreated();
    if (ButtonRelease* back = m_pBtnBack.Get()) {
        if (HintWidgetProperties* hint =
                FindHintSettings(static_cast<int>(ETutorialType::SAGA_MAP_HOME_BUTTON_HINT))) {
            hint->m_pReferenceObject = kiln::Handle<kiln::GameObject>(&back->gameObject());
        }
    }
    SubscribeFreeChest();
}

void SagaMenu::OnDestroyed() {
    UnsubscribeFreeChest();
}

// The flag makes repeated calls harmless: the listener is added once, and UnsubscribeFreeChest
// removes it only if it was added.
void SagaMenu::SubscribeFreeChest() {
    if (m_bFreeChestListening_) return;
    LogicEventManager::StartListening(ELogicEventType::FREE_CHEST_UPDATE,
                                      {this, &SagaMenu::RefreshFreeChestEvent});
    m_bFreeChestListening_ = true;
}

void SagaMenu::UnsubscribeFreeChest() {
    if (!m_bFreeChestListening_) return;
    LogicEventManager::StopListening(ELogicEventType::FREE_CHEST_UPDATE,
                                     {this, &SagaMenu::RefreshFreeChestEvent});
    m_bFreeChestListening_ = false;
}

void SagaMenu::OnFirstTick() {
    if (kiln::GameObject* toggle = m_pToggle.Get()) toggle->SetActive(false);
}

void SagaMenu::OnActivated() {
    MenuScreen::OnActivated();
    // Hiding is switched off afresh on each activation, since the new auto-scroll needs the levels
    // it passes to be visible. Tick turns it back on.
    m_nNoFrames = NO_FRAMES_TO_WAIT_BEFORE_HIDING_LEVELS;
    m_bCanHideLevels_FramesPassed = false;
    m_bCanHideLevels_AutoScrollEnded = false;
    m_bHideObjectsOutsideScreen_Default = false;
    m_arrStatesEntered_.clear();
    HideAllTutorialHints();
    // The panels are built on the first activation only and reused afterwards; the progress
    // snapshot below is taken every time.
    if (!m_bInitialized) InitWorlds();
    InitLastClickedLevelState();
    SetState(M::START);
    // Draws the start state at once instead of waiting for the next Tick. Recording it as the old
    // state keeps Tick from refreshing the same state again.
    if (m_eSagaMenuAnimState != m_eSagaMenuAnimOldState) {
        m_eSagaMenuAnimOldState = m_eSagaMenuAnimState;
        RefreshUI();
    }
    ShowAllObjects();
}

void SagaMenu::OnDeactivated() {
    MenuScreen::OnDeactivated();
}

void RegisterSagaMapTypes() {
    kiln::RegisterComponents<SagaMenu, World_UI, SagaMapLevel, SagaMapRoad, SagaMapGate,
                             SagaMapEpicChest, TutorialSagaGatePopupMenu>();
}

void SagaMenu::Tick() {
    MenuScreen::Tick();
    UpdateAnimState(kiln::Time::deltaTime());
    UpdateUI();
    // Compared after both updates, so a state change made in either one is drawn in the same
    // frame. If the state moves more than once in a tick, only the last value is refreshed.
    if (m_eSagaMenuAnimState != m_eSagaMenuAnimOldState) {
        m_eSagaMenuAnimOldState = m_eSagaMenuAnimState;
        RefreshUI();
    }
    // Counts down once per tick and stops at 0, so the flag is set on a single tick: a start value
    // of 3 sets it on the third.
    if (m_nNoFrames > 0 && --m_nNoFrames == 0) m_bCanHideLevels_FramesPassed = true;
    // Both conditions must hold, and the first test makes this run once per activation.
    if (!m_bHideObjectsOutsideScreen_Default && m_bCanHideLevels_FramesPassed &&
        m_bCanHideLevels_AutoScrollEnded) {
        m_bHideObjectsOutsideScreen_Default = true;
        HideObjectsOutsideScreen();
    }
}

kiln::Routine SagaMenu::Show() {
    // The fade-in starts only after the base class routine has finished.
    co_await MenuScreen::Show();
    FadeIn();
}

void SagaMenu::FadeIn() {
    MenuScreen::FadeIn();
    TryToShowSagaGateLastLevelClearedAndNotEnoughPizzaHint();
}

void SagaMenu::OnDismiss() {
    // A dismiss request acts as a press of the back button, so it is ignored while that button is
    // hidden.
    if (ButtonRelease* back = m_pBtnBack.Get(); back && back->gameObject().activeInHierarchy()) {
        OnBackButton();
    }
}

// --- building ----------------------------------------------------------------------

void SagaMenu::InitWorlds() {
    if (MenuManager* menus = Menus()) m_Canvas = menus->m_Canvas;
    m_bInitialized = true;
    if (kiln::GameObject* edit = m_EditWorlds.Get()) edit->SetActive(false);
    const WorldListData* list = WorldListData::Current();
    kiln::RectTransform* content = m_Content.Get();
    if (list == nullptr || m_arrWorld_UI.empty() || content == nullptr) return;
    m_fContentWidth = 1152.0f;
    m_fContentHeight = 0.0f;
    m_fScaleFactor = 1.0f;
    const World_UI* first = m_arrWorld_UI.front().Get();
    const float w = first && first->m_Image ? first->m_Image->rect().width : 0.0f;
    // The canvas may not have been laid out yet in this frame.
    kiln::Canvas::ForceUpdateCanvases();
    const float canvasScale = m_Canvas ? m_Canvas->scaleFactor() : 1.0f;
    const float screenW = static_cast<float>(kiln::Input::Get().screenWidth());
    // Scales a panel to the full screen width. A panel 1152 wide on a canvas scale of 0.5 covers
    // 576 pixels, so a 1080 pixel screen gives 1.875; the content is then 2160 units wide, which
    // is 1080 pixels again. If any size is missing the factor stays 1.
    if (w > 0.0f && canvasScale > 0.0f && screenW > 0.0f)
        m_fScaleFactor = screenW / (w * canvasScale);
    m_fContentWidth = w * m_fScaleFactor;
    // The height is not known yet; it is summed up while the panels are built and set after the
    // loop.
    content->SetSizeDelta({m_fContentWidth, 0.0f});
    auto copyDecoration = [&](kiln::GameObject* original) -> kiln::GameObject* {
        if (original == nullptr) return nullptr;
        kiln::GameObject* copy = kiln::Instantiate(original, &content->transform());
        copy->SetActive(true);
        FitModifyingSize(*copy);
        return copy;
    };
    kiln::GameObject* top = copyDecoration(m_ImageWorldsTOP.Get());
    kiln::GameObject* bottom = copyDecoration(m_ImageWorldsBOTTOM.Get());
    // Worlds the list lacks get no panel, and templates the list outgrows
    // are left out: the map shows what both hold.
    const int worlds =
        std::min<int>(static_cast<int>(m_arrWorld_UI.size()), list->GetNumberOfWorlds());
    // Display numbers run on across worlds while level ids restart at 0: if the first world has 10
    // levels, the second world's level 0 is shown as 11.
    int display = 1;
    for (int i = 0; i < worlds; ++i) {
        World_UI* tmpl = m_arrWorld_UI[static_cast<std::size_t>(i)].Get();
        if (tmpl == nullptr) continue;
        kiln::GameObject* copy = kiln::Instantiate(&tmpl->gameObject(), &content->transform());
        copy->SetActive(true);
        auto* panel = copy->GetComponent<World_UI>();
        panel->m_nIdx = i;
        panel->map_ = kiln::Handle<SagaMenu>(this);
        m_arrInstWorld_UI.emplace_back(panel);
        if (panel->m_Image) panel->m_Image->gameObject().SetActive(true);
        // Sums scaled heights, because the copy is scaled by the same factor: an image 2000 high
        // at a factor of 1.5 adds 3000.
        m_fContentHeight += m_fScaleFactor * (tmpl->m_Image ? tmpl->m_Image->rect().height : 0.0f);
        panel->InitEpicChest();
        panel->InitGate();
        const int n = std::min<int>(static_cast<int>(panel->m_arrLevels.size()),
                                    list->GetWorld(i)->GetNumberOfLevels());
        for (int l = 0; l < n; ++l) panel->InitSagaLevel(l, display++);
        FitModifyingSize(*copy);
    }
    content->SetSizeDelta({m_fContentWidth, m_fContentHeight});
    if (bottom != nullptr) {
        auto* r = dynamic_cast<kiln::RectTransform*>(&bottom->transform());
        const float h = r ? r->rect().height : 0.0f;
        // Sits one scaled height below the start of the first world: a height of 200 at a factor
        // of 1.5 gives y = -300. It is not part of the content height.
        SetSagaContentY(*bottom, -(m_fScaleFactor * h));
    }
    float y = 0.0f;
    // Each panel starts where the one before it ended, so y finishes at the top of the last world,
    // which is where the top decoration goes.
    for (auto& panel : m_arrInstWorld_UI) y += panel->SetWorldYAndGetWorldHeight(y, m_fScaleFactor);
    if (top != nullptr) SetSagaContentY(*top, y);
    World_UI* world0 = GetWorld(0);
    if (world0 == nullptr || world0->m_arrSagaLevels.size() < 2) return;
    kiln::Image* highlight = world0->m_arrSagaLevels[1].m_pImgTutorialHighLight.Get();
    if (highlight == nullptr) return;
    // Both the editor's record and its working copy, which a reset refreshes
    // from the record.
    const int level2 = static_cast<int>(ETutorialType::SAGA_MAP_LEVEL_2_OPEN_HINT);
    for (HintWidgetProperties& hint : m_arrHintWidgetsProperties) {
        if (hint.m_eTutorialType == level2) hint.m_pReferenceObject = &highlight->gameObject();
    }
    if (HintWidgetProperties* hint = FindHintSettings(level2)) {
        hint->m_pReferenceObject = &highlight->gameObject();
    }
}

void SagaMenu::FitModifyingSize(kiln::GameObject& object) const {
    object.transform().SetLocalScale({m_fScaleFactor, m_fScaleFactor, 1.0f});
}

void SagaMenu::InitLastClickedLevelState() {
    SagaManager& saga = SagaManager::Instance();
    SagaManagerRMSData* record = SagaManager::sagaManagerRMSData();
    m_pSagaLastClickedLevelOldState.Reset();
    if (record != nullptr) {
        // The snapshot is copied out before the saved record is cleared, so the same change is not
        // revealed again on the next activation.
        m_pSagaLastClickedLevelOldState = record->m_pSagaLastClickedLevelStateRMSData;
        record->m_pSagaLastClickedLevelStateRMSData.Reset();
    }
    m_pSagaLastClickedLevelNewState.Reset();
    auto& oldRec = m_pSagaLastClickedLevelOldState;
    auto& newRec = m_pSagaLastClickedLevelNewState;
    // Without a saved maze for the last played level there is nothing to compare with, so the old
    // snapshot is emptied.
    if (SagaManager::GetSagaMazeRMS(oldRec.m_nWorldIdx, oldRec.m_nLevelIdx) != nullptr) {
        newRec.m_nWorldIdx = oldRec.m_nWorldIdx;
        newRec.m_nLevelIdx = oldRec.m_nLevelIdx;
        newRec.m_nNoSagaMazeObjectiveCompleted =
            saga.GetNoSagaMazeObjectiveCompleted(oldRec.m_nWorldIdx, oldRec.m_nLevelIdx);
    } else {
        oldRec.Reset();
        oldRec.m_nWorldIdx = -1;
    }
    int world = saga.GetLastUnlockedWordIndex();
    newRec.m_nLastUnlockedWordIdx = world;
    newRec.m_nLastWordIdxWithLevelsUnlocked = world;
    newRec.m_nLastUnlockedLevelId = saga.GetLastUnlockedLevelId(world);
    // A world can be unlocked while none of its levels are. If world 3 is in that state, the last
    // level is taken from world 2, while m_nLastUnlockedWordIdx stays 3.
    if (newRec.m_nLastUnlockedLevelId == -1 && world > 0) {
        --world;
        newRec.m_nLastWordIdxWithLevelsUnlocked = world;
        newRec.m_nLastUnlockedLevelId = saga.GetLastUnlockedLevelId(world);
    }
    // These tests read both snapshots, so they must come after the new one is complete.
    m_bIsNewLevelGoalCompleted = IsNewLevelGoalCompleted();
    m_bIsNewGateUnlocked = IsNewGateUnlocked();
    m_bIsNewLevelUnlocked = IsNewLevelUnlocked();
    m_bIsNewEpicChestUnlocked = IsNewEpicChestUnlocked();
    if (record != nullptr) record->m_pSagaLastClickedLevelStateRMSData.Reset();
    PlayerProgressManager::SetSaveOnNextFrame();
}

// True when the last played level has more objectives completed than the snapshot held, for
// example 2 now against 1 then.
bool SagaMenu::IsNewLevelGoalCompleted() const {
    return m_pSagaLastClickedLevelOldState.IsValid() &&
           m_pSagaLastClickedLevelOldState.m_nNoSagaMazeObjectiveCompleted <
               m_pSagaLastClickedLevelNewState.m_nNoSagaMazeObjectiveCompleted;
}

// Looks at the world after the last played one: it must exist, be unlocked and not have had its
// unlocking shown yet.
bool SagaMenu::IsNewGateUnlocked() const {
    if (!m_pSagaLastClickedLevelOldState.IsValid()) return false;
    const SagaManager& saga = SagaManager::Instance();
    const int next = m_pSagaLastClickedLevelOldState.m_nWorldIdx + 1;
    return next < saga.GetNumberOfWorlds() && saga.IsWorldUnlocked(next) &&
           !saga.WaskWorldUnlockShowed(next);
}

bool SagaMenu::IsNewLevelUnlocked() const {
    const auto& o = m_pSagaLastClickedLevelOldState;
    const auto& n = m_pSagaLastClickedLevelNewState;
    // World and level are compared as a pair, because level ids repeat between worlds and an equal
    // id alone would hide a move to the next world.
    return o.IsValid() &&
           (o.m_nLastWordIdxWithLevelsUnlocked != n.m_nLastWordIdxWithLevelsUnlocked ||
            o.m_nLastUnlockedLevelId != n.m_nLastUnlockedLevelId);
}

// Unlike the goal and level tests, this asks for the chest's present state and does not compare it
// with the old snapshot.
bool SagaMenu::IsNewEpicChestUnlocked() const {
    return m_pSagaLastClickedLevelOldState.IsValid() &&
           PlayerProgressManager::GetEpicChestState(m_pSagaLastClickedLevelOldState.m_nWorldIdx) ==
               EEpicChestState::UNLOCKED;
}

// --- queries -------------------------------------------------------------------------

bool SagaMenu::IsLevelOpen(int world, int level) const {
    return m_bUnlockAll_ || SagaManager::Instance().IsMazeUnlocked(world, level);
}

// Returns null for an index out of range, including the -1 used for no world, so callers have to
// check the result.
World_UI* SagaMenu::GetWorld(int world) const {
    if (world < 0 || world >= static_cast<int>(m_arrInstWorld_UI.size())) return nullptr;
    return m_arrInstWorld_UI[static_cast<std::size_t>(world)].Get();
}

std::shared_ptr<kiln::Sprite> SagaMenu::VariationIcon(int tutorialType) const {
    // The two lists are matched by position, so entries beyond the shorter one are ignored. The
    // first matching type wins, and no match gives null.
    const std::size_t n =
        std::min(m_arrVariationIconTypes_.size(), m_arrVariationIconSprites_.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (m_arrVariationIconTypes_[i] == tutorialType) return m_arrVariationIconSprites_[i];
    }
    return nullptr;
}

// Searches by level id, not by position in the list. An unknown world or level gives 0, the bottom
// of the map.
float SagaMenu::LevelY(int world, int level) const {
    const World_UI* panel = GetWorld(world);
    if (panel == nullptr) return 0.0f;
    for (const SagaLevel& entry : panel->m_arrSagaLevels) {
        if (entry.m_nIdx == level) return entry.m_fY;
    }
    return 0.0f;
}

void SagaMenu::DumpState(nlohmann::json& state) const {
    state["animState"] = static_cast<int>(m_eSagaMenuAnimState);
    state["statesEntered"] = m_arrStatesEntered_;
    state["worlds"] = static_cast<int>(m_arrInstWorld_UI.size());
    state["flags"] = {{"goal", m_bIsNewLevelGoalCompleted},
                      {"gate", m_bIsNewGateUnlocked},
                      {"level", m_bIsNewLevelUnlocked},
                      {"chest", m_bIsNewEpicChestUnlocked}};
    // -1 marks a missing scroll view, as real positions run from 0 to 1.
    state["scroll"] = m_pScrollRect ? m_pScrollRect->verticalNormalizedPosition() : -1.0f;
    state["scrollEnabled"] = m_pScrollRect ? m_pScrollRect->vertical : false;
    state["homeButton"] = m_pBtnBack ? m_pBtnBack->gameObject().activeSelf() : false;
    state["activeHint"] = m_eActiveHintType;
    nlohmann::json worlds = nlohmann::json::array();
    for (const auto& handle : m_arrInstWorld_UI) {
        const World_UI* panel = handle.Get();
        // Missing panels are skipped, so the panels array can be shorter than the worlds count
        // above.
        if (panel == nullptr) continue;
        nlohmann::json w;
        nlohmann::json levels = nlohmann::json::array();
        for (const SagaLevel& entry : panel->m_arrSagaLevels) {
            const SagaMapLevel* level = entry.m_pSagaMapLevel.Get();
            // A missing level element is reported as -1, the same number as its ERROR state.
            levels.push_back(level ? static_cast<int>(level->eSagaWorldLevelCurrentState) : -1);
        }
        w["levels"] = levels;
        w["gate"] = panel->m_pSagaMapGate
                        ? static_cast<int>(panel->m_pSagaMapGate->eSagaWorldGateCurrentState)
                        : -1;
        w["chest"] = panel->m_pSagaMapEpicChest
                         ? static_cast<int>(panel->m_pSagaMapEpicChest->eEpicChestCurrentState)
                         : -1;
        worlds.push_back(w);
    }
    state["panels"] = worlds;
}

}  // namespace nomzo
