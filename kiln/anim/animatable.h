#pragma once
// What an animation curve can drive: properties named by (component type,
// property name), each with a getter and a setter. A clip names its targets
// this way, so the animator stays ignorant of renderers and widgets: every
// module registers the properties of its own components once, and clips can
// animate them from then on.
//
// Built in: "Transform" ("localPosition.x/y/z", "localScale.x/y/z",
// "localRotation") and "GameObject" ("active", the object's own flag). The
// sprite renderer's "color.r/g/b/a" and "sprite" are registered beside it.
//
// Kinds:
//  - Float: sampled from a float curve;
//  - Bool: sampled from a float curve as a step, on when the value is >= 0.5;
//  - Reference: an asset of one type, named by the keys of a reference curve
//    and looked up in the asset database when the animator binds.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "kiln/core/game_object.h"
#include "kiln/data/asset.h"
#include "kiln/services/enum.h"

namespace kiln {

KILN_ENUM(AnimatableKind, int, Float, Bool, Reference);
// "float", "bool" or "reference".
std::string AnimatableKindName(AnimatableKind kind);

struct AnimatableProperty {
    std::string component;  // the type name clips use ("SpriteRenderer")
    std::string property;   // "color.a"
    AnimatableKind kind = AnimatableKind::Float;
    std::type_index assetType = typeid(void);  // Reference only

    // The target on an object (a component of the type, or the object itself),
    // or null when the object has none.
    std::function<Object*(GameObject&)> find;
    std::function<float(Object&)> getFloat;
    std::function<void(Object&, float)> setFloat;
    std::function<bool(Object&)> getBool;
    std::function<void(Object&, bool)> setBool;
    std::function<std::shared_ptr<Asset>(Object&)> getReference;
    std::function<void(Object&, const std::shared_ptr<Asset>&)> setReference;
};

class AnimatableProperties {
public:
    // Registration replaces a property of the same (component, property).
    // `T` is the component type; its first component on the object is the target.
    template <typename T>
    static void AddFloat(std::string component, std::string property,
                         std::function<float(const T&)> get, std::function<void(T&, float)> set) {
        AnimatableProperty p =
            Base<T>(std::move(component), std::move(property), AnimatableKind::Float);
        p.getFloat = [get = std::move(get)](Object& o) { return get(static_cast<T&>(o)); };
        p.setFloat = [set = std::move(set)](Object& o, float v) { set(static_cast<T&>(o), v); };
        Add(std::move(p));
    }

    template <typename T>
    static void AddBool(std::string component, std::string property,
                        std::function<bool(const T&)> get, std::function<void(T&, bool)> set) {
        AnimatableProperty p =
            Base<T>(std::move(component), std::move(property), AnimatableKind::Bool);
        p.getBool = [get = std::move(get)](Object& o) { return get(static_cast<T&>(o)); };
        p.setBool = [set = std::move(set)](Object& o, bool v) { set(static_cast<T&>(o), v); };
        Add(std::move(p));
    }

    // A property holding an asset of type `A`, found by name.
    template <typename T, typename A>
    static void AddReference(std::string component, std::string property,
                             std::function<std::shared_ptr<A>(const T&)> get,
                             std::function<void(T&, std::shared_ptr<A>)> set) {
        static_assert(std::is_base_of_v<Asset, A>);
        AnimatableProperty p =
            Base<T>(std::move(component), std::move(property), AnimatableKind::Reference);
        p.assetType = typeid(A);
        p.getReference = [get = std::move(get)](Object& o) -> std::shared_ptr<Asset> {
            return get(static_cast<T&>(o));
        };
        p.setReference = [set = std::move(set)](Object& o, const std::shared_ptr<Asset>& a) {
            set(static_cast<T&>(o), std::dynamic_pointer_cast<A>(a));
        };
        Add(std::move(p));
    }

    static void Add(AnimatableProperty property);
    // Null when nothing of that name is registered. Animators keep what they
    // found, so replacing a property affects animators bound after that.
    static std::shared_ptr<const AnimatableProperty> Find(std::string_view component,
                                                          std::string_view property);
    static bool Remove(std::string_view component, std::string_view property);

private:
    template <typename T>
    static AnimatableProperty Base(std::string component, std::string property,
                                   AnimatableKind kind) {
        AnimatableProperty p;
        p.component = std::move(component);
        p.property = std::move(property);
        p.kind = kind;
        if constexpr (std::is_same_v<T, GameObject>) {
            p.find = [](GameObject& o) -> Object* { return &o; };
        } else {
            static_assert(std::is_base_of_v<Component, T>);
            p.find = [](GameObject& o) -> Object* { return o.GetComponent<T>(); };
        }
        return p;
    }
};

}  // namespace kiln
