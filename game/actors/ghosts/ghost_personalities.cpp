/*
 * Gives each of the four ghosts its own places, first movement, draw layers and targets. The
 * target rules are plain functions of cell centres, directions and maze size; the methods collect
 * those values and pass them in. Each target method asks the base class first and applies its own
 * rule only when the base answers (0, 0). Init and ResetAfterNomzoDeath run the base version and
 * then the ghost's own start step, which sets the movement state last. The steering code in
 * GhostMoveState_InMaze asks for these targets each time it plans a way.
 */
#include "game/actors/ghosts/ghost_personalities.h"

#include "game/actors/ghosts/ghost_move_states.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/round_model/data/gameplay_z_order.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"

namespace nomzo {

namespace {

using Z = EGamplayZOrderType;
using EMove = Ghost::EMovingStateTypes;

constexpr int kCenterRight = static_cast<int>(ETileSubpositionType::CENTER_RIGHT);
constexpr int kBottomRight = static_cast<int>(ETileSubpositionType::BOTTOM_RIGHT);

int L(Z z) {
    return static_cast<int>(z);
}

struct MazeSize {
    int width = 0;
    int height = 0;
};

// Without a maze both sides are 0 and the resting rules still give a point, for example (-2.5,
// 3.5) for Dravo.
MazeSize Size() {
    const StageMaze* maze = StageMaze::Current();
    if (!maze || !maze->mazeData()) return {};
    return {maze->mazeData()->m_nWidth, maze->mazeData()->m_nHeight};
}

// The centre of an actor's cell: its tile's centre, or in a tunnel the
// centre of the unit cell that holds it.
kiln::Vec2 CellCentre(int cellId, kiln::Vec2 position) {
    const StageMaze* maze = StageMaze::Current();
    // Targets built from cell centres change only when an actor changes cell, not with each small
    // step. Without a maze the raw position is used.
    return maze ? maze->GetAnyCellCenterPos(cellId, position) : position;
}

const Nomzo* TheNomzo() {
    return round_access::GetNomzo();
}

// Exact comparison suits a marker value that is assigned and not computed. It also means a base
// target lying exactly at the origin cannot be told from having none.
bool IsNone(kiln::Vec2 p) {
    return p.x == 0.0f && p.y == 0.0f;
}

}  // namespace

// --- The target rules ----------------------------------------------------------------

namespace ghost_targets {

kiln::Vec2 DravoChase(kiln::Vec2 nomzoCell) {
    return nomzoCell;
}

// Lies above the top edge in the third column from the right: a maze 28 wide and 31 high gives
// (25.5, 34.5). No tile has its centre there, so the ghost keeps moving near that corner without
// arriving.
kiln::Vec2 DravoScatter(int width, int height) {
    return {static_cast<float>(width) - 3.0f + 0.5f, static_cast<float>(height) + 3.0f + 0.5f};
}

// Aims four units ahead of Nomzo, except that facing up also shifts the point four to the left.
// From (10.5, 10.5), right gives (14.5, 10.5) and up gives (6.5, 14.5).
kiln::Vec2 SolloChase(kiln::Vec2 nomzoCell, DirectionVector2 nomzoDir) {
    if (nomzoDir == DirectionVector2::up) return nomzoCell + kiln::Vec2{-4.0f, 4.0f};
    return nomzoCell + nomzoDir * 4.0f;
}

// Same height as Dravo's point but in the third column from the left, which does not depend on the
// width.
kiln::Vec2 SolloScatter(int /*width*/, int height) {
    return {2.5f, static_cast<float>(height) + 3.0f + 0.5f};
}

// The two-unit counterpart of SolloChase, with the same shift to the left when Nomzo faces up.
kiln::Vec2 KemmoPivot(kiln::Vec2 nomzoCell, DirectionVector2 nomzoDir) {
    if (nomzoDir == DirectionVector2::up) return nomzoCell + kiln::Vec2{-2.0f, 2.0f};
    return nomzoCell + nomzoDir * 2.0f;
}

// Mirrors Dravo's cell through the pivot, so the point moves further out as Dravo moves away. With
// Nomzo at (10.5, 10.5) facing right the pivot is (12.5, 10.5), and Dravo at (8.5, 9.5) gives
// (16.5, 11.5). A null dravoCell falls back to Nomzo's cell.
kiln::Vec2 KemmoChase(kiln::Vec2 nomzoCell, DirectionVector2 nomzoDir,
                      const kiln::Vec2* dravoCell) {
    if (!dravoCell) return nomzoCell;
    const kiln::Vec2 pivot = KemmoPivot(nomzoCell, nomzoDir);
    return pivot + (pivot - *dravoCell);
}

// One row below the bottom edge, under the last column: width 28 gives (27.5, -0.5).
kiln::Vec2 KemmoScatter(int width, int /*height*/) {
    return {static_cast<float>(width) - 1.0f + 0.5f, -0.5f};
}

bool CorletChases(kiln::Vec2 nomzoCell, kiln::Vec2 corletCell) {
    const kiln::Vec2 d = nomzoCell - corletCell;
    // 64 is eight units squared, and exactly eight still counts as chasing. An offset of (8, 0)
    // gives 64 and chases; (5, 6) gives 61 and does not.
    return d.x * d.x + d.y * d.y >= 64.0f;
}

kiln::Vec2 CorletScatter(int /*width*/, int /*height*/) {
    return {0.5f, -0.5f};
}

}  // namespace ghost_targets

// --- Dravo -----------------------------------------------------------------------------

KILN_REGISTER_COMPONENT(GhostDravo, Ghost) {}

void GhostDravo::Init(const GhostData& pGhostData, int nUniqueID) {
    Ghost::Init(pGhostData, nUniqueID);
    // Must be set before DravoStart, which reads it. ResetAfterNomzoDeath relies on the stored
    // value, as it receives no GhostData.
    m_pStartDirection =
        DirectionVector2::GetDirectionVector2_FromType(pGhostData.m_eStartDirection);
    DravoStart();
}

void GhostDravo::ResetAfterNomzoDeath() {
    Ghost::ResetAfterNomzoDeath();
    DravoStart();
}

// Dravo begins in the maze instead of waiting in the nest. Direction and target are set first
// because GhostMoveState_InMaze::StartState chooses neither.
void GhostDravo::DravoStart() {
    SetDirection(m_pStartDirection);
    SetTargetPoint(positionStart() - kiln::Vec2{0.5f, 0.0f});
    SetCurrentMovingState(EMove::IN_MAZE, true);
}

void GhostDravo::CalculateStartPosition() {
    m_pGhostRMSData.m_positionStart = NestPoint(-1, 0, kCenterRight);
}

// Unlike for the other three, this differs from the start position: Dravo starts outside but has a
// nest place, the same point where Sollo starts.
void GhostDravo::CalculateInNestPosition() {
    m_pGhostRMSData.m_positionInNest = NestPoint(2, 0, kCenterRight);
}

// Applies the chase rule without asking the base class. With no Nomzo it returns (0, 0), where the
// other ghosts fall back to their resting target.
kiln::Vec2 GhostDravo::GetStaticAttackingTarget() {
    const Nomzo* nomzo = TheNomzo();
    if (!nomzo) return {0.0f, 0.0f};
    return ghost_targets::DravoChase(CellCentre(nomzo->crtCellId(), nomzo->GetPosition()));
}

kiln::Vec2 GhostDravo::GetStaticRestingTarget() {
    const MazeSize size = Size();
    return ghost_targets::DravoScatter(size.width, size.height);
}

kiln::Vec2 GhostDravo::GetAttackingTarget() {
    const kiln::Vec2 base = Ghost::GetAttackingTarget();
    return IsNone(base) ? GetStaticAttackingTarget() : base;
}

kiln::Vec2 GhostDravo::GetRestingTarget() {
    const kiln::Vec2 base = Ghost::GetRestingTarget();
    return IsNone(base) ? GetStaticRestingTarget() : base;
}

void GhostDravo::SetZOrder(bool bForceAll) {
    // The arguments are plain ints matched by position, so the compiler cannot notice two that are
    // swapped. They run in groups: four for the pirate hat in panic, six for panic, five for the
    // normal look, and last the dead-eye layer that all four ghosts share.
    Ghost::SetZOrder(
        bForceAll, L(Z::ZORDER_HAT_PIRATE__GHOST_DRAVO_PANIC_STROKE),
        L(Z::ZORDER_HAT_PIRATE__GHOST_DRAVO_PANIC), L(Z::ZORDER_HAT_PIRATE__GHOST_DRAVO_PANIC_EYE),
        L(Z::ZORDER_HAT_PIRATE__GHOST_DRAVO_PANIC_GOAL), L(Z::ZORDER_GHOST_DRAVO_PANIC_STROKE),
        L(Z::ZORDER_GHOST_DRAVO_PANIC), L(Z::ZORDER_GHOST_DRAVO_PANIC_EYE),
        L(Z::ZORDER_GHOST_DRAVO_PANIC_ZEUS_OUTLINE), L(Z::ZORDER_GHOST_DRAVO_PANIC_ZEUS_MASK),
        L(Z::ZORDER_GHOST_DRAVO_PANIC_GOAL), L(Z::ZORDER_GHOST_DRAVO), L(Z::ZORDER_GHOST_DRAVO_EYE),
        L(Z::ZORDER_GHOST_DRAVO_ZEUS_OUTLINE), L(Z::ZORDER_GHOST_DRAVO_ZEUS_MASK),
        L(Z::ZORDER_GHOST_DRAVO_GOAL), L(Z::ZORDER_GHOST_DEAD_EYE));
}

// --- Sollo -----------------------------------------------------------------------------

KILN_REGISTER_COMPONENT(GhostSollo, Ghost) {}

void GhostSollo::Init(const GhostData& pGhostData, int nUniqueID) {
    Ghost::Init(pGhostData, nUniqueID);
    SolloStart();
}

void GhostSollo::ResetAfterNomzoDeath() {
    Ghost::ResetAfterNomzoDeath();
    SolloStart();
}

void GhostSollo::SolloStart() {
    SetCurrentMovingState(EMove::WAIT_IN_NEST, true);
}

void GhostSollo::CalculateStartPosition() {
    m_pGhostRMSData.m_positionStart = NestPoint(2, 0, kCenterRight);
}

// Copies the start position, so CalculateStartPosition has to run first.
void GhostSollo::CalculateInNestPosition() {
    m_pGhostRMSData.m_positionInNest = m_pGhostRMSData.m_positionStart;
}

kiln::Vec2 GhostSollo::GetAttackingTarget() {
    const kiln::Vec2 base = Ghost::GetAttackingTarget();
    if (!IsNone(base)) return base;
    const Nomzo* nomzo = TheNomzo();
    // Without Nomzo there is nothing to aim at, so the ghost behaves as if at rest.
    if (!nomzo) return GetRestingTarget();
    return ghost_targets::SolloChase(CellCentre(nomzo->crtCellId(), nomzo->GetPosition()),
                                     nomzo->crtDirection());
}

kiln::Vec2 GhostSollo::GetRestingTarget() {
    const kiln::Vec2 base = Ghost::GetRestingTarget();
    if (!IsNone(base)) return base;
    const MazeSize size = Size();
    return ghost_targets::SolloScatter(size.width, size.height);
}

void GhostSollo::SetZOrder(bool bForceAll) {
    Ghost::SetZOrder(
        bForceAll, L(Z::ZORDER_HAT_PIRATE__GHOST_SOLLO_PANIC_STROKE),
        L(Z::ZORDER_HAT_PIRATE__GHOST_SOLLO_PANIC), L(Z::ZORDER_HAT_PIRATE__GHOST_SOLLO_PANIC_EYE),
        L(Z::ZORDER_HAT_PIRATE__GHOST_SOLLO_PANIC_GOAL), L(Z::ZORDER_GHOST_SOLLO_PANIC_STROKE),
        L(Z::ZORDER_GHOST_SOLLO_PANIC), L(Z::ZORDER_GHOST_SOLLO_PANIC_EYE),
        L(Z::ZORDER_GHOST_SOLLO_PANIC_ZEUS_OUTLINE), L(Z::ZORDER_GHOST_SOLLO_PANIC_ZEUS_MASK),
        L(Z::ZORDER_GHOST_SOLLO_PANIC_GOAL), L(Z::ZORDER_GHOST_SOLLO), L(Z::ZORDER_GHOST_SOLLO_EYE),
        L(Z::ZORDER_GHOST_SOLLO_ZEUS_OUTLINE), L(Z::ZORDER_GHOST_SOLLO_ZEUS_MASK),
        L(Z::ZORDER_GHOST_SOLLO_GOAL), L(Z::ZORDER_GHOST_DEAD_EYE));
}

// --- Kemmo -----------------------------------------------------------------------------

KILN_REGISTER_COMPONENT(GhostKemmo, Ghost) {}

void GhostKemmo::Init(const GhostData& pGhostData, int nUniqueID) {
    Ghost::Init(pGhostData, nUniqueID);
    KemmoStart();
}

void GhostKemmo::ResetAfterNomzoDeath() {
    Ghost::ResetAfterNomzoDeath();
    KemmoStart();
}

void GhostKemmo::KemmoStart() {
    SetCurrentMovingState(EMove::WAIT_IN_NEST, true);
}

void GhostKemmo::CalculateStartPosition() {
    m_pGhostRMSData.m_positionStart = NestPoint(2, -2, kCenterRight);
}

void GhostKemmo::CalculateInNestPosition() {
    m_pGhostRMSData.m_positionInNest = m_pGhostRMSData.m_positionStart;
    // Adds a side point to the end of the nest road, where GhostMoveState_EnterNest finishes and
    // GhostMoveState_ExitNest begins. Each call appends another point, so it must run once per
    // freshly built list. The waiting place uses a different subposition of the same tile, a
    // difference the exit state carries as its offset.
    m_pGhostRMSData.m_enterNestRoadPosList.push_back(NestPoint(2, -2, kBottomRight));
}

kiln::Vec2 GhostKemmo::GetAttackingTarget() {
    const kiln::Vec2 base = Ghost::GetAttackingTarget();
    if (!IsNone(base)) return base;
    const Nomzo* nomzo = TheNomzo();
    if (!nomzo) return GetRestingTarget();
    const kiln::Vec2 c = CellCentre(nomzo->crtCellId(), nomzo->GetPosition());
    const GhostsManager* manager = GhostsManager::Instance();
    // Dravo may be missing, or the manager itself; either case passes a null pointer and the rule
    // then aims straight at Nomzo.
    const Ghost* dravo = manager ? manager->GetGhostById(EGhostID::DRAVO) : nullptr;
    if (!dravo) return ghost_targets::KemmoChase(c, nomzo->crtDirection(), nullptr);
    const kiln::Vec2 r = CellCentre(dravo->crtCellId(), dravo->GetPosition());
    return ghost_targets::KemmoChase(c, nomzo->crtDirection(), &r);
}

kiln::Vec2 GhostKemmo::GetRestingTarget() {
    const kiln::Vec2 base = Ghost::GetRestingTarget();
    if (!IsNone(base)) return base;
    const MazeSize size = Size();
    return ghost_targets::KemmoScatter(size.width, size.height);
}

void GhostKemmo::SetZOrder(bool bForceAll) {
    Ghost::SetZOrder(
        bForceAll, L(Z::ZORDER_HAT_PIRATE__GHOST_KEMMO_PANIC_STROKE),
        L(Z::ZORDER_HAT_PIRATE__GHOST_KEMMO_PANIC), L(Z::ZORDER_HAT_PIRATE__GHOST_KEMMO_PANIC_EYE),
        L(Z::ZORDER_HAT_PIRATE__GHOST_KEMMO_PANIC_GOAL), L(Z::ZORDER_GHOST_KEMMO_PANIC_STROKE),
        L(Z::ZORDER_GHOST_KEMMO_PANIC), L(Z::ZORDER_GHOST_KEMMO_PANIC_EYE),
        L(Z::ZORDER_GHOST_KEMMO_PANIC_ZEUS_OUTLINE), L(Z::ZORDER_GHOST_KEMMO_PANIC_ZEUS_MASK),
        L(Z::ZORDER_GHOST_KEMMO_PANIC_GOAL), L(Z::ZORDER_GHOST_KEMMO), L(Z::ZORDER_GHOST_KEMMO_EYE),
        L(Z::ZORDER_GHOST_KEMMO_ZEUS_OUTLINE), L(Z::ZORDER_GHOST_KEMMO_ZEUS_MASK),
        L(Z::ZORDER_GHOST_KEMMO_GOAL), L(Z::ZORDER_GHOST_DEAD_EYE));
}

// --- Corlet ----------------------------------------------------------------------------

KILN_REGISTER_COMPONENT(GhostCorlet, Ghost) {}

void GhostCorlet::Init(const GhostData& pGhostData, int nUniqueID) {
    Ghost::Init(pGhostData, nUniqueID);
    CorletStart();
}

void GhostCorlet::ResetAfterNomzoDeath() {
    Ghost::ResetAfterNomzoDeath();
    CorletStart();
}

void GhostCorlet::CorletStart() {
    SetCurrentMovingState(EMove::WAIT_IN_NEST, true);
}

void GhostCorlet::CalculateStartPosition() {
    m_pGhostRMSData.m_positionStart = NestPoint(2, 2, kCenterRight);
}

void GhostCorlet::CalculateInNestPosition() {
    m_pGhostRMSData.m_positionInNest = m_pGhostRMSData.m_positionStart;
    // Same arrangement as for Kemmo, with the third road end at the opposite side offset, 2
    // instead of -2.
    m_pGhostRMSData.m_enterNestRoadPosList.push_back(NestPoint(2, 2, kBottomRight));
}

kiln::Vec2 GhostCorlet::GetAttackingTarget() {
    const kiln::Vec2 base = Ghost::GetAttackingTarget();
    if (!IsNone(base)) return base;
    const Nomzo* nomzo = TheNomzo();
    if (!nomzo) return GetRestingTarget();
    const kiln::Vec2 c = CellCentre(nomzo->crtCellId(), nomzo->GetPosition());
    // Both distances use cell centres, so the change between chasing and resting happens when one
    // of the two changes cell and not in the middle of a tile.
    const kiln::Vec2 own = CellCentre(crtCellId(), GetPosition());
    // Within eight units Corlet turns to its resting target, which draws it away until the
    // distance is large enough to chase again.
    return ghost_targets::CorletChases(c, own) ? c : GetRestingTarget();
}

kiln::Vec2 GhostCorlet::GetRestingTarget() {
    const kiln::Vec2 base = Ghost::GetRestingTarget();
    if (!IsNone(base)) return base;
    const MazeSize size = Size();
    return ghost_targets::CorletScatter(size.width, size.height);
}

void GhostCorlet::SetZOrder(bool bForceAll) {
    Ghost::SetZOrder(
        bForceAll, L(Z::ZORDER_HAT_PIRATE__GHOST_CORLET_PANIC_STROKE),
        L(Z::ZORDER_HAT_PIRATE__GHOST_CORLET_PANIC),
        L(Z::ZORDER_HAT_PIRATE__GHOST_CORLET_PANIC_EYE),
        L(Z::ZORDER_HAT_PIRATE__GHOST_CORLET_PANIC_GOAL), L(Z::ZORDER_GHOST_CORLET_PANIC_STROKE),
        L(Z::ZORDER_GHOST_CORLET_PANIC), L(Z::ZORDER_GHOST_CORLET_PANIC_EYE),
        L(Z::ZORDER_GHOST_CORLET_PANIC_ZEUS_OUTLINE), L(Z::ZORDER_GHOST_CORLET_PANIC_ZEUS_MASK),
        L(Z::ZORDER_GHOST_CORLET_PANIC_GOAL), L(Z::ZORDER_GHOST_CORLET),
        L(Z::ZORDER_GHOST_CORLET_EYE), L(Z::ZORDER_GHOST_CORLET_ZEUS_OUTLINE),
        L(Z::ZORDER_GHOST_CORLET_ZEUS_MASK), L(Z::ZORDER_GHOST_CORLET_GOAL),
        L(Z::ZORDER_GHOST_DEAD_EYE));
}

void RegisterGhostTypes() {
    // Registers the base class, the four ghosts and the manager through which GhostKemmo finds
    // Dravo in a single call.
    kiln::RegisterComponents<Ghost, GhostDravo, GhostSollo, GhostKemmo, GhostCorlet,
                             GhostsManager>();
}

}  // namespace nomzo
