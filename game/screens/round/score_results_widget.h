#pragma once
// The animated score of the pause and results screens, and the two parts of
// a win banner: the banner, which makes its ribbon, and the ribbon, which
// shows a message.
#include <array>
#include <cstdint>
#include <string>

#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"
#include "kiln/ui/text.h"

namespace nomzo {

class ScoreResultsWidget : public ZkBehaviour, public kiln::StateDumper {
    KILN_COMPONENT(ScoreResultsWidget);

public:
    KILN_NESTED_ENUM(ETriggersAnim, int, Idle = 0, ScoreAnim = 1, ScoreCountAnim = 2, Intro = 3,
                     Simple = 4, Count = 5);
    KILN_NESTED_ENUM(ECountAnimState, int, None = 0, Start = 1, Anim = 2);

    static constexpr int NO_FRAMES_TO_WAIT = 2;
    // Seconds of the count everywhere but on the saga win screen.
    static constexpr float kCountSeconds = 1.5f;

    kiln::Handle<kiln::Text> m_pTxtScore;
    kiln::Handle<kiln::Animator> m_pAnimator;
    std::array<int, 5> m_arrTriggersAnimatorScoreAndRays{};
    ECountAnimState m_eCountAnimState = ECountAnimState::None;
    float m_nScore = 0.0f;
    float m_nStep = 0.0f;
    int m_nNoFramesToWait = NO_FRAMES_TO_WAIT;
    std::int64_t m_nTotalScore = 0;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Tick() override;

    void SetAnimatorTrigger(ETriggersAnim trig);
    void StartScoreCountAnim();
    void CountEnd();
    void EndCurrentAnimation();
    // Animation events.
    void OnScoreCountPreviewAnimEnded();
    void OnScoreSimpleAnimEnded();

    // The whole number the text shows.
    std::int64_t ShownScore() const { return shown_; }
    void DumpState(nlohmann::json& state) const override;

private:
    float CountDuration() const;
    void Show(std::int64_t value);
    std::int64_t shown_ = 0;
};

class YouWinRibbon : public kiln::Component {
    KILN_COMPONENT(YouWinRibbon);

public:
    kiln::Handle<kiln::Text> m_pMessage;

    // The message stays as given: a localised text on the object would
    // overwrite it, so it goes.
    void Init(const std::string& message);
};

class YouWinBanner : public ZkBehaviour {
    KILN_COMPONENT(YouWinBanner);

public:
    kiln::Handle<PrefabInstance> m_pRibbonPref;
    void OnCreated() override;
    YouWinRibbon* Ribbon() const;
};

}  // namespace nomzo
