/*
 * Builds and edits the tree of scene objects. Each object is owned by one list, its parent's
 * children_ or its scene's roots_, while parent_, scene_ and transform_ are plain pointers that
 * must be kept in step with it. Calls that can change the active state first recompute the flags
 * of the whole subtree, then compare old with new and let the engine activate or deactivate it.
 * Objects still under construction or being destroyed get the data changes without those engine
 * calls. Reordering, reparenting and swapping a transform also move s_structureVersion, which
 * makes every StructureKept value stale.
 */
#include "kiln/core/game_object.h"

#include <algorithm>
#include <cassert>

#include "kiln/core/engine.h"
#include "kiln/core/scene.h"

namespace kiln {

// The transform is stored directly rather than through AddComponent, so no lifecycle call happens
// here. The object belongs to no list until CreateUnconstructed puts it in one.
GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children and components go silently here: the engine has already made
    // their destroy calls (DestroyImmediate) or the whole engine is going away.
    children_.clear();
    // Every component is flagged before the first is freed, so a GetComponent call made during the
    // teardown skips them all.
    for (auto& c : components_) c->destroyed_ = true;
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Get();
    GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
    Scene* scene = parentObject ? parentObject->scene_ : &engine.scenes().activeScene();
    GameObject* o = CreateUnconstructed(std::move(name), parentObject, scene);
    engine.CompleteConstruction(o);
    return o;
}

GameObject* GameObject::CreateUnconstructed(std::string name, GameObject* parent, Scene* scene) {
    // The parent's scene wins over the argument, which may therefore be null when a parent is
    // given.
    if (parent) scene = parent->scene_;
    assert(scene != nullptr);
    // std::make_unique cannot reach the private constructor.
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), scene));
    GameObject* o = owned.get();
    o->constructed_ = false;
    o->parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        scene->roots_.push_back(std::move(owned));
    }
    // A new object starts out flagged active, which is wrong under an inactive parent.
    o->RefreshActiveInHierarchy();
    return o;
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's stored flag, so parents must be refreshed before their children. A child
    // with activeSelf_ true under an inactive parent gets false here but keeps its own setting for
    // later.
    activeInHierarchy_ = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    for (auto& child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    if (!constructed_ || destroying_) return;
    Engine& engine = Engine::Get();
    // Under an inactive parent the flag is false before and after, so neither branch runs.
    if (!wasActive && activeInHierarchy_) {
        engine.ActivateTree(this);
    } else if (wasActive && !activeInHierarchy_) {
        engine.DeactivateTree(this);
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    // On an object that is not live the component is only stored, with created_ left as it was.
    if (constructed_ && activeInHierarchy_ && !destroying_) {
        Engine& engine = Engine::Get();
        if (!c->created_) {
            // Set before the call, so code reached from OnCreated already sees the component as
            // created.
            c->created_ = true;
            c->OnCreated();
        }
        engine.ActivateComponent(c);
    }
    return c;
}

Component* GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    assert(components_.size() == 1 && "replace the transform before adding components");
    t->owner_ = this;
    t->localPosition_ = transform_->localPosition_;
    t->localRotation_ = transform_->localRotation_;
    t->localScale_ = transform_->localScale_;
    // The children kept world values over the old transform; they are
    // forgotten so that the new one alone answers from now on.
    t->keepsBelow_ = true;
    t->ForgetWorldValues();
    const bool live = constructed_ && activeInHierarchy_ && !destroying_;
    Transform* old = transform_;
    // Must come before the swap below: assigning to components_[0] frees the old transform and
    // leaves this pointer dangling.
    if (live) Engine::Get().DeactivateComponent(old);
    old->destroyed_ = true;
    old->MarkDead();
    transform_ = t.get();
    components_[0] = std::move(t);
    ++s_structureVersion;
    if (live) {
        transform_->created_ = true;
        transform_->OnCreated();
        Engine::Get().ActivateComponent(transform_);
    }
    return transform_;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// Looks at direct children only, inactive ones included; among duplicates the first in sibling
// order wins.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

GameObject* GameObject::FindPath(std::string_view path) const {
    const GameObject* o = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // Empty parts are skipped, so "/a//b/" finds the same object as "a/b", and an empty path
        // gives this object itself.
        if (!part.empty()) {
            o = o->FindChild(part);
            if (!o) return nullptr;
        }
        // Without this stop npos + 1 would wrap to 0, nothing would be removed, and the last name
        // would be looked up again below its own match.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(o);
}

std::string GameObject::Path() const {
    std::string path = name_;
    // Grows from the front: "c" becomes "/c", then "b/c".
    for (const GameObject* p = parent_; p; p = p->parent_)
        path.insert(0, 1, '/').insert(0, p->name_);
    return path;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

int GameObject::siblingIndex() const {
    auto& list = const_cast<GameObject*>(this)->SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int from = siblingIndex();
    const int last = static_cast<int>(list.size()) - 1;
    // The index is the final place, counted after removal: moving A to 2 in A B C D leaves B C D,
    // then gives B C A D.
    const int to = std::clamp(index, 0, last);
    if (from < 0 || from == to) return;
    auto owned = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
    ++s_structureVersion;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // World values are read while the old parent still applies; they cannot be recovered once
    // parent_ changes.
    const Vec3 worldPos = transform_->position();
    const float worldRot = transform_->rotation();
    const Vec3 worldScale = transform_->lossyScale();
    const bool wasActive = activeInHierarchy_;

    // SiblingList follows parent_, so the old list has to be fetched before parent_ is reassigned.
    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    parent_ = newParent;
    transform_->ForgetWorldValues();
    ++s_structureVersion;
    // Detaching to no parent makes the object a root of the scene it is already in.
    Scene* newScene = newParent ? newParent->scene_ : scene_;
    if (newParent) {
        newParent->children_.push_back(std::move(owned));
    } else {
        scene_->roots_.push_back(std::move(owned));
    }
    if (newScene != scene_) {
        // Each object stores its own scene pointer, so the whole subtree has to be updated.
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->scene_ = newScene;
            for (auto& c : o->children_) stack.push_back(c.get());
        }
    }
    // Otherwise the local values stay and the object is placed afresh relative to its new parent.
    if (worldPositionStays) {
        const Vec3 parentScale = newParent ? newParent->transform_->lossyScale() : Vec3::One();
        const float parentRot = newParent ? newParent->transform_->rotation() : 0.0f;
        transform_->SetPosition(worldPos);
        transform_->SetLocalRotation(worldRot - parentRot);
        // World scale 6 under a parent scale of 2 gives local 3; on an axis where the parent's
        // scale is 0, the world value is used as it is.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transform_->SetLocalScale(Vec3{safeDiv(worldScale.x, parentScale.x),
                                       safeDiv(worldScale.y, parentScale.y),
                                       safeDiv(worldScale.z, parentScale.z)});
    }
    RefreshActiveInHierarchy();
    if (!constructed_ || destroying_) return;
    // Comes last, so the engine meets the finished hierarchy, scene and placement. A move between
    // two active parents triggers neither call.
    if (!wasActive && activeInHierarchy_) {
        Engine::Get().ActivateTree(this);
    } else if (wasActive && !activeInHierarchy_) {
        Engine::Get().DeactivateTree(this);
    }
}

GameObject* GameObject::Find(std::string_view name) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    for (Scene* scene : engine->scenes().AllScenes()) {
        std::vector<GameObject*> stack;
        // Pushed in reverse so that the stack pops them in sibling order.
        for (int i = scene->rootCount() - 1; i >= 0; --i) stack.push_back(scene->GetRoot(i));
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Dropping an inactive object also drops everything below it, which is inactive too.
            if (!o->activeInHierarchy_) continue;
            if (o->name_ == name) return o;
            for (int i = o->childCount() - 1; i >= 0; --i) stack.push_back(o->GetChild(i));
        }
    }
    return nullptr;
}

}  // namespace kiln
