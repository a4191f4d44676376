// The powers that strike along the character's row or column: the Voltrik
// bolt at every ghost in line, and the magician's spell at one target.
#include <algorithm>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/nomzo_round.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/maze_objects/spell.h"
#include "game/maze_objects/vk_lightning.h"
#include "game/progression/hats_globals_data.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"

namespace nomzo {

// Runs the static overload on the live round's maze. Without a maze the answer is -1, the same as
// for a tile out of reach, so a caller has one value to check.
int Nomzo::GetTargetIfIsAGoodTileToShotASpell(int nTileId, int nNomzoRow, int nNomzoColumn,
                                              bool bCheckOnTheSameRow, int maxDistance) const {
    const StageMaze* maze = NomzoRound::Maze();
    if (!maze) return -1;
    return GetTargetIfIsAGoodTileToShotASpell(*maze, nTileId, nNomzoRow, nNomzoColumn,
                                              bCheckOnTheSameRow, maxDistance);
}

// Works from its arguments alone, so it can be asked about any maze and any standing place. The
// result is where the strike ends, not the target, so callers compare it with -1 and never with
// nTileId. A row or column of -1 means a character off the grid. With the character at (1,1), a
// target at (1,4), range 3 and open tiles up to the last column, 6, it returns tile (1,6).
int Nomzo::GetTargetIfIsAGoodTileToShotASpell(const StageMaze& maze, int nTileId, int nNomzoRow,
                                              int nNomzoColumn, bool bCheckOnTheSameRow,
                                              int maxDistance) {
    const StageMazeData* data = maze.mazeData();
    if (!data || nNomzoRow == -1 || nNomzoColumn == -1) return -1;
    int row = -1;
    int column = -1;
    data->GetTileRowColumn(nTileId, row, column);
    if (row == -1 || column == -1) return -1;

    int from = 0;
    int to = 0;
    if (bCheckOnTheSameRow) {
        if (row != nNomzoRow) return -1;
        from = nNomzoColumn;
        to = column;
    } else {
        if (column != nNomzoColumn) return -1;
        from = nNomzoRow;
        to = row;
    }
    // Counted in tiles, the same both ways. The character's own tile gives 0 and is refused, so
    // `step` below always has a real direction. With range 3, columns 1 and 4 pass (distance 3)
    // and columns 1 and 5 do not (distance 4).
    const int distance = std::abs(to - from);
    if (distance < 1 || distance > maxDistance) return -1;

    const auto tileAt = [&](int along) {
        return bCheckOnTheSameRow ? data->GetTileIdx(nNomzoRow, along)
                                  : data->GetTileIdx(along, nNomzoColumn);
    };
    // Walls between block the line; ghosts and objects do not.
    for (int along = std::min(from, to) + 1; along < std::max(from, to); ++along) {
        // Both end tiles are left out of this check, so a target on the neighbouring tile has
        // nothing to block it.
        const int tile = tileAt(along);
        if (tile == -1 || !maze.CanMoveToTile(tile)) return -1;
    }
    // The strike runs on past the target, away from the character, up to the
    // first wall (which it ends on) or the edge of the grid.
    const int step = to > from ? 1 : -1;
    // The range no longer counts from here on. Starting from the target makes it the answer when
    // it already lies on the edge. The loop has no bound of its own: it stops at a wall or when
    // GetTileIdx gives -1 beyond the grid.
    int result = nTileId;
    for (int along = to + step;; along += step) {
        const int tile = tileAt(along);
        if (tile == -1) return result;
        if (!maze.CanMoveToTile(tile)) return tile;
        result = tile;
    }
}

void Nomzo::CheckLogics() {
    CheckMagicianHatLogic();
    CheckVoltrikLogic();
}

// Only collects; marking the ghosts is left to the caller. The direction of travel plays no part,
// so ghosts on all four sides count, in the order of the manager's list.
std::vector<Ghost*> Nomzo::GetVoltrikTargets() const {
    std::vector<Ghost*> targets;
    const int crtCell = m_pNomzoRMSData.m_crtCellId;
    const StageMaze* maze = NomzoRound::Maze();
    const GhostsManager* ghosts = NomzoRound::Ghosts();
    if (crtCell == -1 || !maze || !maze->mazeData() || !ghosts) return targets;
    int row = -1;
    int column = -1;
    maze->mazeData()->GetTileRowColumn(crtCell, row, column);
    const int range = NomzoRound::Globals().m_nVoltrikEffectRange;
    for (const kiln::Handle<Ghost>& handle : ghosts->ghosts()) {
        Ghost* ghost = handle.Get();
        // Spells and bolts both write their id into attackedBySpellID, so a ghost held by either
        // is passed over; -1 means it is free.
        if (!ghost || ghost->crtState() == Ghost::EState::DEAD || ghost->crtCellId() == -1 ||
            ghost->crtMovingStateType() != Ghost::EMovingStateTypes::IN_MAZE ||
            ghost->attackedBySpellID() != -1) {
            continue;
        }
        int ghostRow = -1;
        int ghostColumn = -1;
        maze->mazeData()->GetTileRowColumn(ghost->crtCellId(), ghostRow, ghostColumn);
        // The axis is chosen per ghost: one in the character's row gets the row form, any other
        // the column form, which also refuses a ghost that shares neither.
        if (GetTargetIfIsAGoodTileToShotASpell(*maze, ghost->crtCellId(), row, column,
                                               ghostRow == row, range) != -1) {
            targets.push_back(ghost);
        }
    }
    return targets;
}

// The effect time is only read here. The target list is complete before the first bolt is made, so
// marking ghosts inside the loop cannot change which ones are struck in this step.
void Nomzo::CheckVoltrikLogic() {
    if (!VK_Lightning::IsVoltrikMaze() || m_pNomzoRMSData.m_fEffectVoltrikTime <= 0.0f) return;
    InteractiveManager* objects = NomzoRound::Objects();
    if (!objects) return;
    // Every ghost in line gets its own bolt in the same step; a held ghost
    // gets no second one.
    for (Ghost* ghost : GetVoltrikTargets()) {
        auto* bolt = dynamic_cast<VK_Lightning*>(
            objects->AddInteractiveObject(EInteractiveObjectType::VOLTRIK_LIGHTNING, -1));
        // The cast gives null for a missing object as well as for one of another class; the ghost
        // then stays unmarked and can be chosen again in a later step.
        if (!bolt) continue;
        bolt->SetProps(ghost->ghostId());
        ghost->SetAttackedBySpellID(bolt->uniqueID());
    }
}

// Takes the first match in list order, not the nearest. A result holds either a ghost or an
// object, never both, and endTile is set together with it.
Nomzo::SpellTarget Nomzo::ChooseSpellTarget(int maxDistance) const {
    SpellTarget target;
    const int crtCell = m_pNomzoRMSData.m_crtCellId;
    const StageMaze* maze = NomzoRound::Maze();
    if (crtCell == -1 || !maze || !maze->mazeData()) return target;
    int row = -1;
    int column = -1;
    maze->mazeData()->GetTileRowColumn(crtCell, row, column);
    const DirectionVector2 d = m_pNomzoRMSData.m_crtDirection;
    // Any direction other than left or right uses the column form. Only the axis matters, so a
    // target behind the character qualifies too.
    const bool sameRow = d == DirectionVector2::left || d == DirectionVector2::right;

    if (const GhostsManager* ghosts = NomzoRound::Ghosts()) {
        for (const kiln::Handle<Ghost>& handle : ghosts->ghosts()) {
            Ghost* ghost = handle.Get();
            // Stricter than the bolt's filter: the ghost must be NORMAL, which leaves out
            // FRIGHTENED ones, and must be able to collide.
            if (!ghost || ghost->crtState() != Ghost::EState::NORMAL || !ghost->CanCollide() ||
                ghost->crtCellId() == -1 ||
                ghost->crtMovingStateType() != Ghost::EMovingStateTypes::IN_MAZE ||
                ghost->attackedBySpellID() != -1) {
                continue;
            }
            const int end = GetTargetIfIsAGoodTileToShotASpell(*maze, ghost->crtCellId(), row,
                                                               column, sameRow, maxDistance);
            if (end == -1) continue;
            target.ghost = ghost;
            target.endTile = end;
            return target;
        }
    }
    // Reached only when no ghost qualified, so a ghost at the far end of the range still wins over
    // a fruit on the next tile.
    if (const InteractiveManager* objects = NomzoRound::Objects()) {
        for (InteractiveObject* object : objects->m_interactiveObjectsList) {
            if (!object || object->markedToDestroy() ||
                object->type() != EInteractiveObjectType::MOVING_BAD_FRUIT ||
                object->crtTileId() == -1 || object->attackedBySpellID() != -1) {
                continue;
            }
            const int end = GetTargetIfIsAGoodTileToShotASpell(*maze, object->crtTileId(), row,
                                                               column, sameRow, maxDistance);
            if (end == -1) continue;
            target.object = object;
            target.endTile = end;
            return target;
        }
    }
    return target;
}

// Casts at most one spell per call. With two stacked and two ghosts in line, the first step holds
// one ghost, the next step skips it and takes the other, and the stack is at 0.
void Nomzo::CheckMagicianHatLogic() {
    RoundStaticRMSData& round = round_access::RoundRecord();
    if (round.eSelectedHatType != EHatType::HAT_MAGICIAN ||
        round.nHatMagicianNbOfSpellsStacked < 1 || m_pNomzoRMSData.m_crtCellId == -1) {
        return;
    }
    InteractiveManager* objects = NomzoRound::Objects();
    if (!objects) return;
    const SpellTarget target =
        ChooseSpellTarget(HatsGlobalsData::GetSpellMaxTilesDistanceToTarget());
    if (!target) return;
    auto* spell = dynamic_cast<Spell*>(
        objects->AddInteractiveObject(EInteractiveObjectType::HAT_MAGICIAN__SPELL, -1));
    if (!spell) return;
    // The spell gets the end of the line, which may lie beyond the target's own tile.
    spell->SetProps(m_pNomzoRMSData.m_crtCellId, target.endTile);
    // The target stands still, held by the spell, until the spell is gone.
    if (target.ghost) target.ghost->SetAttackedBySpellID(spell->uniqueID());
    if (target.object) target.object->SetAttackedBySpellID(spell->uniqueID());
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnMagicianSpellIsCasted();
    }
    // `round` is a reference, so this changes the round's record itself. It comes last so that the
    // early returns above, such as no target or no spell made, cost nothing.
    round.nHatMagicianNbOfSpellsStacked -= 1;
}

}  // namespace nomzo
