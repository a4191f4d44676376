#include "kiln/ui/canvas_group.h"

#include "kiln/core/game_object.h"
#include "kiln/ui/canvas_kinds.h"

namespace kiln {

KILN_REGISTER_COMPONENT(CanvasGroup, Component) {
    KILN_FIELD(alpha);
    KILN_FIELD(interactable);
    KILN_FIELD(blocksRaycasts);
    KILN_FIELD(ignoreParentGroups);
}

namespace {

// Visits the active and enabled groups from the object up, stopping after
// one that ignores its parents; `visit` returns false to stop early.
template <typename F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            const auto* g = UiKinds::As<CanvasGroup>(c.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            if (!visit(*g) || g->ignoreParentGroups) return;
        }
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace kiln
