#include "game/themed/selka_shot.h"

#include "game/actors/ghosts/ghost.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/selka.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(SelkaFairyProjectile, InteractiveObject) {}
KILN_REGISTER_COMPONENT(SelkaPetrifiedGhost, InteractiveObject) {}

namespace {

using EShotState = SelkaFairyProjectile::ESelkaFairyProjectileState;
using EStoneState = SelkaPetrifiedGhost::ESelkaGhostPetrificationState;

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// Places a companion on a tile's centre without joining its contents.
void PlaceOffContents(InteractiveObject& o, int mapCellIdx) {
    o.SetParentMapCellId(mapCellIdx);
    if (const StageMazeTile* tile = round_access::Tile(mapCellIdx)) {
        o.SetPosition(tile->tileCenterPosition());
    }
}

}  // namespace

// ---- SelkaFairyProjectile ---------------------------------------------------------------------

void SelkaFairyProjectile::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetIsMoving(true);
    SetConsiderOppositeDirection(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_SELKA_PROJECTILE);
    m_eBackLayer = m_eNormalLayer;
    SetTargetGhost(-1);
    SetTargetPoint(position());
    themed::ApplyStateNow(*this, static_cast<int>(EShotState::ZAP_COLOR_LEFT));
}

void SelkaFairyProjectile::Reset() {
    // Shots are removed at a death, never reset; nothing to go back to.
}

void SelkaFairyProjectile::SetAsContentToMapCell(int mapCellIdx) {
    PlaceOffContents(*this, mapCellIdx);
    // Its first step starts from here: the target point is where it stands.
    SetTargetPoint(position());
}

void SelkaFairyProjectile::SetProperties(int targetGhostID, int color) {
    SetFairyColor(color);
    SetTargetGhost(targetGhostID);
    const StageMazeData* data = round_access::MazeData();
    if (Ghost* ghost = FindGhost()) {
        ghost->SetAttackedBySpellID(uniqueID());
        int row = 0, col = 0, gRow = 0, gCol = 0;
        if (data && crtTileId() >= 0 && ghost->crtCellId() >= 0) {
            data->GetTileRowColumn(crtTileId(), row, col);
            data->GetTileRowColumn(ghost->crtCellId(), gRow, gCol);
            if (row == gRow) {
                SetDirection(gCol > col ? DirectionVector2::right : DirectionVector2::left);
            } else if (col == gCol) {
                SetDirection(gRow > row ? DirectionVector2::down : DirectionVector2::up);
            }
        }
    }
    // The look of the colour (Init showed the first colour's).
    themed::ApplyStateNow(*this, nextAnimState());
    // Fired onto a ghost's tile, it hits at once. Only a fresh shot tests
    // this: a restored one must not hit whoever stands on its firing tile
    // now, and the stone takes the shot's own colour.
    const int tile = parentMapCellId();
    if (tile < 0) return;
    if (Ghost* there = themed::FirstGhost([tile](Ghost& g) {
            return g.crtCellId() == tile && g.crtState() != Ghost::EState::DEAD &&
                   g.crtMovingStateType() == Ghost::EMovingStateTypes::IN_MAZE;
        })) {
        OnCollidedWithGhost(*there);
    }
}

Ghost* SelkaFairyProjectile::FindGhost() {
    return themed::GhostByUniqueID(targetGhost());
}

bool SelkaFairyProjectile::OnCollidedWithGhost(Ghost& ghost) {
    if (markedToDestroy()) return true;
    FindGhost();
    if (ghost.crtState() == Ghost::EState::PETRIFIED_SELKA) {
        // It flies through stone, and may touch this ghost again later.
        SetECollidedWithGhost(EGhostID::NULL_);
        return false;
    }
    SetMarkedToDestroy(true);
    ghost.PetrifiedBySelka(fairyColor());
    return true;
}

float SelkaFairyProjectile::GetCurrentSpeed() {
    // World units per second, not a factor of Nomzo's speed.
    return themed::Globals().m_fQuilloSelkaFairySpeed;
}

void SelkaFairyProjectile::SetDirection(DirectionVector2 direction) {
    InteractiveObject::SetDirection(direction);
    const std::string_view name = themed::WalkStateName(direction);
    if (name.empty()) return;
    // WALK_RIGHT -> ZAP_COLOR_RIGHT, and so on.
    const std::string zap = "ZAP_COLOR_" + std::string(name.substr(name.find('_') + 1));
    if (const auto state = kiln::EnumFromName<ESelkaFairyProjectileState>(zap)) {
        SetNextAnimState(static_cast<int>(*state));
    }
}

kiln::Vec2 SelkaFairyProjectile::GetWantedTargetToReach() {
    if (const Ghost* ghost = FindGhost()) return ghost->GetPosition();
    return themed::RandomStepTarget(*this);
}

std::string SelkaFairyProjectile::GetStateName(int state) {
    return Selka::ColourKey<ESelkaFairyProjectileState>(state, fairyColor());
}

void SelkaFairyProjectile::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // Off the maze (a tunnel) or on its corner: the shot is spent.
    if (crtTileId() <= 0) SetMarkedToDestroy(true);
}

// ---- SelkaPetrifiedGhost ------------------------------------------------------------------------

void SelkaPetrifiedGhost::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_SELKA_PETRIFICATION);
    m_eBackLayer = m_eNormalLayer;
    themed::ApplyStateNow(*this, static_cast<int>(EStoneState::GHOST_STONE_INTRO_COLOR));
}

void SelkaPetrifiedGhost::SetAsContentToMapCell(int mapCellIdx) {
    PlaceOffContents(*this, mapCellIdx);
}

void SelkaPetrifiedGhost::SetProps(int color, int ghostId) {
    SetFairyColor(color);
    SetParentGhostID(ghostId);
    SetTimer(themed::Globals().m_fQuilloSelkaPetrificationDuration);
    // Applied now, so the intro shows the colour just set.
    themed::ApplyStateNow(*this, static_cast<int>(EStoneState::GHOST_STONE_INTRO_COLOR));
    if (SpecificAudioManager* audio = Audio()) audio->OnSelkaGhostPetrified();
}

void SelkaPetrifiedGhost::StartShake() {
    if (!IsInState(EStoneState::GHOST_STONE_IDLE)) return;
    SetNextAnimState(static_cast<int>(EStoneState::GHOST_STONE_LOOP));
    if (SpecificAudioManager* audio = Audio()) audio->OnSelkaPetrifiedGhostShaking();
}

void SelkaPetrifiedGhost::WriteTile(ETileType type) {
    StageMaze* maze = round_access::Maze();
    if (maze && crtTileId() >= 0) maze->SetTileType(crtTileId(), type);
}

void SelkaPetrifiedGhost::FreeGhost() {
    Ghost* ghost = themed::GhostByUniqueID(parentGhostID());
    if (ghost && ghost->crtState() == Ghost::EState::PETRIFIED_SELKA) ghost->UnpetrifyFromSelka();
}

void SelkaPetrifiedGhost::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (Ghost* ghost = themed::GhostByUniqueID(parentGhostID())) {
        // Only a ghost that is still stone is covered: one that left the
        // state (killed by a blast, say) moves on, and a stone following it
        // would block every tile on its way and free only the last.
        const bool covered = ghost->crtState() == Ghost::EState::PETRIFIED_SELKA;
        if (covered) SetPosition(ghost->GetPosition());
        const GameplayGlobalsThemedData& g = themed::Globals();
        if (timer() < 0.0f) {
            SetNextAnimState(static_cast<int>(EStoneState::GHOST_STONE_OUTRO));
            if (covered) ghost->Show(true);
        } else if (timer() < g.m_fQuilloSelkaPetrificationShakeDuration) {
            StartShake();
            if (covered) ghost->Show(false);
        }
        SetTimer(timer() - fRealStepDeltaTime);
    }
    // Written at every step, so a restored stone blocks its tile again.
    const bool beforeWall = IsInState(EStoneState::GHOST_STONE_INTRO_COLOR) &&
                            GetCurrentAnimProgressNormalized() <=
                                themed::Globals().m_fQuilloSelkaPetrificationWallTiming;
    if (!beforeWall) WriteTile(ETileType::RUNTIME_BLOCKER);
}

void SelkaPetrifiedGhost::OnAnimationEnded() {
    InteractiveObject::OnAnimationEnded();
    if (IsInState(EStoneState::GHOST_STONE_INTRO_COLOR)) {
        SetNextAnimState(static_cast<int>(EStoneState::GHOST_STONE_IDLE));
    } else if (IsInState(EStoneState::GHOST_STONE_OUTRO) && !markedToDestroy()) {
        WriteTile(ETileType::WALKABLE);
        FreeGhost();
        SetMarkedToDestroy(true);
    }
}

void SelkaPetrifiedGhost::OnDestroyedMe() {
    WriteTile(ETileType::WALKABLE);
    FreeGhost();
    InteractiveObject::OnDestroyedMe();
}

void SelkaPetrifiedGhost::Reset() {
    ShowMe(false);
    SetNeedUpdate(true);
    themed::ApplyStateNow(*this, static_cast<int>(EStoneState::GHOST_STONE_INTRO_COLOR));
    SetParentMapCellId(-1);
    WriteTile(ETileType::WALKABLE);
}

std::string SelkaPetrifiedGhost::GetStateName(int state) {
    return Selka::ColourKey<ESelkaGhostPetrificationState>(state, fairyColor());
}

}  // namespace nomzo
