/*
 * Routes each request by template to a pool, which copies the template under its owner and tags
 * the copy with a PoolObject. The tag is the way back: releasing a copy follows its weak pointer
 * to the pool. The manager's list owns the pools, so erasing one expires the tags of its surviving
 * copies, which are then deactivated directly.
 */
#include "game/core/objects/object_pool_manager.h"

#include <algorithm>

#include "kiln/core/engine.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PoolObject, kiln::Component) {
    KILN_FIELD(objectsListIdx);
}

KILN_REGISTER_COMPONENT(ObjectPoolManager, kiln::Component) {}

PoolOfObjects::PoolOfObjects(std::shared_ptr<const kiln::Template> prefabTemplate,
                             kiln::Handle<kiln::GameObject> owner)
    : prefab(std::move(prefabTemplate)), owner_(std::move(owner)) {}

// Entries are never removed singly, so an index stays right until the list is cleared: the first
// copy gets 0, the next 1. If the owner is gone, the copy is made without a parent.
kiln::GameObject* PoolOfObjects::MakeCopy(bool active) {
    kiln::GameObject* parent = owner_.Get();
    if (!prefab) return nullptr;
    kiln::GameObject* copy = kiln::Instantiate(*prefab, parent ? &parent->transform() : nullptr);
    if (!copy) return nullptr;
    auto* poolObj = copy->AddComponent<PoolObject>();
    // Weak, so that a copy does not keep a removed pool alive. It needs a pool held by a
    // shared_ptr, as FindOrAddPool makes it; otherwise the pointer would be empty.
    poolObj->parentPool = weak_from_this();
    m_listObjects.emplace_back(poolObj);
    poolObj->objectsListIdx = static_cast<int>(m_listObjects.size()) - 1;
    // Overrides the active state saved in the template.
    copy->SetActive(active);
    return copy;
}

kiln::GameObject* PoolOfObjects::Instantiate() {
    return MakeCopy(true);
}

void PoolOfObjects::Destroy(PoolObject& poolObj) {
    poolObj.gameObject().SetActive(false);
}

void PoolOfObjects::AddInstants(int nNum) {
    // Made under the owner like the others, so that they go with the round
    // object rather than outliving it in the scene.
    for (int i = 0; i < nNum; ++i) {
        // Stops at the first failure; a count of zero or less makes nothing.
        if (!MakeCopy(false)) return;
    }
}

void PoolOfObjects::EmptyLists(bool destroy) {
    if (destroy) {
        for (const auto& entry : m_listObjects) {
            // An entry is null when its copy was destroyed elsewhere.
            if (PoolObject* poolObj = entry.Get()) kiln::Destroy(&poolObj->gameObject());
        }
    }
    m_listObjects.clear();
}

// Compares addresses, so two templates with equal content get separate pools.
PoolOfObjects* ObjectPoolManager::FindPool(const kiln::Template* prefab) const {
    for (const auto& pool : m_listObjectPools) {
        if (pool->prefab.get() == prefab) return pool.get();
    }
    return nullptr;
}

PoolOfObjects* ObjectPoolManager::FindOrAddPool(
    const std::shared_ptr<const kiln::Template>& prefab) {
    if (PoolOfObjects* pool = FindPool(prefab.get())) return pool;
    m_listObjectPools.push_back(std::make_shared<PoolOfObjects>(prefab, &gameObject()));
    // The pool lives on the heap, so this pointer survives growth of the list, but not removal of
    // the pool.
    return m_listObjectPools.back().get();
}

kiln::GameObject* ObjectPoolManager::Instantiate(
    const std::shared_ptr<const kiln::Template>& prefab) {
    if (!prefab) {
        kiln::Log::Error("ObjectPoolManager: no template to instantiate");
        return nullptr;
    }
    return FindOrAddPool(prefab)->Instantiate();
}

void ObjectPoolManager::Destroy(kiln::GameObject* instance) {
    if (!instance) return;
    PoolObject* poolObj = instance->GetComponent<PoolObject>();
    if (!poolObj) return;
    if (auto pool = poolObj->parentPool.lock()) {
        pool->Destroy(*poolObj);
    } else {
        // Its pool was removed without destroying it: it is still released.
        instance->SetActive(false);
    }
}

void ObjectPoolManager::AddInstantsInPool(const std::shared_ptr<const kiln::Template>& prefab,
                                          int nNum) {
    if (!prefab) return;
    FindOrAddPool(prefab)->AddInstants(nNum);
}

void ObjectPoolManager::EmptyPools(bool destroy) {
    // Without destroy, the copies stay in the scene as they are and only lose their pool.
    for (const auto& pool : m_listObjectPools) pool->EmptyLists(destroy);
    m_listObjectPools.clear();
}

void ObjectPoolManager::RemovePool(const std::shared_ptr<const kiln::Template>& prefab,
                                   bool destroy) {
    const auto it = std::find_if(m_listObjectPools.begin(), m_listObjectPools.end(),
                                 [&](const auto& pool) { return pool->prefab == prefab; });
    if (it == m_listObjectPools.end()) return;
    (*it)->EmptyLists(destroy);
    m_listObjectPools.erase(it);
}

}  // namespace nomzo
