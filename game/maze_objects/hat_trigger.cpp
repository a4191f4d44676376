/*
 * Decides whether a saga level's hat marker becomes a pickup, sets that pickup up and reacts when
 * Nomzo takes it. AddUnlockHatTrigger asks the object manager for the pickup, and the manager runs
 * Init on it before listing it. A collision reports to the round rules and marks the object; the
 * manager takes it out in a later removal pass.
 */
#include "game/maze_objects/hat_trigger.h"

#include "game/maze_objects/interactive_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/progression/player_progress_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "game/round_model/model/round_static_rms_data.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(UnlockHatTrigger, InteractiveObject) {
    KILN_FIELD(spriteRenderer);
    KILN_FIELD(spriteHighlightRenderer);
}

InteractiveObject* UnlockHatTrigger::AddUnlockHatTrigger(int nTileIdx) {
    const RoundStaticRMSData& round = round_access::RoundRecord();
    if (round.eGameType != EGameType::GAME_TYPE_SAGA) return nullptr;
    const EHatType hat = HatsGlobalsData::SagaLevelUnlockingNewHat(round.nWorldID, round.nGameID);
    const int n = static_cast<int>(hat);
    if (n < static_cast<int>(EHatType::HAT_PIRATE) || n > static_cast<int>(EHatType::HAT_ALIEN)) {
        return nullptr;
    }
    if (PlayerProgressManager::IsHatUnlocked(hat)) return nullptr;
    InteractiveManager* manager = round_access::Objects();
    if (!manager) return nullptr;
    // The pickup kind is the marker's value plus the hat's, so a hat of value 2 gives the kind two
    // places after UNLOCK_HAT_TRIGGER. Both enums must therefore keep the same order.
    const auto kind = static_cast<EInteractiveObjectType>(
        static_cast<int>(EInteractiveObjectType::UNLOCK_HAT_TRIGGER) + n);
    return manager->AddInteractiveObject(kind, nTileIdx);
}

void UnlockHatTrigger::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    if (kiln::SpriteRenderer* r = spriteRenderer.Get()) {
        r->sortingOrder = round_access::DrawOrder(EGamplayZOrderType::ZORDER_UNLOCK_HAT_TRIGGER, 0);
    }
    if (kiln::SpriteRenderer* r = spriteHighlightRenderer.Get()) {
        r->sortingOrder =
            round_access::DrawOrder(EGamplayZOrderType::ZORDER_UNLOCK_HAT_TRIGGER_HIGHLIGHT, 0);
    }
}

bool UnlockHatTrigger::OnCollidedWithNomzo() {
    InteractiveObject::OnCollidedWithNomzo();
    // Without rules the pickup is still used up.
    if (RoundRules* level = round_access::Rules()) {
        level->OnUnlockHatTriggerEaten(type(), parentMapCellId());
    }
    SetMarkedToDestroy(true);
    return true;
}

}  // namespace nomzo
