#pragma once
// Swipe input: Nomzo is steered by swipes of a single finger. GameplayInput,
// a component of the round object, turns a finger movement of at least a
// minimum distance within a maximum time into one of four directions and
// publishes it as the INPUT_DONE logic event. The minimum distance is set in
// inches by the player's sensitivity setting, so a swipe is equally long on
// every screen; a finger that keeps moving makes a new swipe each time it has
// travelled the distance again, so one long drag steers round several
// corners.
//
// On the desktop the mouse is the finger, and the arrow keys give the same
// swipes directly (the entry point other input sources use).
//
// The round object calls MyStart() in its first start-up step and MyUpdate()
// once per frame, paused or not. The detector starts following a touch only
// after the play area's tap zone reports a touch-down
// (OnTapOnGameplayInputZone).
#include <cstdint>
#include <optional>

#include "game/core/objects/zk_behaviour.h"
#include "game/round_model/model/round_types.h"
#include "kiln/core/math.h"
#include "kiln/data/asset.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

// The minimum swipe distance, in inches, of each sensitivity (editor data).
struct InputSettings {
    float m_SensitivityLow = 0.35f;
    float m_SensitivityMedium = 0.25f;
    float m_SensitivityHigh = 0.15f;
};
KILN_RECORD(InputSettings, m_SensitivityLow, m_SensitivityMedium, m_SensitivityHigh)

// The touch screen as the detector reads it; positions in screen pixels, y up.
class CustomInput {
public:
    CustomInput() = delete;

    // What a frame's touch input looks like: tests and the headless runner's
    // scripts set one to stand in for the engine's input.
    struct Frame {
        int touchCount = 0;
        kiln::Vec2 position;
    };

    static float GetCursorPostion_X();
    static float GetCursorPostion_Y();
    static kiln::Vec3 GetCursorPostion_V3();
    // With bJustOneClick, exactly one touch is down; otherwise at least one.
    static bool IsClickPressed(bool bJustOneClick);
    static int TouchCount();

    // Replaces the engine's touch input until cleared (nullopt).
    static void SetFrameForTests(std::optional<Frame> frame) { s_override_ = frame; }

private:
    static inline std::optional<Frame> s_override_;
};

class GameplayInput : public ZkBehaviour {
    KILN_COMPONENT(GameplayInput);

public:
    using InputTypes = ESwipeInput;
    KILN_NESTED_ENUM(InputSensitivities, int, SENSITIVITY_LOW = 0, SENSITIVITY_MEDIUM = 1,
                     SENSITIVITY_HIGH = 2);

    // How long a finger must rest before the measurement restarts there.
    static constexpr float kRestTimeToRestart = 0.13f;
    // The minimum distance when the screen reports no dots per inch.
    static constexpr float kMinSwipeDistPxWithoutDpi = 15.0f;

    // --- Fields, in declaration order -----------------------------------
    float MaxSwipeTime = 1.0f;  // 0 or less: no limit
    InputSettings m_InputSettings;
    float MinSwipeDistInch = 1.0f;
    bool m_tapIsOn = false;
    bool m_swipeCheckOn = false;
    float m_minSwipeDistPX = 0.0f;
    float m_crtSwipeDistSq = 0.0f;
    float m_crtSwipeTimer = 0.0f;
    kiln::Vec3 m_startSwipePos;
    kiln::Vec3 m_crtSwipePos;
    bool m_inputIsOn = false;
    bool m_isActive = true;
    kiln::Vec3 m_oldPos;
    float m_timerNotMoved = -1.0f;
    // The arrow keys steer too (editor data; on for the desktop).
    bool arrowKeysSteer_ = true;

    // UpdateSensitivity, then the minimum distance in pixels from the
    // screen's dots per inch and the render scaling factor.
    void MyStart();
    // The same with the screen's facts given, for tests.
    void MyStart(float fDpi, float fScalingFactor);
    void UpdateSensitivity();
    void UpdateSensitivity(int eSensitivity);

    void OnTapOnGameplayInputZone();
    void SetActiveState(bool active);

    // One frame of the detector, with the frame's unscaled time.
    void MyUpdate();
    void MyUpdate(float fDeltaTime);
    void MyLateUpdate() {}

    void Input_Done(InputTypes inputType);
    void OnInputDone(InputTypes inputType) { Input_Done(inputType); }
    void OnEditorInputDone(InputTypes inputType) { Input_Done(inputType); }

    void OnTapStart() { StartCheckingSwipe(); }
    void OnTapEnd() { EndCheckingSwipe(); }
    void StartCheckingSwipe();
    void EndCheckingSwipe() { m_swipeCheckOn = false; }
    bool IsTapOn() const { return m_tapIsOn; }

    static bool IsInputSwipe(int input) { return IsSwipeInput(input); }
    static bool IsInputSwipe(InputTypes input) { return IsInputSwipe(static_cast<int>(input)); }
    // The direction of a movement: the larger axis wins, ties go vertical.
    static InputTypes SwipeFromDelta(float dx, float dy);

private:
    void UpdateInput(float fDeltaTime);
    void UpdateCheckingSwipe(float fDeltaTime);
    void OnSwipeDone();
    void UpdateArrowKeys();
};

}  // namespace nomzo
