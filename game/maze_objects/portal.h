#pragma once
// Portals come in linked pairs on two tiles and carry Nomzo from one to the
// other. The portal only starts the passage; its timing, the jump and the
// exit run in Nomzo's own step. Ghosts pass over portals.
#include "game/maze_objects/interactive_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

class Portal : public InteractiveObject {
    KILN_COMPONENT(Portal);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;

    // The maze holds at most this many pairs (PORTAL_1 to PORTAL_3).
    static constexpr int kMaxPairs = 3;

    // Makes pair nTypeID (0 to 2) on tiles A and B, each aimed at the other.
    // Nothing for another index or a negative tile; no pair at all when
    // either portal cannot be made.
    static void AddPortals(int nTypeID, int nTileA, int nTileB);

    void Init(EInteractiveObjectType kind) override;
    // Sends Nomzo into the passage when it is in none; never taken.
    bool OnCollidedWithNomzo() override;
    void SetProps(int nCurrentTargetTileIDX);
    int currentTargetTileIDX() const { return m_pInteractiveObjectRMSData.m_nCurrentTargetTileIDX; }
};

}  // namespace nomzo
