/*
 * Drives the pieces of the saga map: level buttons, roads, gates and epic chests, plus the popup
 * that explains a closed gate. An element's SetState stores the state, refreshes what it displays
 * and restarts the matching animation. Its UpdateUI later checks whether that animation has ended
 * and then moves SagaMenu from a SHOW step to the matching DONE step. The map advances this way
 * only if the element is in a transition state and the map is in the step that belongs to it.
 */
#include "game/screens/round/saga_map_elements.h"

#include <algorithm>
#include <string>

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/hats_globals_data.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/screens/round/hint_buttons.h"
#include "game/screens/round/saga_menu.h"
#include "kiln/input/input.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(SagaMapLevel, kiln::Component) {
    KILN_FIELD(m_pButton);
    KILN_FIELD(m_arrLockedTextsToColor);
    KILN_FIELD(m_arrUnLockedTextsToColor);
    KILN_FIELD(m_arrVariationImages);
    KILN_FIELD(m_pCurrentVariationImages);
    KILN_FIELD(m_pCurrentVariationDefaultSprite);
    KILN_FIELD(m_arrLevelNoTexts);
    KILN_FIELD(m_pCurrentGoalTodo);
    KILN_FIELD(m_pCurrentGoalDone);
    KILN_FIELD(m_pCompletedGoalTodo);
    KILN_FIELD(m_pCompletedGoalDone);
    KILN_FIELD(m_pAnimator);
}
KILN_REGISTER_COMPONENT(SagaMapRoad, kiln::Component) {
    KILN_FIELD(m_arrImagesToColor);
    KILN_FIELD(m_pAnimator);
}
KILN_REGISTER_COMPONENT(SagaMapGate, kiln::Component) {
    KILN_FIELD(pButton);
    KILN_FIELD(pTxtCondition);
    KILN_FIELD(pGoalImage);
    KILN_FIELD(m_pParentFillRectTransform);
    KILN_FIELD(m_pFillRectTransform);
    KILN_FIELD(m_pAnimator);
}
KILN_REGISTER_COMPONENT(SagaMapEpicChest, kiln::Component) {
    KILN_FIELD(pButton);
    KILN_FIELD(pTxtCondition);
    KILN_FIELD(pGoalImage);
    KILN_FIELD(m_pParentFillRectTransform);
    KILN_FIELD(m_pFillRectTransform);
    KILN_FIELD(m_pAnimator);
}
KILN_REGISTER_COMPONENT(World_UI, ZkBehaviour) {
    KILN_FIELD(m_nIdx);
    KILN_FIELD(m_Image);
    KILN_FIELD(m_pEpicChestPrefab);
    KILN_FIELD(m_pGatePrefab);
    KILN_FIELD(m_pUnLockedTextsToColor);
    KILN_FIELD(m_pColorForFirstLevel);
    KILN_FIELD(m_pColorForLastLevel);
    KILN_FIELD(m_arrLevels);
    KILN_METHOD(OnGateClicked);
    KILN_METHOD(OnEpicChestClicked);
}
KILN_REGISTER_COMPONENT(TutorialSagaGatePopupMenu, MenuScreen) {
    KILN_METHOD(OnOkButtonClicked);
}

namespace {

// May return null, so callers test it and the map works without sound.
SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

const WorldEntity* WorldData(int world) {
    const WorldListData* list = WorldListData::Current();
    // Without a current world list the result is null. Callers take that as no data: they keep
    // their sprites and skip the counter.
    return list ? list->GetWorld(world) : nullptr;
}

void SetSprite(kiln::Image* image, std::string_view spriteName) {
    // An empty name, or one the asset database does not find, leaves the present sprite in place.
    if (image == nullptr || spriteName.empty()) return;
    if (auto sprite = kiln::AssetDatabase::Main().Find<kiln::Sprite>(spriteName))
        image->SetSprite(sprite);
}

}  // namespace

// --- animator states ------------------------------------------------------------

std::string_view LevelAnimatorState(ESagaWorldLevelState state) {
    using S = ESagaWorldLevelState;
    // The strings have to match the animator's state names letter for letter. Values without a
    // case, CURRENT_STATE among them, fall to the locked idle state, so a new enumerator looks
    // locked until it gets its own line.
    switch (state) {
        case S::locked_TO_current_goal_todo:
            return "sagaLvBt_locked_TO_currentGoalTodo";
        case S::current_goal_todo_IDLE:
            return "sagaLvBt_currentGoalTodo_IDLE";
        case S::current_goal_todo_TO_current_goal_done:
            return "sagaLvBt_currentGoalTodo_TO_currentGoalDone";
        case S::current_goal_done_IDLE:
            return "sagaLvBt_currentGoalDone_IDLE";
        case S::current_goal_todo_TO_completed_goal_todo:
            return "sagaLvBt_currentGoalTodo_TO_completedGoalTodo";
        case S::current_goal_done_TO_completed_goal_done:
            return "sagaLvBt_currentGoalDone_TO_completedGoalDone";
        case S::completed_goal_todo_IDLE:
            return "sagaLvBt_completedGoalTodo_IDLE";
        case S::completed_goal_todo_TO_completed_goal_done:
            return "sagaLvBt_completedGoalTodo_TO_completedGoalDone";
        case S::completed_goal_done_IDLE:
            return "sagaLvBt_completedGoalDone_IDLE";
        default:
            return "sagaLvBt_locked_IDLE";
    }
}

std::string_view RoadAnimatorState(ESagaWorldRoadState state) {
    // The locked state has no case of its own and comes from the default, as in the gate and chest
    // tables below.
    switch (state) {
        case ESagaWorldRoadState::locked_TO_unlocked:
            return "sagaLvRoad_locked_TO_unlocked";
        case ESagaWorldRoadState::unlocked_IDLE:
            return "sagaLvRoad_unlocked_IDLE";
        default:
            return "sagaLvRoad_locked_IDLE";
    }
}

std::string_view GateAnimatorState(ESagaWorldGateState state) {
    switch (state) {
        case ESagaWorldGateState::locked_TO_unlocked:
            return "sagaMapGate_locked_to_unlocked";
        case ESagaWorldGateState::unlocked_IDLE:
            return "sagaMapGate_unlocked_IDLE";
        default:
            return "sagaMapGate_locked_IDLE";
    }
}

std::string_view EpicChestAnimatorState(EEpicChestState state) {
    switch (state) {
        case EEpicChestState::LOCKED_TO_UNLOCKED:
            return "sagaMapEpicChest_locked_to_unlocked";
        case EEpicChestState::UNLOCKED:
            return "sagaMapEpicChest_unlocked_IDLE";
        // The opened chest uses the animation called collected, so the enumerator and the state
        // name differ here.
        case EEpicChestState::OPENED:
            return "sagaMapEpicChest_collected_IDLE";
        default:
            return "sagaMapEpicChest_locked_IDLE";
    }
}

// Switches the animator off and on before playing, so that asking for the state it is already in
// starts it over. Play is skipped while the object is inactive in the hierarchy, so a state set on
// a hidden element does not begin there; SagaMapLevel can replay its own through CURRENT_STATE.
void RestartAnimatorState(kiln::Animator* animator, std::string_view state) {
    if (animator == nullptr) return;
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    if (animator->gameObject().activeInHierarchy() && animator->enabled()) animator->Play(state);
}

bool IsAnimatorStatePlaying(const kiln::Animator* animator) {
    // No animator counts as not playing, so a caller that waits for the end goes on at once
    // instead of waiting for good.
    if (animator == nullptr) return false;
    // Normalized time measures progress through the clip: 0.5 is halfway and 1.0 the end. A
    // looping idle passes 1.0 after its first run, so from then on it too reads as finished.
    return animator->GetCurrentAnimatorStateInfo(0).normalizedTime <= 1.0f;
}

// Takes the colour's red, green and blue but leaves the graphic's own alpha: opaque red on a text
// at alpha 0.5 gives red at 0.5, so a faded element stays faded.
void TintKeepingAlpha(kiln::Graphic* graphic, kiln::Color colour) {
    if (graphic == nullptr) return;
    graphic->color = {colour.r, colour.g, colour.b, graphic->color.a};
}

// Shows progress as text and as a bar, and either works when the other is missing. The cap applies
// to the bar and not to the text: 12 of 10 in a frame 200 wide reads "12/10" with a bar of 200
// when capped and 240 when not.
void ShowCounter(kiln::Text* text, kiln::RectTransform* frame, kiln::RectTransform* fill, int shown,
                 int needed, bool capFill) {
    if (text != nullptr) text->SetText(std::to_string(shown) + "/" + std::to_string(needed));
    if (frame == nullptr || fill == nullptr) return;
    const int filled = capFill ? std::min(needed, shown) : shown;
    float width = 0.0f;
    // A count of zero or below gives an empty bar, so showing one less than nothing collected
    // cannot produce a negative width.
    if (needed > 0 && filled > 0) {
        // The casts come before the division, as 3 / 10 in integers would be 0. In a frame 200
        // wide, 3 of 10 gives 60.
        width = static_cast<float>(filled) / static_cast<float>(needed) * frame->rect().width;
    } else if (needed <= 0) {
        // Nothing to collect: the counter is complete.
        width = frame->rect().width;
    }
    fill->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Horizontal, width);
}

// --- level button -----------------------------------------------------------------

void SagaMapLevel::OnCreated() {
    if (ButtonRelease* button = m_pButton.Get()) {
        // The button object has an animator of its own beside m_pAnimator. It may be missing, so
        // later uses test it.
        m_pButtonAnimator = button->gameObject().GetComponent<kiln::Animator>();
        // The listener captures nothing and looks the audio manager up at the click, so it does
        // not depend on the manager existing now or on this object's lifetime.
        button->m_pOnClick.AddListener([] {
            if (SpecificAudioManager* audio = Audio()) audio->OnButtonPress();
        });
    }
}

void SagaMapLevel::SetState(ESagaWorldLevelState state, kiln::Color locked, kiln::Color unlocked,
                            int world, int level, int displayNumber) {
    // CURRENT_STATE is no state of its own but a request to replay the last one. The other
    // arguments are then ignored in favour of the stored ones: after a call with display number
    // 12, a replay passing 0 still prints 12.
    if (state != ESagaWorldLevelState::CURRENT_STATE) {
        eSagaWorldLevelCurrentState = state;
        locked_ = locked;
        unlocked_ = unlocked;
        world_ = world;
        level_ = level;
        display_ = displayNumber;
    }
    UpdateComponents(locked_, unlocked_, world_, level_, display_);
    // The sound belongs to a real change of state. A replay through CURRENT_STATE runs the
    // animation again but stays silent.
    if (eSagaWorldLevelCurrentState ==
            ESagaWorldLevelState::current_goal_todo_TO_current_goal_done &&
        state != ESagaWorldLevelState::CURRENT_STATE) {
        if (SpecificAudioManager* audio = Audio()) audio->OnLevelCompletedWithGoals();
    }
    RestartAnimatorState(m_pAnimator.Get(), LevelAnimatorState(eSagaWorldLevelCurrentState));
    if (kiln::Animator* animator = m_pButtonAnimator.Get()) {
        animator->SetEnabled(false);
        animator->SetEnabled(true);
    }
}

void SagaMapLevel::UpdateComponents(kiln::Color locked, kiln::Color unlocked, int world, int level,
                                    int displayNumber) {
    for (auto& text : m_arrLevelNoTexts) {
        if (kiln::Text* t = text.Get()) t->SetText(std::to_string(displayNumber));
    }
    // The locked and unlocked texts are separate objects, so both sets are coloured whatever the
    // state is.
    for (auto& text : m_arrLockedTextsToColor) TintKeepingAlpha(text.Get(), locked);
    for (auto& text : m_arrUnLockedTextsToColor) TintKeepingAlpha(text.Get(), unlocked);
    if (const WorldEntity* data = WorldData(world)) {
        for (auto* goal : {&m_pCurrentGoalTodo, &m_pCurrentGoalDone, &m_pCompletedGoalTodo,
                           &m_pCompletedGoalDone}) {
            SetSprite(goal->Get(), data->m_pImgItemForLevelBtn);
        }
    }
    UpdateVariationIcon(world, level);
}

void SagaMapLevel::UpdateVariationIcon(int world, int level) {
    // Zero stands for no tutorial, in which case the button shows its number.
    int tutorial = 0;
    // A hat unlocked by this level comes first, without asking whether its tutorial is still
    // active. The level's own tutorial counts only while active, so its icon gives way to the
    // number once that has been displayed.
    const EHatType hat = HatsGlobalsData::SagaLevelUnlockingNewHat(world, level);
    if (hat != EHatType::HAT_NONE) {
        tutorial = static_cast<int>(HatsGlobalsData::GetTutorialType(hat));
    } else {
        const ETutorialType own = SagaManager::Instance().GetLevelTutorialType(world, level);
        if (own != ETutorialType::NONE &&
            PlayerProgressManager::IsTutorialEntityActive(own, true)) {
            tutorial = static_cast<int>(own);
        }
    }
    const SagaMenu* map = nullptr;
    // Climbs from this object through its parents to the nearest SagaMenu, which supplies the
    // icons. With none above, map stays null and there is no icon to look up.
    for (const kiln::GameObject* o = &gameObject(); o != nullptr && map == nullptr;
         o = o->parent()) {
        map = o->GetComponent<SagaMenu>();
    }
    const std::shared_ptr<kiln::Sprite> icon =
        tutorial != 0 && map != nullptr ? map->VariationIcon(tutorial) : nullptr;
    if (tutorial != 0) {
        if (kiln::Image* current = m_pCurrentVariationImages.Get()) current->SetSprite(icon);
        for (auto& image : m_arrVariationImages) {
            if (kiln::Image* i = image.Get(); i != nullptr && icon) {
                i->gameObject().SetActive(true);
                i->SetSprite(icon);
            }
        }
        for (auto& text : m_arrLevelNoTexts) {
            if (kiln::Text* t = text.Get()) t->gameObject().SetActive(false);
        }
        return;
    }
    // Undoes the icon branch. The same button can be refreshed after its tutorial is over, so the
    // default sprite, the hidden variation images and the number texts have to be put back
    // explicitly.
    if (kiln::Image* current = m_pCurrentVariationImages.Get()) {
        current->SetSprite(m_pCurrentVariationDefaultSprite);
    }
    for (auto& image : m_arrVariationImages) {
        if (kiln::Image* i = image.Get()) i->gameObject().SetActive(false);
    }
    for (auto& text : m_arrLevelNoTexts) {
        if (kiln::Text* t = text.Get()) t->gameObject().SetActive(true);
    }
}

void SagaMapLevel::UpdateUI(SagaMenu& map) {
    using S = ESagaWorldLevelState;
    using M = ESagaMenuAnimState;
    // A running animation holds the map at its present step; the tests below are reached once it
    // has ended.
    if (IsAnimatorPlaying()) return;
    const S s = eSagaWorldLevelCurrentState;
    const M m = map.m_eSagaMenuAnimState;
    // Both sides have to agree, so a button that is idle or in another transition cannot end a
    // step meant for a different one. The chain moves the map by one step at most per call.
    if (s == S::locked_TO_current_goal_todo && m == M::SHOW__UNLOCK_LEVEL__LOCKED_TO_CURRENT) {
        map.SetState(M::DONE__SHOW__UNLOCK_LEVEL__LOCKED_TO_CURRENT);
    } else if ((s == S::current_goal_todo_TO_current_goal_done ||
                s == S::completed_goal_todo_TO_completed_goal_done) &&
               m == M::SHOW__LEVEL_COMPLETE_GOAL) {
        map.SetState(M::DONE__SHOW__LEVEL_COMPLETE_GOAL);
    } else if ((s == S::current_goal_todo_TO_completed_goal_todo ||
                s == S::current_goal_done_TO_completed_goal_done) &&
               m == M::SHOW__UNLOCK_LEVEL__CURRENT_TO_COMPLETED) {
        map.SetState(M::DONE__SHOW__UNLOCK_LEVEL__CURRENT_TO_COMPLETED);
    }
}

// Decides whether the button is on screen and shows or hides it to match. Vertically it allows
// half the button's height as a margin: a button 100 high on a screen 1000 high counts from -50 to
// 1050. Horizontally there is no margin, so its position has to lie within the screen's width.
bool SagaMapLevel::CheckInScreen() {
    m_bInScreen = false;
    auto* rect = dynamic_cast<kiln::RectTransform*>(&transform());
    // A negative height means not measured yet. The first measured value is kept, so a later
    // change of the rectangle's size does not move the margin.
    if (fHeight < 0.0f) fHeight = rect ? rect->rect().height : 0.0f;
    const kiln::Input& input = kiln::Input::Get();
    const kiln::Vec3 p = transform().position();
    const float w = static_cast<float>(input.screenWidth());
    const float h = static_cast<float>(input.screenHeight());
    m_bInScreen = p.x >= 0.0f && p.x <= w && p.y >= -fHeight / 2.0f && p.y <= h + fHeight / 2.0f;
    SetElementsVisible(m_bInScreen);
    return m_bInScreen;
}

void SagaMapLevel::SetElementsVisible(bool visible) {
    // The object and both animators are switched together, so a button scrolled out of view does
    // not keep animating.
    gameObject().SetActive(visible);
    if (kiln::Animator* a = m_pAnimator.Get()) a->SetEnabled(visible);
    if (kiln::Animator* a = m_pButtonAnimator.Get()) a->SetEnabled(visible);
}

// --- road, gate, chest --------------------------------------------------------------

void SagaMapRoad::SetState(ESagaWorldRoadState state, kiln::Color colour) {
    eSagaWorldRoadCurrentState = state;
    // The tint is applied again for each state, and the images keep their own alpha.
    for (auto& image : m_arrImagesToColor) TintKeepingAlpha(image.Get(), colour);
    RestartAnimatorState(m_pAnimator.Get(), RoadAnimatorState(state));
}

void SagaMapRoad::UpdateUI(SagaMenu& map) {
    // The road reports back just for its unlocking animation. In its idle states it leaves the
    // map's step alone.
    if (eSagaWorldRoadCurrentState == ESagaWorldRoadState::locked_TO_unlocked &&
        map.m_eSagaMenuAnimState == ESagaMenuAnimState::SHOW__UNLOCK_ROAD && !IsAnimatorPlaying()) {
        map.SetState(ESagaMenuAnimState::DONE__SHOW__UNLOCK_ROAD);
    }
}

void SagaMapGate::SetState(ESagaWorldGateState state, int nWorldID, bool bShowCollectedOld) {
    eSagaWorldGateCurrentState = state;
    const WorldEntity* data = WorldData(nWorldID);
    // An unlocked gate needs no counter. During the unlocking animation the counter is still
    // written, so the numbers are right while the gate opens.
    if (pTxtCondition && state != ESagaWorldGateState::unlocked_IDLE && data != nullptr) {
        // With bShowCollectedOld the count from before the latest item is shown: 5 collected reads
        // as 4. The map can thus show the old number first and then call again for the new one.
        const int shown = SagaManager::Instance().GetPrevWorldItemsCollected(nWorldID) -
                          (bShowCollectedOld ? 1 : 0);
        // The cap is on because more items may be collected than the gate asks for; the bar then
        // stops at the width of its frame.
        ShowCounter(pTxtCondition.Get(), m_pParentFillRectTransform.Get(),
                    m_pFillRectTransform.Get(), shown, data->m_nNoPrevWorldItemsNeededToUnlock,
                    true);
    }
    // A gate is opened with items of the world before it, so its picture comes from that world.
    // World 0 has none before it and keeps the image it has.
    if (const WorldEntity* prev = nWorldID > 0 ? WorldData(nWorldID - 1) : nullptr) {
        SetSprite(pGoalImage.Get(), prev->m_pImgItemForGate);
    }
    if (state == ESagaWorldGateState::locked_TO_unlocked) {
        if (SpecificAudioManager* audio = Audio()) audio->OnChapterUnlocked();
    }
    RestartAnimatorState(m_pAnimator.Get(), GateAnimatorState(state));
    if (ButtonRelease* button = pButton.Get()) {
        // The button has its own animator, apart from the gate's, and is put back to its normal
        // look at each change of state.
        RestartAnimatorState(button->m_pAnimator.Get(), "Normal");
    }
}

void SagaMapGate::UpdateUI(SagaMenu& map) {
    // Of the gate's states, just the unlocking one has a map step waiting for it.
    if (eSagaWorldGateCurrentState == ESagaWorldGateState::locked_TO_unlocked &&
        map.m_eSagaMenuAnimState == ESagaMenuAnimState::SHOW__GATE_UNLOCK && !IsAnimatorPlaying()) {
        map.SetState(ESagaMenuAnimState::DONE__SHOW__GATE_UNLOCK);
    }
}

void SagaMapEpicChest::SetState(EEpicChestState state, int nWorldID, bool bShowCollectedOld) {
    if (state != eEpicChestCurrentState) eEpicChestCurrentState = state;
    // The progress counter is left alone once the chest is unlocked or opened, but it is still
    // written while the unlocking animation runs.
    if (pTxtCondition && state != EEpicChestState::UNLOCKED && state != EEpicChestState::OPENED) {
        // As with the gate, the old count is one less, so the latest gain can be shown as a step
        // from old to new.
        const int shown =
            PlayerProgressManager::GetEpicChestProgress(nWorldID) - (bShowCollectedOld ? 1 : 0);
        ShowCounter(pTxtCondition.Get(), m_pParentFillRectTransform.Get(),
                    m_pFillRectTransform.Get(), shown,
                    PlayerProgressManager::GetEpicChestTarget(nWorldID), false);
    }
    if (const WorldEntity* data = nWorldID > 0 ? WorldData(nWorldID) : nullptr) {
        SetSprite(pGoalImage.Get(), data->m_pImgItemForGate);
    }
    RestartAnimatorState(m_pAnimator.Get(), EpicChestAnimatorState(state));
    if (state == EEpicChestState::LOCKED_TO_UNLOCKED) {
        if (SpecificAudioManager* audio = Audio()) audio->OnEpicChestUnlocked();
    }
    if (ButtonRelease* button = pButton.Get()) {
        RestartAnimatorState(button->m_pAnimator.Get(), "Normal");
    }
}

void SagaMapEpicChest::UpdateUI(SagaMenu& map) {
    // The map waits here until the unlocking animation has ended; the other chest states do not
    // touch its step.
    if (eEpicChestCurrentState == EEpicChestState::LOCKED_TO_UNLOCKED &&
        map.m_eSagaMenuAnimState == ESagaMenuAnimState::SHOW__EPIC_CHEST_UNLOCK &&
        !IsAnimatorPlaying()) {
        map.SetState(ESagaMenuAnimState::DONE__SHOW__EPIC_CHEST_UNLOCK);
    }
}

void SagaMapEpicChest::DrawOnTop(bool b) {
    kiln::Canvas* canvas = m_pCanvas.Get();
    if (canvas == nullptr) return;
    // With overriding on, the canvas is sorted by its own order and not by its parent's, which
    // lifts the chest above the rest. Lowering it has to reset both values.
    canvas->overrideSorting = b;
    canvas->sortingOrder = b ? ButtonRelease::DRAW_ON_TOP_SORTING_ORDER : 0;
}

void SagaLevel::DrawOnTop(bool b) {
    kiln::Canvas* canvas = m_pCanvas.Get();
    if (canvas == nullptr) return;
    canvas->overrideSorting = b;
    canvas->sortingOrder = b ? ButtonRelease::DRAW_ON_TOP_SORTING_ORDER : 0;
    // The highlight follows the raised state. It comes after the canvas test, so a level without a
    // canvas leaves it untouched.
    if (kiln::Image* highlight = m_pImgTutorialHighLight.Get()) {
        highlight->gameObject().SetActive(b);
    }
}

// --- gate tutorial popup ----------------------------------------------------------

void TutorialSagaGatePopupMenu::Show(MenuManager* menus, int eTutorialType, int nWorldID) {
    if (menus == nullptr) return;
    m_nWorldID = nWorldID;
    // The type has to be in place before the transition is requested, because OnActivated reads it
    // to pick the hint.
    if (auto* popup = menus->GetScreenAs<TutorialSagaGatePopupMenu>(
            EMenuScreenType::MENU_POPUP_TUTORIAL_SAGA_GATE)) {
        popup->Set(eTutorialType);
    } else {
        m_eTutorialType = eTutorialType;
    }
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_TUTORIAL_SAGA_GATE, true, false);
    const auto& running = menus->runningTransition();
    // The hint is marked displayed when no transition is running or when the running one leads to
    // this popup. If another screen is on its way in, the hint stays due and can be offered
    // another time.
    if (!running || running->m_eScreen == EMenuScreenType::MENU_POPUP_TUTORIAL_SAGA_GATE) {
        PlayerProgressManager::DoTutorialEntityDisplayed(
            ETutorialType::SAGA_GATE_LAST_LEVEL_CLEARED_AND_NOT_ENOUGH_PIZZA_HINT);
    }
}

void TutorialSagaGatePopupMenu::OnCreated() {
    BindHintButtons(*this, &TutorialSagaGatePopupMenu::OnOkButtonClicked);
    MenuScreen::OnCreated();
}

void TutorialSagaGatePopupMenu::Set(int eTutorialType) {
    m_eTutorialType = eTutorialType;
    // Reports the start of the tutorial; OnOkButtonClicked reports its end with the same type.
    Statistics::OnEventTutorial(eTutorialType, true);
}

void TutorialSagaGatePopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    // Clears leftovers first, so that one hint at most is on show. Type 0 means none was asked
    // for, and the popup then opens without a hint.
    HideAllTutorialHints();
    if (m_eTutorialType != 0) ActivateHint(m_eTutorialType, true, m_nWorldID, true);
}

void TutorialSagaGatePopupMenu::OnOkButtonClicked() {
    OnButtonClick();
    // Sent before the type is cleared, as the event would otherwise carry 0. After the reset,
    // activating the popup again without a new type shows no hint.
    Statistics::OnEventTutorial(m_eTutorialType, false);
    m_eTutorialType = 0;
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

}  // namespace nomzo
