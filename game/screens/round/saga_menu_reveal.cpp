// The saga map's reveal: its state machine, the auto-scroll, the refresh of
// every element, the end state with its hints, culling and the home button.
#include <cmath>

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/screens/round/saga_menu.h"
#include "kiln/ui/canvas.h"

namespace nomzo {

namespace {

using M = ESagaMenuAnimState;

bool Active(ETutorialType t) {
    return PlayerProgressManager::IsTutorialEntityActive(t, true);
}

void SendTutorialStart(ETutorialType t) {
    // The flag is true for the start of a tutorial; OnBackButton sends the same event with false
    // to close the home button hint.
    Statistics::OnEventTutorial(static_cast<int>(t), true);
}

}  // namespace

// --- states --------------------------------------------------------------------------

void SagaMenu::SetState(ESagaMenuAnimState state, bool bForceAutoScroll) {
    // The state is stored and logged before anything else because UpdateAnimState at the bottom
    // may call SetState again. A chain of states that leave at once therefore runs inside one call
    // and is logged in order, and on return the current state may already be a later one than the
    // argument.
    m_eSagaMenuAnimState = state;
    m_arrStatesEntered_.push_back(static_cast<int>(state));
    const auto& o = m_pSagaLastClickedLevelOldState;
    const auto& n = m_pSagaLastClickedLevelNewState;
    switch (state) {
        case M::SCROLL_TO__THE_LAST_PLAYED_LEVEL:
            SetScrollTarget(LevelY(o.m_nWorldIdx, o.m_nLevelIdx), bForceAutoScroll);
            break;
        case M::SCROLL_TO__SHOW__GATE_UNLOCK:
            // If the world has no panel, no new target is set and the scroll finishes against the
            // previous one, so the reveal still moves on.
            if (World_UI* w = GetWorld(n.m_nLastUnlockedWordIdx)) {
                SetScrollTarget(w->m_fGateY, bForceAutoScroll);
            }
            break;
        case M::DONE__SHOW__GATE_UNLOCK:
            SagaManager::Instance().WorldUnlockShowed(o.m_nWorldIdx + 1);
            break;
        case M::SCROLL_TO__CURRENT_LEVEL: {
            const float now = LevelY(n.m_nLastWordIdxWithLevelsUnlocked, n.m_nLastUnlockedLevelId);
            const float before =
                LevelY(o.m_nLastWordIdxWithLevelsUnlocked, o.m_nLastUnlockedLevelId);
            // With a new level the view aims halfway between the old and the new current level,
            // since the road and both buttons change there. With the old one at y 1000 and the new
            // one at y 1200 the target is 1100.
            SetScrollTarget(m_bIsNewLevelUnlocked ? (now + before) / 2.0f : now, bForceAutoScroll);
            break;
        }
        case M::SCROLL_TO__SHOW__EPIC_CHEST_UNLOCK:
            if (World_UI* w = GetWorld(o.m_nWorldIdx)) {
                SetScrollTarget(w->m_fEpicChestY, bForceAutoScroll);
            }
            break;
        default:
            break;
    }
    // A delta of zero lets states that need no waiting leave now, while a stepped scroll does not
    // move yet: its first step comes with the next update that has a real delta.
    UpdateAnimState(0.0f);
}

void SagaMenu::UpdateAnimState(float fDeltaTime) {
    switch (m_eSagaMenuAnimState) {
        case M::SCROLL_TO__THE_LAST_PLAYED_LEVEL:
        case M::SCROLL_TO__SHOW__GATE_UNLOCK:
        case M::SCROLL_TO__CURRENT_LEVEL:
        case M::SCROLL_TO__SHOW__EPIC_CHEST_UNLOCK:
            if (UpdateAutoScroll(fDeltaTime)) LeaveScrollState(m_eSagaMenuAnimState);
            break;
        default:
            LeaveState(m_eSagaMenuAnimState);
            break;
    }
}

void SagaMenu::LeaveScrollState(ESagaMenuAnimState state) {
    switch (state) {
        case M::SCROLL_TO__THE_LAST_PLAYED_LEVEL:
            // The first change found decides the next stop, in the order goal, gate, level. The
            // later ones are not lost: the matching DONE states test the remaining flags again.
            if (m_bIsNewLevelGoalCompleted) {
                SetState(M::SHOW__LEVEL_COMPLETE_GOAL);
            } else if (m_bIsNewGateUnlocked) {
                SetState(M::SCROLL_TO__SHOW__GATE_UNLOCK);
            } else if (m_bIsNewLevelUnlocked) {
                SetState(M::SCROLL_TO__CURRENT_LEVEL);
                // Played only when the new level is the first thing to reveal; with a new goal or
                // gate the reveal takes another branch. The scroll state is entered before the
                // sound starts.
                if (SpecificAudioManager* a = SpecificAudioManager::InstanceOrNull()) {
                    a->OnLevelCompleted();
                }
            } else {
                SetState(M::ALL_DONE);
            }
            break;
        case M::SCROLL_TO__SHOW__GATE_UNLOCK:
            SetState(M::SHOW__GATE_UNLOCK);
            break;
        case M::SCROLL_TO__CURRENT_LEVEL:
            // This scroll also serves activations without a valid old snapshot, so it may end with
            // nothing to reveal.
            SetState(m_bIsNewLevelUnlocked ? M::SHOW__UNLOCK_ROAD : M::ALL_DONE);
            break;
        case M::SCROLL_TO__SHOW__EPIC_CHEST_UNLOCK:
            SetState(M::SHOW__EPIC_CHEST_UNLOCK);
            break;
        default:
            break;
    }
}

// The states that leave at once; the others wait for an element's signal.
void SagaMenu::LeaveState(ESagaMenuAnimState state) {
    const int oldWorld = m_pSagaLastClickedLevelOldState.m_nWorldIdx;
    switch (state) {
        case M::START:
            // These resets must come before SetState, which sets the scroll target in the same
            // call: with m_bFirstScroll still false the map would glide to its opening position
            // instead of jumping there.
            m_bFirstScroll = true;
            m_bShowEpicChestUnlockHint = false;
            m_eSagaMenuAnimOldState = M::NONE;
            SetState(m_pSagaLastClickedLevelOldState.IsValid() ? M::SCROLL_TO__THE_LAST_PLAYED_LEVEL
                                                               : M::SCROLL_TO__CURRENT_LEVEL);
            break;
        case M::DONE__SHOW__LEVEL_COMPLETE_GOAL:
            // The remaining reveals in their fixed order. With both a gate and a level new, the
            // path goes through 30, 40 and 41 for the gate, then to 50 for the level; a chest
            // waits until the level is through.
            SetState(m_bIsNewGateUnlocked        ? M::SCROLL_TO__SHOW__GATE_UNLOCK
                     : m_bIsNewLevelUnlocked     ? M::SCROLL_TO__CURRENT_LEVEL
                     : m_bIsNewEpicChestUnlocked ? M::SCROLL_TO__SHOW__EPIC_CHEST_UNLOCK
                                                 : M::ALL_DONE);
            break;
        case M::DONE__SHOW__GATE_UNLOCK:
            SetState(m_bIsNewLevelUnlocked       ? M::SCROLL_TO__CURRENT_LEVEL
                     : m_bIsNewEpicChestUnlocked ? M::SCROLL_TO__SHOW__EPIC_CHEST_UNLOCK
                                                 : M::ALL_DONE);
            break;
        case M::DONE__SHOW__UNLOCK_ROAD:
            SetState(M::SHOW__UNLOCK_LEVEL__CURRENT_TO_COMPLETED);
            break;
        case M::DONE__SHOW__UNLOCK_LEVEL__CURRENT_TO_COMPLETED:
            SetState(M::SHOW__UNLOCK_LEVEL__LOCKED_TO_CURRENT);
            break;
        case M::DONE__SHOW__UNLOCK_LEVEL__LOCKED_TO_CURRENT:
            SetState(m_bIsNewEpicChestUnlocked ? M::SCROLL_TO__SHOW__EPIC_CHEST_UNLOCK
                                               : M::ALL_DONE);
            break;
        case M::DONE__SHOW__EPIC_CHEST_UNLOCK:
            // An unlocked but unopened chest asks for the hint and passes through the popup state.
            // That state leaves at once too, so the path is 101, 110, 666 in one call; the flag is
            // picked up later by TryToShowEpicChestUnlockHint. In any other chest state the path
            // is 101, 111, 666 without the hint.
            if (PlayerProgressManager::GetEpicChestState(oldWorld) == EEpicChestState::UNLOCKED) {
                m_bShowEpicChestUnlockHint = true;
                SetState(M::SHOW__EPIC_CHEST_COMPLETED_POPUP);
            } else {
                SetState(M::DONE__SHOW__EPIC_CHEST_COMPLETED_POPUP);
            }
            break;
        case M::SHOW__EPIC_CHEST_COMPLETED_POPUP:
            SetState(PlayerProgressManager::GetEpicChestState(oldWorld) == EEpicChestState::OPENED
                         ? M::DONE__SHOW__EPIC_CHEST_COMPLETED_POPUP
                         : M::ALL_DONE);
            break;
        case M::DONE__SHOW__EPIC_CHEST_COMPLETED_POPUP:
            SetState(M::ALL_DONE);
            break;
        // The SHOW states other than the popup one stay here, however often they are updated,
        // until SetState is called with their DONE state. ALL_DONE lands here as well, which ends
        // the chain of nested SetState calls.
        default:
            break;
    }
}

// --- scrolling ------------------------------------------------------------------------

void SagaMenu::SetScrollTarget(float fY, bool /*bForceAutoScroll*/) {
    kiln::ScrollRect* scroll = m_pScrollRect.Get();
    scrollArrived_ = false;
    // Without a scroll view UpdateAutoScroll reports arrival at once, so the state machine does
    // not hang.
    if (scroll == nullptr) {
        m_fAutoScrollStep = 0.0f;
        return;
    }
    // A scroll view without its own viewport is measured by its own rectangle.
    const kiln::RectTransform* view =
        scroll->viewport ? scroll->viewport.Get()
                         : dynamic_cast<kiln::RectTransform*>(&scroll->transform());
    const float v = view ? view->rect().height : 0.0f;
    m_fAutoScrollTarget = SagaScrollTarget(fY, m_fContentHeight, v);
    // A tenth of the distance per update, not per second: from 0.2 to 0.7 the step is 0.05 and the
    // scroll takes about ten updates at any frame rate.
    m_fAutoScrollStep = (m_fAutoScrollTarget - scroll->verticalNormalizedPosition()) / 10.0f;
    // A step of zero means "jump to the target" to UpdateAutoScroll. The limit matches the one of
    // its stuck test, so a step that is kept is not mistaken for a view that stopped moving.
    if (std::fabs(m_fAutoScrollStep) < 0.000001f) m_fAutoScrollStep = 0.0f;
    // Only the first target after START jumps; the flag is used up here and later targets glide.
    if (m_bFirstScroll) {
        m_bFirstScroll = false;
        m_fAutoScrollStep = 0.0f;
    }
}

bool SagaMenu::UpdateAutoScroll(float fDeltaTime) {
    kiln::ScrollRect* scroll = m_pScrollRect.Get();
    if (scroll == nullptr) return true;
    // Brings the layout up to date before the position is read; the second call does the same for
    // the reading after the write.
    kiln::Canvas::ForceUpdateCanvases();
    float position = scroll->verticalNormalizedPosition();
    // This works with a zero delta too, so a jump completes inside the SetState call that asked
    // for it.
    if (m_fAutoScrollStep == 0.0f) {
        position = m_fAutoScrollTarget;
    } else if (fDeltaTime != 0.0f) {
        position += m_fAutoScrollStep;
        // An overshoot in either direction is set to exactly the target, which is why the plain
        // float comparison in the return value is enough to detect arrival.
        if ((m_fAutoScrollStep > 0.0f && position > m_fAutoScrollTarget) ||
            (m_fAutoScrollStep < 0.0f && position < m_fAutoScrollTarget)) {
            position = m_fAutoScrollTarget;
        }
    }
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(position);
    kiln::Canvas::ForceUpdateCanvases();
    // The scroll view may clamp the position (content shorter than its
    // view): the target counts as reached once the view stops moving.
    const float now = scroll->verticalNormalizedPosition();
    // Updates with a zero delta are left out, as they do not move the view and would look stuck.
    // The starting value of -1 lies outside the scroll range, so the first reading is not taken
    // for a standstill.
    const bool stuck = std::fabs(now - lastScrollPosition_) < 0.000001f && fDeltaTime != 0.0f;
    lastScrollPosition_ = now;
    return position == m_fAutoScrollTarget || m_fAutoScrollStep == 0.0f || stuck;
}

void SagaMenu::OnScroll() {
    // Culling waits for both flags, so levels are not hidden while the reveal still scrolls past
    // them; RunEndState sets the second one.
    if (m_bCanHideLevels_FramesPassed && m_bCanHideLevels_AutoScrollEnded)
        HideObjectsOutsideScreen();
}

void SagaMenu::SetVerticalScroll(bool enabled) {
    if (kiln::ScrollRect* scroll = m_pScrollRect.Get()) scroll->vertical = enabled;
}

// --- refresh ---------------------------------------------------------------------------

void SagaMenu::UpdateUI() {
    for (auto& panel : m_arrInstWorld_UI) {
        if (World_UI* w = panel.Get()) w->UpdateUI(*this);
    }
}

void SagaMenu::RefreshUI() {
    // The refresh first clears the grey panel, the tutorial panel and the panel's button, then
    // lets the current state put back what it needs. Overlays from an earlier state would
    // otherwise stay on screen.
    RefreshFreeChestEvent(EventData::EmptyEventData);
    if (kiln::GameObject* gray = m_pPanelGray.Get()) gray->SetActive(false);
    if (kiln::GameObject* panel = m_pPanelTutorial.Get()) panel->SetActive(false);
    if (ButtonRelease* b = m_pPanelGrayButton.Get())
        b->SetInteractable(ButtonRelease::EState::DISABLED);
    // Skips the reveal by writing the state directly, so m_arrStatesEntered_ gets no entry for it.
    // It has to happen before the panels refresh, because they are handed this menu and draw by
    // its state.
    if (m_bUnlockAll_) m_eSagaMenuAnimState = M::ALL_DONE;
    for (auto& panel : m_arrInstWorld_UI) {
        if (World_UI* w = panel.Get()) w->RefreshUI(*this);
    }
    const int s = static_cast<int>(m_eSagaMenuAnimState);
    // Covers the chest states from SHOW__EPIC_CHEST_UNLOCK to
    // DONE__SHOW__EPIC_CHEST_COMPLETED_POPUP. The scroll towards the chest (90) is below the range
    // and keeps the map ungreyed.
    if (s >= 100 && s <= 111) {
        if (kiln::GameObject* gray = m_pPanelGray.Get()) gray->SetActive(true);
        World_UI* w = GetWorld(m_pSagaLastClickedLevelOldState.m_nWorldIdx);
        if (w && w->m_pSagaMapEpicChest) w->m_pSagaMapEpicChest->DrawOnTop(true);
    }
    // This runs on every refresh in ALL_DONE, not just the first, so each hint has to decide for
    // itself whether it is still due.
    if (m_eSagaMenuAnimState == M::ALL_DONE) {
        RunEndState();
    } else {
        SetVerticalScroll(false);
        SetHomeButton(false, false);
    }
}

void SagaMenu::SetHomeButton(bool active, bool onTop) {
    ButtonRelease* back = m_pBtnBack.Get();
    if (back == nullptr) return;
    back->gameObject().SetActive(active);
    back->DrawOnTop(onTop);
}

void SagaMenu::RefreshFreeChestEvent(EventData /*data*/) {
    // The event data is ignored and the badge is worked out from the player's progress, which lets
    // RefreshUI call this with empty data.
    if (kiln::Image* badge = m_pBtnBackBadge_.Get()) {
        badge->gameObject().SetActive(PlayerProgressManager::IsFreeChestAvailable() &&
                                      PlayerProgressManager::IsFreeChestUnlocked());
    }
}

void SagaMenu::OnToggleUnlockAll() {
    // Switching the toggle off again does not bring back a skipped reveal: the state stays at
    // ALL_DONE.
    m_bUnlockAll_ = !m_bUnlockAll_;
    if (m_bInitialized) RefreshUI();
}

// --- end state ---------------------------------------------------------------------------

void SagaMenu::RunEndState() {
    // Scrolling and the home button get their normal settings first because the hints below
    // override them; in the reverse order a hint's scroll lock would be undone at once. The two
    // level hints exclude each other, since one needs level (0, 0) uncompleted and the other
    // completed.
    m_bCanHideLevels_AutoScrollEnded = true;
    SetVerticalScroll(true);
    SetHomeButton(true, false);
    TryToShowTutorialLevel1OpenHint();
    TryToShowTutorialLevel2OpenHint();
    TryToShowTutorialHomeButtonHint();
    TryToShowEpicChestUnlockHint();
    TryToShowSurveyPopup();
}

void SagaMenu::TryToShowTutorialLevel1OpenHint() {
    // No tutorial flag is asked here: the first level is highlighted on every end state until it
    // has been completed.
    if (SagaManager::Instance().IsMazeCompleted(0, 0)) return;
    World_UI* w = GetWorld(0);
    if (w == nullptr || w->m_arrSagaLevels.empty()) return;
    // The home button stays above the grey panel: a player who does not
    // want to play yet still has a way off the map.
    SetHomeButton(true, true);
    if (kiln::GameObject* gray = m_pPanelGray.Get()) gray->SetActive(true);
    w->m_arrSagaLevels[0].DrawOnTop(true);
    SetVerticalScroll(false);
}

void SagaMenu::TryToShowTutorialLevel2OpenHint() {
    const ETutorialType hint = ETutorialType::SAGA_MAP_LEVEL_2_OPEN_HINT;
    SagaManager& saga = SagaManager::Instance();
    if (!Active(hint) || !saga.IsMazeCompleted(0, 0)) return;
    // The player has already beaten the second level, so the hint is marked as displayed without
    // being shown.
    if (saga.IsMazeCompleted(0, 1)) {
        PlayerProgressManager::DoTutorialEntityDisplayed(hint);
        return;
    }
    World_UI* w = GetWorld(0);
    // Leaves the hint unmarked, so a later refresh can try again.
    if (w == nullptr || w->m_arrSagaLevels.size() < 2) return;
    HideAllTutorialHints();
    SetHomeButton(true, true);
    SendTutorialStart(hint);
    if (kiln::GameObject* gray = m_pPanelGray.Get()) gray->SetActive(true);
    w->m_arrSagaLevels[1].DrawOnTop(true);
    SetVerticalScroll(false);
    ActivateHint(static_cast<int>(hint), true, -1, true);
}

bool SagaMenu::CanShowHomeButtonHint() const {
    // Indices count from zero, so this waits for the sixth level of the first world.
    return Active(ETutorialType::SAGA_MAP_HOME_BUTTON_HINT) &&
           SagaManager::Instance().IsMazeUnlocked(0, 5);
}

void SagaMenu::TryToShowTutorialHomeButtonHint() {
    if (!CanShowHomeButtonHint()) return;
    const ETutorialType hint = ETutorialType::SAGA_MAP_HOME_BUTTON_HINT;
    // Runs after the level hints and takes down whichever of them is up, so that only this one
    // remains.
    HideAllTutorialHints();
    SendTutorialStart(hint);
    // Remembered so that OnBackButton can send the closing event for the start sent above.
    m_bIsTutorialHomeButtonHintActive = true;
    if (kiln::GameObject* gray = m_pPanelGray.Get()) gray->SetActive(true);
    SetHomeButton(true, true);
    PlayerProgressManager::DoTutorialEntityDisplayed(hint);
    ActivateHint(static_cast<int>(hint), true, -1, true);
    // Counterpart of the StopTouch in TryToShowSagaGateLastLevelClearedAndNotEnoughPizzaHint,
    // which blocks input when this hint is due.
    if (MenuManager* menus = Menus()) menus->AllowTouch();
}

void SagaMenu::TryToShowEpicChestUnlockHint() {
    if (!m_bShowEpicChestUnlockHint) return;
    // Cleared before the work, so the next refresh in ALL_DONE does not show the hint again.
    m_bShowEpicChestUnlockHint = false;
    const int world = m_pSagaLastClickedLevelOldState.m_nWorldIdx;
    if (kiln::GameObject* gray = m_pPanelGray.Get()) gray->SetActive(true);
    SetVerticalScroll(false);
    World_UI* w = GetWorld(world);
    if (w && w->m_pSagaMapEpicChest) w->m_pSagaMapEpicChest->DrawOnTop(true);
    const ETutorialType hint = ETutorialType::SAGA_MAP_CHEST_UNLOCKED;
    ActivateHint(static_cast<int>(hint), true, world, true);
    if (Active(hint)) {
        PlayerProgressManager::DoTutorialEntityDisplayed(hint);
    } else if (ButtonRelease* b = m_pPanelGrayButton.Get()) {
        b->SetInteractable(ButtonRelease::EState::ENABLED);
    }
    ActivateHint(static_cast<int>(hint), true, world, false);
}

void SagaMenu::HideEpicChestUnlockHint() {
    HideAllTutorialHints();
    if (kiln::GameObject* gray = m_pPanelGray.Get()) gray->SetActive(false);
    if (ButtonRelease* b = m_pPanelGrayButton.Get())
        b->SetInteractable(ButtonRelease::EState::DISABLED);
    SetVerticalScroll(true);
}

void SagaMenu::TryToShowSurveyPopup() {
    RMSPlayerProgressData* data = PlayerProgressManager::Data();
    if (data == nullptr || !data->m_bForceShowSurveyPopup || data->m_bSurveyRewardReceived) return;
    // The request is used up and a save scheduled before the popup opens, so one request does not
    // open it again on each refresh.
    data->m_bForceShowSurveyPopup = false;
    PlayerProgressManager::SetSaveOnNextFrame();
    // The survey popup selects its request page when it opens from here.
    if (MenuManager* menus = Menus()) {
        menus->SetNextScreen(EMenuScreenType::MENU_SURVEY_POPUP, true, false);
    }
}

void SagaMenu::TryToShowSagaGateLastLevelClearedAndNotEnoughPizzaHint() {
    const ETutorialType hint =
        ETutorialType::SAGA_GATE_LAST_LEVEL_CLEARED_AND_NOT_ENOUGH_PIZZA_HINT;
    if (Active(hint)) {
        // Names the world after the last unlocked one: with index 2 unlocked, the popup gets 3.
        TutorialSagaGatePopupMenu::Show(Menus(), static_cast<int>(hint),
                                        SagaManager::Instance().GetLastUnlockedWordIndex() + 1);
    }
    if (CanShowHomeButtonHint()) {
        if (MenuManager* menus = Menus()) menus->StopTouch();
    }
}

// --- buttons -----------------------------------------------------------------------------

// The home hint only points the button out; the button works before it has
// been shown too.
void SagaMenu::OnBackButton() {
    if (m_bIsTutorialHomeButtonHintActive) {
        // Reset so that only the first press after the hint sends the closing event.
        m_bIsTutorialHomeButtonHintActive = false;
        Statistics::OnEventTutorial(static_cast<int>(ETutorialType::SAGA_MAP_HOME_BUTTON_HINT),
                                    false);
    }
    if (MenuManager* menus = Menus()) menus->OnBack(false);
}

void SagaMenu::OnPanelGrayButtonClick() {
    if (m_bShowEpicChestUnlockHint && m_pSagaLastClickedLevelOldState.m_nWorldIdx >= 0) {
        HideEpicChestUnlockHint();
    }
}

// --- culling -------------------------------------------------------------------------------

void SagaMenu::HideObjectsOutsideScreen() {
    for (auto& panel : m_arrInstWorld_UI) {
        World_UI* w = panel.Get();
        if (w == nullptr) continue;
        for (SagaLevel& entry : w->m_arrSagaLevels) {
            SagaMapLevel* level = entry.m_pSagaMapLevel.Get();
            if (level == nullptr) continue;
            // Read before CheckInScreen so the two results can be compared. Only a level that has
            // just come into view gets its current state applied again; doing so for all of them
            // would repeat the work on every scroll event.
            const bool was = level->IsInScreen();
            if (level->CheckInScreen() && !was) {
                level->SetState(ESagaWorldLevelState::CURRENT_STATE, {}, {}, 0, 0, 0);
            }
        }
    }
}

void SagaMenu::ShowAllObjects() {
    for (auto& panel : m_arrInstWorld_UI) {
        World_UI* w = panel.Get();
        if (w == nullptr) continue;
        for (SagaLevel& entry : w->m_arrSagaLevels) {
            SagaMapLevel* level = entry.m_pSagaMapLevel.Get();
            if (level == nullptr) continue;
            const bool was = level->IsInScreen();
            level->SetElementsVisible(true);
            // Set by hand, without a position check, so that levels off screen count as visible
            // too; the old value decides below which of them need their state applied again.
            level->m_bInScreen = true;
            if (!was) level->SetState(ESagaWorldLevelState::CURRENT_STATE, {}, {}, 0, 0, 0);
        }
    }
}

}  // namespace nomzo
