/*
 * Steps a roaming animal and the drop it leaves as two separate maze objects. The animal adds up
 * unscaled time and, past its cooldown, tests the tile under it until one passes, then has the
 * InteractiveManager add a drop there and starts counting anew. From then on the drop runs by
 * itself: its life ticks down through idle and blink to its disappearing state, unless Nomzo eats
 * it first. Both endings take the drop out of its tile before marking it for destruction.
 */
#include "game/themed/dorar.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/themed_round_rules.h"
#include "game/themed/themed_tile_predicates.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Dorar, InteractiveObject) {}
KILN_REGISTER_COMPONENT(BunnyPancake, InteractiveObject) {}

namespace {

using enum EInteractiveObjectType;
using EDorarState = Dorar::EAnimState;
using EDropState = BunnyPancake::EAnimState;

// Nothing of these beside a drop: two drops or a drop and a fruit would
// sit side by side.
inline constexpr KindSet kDropNeighbourBlockers{QUILLO_BUNNY_PANCAKE, QUILLO_CAT_MILKSHAKE, FRUIT,
                                                BONUS_FRUIT_PELLET};
// What must not lie on the drop's own tile now.
inline constexpr KindSet kDropTileBlockers{
    PELLET,       POWER_PELLET,         FAT_PELLET,          FAST_PELLET, FRUIT, BONUS_FRUIT_PELLET,
    HIDING_PLACE, QUILLO_BUNNY_PANCAKE, QUILLO_CAT_MILKSHAKE};

// The result may be null, so callers test it before they play a sound.
SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

}  // namespace

// ---- Dorar ---------------------------------------------------------------------------

void Dorar::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetDropTimer(0.0f);
    themed::InitWalker(*this, {GetEGamplayZOrderType(), static_cast<int>(EDorarState::WALK_DOWN)});
    SetIgnoreBlockers(false);
}

void Dorar::Reset() {
    themed::ResetWalker(*this, static_cast<int>(EDorarState::WALK_DOWN), initDirection);
    SetIgnoreBlockers(false);
    SetDropTimer(0.0f);
}

void Dorar::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

float Dorar::GetCurrentSpeed() {
    return themed::WalkerSpeed(GetSpeedFactor(), false);
}

void Dorar::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // Nothing caps the timer while no tile suits: with a cooldown of 3 and 4 seconds spent on a
    // pellet tile it stands at about 4, and the next good tile gets its drop at once.
    SetDropTimer(dropTimer() + fRealStepDeltaTime);
    if (dropTimer() < GetCooldown()) return;
    // Checked on every step, also mid-tile: the drop lands on the first
    // suitable tile reached once the cooldown has passed.
    if (!IsDisponible(crtTileId())) return;
    // The cooldown is spent from here on, even if no manager is found below.
    SetDropTimer(0.0f);
    InteractiveManager* manager = round_access::Objects();
    if (!manager) return;
    manager->AddInteractiveObject(DropType(), crtTileId());
    if (SpecificAudioManager* audio = Audio()) audio->OnGenericDrop();
}

bool Dorar::IsDisponible(int tileID) {
    using namespace tile_predicates;
    // The grid test comes first, so a tile of -1 is turned down before its position or contents
    // matter. On a maze of 11 columns and 9 rows the band leaves columns 2 to 8 and rows 2 to 6.
    if (!IsOnGrid(tileID) || !IsInBand(tileID, 2) || !IsWalkable(tileID)) return false;
    if (AnyNeighbourHoldsNow(tileID, kDropNeighbourBlockers)) return false;
    // Asks for what lies there at this moment, so a tile opens up as soon as its pellet is gone.
    return !HoldsNowAnyOf(tileID, kDropTileBlockers, kinds::kStaticFires, kinds::kDragons,
                          kinds::kGenericPortals, kinds::kHatUnlocks);
}

// Any kind other than QUILLO_CAT gets the bunny's values, here and in the other pickers below.
float Dorar::GetSpeedFactor() const {
    const GameplayGlobalsThemedData& g = themed::Globals();
    return IsCat() ? g.m_fQuilloCatSpeed : g.m_fQuilloBunnySpeed;
}

float Dorar::GetCooldown() const {
    const GameplayGlobalsThemedData& g = themed::Globals();
    return IsCat() ? g.m_fQuilloCatCooldown : g.m_fQuilloBunnyCooldown;
}

EInteractiveObjectType Dorar::DropType() const {
    return IsCat() ? QUILLO_CAT_MILKSHAKE : QUILLO_BUNNY_PANCAKE;
}

EGamplayZOrderType Dorar::GetEGamplayZOrderType() const {
    return IsCat() ? EGamplayZOrderType::ZORDER_QUILLO_CAT
                   : EGamplayZOrderType::ZORDER_QUILLO_BUNNY;
}

// ---- BunnyPancake ----------------------------------------------------------------------

void BunnyPancake::Init(EInteractiveObjectType kind) {
    // The layers and the life set below are picked by type(), so the kind must be in place before
    // them.
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(GetEGamplayZOrderType());
    m_eBackLayer = static_cast<int>(GetEGamplayZOrderType());
    SetLifeTimer(GetTotalDuration());
    themed::ApplyStateNow(*this, static_cast<int>(initState));
}

void BunnyPancake::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (markedToDestroy()) return;
    themed::StepDropLife(*this,
                         {static_cast<int>(EDropState::IDLE), static_cast<int>(EDropState::BLINK),
                          static_cast<int>(EDropState::DISSAPPEAR)},
                         GetBlinkingDuration(), fRealStepDeltaTime);
}

// The ends of the idle and blink animations change nothing; just the end of the last state removes
// the drop.
void BunnyPancake::OnAnimationEnded() {
    if (!IsInState(EDropState::DISSAPPEAR)) return;
    LeaveTile();
    SetMarkedToDestroy(true);
}

bool BunnyPancake::OnCollidedWithNomzo() {
    InteractiveObject::OnCollidedWithNomzo();
    // The kind goes along because the effect differs between a pancake and a milkshake.
    if (ThemedRoundRules* level = themed::Rules()) {
        level->OnBunnyPancakeEaten(parentMapCellId(), type());
    }
    LeaveTile();
    if (SpecificAudioManager* audio = Audio()) audio->OnFruitEaten(type());
    SetMarkedToDestroy(true);
    return true;
}

// Frees the tile at once, so that tile tests such as IsDisponible stop finding the drop before it
// is destroyed.
void BunnyPancake::LeaveTile() {
    if (StageMazeTile* tile = round_access::Tile(parentMapCellId())) tile->RemoveContent(this);
}

float BunnyPancake::GetTotalDuration() const {
    const GameplayGlobalsThemedData& g = themed::Globals();
    return IsMilkshake() ? g.m_fQuilloCatMilkshakeDuration : g.m_fQuilloBunnyPancakeDuration;
}

// Counted back from the end of the life, not added to it: a life of 10 with a blink time of 2
// means 8 seconds idle, then 2 blinking.
float BunnyPancake::GetBlinkingDuration() const {
    const GameplayGlobalsThemedData& g = themed::Globals();
    return IsMilkshake() ? g.m_fQuilloCatMilkshakeBlinkingDuration
                         : g.m_fQuilloBunnyPancakeBlinkingDuration;
}

EGamplayZOrderType BunnyPancake::GetEGamplayZOrderType() const {
    return IsMilkshake() ? EGamplayZOrderType::ZORDER_QUILLO_CAT_MILKSHAKE
                         : EGamplayZOrderType::ZORDER_QUILLO_BUNNY_PANCAKE;
}

}  // namespace nomzo
