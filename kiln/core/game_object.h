#pragma once
// An object in a scene: a name, an active flag, an ordered list of children it
// owns, and components, the first of which is always its transform.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/object.h"
#include "kiln/core/transform.h"

namespace kiln {

class Scene;

class GameObject final : public Object {
public:
    // A live object: active, in the parent's scene (or the active scene), with
    // every lifecycle call made as components are added.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // An object being built from data: no lifecycle call is made until the
    // engine completes the construction of its root (Engine::CompleteConstruction).
    static GameObject* CreateUnconstructed(std::string name, GameObject* parent, Scene* scene);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    bool constructed() const { return constructed_; }
    // Scheduled for destruction at the end of this frame.
    bool destroyPending() const { return destroyPending_; }

    // Components ---------------------------------------------------------
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    // Swaps the transform for a subclass (a rect transform), keeping placement
    // and hierarchy. Only before any other component is added.
    template <typename T>
    T* UseTransform() {
        return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // On this object or below it, depth first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // On this object or above it.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Hierarchy ----------------------------------------------------------
    GameObject* parent() const { return parent_; }
    GameObject* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    GameObject* FindChild(std::string_view name) const;
    // A path of child names separated by '/', relative to this object.
    GameObject* FindPath(std::string_view path) const;
    // The path of names from the scene root, separated by '/'.
    std::string Path() const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetParent(GameObject* parent, bool worldPositionStays = true);

    // The first active object with this name in any loaded scene.
    static GameObject* Find(std::string_view name);

    // Bumped whenever any object is given a new parent or a new place among
    // its siblings or a new transform, or any component is switched on or
    // off: a list of what takes part in a tree, made from a walk of it, stays
    // right while this does not move.
    static std::uint64_t structureVersion() { return s_structureVersion; }
    // A version no structure has: a stamp set to it is stale.
    static constexpr std::uint64_t kNoStructureVersion = ~std::uint64_t{0};

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class Transform;

    static inline std::uint64_t s_structureVersion = 0;

    GameObject(std::string name, Scene* scene);
    Component* ReplaceTransform(std::unique_ptr<Transform> transform);
    void RefreshActiveInHierarchy();
    std::vector<std::unique_ptr<GameObject>>& SiblingList();

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool constructed_ = true;
    bool destroyPending_ = false;
    bool destroying_ = false;
};

// A value worked out from the object tree (a walk up or down it), kept
// while GameObject::structureVersion() stands.
template <typename T>
class StructureKept {
public:
    bool fresh() const { return at_ == GameObject::structureVersion(); }
    const T& value() const { return value_; }
    const T& Keep(T value) {
        value_ = std::move(value);
        at_ = GameObject::structureVersion();
        return value_;
    }

private:
    T value_{};
    std::uint64_t at_ = GameObject::kNoStructureVersion;
};

}  // namespace kiln
