/*
 * Drives objects placed in a maze through StepUpdate, which applies a requested animation state,
 * walks, animates and then counts down a lifetime. Most of the state sits in one record that is
 * saved and loaded whole; renderers and draw caches are rebuilt from it. Walking runs from point
 * to point: on arrival a direction is chosen, either at random or by distance to a goal, and
 * CanMoveToDirection decides whether it is open and supplies the next point. Removal is deferred:
 * an object is marked and listed with its manager, and OnDestroyedMe later takes it off its tile.
 */
#include "game/maze_objects/interactive_object.h"

#include <array>
#include <cmath>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_move_states.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/core/base/utils.h"
#include "game/core/data/editor_data.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/maze_tile_predicates.h"
#include "game/progression/tutorial_type.h"
#include "game/round_model/anim/animations_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "kiln/core/game_object.h"
#include "kiln/core/transform.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/services/log.h"
#include "kiln/services/random.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(InteractiveObject, kiln::Component) {
    KILN_FIELD(m_pInteractiveObjectRMSData);
    KILN_FIELD(m_bCheckShouldShowTutorial);
    KILN_FIELD(m_pAnimationsData);
    KILN_FIELD(m_eNormalLayer);
    KILN_FIELD(m_eBackLayer);
}

namespace {

// A cost that only a direction already taken from the tile gets.
constexpr float kLowPriorityCost = 666666.0f;

}  // namespace

kiln::Vec2 InteractiveObject::position() const {
    return transform().position().xy();
}

// Only the change from unmarked to marked adds the object to the manager's destroy list, so
// marking twice does not list it twice. Passing false clears the flag but does not touch that
// list. With no listing manager only the flag changes.
void InteractiveObject::SetMarkedToDestroy(bool v) {
    const bool newlyMarked = v && !m_pInteractiveObjectRMSData.m_bMarkedToDestroy;
    m_pInteractiveObjectRMSData.m_bMarkedToDestroy = v;
    if (!newlyMarked) return;
    if (InteractiveManager* manager = m_pListedBy.Get()) manager->AddToDestroyList(*this);
}

bool InteractiveObject::IsFrozen() {
    return InteractiveManager::IsFrozen();
}

// ---- lifecycle ---------------------------------------------------------------

const InteractiveObjectRMSData& InteractiveObject::PrepareForSave() {
    // Movement writes the transform and not this field, so the record's position is stale until it
    // is copied here.
    m_pInteractiveObjectRMSData.POSITION = transform().position();
    return m_pInteractiveObjectRMSData;
}

void InteractiveObject::LoadFromSave(const InteractiveObjectRMSData& record) {
    // This has to be read before the record is overwritten, since the flag lives inside the
    // record. It keeps an object that was already marked from being listed a second time.
    const bool wasMarked = markedToDestroy();
    m_pInteractiveObjectRMSData = record;
    // A record that comes marked is marked as if by SetMarkedToDestroy.
    if (markedToDestroy() && !wasMarked) {
        if (InteractiveManager* manager = m_pListedBy.Get()) manager->AddToDestroyList(*this);
    }
    transform().SetPosition(m_pInteractiveObjectRMSData.POSITION);
    ShowMe(m_pInteractiveObjectRMSData.m_enableMe);
    // InitAnimation is used instead of On_AnimStateChanged because it leaves the loaded timer and
    // frame count alone, so the animation resumes at the saved frame and does not restart.
    InitAnimation(m_pInteractiveObjectRMSData.m_eCrtAnimState);
}

void InteractiveObject::Init(EInteractiveObjectType kind) {
    InteractiveManager* manager = round_access::Objects();
    auto& r = m_pInteractiveObjectRMSData;
    // Without a round manager the id falls back to 0, so ids are distinct only for objects
    // initialised while a manager exists.
    r.m_nUniqueID = manager ? manager->GetObjectsCounterAndIncrement() : 0;
    r.m_type = kind;
    // A tile id of -1 means no tile. SetAsContentToMapCell fills in the parent tile, and the
    // current tile follows each position change.
    r.m_parentMapCellId = -1;
    r.m_bMarkedToDestroy = false;
    r.m_needUpdate = false;
    r.m_collidedWithNomzo = false;
    r.m_eCollidedWithGhost = EGhostID::NULL_;
    // The countdown stays off until SetAutodestroyTimer is given a positive time; the -1 below is
    // therefore never counted down by default.
    r.m_bDisableAutodestroyOnTimer = true;
    r.m_fAutodestroyTimer = -1.0f;
    r.m_nAttackedBySpellID = -1;
    r.m_nLinkedWithObjectID = -1;
    r.m_fGenericTimer = 0.0f;
    r.m_nGenericCounter = 0;
    r.m_bIsMoving = false;
    r.m_bConsiderOppositeDirection = false;
    r.m_bStunEffect = false;
    r.m_crtTileId = -1;
    r.m_targetPoint = {};
    r.m_crtDirection = DirectionVector2::zero;
    r.m_previousTileId = -1;
    r.m_bMoveOnHidingPlaces = false;
    r.m_bEnableTrackMovement = false;
    r.m_arrTrackMovementPerTile.clear();

    m_arrSpriteRenderer.clear();
    // No real frame has index -1 and no count is -1, so these values force the next
    // UpdateAnimation to draw instead of treating the frame as already shown.
    lastFrameID = -1;
    animLastFrameCount = -1;
    animLoop = true;

    transform().SetLocalScale(1.0f);
    const kiln::Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y, 0.0f});

    r.m_enableMe = true;
    ShowMe(true);
}

// Visibility is written to both the record and the game object, so that it survives a save and
// load.
void InteractiveObject::ShowMe(bool bEnableShow) {
    m_pInteractiveObjectRMSData.m_enableMe = bEnableShow;
    gameObject().SetActive(bEnableShow);
}

// Puts the recorded visibility back on the game object without altering the record, for use after
// something else has switched the object's activity.
void InteractiveObject::ApplyShown() {
    gameObject().SetActive(m_pInteractiveObjectRMSData.m_enableMe);
}

// The two times serve different clocks: walking advances by fStepDeltaTime, while animation and
// lifetime advance by fRealStepDeltaTime. The state change comes first so that the frame drawn in
// this step already belongs to the new state.
void InteractiveObject::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    auto& r = m_pInteractiveObjectRMSData;
    if (r.m_eCrtAnimState != r.m_eNextAnimState) On_AnimStateChanged(r.m_eNextAnimState);

    if (CanMove(fStepDeltaTime, fRealStepDeltaTime)) {
        MovingStepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    }

    if (CanAnimate(fStepDeltaTime, fRealStepDeltaTime)) {
        r.m_fAnimTimer += fRealStepDeltaTime;
        const float frameTime = GetAnimFramesTime();
        // A frame time of 0 or less would never let the loop end.
        if (frameTime > 0.0f) {
            // A looping animation gains at most one frame per step and drops the remainder, while
            // a non-looping one catches up. With a frame time of 0.05 and 0.12 on the timer, the
            // looping case counts 1 frame and leaves 0; the other counts 2 and leaves 0.02.
            while (r.m_fAnimTimer > 0.0f && r.m_fAnimTimer >= frameTime) {
                ++r.m_nAnimFrameCount;
                if (animLoop) {
                    r.m_fAnimTimer = 0.0f;
                } else {
                    r.m_fAnimTimer -= frameTime;
                }
            }
        }
        // Drawing is skipped unless the count moved. A state change resets the remembered count to
        // -1, which makes the comparison fail and lets the new state draw.
        if (r.m_nAnimFrameCount != animLastFrameCount) {
            animLastFrameCount = r.m_nAnimFrameCount;
            UpdateAnimation();
        }
    }

    // The countdown is not tied to CanMove or CanAnimate, so a frozen or standing object still
    // ages. Only its own disable flag stops it.
    if (!r.m_bDisableAutodestroyOnTimer) {
        r.m_fAutodestroyTimer -= fRealStepDeltaTime;
        if (r.m_fAutodestroyTimer <= 0.0f) OnAutoDestroy();
    }
}

void InteractiveObject::OnAutoDestroy() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnInteractiveObjectAutodestroy(static_cast<int>(type()));
    }
    SetMarkedToDestroy(true);
}

// The parent tile is used and not the current one, because the object was added to the contents of
// the tile it was placed on and may have walked away since.
void InteractiveObject::OnDestroyedMe() {
    if (StageMazeTile* tile = round_access::Tile(parentMapCellId())) tile->RemoveContent(this);
}

// This handler records the contact and returns false. The recorded flag stops
// CheckDynamicCollisionsWithNomzo from reporting the same contact again until it is cleared.
bool InteractiveObject::OnCollidedWithNomzo() {
    SetCollidedWithNomzo(true);
    return false;
}

bool InteractiveObject::OnCollidedWithGhost(Ghost& ghost) {
    SetECollidedWithGhost(ghost.ghostId());
    return false;
}

int InteractiveObject::CellAt(kiln::Vec2 point) {
    const StageMaze* maze = round_access::Maze();
    return maze ? maze->GetCellAtPosition(point) : -1;
}

void InteractiveObject::SetPosition(float x, float y) {
    SetPositionInCell({x, y}, CellAt({x, y}));
}

// The current tile is updated before the tile is notified, so the handler sees the object already
// on its new tile. Only a moving object that changes to a real tile triggers the call; staying
// within a tile or leaving the grid for a tunnel (tile -1) does not.
void InteractiveObject::SetPositionInCell(kiln::Vec2 point, int newTile) {
    transform().SetPositionXY(point.x, point.y);
    const int oldTile = crtTileId();
    SetCrtTileId(newTile);
    if (isMoving() && newTile != oldTile && newTile != -1) {
        if (StageMazeTile* tile = round_access::Tile(newTile)) {
            tile->OnMovingInteractiveObjectEnteredMe(this);
        }
    }
}

// Places the object at a tile's centre and registers it there. A tile off the grid is logged and
// leaves the object, its parent tile and its position as they were.
void InteractiveObject::SetAsContentToMapCell(int tile) {
    StageMazeTile* target = round_access::Tile(tile);
    if (!target) {
        kiln::Log::Warning("maze object {} of kind {}: tile {} is not on the grid", uniqueID(),
                           InteractiveObjectTypeName(type()), tile);
        return;
    }
    // A tile that held the object before (a restored object placed again)
    // must not keep it among its contents.
    if (parentMapCellId() != tile) {
        if (StageMazeTile* old = round_access::Tile(parentMapCellId())) old->RemoveContent(this);
    }
    SetParentMapCellId(tile);
    SetPosition(target->tileCenterPosition());
    target->AddContent(this);
}

void InteractiveObject::SetDirection(DirectionVector2 direction) {
    SetCrtDirection(direction);
}

void InteractiveObject::OnReachedTargetPoint() {
    if (UseNewRandomTargetPoint()) {
        SetNewRandomTargetPoint();
    } else {
        SetNewWantedTargetPoint();
    }
}

// The object walks only with spell id -1, its moving flag set, no global freeze and no stun. A
// refused step leaves position, direction and target untouched, so walking picks up from the same
// point.
bool InteractiveObject::CanMove(float /*fStepDeltaTime*/, float /*fRealStepDeltaTime*/) {
    if (attackedBySpellID() != -1 || !isMoving()) return false;
    return !IsFrozen() && !stunEffect();
}

std::span<const DirectionVector2> InteractiveObject::GetValidDirections() {
    // The ghosts' order, so maze objects and ghosts break ties alike.
    return GhostMoveState_InMaze::m_directionsOrder;
}

// ---- other operations ----------------------------------------------------------

void InteractiveObject::SetAutodestroyTimer(float seconds) {
    m_pInteractiveObjectRMSData.m_fAutodestroyTimer = seconds;
    // Zero or negative times switch the countdown off: 5 enables it, 0 and -1 disable it. The
    // negated comparison also makes a NaN disable it.
    m_pInteractiveObjectRMSData.m_bDisableAutodestroyOnTimer = !(seconds > 0.0f);
}

// The stun flag is what CanMove tests. For kinds in the set the lifetime countdown is also
// switched off during the stun, without changing the time left.
void InteractiveObject::SetStunEffect(bool bStun) {
    m_pInteractiveObjectRMSData.m_bStunEffect = bStun;
    if (kinds::kStunPausesLifeTime.Contains(type())) SetDisableAutodestroyOnTimer(bStun);
}

// Tests a point against a square around the offset centre, edges included. With size 1 and centre
// (3, 2) it covers x from 2.5 to 3.5 and y from 1.5 to 2.5. A marked object no longer collides,
// even while it still waits to be removed.
bool InteractiveObject::CollideWithDynamicBox(kiln::Vec2 point) const {
    if (markedToDestroy()) return false;
    const kiln::Vec2 centre = position() + dynamicBoxColliderOffset();
    const float half = dynamicBoxColliderSize() / 2.0f;
    return point.x >= centre.x - half && point.x <= centre.x + half && point.y >= centre.y - half &&
           point.y <= centre.y + half;
}

// The mirror is tested only when the main character is absent or misses, so one call handles at
// most one contact. The result is the handler's answer and not whether the box was hit: a recorded
// contact can still return false.
bool InteractiveObject::CheckDynamicCollisionsWithNomzo() {
    if (collidedWithNomzo()) return false;
    bool hit = false;
    if (Nomzo* nomzo = round_access::GetNomzo()) {
        hit = CollideWithDynamicBox(nomzo->transform().position().xy());
    }
    if (!hit) {
        InteractiveManager* manager = round_access::Objects();
        if (manager && manager->pMirrorNomzo) {
            hit = CollideWithDynamicBox(manager->pMirrorNomzo->position());
        }
    }
    return hit && OnCollidedWithNomzo();
}

// While one ghost is recorded, contacts with other ghosts are not tested either, since the record
// has room for a single ghost id.
bool InteractiveObject::CheckDynamicCollisionsWithGhost(Ghost& ghost) {
    if (eCollidedWithGhost() != EGhostID::NULL_) return false;
    if (!CollideWithDynamicBox(ghost.transform().position().xy())) return false;
    return OnCollidedWithGhost(ghost);
}

bool InteractiveObject::IsNearNest(int nTileToCheck, int nRange) const {
    return tile_predicates::IsNearNest(nTileToCheck, nRange);
}

// ---- tutorial hints ---------------------------------------------------------------

namespace {

using Kind = EInteractiveObjectType;

// The tutorial that introduces each kind of object; a kind not listed has none.
struct KindTutorial {
    EInteractiveObjectType type;
    ETutorialType tutorial;
};
constexpr KindTutorial kKindTutorials[] = {
    {Kind::MOVING_FRUIT, ETutorialType::MOVING_FRUIT},
    {Kind::MOVING_BAD_FRUIT, ETutorialType::MOVING_BAD_FRUIT},
    {Kind::HIDING_PLACE, ETutorialType::HIDING_PLACE},
    {Kind::FIRE__STATIC_BLUE_GHOSTS, ETutorialType::FIRE__STATIC_BLUE_GHOSTS},
    {Kind::FIRE__STATIC_BLUE_GHOSTS_ON_OFF, ETutorialType::FIRE__STATIC_BLUE_GHOSTS_ON_OFF},
    {Kind::FIRE__STATIC_KILL_GHOSTS_ON_OFF, ETutorialType::FIRE__STATIC_KILL_GHOSTS_ON_OFF},
    {Kind::FIRE__MOVING_BLUE_GHOSTS, ETutorialType::FIRE__MOVING_BLUE_GHOSTS},
    {Kind::SPEED_BUMP, ETutorialType::SPEED_BUMP},
    {Kind::SPEED_HIGH, ETutorialType::SPEED_HIGH},
    {Kind::PORTAL_1, ETutorialType::PORTAL},
    {Kind::PORTAL_2, ETutorialType::PORTAL},
    {Kind::PORTAL_3, ETutorialType::PORTAL},
    {Kind::VORTEX, ETutorialType::VORTEX},
    {Kind::TIMER, ETutorialType::TIMED_LEVEL},
    {Kind::FIRE_DRAGON_UP_ON_OFF, ETutorialType::FIRE_DRAGON_ON_OFF},
    {Kind::FIRE_DRAGON_DOWN_ON_OFF, ETutorialType::FIRE_DRAGON_ON_OFF},
    {Kind::FIRE_DRAGON_LEFT_ON_OFF, ETutorialType::FIRE_DRAGON_ON_OFF},
    {Kind::FIRE_DRAGON_RIGHT_ON_OFF, ETutorialType::FIRE_DRAGON_ON_OFF},
    {Kind::GOLDENFISH, ETutorialType::GOLDENFISH},
    {Kind::QUILLO_BRUTO, ETutorialType::QUILLO_GAMEPLAY_BRUTO_HINT},
    {Kind::QUILLO_JOMO, ETutorialType::QUILLO_GAMEPLAY_JOMO_HINT},
    {Kind::QUILLO_GORVIK, ETutorialType::QUILLO_GAMEPLAY_GORVIK_HINT},
    {Kind::QUILLO_KRILLO, ETutorialType::QUILLO_GAMEPLAY_KRILLO_HINT},
    {Kind::QUILLO_GLIMRA, ETutorialType::QUILLO_GAMEPLAY_GLIMRA_HINT},
    {Kind::QUILLO_NIVRA, ETutorialType::QUILLO_GAMEPLAY_NIVRA_HINT},
    {Kind::QUILLO_LUNETTA, ETutorialType::QUILLO_GAMEPLAY_LUNETTA_HINT},
    {Kind::QUILLO_IVORA, ETutorialType::QUILLO_GAMEPLAY_IVORA_HINT},
    {Kind::QUILLO_HUBBO, ETutorialType::QUILLO_GAMEPLAY_HUBBO_HINT},
    {Kind::QUILLO_SKARN, ETutorialType::QUILLO_GAMEPLAY_SKARN_HINT},
    {Kind::QUILLO_SUCRA, ETutorialType::QUILLO_GAMEPLAY_SUCRA_HINT},
    {Kind::QUILLO_FANYA, ETutorialType::QUILLO_GAMEPLAY_FANYA_HINT},
    {Kind::QUILLO_RENZI, ETutorialType::QUILLO_GAMEPLAY_RENZI_HINT},
    {Kind::QUILLO_TRESSA, ETutorialType::QUILLO_GAMEPLAY_TRESSA_HINT},
    {Kind::QUILLO_NOMZO, ETutorialType::QUILLO_GAMEPLAY_MIRROR_NOMZO_HINT},
    {Kind::QUILLO_BUNNY, ETutorialType::QUILLO_GAMEPLAY_BUNNY_HINT},
    {Kind::QUILLO_CAT, ETutorialType::QUILLO_GAMEPLAY_CAT_HINT},
    {Kind::QUILLO_QUIZZET, ETutorialType::QUILLO_GAMEPLAY_QUIZZET_HINT},
    {Kind::QUILLO_LIREL, ETutorialType::QUILLO_GAMEPLAY_LIREL_HINT},
    {Kind::QUILLO_YELVI, ETutorialType::QUILLO_GAMEPLAY_YELVI_HINT},
    {Kind::QUILLO_TALU, ETutorialType::QUILLO_GAMEPLAY_TALU_HINT},
    {Kind::QUILLO_KRAG_W2, ETutorialType::QUILLO_GAMEPLAY_KRAG_HINT},
    {Kind::QUILLO_MORLO, ETutorialType::QUILLO_GAMEPLAY_MORLO_HINT},
    {Kind::QUILLO_ORLENA, ETutorialType::QUILLO_GAMEPLAY_ORLENA_HINT},
    {Kind::QUILLO_WIYANA, ETutorialType::QUILLO_GAMEPLAY_WIYANA_HINT},
    {Kind::QUILLO_BERRIT, ETutorialType::QUILLO_GAMEPLAY_BERRIT_HINT},
    {Kind::QUILLO_MIRRU, ETutorialType::QUILLO_GAMEPLAY_MIRRU_HINT},
    {Kind::QUILLO_SELKA, ETutorialType::QUILLO_GAMEPLAY_SELKA_HINT},
};

}  // namespace

// Several kinds may share a tutorial, as the three portals do, so the lookup only works from kind
// to tutorial.
int InteractiveObject::GetTutorialType() const {
    for (const KindTutorial& entry : kKindTutorials) {
        if (entry.type == type()) return static_cast<int>(entry.tutorial);
    }
    return static_cast<int>(ETutorialType::NONE);
}

// An unset hook counts as no tutorial to show, so objects work without any tutorial system
// attached.
bool InteractiveObject::HasTutorialToShow() const {
    const auto& hooks = InteractiveManager::tutorialHooks();
    return hooks.isActive && hooks.isActive(GetTutorialType());
}

// Once the hook reports the tutorial inactive, the check flag drops and later calls return at
// once. A pause does not clear the flag, so a hint held back by a pause is tried again on the next
// call.
void InteractiveObject::TryToShowTutorial() {
    if (!m_bCheckShouldShowTutorial) return;
    const bool active = HasTutorialToShow();
    m_bCheckShouldShowTutorial = active;
    const int tutorial = GetTutorialType();
    RoundRules* level = round_access::Rules();
    const bool paused = level && level->gameIsInPause();
    const auto& hooks = InteractiveManager::tutorialHooks();
    if (tutorial != 0 && active && !paused && hooks.show) hooks.show(tutorial);
}

// ---- walking ------------------------------------------------------------------------

void InteractiveObject::MovingStepUpdate(float fStepDeltaTime, float /*fRealStepDeltaTime*/) {
    auto& r = m_pInteractiveObjectRMSData;
    const kiln::Vec2 p = position();
    // Both previous values must be stored before SetPosition changes position and tile, because
    // the meeting test at the end compares the start of the step with its end.
    r.m_previousPos = p;
    r.m_previousTileId = r.m_crtTileId;

    // An object already on its target spends this step choosing the next one and does not advance
    // along the new direction until the following step.
    if (Utils::AreVector2Equal(p, r.m_targetPoint)) {
        OnReachedTargetPoint();
    } else {
        const kiln::Vec2 q = p + r.m_crtDirection * (GetCurrentSpeed() * fStepDeltaTime);
        SetPosition(q);
        const kiln::Vec2 t = r.m_targetPoint;
        // A long step can jump over the target without landing near it. At speed 4 and a step of
        // 0.05, an object at x 1.9 lands on 2.1; the two ends lie on different sides of a target
        // at 2.0, so this counts as arrival.
        const bool passedX = !Utils::AreFloatsOnSameSideOfTest(p.x, q.x, t.x);
        const bool passedY = !Utils::AreFloatsOnSameSideOfTest(p.y, q.y, t.y);
        if (Utils::AreVector2Equal(q, t) || passedX || passedY) OnReachedTargetPoint();
    }

    Nomzo* nomzo = round_access::GetNomzo();
    StageMaze* maze = round_access::Maze();
    // The mark is tested after the move, because the calls made on entering a tile or reaching the
    // target may have marked the object during this very step.
    if (!nomzo || !maze || markedToDestroy()) return;
    if (!nomzo->CanCollideWithMovingObjects() || !nomzo->CanEat(type())) return;
    if (MeetsLiveNomzo(*maze, r.m_crtTileId, r.m_previousTileId, position(), r.m_previousPos)) {
        OnCollidedWithNomzo();
    }
}

// Starts from a random direction and turns clockwise until one is open; four attempts cover each
// direction once. Going back is refused unless the opposite flag is set, so an object heading
// right that draws left moves on to up.
void InteractiveObject::SetNewRandomTargetPoint() {
    const DirectionVector2 current = crtDirection();
    kiln::Vec2 target = position();
    DirectionVector2 d = DirectionVector2::GetRandomDirection();
    bool found = false;
    for (int attempt = 0; attempt < 4 && !found; ++attempt) {
        const bool reverse = d == -current && !considerOppositeDirection();
        kiln::Vec2 candidate = target;
        if (!reverse && CanMoveToDirection(d, candidate, true)) {
            target = candidate;
            found = true;
        } else {
            d = DirectionVector2::GetNextDirection_Clockwise(d);
        }
    }
    if (!found) {
        // In a dead end turning back is allowed after all. If that is closed too, the target stays
        // at the current position, so the next step counts as arrived and chooses again.
        d = -current;
        kiln::Vec2 candidate = target;
        if (CanMoveToDirection(d, candidate, true)) target = candidate;
    }
    SetNewDirectionAndTarget(d, target);
}

void InteractiveObject::SetNewWantedTargetPoint() {
    DirectionVector2 dir;
    kiln::Vec2 target;
    CalculateNewDirectionAndTarget(GetWantedTargetToReach(), dir, target);
    SetNewDirectionAndTarget(dir, target);
}

// Greedy choice: each open direction is priced by the squared distance from its next point to the
// goal, and the cheapest wins. For a goal at (5, 1), a next point (2, 1) costs 9 and (1, 2) costs
// 17, so the first is taken. The strict comparison lets the earlier direction win a tie.
void InteractiveObject::CalculateNewDirectionAndTarget(kiln::Vec2 targetToReach,
                                                       DirectionVector2& newDirection,
                                                       kiln::Vec2& newTargetPos) {
    const DirectionVector2 current = crtDirection();
    bool any = false;
    float bestCost = 0.0f;
    float lastCost = 0.0f;
    for (const DirectionVector2& d : GetValidDirections()) {
        if (d == -current && !considerOppositeDirection()) continue;
        // The position is read again for each direction, because CanMoveToDirection may move the
        // object to the other end of a tunnel while testing.
        kiln::Vec2 t = position();
        if (!CanMoveToDirection(d, t, true)) continue;
        float cost = 0.0f;
        if (IsLowPriorityDirection(d)) {
            kiln::Random& random = kiln::Random::Domain("maze_objects");
            // An exit already taken costs more than 666666, so an unused one at squared distance
            // 400 beats it easily. The random part makes the choice among used exits vary, which
            // keeps the object from repeating one circuit.
            cost = static_cast<float>(random.Range(10, 101)) + kLowPriorityCost;
        } else {
            const kiln::Vec2 delta = t - targetToReach;
            cost = delta.x * delta.x + delta.y * delta.y;
        }
        lastCost = cost;
        if (!any || cost < bestCost) {
            any = true;
            bestCost = cost;
            newDirection = d;
            newTargetPos = t;
        }
    }
    if (any && lastCost >= kLowPriorityCost) SetConsiderOppositeDirection(false);
    if (!any) {
        newDirection = -current;
        // With not even the way back open, the object stays and chooses again.
        newTargetPos = position();
        kiln::Vec2 t = newTargetPos;
        if (CanMoveToDirection(newDirection, t, true)) newTargetPos = t;
    }
    // The chosen exit is noted against the tile the object still stands on, so a later visit to
    // that tile prefers a different way out.
    UpdateTrackMovement(newDirection);
}

// On a turn the object is put back on the old target first, so an overshoot is not carried
// sideways: at x 2.1 with target 2.0, a turn upwards starts from x 2.0. Going straight on keeps
// the overshoot. The old direction and target must be used before they are replaced.
void InteractiveObject::SetNewDirectionAndTarget(DirectionVector2 newDir,
                                                 kiln::Vec2 newTargetPoint) {
    if (newDir != crtDirection()) SetPosition(targetPoint());
    SetDirection(newDir);
    SetTargetPoint(newTargetPoint);
}

// Tells whether a direction is open and writes the point to walk to into finalePos, which is left
// alone when the answer is false. It is not a pure test: inside a tunnel it can move the object.
// Three cases follow: already in a tunnel, stepping off the grid, and going from tile to tile.
bool InteractiveObject::CanMoveToDirection(DirectionVector2 dir, kiln::Vec2& finalePos,
                                           bool /*bCheckTurnRestriction*/) {
    StageMaze* maze = round_access::Maze();
    const StageMazeData* data = round_access::MazeData();
    if (!maze || !data) return false;
    const int current = crtTileId();
    // Rows count against the y axis: a direction with y 1 becomes a row offset of -1, while x is
    // used directly as the column offset. A result of -1 means the step leaves the grid.
    const int next = current == -1 ? -1 : data->GetTileIdx_AddRowColumn(current, -dir.y, dir.x);

    if (!moveOnHidingPlaces() && current != -1 && next != -1) {
        const StageMazeTile* nextTile = round_access::Tile(next);
        if (nextTile && nextTile->HasStartContentOfType(EInteractiveObjectType::HIDING_PLACE)) {
            return false;
        }
    }

    if (current == -1) {
        const ECanMoveToDirectionInTunnel way = maze->CanMoveToDirection_InTunnel(dir, position());
        if (way == ECanMoveToDirectionInTunnel::FALSE_) return false;
        if (way == ECanMoveToDirectionInTunnel::AwayFromMap) {
            // Heading away from the map, the object is carried to the other end at once, so the
            // target below has to be worked out from the new position. An unchanged position means
            // there was no jump, and SetPosition is skipped.
            const kiln::Vec2 other = maze->TunnerTeleport(position());
            if (!Utils::AreVector2Equal(other, position())) SetPosition(other);
        }
        finalePos = maze->CalculatePosInMapFromTunel(position());
        return true;
    }

    const StageMazeTile* currentTile = round_access::Tile(current);
    if (next == -1) {
        const kiln::Vec2 centre = currentTile ? currentTile->tileCenterPosition() : position();
        // Off the grid there is no tile centre to aim for, so the target lies one tunnel length
        // beyond the border tile. From a centre at x 0.5 going left with length 2, it is x -1.5.
        finalePos = centre + dir * round_access::TunnelLength();
        return true;
    }

    if (!maze->CanMoveToTile(next)) return false;

    const StageMazeTile* nextTile = round_access::Tile(next);
    if (!nextTile) return false;
    // Markers on the next tile close it to one direction of travel each. They are looked up on the
    // tile being entered, not the one being left.
    if (!ignoreBlockers()) {
        using enum EInteractiveObjectType;
        if ((dir == DirectionVector2::up &&
             nextTile->HasStartContentOfType(GHOST_MOVE__NO_TURN__UP)) ||
            (dir == DirectionVector2::down &&
             nextTile->HasStartContentOfType(GHOST_MOVE__NO_TURN__DOWN)) ||
            (dir == DirectionVector2::left &&
             nextTile->HasStartContentOfType(GHOST_MOVE__NO_TURN__LEFT)) ||
            (dir == DirectionVector2::right &&
             nextTile->HasStartContentOfType(GHOST_MOVE__NO_TURN__RIGHT))) {
            return false;
        }
        // This marker refuses entry only by a turn. An object heading right may continue right
        // onto such a tile, but may not turn up onto one. Reversing counts as a turn too.
        if (dir != crtDirection() &&
            nextTile->HasStartContentOfType(GHOST_MOVE__NO_TURN_STRAIGHT)) {
            return false;
        }
    }
    finalePos = nextTile->tileCenterPosition();
    return true;
}

// Keeps one bit mask per tile of the exits taken. Enabling wipes the masks; disabling leaves them
// in place but unused. Without maze data the list has length 0, and the range checks in the
// readers and writers then record nothing.
void InteractiveObject::SetTrackMovement(bool bEnable) {
    auto& r = m_pInteractiveObjectRMSData;
    r.m_bEnableTrackMovement = bEnable;
    if (!bEnable) return;
    const StageMazeData* maze = round_access::MazeData();
    const int count = maze ? maze->TilesCount() : 0;
    if (r.m_arrTrackMovementPerTile.empty()) r.m_arrTrackMovementPerTile.resize(count);
    std::fill(r.m_arrTrackMovementPerTile.begin(), r.m_arrTrackMovementPerTile.end(), 0);
}

void InteractiveObject::UpdateTrackMovement(DirectionVector2 newDirection) {
    auto& r = m_pInteractiveObjectRMSData;
    if (!r.m_bEnableTrackMovement) return;
    const int tile = r.m_crtTileId;
    if (tile < 0 || tile >= static_cast<int>(r.m_arrTrackMovementPerTile.size())) return;
    // Each direction type has its own bit, so exits add up per tile: a mask of 1 with type 2 added
    // becomes 1 | 4 = 5. Tunnel positions, with tile -1, were turned away above.
    const int bit = static_cast<int>(DirectionVector2::GetDirectionType_FromVector2(newDirection));
    r.m_arrTrackMovementPerTile[static_cast<std::size_t>(tile)] |= (1 << bit);
}

void InteractiveObject::ResetTrackMovement() {
    // SetTrackMovement sizes the list only when it is empty, so clearing it first makes it fit the
    // maze now in use.
    m_pInteractiveObjectRMSData.m_arrTrackMovementPerTile.clear();
    SetTrackMovement(m_pInteractiveObjectRMSData.m_bEnableTrackMovement);
}

bool InteractiveObject::IsLowPriorityDirection(DirectionVector2 newDirection) const {
    const auto& r = m_pInteractiveObjectRMSData;
    if (!r.m_bEnableTrackMovement) return false;
    const int tile = r.m_crtTileId;
    if (tile < 0 || tile >= static_cast<int>(r.m_arrTrackMovementPerTile.size())) return false;
    const int bit = static_cast<int>(DirectionVector2::GetDirectionType_FromVector2(newDirection));
    return (r.m_arrTrackMovementPerTile[static_cast<std::size_t>(tile)] & (1 << bit)) != 0;
}

// ---- animation -------------------------------------------------------------------------

const AnimationsData* InteractiveObject::animationsData() const {
    EditorData* data = m_pAnimationsData.get();
    return data ? data->As<AnimationsData>() : nullptr;
}

const AnimationData* InteractiveObject::CurrentAnimation() const {
    const AnimationsData* data = animationsData();
    if (!data) return nullptr;
    // The name is a temporary that lives only until this statement ends, so the view must not be
    // kept beyond the lookup. The const_cast is needed because GetStateName is not const.
    return data->GetAnimation(
        std::string_view(const_cast<InteractiveObject*>(this)->GetStateName(crtAnimState())));
}

// Only requests the state; StepUpdate switches to it at its next run. ForceAnimationNow is the
// immediate way.
void InteractiveObject::SetNextAnimState(int state) {
    SetNextAnimStateValue(state);
}

std::string InteractiveObject::GetStateName(int /*state*/) {
    return {};
}

void InteractiveObject::On_AnimStateChanged(int newAnimState) {
    if (!animationsData()) return;
    auto& r = m_pInteractiveObjectRMSData;
    r.m_fAnimTimer = 0.0f;
    r.m_nAnimFrameCount = 0;
    lastFrameID = -1;
    animLastFrameCount = -1;
    // The current state must be set before InitAnimation, because the drawing it ends with looks
    // up the animation through the current state and not through the argument.
    r.m_eCrtAnimState = r.m_eNextAnimState;
    InitAnimation(newAnimState);
}

void InteractiveObject::ForceAnimationNow(int state) {
    if (state == crtAnimState()) return;
    // On_AnimStateChanged copies the next state into the current one, so the request has to be
    // stored first. Both are written again afterwards so that the state also holds without
    // animation data, where that call returns early.
    SetNextAnimStateValue(state);
    On_AnimStateChanged(state);
    SetCrtAnimState(state);
    SetNextAnimStateValue(state);
}

void InteractiveObject::InitAnimation(int state) {
    const AnimationsData* data = animationsData();
    if (!data) return;
    const AnimationData* animation = data->GetAnimation(std::string_view(GetStateName(state)));
    if (animation && !animation->frames.empty()) {
        animLoop = animation->loop;
        const FrameData& first = animation->frames.front();
        // The count comes from the whole data set and not from this animation, so renderers made
        // once serve later frames and states that need more modules.
        const int count = data->GetMaxNoOfModulesPerFrame();
        for (int i = 0; i < count; ++i) {
            const auto index = static_cast<std::size_t>(i);
            // A slot whose renderer has gone is refilled in place, while a slot past the end is
            // appended. As i rises by one from 0, an appended renderer always lands at index i,
            // which keeps slots and modules matched.
            if (index >= m_arrSpriteRenderer.size() || !m_arrSpriteRenderer[index]) {
                kiln::GameObject* child =
                    kiln::GameObject::Create("sprite_" + std::to_string(i), &transform());
                child->transform().SetLocalScale(1.0f);
                child->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
                auto* renderer = child->AddComponent<kiln::SpriteRenderer>();
                if (index < m_arrSpriteRenderer.size()) {
                    m_arrSpriteRenderer[index] = renderer;
                } else {
                    m_arrSpriteRenderer.emplace_back(renderer);
                }
            }
            kiln::SpriteRenderer* renderer = m_arrSpriteRenderer[index].Get();
            renderer->sprite = {};
            renderer->color = kiln::Color::White();
            if (index < first.modules.size()) {
                const GameSpriteAndColorData& module = first.modules[index];
                renderer->sprite = module.sprite;
                if (module.useColor) renderer->color = module.color;
                renderer->sortingOrder = GetDrawOrder(static_cast<int>(module.layer), i);
            }
        }
    }
    // The first frame set above is only a starting picture: after a load the counter may point
    // further on, and this call then draws that frame.
    UpdateAnimation();
}

void InteractiveObject::UpdateAnimation() {
    if (!CurrentAnimation()) return;
    // GetCurrentFrameID can call OnAnimationEnded, which may change the state, so the state is
    // remembered beforehand for comparison.
    const int state = crtAnimState();
    const int frameId = GetCurrentFrameID();
    // An animation whose end switched the state has drawn the new one; the
    // frame counted belongs to the old one.
    if (crtAnimState() != state) return;
    if (frameId < 0 || frameId == lastFrameID) return;
    // The animation is looked up again, since the call that gave the frame index may have run code
    // at the animation's end.
    const AnimationData* animation = CurrentAnimation();
    if (!animation || static_cast<std::size_t>(frameId) >= animation->frames.size()) return;
    lastFrameID = frameId;
    const FrameData& frame = animation->frames[static_cast<std::size_t>(frameId)];
    for (std::size_t i = 0; i < m_arrSpriteRenderer.size(); ++i) {
        kiln::SpriteRenderer* renderer = m_arrSpriteRenderer[i].Get();
        if (!renderer) continue;
        // Each renderer is blanked before use, so one without a module in this frame shows nothing
        // and a tint from the previous frame does not linger.
        renderer->sprite = {};
        renderer->color = kiln::Color::White();
        if (i >= frame.modules.size()) continue;
        const GameSpriteAndColorData& module = frame.modules[i];
        module.ApplyTo(*renderer);
        renderer->sortingOrder = GetDrawOrder(static_cast<int>(module.layer), static_cast<int>(i));
    }
}

int InteractiveObject::GetCurrentAnimProgress() const {
    const AnimationData* animation = CurrentAnimation();
    if (!animation) return 0;
    return animation->GetProgress(animFrameCount());
}

// Gives progress as a share of the animation's length, so 15 of 60 game frames is 0.25. A missing
// or zero-length animation gives 0, which avoids a division by zero.
float InteractiveObject::GetCurrentAnimProgressNormalized() const {
    const AnimationData* animation = CurrentAnimation();
    if (!animation || animation->numberOfGameFrames <= 0) return 0.0f;
    return static_cast<float>(GetCurrentAnimProgress()) /
           static_cast<float>(animation->numberOfGameFrames);
}

// More than a getter: on the last game frame, progress 59 of 60, it also calls OnAnimationEnded.
// The frame index is taken before that call, so it belongs to the animation that was running.
// Extra calls on that frame would signal the end again.
int InteractiveObject::GetCurrentFrameID() {
    const AnimationData* animation = CurrentAnimation();
    if (!animation) return -1;
    const int progress = GetCurrentAnimProgress();
    const int frame = animation->GetFrameIndexAt(progress);
    if (animation->numberOfGameFrames == progress + 1) OnAnimationEnded();
    return frame;
}

// An unknown animation gives -1, which callers must tell apart from a real length. For 30 game
// frames at a frame time of 0.05 the result is 1.5.
float InteractiveObject::GetAnimDuration(int anim) {
    const AnimationsData* data = animationsData();
    const AnimationData* animation =
        data ? data->GetAnimation(std::string_view(GetStateName(anim))) : nullptr;
    if (!animation) return -1.0f;
    return static_cast<float>(animation->numberOfGameFrames) * GetAnimFramesTime();
}

float InteractiveObject::GetAnimFramesTime() {
    return round_access::AnimFramesTime();
}

int InteractiveObject::GetDrawOrder(int layer, int module) {
    if (!animationsData())
        return round_access::DrawOrder(EGamplayZOrderType::ZORDER_UNDER_UNITS, 0);
    const int base = layer != static_cast<int>(EAnimationsDataModuleLayer::NORMAL) ? m_eBackLayer
                                                                                   : m_eNormalLayer;
    // Later modules get a higher offset within their layer: module 0 uses 1 and module 3 uses 4.
    // Offset 0 is what the branch without animation data uses.
    return round_access::DrawOrder(base, module + 1);
}

// A step time of 0 stops animation even though its clock runs on the other time. Stun is not
// tested here, so a stunned object stands still but keeps animating.
bool InteractiveObject::CanAnimate(float fStepDeltaTime, float /*fRealStepDeltaTime*/) {
    return animationsData() != nullptr && attackedBySpellID() == -1 && !IsFrozen() &&
           fStepDeltaTime > 0.0f;
}

}  // namespace nomzo
