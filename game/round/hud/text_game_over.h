#pragma once
// The GAME OVER text: shown at the READY placement when the last life is lost
// (or a timed level runs out); the end of its idle animation hands the lost
// game over to the level rules, once per Show.
#include <string>

#include "game/core/objects/zk_behaviour.h"
#include "game/round_model/model/round_types.h"
#include "kiln/anim/animator.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class TextGameOver : public ZkBehaviour, public kiln::StateDumper {
    KILN_COMPONENT(TextGameOver);

public:
    KILN_NESTED_ENUM(EStates, int, HIDDEN = 0, IDLE = 1);

    kiln::Handle<kiln::GameObject> pCanvas;
    std::string textKey_;

    EStates crtState() const { return m_crtState; }

    void Show();
    void Hide();
    // Animation event at the end of the idle animation; also run directly by
    // the level rules when a resume ends a lost game.
    void OnAnimEventEndIdle();

    void OnCreated() override;

    kiln::Animator* animator() const { return m_animator.Get(); }
    void DumpState(nlohmann::json& state) const override;

private:
    void SetState(EStates state);

    kiln::Handle<kiln::Animator> m_animator;
    EStates m_crtState = EStates::HIDDEN;
    bool m_bInit = true;
};

}  // namespace nomzo
