/*
 * Turns member pointers, getter and setter pairs and method pointers into functions that work on a
 * plain Component, and registers component classes together with their bases.
 * TypeRegistry::Register calls the class's KilnRegisterType, which leads to Add; Add sees to the
 * base, lets KilnDescribeType fill a new TypeInfo through a TypeBuilder, and inserts it last. A
 * data member's functions end in ReadField, WriteField or CopyField, which choose a branch at
 * compile time from the member's type, so a new field kind has to be considered in all three. A
 * slot must keep its address until the ReadContext has resolved its deferred references.
 */
#pragma once
// The template side of type_registry.h: how each field kind is read, written
// and copied, and the bodies of the registration templates. Included by
// type_registry.h; not a header of its own.
#include <optional>
#include <tuple>
#include <type_traits>

#include "kiln/data/math_json.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"

namespace kiln {

namespace detail {

// KilnRegisterType is found by argument-dependent lookup: T is a template argument of
// TypeRegistrar<T>, so the friend declared in T's body is visible here. A class that merely
// derives from a registered one does not pass, because TypeRegistrar<T>& does not convert to
// TypeRegistrar<Base>&.
template <typename T>
concept HasKilnRegistration = requires(TypeRegistrar<T>& registrar) {
    KilnRegisterType(registrar);
};

// Gives Add a plain function pointer for the describing step. The call inside is resolved by
// argument-dependent lookup when the template is instantiated, so it reaches the function in T's
// own namespace.
template <typename T>
void DescribeByLookup(TypeBuilder<T>& builder) {
    KilnDescribeType(builder);
}

// Field reading, writing and copying by kind ------------------------------------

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
// A shared_ptr counts as an asset reference only when its element derives from Asset; for any
// other element the type is void and the field is treated as a plain value. The base check needs T
// to be a complete type where the field is registered.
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
// Matches only std::map with std::string keys, the one map shape whose values CheckKnownKeys looks
// into.
template <typename T, typename C, typename A>
struct IsNamedMap<std::map<std::string, T, C, A>> : std::true_type {};

template <typename T>
constexpr bool kIsObjectRef = std::is_same_v<T, Handle<GameObject>>;
// For a type that is not a handle the target is void, and is_base_of is then simply false. For
// Handle<T>, T must be complete here, so the .cpp that registers the field has to include T's
// header.
template <typename T>
constexpr bool kIsComponentRef = std::is_base_of_v<Component, typename HandleTarget<T>::type>;
template <typename T>
constexpr bool kIsAssetRef = !std::is_void_v<typename AssetTarget<T>::type>;
template <typename T>
constexpr bool kIsReference =
    kIsObjectRef<T> || kIsComponentRef<T> || kIsAssetRef<T> || std::is_same_v<T, Binding>;

// The if constexpr keeps T::value_type from being named for types that have none, which a plain &&
// would not do. It looks one level deep: a vector of handles is a reference list, a vector of
// vectors of handles is not.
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
// Not a template, so what it needs to know of the handle's type comes in as functions: `accepts`
// tests a component against that type, and `assign` casts it and stores it in the slot.
void ReadComponentRef(const nlohmann::json& value, ReadContext& ctx, const std::string& sub,
                      std::type_index fieldType, std::function<bool(const Component&)> accepts,
                      std::function<void(Component*)> assign);
// Null for JSON null; fails for a missing asset.
std::shared_ptr<Asset> ReadAssetName(const nlohmann::json& value, ReadContext& ctx,
                                     const std::string& sub, std::type_index type);
void ReadBinding(Binding& slot, const nlohmann::json& value, ReadContext& ctx,
                 const std::string& sub);

nlohmann::json WriteObjectRef(const GameObject* object, const WriteContext& w);
// `firstOfFieldType` is true when GetComponent for the field's type, asked of the component's own
// object, gives this very component. With two matching components on one object, it is false for
// the one GetComponent does not return.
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
        // The probe exists only so that VisitFields can supply each field's name and type; its
        // values are never used. A record must therefore be default-constructible. Keys missing
        // from the JSON are allowed and skipped.
        T probe{};
        VisitFields(probe, [&](std::string_view name, auto& field) {
            const auto found = value.find(name);
            if (found != value.end()) {
                CheckKnownKeys<std::remove_cvref_t<decltype(field)>>(*found, ctx,
                                                                     JoinField(sub, name));
            }
        });
    } else if constexpr (IsMaybe<T>::value) {
        // An optional adds no level to the JSON, so the same value and the same path are checked
        // against the inner type. A null falls through, being neither an object nor an array.
        CheckKnownKeys<typename T::value_type>(value, ctx, sub);
    } else if constexpr (IsList<T>::value) {
        if (!value.is_array()) return;
        for (std::size_t i = 0; i < value.size(); ++i) {
            CheckKnownKeys<typename T::value_type>(value[i], ctx,
                                                   sub + "[" + std::to_string(i) + "]");
        }
    } else if constexpr (IsNamedMap<T>::value) {
        // The keys of a map are data, so any key is accepted; only the values are checked for
        // unknown fields.
        if (!value.is_object()) return;
        for (auto it = value.begin(); it != value.end(); ++it) {
            CheckKnownKeys<typename T::mapped_type>(it.value(), ctx, JoinField(sub, it.key()));
        }
    }
}

// Reads into a copy and assigns at the end, so the slot is untouched when the check or the
// conversion fails: Fail always throws.
template <typename M>
void ReadPlainValue(M& slot, const nlohmann::json& value, ReadContext& ctx,
                    const std::string& sub) {
    CheckKnownKeys<M>(value, ctx, sub);
    M read = slot;  // a record keeps the defaults of the keys it lacks
    try {
        FromJson(value, read);
    } catch (const JsonError& error) {
        const std::string& at = error.Path();
        // A path of "(root)" means the value itself is wrong, so nothing is added to `sub`.
        // Otherwise the paths are joined: "[2]" and "x" are reported as "[2].x".
        ctx.Fail(JoinField(sub, at == "(root)" ? std::string_view() : std::string_view(at)),
                 error.Problem());
    }
    slot = std::move(read);
}

// `sub` is the place within the field, empty for the field itself, and grows as lists are entered.
// The slot may be written after this returns, when a reference is resolved later.
template <typename M>
void ReadField(M& slot, const nlohmann::json& value, ReadContext& ctx, const std::string& sub) {
    static_assert(!std::is_pointer_v<M>, "a field refers through Handle<T> or AssetRef<T>");
    if constexpr (kIsObjectRef<M>) {
        ReadObjectRef(slot, value, ctx, sub);
    } else if constexpr (kIsComponentRef<M>) {
        using C = typename HandleTarget<M>::type;
        // The slot is captured by reference, so it has to outlive the call to `assign`. The
        // dynamic_cast lets a Handle to a base class hold a component of a derived one.
        ReadComponentRef(
            value, ctx, sub, typeid(C),
            [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; },
            [&slot](Component* c) { slot = dynamic_cast<C*>(c); });
    } else if constexpr (kIsAssetRef<M>) {
        using A = typename AssetTarget<M>::type;
        std::shared_ptr<Asset> found = ReadAssetName(value, ctx, sub, typeid(A));
        std::shared_ptr<A> typed = std::dynamic_pointer_cast<A>(found);
        // A null `found` comes from JSON null and is no error: the slot is then set to an empty
        // reference. Only an asset that exists but has another class fails.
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
        // Because the list was cleared first, every element starts from its default and none keeps
        // a value from before. Growing the list element by element could move earlier elements
        // away from the addresses already handed out.
        slot.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            ReadField(slot[i], value[i], ctx, sub + "[" + std::to_string(i) + "]");
        }
    } else {
        ReadPlainValue(slot, value, ctx, sub);
    }
}

// The inverse of ReadField: component and asset references that are unset become JSON null, and
// assets are written by name alone.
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

// The map must already hold the whole copied tree when this runs. A reference to an object not yet
// added would map to itself, and the copy would go on pointing into the original.
template <typename M>
void CopyField(M& copy, const M& original, const CloneMap& map) {
    if constexpr (kIsObjectRef<M>) {
        copy = map.Map(original.Get());
    } else if constexpr (kIsComponentRef<M>) {
        using C = typename HandleTarget<M>::type;
        C* c = original.Get();
        // The map deals in Component pointers, so the result is cast back to the handle's type. An
        // empty handle skips the map and stays empty.
        copy = c ? dynamic_cast<C*>(map.Map(c)) : nullptr;
    } else if constexpr (std::is_same_v<M, Binding>) {
        CopyBinding(copy, original, map);
    } else if constexpr (kIsReferenceList<M>) {
        copy.clear();
        // The copy was cleared before the original is read, so the two must be different lists.
        copy.resize(original.size());
        for (std::size_t i = 0; i < original.size(); ++i) CopyField(copy[i], original[i], map);
    } else {
        // Asset references come here as well as plain values: they are assigned without mapping,
        // so a copied shared_ptr shares the original's asset.
        copy = original;
    }
}

// Depends on A so that the static_assert below fires only when an unsupported type is really used;
// a bare false could be rejected even if that branch were never instantiated.
template <typename A>
constexpr bool kNotAnArgumentKind = false;

// Matches exact types, with const and references already stripped by the caller. A double, a long
// or an unsigned parameter is refused at compile time and not converted.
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

// std::get converts nothing, so the argument must already hold the method's kind;
// MethodInfo::Invoke is the entry that also takes an int for a float. A string_view points into
// the argument itself and is valid only as long as that lives.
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
template <typename M, typename C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string_view name, M C::*member) {
    static_assert(!std::is_function_v<M>,
                  "KILN_FIELD names a data member; methods go in KILN_METHOD");
    // The address of an inherited member has the base's type, so C can be a base of T. The lambdas
    // cast to T first, and the member pointer then applies through the ordinary conversion to C.
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::string(name);
    // The static_cast is unchecked: these functions must be given a component that really is a T.
    // The cast also rules out virtual inheritance from Component, which would not compile.
    f.read = [member](Component& c, const nlohmann::json& value, ReadContext& ctx) {
        detail::ReadField(static_cast<T&>(c).*member, value, ctx, std::string());
    };
    f.write = [member](const Component& c, const WriteContext& w) {
        return detail::WriteField(static_cast<const T&>(c).*member, w);
    };
    f.copy = [member](Component& copy, const Component& original, const CloneMap& map) {
        detail::CopyField(static_cast<T&>(copy).*member, static_cast<const T&>(original).*member,
                          map);
    };
    info_.AddField(std::move(f));
    return *this;
}

template <typename T>
template <typename G, typename GC, typename S, typename SC>
TypeBuilder<T>& TypeBuilder<T>::Property(std::string_view name, G (GC::*get)() const,
                                         void (SC::*set)(S)) {
    using V = std::remove_cvref_t<G>;
    // Only const and references are ignored in the comparison. A getter returning const
    // std::string& suits a setter taking std::string, but a getter returning std::string_view does
    // not.
    static_assert(std::is_same_v<V, std::remove_cvref_t<S>>,
                  "KILN_PROPERTY: the getter and setter disagree on the type");
    static_assert(!detail::kIsReference<V> && !detail::kIsReferenceList<V>,
                  "KILN_PROPERTY holds plain values; references are fields");
    static_assert(std::is_base_of_v<GC, T> && std::is_base_of_v<SC, T>);
    FieldInfo f;
    f.name = std::string(name);
    f.read = [get, set](Component& c, const nlohmann::json& value, ReadContext& ctx) {
        T& t = static_cast<T&>(c);
        // Starting from the current value lets a record keep the fields that the JSON leaves out.
        // The setter runs once, with the finished value, and not at all when reading throws.
        V v = (t.*get)();
        detail::ReadPlainValue(v, value, ctx, std::string());
        (t.*set)(std::move(v));
    };
    f.write = [get](const Component& c, const WriteContext&) {
        return ToJson<nlohmann::json>(V((static_cast<const T&>(c).*get)()));
    };
    // Copying goes through the setter, so whatever it does besides storing also happens on the
    // copy. No mapping is needed, because references are refused above.
    f.copy = [get, set](Component& copy, const Component& original, const CloneMap&) {
        (static_cast<T&>(copy).*set)((static_cast<const T&>(original).*get)());
    };
    info_.AddField(std::move(f));
    return *this;
}

template <typename T>
template <typename R, typename C, typename... A>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string_view name, R (C::*method)(A...)) {
    // The lambda's body discards the method's return value, which is how methods of any return
    // type fit the same call signature.
    return AddMethod<C, A...>(
        name, [method](C& c, auto&&... a) { (c.*method)(std::forward<decltype(a)>(a)...); });
}

template <typename T>
template <typename R, typename C, typename... A>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string_view name, R (C::*method)(A...) const) {
    // A pointer to a const method is a different type and would not match the other overload.
    return AddMethod<C, A...>(
        name, [method](C& c, auto&&... a) { (c.*method)(std::forward<decltype(a)>(a)...); });
}

template <typename T>
template <typename C, typename... A, typename Call>
TypeBuilder<T>& TypeBuilder<T>::AddMethod(std::string_view name, Call call) {
    static_assert(sizeof...(A) <= 1,
                  "a bindable method takes no argument or one int, float, bool or string");
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m;
    m.name = std::string(name);
    if constexpr (sizeof...(A) == 0) {
        m.call = [call](Component& c, const MethodArgument&) { call(static_cast<T&>(c)); };
    } else {
        using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
        // Arg is the bare type, so a const std::string& parameter is registered as a string. The
        // value made by ArgumentAs lives until the call has finished, which keeps such a reference
        // valid. Methods without a parameter keep ArgumentKind::None.
        m.argument = detail::ArgumentKindOf<Arg>();
        m.call = [call](Component& c, const MethodArgument& a) {
            call(static_cast<T&>(c), detail::ArgumentAs<Arg>(a));
        };
    }
    info_.AddMethod(std::move(m));
    return *this;
}

template <typename T>
template <typename Base>
void TypeRegistrar<T>::Register(std::string_view name) {
    TypeRegistry::Get().Add<T, Base>(name, &detail::DescribeByLookup<T>);
}

// The early return makes repeated registration harmless. Otherwise KilnRegisterType calls back
// into Add, and since it returns nothing, the type is looked up again to confirm that it arrived.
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

// Returns null for Component itself, which ends the base chain. A base with KILN_COMPONENT is
// registered on the spot, recursively: for Ghost deriving from Enemy deriving from Component,
// Enemy is inserted before Ghost. A base without it must have been added earlier, or this throws.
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
    // For a type already known, the name and `describe` passed now are ignored and the first
    // registration stands.
    if (const TypeInfo* known = Find(typeid(T))) return *known;
    const TypeInfo* base = EnsureBase<Base>();
    // The name as written in the macro, without namespaces.
    const std::size_t colon = name.rfind("::");
    // For "game::Ghost", rfind gives 4 and six characters are dropped, leaving "Ghost".
    if (colon != std::string_view::npos) name.remove_prefix(colon + 2);
    // Uses new directly because the constructor is private: the registry is a friend of TypeInfo,
    // std::make_unique is not.
    std::unique_ptr<TypeInfo> info(new TypeInfo(std::string(name), typeid(T), base));
    info->isInstance_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    // An abstract class, or one without a public default constructor, gets no factory, so
    // canCreate() and isTransform() are false. It still serves as a base and still has its fields,
    // methods and IsInstance.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if constexpr (std::is_base_of_v<Transform, T>) {
            info->attachTransform_ = [](GameObject& o) -> Transform* {
                if constexpr (std::is_same_v<T, Transform>) {
                    // For Transform itself nothing is created; the transform the object already
                    // has is returned.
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
    // Runs before Insert, so the type is complete when it can first be found, and an exception
    // here leaves it unregistered. A null `describe` gives a type with no fields or methods of its
    // own.
    if (describe) describe(builder);
    return Insert(std::move(info));
}

}  // namespace kiln
