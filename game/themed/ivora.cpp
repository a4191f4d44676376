/*
 * Drives a walking singer and the pictures that go with her song. On each step Ivora first keeps
 * her own note object linked and placed, then tries to start a song, and if none started she
 * checks whether a running one should end. Starting a song writes MUSICAL_NOTE into one ghost's
 * charm state, and that state is what the two classes share: the ghost's IvoraCharm copies it,
 * times the note and moves it on. Ivora reads it back and asks for her outro once no ghost is
 * charmed.
 */
#include "game/themed/ivora.h"

#include <cstdlib>
#include <vector>

#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Ivora, InteractiveObject) {}

namespace {

using EIvoraState = Ivora::EIvoraState;
using ECharmState = themed::IvoraCharm::EIvoraCharmState;
using EParrent = themed::IvoraCharm::EIvoraCharmParrentType;

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// Whether a tile lies at least 2 tiles inside the maze on both axes: the
// song needs room around the singer and the charmed ghost alike.
bool IsInsideSingingBand(int tile, const StageMazeData& maze) {
    if (tile < 0) return false;
    const int row = tile / maze.m_nWidth;
    const int column = tile % maze.m_nWidth;
    // The caller must have ruled out a width of 0 before the division above. On a maze 13 wide and
    // 9 high, tile 34 is row 2, column 8 and passes, while tile 22 is row 1, column 9 and fails.
    return row >= 2 && row <= maze.m_nHeight - 3 && column >= 2 && column <= maze.m_nWidth - 3;
}

}  // namespace

void Ivora::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetStartSingingDelayTimer(0.0f);
    themed::InitWalker(
        *this, {EGamplayZOrderType::ZORDER_QUILLO_IVORA, static_cast<int>(EIvoraState::WALK_DOWN)});
}

void Ivora::Reset() {
    SetStartSingingDelayTimer(0.0f);
    themed::ResetWalker(*this, static_cast<int>(EIvoraState::WALK_DOWN), initDirection);
    HideCharm();
}

float Ivora::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloIvoraMovementSpeed, IsSinging());
}

void Ivora::SetDirection(DirectionVector2 direction) {
    // In the intro and loop the direction goes to the base class alone, so a turn does not reach
    // the helper that works on the walk states.
    if (IsInState(EIvoraState::SING_INTRO) || IsInState(EIvoraState::SING_LOOP)) {
        InteractiveObject::SetDirection(direction);
        return;
    }
    themed::SetWalkDirection<EIvoraState>(*this, direction);
}

void Ivora::SetNextAnimState(int state) {
    InteractiveObject::SetNextAnimState(state);
    // The note goes as soon as the outro is asked for, not when it plays.
    if (state == static_cast<int>(EIvoraState::SING_OUTRO)) HideCharm();
}

void Ivora::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

// The end of SING_LOOP is left out on purpose of this chain: the loop has no length of its own and
// lasts until MonitoringTheGhosts asks for the outro.
void Ivora::OnAnimationEnded() {
    if (IsInState(EIvoraState::SING_INTRO)) {
        SetNextAnimState(static_cast<int>(EIvoraState::SING_LOOP));
    } else if (IsInState(EIvoraState::SING_OUTRO)) {
        themed::ResumeWalking(*this, static_cast<int>(EIvoraState::WALK_DOWN));
    }
}

void Ivora::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    UpdateSelfCharm();
    if (!TryToCharmGhost(fRealStepDeltaTime)) MonitoringTheGhosts();
}

bool Ivora::TryToCharmGhost(float fDeltaTime) {
    if (!IsWalking()) return false;
    // The timer grows before the tile is checked, so walking time without a tile counts too. With
    // a cooldown of 1.0, a timer of 1.0 and a step of 0.25, tile -1 leaves 1.25, while a valid
    // tile brings it back to 1.0.
    SetStartSingingDelayTimer(startSingingDelayTimer() + fDeltaTime);
    if (crtTileId() == -1) return false;
    const float cooldown = themed::Globals().m_fQuilloIvoraStartToSingCooldown;
    if (startSingingDelayTimer() < cooldown) return false;
    // Held at the cooldown, a failed attempt is retried on every step.
    SetStartSingingDelayTimer(cooldown);

    const StageMazeData* maze = round_access::MazeData();
    // A width of 0 would make the row and column divisions below undefined.
    if (!maze || maze->m_nWidth <= 0) return false;
    if (!IsInsideSingingBand(crtTileId(), *maze)) return false;
    const int row = crtTileId() / maze->m_nWidth;
    const int column = crtTileId() % maze->m_nWidth;

    // The list is taken once, because the index picked below is used again to reach the chosen
    // ghost.
    const std::vector<Ghost*> ghosts = themed::Ghosts();
    const int pick = themed::RandomPickIndex(static_cast<int>(ghosts.size()), [&](int k) {
        const Ghost& ghost = *ghosts[static_cast<std::size_t>(k)];
        if (ghost.IsInNest() || ghost.crtState() != Ghost::EState::NORMAL) return false;
        const int tile = ghost.crtCellId();
        if (!IsInsideSingingBand(tile, *maze)) return false;
        // Both distances must hold, so a ghost on her row is refused however far off it is. From
        // row 4, column 6, a ghost at row 2, column 8 passes with 2 and 2, and one at row 4,
        // column 10 fails with 0 rows.
        return std::abs(tile / maze->m_nWidth - row) >= 2 &&
               std::abs(tile % maze->m_nWidth - column) >= 2;
    });
    if (pick < 0) return false;

    // The ghost has to be charmed by the time the singing state is current, or MonitoringTheGhosts
    // would find nobody charmed and end the song at once.
    ghosts[static_cast<std::size_t>(pick)]->SetIvoraCharm(ECharmState::MUSICAL_NOTE);
    SetNextAnimState(static_cast<int>(EIvoraState::SING_INTRO));
    SetStartSingingDelayTimer(0.0f);
    if (SpecificAudioManager* audio = Audio()) audio->OnQuilloIvoraStartToSing();
    return true;
}

// Any charmed ghost keeps the song going, also one charmed by an earlier song. With no ghosts at
// all the loop finds nothing and the outro is requested.
void Ivora::MonitoringTheGhosts() {
    if (!IsInState(EIvoraState::SING_INTRO) && !IsInState(EIvoraState::SING_LOOP)) return;
    for (const Ghost* ghost : themed::Ghosts()) {
        if (ghost->ivoraCharmState() != ECharmState::NULL_) return;
    }
    SetNextAnimState(static_cast<int>(EIvoraState::SING_OUTRO));
}

// Makes the note when no id is stored, finds it by id when only the handle is empty, then shows or
// hides it to match the singing state.
void Ivora::UpdateSelfCharm() {
    InteractiveManager* manager = round_access::Objects();
    if (charmID() < 0) {
        if (!manager) return;
        auto* charm = dynamic_cast<themed::IvoraCharm*>(
            manager->AddInteractiveObject(EInteractiveObjectType::QUILLO_IVORA_CHARM, -1));
        if (!charm) return;
        m_pSelfCharm = charm;
        // Init leaves a new charm with the GHOST type; changing it here keeps CheckParrent from
        // searching the ghosts for an owner.
        charm->SetParrentType(EParrent::IVORA);
        charm->ShowMe(false);
        SetCharmID(charm->uniqueID());
    } else if (!m_pSelfCharm && manager) {
        for (InteractiveObject* object : manager->m_interactiveObjectsList) {
            if (!object || object->uniqueID() != charmID()) continue;
            if (auto* charm = dynamic_cast<themed::IvoraCharm*>(object)) {
                m_pSelfCharm = charm;
                charm->SetParrentType(EParrent::IVORA);
            }
            // Ids are unique, so the search stops at the first match. If that object is no charm,
            // the handle stays empty and the next step looks again.
            break;
        }
    }
    themed::IvoraCharm* charm = m_pSelfCharm.Get();
    if (!charm) return;
    if (!IsSinging()) {
        charm->ShowMe(false);
        return;
    }
    // ShowMe applies NULL_ whenever the visibility changes, so the note state has to be requested
    // after it.
    charm->ShowMe(true);
    charm->SetPosition(position());
    charm->SetNextAnimState(static_cast<int>(ECharmState::MUSICAL_NOTE));
}

void Ivora::HideCharm() {
    if (themed::IvoraCharm* charm = m_pSelfCharm.Get()) charm->ShowMe(false);
}

// ---- IvoraCharm ----------------------------------------------------------------------

namespace themed {

KILN_REGISTER_COMPONENT(IvoraCharm, InteractiveObject) {}

void IvoraCharm::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_IVORA_CHARM);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_IVORA_CHARM);
    SetSingingTimer(0.0f);
    SetParrentType(EIvoraCharmParrentType::GHOST);
    ApplyStateNow(*this, static_cast<int>(EIvoraCharmState::NULL_));
}

void IvoraCharm::ShowMe(bool bEnableShow) {
    // The comparison needs the old flag and so comes before the base call. Repeated calls with the
    // same value leave the running state alone.
    if (bEnableShow != enableMe()) ApplyStateNow(*this, static_cast<int>(EIvoraCharmState::NULL_));
    InteractiveObject::ShowMe(bEnableShow);
}

std::string IvoraCharm::GetStateName(int state) {
    // The enumeration spells its first value NULL_ only because NULL is
    // taken in C++; its key is the plain word.
    if (state == static_cast<int>(EIvoraCharmState::NULL_)) return "null";
    return StateKey<EIvoraCharmState>(state);
}

// A ghost's charm does not know its owner; it looks for the ghost whose effect list carries its
// own id. Without a match the handle stays empty and later calls search again.
void IvoraCharm::CheckParrent() {
    if (parrentType() == EIvoraCharmParrentType::IVORA || pGhost) return;
    for (Ghost* ghost : Ghosts()) {
        if (!ghost->m_bInitedInteractiveEffects) continue;
        for (const auto& effect : ghost->m_arrGhostInteractiveEffects) {
            if (effect && effect->GetType() == EInteractiveObjectType::QUILLO_IVORA_CHARM &&
                effect->m_pEffectID.m_nID == uniqueID()) {
                pGhost = ghost;
                SetParrentType(EIvoraCharmParrentType::GHOST);
                return;
            }
        }
    }
}

void IvoraCharm::FollowGhost(const Ghost& ghost) {
    ApplyStateNow(*this, static_cast<int>(ghost.ivoraCharmState()));
}

void IvoraCharm::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    CheckParrent();
    Ghost* ghost = pGhost.Get();
    if (!ghost) return;
    // A changed ghost state restarts the timer, so a second charm on the same ghost gets its full
    // note time.
    if (crtAnimState() != static_cast<int>(ghost->ivoraCharmState())) {
        FollowGhost(*ghost);
        SetSingingTimer(0.0f);
    }
    if (!IsInState(EIvoraCharmState::MUSICAL_NOTE)) return;
    const float noteTime = Globals().m_fQuilloIvoraMusicalNoteTime;
    SetSingingTimer(singingTimer() + fRealStepDeltaTime);
    if (singingTimer() < noteTime) return;
    SetSingingTimer(noteTime);
    // The ghost's state changes first and the picture copies it. This also takes the picture out
    // of MUSICAL_NOTE, so the sound is triggered once per note.
    ghost->SetIvoraCharm(EIvoraCharmState::BIRDS_INTRO);
    FollowGhost(*ghost);
    if (SpecificAudioManager* audio = Audio()) audio->OnQuilloIvoraBirds();
}

void IvoraCharm::OnAnimationEnded() {
    if (IsInState(EIvoraCharmState::BIRDS_INTRO)) {
        // The link may still be empty here if no step has found the owner yet.
        CheckParrent();
        Ghost* ghost = pGhost.Get();
        if (!ghost) return;
        ghost->StartFlyingToTheNest();
        FollowGhost(*ghost);
    } else if (IsInState(EIvoraCharmState::BIRDS_OUTRO)) {
        CheckParrent();
        Ghost* ghost = pGhost.Get();
        if (!ghost) return;
        // Clearing the state is also what lets Ivora finish: if this was the last charmed ghost,
        // her next check requests the outro.
        ghost->SetIvoraCharm(EIvoraCharmState::NULL_);
        FollowGhost(*ghost);
        ghost->SetCurrentMovingState(Ghost::EMovingStateTypes::EXIT_NEST, true);
    }
}

}  // namespace themed
}  // namespace nomzo
