#pragma once
// The READY text that opens every round and, through the events of its
// animations, ends the start pause; and the PLAYER ONE text that READY shows
// before itself in the first round of a game.
//
// Both are world-space widgets of the round: a text object (the canvas)
// placed on a maze tile, drawn in the world-UI layer, and an animator whose
// integer parameter "state" follows EStates. The animations call back here:
// OnAnimEventHidePlayerOne at the end of PLAYER ONE, OnAnimEventEndIdle at
// the end of READY's idle, OnAnimEventEndBlinking at the end of its blink.
#include <string>

#include "game/core/objects/zk_behaviour.h"
#include "game/round_model/model/round_types.h"
#include "kiln/anim/animator.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/asset.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

struct ObjectInMazePositionWithSubposition;

class TextPlayerOne : public ZkBehaviour {
    KILN_COMPONENT(TextPlayerOne);

public:
    // The object that holds the text; inactive while hidden.
    kiln::Handle<kiln::GameObject> canvas;
    // The text table key of the text (editor data); empty keeps the text as
    // the template has it.
    std::string textKey_;

    void Show();
    void Hide();
    bool IsShown() const;

    // Hides itself when created and sets its text from the table.
    void OnCreated() override;
};

class TextReady : public ZkBehaviour, public kiln::StateDumper {
    KILN_COMPONENT(TextReady);

public:
    KILN_NESTED_ENUM(EStates, int, HIDDEN = 0, IDLE = 1, BLINK = 2, IDLE_PLAYER_ONE = 3);

    // The object that holds the text (editor data).
    kiln::Handle<kiln::GameObject> pCanvas;
    // The PLAYER ONE template (editor data) and its copy under the round.
    kiln::AssetRef<kiln::Template> PrefabTextPlayerOne;
    kiln::Handle<TextPlayerOne> textPlayerOne;
    std::string textKey_;

    EStates crtState() const { return m_crtState; }
    bool readyToStartCalled() const { return m_readyToStartCalled; }

    // Level rules: READY for a round start; PLAYER ONE first in the first
    // round of a game.
    void ShowForLevelRoundStart(bool firstRound);
    // READY blinking, after a pause or a popup.
    void ShowAfterPause();
    void Hide();

    // Animation events.
    void OnAnimEventEndBlinking();
    void OnAnimEventEndIdle();
    void OnAnimEventHidePlayerOne();

    // Makes the PLAYER ONE copy, keeps the animator, sets the text.
    void OnCreated() override;
    void OnDestroyed() override;

    kiln::Animator* animator() const { return m_animator.Get(); }
    // The state, whether the round was started, and whether PLAYER ONE shows.
    void DumpState(nlohmann::json& state) const override;

private:
    void SetState(EStates state);
    void PlaceText();
    // READY's end, idle or blinking: the pause ends and the music starts.
    void EndReady(bool bCallReadyToStartOnce);
    // PLAYER ONE is over: the actors appear and the first life is taken.
    void ShowActors();

    kiln::Handle<kiln::Animator> m_animator;
    bool m_readyToStartCalled = false;
    EStates m_crtState = EStates::HIDDEN;
};

// Shared by the head-up texts: moves `widget` to the placement's point of its
// maze tile (depth 0) and draws every renderer below `canvas` in the world-UI
// layer. Logs and leaves the widget where it is without a maze.
void PlaceWorldText(kiln::GameObject& widget, kiln::GameObject* canvas,
                    const ObjectInMazePositionWithSubposition& placement);
// Sets the text of every TextMesh below `canvas` to the table's text of
// `textKey`; nothing for an empty key.
void ApplyTextKey(kiln::GameObject* canvas, const std::string& textKey);

}  // namespace nomzo
