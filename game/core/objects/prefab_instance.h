#pragma once
// Nested templates. A template that nests another does not expand it when it
// is copied; it holds a PrefabInstance placeholder that makes the nested copy
// on first use, as a child of the placeholder's own object.
//
// PrefabInstance_WaitForLayout is the variant for UI content: it keeps the
// copy invisible (group alpha 0) for m_nFramesToWait end-of-frame waits
// after it first becomes active, so that the layout has settled before the
// user sees it.
#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/routine.h"
#include "kiln/data/asset.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/canvas_group.h"

namespace nomzo {

class PrefabInstance : public kiln::Component {
    KILN_COMPONENT(PrefabInstance);

public:
    // The template to copy (editor value; never written by code).
    kiln::AssetRef<kiln::Template> prefab;
    // The copy; empty until first made, and again once destroyed.
    kiln::Handle<kiln::GameObject> m_pPrefabGameObject;

    void OnCreated() override {}
    void OnActivated() override {}
    void OnDeactivated() override {}
    void Tick() override {}

    // Makes the copy when asked for a new one or when there is none, then
    // returns it (null when the placeholder has no template).
    kiln::GameObject* GetObject(bool bCreateNew);

    // Destroys the current copy at the end of the frame and makes a new one
    // under this object, with the template's local placement.
    virtual void InstantiateFromPrefab();
};

class PrefabInstance_WaitForLayout : public PrefabInstance {
    KILN_COMPONENT(PrefabInstance_WaitForLayout);

public:
    // End-of-frame waits before the copy is shown (editor value).
    int m_nFramesToWait = 0;
    // The group whose alpha hides (0) or shows (1) this object's subtree.
    kiln::Handle<kiln::CanvasGroup> m_pCanvasGroup;
    bool m_bNeedsRefresh = false;

    // Takes the object's group, adding one when it has none, and hides it.
    void OnCreated() override;
    void OnActivated() override {}
    // Stops the pending refreshes; the alpha stays as it is.
    void OnDeactivated() override;
    // Every frame in which the copy exists and is active starts one
    // RefreshLayout; the earliest to finish shows the copy.
    void Tick() override;

    kiln::Routine RefreshLayout();

    // A re-made copy is hidden again.
    void InstantiateFromPrefab() override;
};

}  // namespace nomzo
