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
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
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
#include "kiln/data/math_json.h"
#include "kiln/data/record.h"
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

namespace detail {

template <typename T>
concept HasKilnRegistration = requires(TypeRegistrar<T>& registrar) {
    KilnRegisterType(registrar);
};

template <typename T>
void DescribeByLookup(TypeBuilder<T>& builder) {
    KilnDescribeType(builder);
}

}  // namespace detail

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

// Field reading, writing and copying by kind ------------------------------------

namespace detail {

template <typename T>
struct HandleTarget {
    using type = void;
};
template <typename T>
struct HandleTarget<Handle<T>> {
    using type = T;
};

template <typename T>
struct AssetTarget {
    using type = void;
};
template <typename T>
struct AssetTarget<AssetRef<T>> {
    using type = T;
};
template <typename T>
struct AssetTarget<std::shared_ptr<T>> {
    using type = std::conditional_t<std::is_base_of_v<Asset, T>, T, void>;
};

template <typename T>
struct IsList : std::false_type {};
template <typename T, typename A>
struct IsList<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsMaybe : std::false_type {};
template <typename T>
struct IsMaybe<std::optional<T>> : std::true_type {};
template <typename T>
struct IsNamedMap : std::false_type {};
template <typename T, typename C, typename A>
struct IsNamedMap<std::map<std::string, T, C, A>> : std::true_type {};

template <typename T>
constexpr bool kIsObjectRef = std::is_same_v<T, Handle<GameObject>>;
template <typename T>
constexpr bool kIsComponentRef = std::is_base_of_v<Component, typename HandleTarget<T>::type>;
template <typename T>
constexpr bool kIsAssetRef = !std::is_void_v<typename AssetTarget<T>::type>;
template <typename T>
constexpr bool kIsReference =
    kIsObjectRef<T> || kIsComponentRef<T> || kIsAssetRef<T> || std::is_same_v<T, Binding>;

template <typename T>
constexpr bool kIsReferenceList = [] {
    if constexpr (IsList<T>::value) {
        return kIsReference<typename T::value_type>;
    } else {
        return false;
    }
}();

// "sub" continued by "rel": "a" + "b" is "a.b", "a" + "[1]" is "a[1]".
std::string JoinField(std::string_view sub, std::string_view rel);
std::string_view JsonTypeName(const nlohmann::json& value);
// The registered name of a component type, or its class name.
std::string ComponentTypeLabel(std::type_index type);

void ReadObjectRef(Handle<GameObject>& slot, const nlohmann::json& value, ReadContext& ctx,
                   const std::string& sub);
void ReadComponentRef(const nlohmann::json& value, ReadContext& ctx, const std::string& sub,
                      std::type_index fieldType, std::function<bool(const Component&)> accepts,
                      std::function<void(Component*)> assign);
// Null for JSON null; fails for a missing asset.
std::shared_ptr<Asset> ReadAssetName(const nlohmann::json& value, ReadContext& ctx,
                                     const std::string& sub, std::type_index type);
void ReadBinding(Binding& slot, const nlohmann::json& value, ReadContext& ctx,
                 const std::string& sub);

nlohmann::json WriteObjectRef(const GameObject* object, const WriteContext& w);
nlohmann::json WriteComponentRef(const Component* component, bool firstOfFieldType,
                                 const WriteContext& w);
nlohmann::json WriteBinding(const Binding& binding, const WriteContext& w);
void CopyBinding(Binding& copy, const Binding& original, const CloneMap& map);

// Content is checked more strictly than save files: a key that names no field
// of a record is a typo and fails the load.
template <typename T>
void CheckKnownKeys(const nlohmann::json& value, ReadContext& ctx, const std::string& sub) {
    if constexpr (IsRecord<T>) {
        if (!value.is_object()) return;  // the reader reports the type
        constexpr auto names = RecordFieldNames<T>();
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool known = false;
            for (std::string_view name : names) known = known || name == it.key();
            if (!known) ctx.Fail(JoinField(sub, it.key()), "unknown field '" + it.key() + "'");
        }
        T probe{};
        VisitFields(probe, [&](std::string_view name, auto& field) {
            const auto found = value.find(name);
            if (found != value.end()) {
                CheckKnownKeys<std::remove_cvref_t<decltype(field)>>(*found, ctx,
                                                                     JoinField(sub, name));
            }
        });
    } else if constexpr (IsMaybe<T>::value) {
        CheckKnownKeys<typename T::value_type>(value, ctx, sub);
    } else if constexpr (IsList<T>::value) {
        if (!value.is_array()) return;
        for (std::size_t i = 0; i < value.size(); ++i) {
            CheckKnownKeys<typename T::value_type>(value[i], ctx,
                                                   sub + "[" + std::to_string(i) + "]");
        }
    } else if constexpr (IsNamedMap<T>::value) {
        if (!value.is_object()) return;
        for (auto it = value.begin(); it != value.end(); ++it) {
            CheckKnownKeys<typename T::mapped_type>(it.value(), ctx, JoinField(sub, it.key()));
        }
    }
}

template <typename M>
void ReadPlainValue(M& slot, const nlohmann::json& value, ReadContext& ctx,
                    const std::string& sub) {
    CheckKnownKeys<M>(value, ctx, sub);
    M read = slot;  // a record keeps the defaults of the keys it lacks
    try {
        FromJson(value, read);
    } catch (const JsonError& error) {
        const std::string& at = error.Path();
        ctx.Fail(JoinField(sub, at == "(root)" ? std::string_view() : std::string_view(at)),
                 error.Problem());
    }
    slot = std::move(read);
}

template <typename M>
void ReadField(M& slot, const nlohmann::json& value, ReadContext& ctx, const std::string& sub) {
    static_assert(!std::is_pointer_v<M>, "a field refers through Handle<T> or AssetRef<T>");
    if constexpr (kIsObjectRef<M>) {
        ReadObjectRef(slot, value, ctx, sub);
    } else if constexpr (kIsComponentRef<M>) {
        using C = typename HandleTarget<M>::type;
        ReadComponentRef(
            value, ctx, sub, typeid(C),
            [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; },
            [&slot](Component* c) { slot = dynamic_cast<C*>(c); });
    } else if constexpr (kIsAssetRef<M>) {
        using A = typename AssetTarget<M>::type;
        std::shared_ptr<Asset> found = ReadAssetName(value, ctx, sub, typeid(A));
        std::shared_ptr<A> typed = std::dynamic_pointer_cast<A>(found);
        if (found && !typed) {
            ctx.Fail(sub, "asset '" + found->name() + "' is not a " + TypeDisplayName(typeid(A)));
        }
        slot = M(std::move(typed));
    } else if constexpr (std::is_same_v<M, Binding>) {
        ReadBinding(slot, value, ctx, sub);
    } else if constexpr (kIsReferenceList<M>) {
        if (value.is_null()) {
            slot.clear();
            return;
        }
        if (!value.is_array()) {
            ctx.Fail(sub, "expected array, got " + std::string(JsonTypeName(value)));
        }
        // Sized once: deferred references hold the addresses of the elements.
        slot.clear();
        slot.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            ReadField(slot[i], value[i], ctx, sub + "[" + std::to_string(i) + "]");
        }
    } else {
        ReadPlainValue(slot, value, ctx, sub);
    }
}

template <typename M>
nlohmann::json WriteField(const M& slot, const WriteContext& w) {
    if constexpr (kIsObjectRef<M>) {
        return WriteObjectRef(slot.Get(), w);
    } else if constexpr (kIsComponentRef<M>) {
        using C = typename HandleTarget<M>::type;
        const C* c = slot.Get();
        if (!c) return nullptr;
        return WriteComponentRef(c, c->gameObject().template GetComponent<C>() == c, w);
    } else if constexpr (kIsAssetRef<M>) {
        if (!slot) return nullptr;
        return slot->name();
    } else if constexpr (std::is_same_v<M, Binding>) {
        return WriteBinding(slot, w);
    } else if constexpr (kIsReferenceList<M>) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& element : slot) out.push_back(WriteField(element, w));
        return out;
    } else {
        return ToJson<nlohmann::json>(slot);
    }
}

template <typename M>
void CopyField(M& copy, const M& original, const CloneMap& map) {
    if constexpr (kIsObjectRef<M>) {
        copy = map.Map(original.Get());
    } else if constexpr (kIsComponentRef<M>) {
        using C = typename HandleTarget<M>::type;
        C* c = original.Get();
        copy = c ? dynamic_cast<C*>(map.Map(c)) : nullptr;
    } else if constexpr (std::is_same_v<M, Binding>) {
        CopyBinding(copy, original, map);
    } else if constexpr (kIsReferenceList<M>) {
        copy.clear();
        copy.resize(original.size());
        for (std::size_t i = 0; i < original.size(); ++i) CopyField(copy[i], original[i], map);
    } else {
        copy = original;
    }
}

template <typename A>
constexpr bool kNotAnArgumentKind = false;

template <typename A>
constexpr ArgumentKind ArgumentKindOf() {
    if constexpr (std::is_same_v<A, int>) {
        return ArgumentKind::Int;
    } else if constexpr (std::is_same_v<A, float>) {
        return ArgumentKind::Float;
    } else if constexpr (std::is_same_v<A, bool>) {
        return ArgumentKind::Bool;
    } else if constexpr (std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>) {
        return ArgumentKind::String;
    } else {
        static_assert(kNotAnArgumentKind<A>,
                      "a bindable method's argument is an int, float, bool or string");
        return ArgumentKind::None;
    }
}

template <typename A>
A ArgumentAs(const MethodArgument& argument) {
    if constexpr (std::is_same_v<A, std::string_view>) {
        return std::get<std::string>(argument);
    } else {
        return std::get<A>(argument);
    }
}

}  // namespace detail

template <typename T>
class TypeBuilder {
public:
    using Self = T;

    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename M, typename C>
    TypeBuilder& Field(std::string_view name, M C::*member) {
        static_assert(!std::is_function_v<M>,
                      "KILN_FIELD names a data member; methods go in KILN_METHOD");
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::string(name);
        f.read = [member](Component& c, const nlohmann::json& value, ReadContext& ctx) {
            detail::ReadField(static_cast<T&>(c).*member, value, ctx, std::string());
        };
        f.write = [member](const Component& c, const WriteContext& w) {
            return detail::WriteField(static_cast<const T&>(c).*member, w);
        };
        f.copy = [member](Component& copy, const Component& original, const CloneMap& map) {
            detail::CopyField(static_cast<T&>(copy).*member,
                              static_cast<const T&>(original).*member, map);
        };
        info_.AddField(std::move(f));
        return *this;
    }

    // A plain value behind a getter and a setter.
    template <typename G, typename GC, typename S, typename SC>
    TypeBuilder& Property(std::string_view name, G (GC::*get)() const, void (SC::*set)(S)) {
        using V = std::remove_cvref_t<G>;
        static_assert(std::is_same_v<V, std::remove_cvref_t<S>>,
                      "KILN_PROPERTY: the getter and setter disagree on the type");
        static_assert(!detail::kIsReference<V> && !detail::kIsReferenceList<V>,
                      "KILN_PROPERTY holds plain values; references are fields");
        static_assert(std::is_base_of_v<GC, T> && std::is_base_of_v<SC, T>);
        FieldInfo f;
        f.name = std::string(name);
        f.read = [get, set](Component& c, const nlohmann::json& value, ReadContext& ctx) {
            T& t = static_cast<T&>(c);
            V v = (t.*get)();
            detail::ReadPlainValue(v, value, ctx, std::string());
            (t.*set)(std::move(v));
        };
        f.write = [get](const Component& c, const WriteContext&) {
            return ToJson<nlohmann::json>(V((static_cast<const T&>(c).*get)()));
        };
        f.copy = [get, set](Component& copy, const Component& original, const CloneMap&) {
            (static_cast<T&>(copy).*set)((static_cast<const T&>(original).*get)());
        };
        info_.AddField(std::move(f));
        return *this;
    }

    template <typename R, typename C, typename... A>
    TypeBuilder& Method(std::string_view name, R (C::*method)(A...)) {
        return AddMethod<C, A...>(
            name, [method](C& c, auto&&... a) { (c.*method)(std::forward<decltype(a)>(a)...); });
    }
    template <typename R, typename C, typename... A>
    TypeBuilder& Method(std::string_view name, R (C::*method)(A...) const) {
        return AddMethod<C, A...>(
            name, [method](C& c, auto&&... a) { (c.*method)(std::forward<decltype(a)>(a)...); });
    }

private:
    template <typename C, typename... A, typename Call>
    TypeBuilder& AddMethod(std::string_view name, Call call) {
        static_assert(sizeof...(A) <= 1,
                      "a bindable method takes no argument or one int, float, bool or string");
        static_assert(std::is_base_of_v<C, T>);
        MethodInfo m;
        m.name = std::string(name);
        if constexpr (sizeof...(A) == 0) {
            m.call = [call](Component& c, const MethodArgument&) { call(static_cast<T&>(c)); };
        } else {
            using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
            m.argument = detail::ArgumentKindOf<Arg>();
            m.call = [call](Component& c, const MethodArgument& a) {
                call(static_cast<T&>(c), detail::ArgumentAs<Arg>(a));
            };
        }
        info_.AddMethod(std::move(m));
        return *this;
    }

    TypeInfo& info_;
};

// What KILN_REGISTER_COMPONENT hands the type's name and base to.
template <typename T>
class TypeRegistrar {
public:
    template <typename Base>
    void Register(std::string_view name) {
        TypeRegistry::Get().Add<T, Base>(name, &detail::DescribeByLookup<T>);
    }
};

template <typename T>
const TypeInfo& TypeRegistry::Register() {
    static_assert(detail::HasKilnRegistration<T>,
                  "the class needs KILN_COMPONENT(Type) in its body and "
                  "KILN_REGISTER_COMPONENT(Type, Base) in its .cpp");
    if (const TypeInfo* known = Find(typeid(T))) return *known;
    TypeRegistrar<T> registrar;
    KilnRegisterType(registrar);
    const TypeInfo* registered = Find(typeid(T));
    if (!registered) throw std::logic_error("KilnRegisterType did not register its type");
    return *registered;
}

template <typename Base>
const TypeInfo* TypeRegistry::EnsureBase() {
    if constexpr (std::is_same_v<Base, Component>) {
        return nullptr;
    } else if constexpr (detail::HasKilnRegistration<Base>) {
        return &Register<Base>();
    } else {
        const TypeInfo* base = Find(typeid(Base));
        if (!base) {
            throw std::logic_error("the base type " + TypeDisplayName(typeid(Base)) +
                                   " is not registered");
        }
        return base;
    }
}

template <typename T, typename Base>
const TypeInfo& TypeRegistry::Add(std::string_view name, void (*describe)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>, "a registered type is a component");
    static_assert(std::is_base_of_v<Component, Base> && std::is_base_of_v<Base, T> &&
                      !std::is_same_v<Base, T>,
                  "the base of a registered type is a component class it derives from");
    if (const TypeInfo* known = Find(typeid(T))) return *known;
    const TypeInfo* base = EnsureBase<Base>();
    // The name as written in the macro, without namespaces.
    const std::size_t colon = name.rfind("::");
    if (colon != std::string_view::npos) name.remove_prefix(colon + 2);
    std::unique_ptr<TypeInfo> info(new TypeInfo(std::string(name), typeid(T), base));
    info->isInstance_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if constexpr (std::is_base_of_v<Transform, T>) {
            info->attachTransform_ = [](GameObject& o) -> Transform* {
                if constexpr (std::is_same_v<T, Transform>) {
                    return &o.transform();
                } else {
                    return o.UseTransform<T>();
                }
            };
        } else {
            info->create_ = [] { return std::unique_ptr<Component>(new T()); };
        }
    }
    TypeBuilder<T> builder(*info);
    if (describe) describe(builder);
    return Insert(std::move(info));
}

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
