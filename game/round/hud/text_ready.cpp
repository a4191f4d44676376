/*
 * Runs READY and PLAYER ONE as a small state machine: the level rules call a Show method, that
 * sets the animator's state, and the animation's end event comes back to move on. In a first round
 * the path is PLAYER ONE, then the actors and the first life, then READY's idle, then the start of
 * play; in later rounds it begins at the idle. After a pause READY blinks, and its end starts play
 * only if no earlier end did so since the last round start. Two free functions place and fill the
 * texts, GAME OVER's included.
 */
#include "game/round/hud/text_ready.h"

#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/round/hud/ui_fruits.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/themed_hooks.h"
#include "kiln/core/engine.h"
#include "kiln/render/renderer.h"
#include "kiln/render/text_mesh.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(TextPlayerOne, ZkBehaviour) {
    KILN_FIELD(canvas);
    KILN_FIELD(textKey_);
}

KILN_REGISTER_COMPONENT(TextReady, ZkBehaviour) {
    KILN_FIELD(pCanvas);
    KILN_FIELD(PrefabTextPlayerOne);
    KILN_FIELD(textKey_);
    KILN_METHOD(OnAnimEventEndBlinking);
    KILN_METHOD(OnAnimEventEndIdle);
    KILN_METHOD(OnAnimEventHidePlayerOne);
}

// ---- Shared by the texts -------------------------------------------------------

void PlaceWorldText(kiln::GameObject& widget, kiln::GameObject* canvas,
                    const ObjectInMazePositionWithSubposition& placement) {
    // The draw order is set before the maze is looked up, so it holds even when placing fails.
    const int order = GameplayDataManager::GetDrawOrder(EGamplayZOrderType::ZORDER_WORLD_UI, 0);
    if (canvas) {
        for (kiln::Renderer* r : canvas->GetComponentsInChildren<kiln::Renderer>(true)) {
            r->sortingOrder = order;
        }
    }
    const StageMaze* maze = StageMaze::Current();
    const StageMazeData* data = maze ? maze->mazeData() : nullptr;
    if (!data) {
        kiln::Log::Warning("head-up text '{}': no maze to place it on", widget.name());
        return;
    }
    const StageMazeTile* tile =
        maze->GetTile(data->GetTileIdx(placement.m_nRowPosition, placement.m_nColumnPosition));
    if (!tile) {
        kiln::Log::Warning("head-up text '{}': its tile ({}, {}) is outside the maze",
                           widget.name(), placement.m_nRowPosition, placement.m_nColumnPosition);
        return;
    }
    const kiln::Vec2 p = tile->GetSubPosition(placement.m_eTileSubpositionType);
    widget.transform().SetPosition({p.x, p.y, 0.0f});
}

void ApplyTextKey(kiln::GameObject* canvas, const std::string& textKey) {
    if (!canvas || textKey.empty()) return;
    const std::string& text = GlobalTextsManager::TXT().GetString(textKey);
    // The template's own text stays when the table has none for the key.
    if (text.empty()) {
        kiln::Log::Warning("head-up text: no text under the key '{}'", textKey);
        return;
    }
    for (kiln::TextMesh* t : canvas->GetComponentsInChildren<kiln::TextMesh>(true)) t->text = text;
}

namespace {

// Null for a missing maze and for one without data, so a caller makes one test before it reads a
// placement.
const StageMazeData* CurrentMazeData() {
    const StageMaze* maze = StageMaze::Current();
    return maze ? maze->mazeData() : nullptr;
}

}  // namespace

// ---- PLAYER ONE ------------------------------------------------------------------

void TextPlayerOne::OnCreated() {
    ZkBehaviour::OnCreated();
    ApplyTextKey(canvas.Get(), textKey_);
    Hide();
}

void TextPlayerOne::Show() {
    if (kiln::GameObject* c = canvas.Get()) c->SetActive(true);
}

void TextPlayerOne::Hide() {
    if (kiln::GameObject* c = canvas.Get()) c->SetActive(false);
}

bool TextPlayerOne::IsShown() const {
    const kiln::GameObject* c = canvas.Get();
    return c && c->activeSelf();
}

// ---- READY -------------------------------------------------------------------------

void TextReady::OnCreated() {
    ZkBehaviour::OnCreated();
    m_animator = gameObject().GetComponent<kiln::Animator>();
    ApplyTextKey(pCanvas.Get(), textKey_);
    if (PrefabTextPlayerOne) {
        // Under the round object, so it goes with the round.
        kiln::GameObject* parent = gameObject().parent();
        kiln::GameObject* copy =
            kiln::Instantiate(*PrefabTextPlayerOne, parent ? &parent->transform() : nullptr);
        textPlayerOne = copy ? copy->GetComponent<TextPlayerOne>() : nullptr;
        if (!textPlayerOne) kiln::Log::Error("READY: the PLAYER ONE template has no TextPlayerOne");
    }
}

void TextReady::OnDestroyed() {
    // The copy is not a child of READY, so it would outlive READY if it were not destroyed here.
    if (TextPlayerOne* p = textPlayerOne.Get()) kiln::Destroy(&p->gameObject());
}

void TextReady::DumpState(nlohmann::json& state) const {
    state["crtState"] = std::string(kiln::EnumName(m_crtState));
    state["readyToStartCalled"] = m_readyToStartCalled;
    const TextPlayerOne* p = textPlayerOne.Get();
    state["playerOneShown"] = p != nullptr && p->IsShown();
}

void TextReady::SetState(EStates state) {
    // Asking for the present state again does not write the animator's parameter.
    if (state == m_crtState) return;
    m_crtState = state;
    if (kiln::Animator* a = m_animator.Get()) a->SetInteger("state", static_cast<int>(state));
}

void TextReady::PlaceText() {
    const StageMazeData* data = CurrentMazeData();
    if (!data) return;
    PlaceWorldText(gameObject(), pCanvas.Get(), data->m_pTextReady);
}

void TextReady::ShowForLevelRoundStart(bool firstRound) {
    // Only a round start clears this flag, so each round gets its start call, even when its first
    // READY ends by blinking.
    m_readyToStartCalled = false;
    PlaceText();
    if (firstRound) {
        if (TextPlayerOne* p = textPlayerOne.Get()) {
            if (const StageMazeData* data = CurrentMazeData()) {
                PlaceWorldText(p->gameObject(), p->canvas.Get(), data->m_pTextPlayerOne);
            }
            // Placed while still hidden and then shown, so the text does not appear at its old
            // place.
            p->Show();
        }
        SetState(EStates::IDLE_PLAYER_ONE);
    } else {
        SetState(EStates::IDLE);
    }
}

void TextReady::ShowAfterPause() {
    SetState(EStates::BLINK);
    LevelManager* lm = CurrentLevelManager();
    const RoundStaticRMSData& round = round_access::RoundRecord();
    // A pause during PLAYER ONE replaces that state with the blink, so OnAnimEventHidePlayerOne
    // may not come. In the game's first round, with the actors not yet shown, its work is done
    // here; otherwise the actors would stay hidden and the first life would not be taken.
    if (lm && round.nFirstRound == round.nRoundToStart && !lm->nomzoShowed()) ShowActors();
}

void TextReady::Hide() {
    SetState(EStates::HIDDEN);
    if (TextPlayerOne* p = textPlayerOne.Get()) p->Hide();
}

void TextReady::OnAnimEventHidePlayerOne() {
    if (TextPlayerOne* p = textPlayerOne.Get()) p->Hide();
    SetState(EStates::IDLE);
    ShowActors();
}

void TextReady::OnAnimEventEndIdle() {
    EndReady(false);
}

void TextReady::OnAnimEventEndBlinking() {
    EndReady(true);
}

void TextReady::EndReady(bool bCallReadyToStartOnce) {
    Logics* logics = round_access::RoundObject();
    if (UIFruits* fruits = logics ? logics->pUIFruits.Get() : nullptr) {
        fruits->UpdateCurrentRoundVoltrikFruitColor(true);
    }
    // The text goes away before the check for a live round, so it does not stay on screen without
    // one.
    SetState(EStates::HIDDEN);
    LevelManager* lm = CurrentLevelManager();
    if (!lm) {
        kiln::Log::Warning("READY ended without a live round");
        return;
    }
    lm->EndGamePause();
    // The idle's end passes false and always starts play; the blink's end passes true and starts
    // it only while the flag is clear. If the idle has ended and a pause follows, the blink ends
    // that pause and asks for the music but makes no second start call.
    const bool callStart = !bCallReadyToStartOnce || !m_readyToStartCalled;
    // Set before the call, so that a new round start made inside OnReadyToStart keeps its cleared
    // flag.
    m_readyToStartCalled = true;
    if (callStart) lm->OnReadyToStart();
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->PlayGameBackgroundMusic();
    }
}

void TextReady::ShowActors() {
    Logics* logics = round_access::RoundObject();
    if (UIFruits* fruits = logics ? logics->pUIFruits.Get() : nullptr) {
        fruits->UpdateCurrentRoundVoltrikFruitColor(true);
    }
    if (GhostsManager* ghosts = logics ? logics->GetGhostsManager() : nullptr) ghosts->ShowGhosts();
    if (Nomzo* nomzo = logics ? logics->GetNomzo() : nullptr) nomzo->SetVisibility(true);
    if (ThemedHooks* themed = ThemedHooks::Current()) themed->ShowMirror(true);
    if (LevelManager* lm = CurrentLevelManager()) {
        lm->RemoveLife();
        // ShowAfterPause tests this mark, so a later pause does not take the life a second time.
        lm->SetNomzoShowed(true);
    }
}

}  // namespace nomzo
