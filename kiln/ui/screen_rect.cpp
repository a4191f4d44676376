/*
 * Finds a live object by its slash-separated path and works out which screen pixels a UI element
 * covers. The search goes through the scenes and descends one path step per level, with ParseStep
 * splitting off an optional sibling index. The rectangle comes from the element's local rect,
 * taken to world space and, under a world-space canvas, on through the main camera.
 */
#include "kiln/ui/screen_rect.h"

#include <charconv>
#include <system_error>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/render/camera.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_kinds.h"
#include "kiln/ui/rect_transform.h"

namespace kiln {

namespace {

// One step of a path: a name, and which of the siblings of that name when
// it ends in "[n]" (from 0, counting inactive ones too).
struct PathStep {
    std::string_view name;
    int index = -1;  // any active one
};

// "Slot[2]" gives the name "Slot" and index 2. Brackets that do not hold a plain number from 0 up,
// as in "Slot[]", "Slot[2x]" or "Slot[-1]", stay part of the name.
PathStep ParseStep(std::string_view step) {
    const auto open = step.rfind('[');
    if (open == std::string_view::npos || step.back() != ']' || open + 2 >= step.size()) {
        return {step};
    }
    int index = 0;
    const char* first = step.data() + open + 1;
    const char* last = step.data() + step.size() - 1;
    const auto [end, error] = std::from_chars(first, last, index);
    if (error != std::errc() || end != last || index < 0) return {step};
    return {step.substr(0, open), index};
}

// The first active object below the objects of `level` along the steps of
// `path`.
GameObject* FindActiveAlong(const std::vector<GameObject*>& level, std::string_view path) {
    const auto slash = path.find('/');
    const PathStep step = ParseStep(path.substr(0, slash));
    int seen = 0;
    for (GameObject* o : level) {
        if (o->name() != step.name) continue;
        // The count moves only for indexed steps, and before the activity test, so inactive
        // siblings take up a number.
        const bool chosen = step.index < 0 || seen++ == step.index;
        if (!chosen || !o->activeInHierarchy()) {
            // The sibling asked for has been reached and is inactive; later ones must not stand in
            // for it.
            if (step.index >= 0 && seen > step.index) return nullptr;
            continue;
        }
        if (slash == std::string_view::npos) return o;
        std::vector<GameObject*> children;
        children.reserve(static_cast<std::size_t>(o->childCount()));
        for (int i = 0; i < o->childCount(); ++i) children.push_back(o->GetChild(i));
        // Without an index a failed branch is not the end: the next active sibling of the same
        // name is tried. With "A/B" and two objects A, the B may sit under the second.
        if (GameObject* hit = FindActiveAlong(children, path.substr(slash + 1))) return hit;
        if (step.index >= 0) return nullptr;
    }
    return nullptr;
}

}  // namespace

GameObject* FindActiveObjectByPath(std::string_view path) {
    Engine* engine = Engine::Current();
    if (engine == nullptr || path.empty()) return nullptr;
    // Sibling numbers of the first step start again in each scene, as the roots are searched scene
    // by scene.
    for (Scene* scene : engine->scenes().AllScenes()) {
        std::vector<GameObject*> roots;
        roots.reserve(static_cast<std::size_t>(scene->rootCount()));
        for (int i = 0; i < scene->rootCount(); ++i) roots.push_back(scene->GetRoot(i));
        if (GameObject* hit = FindActiveAlong(roots, path)) return hit;
    }
    return nullptr;
}

std::optional<Rect> ScreenRectOf(const GameObject& object) {
    // The kind test also guards the static_cast below, which is valid only for a rect transform.
    if (!object.activeInHierarchy() || !UiKinds::Is(object.transform(), UiKinds::kRectTransform)) {
        return std::nullopt;
    }
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    const Canvas* root = canvas != nullptr ? canvas->rootCanvas() : nullptr;
    if (root == nullptr || !root->IsActiveAndEnabled()) return std::nullopt;
    const auto& rt = static_cast<const RectTransform&>(object.transform());
    Affine2D toScreen = rt.LocalToWorld();
    if (root->renderMode == CanvasRenderMode::WorldSpace) {
        const Camera* camera = Camera::main();
        if (camera == nullptr) return std::nullopt;
        // The right-hand matrix applies first: local to world, then world to screen.
        toScreen = camera->WorldToScreenMatrix() * toScreen;
    }
    return TransformRect(toScreen, rt.rect());
}

}  // namespace kiln
