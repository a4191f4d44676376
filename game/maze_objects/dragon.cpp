/*
 * Gives each dragon body a separate Fire as its breath and keeps the two in step. Init makes the
 * breath, SetAsContentToMapCell finds its tile, and from then on Tick copies the breath's phase to
 * the body. One change goes the other way: when the body's unready animation ends, both are set to
 * OFF. The breath is held by a handle that may be empty, so each method tests it before use.
 */
#include "game/maze_objects/dragon.h"

#include <algorithm>

#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/fire.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/maze/dragon_fronts.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/game_object.h"
#include "kiln/core/transform.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Dragon, InteractiveObject) {
    KILN_FIELD(dragonSpriteRenderer);
}

namespace {

using enum EInteractiveObjectType;

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

}  // namespace

bool Dragon::IsDragonKind(EInteractiveObjectType kind) {
    return kind == FIRE_DRAGON_UP_ON_OFF || kind == FIRE_DRAGON_DOWN_ON_OFF ||
           kind == FIRE_DRAGON_LEFT_ON_OFF || kind == FIRE_DRAGON_RIGHT_ON_OFF;
}

void Dragon::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    // The body plays the breath's phases, so it is stepped for its animation.
    SetNeedUpdate(true);
    // The breath is made with tile index -1, because its place depends on the dragon's own tile,
    // which SetAsContentToMapCell receives later.
    if (InteractiveManager* manager = round_access::Objects()) {
        InteractiveObject* breath = manager->AddInteractiveObject(FIRE_DRAGON_BREATH_ON_OFF, -1);
        pBreathObject = dynamic_cast<Fire*>(breath);
        // The cast also gives null when no object was made, so the error is logged just for an
        // object of the wrong class. In both cases the dragon goes on as a body without a breath.
        if (breath && !pBreathObject) {
            kiln::Log::Error("Dragon {}: the breath's template holds no Fire", uniqueID());
        }
    }
    // The order must match the numbers of EFireState, since GetStateName uses the state as an
    // index into this array.
    m_arrAnimationNames = {"anim_Fire_Dragon_Off", "anim_Fire_Dragon_On", "anim_Fire_Dragon_Ready",
                           "anim_Fire_Dragon_Unready"};
    hazard_family::SetUpLook(*this, dragonSpriteRenderer.Get(),
                             EGamplayZOrderType::ZORDER_INTERACTIVE_FIRE);
    SetStartProps();
}

void Dragon::SetStartProps() {
    Fire* breath = pBreathObject.Get();
    if (!breath) return;
    breath->SetStartPropsOff();
    // The phase is read back from the breath rather than assumed, so body and breath agree from
    // the start.
    OnChangeAnim(breath->m_eLastEFireState);
}

void Dragon::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    Fire* breath = pBreathObject.Get();
    const StageMazeData* maze = round_access::MazeData();
    if (!breath || !maze) return;
    DragonFront front;
    // Without a front for this kind and tile, no tile becomes a wall, the breath is not placed and
    // the body is not turned.
    if (!DragonFrontOf(*maze, type(), mapCellIdx, front)) return;
    // The maze loader refuses a dragon without two tiles in front of it;
    // anything off the grid is skipped rather than written.
    if (StageMaze* stage = round_access::Maze()) {
        if (maze->IsValidTileIdx(mapCellIdx)) stage->SetTileType(mapCellIdx, ETileType::BLOCKER);
        if (maze->IsValidTileIdx(front.first)) stage->SetTileType(front.first, ETileType::BLOCKER);
    }
    if (maze->IsValidTileIdx(front.second)) {
        breath->SetAsContentToMapCell(front.second);
    } else {
        kiln::Log::Warning("Dragon {} on tile {}: no tile for its breath", uniqueID(), mapCellIdx);
    }
    transform().SetLocalRotation(front.angle);
}

void Dragon::Tick() {
    const Fire* breath = pBreathObject.Get();
    // Acts on a change alone, since OnChangeAnim restarts the animation and its sound; calling it
    // on each tick would hold the body on its first frame.
    if (breath && breath->m_eLastEFireState != m_eLastEFireState) {
        OnChangeAnim(breath->m_eLastEFireState);
    }
}

void Dragon::OnChangeAnim(EFireState eFireState) {
    // Stored before PlaySounds, which chooses the sound by this field.
    m_eLastEFireState = eFireState;
    hazard_family::Restart(*this, static_cast<int>(eFireState));
    PlaySounds();
}

std::string Dragon::GetStateName(int state) {
    if (state < 0 || state >= static_cast<int>(m_arrAnimationNames.size())) return {};
    return m_arrAnimationNames[static_cast<std::size_t>(state)];
}

void Dragon::PlaySounds() {
    SpecificAudioManager* audio = Audio();
    switch (m_eLastEFireState) {
        case EFireState::OFF:
        case EFireState::UNREADY:
            if (audio) audio->StopFireDragonBreath();
            break;
        case EFireState::ON:
            if (m_bKeepSilent) {
                // The flag is used up by the first ON, even without an audio manager, so it
                // silences one start and no more.
                m_bKeepSilent = false;
            } else if (audio) {
                audio->PlayFireDragonBreath();
            }
            break;
        case EFireState::READY:
            if (audio) audio->OnFireDragonReady();
            break;
        default:
            break;
    }
}

void Dragon::OnAnimationEnded() {
    if (crtAnimState() == static_cast<int>(EFireState::UNREADY)) OnUnreadyEnd();
}

void Dragon::OnUnreadyEnd() {
    OnChangeAnim(EFireState::OFF);
    // The breath is moved in the same call; left in UNREADY, it would make the next Tick pull the
    // body back out of OFF.
    if (Fire* breath = pBreathObject.Get()) breath->OnChangeAnim(EFireState::OFF);
}

void Dragon::OnActivated() {
    Fire* breath = pBreathObject.Get();
    if (!breath) return;
    // A breath burning as it shows again keeps quiet until the unpause plays
    // it; one that is out must not silence its next burn.
    m_bKeepSilent = breath->m_eLastEFireState == EFireState::ON;
    // Must follow the flag above, because this call reaches PlaySounds, which reads and clears it.
    OnChangeAnim(breath->m_eLastEFireState);
    breath->gameObject().SetActive(true);
}

void Dragon::OnDeactivated() {
    if (Fire* breath = pBreathObject.Get()) breath->gameObject().SetActive(false);
    if (SpecificAudioManager* audio = Audio()) audio->StopFireDragonBreath();
}

void Dragon::OnGameUnpause() {
    PlaySounds();
}

void Dragon::Reset() {
    ShowMe(true);
    SetStartProps();
}

const InteractiveObjectRMSData& Dragon::PrepareForSave() {
    InteractiveObject::PrepareForSave();
    // Written after the base class has prepared the record, so the breath's values are the ones
    // that stand.
    if (const Fire* breath = pBreathObject.Get()) {
        record().m_bActive = breath->activeFire();
        record().m_fOnOffTimer = breath->timerOnOff();
    }
    return record();
}

void Dragon::LoadFromSave(const InteractiveObjectRMSData& saved) {
    InteractiveObject::LoadFromSave(saved);
    Fire* breath = pBreathObject.Get();
    if (!breath) return;
    // The breath comes back in the phase it was saved in, with the time that
    // phase had left: a breath that burnt goes on burning.
    if (saved.m_bActive) {
        breath->SetStartProps();
    } else {
        breath->SetStartPropsOff();
    }
    // Set last, so that the saved time replaces whatever the start of the phase put there. A
    // breath saved burning with 1.2 left starts its burn and then has its timer set to 1.2.
    breath->SetTimerTime(saved.m_fOnOffTimer);
}

}  // namespace nomzo
