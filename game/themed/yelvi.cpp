#include "game/themed/yelvi.h"

#include <cmath>

#include "game/actors/ghosts/ghost.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Yelvi, InteractiveObject) {
    KILN_FIELD(initDirection);
}
KILN_REGISTER_COMPONENT(YelviCharm, InteractiveObject) {}

namespace {

using EYelviState = Yelvi::EYelviState;

// Where a ghost off the grid is measured from: the centre of the virtual
// cell holding this point.
constexpr kiln::Vec2 kOffGridPoint{-10.0f, -10.0f};

std::optional<EYelviState> DanceStateOf(DirectionVector2 d) {
    return themed::StateFacing(d, EYelviState::DANCE_RIGHT, EYelviState::DANCE_LEFT,
                               EYelviState::DANCE_UP, EYelviState::DANCE_DOWN);
}

}  // namespace

void Yelvi::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    // She keeps the template's start tile.
    themed::InitWalker(*this, {EGamplayZOrderType::ZORDER_QUILLO_YELVI,
                               static_cast<int>(EYelviState::IDLE), false});
}

void Yelvi::Reset() {
    themed::ResetWalker(*this, static_cast<int>(EYelviState::IDLE), initDirection);
}

void Yelvi::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

float Yelvi::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloYelviMovementSpeed, false);
}

void Yelvi::SetDirection(DirectionVector2 direction) {
    InteractiveObject::SetDirection(direction);
    const auto state = DanceStateOf(direction);
    if (!state) return;
    // A turn changes the clip, never the dance's beat: the frame count and
    // timer run on, and the next frame drawn is the new clip's.
    SetCrtAnimState(static_cast<int>(*state));
    SetNextAnimStateValue(static_cast<int>(*state));
    lastFrameID = -1;
}

void Yelvi::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    CharmGhosts();
}

std::optional<bool> Yelvi::DancesFor(const Ghost& ghost) const {
    // Dead, or waiting in, leaving or entering the nest: the flag stays.
    if (!themed::IsGhostAlive(ghost) ||
        ghost.crtMovingStateType() != Ghost::EMovingStateTypes::IN_MAZE) {
        return std::nullopt;
    }
    const kiln::Vec2 p = themed::TileCentre(ghost.crtCellId(), kOffGridPoint);
    const kiln::Vec2 d = p - position();
    return std::sqrt(d.x * d.x + d.y * d.y) <= themed::Globals().m_fQuilloYelviRange;
}

void Yelvi::CharmGhosts() {
    for (Ghost* ghost : themed::Ghosts()) {
        if (const auto dances = DancesFor(*ghost)) ghost->SetDancingYelvi(*dances);
    }
}

// ---- YelviCharm ----------------------------------------------------------------------

void YelviCharm::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_YELVI_CHARM);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_YELVI_CHARM);
    themed::ApplyStateNow(*this, 0);
}

std::string YelviCharm::GetStateName(int /*state*/) {
    return "ghost_effect";
}

}  // namespace nomzo
