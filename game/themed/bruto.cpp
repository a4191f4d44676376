#include "game/themed/bruto.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/round/data/gameplay_globals_themed_data.h"
#include "game/themed/wall.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Bruto, InteractiveObject) {}

void Bruto::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(
        *this, {EGamplayZOrderType::ZORDER_QUILLO_BRUTO, static_cast<int>(EBrutoState::WALK_DOWN)});
    SetCooldownTimer(0.0f);
    SetLinkedWallID(-1);
    SetTrackMovement(false);
}

void Bruto::Reset() {
    wall_seeking::Reset(*this, static_cast<int>(EBrutoState::WALK_DOWN), initDirection);
}

void Bruto::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    const auto action = wall_seeking::Step(*this, fRealStepDeltaTime, EWallState::WALL_FIXED,
                                           themed::Globals().m_fQuilloBrutoCooldown);
    if (action) StartWallBreak(static_cast<EBrutoState>(action->state), *action->wall);
}

void Bruto::StartWallBreak(EBrutoState eBrutoState, Wall& wall) {
    wall.SetNextAnimState(static_cast<int>(EWallState::WALL_BRAKE));
    SetNextAnimState(static_cast<int>(eBrutoState));
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) audio->OnBrutoBreak();
}

kiln::Vec2 Bruto::GetWantedTargetToReach() {
    return wall_seeking::WantedTarget(*this);
}

float Bruto::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloBrutoSpeed,
                               wall_seeking::InAction(*this));
}

void Bruto::OnAnimationEnded() {
    if (wall_seeking::InAction(*this)) wall_seeking::EndAction<EBrutoState>(*this);
}

std::string Bruto::GetStateName(int state) {
    return themed::StateKey<EBrutoState>(state);
}

void Bruto::SetDirection(DirectionVector2 direction) {
    wall_seeking::SetDirection<EBrutoState>(*this, direction);
}

void Bruto::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

}  // namespace nomzo
