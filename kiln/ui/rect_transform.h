#pragma once
// The transform of UI elements: a rectangle placed relative to the rectangle
// of its parent by anchors, a pivot, an anchored position and a size delta.
//
//   anchorMin, anchorMax  corners of the anchor box, normalised in the parent's
//                         rect ((0,0) bottom-left, (1,1) top-right)
//   pivot                 the point the rect turns and scales about, normalised
//                         in its own rect; it sits at the local origin
//   anchoredPosition      the pivot's offset from the anchor reference point
//                         (the point of the anchor box at the pivot's place)
//   sizeDelta             the rect's size minus the anchor box's size
//   offsetMin, offsetMax  the rect's lower-left and upper-right corners
//                         relative to the anchor box's corners
//
// The rect is in local units around the pivot: rect().min() is
// -pivot * size. A parent that is not a rect transform counts as an empty
// rect at its origin, so anchors do nothing there and sizeDelta is the size.
//
// Placement is kept in step with the parent both eagerly (changing a rect
// updates the children at once) and lazily (every read of the rect first
// checks the parent's rect, which catches a new parent). The inherited local
// position follows: it is the anchor reference point plus the anchored
// position. Writing the local position (code, animations, SetParent keeping
// the world position) moves the anchored position instead.
//
// When the rect's size or pivot changes, every component of the object that
// implements IRectDimensionsListener hears it, then the listeners added in
// code, then the children are placed again.
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "kiln/core/game_object.h"
#include "kiln/core/math.h"
#include "kiln/core/transform.h"
#include "kiln/data/type_registry.h"

namespace kiln {

class Camera;

// Implemented by components that react to their object's rect changing size.
class IRectDimensionsListener {
public:
    virtual ~IRectDimensionsListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

class RectTransform : public Transform {
    KILN_COMPONENT(RectTransform);

public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    // A new live object with a rect transform, under `parent` or as a root of
    // the active scene: the transform is swapped before the object is
    // constructed, so no component ever saw the plain one.
    static RectTransform* Create(std::string name, Transform* parent = nullptr);

    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v);
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v);
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 v);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v);
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 v);
    // Both anchors at once (one placement instead of two).
    void SetAnchors(Vec2 min, Vec2 max);

    // In local units around the pivot.
    Rect rect() const;
    // The parent's rect, or an empty one when the parent is not a rect transform.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Sets the rect's size along an axis, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rect to one edge of the parent and places it `inset` from
    // that edge with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners counter-clockwise from the bottom-left in local units, and in
    // world space (bottom-left, top-left, top-right, bottom-right).
    void GetLocalCorners(Vec3 (&corners)[4]) const;
    void GetWorldCorners(Vec3 (&corners)[4]) const;

    // Listeners added in code; the id removes one. Called after the
    // components of the object (IRectDimensionsListener).
    int AddDimensionsChangedListener(std::function<void()> listener);
    void RemoveDimensionsChangedListener(int id);

    // Bumped whenever the rect (size or pivot) changes.
    unsigned rectVersion() const { return rectVersion_; }

    // Brings this rect and its ancestors up to date with their parents. Reads
    // of the rect do it on their own; the canvas does it for every element
    // once per frame. Nothing is looked at again until some rect changes or
    // objects move in their trees, which leaves most frames' reads a compare.
    void Sync() const {
        if (syncedAt_ != SyncStamp()) SyncWithParent();
    }

protected:
    void Changed() override;

private:
    // Computes the rect and the anchor reference from the parent. With
    // `keepLocalPosition` the anchored position is derived from the local
    // position, else the local position from the anchored position.
    void Place(bool keepLocalPosition);
    void NotifyDimensionsChanged();
    void SyncWithParent() const;
    // Moves on whenever any rect changes or any object moves in its tree:
    // a rect checked against its parent since then is still right.
    static std::uint64_t SyncStamp() { return GameObject::structureVersion() + s_rectChanges; }
    static constexpr std::uint64_t kNotSynced = ~std::uint64_t{0};
    static inline std::uint64_t s_rectChanges = 0;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.0f, 100.0f};

    // The parent as a rect transform, for the parent and class it was worked out for.
    mutable const Transform* castParent_ = nullptr;
    mutable const std::type_info* castParentType_ = nullptr;
    mutable RectTransform* castParentRect_ = nullptr;
    // What the last placement was computed from and what it gave.
    const RectTransform* placedParent_ = nullptr;
    Rect placedParentRect_{};
    bool placed_ = false;
    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    Vec2 anchorReference_{};
    Vec2 placedLocal_{};
    bool placing_ = false;
    bool notifying_ = false;
    unsigned rectVersion_ = 0;
    mutable std::uint64_t syncedAt_ = kNotSynced;

    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
};

// The rect transform of a UI component's object, kept while the tree's
// structure stands (a transform is replaced only through a structure
// change); throws std::logic_error naming the object when it has a plain
// transform, which a canvas or graphic cannot work with.
// `role` names the component in that error ("graphic", "canvas").
RectTransform& RequiredRectTransform(const Component& component, const char* role,
                                     StructureKept<RectTransform*>& kept);

// Conversions between screen pixels and rects. `camera` is the camera of a
// world-space canvas, or null for a screen-space one (whose world space is
// screen pixels).
namespace RectTransformUtility {

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);
// The screen point in the rect's local space (the space of rect()); false
// when the rect's transform cannot be inverted (a zero scale).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                        const Camera* camera, Vec2& localPoint);
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                        const Camera* camera, Vec3& worldPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                  const Camera* camera = nullptr);

}  // namespace RectTransformUtility

}  // namespace kiln
