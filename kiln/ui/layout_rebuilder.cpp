#include "kiln/ui/layout_rebuilder.h"

#include <vector>

#include "kiln/core/game_object.h"
#include "kiln/ui/canvas_kinds.h"
#include "kiln/ui/layout_element.h"

namespace kiln {

namespace LayoutRebuilder {

namespace {

int g_pending = 0;

struct Pass {
    std::vector<ILayoutElement*> elements;        // pre-order
    std::vector<ILayoutController*> controllers;  // pre-order, self controllers first per object
};

void Collect(GameObject& object, Pass& pass) {
    if (!object.activeInHierarchy()) return;
    // Objects without a rect transform take no part, nor does anything below them.
    if (!UiKinds::Is(object.transform(), UiKinds::kRectTransform)) return;
    std::size_t others = pass.controllers.size();
    for (const auto& c : object.components()) {
        if (!c->IsActiveAndEnabled()) continue;
        const std::uint32_t kinds = UiKinds::Of(*c);
        if (kinds & UiKinds::kLayoutElement) {
            pass.elements.push_back(UiKinds::As<ILayoutElement>(c.get()));
        }
        if (kinds & UiKinds::kLayoutSelfController) {
            pass.controllers.insert(pass.controllers.begin() + static_cast<std::ptrdiff_t>(others),
                                    UiKinds::As<ILayoutSelfController>(c.get()));
            ++others;
        } else if (kinds & UiKinds::kLayoutController) {
            pass.controllers.push_back(UiKinds::As<ILayoutController>(c.get()));
        }
    }
    for (int i = 0; i < object.childCount(); ++i) Collect(*object.GetChild(i), pass);
}

}  // namespace

void MarkLayoutForRebuild(RectTransform& /*rect*/) {
    ++g_pending;
}

void ForceRebuildLayoutImmediate(RectTransform& rect) {
    Pass pass;
    Collect(rect.gameObject(), pass);
    // Elements report children first, so a parent sums settled children;
    // controllers act parents first, so a child is sized before it places
    // its own children. Widths settle before heights are asked.
    for (auto it = pass.elements.rbegin(); it != pass.elements.rend(); ++it) {
        (*it)->CalculateLayoutInputHorizontal();
    }
    for (ILayoutController* c : pass.controllers) c->SetLayoutHorizontal();
    for (auto it = pass.elements.rbegin(); it != pass.elements.rend(); ++it) {
        (*it)->CalculateLayoutInputVertical();
    }
    for (ILayoutController* c : pass.controllers) c->SetLayoutVertical();
}

int pendingCount() {
    return g_pending;
}

void ClearPending() {
    g_pending = 0;
}

}  // namespace LayoutRebuilder

}  // namespace kiln
