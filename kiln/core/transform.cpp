#include "kiln/core/transform.h"

#include "kiln/core/game_object.h"

namespace kiln {

Affine2D Transform::LocalMatrix() const {
    return Affine2D::Trs(localPosition_, localRotation_, localScale_);
}

Affine2D Transform::LocalToWorld() const {
    Affine2D m = LocalMatrix();
    for (const GameObject* p = gameObject().parent(); p; p = p->parent()) {
        m = p->transform().LocalMatrix() * m;
    }
    return m;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 worldPosition) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(worldPosition) : worldPosition);
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const GameObject* p = gameObject().parent(); p; p = p->parent()) {
        r += p->transform().localRotation_;
    }
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* p = parent();
    SetLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* p = gameObject().parent(); p; p = p->parent()) {
        const Vec3 ps = p->transform().localScale_;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject().SetParent(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
    return gameObject().childCount();
}

Transform* Transform::GetChild(int index) const {
    GameObject* c = gameObject().GetChild(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* o = gameObject().FindPath(path);
    return o ? &o->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    return gameObject().siblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    gameObject().SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    gameObject().SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

}  // namespace kiln
