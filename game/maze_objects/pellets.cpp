/*
 * Sets up and eats the four pellet kinds through one shared path, with a table row supplying what
 * differs between them. Each class forwards its Init to InitLook and its contact with Nomzo to
 * Eat, passing itself and, for the look, its renderer. Both find the row by the kind value, not by
 * the C++ class. Eating runs in a fixed order: base contact, statistics, round rules, then the
 * mark for removal. Missing managers or data are skipped, so a pellet can still be made and eaten
 * without them.
 */
#include "game/maze_objects/pellets.h"

#include "game/progression/game_stats_manager.h"
#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Pellet, InteractiveObject) {
    KILN_FIELD(spriteRenderer);
}
KILN_REGISTER_COMPONENT(PowerPellet, InteractiveObject) {
    KILN_FIELD(spriteRenderer);
}
KILN_REGISTER_COMPONENT(FatPellet, InteractiveObject) {
    KILN_FIELD(spriteRenderer);
}
KILN_REGISTER_COMPONENT(FastPellet, InteractiveObject) {
    KILN_FIELD(spriteRenderer);
}

namespace {

using enum EInteractiveObjectType;

// The three things that tell the pellet kinds apart.
struct PelletKind {
    EInteractiveObjectType kind;
    // Pointers to members, not values: the row says which field or operation to use, and the
    // object it is applied to is looked up at the time of use. A change of round or maze therefore
    // needs no change to the table.
    kiln::AssetRef<kiln::Sprite> PelletsData::*sprite;
    kiln::Color StageMazePelletsColors::*color;
    void (RoundRules::*eaten)(int nTileId);
};

// A new pellet kind needs a row here. Without one, InitLook stops after the base Init and Eat
// tells the round rules nothing.
constexpr PelletKind kPelletKinds[] = {
    {PELLET, &PelletsData::pellet, &StageMazePelletsColors::m_pPelletColor,
     &RoundRules::OnPelletEaten},
    {POWER_PELLET, &PelletsData::pelletPower, &StageMazePelletsColors::m_pPowerPelletColor,
     &RoundRules::OnPowerPelletEaten},
    {FAT_PELLET, &PelletsData::pelletFat, &StageMazePelletsColors::m_pFatPelletColor,
     &RoundRules::OnFatPelletEaten},
    {FAST_PELLET, &PelletsData::pelletFast, &StageMazePelletsColors::m_pFastPelletColor,
     &RoundRules::OnFastPelletEaten},
};

// Linear search over the four rows; null for a kind that isn't a pellet, which both callers check.
const PelletKind* FindKind(EInteractiveObjectType kind) {
    for (const PelletKind& k : kPelletKinds) {
        if (k.kind == kind) return &k;
    }
    return nullptr;
}

}  // namespace

namespace pellet_family {

void InitLook(InteractiveObject& pellet, kiln::SpriteRenderer* renderer,
              EInteractiveObjectType kind) {
    // The qualified name calls the base version directly. A plain pellet.Init(kind) would be
    // dispatched to the pellet's own Init, which calls InitLook again without end.
    pellet.InteractiveObject::Init(kind);
    const PelletKind* k = FindKind(kind);
    // The base Init has already run, so a pellet without a renderer or a table row is still set up
    // as an object and only lacks its look.
    if (!renderer || !k) return;
    const GameplayDataManager* data = round_access::Data();
    if (const PelletsData* sprites = data ? data->GetPelletsData() : nullptr) {
        // An unset sprite leaves the one the renderer already has.
        if (const auto& sprite = sprites->*(k->sprite)) renderer->sprite = sprite;
    }
    // A maze that leaves a kind's colour unset (fully clear) keeps the
    // template's tint: an invisible pellet could never be found.
    if (const StageMazeData* maze = round_access::MazeData()) {
        const kiln::Color tint = maze->m_pPelletsColors.*(k->color);
        if (tint.a > 0.0f) renderer->color = tint;
    }
    renderer->sortingOrder =
        round_access::DrawOrder(EGamplayZOrderType::ZORDER_DEFAULT_INTERACTIVE_OBJECT, 0);
}

// Works from the pellet's stored type, so the base Init must have been given the right kind
// earlier.
bool Eat(InteractiveObject& pellet) {
    // Qualified for the same reason as the base Init in InitLook: a virtual call would come
    // straight back here. Its result is dropped, since a pellet counts as taken in any case.
    pellet.InteractiveObject::OnCollidedWithNomzo();
    if (GameStatsManager* stats = GameStatsManager::Existing()) {
        stats->OnPelletEaten(static_cast<int>(pellet.type()));
    }
    if (const PelletKind* k = FindKind(pellet.type())) {
        // Calls the row's operation on the current rules. For a FAT_PELLET on tile 12 this is
        // OnFatPelletEaten(12).
        if (RoundRules* level = round_access::Rules())
            (level->*(k->eaten))(pellet.parentMapCellId());
    }
    // Set after the rules have run, so the pellet isn't yet marked by this function while they
    // handle the eat, even when that eat is the last of the round.
    pellet.SetMarkedToDestroy(true);
    return true;
}

}  // namespace pellet_family

void Pellet::Init(EInteractiveObjectType kind) {
    pellet_family::InitLook(*this, spriteRenderer.Get(), kind);
}
bool Pellet::OnCollidedWithNomzo() {
    return pellet_family::Eat(*this);
}

void PowerPellet::Init(EInteractiveObjectType kind) {
    pellet_family::InitLook(*this, spriteRenderer.Get(), kind);
}
bool PowerPellet::OnCollidedWithNomzo() {
    return pellet_family::Eat(*this);
}

void FatPellet::Init(EInteractiveObjectType kind) {
    pellet_family::InitLook(*this, spriteRenderer.Get(), kind);
}
bool FatPellet::OnCollidedWithNomzo() {
    return pellet_family::Eat(*this);
}

void FastPellet::Init(EInteractiveObjectType kind) {
    pellet_family::InitLook(*this, spriteRenderer.Get(), kind);
}
bool FastPellet::OnCollidedWithNomzo() {
    return pellet_family::Eat(*this);
}

}  // namespace nomzo
