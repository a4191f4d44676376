#include "game/themed/tressa.h"

#include "game/actors/ghosts/ghost.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Tressa, InteractiveObject) {
    KILN_FIELD(initDirection);
}

namespace {

using TS = Tressa::ETressaState;

bool IsSmackState(int state) {
    return state >= static_cast<int>(TS::SMACK_LEFT) && state <= static_cast<int>(TS::SMACK_DOWN);
}

}  // namespace

void Tressa::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(*this,
                       {EGamplayZOrderType::ZORDER_QUILLO_TRESSA, static_cast<int>(TS::WALK_DOWN)});
    SetTargetGhost(EGhostID::NULL_);
}

void Tressa::Reset() {
    // Her link names one ghost, but a swing may hold two, and a ghost held
    // in her name stands still while she lives: give every hold back.
    themed::ReleaseEveryGhostOf(uniqueID());
    themed::ResetWalker(*this, static_cast<int>(TS::WALK_DOWN), initDirection);
    SetTargetGhost(EGhostID::NULL_);
}

void Tressa::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

bool Tressa::IsSmacking() const {
    return IsSmackState(crtAnimState());
}

float Tressa::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloTressaSpeed, IsSmacking());
}

void Tressa::SetDirection(DirectionVector2 direction) {
    // Standing still in a swing, the walk may ask her for a way on every
    // step: the direction is kept, the walk state waits for the swing's end.
    if (IsSmacking() || IsSmackState(nextAnimState())) {
        InteractiveObject::SetDirection(direction);
        return;
    }
    themed::SetWalkDirection<ETressaState>(*this, direction);
}

kiln::Vec2 Tressa::GetWantedTargetToReach() {
    return themed::FollowerTarget(*this, themed::Globals().m_fQuilloTressaChaseRange);
}

void Tressa::OnAnimationEnded() {
    if (IsSmacking()) ResumeWalk();
}

void Tressa::ResumeWalk() {
    // Her own SetDirection holds the walk back while she swings; a zero
    // direction names no walk state, so WALK_DOWN stands for it.
    SetNextAnimState(static_cast<int>(TS::WALK_DOWN));
    themed::SetWalkDirection<ETressaState>(*this, crtDirection());
}

bool Tressa::IsGhostSmackable(const Ghost& ghost) {
    return ghost.crtState() == Ghost::EState::NORMAL && !ghost.IsInNest();
}

void Tressa::StartSmack(ETressaState eNextState, Ghost& ghost) {
    SetNextAnimState(static_cast<int>(eNextState));
    SetTargetGhost(ghost.ghostId());
    themed::ClaimGhost(ghost, uniqueID());
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) audio->OnTressaHit();
}

void Tressa::LookForGhosts() {
    // Every smackable ghost beside her is held and heard; the last one found
    // is the one she swings at.
    for (Ghost* ghost : themed::Ghosts()) {
        if (!IsGhostSmackable(*ghost) || !themed::IsGhostFreeFor(*ghost, uniqueID())) continue;
        const int action = themed::NeighbourAction(crtTileId(), ghost->crtCellId());
        if (action >= 0) StartSmack(static_cast<ETressaState>(action), *ghost);
    }
}

void Tressa::StepSmack() {
    Ghost* ghost = themed::GhostByGhostId(targetGhost());
    if (!ghost) return;
    if (ghost->crtState() != Ghost::EState::NORMAL) {
        // Frightened or gone before the blow lands: let it go and walk on.
        themed::ReleaseGhost(*ghost, uniqueID());
        SetTargetGhost(EGhostID::NULL_);
        ResumeWalk();
        themed::ApplyStateNow(*this, nextAnimState());
        return;
    }
    if (!themed::ProgressReached(*this, themed::Globals().m_fQuilloTressaSmackTiming)) return;
    if (IsGhostSmackable(*ghost)) ghost->SetFrightenedTressaStun();
    themed::ReleaseGhost(*ghost, uniqueID());
    SetTargetGhost(EGhostID::NULL_);
}

void Tressa::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (!IsSmacking()) {
        if (targetGhost() == EGhostID::NULL_) LookForGhosts();
    } else if (targetGhost() != EGhostID::NULL_) {
        StepSmack();
    }
}

// ---- TressaStun ---------------------------------------------------------------------------

namespace themed {

KILN_REGISTER_COMPONENT(TressaStun, InteractiveObject) {}

void TressaStun::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_TRESSA_STUN);
    ApplyStateNow(*this, static_cast<int>(ETressaStunState::STUN_VFX_INTRO));
}

void TressaStun::OnAnimationEnded() {
    if (crtAnimState() == static_cast<int>(ETressaStunState::STUN_VFX_INTRO)) {
        SetNextAnimState(static_cast<int>(ETressaStunState::STUN_VFX_LOOP));
    }
}

}  // namespace themed
}  // namespace nomzo
