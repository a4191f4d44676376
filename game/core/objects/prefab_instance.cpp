/*
 * Makes the nested copy on request and, in the layout variant, hides it through a canvas group
 * until a countdown ends. GetObject calls the virtual InstantiateFromPrefab, so a remake in the
 * variant also resets the alpha. Its Tick then starts the routine that raises it again.
 */
#include "game/core/objects/prefab_instance.h"

#include "kiln/core/engine.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PrefabInstance, kiln::Component) {
    KILN_FIELD(prefab);
}

KILN_REGISTER_COMPONENT(PrefabInstance_WaitForLayout, PrefabInstance) {
    KILN_FIELD(m_nFramesToWait);
}

kiln::GameObject* PrefabInstance::GetObject(bool bCreateNew) {
    if (bCreateNew || !m_pPrefabGameObject) InstantiateFromPrefab();
    return m_pPrefabGameObject.Get();
}

void PrefabInstance::InstantiateFromPrefab() {
    if (kiln::GameObject* old = m_pPrefabGameObject.Get()) kiln::Destroy(old);
    // Cleared before the template check, so a failure leaves null instead of the old copy that is
    // about to be destroyed.
    m_pPrefabGameObject.Reset();
    if (!prefab) {
        kiln::Log::Error("PrefabInstance on '{}' has no template to copy", gameObject().Path());
        return;
    }
    m_pPrefabGameObject = kiln::Instantiate(*prefab, &transform(), false);
}

void PrefabInstance_WaitForLayout::OnCreated() {
    // A group the object already has is the one that hides its subtree; a
    // second one would hide nothing that the first does not.
    kiln::CanvasGroup* group = gameObject().GetComponent<kiln::CanvasGroup>();
    if (!group) group = gameObject().AddComponent<kiln::CanvasGroup>();
    m_pCanvasGroup = group;
    if (group) group->alpha = 0.0f;
}

void PrefabInstance_WaitForLayout::InstantiateFromPrefab() {
    PrefabInstance::InstantiateFromPrefab();
    if (kiln::CanvasGroup* group = m_pCanvasGroup.Get()) group->alpha = 0.0f;
}

// The flag is set and cleared within one call, so it does not limit the starts to one per
// activation.
void PrefabInstance_WaitForLayout::Tick() {
    kiln::GameObject* instance = m_pPrefabGameObject.Get();
    const bool activeInstance = instance != nullptr && instance->activeSelf();
    if (!activeInstance) m_bNeedsRefresh = false;
    if (activeInstance && !m_bNeedsRefresh) m_bNeedsRefresh = true;
    if (m_bNeedsRefresh) {
        m_bNeedsRefresh = false;
        StartRoutine(RefreshLayout(), "RefreshLayout");
    }
}

// With 2, the alpha rises after the second end of frame; with 0 there is no wait.
kiln::Routine PrefabInstance_WaitForLayout::RefreshLayout() {
    int n = m_nFramesToWait;
    while (n > 0) {
        --n;
        co_await kiln::EndOfFrame();
    }
    if (kiln::CanvasGroup* group = m_pCanvasGroup.Get()) group->alpha = 1.0f;
}

void PrefabInstance_WaitForLayout::OnDeactivated() {
    // A stopped countdown is not resumed: after reactivation, Tick starts a new one from the full
    // m_nFramesToWait.
    StopAllRoutines();
    m_bNeedsRefresh = false;
}

}  // namespace nomzo
