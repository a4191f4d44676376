#include "kiln/ui/layout_rebuilder.h"

#include <vector>

#include "kiln/core/game_object.h"
#include "kiln/ui/canvas_kinds.h"
#include "kiln/ui/layout_element.h"

namespace kiln {

namespace LayoutRebuilder {

namespace {

int g_pending = 0;

void Gather(GameObject& object, std::vector<ILayoutElement*>& elements,
            std::vector<ILayoutController*>& controllers) {
    if (!object.activeInHierarchy()) return;
    // Objects without a rect transform take no part, nor does anything below them.
    if (!UiKinds::Is(object.transform(), UiKinds::kRectTransform)) return;
    std::size_t others = controllers.size();
    for (const auto& c : object.components()) {
        if (!c->IsActiveAndEnabled()) continue;
        const std::uint32_t kinds = UiKinds::Of(*c);
        if (kinds & UiKinds::kLayoutElement) {
            elements.push_back(UiKinds::As<ILayoutElement>(c.get()));
        }
        if (kinds & UiKinds::kLayoutSelfController) {
            controllers.insert(controllers.begin() + static_cast<std::ptrdiff_t>(others),
                               UiKinds::As<ILayoutSelfController>(c.get()));
            ++others;
        } else if (kinds & UiKinds::kLayoutController) {
            controllers.push_back(UiKinds::As<ILayoutController>(c.get()));
        }
    }
    for (int i = 0; i < object.childCount(); ++i)
        Gather(*object.GetChild(i), elements, controllers);
}

}  // namespace

void Plan::Collect(RectTransform& rect) {
    elements_.clear();
    controllers_.clear();
    Gather(rect.gameObject(), elements_, controllers_);
}

void Plan::Run() const {
    // Elements report children first, so a parent sums settled children;
    // controllers act parents first, so a child is sized before it places
    // its own children. Widths settle before heights are asked.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        (*it)->CalculateLayoutInputHorizontal();
    }
    for (ILayoutController* c : controllers_) c->SetLayoutHorizontal();
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        (*it)->CalculateLayoutInputVertical();
    }
    for (ILayoutController* c : controllers_) c->SetLayoutVertical();
}

void MarkLayoutForRebuild(RectTransform& /*rect*/) {
    ++g_pending;
}

void ForceRebuildLayoutImmediate(RectTransform& rect) {
    Plan plan;
    plan.Collect(rect);
    plan.Run();
}

int pendingCount() {
    return g_pending;
}

void ClearPending() {
    g_pending = 0;
}

}  // namespace LayoutRebuilder

}  // namespace kiln
