#pragma once
// The component types that templates and scenes can name. A type registers
// once, beside its class: its name, its base type (whose fields and methods
// it inherits), a factory, its fields by name and its bindable methods.
//
// In the class body (any access section):
//
//     class PrefabInstance : public kiln::Component {
//         KILN_COMPONENT(PrefabInstance);
//         ...
//     };
//
// In its .cpp, inside the class's namespace:
//
//     KILN_REGISTER_COMPONENT(PrefabInstance, kiln::Component) {
//         KILN_FIELD(prefab);
//         KILN_FIELD(m_nFramesToWait);
//         KILN_METHOD(TriggerEvent);
//     }
//
// And in the module's registration function, which the app and the tests call
// before loading content:
//
//     void RegisterGameTypes() { kiln::RegisterComponents<PrefabInstance, Ghost>(); }
//
// Registration is explicit because a static initialiser in a static library
// is dropped by the linker whenever nothing else in its object file is
// referenced, which is exactly the case for a component that only content
// names. A type left out of its module's list shows as "unknown component
// type" the first time content names it. KILN_COMPONENT makes the
// registration a friend of the class, so private fields can be listed; a
// registration without it, or the declaration without a registration, fails
// to build. Registering is idempotent, and a type's base is registered first.
// The registry is filled at start-up on the main thread and read-only after.
//
// Field kinds: any value the record machinery reads and writes (numbers,
// bool, strings, enumerations as numbers, records, optionals, vectors, maps,
// Vec2/Vec3/Color/Rect), Handle<GameObject> and Handle<T> for a component T
// (a path in the same document), AssetRef<T> or std::shared_ptr<T> for an
// asset T (a name), Binding (a list of calls), and std::vector of any of the
// reference kinds. KILN_PROPERTY registers a value behind a getter and setter.
//
// Bindable methods take no argument, or one int, float, bool or string
// (std::string, const std::string& or std::string_view); a return value is
// ignored.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/transform.h"
#include "kiln/data/asset.h"
#include "kiln/data/binding.h"
#include "kiln/services/expected.h"

namespace kiln {

class TypeInfo;
class TypeRegistry;
template <typename T>
class TypeBuilder;
template <typename T>
class TypeRegistrar;

// A mistake in a document, with where it is: the file (or other source), the
// path of the object in the document, and the component and field.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string source, std::string objectPath, std::string component,
                 std::string field, std::string problem);

    const std::string& source() const { return source_; }
    const std::string& objectPath() const { return objectPath_; }
    const std::string& component() const { return component_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

    // The same mistake in the boundary's shape: where is the source, what is
    // the object, component and field with the problem.
    Error ToError() const;

private:
    std::string source_;
    std::string objectPath_;
    std::string component_;
    std::string field_;
    std::string problem_;
};

// A parser's exception at the boundary: a ContentError keeps its parts, any
// other exception is a problem in `source`.
Error ErrorFromException(const std::exception& e, std::string_view source);

// The state of reading one document: where the reader is (for messages and
// relative paths), the assets it may use, and the references it resolves
// once every object of the document exists.
class ReadContext {
public:
    using AssetFinder = std::function<std::shared_ptr<Asset>(std::string_view, std::type_index)>;
    struct FoundAsset {
        std::string name;
        std::type_index type;
        std::shared_ptr<Asset> asset;
    };

    ReadContext(std::string source, AssetFinder assets);

    const std::string& source() const { return source_; }
    void SetObject(GameObject* object, std::string documentPath);
    void SetComponent(std::string typeName);
    void SetField(std::string name);
    GameObject* object() const { return place_.object; }
    const std::string& objectPath() const { return place_.objectPath; }

    // Throws a ContentError at the current place; `sub` continues the field
    // name ("[2]", "x", "[0].method").
    [[noreturn]] void Fail(std::string_view sub, std::string_view problem) const;

    // Fails when there is no such asset.
    std::shared_ptr<Asset> FindAsset(std::string_view name, std::type_index type,
                                     std::string_view sub);
    const std::vector<FoundAsset>& foundAssets() const { return found_; }

    // Runs `resolve` at the current place once the document is built.
    void Defer(std::function<void(ReadContext&)> resolve);
    void SetDocumentRoots(std::vector<GameObject*> roots) { roots_ = std::move(roots); }
    void ResolveDeferred();

    // Paths: "Root/Panel/Button" starts at a root of the document; "./Icon",
    // "../Title" and "." start at the object being read. Fails when nothing,
    // or more than one object, is there, or when the path leaves the document.
    GameObject* ResolvePath(std::string_view path, std::string_view sub) const;
    // The path of a built object within the document.
    std::string DocumentPath(const GameObject& object) const;

private:
    struct Place {
        GameObject* object = nullptr;
        std::string objectPath;
        std::string component;
        std::string field;
    };
    bool IsDocumentRoot(const GameObject* object) const;

    std::string source_;
    AssetFinder assets_;
    Place place_;
    std::vector<std::pair<Place, std::function<void(ReadContext&)>>> deferred_;
    std::vector<GameObject*> roots_;
    std::vector<FoundAsset> found_;
};

// How references are written out.
struct WriteContext {
    // The name of an object in the output; its path in its scene by default.
    std::function<std::string(const GameObject&)> pathOf;
    std::string PathOf(const GameObject& object) const {
        return pathOf ? pathOf(object) : object.Path();
    }
};

// The originals of a copied tree and their copies. A reference to something
// outside the copied tree maps to itself.
class CloneMap {
public:
    void Add(const GameObject* original, GameObject* copy) { objects_[original] = copy; }
    void Add(const Component* original, Component* copy) { components_[original] = copy; }
    GameObject* Map(GameObject* original) const;
    Component* Map(Component* original) const;

private:
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, ReadContext&)> read;
    std::function<nlohmann::json(const Component&, const WriteContext&)> write;
    std::function<void(Component& copy, const Component& original, const CloneMap&)> copy;
};

struct MethodInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    // Gets an argument of the method's own kind.
    std::function<void(Component&, const MethodArgument&)> call;

    // An int is accepted for a float. False, without a call, when the
    // argument does not suit the method.
    bool Invoke(Component& target, const MethodArgument& argument) const;
};

class TypeInfo {
public:
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    const TypeInfo* base() const { return base_; }
    bool DerivesFrom(const TypeInfo& other) const;

    // A transform type goes in an object's "transform", not its components.
    bool isTransform() const { return static_cast<bool>(attachTransform_); }
    bool canCreate() const { return static_cast<bool>(create_); }
    std::unique_ptr<Component> Create() const { return create_ ? create_() : nullptr; }
    // Gives an object a transform of this type; null unless isTransform().
    Transform* AttachTransform(GameObject& object) const {
        return attachTransform_ ? attachTransform_(object) : nullptr;
    }

    // Whether the component is of this type or of one derived from it.
    bool IsInstance(const Component& component) const { return isInstance_(component); }
    // The first live component of this type on the object.
    Component* FindOn(const GameObject& object) const;

    // Own fields and methods first, then the base's.
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    // Every field, the base's first, in registration order.
    std::vector<const FieldInfo*> Fields() const;
    const std::vector<FieldInfo>& ownFields() const { return fields_; }
    const std::vector<MethodInfo>& ownMethods() const { return methods_; }

private:
    friend class TypeRegistry;
    template <typename T>
    friend class TypeBuilder;

    TypeInfo(std::string name, std::type_index type, const TypeInfo* base)
        : name_(std::move(name)), type_(type), base_(base) {}
    void AddField(FieldInfo field);
    void AddMethod(MethodInfo method);

    std::string name_;
    std::type_index type_;
    const TypeInfo* base_;
    std::function<std::unique_ptr<Component>()> create_;
    std::function<Transform*(GameObject&)> attachTransform_;
    std::function<bool(const Component&)> isInstance_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    // Registers a type declared with KILN_COMPONENT, and its bases.
    template <typename T>
    const TypeInfo& Register();

    // Registers a type whose class cannot carry KILN_COMPONENT (the engine's
    // core classes). `describe` lists its fields and methods.
    template <typename T, typename Base>
    const TypeInfo& Add(std::string_view name, void (*describe)(TypeBuilder<T>&));

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <typename T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    // The registered type of a live component: its exact class, or null.
    const TypeInfo* TypeOf(const Component& component) const { return Find(typeid(component)); }
    // The registered name of a component's class, or empty.
    std::string_view NameOf(const Component& component) const;
    std::vector<const TypeInfo*> Types() const;

private:
    TypeRegistry();
    template <typename Base>
    const TypeInfo* EnsureBase();
    const TypeInfo& Insert(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, const TypeInfo*, std::less<>> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

template <typename... T>
void RegisterComponents() {
    (TypeRegistry::Get().Register<T>(), ...);
}

// A component's registered type name, or its C++ class name when its class
// is not registered.
std::string ComponentTypeName(const Component& component);

// What a registration's KILN_FIELD, KILN_PROPERTY and KILN_METHOD lines
// call: each adds a field or a method to the type being registered.
template <typename T>
class TypeBuilder {
public:
    using Self = T;

    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A data member of T or of a base of T, of any field kind.
    template <typename M, typename C>
    TypeBuilder& Field(std::string_view name, M C::*member);
    // A plain value behind a getter and a setter.
    template <typename G, typename GC, typename S, typename SC>
    TypeBuilder& Property(std::string_view name, G (GC::*get)() const, void (SC::*set)(S));
    // A bindable method: no argument, or one int, float, bool or string.
    template <typename R, typename C, typename... A>
    TypeBuilder& Method(std::string_view name, R (C::*method)(A...));
    template <typename R, typename C, typename... A>
    TypeBuilder& Method(std::string_view name, R (C::*method)(A...) const);

private:
    template <typename C, typename... A, typename Call>
    TypeBuilder& AddMethod(std::string_view name, Call call);

    TypeInfo& info_;
};

// What KILN_REGISTER_COMPONENT hands the type's name and base to.
template <typename T>
class TypeRegistrar {
public:
    template <typename Base>
    void Register(std::string_view name);
};

}  // namespace kiln

// In the class body: lets the registration see private fields.
#define KILN_COMPONENT(Type)                                                   \
    friend void KilnRegisterType(::kiln::TypeRegistrar<Type>& kilnRegistrar_); \
    friend void KilnDescribeType(::kiln::TypeBuilder<Type>& kilnType_)

// In the class's .cpp, in its namespace, followed by a block of KILN_FIELD,
// KILN_PROPERTY and KILN_METHOD lines.
#define KILN_REGISTER_COMPONENT(Type, Base)                              \
    void KilnRegisterType(::kiln::TypeRegistrar<Type>& kilnRegistrar_) { \
        kilnRegistrar_.Register<Base>(#Type);                            \
    }                                                                    \
    void KilnDescribeType([[maybe_unused]] ::kiln::TypeBuilder<Type>& kilnType_)

#define KILN_FIELD(member) \
    kilnType_.Field(#member, &::std::remove_reference_t<decltype(kilnType_)>::Self::member)
#define KILN_PROPERTY(name, getter, setter)                                                  \
    kilnType_.Property(#name, &::std::remove_reference_t<decltype(kilnType_)>::Self::getter, \
                       &::std::remove_reference_t<decltype(kilnType_)>::Self::setter)
#define KILN_METHOD(method) \
    kilnType_.Method(#method, &::std::remove_reference_t<decltype(kilnType_)>::Self::method)

// The template machinery behind the declarations above.
#include "kiln/data/type_registry_detail.h"
