#pragma once
// The base component of the game's screens, popups and widgets. At creation
// and at every activation it runs one pre-initialisation pass in which the
// subclass resolves its nested-template placeholders into the fields it works
// with. The PreInit operations leave a filled field alone, so the pass costs
// nothing after the first.
#include "game/core/objects/prefab_instance.h"
#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class ZkBehaviour : public kiln::Component {
    KILN_COMPONENT(ZkBehaviour);

public:
    // Subclasses that override these call the base first.
    void OnCreated() override { PreInitAllPrefabInstances(); }
    void OnActivated() override { PreInitAllPrefabInstances(); }
    // One PreInit call per nested-template field.
    virtual void PreInitAllPrefabInstances() {}

    // With a placeholder and an empty field (a destroyed copy counts as
    // empty): stores the placeholder's copy, made if need be, and returns true.
    static bool PreInitPrefabInstance(PrefabInstance* prefInst,
                                      kiln::Handle<kiln::GameObject>& obj);
    // With a placeholder: stores a fresh copy (the previous one is destroyed
    // at the end of the frame) and returns true.
    static bool PreInitPrefabInstanceForceCreate(PrefabInstance* prefInst,
                                                 kiln::Handle<kiln::GameObject>& obj);
    // With a placeholder and an empty field: stores the component of type T on
    // the root of the placeholder's copy (null when the root has none) and
    // returns true.
    template <typename T>
    static bool PreInitPrefabInstanceGetComponent(PrefabInstance* prefInst, kiln::Handle<T>& obj) {
        if (!prefInst || obj) return false;
        kiln::GameObject* root = prefInst->GetObject(false);
        obj = root ? root->GetComponent<T>() : nullptr;
        return true;
    }
};

}  // namespace nomzo
