#pragma once
// Placement of an object relative to its parent: position in 3D (z orders
// nothing; sorting orders do), rotation about the view axis in degrees and a
// per-axis scale. The hierarchy itself lives on GameObject; these are views.
#include <string_view>

#include "kiln/core/component.h"
#include "kiln/core/math.h"

namespace kiln {

class Transform : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Changed();
    }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Changed();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Changed();
    }
    void SetLocalScale(float uniform) { SetLocalScale({uniform, uniform, uniform}); }

    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    float rotation() const;
    void SetRotation(float worldDegrees);
    // The product of the scales up the hierarchy, ignoring rotation.
    Vec3 lossyScale() const;

    Affine2D LocalMatrix() const;
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }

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

protected:
    virtual void Changed() { ++version_; }

private:
    friend class GameObject;
    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec3 localScale_ = Vec3::One();
    unsigned version_ = 0;
};

}  // namespace kiln
