#pragma once
// Placement of an object relative to its parent: position in 3D (z orders
// nothing; sorting orders do), rotation about the view axis in degrees and a
// per-axis scale. The hierarchy itself lives on GameObject; these are views.
//
// The world values (matrix, its inverse, rotation, scale) are read far more
// often than the placements change, so each is kept once computed and
// forgotten when this transform or one above it changes or is reparented.
// They are computed exactly as a walk up the parents would compute them at
// every read, so a kept value and a fresh one never differ, not even in the
// last bit.
#include <string_view>

#include "kiln/core/component.h"
#include "kiln/core/math.h"

namespace kiln {

class Transform : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    void SetLocalScale(float uniform) { SetLocalScale({uniform, uniform, uniform}); }

    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    // SetPosition to (x, y) with the world depth this transform has now: the
    // same result as reading position() first, in one pass over the parent.
    void SetPositionXY(float x, float y);
    float rotation() const;
    void SetRotation(float worldDegrees);
    // The product of the scales up the hierarchy, ignoring rotation.
    Vec3 lossyScale() const;

    Affine2D LocalMatrix() const;
    Affine2D LocalToWorld() const { return World(); }
    Affine2D WorldToLocal() const { return WorldInverse(); }
    Vec3 TransformPoint(Vec3 local) const { return World().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldInverse().TransformPoint(world); }

    // Hierarchy, as views over the owning objects.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;

    // Bumped on every change of this transform; subclasses (rect transforms)
    // react to their own changes here.
    unsigned version() const { return version_; }

    // Components of this object that keep something made from its world
    // matrix (a renderer's vertices) listen for moves: OnTransformMoved is
    // called on every component of the object when the world placement
    // changes, by this transform, one above it or a new parent. It is told
    // once after each read of a world value (LocalToWorld and the like), so a
    // listener reads the matrix again when it remakes what it keeps.
    void AddMoveListener() { ++moveListeners_; }
    void RemoveMoveListener() {
        if (moveListeners_ > 0) --moveListeners_;
    }

protected:
    virtual void Changed() { ++version_; }

private:
    friend class GameObject;

    // Which kept values are up to date.
    enum : unsigned char {
        kLocalKept = 1u << 0,
        kWorldKept = 1u << 1,
        kInverseKept = 1u << 2,
        kRotationKept = 1u << 3,
        kScaleKept = 1u << 4,
        kWorldValues = kWorldKept | kInverseKept | kRotationKept | kScaleKept,
    };

    // Forgets the world values here and below (after a change of this
    // transform's placement or parent).
    void ForgetWorldValues();
    // Marks this transform and those above it as holding a kept world value,
    // so that the next change above reaches it.
    void Keep(unsigned char what) const;
    const Affine2D& Local() const;
    const Affine2D& World() const;
    const Affine2D& WorldInverse() const;

    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec3 localScale_ = Vec3::One();
    unsigned version_ = 0;

    mutable Affine2D local_;
    mutable Affine2D world_;
    mutable Affine2D worldInverse_;
    mutable float worldRotation_ = 0.0f;
    mutable Vec3 worldScale_ = Vec3::One();
    mutable unsigned char kept_ = 0;
    // False only while no world value is kept here or anywhere below: then a
    // change above has nothing to forget in this branch.
    mutable bool keepsBelow_ = false;
    unsigned short moveListeners_ = 0;
};

}  // namespace kiln
