/*
 * Runs a mine that waits on its tile, catches a ghost or a bad fruit and then goes away. The
 * autodestroy timer drives its states: START, IDLE and END count as waiting, TRAP as spent. A
 * catch of either sort ends in StartDestroy, which enters TRAP and sets a short remaining life. A
 * caught fruit carries the mine's unique ID until a later step destroys it.
 */
#include "game/maze_objects/mine.h"

#include "game/actors/ghosts/ghost.h"
#include "game/maze_objects/fire.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "kiln/core/transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Mine, InteractiveObject) {
    KILN_FIELD(sprite);
}

namespace {
using S = EMineState;
}  // namespace

void Mine::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    hazard_family::SetUpLook(*this, sprite.Get(), EGamplayZOrderType::ZORDER_HAT_ALIEN__MINE);
    SetNeedUpdate(true);
    SetAutodestroyTimer(HatsGlobalsData::GetMineActiveTime());
    // The clip names and lengths must be filled in before SetState restarts a clip by its index.
    InitAnimation();
    SetState(S::START, true);
}

void Mine::InitAnimation() {
    // The position in this array is the state's number: SetState, GetStateName and Duration
    // convert between the two, so the order has to follow EMineState.
    m_arrAnimNames = {"alien_goo_start", "alien_goo_idle", "alien_goo_end", "alien_goo_trap"};
    for (std::size_t i = 0; i < m_arrAnimDuration.size(); ++i) {
        m_arrAnimDuration[i] = hazard_family::ClipLength(*this, static_cast<int>(i));
    }
}

std::string Mine::GetStateName(int state) {
    if (state < 0 || state >= static_cast<int>(m_arrAnimNames.size())) return {};
    return m_arrAnimNames[static_cast<std::size_t>(state)];
}

float Mine::Duration(EMineState state) const {
    return m_arrAnimDuration[static_cast<std::size_t>(state)];
}

void Mine::SetState(EMineState eMineState, bool bStartAnim) {
    record().m_eMineState = eMineState;
    if (bStartAnim) hazard_family::Restart(*this, static_cast<int>(eMineState));
}

// These are the states in which the mine can still catch something. Entering TRAP is what stops a
// second catch.
bool Mine::IsMineInIdleMode() const {
    const EMineState s = mineState();
    return s == S::START || s == S::IDLE || s == S::END;
}

bool Mine::IsAnimatorPlaying() {
    return hazard_family::IsPlaying(*this);
}

void Mine::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // The base step may have marked the mine for removal, and a marked mine must not catch a fruit
    // any more.
    if (markedToDestroy()) return;
    CheckCollisionWithBadFruits();
    UpdateState();
}

void Mine::UpdateState() {
    const float t = autodestroyTimer();
    if (IsMineInIdleMode()) {
        // The end clip starts when just enough time is left to play it: with a clip of 2 seconds,
        // END begins once the timer falls below 2. Before that, START holds until its clip stops
        // and then gives way to IDLE.
        if (t < Duration(S::END)) {
            if (mineState() != S::END) SetState(S::END, true);
        } else if (!IsAnimatorPlaying() && mineState() != S::IDLE) {
            SetState(S::IDLE, true);
        }
    } else if (mineState() == S::TRAP && t < 0.3f * Duration(S::TRAP)) {
        // With a trap clip of 1 second the timer starts at 0.5, so the fruit goes once it falls
        // below 0.3, about 0.2 seconds after the catch. That matches the 0.2 share passed to a
        // trapped ghost.
        DestroyAttackedObjects();
    }
}

void Mine::CheckCollisionWithBadFruits() {
    if (!IsMineInIdleMode()) return;
    if (InteractiveObject* fruit = hazard_family::FreeBadFruitOnTile(*this)) {
        OnCollidedWithBadFruit(*fruit);
    }
}

bool Mine::OnCollidedWithBadFruit(InteractiveObject& fruit) {
    if (!IsMineInIdleMode()) return false;
    // The ID ties the fruit to this mine; DestroyAttackedObjects destroys a fruit only if it
    // carries it.
    fruit.SetAttackedBySpellID(uniqueID());
    fruit.SetPosition(position());
    StartDestroy();
    return false;
}

bool Mine::OnCollidedWithGhost(Ghost& ghost) {
    // The first ghost uses the mine up for every ghost, trapped or not.
    InteractiveObject::OnCollidedWithGhost(ghost);
    if (!IsMineInIdleMode() || ghost.crtState() != Ghost::EState::NORMAL) return false;
    ghost.SetFrightenedKilledByMine(0.2f * Duration(S::TRAP), position());
    StartDestroy();
    return false;
}

void Mine::StartDestroy() {
    SetState(S::TRAP, true);
    const float life = 0.5f * Duration(S::TRAP);
    if (life > 0.0f) {
        SetAutodestroyTimer(life);
        return;
    }
    // Without a trap animation a life of 0 would switch the countdown off and
    // keep the spent mine for good: its catch is settled and it goes now.
    DestroyAttackedObjects();
    SetMarkedToDestroy(true);
}

void Mine::DestroyAttackedObjects() {
    InteractiveManager* manager = round_access::Objects();
    if (!manager) return;
    InteractiveObject* fruit =
        manager->GetInteractiveObjectCollideWith(EInteractiveObjectType::MOVING_BAD_FRUIT, *this);
    // A fruit held by something else is left alone. The mark check also makes repeated calls
    // harmless: UpdateState comes here on several steps, but the fruit is reported as eaten once.
    if (!fruit || fruit->markedToDestroy() || fruit->attackedBySpellID() != uniqueID()) return;
    if (RoundRules* level = round_access::Rules()) level->OnFruitEaten(fruit, false, false, true);
    fruit->SetMarkedToDestroy(true);
}

void Mine::LoadFromSave(const InteractiveObjectRMSData& saved) {
    InteractiveObject::LoadFromSave(saved);
    InitAnimation();
    // START folds into IDLE, so the opening clip does not play again after a resume. A value that
    // matches no state also falls back to waiting.
    switch (saved.m_eMineState) {
        case S::START:
        case S::IDLE:
            SetState(S::IDLE, true);
            break;
        case S::END:
            SetState(S::END, false);
            break;
        case S::TRAP:
            SetState(S::TRAP, false);
            break;
        default:
            SetState(S::IDLE, true);
            break;
    }
}

}  // namespace nomzo
