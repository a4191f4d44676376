/*
 * Counts a score text up from 0 to the round's total, and builds the message ribbon of a win
 * banner. The count is a small state machine: StartScoreCountAnim moves it from None to Start,
 * Tick waits and then advances it through Anim, and CountEnd shows the exact total and returns it
 * to None. The running value is a float so that fractions of a point carry over between frames,
 * while the text shows whole points. The total is read on activation, so the round's score must be
 * final by then.
 */
#include "game/screens/round/score_results_widget.h"

#include <algorithm>
#include <cmath>

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/base/logic_event_manager.h"
#include "game/menus/layout_helpers.h"
#include "game/menus/menu_manager.h"
#include "game/menus/text_localized.h"
#include "game/round/logics.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/score_chest_widgets.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/time.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ScoreResultsWidget, kiln::Component) {
    KILN_FIELD(m_pTxtScore);
    KILN_METHOD(OnScoreCountPreviewAnimEnded);
    KILN_METHOD(OnScoreSimpleAnimEnded);
    KILN_METHOD(CountEnd);
}
KILN_REGISTER_COMPONENT(YouWinRibbon, kiln::Component) {
    KILN_FIELD(m_pMessage);
}
KILN_REGISTER_COMPONENT(YouWinBanner, kiln::Component) {
    KILN_FIELD(m_pRibbonPref);
}

namespace {

// May be null, so callers test it before each use.
SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

}  // namespace

void ScoreResultsWidget::OnCreated() {
    ZkBehaviour::OnCreated();
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
    // Hashes the five real triggers under their enum values. Count is the number of them and not a
    // trigger itself.
    for (int i = 0; i < 5; ++i) {
        m_arrTriggersAnimatorScoreAndRays[static_cast<std::size_t>(i)] =
            kiln::Animator::StringToHash(kiln::EnumName(static_cast<ETriggersAnim>(i)));
    }
}

void ScoreResultsWidget::OnActivated() {
    ZkBehaviour::OnActivated();
    m_nScore = 0.0f;
    m_eCountAnimState = ECountAnimState::None;
    m_nStep = 0.0f;
    Show(0);
    m_nTotalScore = round_access::RoundRecord().GetScore();
}

// CountEnd starts the score loop and nothing else in this class stops it, so without this it could
// play on after the widget is gone.
void ScoreResultsWidget::OnDeactivated() {
    if (SpecificAudioManager* audio = Audio()) {
        audio->StopScoreLoop();
        audio->StopScoreAdd();
    }
}

// A request is dropped while the animator is disabled or its object inactive. All five triggers
// are reset before one is set, so an earlier one that was not yet used cannot fire later.
void ScoreResultsWidget::SetAnimatorTrigger(ETriggersAnim trig) {
    kiln::Animator* animator = m_pAnimator.Get();
    if (animator == nullptr || !animator->enabled() ||
        !animator->gameObject().activeInHierarchy()) {
        return;
    }
    for (int id : m_arrTriggersAnimatorScoreAndRays) animator->ResetTrigger(id);
    const int i = static_cast<int>(trig);
    if (i >= 0 && i < 5)
        animator->SetTrigger(m_arrTriggersAnimatorScoreAndRays[static_cast<std::size_t>(i)]);
}

void ScoreResultsWidget::OnScoreCountPreviewAnimEnded() {
    EventData data;
    data.valueInt = 3;
    LogicEventManager::TriggerEvent(ELogicEventType::SAGA_WIN_MENU_STATE, data);
    StartScoreCountAnim();
}

// With the counter at 2, the first Tick lowers it to 1 and returns. The second lowers it to 0,
// works out the step and already adds the first points.
void ScoreResultsWidget::StartScoreCountAnim() {
    m_eCountAnimState = ECountAnimState::Start;
    m_nNoFramesToWait = NO_FRAMES_TO_WAIT;
    if (SpecificAudioManager* audio = Audio()) audio->PlayScoreAdd();
}

// Asked only after the waiting frames, because it measures whichever clip the bar is playing at
// that moment. If the screen, bar, animator or clip is missing, the fixed time is used.
float ScoreResultsWidget::CountDuration() const {
    MenuManager* menus = ContextOf(*this).menus;
    if (menus == nullptr ||
        menus->GetCurrentScreenType() != EMenuScreenType::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS) {
        return kCountSeconds;
    }
    // On the saga win screen the count lasts as long as the score chest
    // bar's fill.
    MenuScreen* win = menus->GetScreen(EMenuScreenType::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS, false);
    ScoreChestsBar* bar =
        win ? win->gameObject().GetComponentInChildren<ScoreChestsBar>() : nullptr;
    kiln::Animator* animator = bar ? bar->GetAnimator() : nullptr;
    if (animator == nullptr) return kCountSeconds;
    const auto clips = animator->GetCurrentAnimatorClipInfo(0);
    if (clips.empty() || !clips.front().clip) return kCountSeconds;
    return clips.front().clip->length();
}

void ScoreResultsWidget::Tick() {
    if (m_eCountAnimState == ECountAnimState::Start) {
        if (--m_nNoFramesToWait > 0) return;
        m_eCountAnimState = ECountAnimState::Anim;
        // The step is in points per second: a total of 3000 over 1.5 seconds gives 2000, so a
        // frame of 0.02 seconds adds 40 points.
        const float d = CountDuration();
        // A clip of no length has nothing to count over: the count ends on
        // its first frame instead of dividing by zero.
        m_nStep = d > 0.0f ? static_cast<float>(static_cast<double>(m_nTotalScore) / d) : 0.0f;
        if (!(d > 0.0f)) {
            CountEnd();
            return;
        }
    }
    if (m_eCountAnimState != ECountAnimState::Anim) return;
    // Compared as whole points: in single precision a large total may never
    // be reached exactly.
    if (m_nTotalScore <= static_cast<std::int64_t>(m_nScore)) {
        CountEnd();
        return;
    }
    m_nScore += kiln::Time::deltaTime() * m_nStep;
    if (SpecificAudioManager* audio = Audio()) audio->PlayScoreAdd();
    // The last step can overshoot, so the text is capped: with a total of 100 and a running value
    // of 103.4 it shows 100, and the next Tick ends the count.
    Show(std::min(m_nTotalScore, static_cast<std::int64_t>(m_nScore)));
}

// Reached from Tick or from a skip. Setting the state to None keeps Tick from counting on, and the
// adding sound is stopped before the loop begins.
void ScoreResultsWidget::CountEnd() {
    m_eCountAnimState = ECountAnimState::None;
    m_nScore = static_cast<float>(m_nTotalScore);
    SetAnimatorTrigger(ETriggersAnim::ScoreAnim);
    Show(m_nTotalScore);
    if (SpecificAudioManager* audio = Audio()) {
        audio->StopScoreAdd();
        audio->OnScoreAnimation();
        audio->PlayScoreLoop();
    }
}

// Also works before the count has started: CountEnd clears a pending Start and puts the full total
// on show.
void ScoreResultsWidget::EndCurrentAnimation() {
    UIUtils::AnimatorEndCurrentAnimation(m_pAnimator.Get(), &gameObject(), false);
    CountEnd();
    if (SpecificAudioManager* audio = Audio()) audio->StopScoreAdd();
}

// Shows the total without sounds or triggers. A count still running would see the total reached
// and end on its next Tick.
void ScoreResultsWidget::OnScoreSimpleAnimEnded() {
    m_nScore = static_cast<float>(m_nTotalScore);
    Show(m_nTotalScore);
}

// The value is stored even without a text, so ShownScore and DumpState still report it.
void ScoreResultsWidget::Show(std::int64_t value) {
    shown_ = value;
    if (kiln::Text* text = m_pTxtScore.Get()) text->SetText(std::to_string(value));
}

void ScoreResultsWidget::DumpState(nlohmann::json& state) const {
    state["shownScore"] = shown_;
    state["totalScore"] = m_nTotalScore;
    state["countState"] = std::string(kiln::EnumName(m_eCountAnimState));
}

// --- Banner ---------------------------------------------------------------------

void YouWinRibbon::Init(const std::string& message) {
    kiln::Text* text = m_pMessage.Get();
    if (text == nullptr) return;
    // The component is destroyed at once, before the message is set, so it has no later chance to
    // replace it.
    if (LocalizedText* localized = text->gameObject().GetComponent<LocalizedText>()) {
        kiln::DestroyImmediate(localized);
    }
    text->SetText(message);
}

// Asks the holder for its object already at creation, and Ribbon asks the same holder again when
// the ribbon is needed.
void YouWinBanner::OnCreated() {
    ZkBehaviour::OnCreated();
    if (PrefabInstance* holder = m_pRibbonPref.Get()) holder->GetObject(false);
}

YouWinRibbon* YouWinBanner::Ribbon() const {
    PrefabInstance* holder = m_pRibbonPref.Get();
    kiln::GameObject* object = holder ? holder->GetObject(false) : nullptr;
    return object ? object->GetComponentInChildren<YouWinRibbon>(true) : nullptr;
}

}  // namespace nomzo
