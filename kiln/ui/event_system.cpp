/*
 * Turns the mouse state of a frame into pointer events on UI objects. Process picks Press, Move or
 * Release from the button's edges, and each of them raycasts first and then calls handlers on the
 * object hit or on its parents. All three work on one shared record, pointer_, which carries the
 * pressed, dragged and hovered objects from frame to frame while held_ says whether a press is
 * running. Objects are kept there as handles and tested again before use, because a handler may
 * destroy them. Selection is stored apart from the press and outlives it.
 */
#include "kiln/ui/event_system.h"

#include <algorithm>

#include "kiln/core/engine.h"
#include "kiln/input/input.h"
#include "kiln/render/screen.h"
#include "kiln/ui/canvas.h"

namespace kiln {

namespace {
// Presses of the same object closer together than this count as one
// multi-click (clickCount).
constexpr float kMultiClickSeconds = 0.3f;
}  // namespace

namespace ExecuteEvents {

// Each wrapper in this namespace ties one handler interface to its method and offers the event to
// the given object alone. Where a parent may answer for the object hit, the class below calls
// ExecuteHierarchy instead.
bool PointerDown(GameObject* t, PointerEventData& d) {
    return Execute<IPointerDownHandler>(
        t, d, [](IPointerDownHandler& h, PointerEventData& e) { h.OnPointerDown(e); });
}
bool PointerUp(GameObject* t, PointerEventData& d) {
    return Execute<IPointerUpHandler>(
        t, d, [](IPointerUpHandler& h, PointerEventData& e) { h.OnPointerUp(e); });
}
bool PointerClick(GameObject* t, PointerEventData& d) {
    return Execute<IPointerClickHandler>(
        t, d, [](IPointerClickHandler& h, PointerEventData& e) { h.OnPointerClick(e); });
}
bool PointerEnter(GameObject* t, PointerEventData& d) {
    return Execute<IPointerEnterHandler>(
        t, d, [](IPointerEnterHandler& h, PointerEventData& e) { h.OnPointerEnter(e); });
}
bool PointerExit(GameObject* t, PointerEventData& d) {
    return Execute<IPointerExitHandler>(
        t, d, [](IPointerExitHandler& h, PointerEventData& e) { h.OnPointerExit(e); });
}
bool InitializePotentialDrag(GameObject* t, PointerEventData& d) {
    return Execute<IInitializePotentialDragHandler>(
        t, d, [](IInitializePotentialDragHandler& h, PointerEventData& e) {
            h.OnInitializePotentialDrag(e);
        });
}
bool BeginDrag(GameObject* t, PointerEventData& d) {
    return Execute<IBeginDragHandler>(
        t, d, [](IBeginDragHandler& h, PointerEventData& e) { h.OnBeginDrag(e); });
}
bool Drag(GameObject* t, PointerEventData& d) {
    return Execute<IDragHandler>(t, d, [](IDragHandler& h, PointerEventData& e) { h.OnDrag(e); });
}
bool EndDrag(GameObject* t, PointerEventData& d) {
    return Execute<IEndDragHandler>(
        t, d, [](IEndDragHandler& h, PointerEventData& e) { h.OnEndDrag(e); });
}
bool Drop(GameObject* t, PointerEventData& d) {
    return Execute<IDropHandler>(t, d, [](IDropHandler& h, PointerEventData& e) { h.OnDrop(e); });
}

bool Scroll(GameObject* t, PointerEventData& d) {
    return Execute<IScrollHandler>(t, d,
                                   [](IScrollHandler& h, PointerEventData& e) { h.OnScroll(e); });
}

}  // namespace ExecuteEvents

EventSystem* EventSystem::current() {
    Engine* engine = Engine::Current();
    // UiSystem::For takes a reference, so having no engine has to be answered here, with null.
    if (!engine) return nullptr;
    return &UiSystem::For(*engine).eventSystem();
}

EventSystem::EventSystem(Engine& engine) : engine_(&engine) {}

bool EventSystem::BackKeyDown() {
    return Input::Get().GetKeyDown(Key::Back);
}

void EventSystem::RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) const {
    // Cleared before the lookup, so a reused buffer holds no old hits even when there is no UI
    // system.
    results.clear();
    if (UiSystem* ui = UiSystem::current()) ui->Raycast(screenPosition, results);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPosition) const {
    std::vector<RaycastResult> results;
    RaycastAll(screenPosition, results);
    return results;
}

bool EventSystem::IsPointerOverGameObject() const {
    // Shares scratch_ with UpdateRaycast. A handler may call this in the middle of a press,
    // because UpdateRaycast has by then copied the hit it needs.
    RaycastAll(Input::Get().mousePosition(), scratch_);
    return !scratch_.empty();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // Selecting the current selection again sends nothing, which also ends the recursion if a
    // select handler selects its own object.
    if (selected_.Get() == object) return;
    Handle<GameObject> old = selected_;
    // Changed before any handler runs, so a deselect handler already sees the new selection and
    // can replace it.
    selected_ = object;
    // Handlers get a copy, so whatever they write to it does not leak into a press in progress.
    PointerEventData data = pointer_;
    if (old) {
        ExecuteEvents::Execute<IDeselectHandler>(
            old.Get(), data, [](IDeselectHandler& h, PointerEventData& e) { h.OnDeselect(e); });
    }
    // A deselect handler may have selected something else meanwhile.
    if (object && selected_.Get() == object) {
        ExecuteEvents::Execute<ISelectHandler>(
            object, data, [](ISelectHandler& h, PointerEventData& e) { h.OnSelect(e); });
    }
}

// Forgets the press, drag and hover without telling the objects concerned. The selection and the
// known screen size stay.
void EventSystem::Reset() {
    pointer_ = {};
    held_ = false;
    hasLastPosition_ = false;
}

void EventSystem::Process() {
    const Vec2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // On the first call screenSize_ still has its default value, and learning the size for the
    // first time does not count as a change.
    screenSizeChanged_ = screenSize_ != Vec2{} && size != screenSize_;
    screenSize_ = size;

    const Input& input = Input::Get();
    if (!sendPointerEvents) {
        // Whatever was going on ends silently; the next press starts afresh.
        if (held_) Reset();
        return;
    }
    const Vec2 pos = input.mousePosition();
    const bool down = input.GetMouseButtonDown();
    const bool up = input.GetMouseButtonUp();
    const bool holding = input.GetMouseButton();
    // Both edges fell within one frame, and the button's present state tells their order. If it is
    // up now, this was a whole tap: press, then release. If it is still down, the old press ended
    // and a new one began, so the new one stays held.
    if (down && up) {
        if (held_) Release(pos);
        Press(pos);
        if (!holding) Release(pos);
    } else if (down) {
        // A new press while one is still held means its release was not seen. The old one is
        // finished first, so its objects get their up and exit events.
        if (held_) Release(pos);
        Press(pos);
    } else if (up || (held_ && !holding)) {
        if (held_) Release(pos);
    } else if (held_) {
        Move(pos);
    }
    // Between presses the position is recorded but nothing is hovered: enter events are sent from
    // Press and Move alone.
    if (!held_) {
        lastPosition_ = pos;
        hasLastPosition_ = true;
    }
    if (const Vec2 wheel = input.mouseScrollDelta(); wheel != Vec2{}) Wheel(pos, wheel);
}

void EventSystem::Wheel(Vec2 position, Vec2 notches) {
    // The wheel turns whatever lies under the pointer, pressed or not: the
    // nearest scroll handler at or above the topmost graphic there.
    UpdateRaycast(position);
    GameObject* hit = pointer_.pointerCurrentRaycast.gameObject.Get();
    if (hit == nullptr) return;
    // A copy, so the scroll amount and the used flag do not touch the record of a press that may
    // be under way.
    PointerEventData data = pointer_;
    data.position = position;
    data.scrollDelta = notches;
    data.used = false;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(
        hit, data, [](IScrollHandler& h, PointerEventData& e) { h.OnScroll(e); });
}

void EventSystem::UpdateRaycast(Vec2 position) {
    RaycastAll(position, scratch_);
    // Takes the first result as the topmost one. No hit gives an empty result, so the previous
    // object does not linger.
    pointer_.pointerCurrentRaycast = scratch_.empty() ? RaycastResult{} : scratch_.front();
}

void EventSystem::Press(Vec2 position) {
    PointerEventData& p = pointer_;
    p.position = position;
    p.delta = {};
    p.pressPosition = position;
    p.eligibleForClick = true;
    p.dragging = false;
    p.useDragThreshold = true;
    p.used = false;
    lastPosition_ = position;
    hasLastPosition_ = true;
    held_ = true;

    UpdateRaycast(position);
    // Keeps the hit at the moment of pressing, since the current raycast is replaced on every
    // later move.
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    const Handle<GameObject> hit = p.pointerCurrentRaycast.gameObject;
    HandleEnterExit(hit.Get());

    // Pressing elsewhere than the selection clears it.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit.Get()) != selected_.Get()) {
        SetSelectedGameObject(nullptr);
    }

    Handle<GameObject> press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit.Get(), p, [](IPointerDownHandler& h, PointerEventData& e) { h.OnPointerDown(e); });
    // An object that takes clicks but has no down handler still becomes the pressed object, or
    // Release could never click it.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());

    const float now = engine_->time().unscaledTime;
    // Measured from press to press, with lastPress left by the previous Release. Presses on one
    // object at 1.0, 1.2 and 1.4 seconds count 1, 2 and 3; one at 1.8 starts again at 1.
    if (press && press == p.lastPress && now - p.clickTime < kMultiClickSeconds) {
        ++p.clickCount;
    } else {
        p.clickCount = 1;
    }
    p.clickTime = now;
    p.pointerPress = press;
    p.rawPointerPress = hit;

    // Looked up separately from the press, so a button inside a draggable list can be pressed
    // while the list stands ready to be dragged.
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit.Get());
    // Sent before any movement. The handler can clear useDragThreshold here, and that holds for
    // this press alone because Press sets it again.
    if (p.pointerDrag) ExecuteEvents::InitializePotentialDrag(p.pointerDrag.Get(), p);
}

void EventSystem::Move(Vec2 position) {
    PointerEventData& p = pointer_;
    p.delta = hasLastPosition_ ? position - lastPosition_ : Vec2{};
    p.position = position;
    lastPosition_ = position;
    hasLastPosition_ = true;

    // Things move under a still pointer too: hit and hover every frame.
    UpdateRaycast(position);
    HandleEnterExit(p.pointerCurrentRaycast.gameObject.Get());

    if (!p.IsPointerMoving() || !p.pointerDrag) return;
    if (!p.dragging) {
        const Vec2 travel = position - p.pressPosition;
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, a travel of (6, 7) gives 85
        // and waits, while (6, 8) gives exactly 100 and starts the drag.
        if (p.useDragThreshold && travel.x * travel.x + travel.y * travel.y < threshold * threshold)
            return;
        ExecuteEvents::BeginDrag(p.pointerDrag.Get(), p);
        p.dragging = true;
        // A drag is not a tap: the pressed object lets go when another takes the drag.
        if (p.pointerPress && p.pointerPress != p.pointerDrag) {
            ExecuteEvents::PointerUp(p.pointerPress.Get(), p);
            p.eligibleForClick = false;
            p.pointerPress = nullptr;
            p.rawPointerPress = nullptr;
        }
    }
    // Tested again because the begin handler may have destroyed the object. The frame that starts
    // a drag also sends its first Drag.
    if (p.dragging && p.pointerDrag) ExecuteEvents::Drag(p.pointerDrag.Get(), p);
}

void EventSystem::Release(Vec2 position) {
    PointerEventData& p = pointer_;
    // Movement in the release frame goes through Move first, so a quick flick can still begin a
    // drag and hover is brought up to date.
    if (hasLastPosition_ && position != lastPosition_) {
        Move(position);
    } else {
        p.delta = {};
        p.position = position;
        UpdateRaycast(position);
    }
    held_ = false;
    const Handle<GameObject> hit = p.pointerCurrentRaycast.gameObject;
    // Read after Move, which may have taken the press away in favour of a drag.
    const Handle<GameObject> press = p.pointerPress;

    if (press) ExecuteEvents::PointerUp(press.Get(), p);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
    // A click needs the release to lie over something whose nearest click handler is the pressed
    // object itself. If a child took the press and its parent handles clicks, the two differ and
    // no click is sent.
    if (press && press.Get() == clickHandler && p.eligibleForClick) {
        ExecuteEvents::PointerClick(press.Get(), p);
    } else if (p.pointerDrag && p.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(
            hit.Get(), p, [](IDropHandler& h, PointerEventData& e) { h.OnDrop(e); });
    }
    p.eligibleForClick = false;
    // Remembered even when no click came of it, because the next Press compares against it for its
    // click count.
    p.lastPress = press;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;

    // Comes after the drop, so a drop handler still finds pointerDrag and dragging set.
    if (p.pointerDrag && p.dragging) ExecuteEvents::EndDrag(p.pointerDrag.Get(), p);
    p.dragging = false;
    p.pointerDrag = nullptr;

    // A touch hovers nothing once it lifts.
    ExitAll();
}

void EventSystem::HandleEnterExit(GameObject* target) {
    PointerEventData& p = pointer_;
    if (target && p.pointerEnter.Get() == target) {
        // The same target normally means nothing to do, but if an object in the hovered chain has
        // died, the chain is built again.
        const bool allAlive =
            std::all_of(p.hovered.begin(), p.hovered.end(),
                        [](const Handle<GameObject>& h) { return static_cast<bool>(h); });
        if (allAlive) return;
    }
    if (!target) {
        ExitAll();
        return;
    }
    // The target and all its parents count as hovered. Moving from one button to its sibling in a
    // panel exits the first and enters the second, while the panel, being in both chains, hears
    // nothing.
    std::vector<Handle<GameObject>> chain;
    for (GameObject* o = target; o; o = o->parent()) chain.emplace_back(o);
    auto inChain = [&](const Handle<GameObject>& h) {
        return std::find(chain.begin(), chain.end(), h) != chain.end();
    };
    const std::vector<Handle<GameObject>> old = p.hovered;
    auto wasHovered = [&](const Handle<GameObject>& h) {
        return std::find(old.begin(), old.end(), h) != old.end();
    };
    // The record is updated before any handler is called, and the loops run over local copies, so
    // a handler that changes the hover state cannot disturb them. Exits go out before enters, each
    // from the innermost object outwards.
    p.hovered = chain;
    p.pointerEnter = target;
    for (const Handle<GameObject>& h : old) {
        if (h && !inChain(h)) ExecuteEvents::PointerExit(h.Get(), p);
    }
    for (const Handle<GameObject>& h : chain) {
        if (h && !wasHovered(h)) ExecuteEvents::PointerEnter(h.Get(), p);
    }
}

void EventSystem::ExitAll() {
    PointerEventData& p = pointer_;
    // The list is taken out and the record emptied before the exits are sent, so handlers find
    // nothing hovered and a nested call has nothing left to repeat.
    const std::vector<Handle<GameObject>> old = std::move(p.hovered);
    p.hovered.clear();
    p.pointerEnter = nullptr;
    for (const Handle<GameObject>& h : old) {
        if (h) ExecuteEvents::PointerExit(h.Get(), p);
    }
}

}  // namespace kiln
