/*
 * Places, moves, times out and scores the fruit, and handles the pellets that count as fruit. Init
 * reads a kind table, sets the look and life time, then picks a tile and either joins the fruit to
 * it or sets it walking. On each step the fruit lets go of a vanished holder, runs the base step
 * with its countdown, and blinks near its end. It leaves by being eaten, which reports to the
 * round rules and statistics, or by timing out, which ends the bonus fruit run factor. Most
 * lookups go through round_access and allow for a round that has no data, rules or Nomzo.
 */
#include "game/maze_objects/fruit.h"

#include <cmath>

#include "game/actors/ghosts/ghost_personalities.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/maze_tile_predicates.h"
#include "game/maze_objects/vk_lightning.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tutorial_type.h"
#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "kiln/anim/animator.h"
#include "kiln/core/transform.h"
#include "kiln/services/log.h"
#include "kiln/services/random.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Fruit, InteractiveObject) {
    KILN_FIELD(fruitSpriteRenderers);
    KILN_FIELD(fruitTutorialHighLightSpriteRenderer);
    KILN_FIELD(animator);
}

KILN_REGISTER_COMPONENT(BonusFruitPellet, InteractiveObject) {
    KILN_FIELD(spriteRenderer);
}

namespace {

using enum EInteractiveObjectType;

// What tells the fruit kinds apart.
struct FruitKind {
    EInteractiveObjectType kind;
    EFruitIDs id;  // UNKNOWN__FRUIT: the stage's fruit
    // A moving fruit gets a target and a direction in Init and is not joined to its tile; a still
    // one becomes content of the tile.
    bool moves;
    bool stunnedAtBirth;  // held while the zeus-hat stun runs
};

constexpr FruitKind kFruitKinds[] = {
    {FRUIT, EFruitIDs::UNKNOWN__FRUIT, false, true},
    {MOVING_FRUIT, EFruitIDs::MOVING_FRUIT, true, true},
    {MOVING_BAD_FRUIT, EFruitIDs::MOVING_BAD_FRUIT, true, false},
    {GOLDENFISH, EFruitIDs::GOLDENFISH, true, true},
    {VOLTRIK_CAN, EFruitIDs::VOLTRIK_CAN, true, false},
};

// Returns null for a kind that is not in the table, which Init uses to refuse such an object.
const FruitKind* FindKind(EInteractiveObjectType kind) {
    for (const FruitKind& k : kFruitKinds) {
        if (k.kind == kind) return &k;
    }
    return nullptr;
}

// A static fruit keeps off every tile that holds one of these now, so it
// never shares a tile with an uneaten pellet or a standing object.
constexpr KindSet kStaticFruitBlockers{PELLET,
                                       FRUIT,
                                       POWER_PELLET,
                                       BONUS_FRUIT_PELLET,
                                       FAT_PELLET,
                                       FAST_PELLET,
                                       FIRE__STATIC_BLUE_GHOSTS,
                                       FIRE__STATIC_BLUE_GHOSTS_ON_OFF,
                                       FIRE__STATIC_KILL_GHOSTS_ON_OFF,
                                       FIRE_DRAGON_UP_ON_OFF,
                                       FIRE_DRAGON_DOWN_ON_OFF,
                                       FIRE_DRAGON_LEFT_ON_OFF,
                                       FIRE_DRAGON_RIGHT_ON_OFF,
                                       VORTEX,
                                       PORTAL_1,
                                       PORTAL_2,
                                       PORTAL_3,
                                       HIDING_PLACE,
                                       UNLOCK_HAT_PIRATE,
                                       UNLOCK_HAT_ZEUS,
                                       UNLOCK_HAT_MAGICIAN,
                                       UNLOCK_HAT_ALIEN,
                                       QUILLO_WALL_DESTROYED,
                                       QUILLO_WALL_FIXED,
                                       QUILLO_GLIMRA_VORTEX,
                                       QUILLO_SKARN,
                                       QUILLO_SKARN_GEM,
                                       QUILLO_HUBBO_TRIGGER,
                                       QUILLO_LUNETTA_SHOE,
                                       QUILLO_FANYA_TARGET,
                                       QUILLO_BUNNY_PANCAKE,
                                       QUILLO_CAT_MILKSHAKE,
                                       QUILLO_KRAG_MANHOLE,
                                       QUILLO_ORLENA,
                                       QUILLO_ORLENA_LAMP,
                                       QUILLO_WIYANA,
                                       QUILLO_WIYANA_LEAF,
                                       QUILLO_BERRIT,
                                       QUILLO_BERRIT_BOOK,
                                       QUILLO_MIRRU,
                                       QUILLO_MIRRU_BUBBLE};

// A walking fruit keeps off standing fires and dragons.
constexpr KindSet kMovingFruitBlockers{
    FIRE__STATIC_BLUE_GHOSTS, FIRE__STATIC_BLUE_GHOSTS_ON_OFF, FIRE__STATIC_KILL_GHOSTS_ON_OFF,
    FIRE_DRAGON_UP_ON_OFF,    FIRE_DRAGON_DOWN_ON_OFF,         FIRE_DRAGON_LEFT_ON_OFF,
    FIRE_DRAGON_RIGHT_ON_OFF};

// Only a tile whose starting contents name one of these is road a fruit may
// take: a power pellet, portal or vortex alone does not make one.
constexpr KindSet kFruitRoadStarts{PELLET,
                                   FRUIT,
                                   BONUS_FRUIT_PELLET,
                                   GHOST_MOVE__ON_A_SPEED_SLOW_TILE,
                                   GHOST_MOVE__NO_TURN_STRAIGHT,
                                   GHOST_MOVE__ON_A_SPEED_UP_TILE,
                                   GHOST_MOVE__NO_TURN__RIGHT,
                                   GHOST_MOVE__NO_TURN__LEFT,
                                   GHOST_MOVE__NO_TURN__UP,
                                   GHOST_MOVE__NO_TURN__DOWN,
                                   FAT_PELLET,
                                   FAST_PELLET,
                                   HIDING_PLACE,
                                   FIRE__STATIC_BLUE_GHOSTS,
                                   FIRE__STATIC_BLUE_GHOSTS_ON_OFF,
                                   FIRE__STATIC_KILL_GHOSTS_ON_OFF,
                                   FIRE_DRAGON_UP_ON_OFF,
                                   FIRE_DRAGON_DOWN_ON_OFF,
                                   FIRE_DRAGON_LEFT_ON_OFF,
                                   FIRE_DRAGON_RIGHT_ON_OFF,
                                   SPEED_BUMP,
                                   SPEED_HIGH,
                                   UNLOCK_HAT_TRIGGER,
                                   QUILLO_WALL_DESTROYED,
                                   QUILLO_WALL_FIXED};

// A bad fruit appears at least this many rows and columns from Nomzo.
constexpr int kBadFruitMinDistance = 6;

// The hints the fruit look at (ETutorialType values).
constexpr int kTutorialGoldenfish = 122;
constexpr int kTutorialFruitHighlight = 305;
constexpr int kTutorialVoltrikCan = 1301;

bool TutorialActive(int type) {
    const auto& hooks = InteractiveManager::tutorialHooks();
    // An unset hook counts as no active hint, so the fruit work without a tutorial behind them.
    return hooks.isActive && hooks.isActive(type);
}

void MarkFruitHighlightShown() {
    // The hint is reported as shown only while it is active, so the callers can call this after
    // any fruit.
    if (!TutorialActive(kTutorialFruitHighlight)) return;
    PlayerProgressManager::DoTutorialEntityDisplayed(
        static_cast<ETutorialType>(kTutorialFruitHighlight));
}

// Registry sprites are raw pointers into the look assets; a renderer holds a
// shared reference, found by the sprite's name.
kiln::AssetRef<kiln::Sprite> SharedSprite(const kiln::Sprite* sprite) {
    // Callers must expect null from here, for a missing sprite as for a name the assets do not
    // hold.
    if (!sprite) return nullptr;
    return kiln::AssetDatabase::Main().Find<kiln::Sprite>(sprite->name());
}

bool VoltrikFruitSet() {
    const GameplayDataManager* data = round_access::Data();
    return data && data->bVoltrikFruitsActive;
}

// Whether a Krag manhole stands one or two straight steps from the tile.
bool NearManhole(const StageMazeData& maze, int tile) {
    static constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : kSteps) {
        for (int n = 1; n <= 2; ++n) {
            const int other = maze.GetTileIdx_AddRowColumn(tile, step[0] * n, step[1] * n);
            // A further step in the same direction would also be off the maze, so just this
            // direction ends and the others are still tried.
            if (other < 0) break;  // off the maze
            // The tile in between is not examined, so a manhole two steps away counts even behind
            // a wall.
            if (tile_predicates::HoldsNowKind(other, QUILLO_KRAG_MANHOLE)) return true;
        }
    }
    return false;
}

int FixedFruitTile(const StageMazeData& maze) {
    return maze.GetTileIdx(maze.m_pFruit.m_nRowPosition, maze.m_pFruit.m_nColumnPosition);
}

}  // namespace

// ---- Fruit -----------------------------------------------------------------------

float Fruit::LifeTimeOf(EInteractiveObjectType kind) {
    const GameplayDataManager* data = round_access::Data();
    switch (kind) {
        case FRUIT:
            return data ? data->GetFruitTime() : 0.0f;
        case MOVING_FRUIT:
            return data ? data->GetMovingFruitTime() : 0.0f;
        case MOVING_BAD_FRUIT:
            return data ? data->GetMovingBadFruitTime() : 0.0f;
        case GOLDENFISH:
            return data ? data->GetGoldenfishTime() : 0.0f;
        case VOLTRIK_CAN:
            // The can's time comes from the lightning code and does not depend on the round data
            // being there.
            return VK_Lightning::GetVoltrikCanDuration();
        default:
            return 0.0f;
    }
}

bool Fruit::IsShownAtRemainingTime(float remaining) {
    // Written as a negation so that zero, negative values and a time that is not a number all
    // leave the fruit visible.
    if (!(remaining > 0.0f)) return true;
    const auto ms = static_cast<long long>(remaining * 1000.0f);
    // Above the window the fruit is steadily visible. Inside it, whole phases are counted back
    // from the end: even counts show it and odd ones hide it. The last phase has count 0, so the
    // fruit is visible just before it goes.
    return ms > kBlinkWindowMs || (ms / kBlinkPhaseMs) % 2 == 0;
}

void Fruit::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetIsMoving(false);
    // These two flags choose how the fruit walks and are cleared on each Init, so a reused object
    // does not carry over the habits of its former kind.
    m_bUseMovingStates = false;
    m_bFirstAppearence = false;

    const FruitKind* k = FindKind(kind);
    if (!k) {
        kiln::Log::Warning("Fruit: {} is no fruit kind", InteractiveObjectTypeName(kind));
        // Leaves before an id, a life time or a place is given; the object keeps what the base set
        // up.
        return;
    }
    const GameplayDataManager* data = round_access::Data();
    // A plain FRUIT takes the stage's own fruit; without round data it keeps the unknown id. The
    // other kinds have a fixed one.
    SetFruitID(k->id == EFruitIDs::UNKNOWN__FRUIT && data ? data->GetFruitID() : k->id);
    // A life time of 0 or less (a stage without fruit timings) leaves the
    // countdown off: such a fruit stays until eaten or removed.
    SetAutodestroyTimer(LifeTimeOf(kind));
    if (k->moves) SetIsMoving(true);
    if (kind == MOVING_BAD_FRUIT) m_bUseMovingStates = true;
    if (k->stunnedAtBirth) {
        const Nomzo* nomzo = round_access::GetNomzo();
        // A fruit that appears during the stun joins it, otherwise it would walk among objects
        // that are being held. The bad fruit and the can are excluded by the table.
        if (nomzo && nomzo->effectZeusHatStunTime() > 0.0f) SetStunEffect(true);
    }
    if ((kind == GOLDENFISH && TutorialActive(kTutorialGoldenfish)) ||
        (kind == VOLTRIK_CAN && TutorialActive(kTutorialVoltrikCan))) {
        // While its hint is active, the fruit heads for a fixed target and stops choosing random
        // ones; see UseNewRandomTargetPoint and GetWantedTargetToReach.
        m_bFirstAppearence = true;
    }

    // The tile can be -1 here. GetFruitPosition then returns the current position, and the still
    // fruit is not joined to a tile below.
    const int tile = GetFruitTileIdx();
    const kiln::Vec2 at = GetFruitPosition(tile);
    SetPosition(at);

    if (k->moves) {
        // Its own position is the first target, so the fruit counts as having arrived and needs no
        // path from elsewhere.
        SetTargetPoint(position());
        SetCrtDirection(DirectionVector2::GetRandomDirection());
    } else if (tile >= 0) {
        // Joining the tile moves an object to the tile's centre; the fruit
        // keeps the sub-position its placement names.
        SetAsContentToMapCell(tile);
        SetPosition(at);
    }

    const bool highlight = kind == FRUIT && round_access::IsFruitHighlightStage() &&
                           TutorialActive(kTutorialFruitHighlight);
    // This comes after SetFruitID, which switches the animator on; done earlier, the switch-off
    // for a plain fruit would be undone.
    if (!highlight) {
        if (kiln::SpriteRenderer* h = fruitTutorialHighLightSpriteRenderer.Get()) h->sprite = {};
        fruitTutorialHighLightSpriteRenderer.Reset();
        if (kind == FRUIT && animator) animator->SetEnabled(false);
    }
}

void Fruit::SetFruitID(EFruitIDs eFruitID) {
    m_fruitID = eFruitID;
    if (animator) animator->SetEnabled(true);
    // Only the plain fruit takes its picture from the stage; the other kinds keep the sprites they
    // were built with.
    if (type() == FRUIT) {
        const GameplayDataManager* data = round_access::Data();
        const kiln::AssetRef<kiln::Sprite> sprite =
            data ? SharedSprite(data->GetFruitSprite(eFruitID)) : nullptr;
        const bool voltrik = VoltrikFruitSet();
        for (const auto& handle : fruitSpriteRenderers) {
            kiln::SpriteRenderer* renderer = handle.Get();
            if (!renderer) continue;
            // A sprite that cannot be found leaves the present one in place, so the fruit does not
            // turn invisible.
            if (sprite) renderer->sprite = sprite;
            if (voltrik) renderer->color = Fruit::VOLTRIK_COLOR_RED;
        }
    }
    // The draw order is set for every kind and every renderer, including those that kept their own
    // picture.
    const int order = round_access::DrawOrder(EGamplayZOrderType::ZORDER_INTERACTIVE_FRUIT, 0);
    for (const auto& handle : fruitSpriteRenderers) {
        if (kiln::SpriteRenderer* renderer = handle.Get()) renderer->sortingOrder = order;
    }
}

// Tests one tile against the current kind's rules, from cheap position checks to the contents of
// the tile. Row and column are Nomzo's and matter to the bad fruit alone.
bool Fruit::IsEligibleTile(int tile, int nomzoRow, int nomzoColumn) const {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze || !maze->IsValidTileIdx(tile)) return false;
    int row = -1;
    int column = -1;
    maze->GetTileRowColumn(tile, row, column);
    const EInteractiveObjectType kind = type();
    // Both distances must be large enough, so being close in one of them already rejects the tile.
    // With Nomzo at row 10, column 10, the tile (16, 4) is 6 away in each and passes, while (16,
    // 12) fails by its column.
    if (kind == MOVING_BAD_FRUIT && (std::abs(row - nomzoRow) < kBadFruitMinDistance ||
                                     std::abs(column - nomzoColumn) < kBadFruitMinDistance)) {
        return false;
    }
    // The outer ring is refused whatever it holds, which also keeps fruit out of openings at the
    // edge.
    if (row == 0 || row == maze->m_nHeight - 1 || column == 0 || column == maze->m_nWidth - 1) {
        return false;
    }
    // The maze data's own tile type: a dragon writes its tiles there.
    if (maze->m_arrTilesData[static_cast<std::size_t>(tile)].m_eTileType != ETileType::WALKABLE) {
        return false;
    }
    if (kind == FRUIT) {
        // What lies on the tile now is asked here, in contrast to the starting contents asked at
        // the end. Together they put a plain fruit on road whose pellet has already been eaten.
        if (tile_predicates::HoldsNowAny(tile, kStaticFruitBlockers)) return false;
        if (NearManhole(*maze, tile)) return false;
    } else if (tile_predicates::HoldsNowAny(tile, kMovingFruitBlockers)) {
        return false;
    }
    // An emptied tile still qualifies, because this looks at what the tile held when the stage
    // began.
    return tile_predicates::StartsWithAny(tile, kFruitRoadStarts);
}

// Picks the tile for the fruit: the maze's fixed place, or with random fruit enabled the first
// eligible tile from a random starting point.
int Fruit::GetFruitTileIdx() {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze) return -1;
    const int fixed = FixedFruitTile(*maze);
    const GameplayDataManager* data = round_access::Data();
    if (!data || !data->GetCurrentMaze_IsRandomFruitEnabled()) return fixed;
    // The smaller of the two counts keeps every index inside the tile array, even when the maze's
    // size and its data disagree.
    const int count =
        std::min<int>(maze->TilesCount(), static_cast<int>(maze->m_arrTilesData.size()));
    if (count <= 0) return fixed;
    const int start = kiln::Random::Domain("maze_objects").Range(0, count);
    int nomzoRow = -1;
    int nomzoColumn = -1;
    // A cell below 0 means that Nomzo is on no tile. The far-off row and column used then pass the
    // distance rule for every tile.
    if (const Nomzo* nomzo = round_access::GetNomzo(); nomzo && nomzo->crtCellId() >= 0) {
        maze->GetTileRowColumn(nomzo->crtCellId(), nomzoRow, nomzoColumn);
    } else {
        // Off the grid (in a tunnel): no tile is near it.
        nomzoRow = nomzoColumn = -1000;
    }
    for (int i = 0; i < count; ++i) {
        // Wraps round so that each tile is tried once: with 10 tiles and a start of 7 the order is
        // 7, 8, 9, 0 and on to 6.
        const int tile = (start + i) % count;
        if (IsEligibleTile(tile, nomzoRow, nomzoColumn)) return tile;
    }
    // With no eligible tile the fixed place is used without being tested, so a full maze still
    // gets its fruit.
    return fixed;
}

kiln::Vec2 Fruit::GetFruitPosition(int nTileIdx) const {
    const StageMazeTile* tile = round_access::Tile(nTileIdx);
    if (!tile) {
        kiln::Log::Warning("Fruit: no tile {} to place a {} on", nTileIdx,
                           InteractiveObjectTypeName(type()));
        return position();
    }
    const GameplayDataManager* data = round_access::Data();
    // With random fruit on, the centre is used even when the search fell back to the fixed tile;
    // the placement's sub-position belongs to the fixed mode.
    if (data && data->GetCurrentMaze_IsRandomFruitEnabled()) {
        return tile->GetSubPosition(ETileSubpositionType::CENTER);
    }
    const StageMazeData* maze = round_access::MazeData();
    return tile->GetSubPosition(maze ? maze->m_pFruit.m_eTileSubpositionType
                                     : ETileSubpositionType::CENTER);
}

void Fruit::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    // A fruit whose spell or mine is gone without taking it is free again.
    if (attackedBySpellID() != -1) {
        const InteractiveManager* manager = round_access::Objects();
        const int holder = attackedBySpellID();
        // The holder may be a spell or a mine, so the claim is dropped only when neither kind has
        // an active object with that id. Without this the fruit could never be eaten, as a held
        // fruit ignores Nomzo.
        if (manager && !manager->ExistActiveObject(HAT_MAGICIAN__SPELL, holder) &&
            !manager->ExistActiveObject(HAT_ALIEN__MINE, holder)) {
            SetAttackedBySpellID(-1);
        }
    }
    // The end of a stun switches the countdown back on; a fruit without a
    // life time keeps it off.
    if (!(LifeTimeOf(type()) > 0.0f)) SetDisableAutodestroyOnTimer(true);

    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);

    // The base step may have marked the fruit for removal, and then its visibility no longer
    // matters.
    if (markedToDestroy()) return;
    // With the countdown off there is no end to warn of. A stunned fruit goes on, because its
    // countdown is merely paused.
    if (disableAutodestroyOnTimer() && !stunEffect()) return;
    float remaining = autodestroyTimer();
    if (stunEffect()) {
        if (const Nomzo* nomzo = round_access::GetNomzo()) {
            // The stun delays the end, so its time is added: 2 seconds of life and 3 of stun blink
            // as 5 seconds would.
            remaining += nomzo->effectZeusHatStunTime();
        }
    }
    if (!(remaining > 0.0f)) return;
    const bool classic = round_access::RoundRecord().eGameType == EGameType::GAME_TYPE_CLASSIC;
    // Classic rounds have no blinking. Setting full alpha also brings back a fruit that was last
    // hidden by a blink.
    if (classic || autodestroyTimer() == 0.0f) {
        SetAlpha(1.0f);
        return;
    }
    SetAlpha(IsShownAtRemainingTime(remaining) ? 1.0f : 0.0f);
}

void Fruit::SetAlpha(float alpha) {
    for (const auto& handle : fruitSpriteRenderers) {
        // Changes the alpha alone and leaves the red, green and blue parts, so a tint given by
        // SetFruitID survives the blinking.
        if (kiln::SpriteRenderer* renderer = handle.Get()) renderer->color.a = alpha;
    }
}

void Fruit::OnAutoDestroy() {
    InteractiveObject::OnAutoDestroy();
    // A fruit that times out uneaten ends the run factor; the eating path does not touch it here
    // and hands over to the round rules.
    round_access::RoundRecord().bAddBonusFruitRunFactor = false;
}

bool Fruit::OnCollidedWithNomzo() {
    // A fruit claimed by a spell or mine cannot be eaten. Returning before the base call leaves
    // the contact without any effect.
    if (attackedBySpellID() != -1) return false;
    InteractiveObject::OnCollidedWithNomzo();
    // The rules receive the fruit itself, so they are told before it is marked for removal.
    if (RoundRules* level = round_access::Rules()) level->OnFruitEaten(this, true, false, false);
    if (GameStatsManager* stats = GameStatsManager::Existing()) {
        stats->OnFruitEaten(static_cast<int>(m_fruitID));
    }
    if (type() == FRUIT) MarkFruitHighlightShown();
    SetMarkedToDestroy(true);
    return true;
}

float Fruit::GetCurrentSpeed() {
    // A stunned fruit reports no speed, whatever its kind.
    if (stunEffect()) return 0.0f;
    const GameplayDataManager* data = round_access::Data();
    if (!data) return 0.0f;
    float multiplier = 1.0f;
    switch (type()) {
        case MOVING_FRUIT:
            multiplier = data->GetMovingFruitsSpeedMultiplier();
            break;
        case MOVING_BAD_FRUIT:
            multiplier = data->GetMovingBadFruitsSpeedMultiplier();
            break;
        case GOLDENFISH:
            multiplier = data->GetGoldenfishSpeedMultiplier();
            break;
        case VOLTRIK_CAN:
            // Despite its name, this value is used as a multiplier on a ghost speed, like the ones
            // above.
            multiplier = data->Globals().m_fVoltrikCanMoveSpeed;
            break;
        default:
            break;
    }
    const RoundRules* level = round_access::Rules();
    const bool frightened = level && level->IsBlueTimeOn();
    // The bad fruit speeds up while the ghosts are blue, going from their frightened speed to
    // their normal one. With a multiplier of 0.5 and speeds of 4 and 8, it goes from 2 to 4. Other
    // kinds stay on the frightened speed.
    return multiplier * (m_bUseMovingStates && frightened ? data->GetGhostSpeedNormal()
                                                          : data->GetGhostSpeedFrightened());
}

bool Fruit::UseNewRandomTargetPoint() {
    if (m_bUseMovingStates) {
        const RoundRules* level = round_access::Rules();
        // During blue time the bad fruit stops wandering and heads for the target from
        // GetWantedTargetToReach.
        if (level && level->IsBlueTimeOn()) return false;
    }
    // Outside that case a fruit wanders at random unless it is in its first appearance.
    return !m_bFirstAppearence;
}

kiln::Vec2 Fruit::GetWantedTargetToReach() {
    bool attack = m_bFirstAppearence;
    if (m_bUseMovingStates) {
        const GhostsManager* ghosts = round_access::Ghosts();
        // The bad fruit follows the ghosts' current sequence, attacking when they do. For the
        // other kinds the first appearance alone decides.
        attack = attack || (ghosts && ghosts->crtAttackSequenceIsAttack());
    }
    return attack ? GhostDravo::GetStaticAttackingTarget() : GhostDravo::GetStaticRestingTarget();
}

void Fruit::PlaySound() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnFruitSound(type());
    }
}

// ---- BonusFruitPellet ----------------------------------------------------------------

void BonusFruitPellet::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    const GameplayDataManager* data = round_access::Data();
    // Set before the renderer is checked, because the id is also reported to the statistics when
    // the pellet is eaten.
    eFruitID = data ? data->GetFruitID() : EFruitIDs::UNKNOWN__FRUIT;
    kiln::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!renderer) return;
    if (data) {
        // The sprite is replaced only if one is found, so the pellet otherwise keeps the picture
        // it has.
        if (auto sprite = SharedSprite(data->GetFruitSprite(eFruitID))) renderer->sprite = sprite;
    }
    renderer->sortingOrder =
        round_access::DrawOrder(EGamplayZOrderType::ZORDER_DEFAULT_INTERACTIVE_OBJECT, 0);
    if (VoltrikFruitSet()) renderer->color = Fruit::VOLTRIK_COLOR_RED;
}

// Shows the score, then informs the rules and the statistics, and marks the pellet for removal
// after both have been told.
bool BonusFruitPellet::OnCollidedWithNomzo() {
    InteractiveObject::OnCollidedWithNomzo();
    const GameplayDataManager* data = round_access::Data();
    const kiln::Vec2 at = position();
    // Without round data the score shown is 0, but the pellet is still eaten and removed.
    InteractiveScore::AddInteractiveScore(INTERACTIVE_SCORE_FRUIT, data ? data->GetFruitScore() : 0,
                                          at.x, at.y);
    if (RoundRules* level = round_access::Rules()) {
        // The rules are given the tile and not the pellet, which is why the pellet's cell is read
        // while it is still in place.
        level->OnBonusFruitPelletEaten(parentMapCellId());
    }
    if (GameStatsManager* stats = GameStatsManager::Existing()) {
        stats->OnFruitEaten(static_cast<int>(eFruitID));
    }
    SetMarkedToDestroy(true);
    // Eating this pellet also counts as having seen the fruit hint, with no check of the kind as
    // in Fruit.
    MarkFruitHighlightShown();
    return true;
}

}  // namespace nomzo
