#pragma once
// Which UI roles a component plays, cached per class. The canvas walk, the
// layout pass and rect placement ask this of every component every frame;
// a dynamic_cast costs a walk of the class hierarchy with string compares,
// so each class is looked at once, and the role's place inside an object of
// that class (fixed for a given class) is kept as well.
#include <cstddef>
#include <cstdint>

namespace kiln {

class Component;
class RectTransform;
class Graphic;
class Canvas;
class CanvasGroup;
class IUiClipper;
class GraphicRaycaster;
class ILayoutElement;
class ILayoutController;
class ILayoutSelfController;
class ILayoutIgnorer;
class IUiMeshModifier;
class IRectDimensionsListener;

namespace UiKinds {

enum Role : int {
    kRectTransformRole,
    kGraphicRole,
    kCanvasRole,
    kCanvasGroupRole,
    kClipperRole,
    kRaycasterRole,
    kLayoutElementRole,
    kLayoutControllerRole,
    kLayoutSelfControllerRole,
    kLayoutIgnorerRole,
    kMeshModifierRole,
    kDimensionsListenerRole,
    kRoleCount
};

enum : std::uint32_t {
    kRectTransform = 1u << kRectTransformRole,
    kGraphic = 1u << kGraphicRole,
    kCanvas = 1u << kCanvasRole,
    kCanvasGroup = 1u << kCanvasGroupRole,
    kClipper = 1u << kClipperRole,
    kRaycaster = 1u << kRaycasterRole,
    kLayoutElement = 1u << kLayoutElementRole,
    kLayoutController = 1u << kLayoutControllerRole,
    kLayoutSelfController = 1u << kLayoutSelfControllerRole,
    kLayoutIgnorer = 1u << kLayoutIgnorerRole,
    kMeshModifier = 1u << kMeshModifierRole,
    kDimensionsListener = 1u << kDimensionsListenerRole,
};

struct Info {
    std::uint32_t kinds = 0;
    std::ptrdiff_t offset[kRoleCount] = {};  // from the Component to the role's base
};

// The roles of the component's class (main thread only).
const Info& InfoOf(const Component& component);
inline std::uint32_t Of(const Component& component) {
    return InfoOf(component).kinds;
}
inline bool Is(const Component& component, std::uint32_t kind) {
    return (Of(component) & kind) != 0;
}

template <typename T>
inline constexpr int kRoleOf = -1;
template <>
inline constexpr int kRoleOf<RectTransform> = kRectTransformRole;
template <>
inline constexpr int kRoleOf<Graphic> = kGraphicRole;
template <>
inline constexpr int kRoleOf<Canvas> = kCanvasRole;
template <>
inline constexpr int kRoleOf<CanvasGroup> = kCanvasGroupRole;
template <>
inline constexpr int kRoleOf<IUiClipper> = kClipperRole;
template <>
inline constexpr int kRoleOf<GraphicRaycaster> = kRaycasterRole;
template <>
inline constexpr int kRoleOf<ILayoutElement> = kLayoutElementRole;
template <>
inline constexpr int kRoleOf<ILayoutController> = kLayoutControllerRole;
template <>
inline constexpr int kRoleOf<ILayoutSelfController> = kLayoutSelfControllerRole;
template <>
inline constexpr int kRoleOf<ILayoutIgnorer> = kLayoutIgnorerRole;
template <>
inline constexpr int kRoleOf<IUiMeshModifier> = kMeshModifierRole;
template <>
inline constexpr int kRoleOf<IRectDimensionsListener> = kDimensionsListenerRole;

// The component as T, or null: dynamic_cast<T*> without its cost.
template <typename T>
T* As(Component* component) {
    static_assert(kRoleOf<T> >= 0, "not a UI role");
    if (!component) return nullptr;
    const Info& info = InfoOf(*component);
    if (!(info.kinds & (1u << kRoleOf<T>))) return nullptr;
    return static_cast<T*>(
        static_cast<void*>(reinterpret_cast<char*>(component) + info.offset[kRoleOf<T>]));
}
template <typename T>
const T* As(const Component* component) {
    return As<T>(const_cast<Component*>(component));
}

}  // namespace UiKinds

}  // namespace kiln
