#pragma once
// The event system: one pointer (the mouse, which is the single touch),
// raycast against every canvas, and pointer events sent to the components
// that implement the handler interfaces below. It runs in the engine's
// PointerEvents phase, before the Ticks of the frame, so a Tick sees the
// effects of this frame's presses.
//
// Delivery, per frame, from the input's edges:
//  - press: the topmost hit becomes pointerCurrentRaycast; enter/exit are
//    brought up to date; the nearest object at or above the hit with an
//    IPointerDownHandler gets OnPointerDown and becomes pointerPress (or,
//    without one, the nearest IPointerClickHandler becomes pointerPress with
//    no down event); the nearest IDragHandler becomes pointerDrag and gets
//    OnInitializePotentialDrag. The selection is cleared unless the pressed
//    object's ISelectHandler holder is the selected one.
//  - move while held: the first time the pointer is pixelDragThreshold
//    screen pixels (a fixed 10 by default, not scaled by dpi) away from the
//    press position, pointerDrag gets OnBeginDrag; when the press and drag
//    objects differ, the press object then gets OnPointerUp and loses the
//    press, so a drag on a list is never a tap on a row. Then every frame
//    that the pointer moves the drag object gets OnDrag with the delta.
//  - release: pointerPress gets OnPointerUp wherever the pointer is; it gets
//    OnPointerClick too when the nearest IPointerClickHandler at or above
//    the hit under the pointer is that same object; else, while dragging,
//    the nearest IDropHandler under the pointer gets OnDrop. Then
//    pointerDrag gets OnEndDrag (pointer up comes before end drag), and
//    every object the pointer was over gets OnPointerExit.
//  - enter and exit follow the pointer while it is held (touch semantics:
//    nothing is hovered while the pointer is up). Every object from the hit
//    up to the root gets enter; moving to another hit exits the objects that
//    are no longer above it (deepest first) and enters the new ones.
// A press and a release in the same frame are a tap: down, then up and
// click. When the input says both and the pointer is still held, the
// release belongs to the earlier press and the new press follows.
//
// Handlers are called on active and enabled components only; objects are
// held by handle, so a handler may destroy anything.
#include <memory>
#include <vector>

#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"

namespace kiln {

class Engine;
class Graphic;
class Canvas;

struct RaycastResult {
    Handle<GameObject> gameObject;  // the graphic's object
    Graphic* graphic = nullptr;     // valid until objects change
    Canvas* canvas = nullptr;       // the canvas that draws it
    int sortingOrder = 0;
    int depth = 0;  // place in drawing order within its sorting order
    Vec2 screenPosition;
    Vec3 worldPosition;  // the point in the canvas's world space
    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    Vec2 position;       // screen pixels, y up
    Vec2 delta;          // since the previous event frame
    Vec2 pressPosition;  // where the current press began
    int button = 0;      // always 0 (the one pointer)
    int clickCount = 0;  // consecutive clicks within 0.3 s (unscaled)
    float clickTime = 0.0f;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;        // an IInitializePotentialDragHandler may clear it
    Handle<GameObject> pointerEnter;     // the deepest object the pointer is over
    Handle<GameObject> pointerPress;     // the object that took the press
    Handle<GameObject> rawPointerPress;  // the object hit at the press
    Handle<GameObject> lastPress;        // the previous press, after release
    Handle<GameObject> pointerDrag;      // the object that takes drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Handle<GameObject>> hovered;  // every object entered, deepest first
    // Marked by a handler that consumed the event, for the handlers after it.
    bool used = false;
    void Use() { used = true; }
    // The wheel's turn this frame (Input::mouseScrollDelta), for scroll events.
    Vec2 scrollDelta;
    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& data) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& data) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(PointerEventData& data) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(PointerEventData& data) = 0;
};

// Sending events from code: to one object's handlers, or up the hierarchy.
namespace ExecuteEvents {

// Calls `call(handler, data)` on every active and enabled component of the
// object that implements H, in component order. True when there was one.
template <typename H, typename F>
bool Execute(GameObject* target, PointerEventData& data, F&& call);
// The nearest object at or above `start` with an active and enabled H, or null.
template <typename H>
GameObject* GetEventHandler(GameObject* start);
template <typename H>
bool CanHandle(const GameObject& object);
// Execute on the nearest object at or above `start` that handles H; that
// object, or null when there was none or the handler destroyed it.
template <typename H, typename F>
GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data, F&& call);

// The built-in events by name.
bool PointerDown(GameObject* target, PointerEventData& data);
bool PointerUp(GameObject* target, PointerEventData& data);
bool PointerClick(GameObject* target, PointerEventData& data);
bool PointerEnter(GameObject* target, PointerEventData& data);
bool PointerExit(GameObject* target, PointerEventData& data);
bool InitializePotentialDrag(GameObject* target, PointerEventData& data);
bool BeginDrag(GameObject* target, PointerEventData& data);
bool Drag(GameObject* target, PointerEventData& data);
bool EndDrag(GameObject* target, PointerEventData& data);
bool Drop(GameObject* target, PointerEventData& data);
bool Scroll(GameObject* target, PointerEventData& data);

}  // namespace ExecuteEvents

class EventSystem {
public:
    // The event system of the running engine, made (with the UI's frame
    // hooks) on first use; null when no engine runs.
    static EventSystem* current();

    explicit EventSystem(Engine& engine);

    // Screen pixels the pointer must travel from the press for a drag.
    int pixelDragThreshold = 10;
    // Off: no pointer events are delivered (raycasts from code still work).
    bool sendPointerEvents = true;

    // Every graphic under the screen point, top first: higher sorting order
    // first, then later in drawing order first.
    void RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(Vec2 screenPosition) const;
    // Whether a graphic takes the pointer where it is now.
    bool IsPointerOverGameObject() const;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the old one (IDeselectHandler) and selects the new one.
    void SetSelectedGameObject(GameObject* object);

    // The current pointer state (also while no press is going on).
    const PointerEventData& pointer() const { return pointer_; }

    // The back key (Escape) went down this frame.
    static bool BackKeyDown();
    // The display size in pixels, read at the start of this frame's pointer
    // events, and whether it differs from the previous frame's.
    Vec2 screenSize() const { return screenSize_; }
    bool screenSizeChanged() const { return screenSizeChanged_; }

    // One frame of pointer events from Input; the PointerEvents phase calls it.
    void Process();
    // Forgets the pointer state without sending events (a new scene, say).
    void Reset();

private:
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void Wheel(Vec2 position, Vec2 notches);
    void UpdateRaycast(Vec2 position);
    void HandleEnterExit(GameObject* target);
    void ExitAll();

    Engine* engine_;
    PointerEventData pointer_;
    bool held_ = false;
    Vec2 lastPosition_;
    bool hasLastPosition_ = false;
    Handle<GameObject> selected_;
    Vec2 screenSize_;
    bool screenSizeChanged_ = false;
    mutable std::vector<RaycastResult> scratch_;
};

// Template definitions ----------------------------------------------------------

namespace ExecuteEvents {

template <typename H>
bool CanHandle(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const auto& c : object.components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (dynamic_cast<H*>(c.get())) return true;
    }
    return false;
}

template <typename H, typename F>
bool Execute(GameObject* target, PointerEventData& data, F&& call) {
    if (!target || !target->activeInHierarchy()) return false;
    Handle<GameObject> keep(target);
    // A handler may add or remove components: take the list first.
    std::vector<Handle<Component>> handlers;
    for (const auto& c : target->components()) {
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    }
    bool any = false;
    for (const Handle<Component>& h : handlers) {
        Component* c = h.Get();
        if (!c || !keep || !c->IsActiveAndEnabled()) continue;
        call(*dynamic_cast<H*>(c), data);
        any = true;
    }
    return any;
}

template <typename H>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent()) {
        if (CanHandle<H>(*o)) return o;
    }
    return nullptr;
}

template <typename H, typename F>
GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data, F&& call) {
    GameObject* target = GetEventHandler<H>(start);
    if (!target) return nullptr;
    Handle<GameObject> keep(target);
    Execute<H>(target, data, std::forward<F>(call));
    return keep.Get();
}

}  // namespace ExecuteEvents

}  // namespace kiln
