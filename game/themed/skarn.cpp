/*
 * Drives a digger that is stepped through hidden, dig-out, idle and dig-in states, and the gem he
 * leaves behind. While he is hidden, OnPelletEaten raises a counter; once StepUpdate finds it high
 * enough and GetTileIdx yields a tile, he moves there and starts digging out. From then on
 * OnAnimationEnded carries him from state to state, until the end of the dig-in drops a gem on his
 * tile. The gem then runs on its own live timer and leaves either by expiring or by being eaten.
 * Both paths take it off its tile before marking it for destruction.
 */
#include "game/themed/skarn.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/maze_tile_predicates.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/themed_round_rules.h"
#include "game/themed/themed_tile_predicates.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Skarn, InteractiveObject) {}
KILN_REGISTER_COMPONENT(SkarnGem, InteractiveObject) {}

namespace {

using enum EInteractiveObjectType;
using ESkarnState = Skarn::ESkarnState;
using EGemState = SkarnGem::EGemState;

// Nothing he comes up beside: a gem would be left next to another, a fruit
// would be hidden by him.
inline constexpr KindSet kSkarnNeighbourBlockers{QUILLO_SKARN_GEM, FRUIT, BONUS_FRUIT_PELLET};
// What must not lie on his tile now.
inline constexpr KindSet kSkarnTileBlockers{
    PELLET,       POWER_PELLET,         FRUIT,        BONUS_FRUIT_PELLET, FAT_PELLET, FAST_PELLET,
    HIDING_PLACE, QUILLO_GLIMRA_VORTEX, QUILLO_SKARN, QUILLO_SKARN_GEM};
// A path the maze furnished: food, markers or walls in its start list.
inline constexpr KindSet kSkarnFurnishing{PELLET,      FRUIT,        BONUS_FRUIT_PELLET, FAT_PELLET,
                                          FAST_PELLET, HIDING_PLACE, UNLOCK_HAT_TRIGGER};

// Null when there is no manager instance, so callers test the result before they play a sound.
SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

}  // namespace

// ---- Skarn ---------------------------------------------------------------------------

void Skarn::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_SKARN);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_SKARN);
    // Reset also puts him in his first state, so a new Skarn and a reset one start alike: shown,
    // count 0, HIDDEN.
    Reset();
}

void Skarn::Reset() {
    ShowMe(true);
    SetPelletsCounter(0);
    themed::ApplyStateNow(*this, static_cast<int>(ESkarnState::HIDDEN));
}

// Combines what the tile holds now with what its start list held. A tile that started with a
// pellet passes once the pellet is eaten, fails while the pellet is there, and a bare road tile
// fails for good. A tile whose only food was a power pellet fails too, since that kind is a
// blocker but not a furnishing.
bool Skarn::IsDigOutTile(int tile) {
    using namespace tile_predicates;
    using namespace kinds;
    // The grid test comes first, so the look-ups after it work on a tile that exists. His own tile
    // is ruled out because he is among the tile blockers, so each dig-out takes him to a different
    // tile.
    return IsOnGrid(tile) && !IsOnBorderRing(tile) && IsWalkable(tile) &&
           !AnyNeighbourHoldsNow(tile, kSkarnNeighbourBlockers) &&
           !HoldsNowAnyOf(tile, kSkarnTileBlockers, kStaticFires, kGenericPortals, kHatUnlocks,
                          kDragons, kWalls) &&
           StartsWithAnyOf(tile, kSkarnFurnishing, kGhostMoveMarkers, kStaticFires, kSpeedTiles,
                           kDragons, kWalls);
}

int Skarn::GetTileIdx() const {
    return themed::RandomPickTile([](int tile) { return IsDigOutTile(tile); });
}

void Skarn::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (!IsInState(ESkarnState::HIDDEN)) return;
    if (pelletsCounter() < themed::Globals().m_nQuilloSkarnSpawnPelletCount) return;
    // The count is cleared only after a tile is found. With none free he keeps his count and
    // searches again on the next step, without having to wait for more pellets.
    const int tile = GetTileIdx();
    if (tile == -1) return;
    SetPelletsCounter(0);
    // He is moved before the state changes, so the dig-out plays on the new tile.
    SetAsContentToMapCell(tile);
    SetNextAnimState(static_cast<int>(ESkarnState::DIG_OUT));
    if (SpecificAudioManager* audio = Audio()) audio->OnQuilloSkarnDigOut();
}

// Each case relies on the animation of its state coming to an end. HIDDEN has no case here: he
// leaves it through StepUpdate alone.
void Skarn::OnAnimationEnded() {
    switch (static_cast<ESkarnState>(crtAnimState())) {
        case ESkarnState::DIG_OUT:
            SetNextAnimState(static_cast<int>(ESkarnState::IDLE));
            break;
        case ESkarnState::IDLE:
            SetNextAnimState(static_cast<int>(ESkarnState::DIG_IN));
            if (SpecificAudioManager* audio = Audio()) audio->OnQuilloSkarnDigIn();
            break;
        case ESkarnState::DIG_IN:
            SetPelletsCounter(0);
            SetNextAnimState(static_cast<int>(ESkarnState::HIDDEN));
            if (InteractiveManager* manager = round_access::Objects()) {
                // He has not moved since digging out, so his parent cell is still the tile the gem
                // belongs on.
                manager->AddInteractiveObject(QUILLO_SKARN_GEM, parentMapCellId());
            }
            if (SpecificAudioManager* audio = Audio()) audio->OnQuilloGemDrop();
            break;
        default:
            break;
    }
}

void Skarn::OnPelletEaten() {
    // The count may run past the spawn threshold while no tile is free; StepUpdate only asks
    // whether it is below it.
    if (IsInState(ESkarnState::HIDDEN)) SetPelletsCounter(pelletsCounter() + 1);
}

// ---- SkarnGem ------------------------------------------------------------------------

void SkarnGem::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_SKARN_GEM);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_SKARN_GEM);
    // The timer gets the full duration at creation, but StepUpdate hands the idle, blink and
    // disappear states to StepDropLife, not the pop-out.
    SetLiveTimer(themed::Globals().m_fQuilloSkarnGemDuration);
    themed::ApplyStateNow(*this, static_cast<int>(initState));
}

void SkarnGem::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // The base step runs first, so the mark is tested again before the timer and state are
    // touched.
    if (markedToDestroy()) return;
    // Life is spent in real step time, not in the game step time. With a duration of 1.0 and a
    // blinking duration of 0.5, the gem blinks for the second half of its life.
    themed::StepDropLife(
        *this,
        {static_cast<int>(EGemState::GEM_IDLE), static_cast<int>(EGemState::GEM_IDLE_BLINK),
         static_cast<int>(EGemState::GEM_DISAPPEAR)},
        themed::Globals().m_fQuilloSkarnGemBlinkingDuration, fRealStepDeltaTime);
}

void SkarnGem::OnAnimationEnded() {
    switch (static_cast<EGemState>(crtAnimState())) {
        case EGemState::GEM_POP_OUT:
            SetNextAnimState(static_cast<int>(EGemState::GEM_IDLE));
            break;
        case EGemState::GEM_DISAPPEAR:
            if (StageMazeTile* tile = round_access::Tile(parentMapCellId())) {
                tile->RemoveContent(this);
            }
            SetMarkedToDestroy(true);
            break;
        // The two idle states end by the timer, so their animation ends are ignored.
        default:
            break;
    }
}

// The gem leaves its tile at once instead of when the object is destroyed, so Skarn::IsDigOutTile
// finds the neighbouring tiles free again within the same step. The rules are told first, while
// the gem still lies on the tile.
bool SkarnGem::OnCollidedWithNomzo() {
    InteractiveObject::OnCollidedWithNomzo();
    if (ThemedRoundRules* level = themed::Rules()) level->OnSkarnGemEaten(parentMapCellId());
    if (StageMazeTile* tile = round_access::Tile(parentMapCellId())) tile->RemoveContent(this);
    if (SpecificAudioManager* audio = Audio()) audio->OnFruitEaten(QUILLO_SKARN_GEM);
    SetMarkedToDestroy(true);
    return true;
}

}  // namespace nomzo
