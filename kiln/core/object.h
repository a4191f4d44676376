#pragma once
// The root of everything a handle can point at.
#include <memory>
#include <string>

#include "kiln/core/handle.h"

namespace kiln {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> LivenessToken() const { return liveness_.Watch(); }
    // False once the engine has destroyed the object (its memory may still be
    // reachable for the rest of the destroying call).
    bool Alive() const { return liveness_.Alive(); }

private:
    friend class Engine;
    friend class GameObject;
    void MarkDead() { liveness_.Kill(); }

    Liveness liveness_;
};

}  // namespace kiln
