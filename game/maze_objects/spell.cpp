/*
 * Flies the magician's spell from its cast to its removal. Init clears the path and starts the
 * cast state, and SetProps must come after it to give the hazard_family shuttle its two end tiles.
 * Reaching the end tile marks the spell for removal at once, while a bad fruit or a ghost sends it
 * through StartDestroy into DESTROY, where UpdateState waits for the hit animation to stop. State
 * and path are kept in the record, from which LoadFromSave resumes the flight.
 */
#include "game/maze_objects/spell.h"

#include "game/actors/ghosts/ghost.h"
#include "game/maze_objects/fire.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "kiln/core/transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Spell, InteractiveObject) {
    KILN_FIELD(spellSpriteRenderer);
}

namespace {
using S = ESpellState;
}  // namespace

void Spell::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    hazard_family::SetUpLook(*this, spellSpriteRenderer.Get(),
                             EGamplayZOrderType::ZORDER_HAT_MAGICIAN__SPELL);
    hazard_family::ClearPath(*this);
    InitAnimation();
    SetState(S::ATTACK, true);
}

void Spell::InitAnimation() {
    // GetStateName uses the state's number as the index here, so the order has to follow
    // ESpellState: state 1 gives magician_spell_cast_idle.
    m_arrAnimNames = {"magician_spell_cast_start", "magician_spell_cast_idle",
                      "magician_spell_ghost"};
}

std::string Spell::GetStateName(int state) {
    if (state < 0 || state >= static_cast<int>(m_arrAnimNames.size())) return {};
    return m_arrAnimNames[static_cast<std::size_t>(state)];
}

void Spell::SetState(ESpellState eSpellState, bool bStartAnim) {
    record().m_eSpellState = eSpellState;
    if (bStartAnim) hazard_family::Restart(*this, static_cast<int>(eSpellState));
}

bool Spell::IsAnimatorPlaying() {
    return hazard_family::IsPlaying(*this);
}

namespace {

// The cast's end may be the wall that closes the line; a spell cannot enter
// it and would turn back and forth before it for good, so its flight ends
// on the last road tile before that wall.
int LastRoadTileOfLine(int start, int end) {
    const StageMaze* maze = round_access::Maze();
    const StageMazeData* data = round_access::MazeData();
    // An end that can be entered is kept. Otherwise the end moves one tile back towards the start:
    // from (3, 1) to a wall at (3, 8) stepCol is -1 and the flight ends at (3, 7). Ends that share
    // neither row nor column are returned unchanged.
    if (!maze || !data || start == end || maze->CanMoveToTile(end)) return end;
    int startRow = -1;
    int startCol = -1;
    int endRow = -1;
    int endCol = -1;
    data->GetTileRowColumn(start, startRow, startCol);
    data->GetTileRowColumn(end, endRow, endCol);
    if (startRow == -1 || endRow == -1 || (startRow != endRow && startCol != endCol)) return end;
    const int stepRow = startRow < endRow ? -1 : (startRow > endRow ? 1 : 0);
    const int stepCol = startCol < endCol ? -1 : (startCol > endCol ? 1 : 0);
    return data->GetTileIdx(endRow + stepRow, endCol + stepCol);
}

}  // namespace

void Spell::SetProps(int nTileStartIdx, int nTileEndIdx) {
    hazard_family::StartShuttle(*this, nTileStartIdx,
                                LastRoadTileOfLine(nTileStartIdx, nTileEndIdx));
}

// A shuttle turns round at its ends, so a new target equal to the start tile shows that the end
// tile has been reached.
kiln::Vec2 Spell::GetWantedTargetToReach() {
    if (hazard_family::UpdateShuttleTarget(*this) && currentTargetTileIDX() == tileStartIdx()) {
        // Back at the far end: the flight is over and the spell goes there.
        SetPosition(hazard_family::TileCentreOr(*this, tileEndIdx()));
        SetMarkedToDestroy(true);
    }
    return hazard_family::TileCentreOr(*this, currentTargetTileIDX());
}

float Spell::GetCurrentSpeed() {
    return HatsGlobalsData::GetMagicianSpellSpeed();
}

void Spell::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // The base step may already have ended the flight, and a spell marked there must not strike a
    // fruit as well.
    if (markedToDestroy()) return;
    if (spellState() != S::DESTROY) CheckCollisionWithBadFruits();
    UpdateState();
}

void Spell::UpdateState() {
    if (spellState() == S::DESTROY && !IsAnimatorPlaying()) SetMarkedToDestroy(true);
}

void Spell::CheckCollisionWithBadFruits() {
    if (InteractiveObject* fruit = hazard_family::FreeBadFruitOnTile(*this)) {
        OnCollidedWithBadFruit(*fruit);
    }
}

bool Spell::OnCollidedWithBadFruit(InteractiveObject& fruit) {
    if (RoundRules* level = round_access::Rules()) level->OnFruitEaten(&fruit, false, true, false);
    fruit.SetMarkedToDestroy(true);
    StartDestroy(fruit.position());
    return false;
}

bool Spell::OnCollidedWithGhost(Ghost& ghost) {
    if (!ghost.CanCollide()) return false;
    // -1 means that no spell has claimed the ghost. One claimed by another spell is passed through
    // and left for that spell.
    const int holder = ghost.attackedBySpellID();
    if (holder != -1 && holder != uniqueID()) return false;
    // Read before KillMe, so the hit plays where the ghost was struck whatever the kill does to
    // its position.
    const kiln::Vec2 at = ghost.GetPosition();
    ghost.SetFrightenedKilledBySpell();
    ghost.KillMe(false);
    StartDestroy(at);
    return false;
}

void Spell::StartDestroy(kiln::Vec2 at) {
    SetIsMoving(false);
    transform().SetPosition({at.x, at.y, 0.0f});
    SetPosition(at);
    SetState(S::DESTROY, true);
}

void Spell::LoadFromSave(const InteractiveObjectRMSData& saved) {
    InteractiveObject::LoadFromSave(saved);
    InitAnimation();
    if (saved.m_eSpellState == S::DESTROY) {
        // A spell saved while exploding is dropped.
        SetState(S::DESTROY, false);
        SetMarkedToDestroy(true);
    } else {
        // Every state but DESTROY resumes in the loop, so a spell saved during its cast start does
        // not play the start again.
        SetState(S::ATTACK_LOOP, true);
    }
}

}  // namespace nomzo
