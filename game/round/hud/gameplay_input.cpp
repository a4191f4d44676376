/*
 * Follows one finger with a small state machine that advances once per frame. MyUpdate() disarms
 * the detector when the touch count is not one, UpdateInput() starts, restarts or ends a
 * measurement, and UpdateCheckingSwipe() compares the distance with the pixel threshold. MyStart()
 * has to run before the first update: the threshold starts at 0, and with that every measured
 * frame would count as a swipe. Touches and arrow keys both end in Input_Done(), which drops them
 * while the component is inactive.
 */
#include "game/round/hud/gameplay_input.h"

#include <cmath>
#include <limits>

#include "game/core/base/logic_event_manager.h"
#include "game/core/device/device_graphics_quality.h"
#include "game/core/ports/player_settings_access.h"
#include "kiln/core/time.h"
#include "kiln/input/input.h"

namespace nomzo {

// ---- CustomInput ------------------------------------------------------------

int CustomInput::TouchCount() {
    if (s_override_) return s_override_->touchCount;
    return kiln::Input::Get().touchCount();
}

float CustomInput::GetCursorPostion_X() {
    return GetCursorPostion_V3().x;
}
float CustomInput::GetCursorPostion_Y() {
    return GetCursorPostion_V3().y;
}

kiln::Vec3 CustomInput::GetCursorPostion_V3() {
    // With an override set, the engine's position is not read at all. z is always 0, so the
    // distances below are distances on the screen plane.
    const kiln::Vec2 p = s_override_ ? s_override_->position : kiln::Input::Get().mousePosition();
    return {p.x, p.y, 0.0f};
}

bool CustomInput::IsClickPressed(bool bJustOneClick) {
    const int n = TouchCount();
    return bJustOneClick ? n == 1 : n >= 1;
}

// ---- GameplayInput ----------------------------------------------------------

KILN_REGISTER_COMPONENT(GameplayInput, ZkBehaviour) {
    KILN_FIELD(MaxSwipeTime);
    KILN_FIELD(m_InputSettings);
    KILN_FIELD(MinSwipeDistInch);
    KILN_FIELD(arrowKeysSteer_);
    KILN_METHOD(OnTapOnGameplayInputZone);
}

void GameplayInput::MyStart() {
    const DeviceGraphicsQuality* quality = DeviceGraphicsQuality::Instance();
    MyStart(kiln::Input::Get().dpi(), quality ? quality->m_fScalingFactor : 1.0f);
}

void GameplayInput::MyStart(float fDpi, float fScalingFactor) {
    // Must come first: it sets MinSwipeDistInch, which the pixel distance is computed from.
    UpdateSensitivity();
    // A screen that does not know its density still needs a threshold that
    // tells a swipe from a tap's jitter.
    if (!(fDpi > 0.0f) || !std::isfinite(fDpi)) {
        m_minSwipeDistPX = kMinSwipeDistPxWithoutDpi;
    } else {
        // Reached only with a positive, finite dpi; the negated comparison above also catches NaN.
        // Example: 0.25 inch at 400 dpi and a scale of 0.9 gives 90 pixels.
        m_minSwipeDistPX = MinSwipeDistInch * fDpi * fScalingFactor;
    }
}

void GameplayInput::UpdateSensitivity() {
    UpdateSensitivity(PlayerSettingsAccess::Get().GetSwipeSensitivity());
}

// Changes the distance in inches only. The pixel threshold used for detection follows when
// MyStart() runs again.
void GameplayInput::UpdateSensitivity(int eSensitivity) {
    switch (static_cast<InputSensitivities>(eSensitivity)) {
        case InputSensitivities::SENSITIVITY_LOW:
            MinSwipeDistInch = m_InputSettings.m_SensitivityLow;
            break;
        case InputSensitivities::SENSITIVITY_MEDIUM:
            MinSwipeDistInch = m_InputSettings.m_SensitivityMedium;
            break;
        case InputSensitivities::SENSITIVITY_HIGH:
            MinSwipeDistInch = m_InputSettings.m_SensitivityHigh;
            break;
        default:
            break;
    }
}

void GameplayInput::OnTapOnGameplayInputZone() {
    if (CustomInput::IsClickPressed(true)) m_inputIsOn = true;
}

void GameplayInput::SetActiveState(bool active) {
    m_isActive = active;
    // The current touch stops counting, and a new touch-down on the zone is needed to arm again.
    // That touch-down arms even while inactive; its swipes are then dropped in Input_Done().
    if (!active) m_inputIsOn = false;
}

void GameplayInput::MyUpdate() {
    MyUpdate(kiln::Time::deltaTime());
}

void GameplayInput::MyUpdate(float fDeltaTime) {
    // Has to run before UpdateInput(), so that a second finger ends the gesture before this
    // frame's distance is measured. Going back to one finger does not arm again.
    if (m_inputIsOn && !CustomInput::IsClickPressed(true)) m_inputIsOn = false;
    UpdateInput(fDeltaTime);
    if (arrowKeysSteer_) UpdateArrowKeys();
}

void GameplayInput::UpdateInput(float fDeltaTime) {
    if (m_inputIsOn) {
        const kiln::Vec3 pos = CustomInput::GetCursorPostion_V3();
        if (!m_tapIsOn) {
            m_tapIsOn = true;
            m_oldPos = pos;
            m_timerNotMoved = 0.0f;
            StartCheckingSwipe();
        }
        // Without a time limit the restart on resting is off too, and a paused drag keeps its
        // starting point.
        if (MaxSwipeTime > 0.0f) {
            const kiln::Vec3 d = pos - m_oldPos;
            const float eps = std::numeric_limits<float>::epsilon();
            if (d.x * d.x + d.y * d.y + d.z * d.z <= eps * eps) {
                m_timerNotMoved += fDeltaTime;
                // The rest timer is not reset here, so the start point and the swipe clock are
                // renewed each frame until the finger moves. With frames of 0.1 s, the second
                // resting frame reaches 0.2 and restarts.
                if (m_timerNotMoved >= kRestTimeToRestart) StartCheckingSwipe();
            } else {
                m_timerNotMoved = 0.0f;
            }
        }
    } else if (m_tapIsOn) {
        // Clears the check before UpdateCheckingSwipe() runs, so the position at lift-off cannot
        // complete a swipe.
        m_tapIsOn = false;
        m_swipeCheckOn = false;
    }
    UpdateCheckingSwipe(fDeltaTime);
    // Stored last, because the rest test above needs the previous frame's position.
    if (m_inputIsOn) m_oldPos = CustomInput::GetCursorPostion_V3();
}

void GameplayInput::StartCheckingSwipe() {
    m_swipeCheckOn = true;
    m_startSwipePos = CustomInput::GetCursorPostion_V3();
    m_crtSwipePos = m_startSwipePos;
    m_crtSwipeDistSq = 0.0f;
    m_crtSwipeTimer = 0.0f;
}

void GameplayInput::UpdateCheckingSwipe(float fDeltaTime) {
    if (!m_swipeCheckOn) return;
    m_crtSwipeTimer += fDeltaTime;
    m_crtSwipePos = CustomInput::GetCursorPostion_V3();
    const kiln::Vec3 d = m_crtSwipePos - m_startSwipePos;
    m_crtSwipeDistSq = d.x * d.x + d.y * d.y + d.z * d.z;
    if (m_crtSwipeDistSq < m_minSwipeDistPX * m_minSwipeDistPX) return;
    // A time exactly at the limit still counts. One frame sends at most one swipe: a jump of 200
    // pixels with a threshold of 50 gives one, since the next measurement starts at the finger's
    // present position.
    if (MaxSwipeTime <= 0.0f || MaxSwipeTime >= m_crtSwipeTimer) OnSwipeDone();
    // Too slow or done: either way the next swipe counts from here.
    StartCheckingSwipe();
}

GameplayInput::InputTypes GameplayInput::SwipeFromDelta(float dx, float dy) {
    if (std::fabs(dx) > std::fabs(dy)) {
        return dx > 0.0f ? InputTypes::SWIPE_RIGHT : InputTypes::SWIPE_LEFT;
    }
    return dy > 0.0f ? InputTypes::SWIPE_UP : InputTypes::SWIPE_DOWN;
}

void GameplayInput::OnSwipeDone() {
    Input_Done(
        SwipeFromDelta(m_crtSwipePos.x - m_startSwipePos.x, m_crtSwipePos.y - m_startSwipePos.y));
}

void GameplayInput::Input_Done(InputTypes inputType) {
    if (!m_isActive) return;
    EventData data;
    data.valueInt = static_cast<int>(inputType);
    LogicEventManager::TriggerEvent(ELogicEventType::INPUT_DONE, data);
}

// Works without an armed touch. GetKeyDown reports the press and not the hold, so a held key sends
// one swipe; two keys pressed in the same frame send two, in table order.
void GameplayInput::UpdateArrowKeys() {
    const kiln::Input& input = kiln::Input::Get();
    struct KeySwipe {
        kiln::Key key;
        InputTypes swipe;
    };
    static constexpr KeySwipe kKeys[] = {{kiln::Key::Left, InputTypes::SWIPE_LEFT},
                                         {kiln::Key::Right, InputTypes::SWIPE_RIGHT},
                                         {kiln::Key::Up, InputTypes::SWIPE_UP},
                                         {kiln::Key::Down, InputTypes::SWIPE_DOWN}};
    for (const KeySwipe& k : kKeys) {
        if (input.GetKeyDown(k.key)) OnEditorInputDone(k.swipe);
    }
}

}  // namespace nomzo
