/*
 * Derives a rect from its anchors, pivot, size delta and the parent's rect, and keeps the result
 * until one of these changes. Setters sync, change their fields and call Place(false), which moves
 * the transform to fit the anchored position. A move of the transform itself arrives through
 * Changed() and takes the opposite way, Place(true), which recomputes the anchored position from
 * where the transform now is. When the resulting rect differs, listeners are told first and the
 * child rects are synced after them, so a resize travels down the tree.
 */
#include "kiln/ui/rect_transform.h"

#include <algorithm>
#include <typeinfo>

#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/scene.h"
#include "kiln/render/camera.h"
#include "kiln/ui/canvas_kinds.h"

namespace kiln {

KILN_REGISTER_COMPONENT(RectTransform, Transform) {
    KILN_PROPERTY(anchorMin, anchorMin, SetAnchorMin);
    KILN_PROPERTY(anchorMax, anchorMax, SetAnchorMax);
    KILN_PROPERTY(pivot, pivot, SetPivot);
    KILN_PROPERTY(sizeDelta, sizeDelta, SetSizeDelta);
    // Last: it wins over a "position" read earlier.
    KILN_PROPERTY(anchoredPosition, anchoredPosition, SetAnchoredPosition);
}

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Get();
    GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
    Scene* scene = parentObject ? parentObject->scene() : &engine.scenes().activeScene();
    GameObject* o = GameObject::CreateUnconstructed(std::move(name), parentObject, scene);
    // The transform has to be a RectTransform before construction completes, so this order
    // matters.
    auto* rt = o->UseTransform<RectTransform>();
    engine.CompleteConstruction(o);
    return rt;
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = parent();
    if (!p) return nullptr;
    // The same transform of the same class as last time is the same answer;
    // comparing the class too keeps a reused address from fooling it.
    const std::type_info* type = &typeid(*p);
    if (p != castParent_ || type != castParentType_) {
        castParent_ = p;
        castParentType_ = type;
        // A null result is kept too, so a parent without a rect is not looked up again on each
        // call.
        castParentRect_ = UiKinds::As<RectTransform>(p);
    }
    return castParentRect_;
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = parentRectTransform();
    // Without a rect above it, a rect is laid out against an empty one at the origin: anchors add
    // nothing and the size delta is the whole size.
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Sync();
    return rect_;
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SyncWithParent() const {
    // Read before anything is placed, because placing can run listeners that change rects in turn.
    const std::uint64_t stamp = SyncStamp();
    const RectTransform* p = parentRectTransform();
    // rect() syncs the parent first, so the call climbs to the topmost rect and the ancestors are
    // current before this one is compared.
    const Rect pr = p ? p->rect() : Rect{};
    // Placement is a cache of the fields; bringing it up to date is not a change.
    if (!placed_ || p != placedParent_ || pr != placedParentRect_)
        const_cast<RectTransform*>(this)->Place(false);
    // A change meanwhile (this rect's own, or one its listeners made) has it
    // looked at again next time.
    syncedAt_ = SyncStamp() == stamp ? stamp : kNotSynced;
}

void RectTransform::Place(bool keepLocalPosition) {
    const RectTransform* p = parentRectTransform();
    const Rect pr = p ? p->rect() : Rect{};
    const Vec2 anchorSize{pr.width * (anchorMax_.x - anchorMin_.x),
                          pr.height * (anchorMax_.y - anchorMin_.y)};
    // With a parent 200 wide, anchors 0 to 1 and a size delta of -20 give 180. When both anchors
    // coincide the size delta is the size itself.
    const Vec2 size = anchorSize + sizeDelta_;
    // Relative to the pivot: a width of 180 with pivot 0.5 starts at x = -90.
    const Rect next{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    // The point between the anchors that the pivot picks, in the parent's space; anchoredPosition_
    // is measured from it. For a parent from -100 to 100 with anchors 0 to 1, pivot 0.5 gives 0
    // and pivot 0 gives -100.
    anchorReference_ = {
        pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
        pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
    placedParent_ = p;
    placedParentRect_ = pr;
    placed_ = true;

    const Vec3 local = localPosition();
    if (keepLocalPosition) {
        // The transform stays put and the anchored position follows: local x 30 with the reference
        // at -100 becomes 130.
        anchoredPosition_ = local.xy() - anchorReference_;
        placedLocal_ = local.xy();
    } else {
        const Vec2 want = anchorReference_ + anchoredPosition_;
        if (want.x != local.x || want.y != local.y) {
            // Keeps Changed() from taking this move for one from outside and recomputing the
            // anchored position.
            placing_ = true;
            SetLocalPosition({want.x, want.y, local.z});
            placing_ = false;
        }
        placedLocal_ = want;
    }
    // A plain move leaves the rect equal and tells nobody; a new pivot does change it, even at the
    // same size. The new rect and version are stored before the listeners run, so they read
    // current values.
    if (next != rect_) {
        rect_ = next;
        ++rectVersion_;
        ++s_rectChanges;
        NotifyDimensionsChanged();
    }
}

void RectTransform::Changed() {
    Transform::Changed();
    if (placing_) return;
    const Vec3 local = localPosition();
    // Rotation and scale leave the position alone; only a moved position
    // moves the anchored position (recomputing it would drift by rounding).
    if (placed_ && local.x == placedLocal_.x && local.y == placedLocal_.y &&
        parentRectTransform() == placedParent_) {
        return;
    }
    // Reached on a move from outside, on a change of parent even at the same local position, or
    // before the first placement.
    Place(true);
}

void RectTransform::NotifyDimensionsChanged() {
    // A listener that resizes this rect updates the stored rect but starts no nested round, which
    // could otherwise recurse without end.
    if (notifying_) return;
    notifying_ = true;
    GameObject& object = gameObject();
    // Listeners may change the object: collect first.
    std::vector<Handle<Component>> targets;
    for (const auto& c : object.components()) {
        if (c.get() == this || !c->IsActiveAndEnabled()) continue;
        if (UiKinds::Is(*c, UiKinds::kDimensionsListener)) targets.emplace_back(c.get());
    }
    // Listeners may destroy this object, so the handle is tested before members are touched again.
    Handle<Component> self(this);
    for (const Handle<Component>& h : targets) {
        // Resolved again for each target, since an earlier listener may have destroyed or disabled
        // it.
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) {
            UiKinds::As<IRectDimensionsListener>(c)->OnRectTransformDimensionsChange();
        }
    }
    if (!self) return;
    // Iterates over a copy so that listeners can add or remove entries. One removed during the
    // round is therefore still called in it, and one added waits for the next.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
        l.fn();
        if (!self) return;
    }
    // Cleared before the children sync, so a resize of this rect that they cause is announced
    // again.
    notifying_ = false;
    for (int i = 0; i < object.childCount(); ++i) {
        Transform& t = object.GetChild(i)->transform();
        if (UiKinds::Is(t, UiKinds::kRectTransform)) static_cast<RectTransform&>(t).Sync();
    }
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Sync();
    anchorMin_ = v;
    Place(false);
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Sync();
    anchorMax_ = v;
    Place(false);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Sets both anchors before placing once, so listeners see no halfway size.
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Place(false);
}

void RectTransform::SetPivot(Vec2 v) {
    Sync();
    // The anchored position stays, so the rect shifts around it: with coinciding anchors and a
    // width of 100, going from pivot 0.5 to 0 moves the left edge 50 to the right.
    pivot_ = v;
    Place(false);
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    anchoredPosition_ = v;
    Place(false);
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    sizeDelta_ = v;
    Place(false);
}

// offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = offsetMin + sizeDelta.
Vec2 RectTransform::offsetMin() const {
    Sync();
    return anchoredPosition_ - Vec2::Scale(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
    Sync();
    return anchoredPosition_ + Vec2::Scale(sizeDelta_, Vec2{1.0f - pivot_.x, 1.0f - pivot_.y});
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // The opposite corner stays where it is. With anchored position 10, size delta 100 and pivot
    // 0.5 the offsets are -40 and 60; setting the minimum to 0 gives size delta 60 and position
    // 30, and the maximum is still 60. offsetMin() also does the sync.
    const Vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vec2::Scale(offset, Vec2{1.0f - pivot_.x, 1.0f - pivot_.y});
    Place(false);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    // The pivot's share of the growth keeps the minimum offset fixed: growing by 20 at pivot 0.5
    // moves the position by 10.
    anchoredPosition_ += Vec2::Scale(offset, pivot_);
    Place(false);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    const Rect pr = parentRect();
    if (axis == Axis::Horizontal) {
        // The anchors already contribute their span, so the delta is what remains: anchors 0.25 to
        // 0.75 of a 200 wide parent span 100, and a size of 150 needs 50.
        sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    }
    Place(false);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    // Right and Top count from the far side of the parent.
    const bool far = edge == Edge::Right || edge == Edge::Top;
    const float anchor = far ? 1.0f : 0.0f;
    if (horizontal) {
        anchorMin_.x = anchorMax_.x = anchor;
        sizeDelta_.x = size;
        // The position is that of the pivot, measured from the chosen edge. For size 100, inset 10
        // and pivot 0.5 it is 60 from the left, or -60 from the right, which leaves the right edge
        // at -10.
        anchoredPosition_.x = far ? -inset - size * (1.0f - pivot_.x) : inset + size * pivot_.x;
    } else {
        anchorMin_.y = anchorMax_.y = anchor;
        sizeDelta_.y = size;
        anchoredPosition_.y = far ? -inset - size * (1.0f - pivot_.y) : inset + size * pivot_.y;
    }
    Place(false);
}

void RectTransform::GetLocalCorners(Vec3 (&corners)[4]) const {
    const Rect r = rect();
    // Corners run clockwise from the bottom left, with y upwards.
    corners[0] = {r.xMin(), r.yMin(), 0.0f};
    corners[1] = {r.xMin(), r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
    GetLocalCorners(corners);  // syncs this rect and its ancestors
    const Affine2D m = LocalToWorld();
    for (Vec3& c : corners) c = m.TransformPoint(c);
}

int RectTransform::AddDimensionsChangedListener(std::function<void()> listener) {
    const int id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void RectTransform::RemoveDimensionsChangedListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// RectTransformUtility ------------------------------------------------------------

RectTransform& RequiredRectTransform(const Component& component, const char* role,
                                     StructureKept<RectTransform*>& kept) {
    // A kept null does not count as an answer, so the lookup below runs again and throws if there
    // is still no rect.
    if (kept.fresh() && kept.value()) return *kept.value();
    auto* rt = UiKinds::As<RectTransform>(&component.transform());
    if (!rt) {
        throw std::logic_error("the " + std::string(role) + " on '" +
                               component.gameObject().Path() +
                               "' needs a RectTransform (UseTransform before adding components)");
    }
    return *kept.Keep(rt);
}

namespace RectTransformUtility {

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world) {
    // Without a camera, world units are taken as screen pixels.
    return camera ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                        const Camera* camera, Vec3& worldPoint) {
    const Vec3 w = camera ? camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f})
                          : Vec3{screenPoint.x, screenPoint.y, 0.0f};
    // position() may lag behind a resized ancestor until this rect is synced; the point then takes
    // the rect's own depth.
    rect.Sync();
    worldPoint = {w.x, w.y, rect.position().z};
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                        const Camera* camera, Vec2& localPoint) {
    Vec3 world;
    ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world);
    const Affine2D m = rect.LocalToWorld();
    // A transform flattened by a zero scale has no inverse; localPoint is left unwritten.
    if (m.a * m.d - m.b * m.c == 0.0f) return false;
    localPoint = m.Inverse().TransformPoint(world).xy();
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                  const Camera* camera) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    const Rect r = rect.rect();
    // Edges count as inside on all four sides, so a point on the border shared by two adjacent
    // rects is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace RectTransformUtility

}  // namespace kiln
