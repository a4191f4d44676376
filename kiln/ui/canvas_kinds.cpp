#include "kiln/ui/canvas_kinds.h"

#include <typeinfo>
#include <unordered_map>

#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/graphic.h"
#include "kiln/ui/layout_element.h"

namespace kiln::UiKinds {

namespace {

template <typename T>
void Look(Component& c, Info& info) {
    if (T* t = dynamic_cast<T*>(&c)) {
        info.kinds |= 1u << kRoleOf<T>;
        info.offset[kRoleOf<T>] = reinterpret_cast<char*>(t) - reinterpret_cast<char*>(&c);
    }
}

Info Classify(Component& c) {
    Info info;
    Look<RectTransform>(c, info);
    Look<Graphic>(c, info);
    Look<Canvas>(c, info);
    Look<CanvasGroup>(c, info);
    Look<IUiClipper>(c, info);
    Look<GraphicRaycaster>(c, info);
    Look<ILayoutElement>(c, info);
    Look<ILayoutController>(c, info);
    Look<ILayoutSelfController>(c, info);
    Look<ILayoutIgnorer>(c, info);
    Look<IUiMeshModifier>(c, info);
    Look<IRectDimensionsListener>(c, info);
    return info;
}

}  // namespace

const Info& InfoOf(const Component& component) {
    // One type_info object per class: its address is the key. A small
    // direct-mapped table in front of the map answers the few classes a
    // screen uses without hashing.
    struct Slot {
        const std::type_info* type = nullptr;
        const Info* info = nullptr;
    };
    static Slot recent[64];
    static std::unordered_map<const std::type_info*, Info> known;  // nodes never move
    const std::type_info* type = &typeid(component);
    Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63u];
    if (slot.type == type) return *slot.info;
    auto it = known.find(type);
    if (it == known.end())
        it = known.emplace(type, Classify(const_cast<Component&>(component))).first;
    slot = {type, &it->second};
    return it->second;
}

}  // namespace kiln::UiKinds
