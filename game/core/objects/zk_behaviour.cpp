/*
 * Fills an object handle from a placeholder, reusing its copy or forcing a new one; true means
 * that the assignment ran, not that GetObject returned an object.
 */
#include "game/core/objects/zk_behaviour.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ZkBehaviour, kiln::Component) {}

bool ZkBehaviour::PreInitPrefabInstance(PrefabInstance* prefInst,
                                        kiln::Handle<kiln::GameObject>& obj) {
    if (!prefInst || obj) return false;
    obj = prefInst->GetObject(false);
    return true;
}

bool ZkBehaviour::PreInitPrefabInstanceForceCreate(PrefabInstance* prefInst,
                                                   kiln::Handle<kiln::GameObject>& obj) {
    if (!prefInst) return false;
    obj = prefInst->GetObject(true);
    return true;
}

}  // namespace nomzo
