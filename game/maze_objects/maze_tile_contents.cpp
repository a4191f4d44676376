/*
 * Decides what the objects lying on a maze tile do when Nomzo, a ghost or a moving object enters
 * it. One instance without state of its own is installed behind TileContents and works directly on
 * the tile's m_contentsList. An entry walks that list, filters by collision settings or by type,
 * and passes control to the object's own collision method, which may change the list during the
 * walk.
 */
#include "game/maze_objects/maze_tile_contents.h"

#include <algorithm>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/maze_objects/interactive_object.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/maze/tile_contents.h"
#include "game/round_model/model/round_access.h"

namespace nomzo {

namespace {

// Null when no round is live. In OnNomzoEntered an ordinary object then stays untouched, since
// CanEat cannot be asked.
Nomzo* LiveNomzo() {
    const round_access::LiveRound* live = round_access::Live();
    return live ? live->GetNomzo() : nullptr;
}

bool IsPortal(EInteractiveObjectType type) {
    return type == EInteractiveObjectType::PORTAL_1 || type == EInteractiveObjectType::PORTAL_2 ||
           type == EInteractiveObjectType::PORTAL_3 ||
           type == EInteractiveObjectType::QUILLO_GLIMRA_VORTEX;
}

bool HasOfType(const StageMazeTile& tile, EInteractiveObjectType intObjectType) {
    return std::any_of(tile.m_contentsList.begin(), tile.m_contentsList.end(),
                       [intObjectType](const auto& h) { return h && h->type() == intObjectType; });
}

class MazeTileContents final : public TileContents {
public:
    void Add(StageMazeTile& tile, InteractiveObject& object) override {
        // The list takes one object per type: with a PELLET on the tile, adding a second one
        // leaves the list as it is, and the caller gets no sign of it.
        if (HasOfType(tile, object.type())) return;
        tile.m_contentsList.emplace_back(&object);
    }

    bool Holds(const StageMazeTile& tile, EInteractiveObjectType kind) const override {
        return HasOfType(tile, kind);
    }

    void OnNomzoEntered(StageMazeTile& tile) override {
        Nomzo* nomzo = LiveNomzo();
        // Last to first, so a reaction may take its object out of the list.
        for (std::size_t i = tile.m_contentsList.size(); i-- > 0;) {
            // A reaction may remove more than its own object. With three entries, if the one at
            // index 2 takes two out, one is left: index 1 is skipped here and index 0 is still
            // visited.
            if (i >= tile.m_contentsList.size()) continue;
            InteractiveObject* object = tile.m_contentsList[i].Get();
            if (!object || object->markedToDestroy()) continue;
            const auto& settings = object->collideWithNomzo();
            const bool ordinary = settings && settings->m_bCanCollide &&
                                  !object->collidedWithNomzo() && !settings->m_bHasDynamicCollision;
            // An ordinary object reacts if Nomzo can eat its type. One that fails the ordinary
            // test, for instance because it was collided with before, still reacts if it is a
            // portal kind, so a portal is not used up by its first entry.
            if (ordinary ? (nomzo && nomzo->CanEat(object->type())) : IsPortal(object->type())) {
                object->OnCollidedWithNomzo();
            }
        }
    }

    void OnGhostEntered(StageMazeTile& tile, Ghost& ghost) override {
        for (std::size_t i = tile.m_contentsList.size(); i-- > 0;) {
            if (i >= tile.m_contentsList.size()) continue;
            InteractiveObject* object = tile.m_contentsList[i].Get();
            if (!object || object->markedToDestroy()) continue;
            const auto& settings = object->collideWithGhosts();
            // A value of -1 keeps the ordinary path open; any other value closes it to later
            // ghosts. The two vortex kinds below get the call regardless.
            const bool ordinary = settings && settings->m_bCanCollide &&
                                  static_cast<int>(object->eCollidedWithGhost()) == -1 &&
                                  !settings->m_bHasDynamicCollision;
            const EInteractiveObjectType type = object->type();
            if (ordinary || type == EInteractiveObjectType::VORTEX ||
                type == EInteractiveObjectType::QUILLO_GLIMRA_VORTEX) {
                object->OnCollidedWithGhost(ghost);
            }
        }
    }

    void OnMovingObjectEntered(StageMazeTile& tile, InteractiveObject& moving) override {
        if (moving.type() != EInteractiveObjectType::QUILLO_NOMZO) {
            return;
        }
        // First to last over the contents as they were, so that an object that
        // leaves the list in its reaction does not hide the next one.
        const auto contents = tile.m_contentsList;
        for (const auto& handle : contents) {
            InteractiveObject* object = handle.Get();
            if (!object) continue;
            const EInteractiveObjectType type = object->type();
            // These four kinds react through the same method as for Nomzo himself, but by type
            // alone: neither their collision settings nor CanEat are asked.
            if (type == EInteractiveObjectType::PELLET ||
                type == EInteractiveObjectType::POWER_PELLET ||
                type == EInteractiveObjectType::FRUIT ||
                type == EInteractiveObjectType::BONUS_FRUIT_PELLET) {
                object->OnCollidedWithNomzo();
            }
        }
    }
};

}  // namespace

void InstallMazeTileContents() {
    // Install receives a pointer, so the object must outlive this call; static storage gives it
    // that, and a repeated call passes the same instance.
    static MazeTileContents contents;
    TileContents::Install(&contents);
}

}  // namespace nomzo
