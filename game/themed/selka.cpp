/*
 * Lets a walking character pick ghosts to shoot at while three fairies riding on her do the
 * shooting. The two sides meet in Selka's fields: her step picks targetGhost once her cooldown has
 * run out, and the fairy whose colour equals nextFairyTurn reads it in its own step, makes the
 * projectile and reports back through FairyShot. A fairy finds her by the unique id given in
 * SetProperties, so that call has to come before the fairy can follow or fire. One frame count,
 * written by the fairy of the turn, keeps the idle animations together.
 */
#include "game/themed/selka.h"

#include <algorithm>
#include <cctype>

#include "game/actors/ghosts/ghost.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/selka_shot.h"
#include "game/themed/themed_round_context.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Selka, InteractiveObject) {}
KILN_REGISTER_COMPONENT(SelkaFairy, InteractiveObject) {}

namespace {

using ESelkaState = Selka::ESelkaState;
using EColor = Selka::ESelkaFairyColor;
using EFairyState = SelkaFairy::ESelkaFairyState;

constexpr int kColours = static_cast<int>(EColor::COUNT);

// Whether every tile of the straight run from `from` (included) to `to`
// (excluded) exists and is walkable in this round.
bool RunIsWalkable(const StageMazeData& data, const StageMaze& maze, int fixed, int from, int to,
                   bool alongRow) {
    // The fixed index is the row when alongRow is set and the column otherwise. An empty run, with
    // both ends equal, passes without reading a tile.
    for (int i = from; i < to; ++i) {
        const int tile = alongRow ? data.GetTileIdx(fixed, i) : data.GetTileIdx(i, fixed);
        if (tile < 0 || maze.GetTileType(tile) != ETileType::WALKABLE) return false;
    }
    return true;
}

}  // namespace

// ---- Selka ----------------------------------------------------------------------------------

std::string Selka::ColourKeyOf(std::string_view stateName, int color) {
    std::string key(stateName);
    const auto colour = kiln::EnumFromValue<ESelkaFairyColor>(color);
    // COUNT is a value of the enumeration too, so the conversion accepts 3 and it has to be turned
    // away by name.
    if (!colour || *colour == ESelkaFairyColor::COUNT) {
        // A bad colour spoils only the names that need one: FAIRY_MISSING still gives
        // fairy_missing, while FAIRY_COLOR_IDLE gives an empty key.
        if (key.find("COLOR") != std::string::npos) return {};
    } else if (const auto at = key.find("COLOR"); at != std::string::npos) {
        // The 5 is the length of COLOR: FAIRY_COLOR_IDLE with colour 1 becomes FAIRY_RED_IDLE here
        // and fairy_red_idle below.
        key.replace(at, 5, kiln::EnumName(*colour));
    }
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char could pass.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

// She starts on a full cooldown with blue to fire first. The fairies are not made here; the -1
// leaves that to her first step.
void Selka::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(*this, {EGamplayZOrderType::ZORDER_QUILLO_SELKA,
                               static_cast<int>(ESelkaState::WALK_DOWN), false});
    SetIgnoreBlockers(false);
    SetFairiesSyncedFrame(-1);
    targetGhost = -1;
    SetCooldown(themed::Globals().m_fQuilloSelkaCooldown);
    SetNextFairyTurn(static_cast<int>(EColor::BLUE));
}

void Selka::Reset() {
    themed::ResetWalker(*this, static_cast<int>(ESelkaState::WALK_DOWN), initDirection);
    SetIgnoreBlockers(false);
    // The death removed her fairies; -1 makes her a new set at her next step.
    SetFairiesSyncedFrame(-1);
    targetGhost = -1;
    SetCooldown(themed::Globals().m_fQuilloSelkaCooldown);
    SetNextFairyTurn(static_cast<int>(EColor::BLUE));
}

void Selka::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx, initDirection);
}

float Selka::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloSelkaSpeed, false);
}

kiln::Vec2 Selka::GetWantedTargetToReach() {
    // She has no chase range of her own and shares Orlena's.
    return themed::FollowerTarget(*this, themed::Globals().m_fQuilloOrlenaChaseRange);
}

// Runs from StepUpdate while the synced frame is below zero. Without a manager that value stays at
// -1, so the next step tries again.
void Selka::MakeFairies() {
    InteractiveManager* manager = round_access::Objects();
    if (!manager) return;
    for (int color = 0; color < kColours; ++color) {
        InteractiveObject* made =
            manager->AddInteractiveObject(EInteractiveObjectType::QUILLO_SELKA_FAIRY, crtTileId());
        if (auto* fairy = dynamic_cast<SelkaFairy*>(made)) fairy->SetProperties(uniqueID(), color);
    }
    // SelkaFairy::Init raises the count by one per fairy to stack their draw layers. Back at zero,
    // it gives the next set the same layers instead of higher ones.
    SelkaFairy::ResetFairiesCount();
    // The set exists from now on, whatever order the manager steps it in:
    // the fairy of the turn writes its frame count here at its own step.
    SetFairiesSyncedFrame(0);
}

void Selka::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (!fairiesInited()) MakeFairies();
    // The aim is chosen afresh at each step, so a ghost that has left her line is dropped.
    targetGhost = -1;
    // The test is strict and a negative cooldown is not counted further. From 0.5 with steps of
    // 0.125, four steps reach 0, the fifth reaches -0.125 and the sixth looks for a ghost; it
    // stays at -0.125 until FairyShot restarts it.
    if (cooldown() < 0.0f) {
        TargetGhost();
        return;
    }
    SetCooldown(cooldown() - fRealStepDeltaTime);
}

// Sight depends on tile types alone, so another ghost standing between does not block it.
bool Selka::IsInSight(const Ghost& ghost, int row, int col) {
    const StageMazeData* data = round_access::MazeData();
    const StageMaze* maze = round_access::Maze();
    if (!data || !maze || row < 0 || col < 0) return false;
    if (ghost.crtMovingStateType() != Ghost::EMovingStateTypes::IN_MAZE) return false;
    if (ghost.crtState() != Ghost::EState::NORMAL) return false;
    if (ghost.attackedBySpellID() >= 0 || ghost.crtCellId() < 0) return false;
    int gRow = 0;
    int gCol = 0;
    data->GetTileRowColumn(ghost.crtCellId(), gRow, gCol);
    // The outermost rows and columns are refused: in a maze 5 rows high and 12 columns wide, rows
    // 1 to 3 and columns 1 to 10 pass.
    if (gRow < 1 || gRow > data->m_nHeight - 2 || gCol < 1 || gCol > data->m_nWidth - 2) {
        return false;
    }
    const int range = themed::Globals().m_nQuilloSelkaFairyRange;
    if (gRow == row) {
        // Sorting the ends lets one run serve both directions. With her at column 1 and the ghost
        // at column 4 the distance is 3, and columns 1, 2 and 3 are tested.
        const int a = std::min(gCol, col);
        const int b = std::max(gCol, col);
        if (b - a > range) return false;
        return a == b || RunIsWalkable(*data, *maze, row, a, b, true);
    }
    // Her own tile was settled by the row case, so the two rows differ here.
    if (gCol == col) {
        const int a = std::min(gRow, row);
        const int b = std::max(gRow, row);
        if (b - a > range) return false;
        return RunIsWalkable(*data, *maze, col, a, b, false);
    }
    return false;
}

void Selka::TargetGhost() {
    const StageMazeData* data = round_access::MazeData();
    if (!data || crtTileId() < 0) return;
    int row = -1;
    int col = -1;
    data->GetTileRowColumn(crtTileId(), row, col);
    if (row < 0 || col < 0) return;
    // When no ghost qualifies, targetGhost is left alone; StepUpdate has already set it to -1.
    if (const Ghost* ghost = themed::FirstGhost([&](Ghost& g) { return IsInSight(g, row, col); })) {
        targetGhost = ghost->uniqueID();
    }
}

void Selka::FairyShot(int fairyColor) {
    SetCooldown(themed::Globals().m_fQuilloSelkaCooldown);
    // The turn wraps round: after green, (2 + 1) % 3 gives 0, which is blue.
    SetNextFairyTurn((fairyColor + 1) % kColours);
    // Without this, the next fairy could find both its turn and a target later in the same pass
    // and fire at the same ghost.
    targetGhost = -1;
}

// ---- SelkaFairy ---------------------------------------------------------------------------------

int SelkaFairy::fairiesCount() {
    return ThemedRoundContext::Get().s_nFairyCount;
}

void SelkaFairy::ResetFairiesCount() {
    ThemedRoundContext::Get().s_nFairyCount = 0;
}

void SelkaFairy::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    int& count = ThemedRoundContext::Get().s_nFairyCount;
    // The count is read before it is raised, so three fairies made in a row get the base layer
    // plus 0, 1 and 2.
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_SELKA) + count;
    m_eBackLayer = m_eNormalLayer;
    themed::ApplyStateNow(*this, static_cast<int>(EFairyState::FAIRY_COLOR_IDLE));
    ++count;
    selka_ = {};
}

void SelkaFairy::Reset() {
    ShowMe(true);
    auto& r = record();
    r.m_crtTileId = -1;
    SetTargetPoint({0.0f, 0.0f});
    r.m_crtDirection = DirectionVector2::zero;
    r.m_previousTileId = -1;
    SetNeedUpdate(true);
    themed::ApplyStateNow(*this, static_cast<int>(EFairyState::FAIRY_COLOR_IDLE));
    // The handle is dropped before UpdatePosition, which makes that call look Selka up again by
    // her id.
    selka_ = {};
    UpdatePosition();
}

void SelkaFairy::SetAsContentToMapCell(int mapCellIdx) {
    SetParentMapCellId(mapCellIdx);
    if (const StageMazeTile* tile = round_access::Tile(mapCellIdx)) {
        SetPosition(tile->tileCenterPosition());
    }
}

std::string SelkaFairy::GetStateName(int state) {
    return Selka::ColourKey<ESelkaFairyState>(state, fairyColor());
}

void SelkaFairy::SetProperties(int selkaObjectID, int color) {
    SetSelkaID(selkaObjectID);
    SetFairyColor(color);
    // The cached handle may belong to the previous id, so it goes whenever the id is set.
    selka_ = {};
    // The look of the colour: Init showed the first colour's.
    themed::ApplyStateNow(*this, static_cast<int>(EFairyState::FAIRY_COLOR_IDLE));
}

// Only a successful lookup is cached, so a fairy whose Selka is not there yet asks again at the
// next call. An id that belongs to another type of object counts as not found.
Selka* SelkaFairy::FindSelka() {
    if (Selka* known = selka_.Get()) return known;
    const InteractiveManager* manager = round_access::Objects();
    auto* found =
        manager ? dynamic_cast<Selka*>(manager->FindObjectByUniqueID(selkaID())) : nullptr;
    if (found) selka_ = found;
    return found;
}

// Without a Selka the fairy stays where it is.
void SelkaFairy::UpdatePosition() {
    if (const Selka* selka = FindSelka()) SetPosition(selka->position());
}

bool SelkaFairy::IsTurnToFire() {
    const Selka* selka = FindSelka();
    return selka && selka->nextFairyTurn() == fairyColor();
}

void SelkaFairy::Shoot() {
    Selka* selka = FindSelka();
    if (!selka || selka->crtTileId() < 0 || selka->targetGhost < 0) return;
    InteractiveManager* manager = round_access::Objects();
    InteractiveObject* made =
        manager ? manager->AddInteractiveObject(
                      EInteractiveObjectType::QUILLO_SELKA_FAIRY_PROJECTILE, crtTileId())
                : nullptr;
    if (auto* shot = dynamic_cast<SelkaFairyProjectile*>(made)) {
        shot->SetProperties(selka->targetGhost, fairyColor());
    }
    SetNextAnimState(static_cast<int>(EFairyState::FAIRY_MISSING));
    // This must follow the shot's SetProperties, because FairyShot clears the targetGhost that is
    // passed there.
    selka->FairyShot(fairyColor());
    SetFairyCooldown(themed::Globals().m_fQuilloSelkaFairyCooldown);
}

void SelkaFairy::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    UpdatePosition();
    Selka* selka = FindSelka();
    const bool turn = IsTurnToFire();
    if (fairyCooldown() <= 0.0f) {
        // This only asks for the idle state; when the fairy fires below, Shoot replaces the
        // request with FAIRY_MISSING.
        SetNextAnimState(static_cast<int>(EFairyState::FAIRY_COLOR_IDLE));
        if (turn && selka->targetGhost >= 0) {
            Shoot();
        } else if (crtAnimState() != static_cast<int>(EFairyState::FAIRY_COLOR_IDLE) && selka &&
                   selka->fairiesSyncedFrame() >= 0 && !turn) {
            // Back from missing: in step with the others at once.
            themed::ApplyStateNow(*this, static_cast<int>(EFairyState::FAIRY_COLOR_IDLE));
            SetAnimFrameCount(selka->fairiesSyncedFrame());
        }
    } else {
        SetFairyCooldown(fairyCooldown() - fRealStepDeltaTime);
    }
    // The turn is asked for again because Shoot may have passed it on. The value taken earlier
    // would let the fairy that has just fired write its own frame count as the common one.
    if (selka && IsTurnToFire()) selka->SetFairiesSyncedFrame(animFrameCount());
}

}  // namespace nomzo
