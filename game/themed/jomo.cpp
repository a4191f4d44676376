#include "game/themed/jomo.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/round/data/gameplay_globals_themed_data.h"
#include "game/themed/wall.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Jomo, InteractiveObject) {}

void Jomo::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(
        *this, {EGamplayZOrderType::ZORDER_QUILLO_JOMO, static_cast<int>(EJomoState::WALK_DOWN)});
    SetCooldownTimer(0.0f);
    SetLinkedWallID(-1);
    SetTrackMovement(false);
}

void Jomo::Reset() {
    wall_seeking::Reset(*this, static_cast<int>(EJomoState::WALK_DOWN), initDirection);
}

void Jomo::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    const auto action = wall_seeking::Step(*this, fRealStepDeltaTime, EWallState::WALL_DESTROYED,
                                           themed::Globals().m_fQuilloJomoCooldown);
    if (action) StartWallFix(static_cast<EJomoState>(action->state), *action->wall);
}

void Jomo::StartWallFix(EJomoState eJomoState, Wall& wall) {
    wall.SetNextAnimState(static_cast<int>(EWallState::WALL_FIX));
    SetNextAnimState(static_cast<int>(eJomoState));
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) audio->OnJomoFix();
}

kiln::Vec2 Jomo::GetWantedTargetToReach() {
    return wall_seeking::WantedTarget(*this);
}

float Jomo::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloJomoSpeed, wall_seeking::InAction(*this));
}

void Jomo::OnAnimationEnded() {
    if (wall_seeking::InAction(*this)) wall_seeking::EndAction<EJomoState>(*this);
}

std::string Jomo::GetStateName(int state) {
    return themed::StateKey<EJomoState>(state);
}

void Jomo::SetDirection(DirectionVector2 direction) {
    wall_seeking::SetDirection<EJomoState>(*this, direction);
}

void Jomo::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

}  // namespace nomzo
