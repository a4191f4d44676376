#include "kiln/core/transform.h"

#include <bit>
#include <cstdint>

#include "kiln/core/game_object.h"

namespace kiln {

namespace {

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool SameBits(Vec3 a, Vec3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
// Stores the value; whether it differs from the old one in any bit.
template <typename T>
bool Replace(T& field, T value) {
    const bool changed = !SameBits(field, value);
    field = value;
    return changed;
}

}  // namespace

// A placement written again with the very same value changes no world value;
// the change is still told (version, subclasses) as before.
void Transform::SetLocalPosition(Vec3 p) {
    if (Replace(localPosition_, p)) {
        // The translation is the matrix's last column as it stands: the
        // rotation and scale part stays.
        local_.tx = p.x;
        local_.ty = p.y;
        local_.tz = p.z;
        ForgetWorldValues();
    }
    Changed();
}

void Transform::SetLocalRotation(float degrees) {
    if (Replace(localRotation_, degrees)) {
        kept_ = static_cast<unsigned char>(kept_ & ~kLocalKept);
        ForgetWorldValues();
    }
    Changed();
}

void Transform::SetLocalScale(Vec3 s) {
    if (Replace(localScale_, s)) {
        kept_ = static_cast<unsigned char>(kept_ & ~kLocalKept);
        ForgetWorldValues();
    }
    Changed();
}

Affine2D Transform::LocalMatrix() const {
    return Local();
}

const Affine2D& Transform::Local() const {
    if (!(kept_ & kLocalKept)) {
        local_ = Affine2D::Trs(localPosition_, localRotation_, localScale_);
        kept_ |= kLocalKept;
    }
    return local_;
}

void Transform::Keep(unsigned char what) const {
    kept_ |= what;
    for (const Transform* t = this; t != nullptr && !t->keepsBelow_; t = t->parent()) {
        t->keepsBelow_ = true;
    }
}

void Transform::ForgetWorldValues() {
    if (!keepsBelow_) return;
    kept_ = static_cast<unsigned char>(kept_ & ~kWorldValues);
    keepsBelow_ = false;
    // A listener read a world value since the last move (see Keep), so the
    // walk reaches it whenever the placement changes.
    if (moveListeners_ > 0) {
        for (const auto& c : gameObject().components_) c->OnTransformMoved();
    }
    for (const auto& child : gameObject().children_) child->transform_->ForgetWorldValues();
}

// Each world value is built the way a walk up the parents builds it (the
// product taken from this transform upwards, the sums started here), never
// from the parent's kept value: the rounding then matches a fresh walk.
const Affine2D& Transform::World() const {
    if (!(kept_ & kWorldKept)) {
        Affine2D m = Local();
        for (const GameObject* p = gameObject().parent(); p; p = p->parent()) {
            m = p->transform().Local() * m;
        }
        world_ = m;
        Keep(kWorldKept);
    }
    return world_;
}

const Affine2D& Transform::WorldInverse() const {
    if (!(kept_ & kInverseKept)) {
        worldInverse_ = World().Inverse();
        Keep(kInverseKept);
    }
    return worldInverse_;
}

// The actors read and write world places many times a step: the parent's
// kept matrix is taken here without a call, the same value World() and
// WorldInverse() return.
Vec3 Transform::position() const {
    const GameObject* above = gameObject().parent();
    if (!above) return localPosition_;
    const Transform& p = above->transform();
    const Affine2D& m = (p.kept_ & kWorldKept) ? p.world_ : p.World();
    return m.TransformPoint(localPosition_);
}

void Transform::SetPosition(Vec3 worldPosition) {
    const GameObject* above = gameObject().parent();
    if (!above) {
        SetLocalPosition(worldPosition);
        return;
    }
    const Transform& p = above->transform();
    const Affine2D& m = (p.kept_ & kInverseKept) ? p.worldInverse_ : p.WorldInverse();
    SetLocalPosition(m.TransformPoint(worldPosition));
}

void Transform::SetPositionXY(float x, float y) {
    const GameObject* above = gameObject().parent();
    if (!above) {
        SetLocalPosition({x, y, localPosition_.z});
        return;
    }
    const Transform& p = above->transform();
    const Affine2D& world = (p.kept_ & kWorldKept) ? p.world_ : p.World();
    // The depth as position() gives it: the parent's matrix adds its depth.
    const float z = localPosition_.z + world.tz;
    const Affine2D& m = (p.kept_ & kInverseKept) ? p.worldInverse_ : p.WorldInverse();
    SetLocalPosition(m.TransformPoint({x, y, z}));
}

float Transform::rotation() const {
    if (!(kept_ & kRotationKept)) {
        float r = localRotation_;
        for (const GameObject* p = gameObject().parent(); p; p = p->parent()) {
            r += p->transform().localRotation_;
        }
        worldRotation_ = r;
        Keep(kRotationKept);
    }
    return worldRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* p = parent();
    SetLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

Vec3 Transform::lossyScale() const {
    if (!(kept_ & kScaleKept)) {
        Vec3 s = localScale_;
        for (const GameObject* p = gameObject().parent(); p; p = p->parent()) {
            const Vec3 ps = p->transform().localScale_;
            s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
        }
        worldScale_ = s;
        Keep(kScaleKept);
    }
    return worldScale_;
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
