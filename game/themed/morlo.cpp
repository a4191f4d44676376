/*
 * Opens, grows and closes the glitch zones, and draws the glitch on their victims. Morlo's step
 * runs down a cooldown, looks for a tile whose contents both at the start and now allow a zone,
 * and asks the round's InteractiveManager to add one there. From then on the zone runs by itself:
 * its own timer ends its life, its counter sets the size of its collision box, and its animation
 * states lead from intro to idle to end and removal. Entries are told apart by the glitch ids kept
 * on Nomzo and the ghosts, so a zone keeps no list of who is inside.
 */
#include "game/themed/morlo.h"

#include <algorithm>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/themed_tile_predicates.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Morlo, InteractiveObject) {}
KILN_REGISTER_COMPONENT(MorloGlitch, InteractiveObject) {}

namespace {

using enum EInteractiveObjectType;
using EMorloState = Morlo::EMorloState;
using EGlitchState = MorloGlitch::EMorloGlitchState;
namespace tp = tile_predicates;

// A zone opens only on a tile the maze data filled with one of these (so
// never where only a power pellet stood).
constexpr KindSet kGlitchStartKinds{PELLET,
                                    FRUIT,
                                    BONUS_FRUIT_PELLET,
                                    FAT_PELLET,
                                    FAST_PELLET,
                                    HIDING_PLACE,
                                    SPEED_BUMP,
                                    SPEED_HIGH,
                                    UNLOCK_HAT_TRIGGER,
                                    FIRE__STATIC_BLUE_GHOSTS,
                                    FIRE__STATIC_BLUE_GHOSTS_ON_OFF,
                                    FIRE__STATIC_KILL_GHOSTS_ON_OFF};
// What a zone's tile must not hold now.
constexpr KindSet kGlitchTileExclusions{
    PELLET, POWER_PELLET, FAT_PELLET, FAST_PELLET, FRUIT,        BONUS_FRUIT_PELLET,
    VORTEX, PORTAL_1,     PORTAL_2,   PORTAL_3,    HIDING_PLACE, QUILLO_MORLO_GLITCH};
// Used for the spacing test, which looks for zones around a tile and not just on it.
constexpr KindSet kGlitches{QUILLO_MORLO_GLITCH};

// The full side of a zone; 0 or less (bad tuning) switches the zones off,
// since the growth divides by it.
int MaxTiles() {
    return themed::Globals().m_nQuilloMorloGlitchMaxTiles;
}

}  // namespace

// ---- Morlo -----------------------------------------------------------------------------

void Morlo::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(
        *this, {EGamplayZOrderType::ZORDER_QUILLO_MORLO, static_cast<int>(EMorloState::WALK_DOWN)});
    // A full cooldown has to run before the first zone, here and after a reset.
    SetGlitchCooldown(themed::Globals().m_fQuilloMorloGlitchCooldown);
}

void Morlo::Reset() {
    themed::ResetWalker(*this, static_cast<int>(EMorloState::WALK_DOWN), initDirection);
    SetGlitchCooldown(themed::Globals().m_fQuilloMorloGlitchCooldown);
}

void Morlo::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

// The false says that no state of his own makes Morlo stand still; Nivra passes her blast there.
float Morlo::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloMorloMovementSpeed, false);
}

void Morlo::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // Counted in real step time, as the zone's own life is. The value may pass below 0: while it
    // stays there, each step searches again.
    SetGlitchCooldown(glitchCooldown() - fRealStepDeltaTime);
    if (glitchCooldown() > 0.0f || MaxTiles() <= 0) return;
    const int tile = GetValidGlitchTile();
    if (tile < 0) return;
    InteractiveManager* manager = round_access::Objects();
    // A failed add leaves the cooldown unrestarted, so the next step tries again. Restarting it
    // before this line would cost a whole cooldown for a zone that never opened.
    if (!manager || !manager->AddInteractiveObject(QUILLO_MORLO_GLITCH, tile)) return;
    SetGlitchCooldown(themed::Globals().m_fQuilloMorloGlitchCooldown);
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnMorloGlitchSpawn();
    }
}

// Joins the two views of a tile: IsTileValid judges what it holds now, StartsWithAnyOf what the
// maze data put there. A pellet tile therefore qualifies only once its pellet is gone, while a
// speed bump, which is in the start list but not among the exclusions, qualifies from the first
// step.
int Morlo::GetValidGlitchTile() const {
    const float away = themed::Globals().m_fQuilloMorloGlitchDistanceFromMorlo;
    const kiln::Vec2 own = position();
    return themed::RandomPickTile([&](int t) {
        if (!tp::IsInBand(t, 1)) return false;
        const kiln::Vec2 d = themed::TileCentre(t, own) - own;
        // Compares squares, so no root is needed. The limit itself is too near: with a distance of
        // 3, a centre exactly 3 away gives 9 <= 9 and is refused.
        if (d.x * d.x + d.y * d.y <= away * away) return false;
        return IsTileValid(t) &&
               tp::StartsWithAnyOf(t, kGlitchStartKinds, kinds::kGhostMoveMarkers, kinds::kDragons);
    });
}

bool Morlo::IsTileValid(int nIdx) const {
    if (!tp::IsWalkable(nIdx)) return false;
    if (tp::HoldsNowAnyOf(nIdx, kGlitchTileExclusions, kinds::kStaticFires, kinds::kDragons)) {
        return false;
    }
    // Spaced by the full side and not the present one, because a neighbour that is still small
    // will grow.
    return !tp::SpacingSquareHoldsNow(nIdx, MaxTiles(), kGlitches);
}

// ---- MorloGlitch ---------------------------------------------------------------------------

void MorloGlitch::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_MORLO_GLITCH);
    m_eBackLayer = m_eNormalLayer;
    themed::ApplyStateNow(*this, static_cast<int>(EGlitchState::GLITCH_INTRO));
    const GameplayGlobalsThemedData& g = themed::Globals();
    SetDurationLeft(g.m_fQuilloMorloGlitchDuration);
    SetTileRadiusCounter(g.m_nQuilloMorloGlitchMinTiles);
    // The box follows the counter, here and at the end of each step, so a change of size belongs
    // in the counter; a size set directly on the box is overwritten.
    SetDynamicBoxColliderSize(static_cast<float>(tileRadiusCounter()));
}

void MorloGlitch::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    const int m = MaxTiles();
    // The life runs from creation and includes the intro. Once it is over, the first branch below
    // is taken and the counter is left alone, so a closing zone keeps its last side.
    SetDurationLeft(durationLeft() - fRealStepDeltaTime);
    if (durationLeft() <= 0.0f) {
        SetNextAnimState(static_cast<int>(EGlitchState::GLITCH_END));
    } else if (IsInState(EGlitchState::GLITCH_IDLE) || IsInState(EGlitchState::GLITCH_END)) {
        // Sets the full side whatever the intro reached; a negative maximum gives 0, not a
        // negative box.
        SetTileRadiusCounter(std::max(m, 0));
    } else if (m > 0) {
        // Below the full side the quotient is 0 and the zone grows a tile a
        // step; at the full side it stops.
        const float p = GetCurrentAnimProgressNormalized();
        // Integer division on purpose: with a maximum of 3, sides 1 and 2 give 0, which any
        // progress from 0 up meets, and side 3 gives 1, which progress below 1 does not.
        const int q = tileRadiusCounter() / m;
        if (p >= static_cast<float>(q)) SetTileRadiusCounter(tileRadiusCounter() + 1);
    }
    SetDynamicBoxColliderSize(static_cast<float>(tileRadiusCounter()));
}

// The end of an idle animation changes nothing, so the zone idles until its timer asks for
// GLITCH_END. Removal waits for the closing animation to finish.
void MorloGlitch::OnAnimationEnded() {
    if (IsInState(EGlitchState::GLITCH_INTRO)) {
        SetNextAnimState(static_cast<int>(EGlitchState::GLITCH_IDLE));
    } else if (IsInState(EGlitchState::GLITCH_END)) {
        SetMarkedToDestroy(true);
    }
}

bool MorloGlitch::OnCollidedWithNomzo() {
    if (Nomzo* nomzo = round_access::GetNomzo()) {
        nomzo->SetCurrentGlitchApplied(uniqueID());
        // -1 means that Nomzo's last step touched no zone, so this is an entry. Passing straight
        // from one zone into another is not one, as the last id is then the other zone's. The time
        // is added to what is left: 2 seconds still running plus 2 new ones make 4.
        if (nomzo->lastGlitchApplied() == -1) {
            nomzo->SetGlitchTimer(nomzo->glitchTimer() +
                                  themed::Globals().m_fQuilloMorloNomzoGlitchDuration);
        }
    }
    const bool taken = InteractiveObject::OnCollidedWithNomzo();
    // Tested again at the next step, so leaving and coming back counts.
    SetCollidedWithNomzo(false);
    return taken;
}

bool MorloGlitch::OnCollidedWithGhost(Ghost& ghost) {
    ghost.SetCurrentGlitchApplied(uniqueID());
    // The id is stored on every contact but the fright starts only on entry; otherwise each step
    // inside would start it anew.
    if (ghost.lastGlitchApplied() == -1) ghost.SetFrightenedMorloGlitch();
    const bool taken = InteractiveObject::OnCollidedWithGhost(ghost);
    // Every ghost in the zone is tested, this one again at the next step.
    SetECollidedWithGhost(EGhostID::NULL_);
    return taken;
}

// ---- MorloGlitchEffect -------------------------------------------------------------------

namespace themed {

KILN_REGISTER_COMPONENT(MorloGlitchEffect, InteractiveObject) {}

void MorloGlitchEffect::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_MORLO_GLITCH_EFFECT);
    // One depth for both layers, unlike NivraFreeze, which has a front and a back.
    m_eBackLayer = m_eNormalLayer;
    ApplyStateNow(*this, static_cast<int>(EMorloGlitchEffectState::VFX_DOWN));
}

}  // namespace themed
}  // namespace nomzo
