#pragma once
// Object pools of the live round object: maze objects are made through it,
// one pool per template. The pools only keep the books: every request makes a
// new copy, and releasing a copy only deactivates it. Released copies stay in
// their pool, under the round object, until the round object itself is
// destroyed at the end of the round.
#include <memory>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class PoolOfObjects;

// Added to every pooled copy.
class PoolObject : public kiln::Component {
    KILN_COMPONENT(PoolObject);

public:
    // The pool that made the copy; empty once that pool has been removed.
    std::weak_ptr<PoolOfObjects> parentPool;
    // Its index in the pool's list; -1 until added.
    int objectsListIdx = -1;
};

class PoolOfObjects : public std::enable_shared_from_this<PoolOfObjects> {
public:
    // `owner` is the object the copies are made under: the round object.
    PoolOfObjects(std::shared_ptr<const kiln::Template> prefabTemplate,
                  kiln::Handle<kiln::GameObject> owner);

    // The template this pool makes, matched by identity.
    std::shared_ptr<const kiln::Template> prefab;
    // One entry per copy ever made, in creation order.
    std::vector<kiln::Handle<PoolObject>> m_listObjects;

    // A new active copy under the owner; null when the copy cannot be made.
    kiln::GameObject* Instantiate();
    // Deactivates the copy; it stays in the list.
    void Destroy(PoolObject& poolObj);
    // Makes nNum inactive copies in advance. Instantiate never hands them out.
    void AddInstants(int nNum);
    // Clears the list, destroying every listed copy first when asked.
    void EmptyLists(bool destroy);

private:
    kiln::GameObject* MakeCopy(bool active);
    kiln::Handle<kiln::GameObject> owner_;
};

class ObjectPoolManager : public kiln::Component {
    KILN_COMPONENT(ObjectPoolManager);

public:
    // In the order the pools were made.
    std::vector<std::shared_ptr<PoolOfObjects>> m_listObjectPools;

    // A new active copy of the template from its pool, which is made on first
    // use; null for no template.
    kiln::GameObject* Instantiate(const std::shared_ptr<const kiln::Template>& prefab);
    // Releases a copy made by a pool; anything else is left untouched.
    void Destroy(kiln::GameObject* instance);
    void AddInstantsInPool(const std::shared_ptr<const kiln::Template>& prefab, int nNum);
    // Empties every pool (destroying the copies when asked) and removes them.
    void EmptyPools(bool destroy);
    // Empties and removes the pool of the template, when it has one.
    void RemovePool(const std::shared_ptr<const kiln::Template>& prefab, bool destroy);

    // The pool of the template, or null.
    PoolOfObjects* FindPool(const kiln::Template* prefab) const;

private:
    PoolOfObjects* FindOrAddPool(const std::shared_ptr<const kiln::Template>& prefab);
};

}  // namespace nomzo
