/*
 * Makes linked pairs of portals and starts Nomzo's passage when it touches one. The link is a
 * target tile kept in the object's saved record, with -1 for none: Init clears it and AddPortals
 * fills it once both ends exist. On contact the portal hands the target, the time and the ENTER
 * state to Nomzo and does nothing more. It holds no passage state itself, so whether a new passage
 * may start is read from Nomzo.
 */
#include "game/maze_objects/portal.h"

#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Portal, InteractiveObject) {
    KILN_FIELD(spriteRenderer);
}

void Portal::AddPortals(int nTypeID, int nTileA, int nTileB) {
    // Refused before anything is made: an index of 3 would go past PORTAL_3 in the sum below.
    if (nTileA < 0 || nTileB < 0 || nTypeID < 0 || nTypeID >= kMaxPairs) return;
    InteractiveManager* manager = round_access::Objects();
    if (!manager) return;
    // Relies on the three portal kinds having consecutive enum values: index 2 gives PORTAL_1 + 2,
    // which is PORTAL_3.
    const auto kind = static_cast<EInteractiveObjectType>(
        static_cast<int>(EInteractiveObjectType::PORTAL_1) + nTypeID);
    InteractiveObject* a = manager->AddInteractiveObject(kind, nTileA);
    // The second end isn't tried when the first could not be made, which leaves less to undo.
    InteractiveObject* b = a ? manager->AddInteractiveObject(kind, nTileB) : nullptr;
    auto* portalA = dynamic_cast<Portal*>(a);
    auto* portalB = dynamic_cast<Portal*>(b);
    if (!portalA || !portalB) {
        // Half a pair would swallow Nomzo with nowhere to go.
        kiln::Log::Warning("Portal: pair {} on tiles {} and {} cannot be made", nTypeID, nTileA,
                           nTileB);
        // Tests the plain objects, not the cast ones, so an object that was made but isn't a
        // Portal is removed too.
        if (a) manager->DestroyInteractiveObject(*a);
        if (b) manager->DestroyInteractiveObject(*b);
        return;
    }
    // Must follow the Init of both portals, which resets the target to -1. For tiles 10 and 43, A
    // gets 43 and B gets 10.
    portalA->SetProps(nTileB);
    portalB->SetProps(nTileA);
}

void Portal::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetProps(-1);
    if (kiln::SpriteRenderer* renderer = spriteRenderer.Get()) {
        renderer->sortingOrder = round_access::DrawOrder(EGamplayZOrderType::ZORDER_PORTAL, 0);
    }
}

void Portal::SetProps(int nCurrentTargetTileIDX) {
    m_pInteractiveObjectRMSData.m_nCurrentTargetTileIDX = nCurrentTargetTileIDX;
}

bool Portal::OnCollidedWithNomzo() {
    Nomzo* nomzo = round_access::GetNomzo();
    // Nomzo arrives on the partner portal while its passage is still running. Without this check
    // that portal would send it straight back.
    if (!nomzo || nomzo->eUsingPortalState() != ETeleportState::NONE) return false;
    // A portal not linked (a broken save) has nowhere to send Nomzo.
    if (!round_access::Tile(currentTargetTileIDX())) return false;
    const GameplayDataManager* data = round_access::Data();
    nomzo->SetNPortalTargetTile(currentTargetTileIDX());
    // Without gameplay data the time is 0, but the passage still starts.
    nomzo->SetFUsingPortalRemainingTime(data ? data->GetNomzoUsingPortalTotalTime() : 0.0f);
    nomzo->SetEUsingPortalState(ETeleportState::ENTER);
    // Moves Nomzo exactly onto the portal, wherever it stood when the contact was noticed.
    nomzo->SetPosition(position());
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnNomzoEnterPortal();
    }
    // False even when a passage has started: the portal isn't used up and stays on its tile.
    return false;
}

}  // namespace nomzo
