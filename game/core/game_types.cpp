/*
 * Collects the registration of the game's components in one call: some are named here, while the
 * asset bundle and audio modules contribute theirs through functions of their own. The debug
 * panel's type joins only when NOMZO_DEBUG_TOOLS is on.
 */
#include "game/core/game_types.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/base/thread_manager.h"
#include "game/core/bundles/ab_game.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/device/device_debug_info.h"
#include "game/core/device/device_graphics_quality.h"
#include "game/core/objects/animation_event_handler.h"
#include "game/core/objects/object_pool_manager.h"
#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/core/settings/hacks.h"
#include "game/core/texts/global_texts_manager.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/canvas_group.h"

namespace nomzo {

void RegisterGameTypes() {
    // The group-alpha component belongs to kiln's UI; until kiln's own list
    // names it, the game registers it (registering is idempotent).
    kiln::RegisterComponents<kiln::CanvasGroup>();
    // PoolObject is added by code to pooled copies, yet it is registered like the components that
    // data names.
    kiln::RegisterComponents<ZkBehaviour, PrefabInstance, PrefabInstance_WaitForLayout,
                             AnimationEventHandler, Hacks, ThreadManager, ObjectPoolManager,
                             PoolObject, GlobalDataManager, GlobalTextsManager>();
    kiln::RegisterComponents<DeviceGraphicsQuality>();
    // Bundle and audio components go into these two functions' own lists, not into the ones above.
    RegisterAssetBundlesTypes();
    RegisterAudioTypes();
#if NOMZO_DEBUG_TOOLS
    kiln::RegisterComponents<DeviceDebugInfo>();
#endif
}

}  // namespace nomzo
