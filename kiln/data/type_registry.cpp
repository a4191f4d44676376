/*
 * Reads object and component references, asset names and bound method calls from JSON, writes them
 * back except for assets, and keeps the registry of component types they are checked against.
 * Reading takes two passes: a reader checks a value's shape at once and hands whatever needs
 * another object to ReadContext::Defer, and ResolveDeferred runs those steps later, once the
 * document's objects and roots are in place. ReadContext tracks the current object, component and
 * field, and Fail puts them into the error it throws. Type descriptions link to their base type,
 * so member lookups walk from the derived type upwards.
 */
#include "kiln/data/type_registry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kiln {

namespace {

// Joins the known parts and skips the empty ones, so the commas and colons stay right for any
// combination. Source "a.json", object "Room/Lamp", no component and field "color" give "a.json:
// object 'Room/Lamp', field 'color': " followed by the problem.
std::string FormatContentError(const std::string& source, const std::string& objectPath,
                               const std::string& component, const std::string& field,
                               const std::string& problem) {
    std::string where;
    if (!objectPath.empty()) where = "object '" + objectPath + "'";
    if (!component.empty())
        where += (where.empty() ? "" : ", ") + ("component '" + component + "'");
    if (!field.empty()) where += (where.empty() ? "" : ", ") + ("field '" + field + "'");
    std::string text = source.empty() ? std::string("(document)") : source;
    text += ": ";
    if (!where.empty()) text += where + ": ";
    return text + problem;
}

// Keeps empty parts, which ResolvePath relies on to reject malformed paths: "a//b" gives "a", "",
// "b", and "a/" gives "a", "". The views point into the caller's characters, so they must not
// outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t slash = path.find('/');
        // With no slash left, the count is npos and substr takes the whole remainder as the last
        // part.
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

void DescribeTransform(TypeBuilder<Transform>& type) {
    // Local placement, as the transform's own setters take it.
    type.Property("position", &Transform::localPosition,
                  static_cast<void (Transform::*)(Vec3)>(&Transform::SetLocalPosition));
    // The setters for position and scale need a cast to pick the Vec3 overload; this one is passed
    // as it is.
    type.Property("rotation", &Transform::localRotation, &Transform::SetLocalRotation);
    type.Property("scale", &Transform::localScale,
                  static_cast<void (Transform::*)(Vec3)>(&Transform::SetLocalScale));
}

}  // namespace

// The base class is initialised before the members, so the message is formatted while the strings
// are still intact; the moves come afterwards.
ContentError::ContentError(std::string source, std::string objectPath, std::string component,
                           std::string field, std::string problem)
    : std::runtime_error(FormatContentError(source, objectPath, component, field, problem)),
      source_(std::move(source)),
      objectPath_(std::move(objectPath)),
      component_(std::move(component)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

Error ContentError::ToError() const {
    const std::string where = source_.empty() ? std::string("(document)") : source_;
    std::string text = what();
    // The message is "<where>: <rest>"; the rest is the what.
    if (text.rfind(where + ": ", 0) == 0) text.erase(0, where.size() + 2);
    return {where, std::move(text)};
}

// A ContentError knows its own source, so the source argument is used just for other exceptions.
Error ErrorFromException(const std::exception& e, std::string_view source) {
    if (const auto* content = dynamic_cast<const ContentError*>(&e)) return content->ToError();
    return {std::string(source), e.what()};
}

// ReadContext ------------------------------------------------------------------

ReadContext::ReadContext(std::string source, AssetFinder assets)
    : source_(std::move(source)), assets_(std::move(assets)) {}

void ReadContext::SetObject(GameObject* object, std::string documentPath) {
    // Replaces the whole place, so the component and field of the previous object cannot show up
    // in errors about this one.
    place_ = Place{object, std::move(documentPath), {}, {}};
}

// Clears the field too, since a field name belongs to the component that was being read. Call it
// before SetField.
void ReadContext::SetComponent(std::string typeName) {
    place_.component = std::move(typeName);
    place_.field.clear();
}

void ReadContext::SetField(std::string name) {
    place_.field = std::move(name);
}

// Always throws, and callers depend on that: they use pointers and iterators right after a failed
// check without returning first. The sub argument is the position inside the current field, so
// field "onClick" with sub "[1].target" is reported as "onClick[1].target".
void ReadContext::Fail(std::string_view sub, std::string_view problem) const {
    throw ContentError(source_, place_.objectPath, place_.component,
                       detail::JoinField(place_.field, sub), std::string(problem));
}

// An empty finder is treated like a finder that returns null: both end in the same error, so a
// caller gets a non-null asset or an exception.
std::shared_ptr<Asset> ReadContext::FindAsset(std::string_view name, std::type_index type,
                                              std::string_view sub) {
    std::shared_ptr<Asset> asset = assets_ ? assets_(name, type) : nullptr;
    if (!asset) {
        Fail(sub, "no " + TypeDisplayName(type) + " asset named '" + std::string(name) + "'");
    }
    // Records the asset with the name and type it was asked for. Nothing is merged here, so asking
    // twice for one name adds two entries.
    found_.push_back(FoundAsset{std::string(name), type, asset});
    return asset;
}

// Saves the current place beside the step, because by the time the step runs the context has moved
// on to other fields.
void ReadContext::Defer(std::function<void(ReadContext&)> resolve) {
    deferred_.emplace_back(place_, std::move(resolve));
}

void ReadContext::ResolveDeferred() {
    // Goes by index and reads the size anew on each turn, so a step that defers another one gets
    // it run in this same loop.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        place_ = deferred_[i].first;
        // The function is moved out before the call, because a Defer inside it can make the list
        // grow and move its elements while the function is still running.
        auto resolve = std::move(deferred_[i].second);
        resolve(*this);
    }
    deferred_.clear();
}

bool ReadContext::IsDocumentRoot(const GameObject* object) const {
    return std::find(roots_.begin(), roots_.end(), object) != roots_.end();
}

// Stops at a document root even when that root has a parent of its own. If root "Lamp" hangs under
// "Room", its child "Bulb" gives "Lamp/Bulb", which is also the form ResolvePath takes.
std::string ReadContext::DocumentPath(const GameObject& object) const {
    std::string path = object.name();
    for (const GameObject* o = &object; !IsDocumentRoot(o) && o->parent() != nullptr;) {
        o = o->parent();
        path = o->name() + "/" + path;
    }
    return path;
}

// Walks the path part by part and returns a non-null object or throws. The first part picks the
// start: "." or ".." begins at the current object, anything else must name a document root. From
// "Room/Lamp", the path "../Door" goes up to "Room" and then down to its child "Door".
GameObject* ReadContext::ResolvePath(std::string_view path, std::string_view sub) const {
    const std::string quoted = "'" + std::string(path) + "'";
    if (path.empty()) Fail(sub, "empty path (null means no reference)");
    const std::vector<std::string_view> parts = SplitPath(path);
    for (std::string_view part : parts) {
        if (part.empty()) Fail(sub, "malformed path " + quoted);
    }

    GameObject* at = nullptr;
    std::size_t next = 0;
    if (parts[0] == "." || parts[0] == "..") {
        // The index stays at 0 here, so the loop below still handles the leading "." or ".."
        // itself.
        at = place_.object;
        if (!at) Fail(sub, "relative path " + quoted + " outside an object");
    } else {
        // Counts all matches instead of stopping at the first, so that a duplicate name is an
        // error and not a silent choice of whichever comes first. The child search below does the
        // same.
        int matches = 0;
        for (GameObject* root : roots_) {
            if (root->name() == parts[0]) {
                at = root;
                ++matches;
            }
        }
        if (matches == 0) {
            Fail(sub, "no object at " + quoted + ": no root object is named '" +
                          std::string(parts[0]) + "'");
        }
        if (matches > 1) {
            Fail(sub, "path " + quoted + " is ambiguous: several root objects are named '" +
                          std::string(parts[0]) + "'");
        }
        // The first part was used up by finding the root, so the walk goes on with the second.
        next = 1;
    }
    for (; next < parts.size(); ++next) {
        const std::string_view part = parts[next];
        if (part == ".") continue;
        if (part == "..") {
            // A document root may have a parent outside the document, so the root test is needed
            // besides the null test to keep paths inside.
            if (IsDocumentRoot(at) || at->parent() == nullptr) {
                Fail(sub, "path " + quoted + " leads out of the document");
            }
            at = at->parent();
            continue;
        }
        GameObject* found = nullptr;
        int matches = 0;
        for (int i = 0; i < at->childCount(); ++i) {
            GameObject* child = at->GetChild(i);
            if (child->name() == part) {
                found = child;
                ++matches;
            }
        }
        if (matches == 0) {
            Fail(sub, "no object at " + quoted + ": '" + DocumentPath(*at) + "' has no child '" +
                          std::string(part) + "'");
        }
        if (matches > 1) {
            Fail(sub, "path " + quoted + " is ambiguous: '" + DocumentPath(*at) +
                          "' has several children named '" + std::string(part) + "'");
        }
        at = found;
    }
    return at;
}

// CloneMap ---------------------------------------------------------------------

GameObject* CloneMap::Map(GameObject* original) const {
    // An object without an entry comes back unchanged, so a reference to something that was not
    // cloned goes on pointing at the same object. The component overload works alike.
    const auto it = objects_.find(original);
    return it != objects_.end() ? it->second : original;
}

Component* CloneMap::Map(Component* original) const {
    const auto it = components_.find(original);
    return it != components_.end() ? it->second : original;
}

// Types ------------------------------------------------------------------------

bool MethodInfo::Invoke(Component& target, const MethodArgument& value) const {
    // Calls the method when the kinds match, and otherwise allows a single conversion, int to
    // float, so 3 reaches a float method as 3.0f. Any other mismatch returns false and the method
    // is not called.
    const ArgumentKind given = KindOf(value);
    if (given == argument) {
        call(target, value);
        return true;
    }
    if (argument == ArgumentKind::Float && given == ArgumentKind::Int) {
        call(target, MethodArgument(static_cast<float>(std::get<int>(value))));
        return true;
    }
    return false;
}

// Compares addresses along the base chain, starting with this type, so a type counts as deriving
// from itself.
bool TypeInfo::DerivesFrom(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        if (t == &other) return true;
    }
    return false;
}

// Returns the first match in the object's component order and passes over components that are no
// longer alive. The pointer is borrowed from the object; null means there is none.
Component* TypeInfo::FindOn(const GameObject& object) const {
    for (const auto& c : object.components()) {
        if (c->Alive() && IsInstance(*c)) return c.get();
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const FieldInfo& f : t->fields_) {
            if (f.name == name) return &f;
        }
    }
    return nullptr;
}

// The most derived type is searched first, so a method registered again by a derived type hides
// the one of its base.
const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const MethodInfo& m : t->methods_) {
            if (m.name == name) return &m;
        }
    }
    return nullptr;
}

// Recurses to the base first, so inherited fields come before the type's own, in registration
// order. The pointers refer to the registered entries, not to copies.
std::vector<const FieldInfo*> TypeInfo::Fields() const {
    std::vector<const FieldInfo*> out = base_ ? base_->Fields() : std::vector<const FieldInfo*>{};
    for (const FieldInfo& f : fields_) out.push_back(&f);
    return out;
}

void TypeInfo::AddField(FieldInfo field) {
    // A document's component entry holds its fields beside these keys.
    if (field.name == "type" || field.name == "enabled") {
        throw std::logic_error(name_ + ": a field cannot be named '" + field.name + "'");
    }
    // FindField also looks through the bases, so a derived type cannot reuse an inherited field
    // name. Methods are looser, as AddMethod checks its own list alone.
    if (FindField(field.name)) {
        throw std::logic_error(name_ + ": field '" + field.name + "' is registered twice");
    }
    fields_.push_back(std::move(field));
}

void TypeInfo::AddMethod(MethodInfo method) {
    // A derived type may register an override again; one type may not list a name twice.
    for (const MethodInfo& m : methods_) {
        if (m.name == method.name) {
            throw std::logic_error(name_ + ": method '" + method.name + "' is registered twice");
        }
    }
    methods_.push_back(std::move(method));
}

// Runs while the static in Get() is being initialised, so nothing reached from here may call
// Get(): entering that initialisation again is undefined behaviour.
TypeRegistry::TypeRegistry() {
    Add<Transform, Component>("Transform", &DescribeTransform);
}

// Built on the first call, so code that registers types during static initialisation finds a ready
// registry whatever the order of source files.
TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    // Checked before anything is stored, so a rejected type leaves the registry as it was.
    if (byName_.count(info->name()) != 0) {
        throw std::logic_error("two component types are named '" + info->name() + "'");
    }
    // Taken before the move, which leaves info null. The description is on the heap, so this
    // address stays valid as the list grows, and both maps can hold it.
    const TypeInfo* t = info.get();
    types_.push_back(std::move(info));
    byName_.emplace(t->name(), t);
    byType_.emplace(t->type(), t);
    return *t;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it != byName_.end() ? it->second : nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    const auto it = byType_.find(type);
    return it != byType_.end() ? it->second : nullptr;
}

// An empty view means the type is not registered; ComponentTypeName tests for this and falls back
// to the C++ type's display name.
std::string_view TypeRegistry::NameOf(const Component& component) const {
    const TypeInfo* t = TypeOf(component);
    return t ? std::string_view(t->name()) : std::string_view();
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
    std::vector<const TypeInfo*> out;
    out.reserve(types_.size());
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

std::string ComponentTypeName(const Component& component) {
    const std::string_view name = TypeRegistry::Get().NameOf(component);
    return name.empty() ? TypeDisplayName(typeid(component)) : std::string(name);
}

// Field kinds ------------------------------------------------------------------

namespace detail {

// Adds a dot between names but none before an index: "calls" and "[2]" give "calls[2]", and
// "calls[2]" with "target" gives "calls[2].target". If either side is empty, the other comes back
// as it is.
std::string JoinField(std::string_view sub, std::string_view rel) {
    if (rel.empty()) return std::string(sub);
    if (sub.empty() || rel.front() == '[') return std::string(sub) + std::string(rel);
    return std::string(sub) + "." + std::string(rel);
}

std::string_view JsonTypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "object";
        case nlohmann::json::value_t::array:
            return "array";
        case nlohmann::json::value_t::string:
            return "string";
        case nlohmann::json::value_t::boolean:
            return "boolean";
        // The JSON library keeps signed and unsigned integers as separate kinds; messages use one
        // word for both.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "integer";
        case nlohmann::json::value_t::number_float:
            return "number";
        default:
            return "binary";
    }
}

std::string ComponentTypeLabel(std::type_index type) {
    const TypeInfo* t = TypeRegistry::Get().Find(type);
    return t ? t->name() : TypeDisplayName(type);
}

// Null takes effect at once, while a path waits for ResolveDeferred, since the object it names may
// not have been read yet. Until then the slot keeps its old value.
void ReadObjectRef(Handle<GameObject>& slot, const nlohmann::json& value, ReadContext& ctx,
                   const std::string& sub) {
    if (value.is_null()) {
        slot.Reset();
        return;
    }
    if (!value.is_string()) {
        ctx.Fail(sub, "expected an object path or null, got " + std::string(JsonTypeName(value)));
    }
    // The slot is captured by reference, so it must stay at the same address until ResolveDeferred
    // has run. The path and sub are copied because the JSON value may be gone by then.
    ctx.Defer([&slot, path = value.get<std::string>(), sub](ReadContext& c) {
        slot = c.ResolvePath(path, sub);
    });
}

// Takes a plain path, meaning the first live component there that the field accepts, or an object
// that also names the component type. The shape and the type name are checked now; the path and
// the component itself have to wait. The accepts and assign functions hide the field's concrete
// type from this code.
void ReadComponentRef(const nlohmann::json& value, ReadContext& ctx, const std::string& sub,
                      std::type_index fieldType, std::function<bool(const Component&)> accepts,
                      std::function<void(Component*)> assign) {
    if (value.is_null()) {
        assign(nullptr);
        return;
    }
    std::string targetPath;
    std::string targetSub = sub;
    const TypeInfo* named = nullptr;
    if (value.is_string()) {
        targetPath = value.get<std::string>();
    } else if (value.is_object()) {
        // Unknown keys are looked for first, so a misspelt "target" is reported under its own key
        // and not as a missing path.
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() != "target" && it.key() != "component") {
                ctx.Fail(JoinField(sub, it.key()),
                         "unknown key '" + it.key() +
                             "'; a component reference is {\"target\": path, \"component\": type}");
            }
        }
        // Path errors should point at the "target" key in this form, but at the field itself when
        // the value is a plain string.
        targetSub = JoinField(sub, "target");
        const auto target = value.find("target");
        if (target == value.end() || !target->is_string())
            ctx.Fail(targetSub, "expected an object path");
        targetPath = target->get<std::string>();
        const auto component = value.find("component");
        if (component == value.end() || !component->is_string()) {
            ctx.Fail(JoinField(sub, "component"), "expected a component type name");
        }
        named = TypeRegistry::Get().Find(component->get<std::string>());
        if (!named) {
            ctx.Fail(JoinField(sub, "component"),
                     "unknown component type '" + component->get<std::string>() + "'");
        }
    } else {
        ctx.Fail(sub, "expected an object path, {\"target\", \"component\"} or null, got " +
                          std::string(JsonTypeName(value)));
    }
    ctx.Defer([sub, targetPath, targetSub, named, fieldType, accepts = std::move(accepts),
               assign = std::move(assign)](ReadContext& c) {
        GameObject* object = c.ResolvePath(targetPath, targetSub);
        for (const auto& component : object->components()) {
            // With a type named, the first live instance of it decides: if the field does not
            // accept it, that is an error and later components are not tried. Without one,
            // unsuitable components are passed over until one fits.
            if (!component->Alive()) continue;
            if (named && !named->IsInstance(*component)) continue;
            if (!accepts(*component)) {
                if (!named) continue;
                c.Fail(JoinField(sub, "component"),
                       named->name() + " is not a " + ComponentTypeLabel(fieldType));
            }
            assign(component.get());
            return;
        }
        c.Fail(sub, "no " + (named ? named->name() : ComponentTypeLabel(fieldType)) + " on '" +
                        c.DocumentPath(*object) + "'");
    });
}

// Null is a valid "no asset" and gives a null pointer, whereas an empty string is an error. Unlike
// object references, the asset is looked up right away.
std::shared_ptr<Asset> ReadAssetName(const nlohmann::json& value, ReadContext& ctx,
                                     const std::string& sub, std::type_index type) {
    if (value.is_null()) return nullptr;
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        ctx.Fail(sub, "expected the name of a " + TypeDisplayName(type) + " asset or null, got " +
                          (value.is_string() ? std::string("an empty name")
                                             : std::string(JsonTypeName(value))));
    }
    return ctx.FindAsset(value.get_ref<const std::string&>(), type, sub);
}

namespace {

// Converts the value to exactly the kind the method declares, or fails. The wrong lambda ends in
// Fail and so throws, which is why the code after it can take the JSON type for granted.
MethodArgument ReadArgument(const nlohmann::json& value, ArgumentKind kind, ReadContext& ctx,
                            const std::string& at, const std::string& method) {
    auto wrong = [&](std::string_view expected) {
        ctx.Fail(at, method + " takes " + std::string(expected) + ", got " +
                         std::string(JsonTypeName(value)));
    };
    switch (kind) {
        case ArgumentKind::None:
            ctx.Fail(at, method + " takes no argument");
        case ArgumentKind::Int: {
            // True for whole-number JSON kinds alone, so 2.0 is refused even though its value is
            // whole.
            if (!value.is_number_integer()) wrong("an int");
            // Unsigned values are compared as unsigned first. Read as a signed 64-bit number,
            // 18446744073709551615 would turn into -1 and seem to fit.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <=
                                        static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                  : std::in_range<int>(value.get<std::int64_t>());
            if (!fits) ctx.Fail(at, value.dump() + " is out of range for an int");
            return static_cast<int>(value.get<std::int64_t>());
        }
        case ArgumentKind::Float: {
            if (!value.is_number()) wrong("a float");
            const double d = value.get<double>();
            // Written as a negated comparison so that NaN fails as well, since comparing with NaN
            // gives false. The check must come before the cast, because converting a double
            // outside float's range, such as 1e39, is undefined behaviour.
            if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) {
                ctx.Fail(at, value.dump() + " is out of range for a float");
            }
            return static_cast<float>(d);
        }
        case ArgumentKind::String:
            if (!value.is_string()) wrong("a string");
            return value.get<std::string>();
        case ArgumentKind::Bool:
            if (!value.is_boolean()) wrong("a bool");
            return value.get<bool>();
    }
    return {};
}

nlohmann::json WriteArgument(const MethodArgument& argument) {
    switch (KindOf(argument)) {
        case ArgumentKind::Int:
            return std::get<int>(argument);
        case ArgumentKind::Float:
            return ToJson<nlohmann::json>(std::get<float>(argument));
        case ArgumentKind::String:
            return std::get<std::string>(argument);
        case ArgumentKind::Bool:
            return std::get<bool>(argument);
        case ArgumentKind::None:
            break;
    }
    return nullptr;
}

}  // namespace

// Checks the entire array before touching the slot, so a bad entry throws and leaves the old calls
// in place. Types, methods and arguments are checked now; targets are resolved later.
void ReadBinding(Binding& slot, const nlohmann::json& value, ReadContext& ctx,
                 const std::string& sub) {
    if (value.is_null()) {
        slot.ClearCalls();
        return;
    }
    if (!value.is_array()) {
        ctx.Fail(sub, "expected an array of calls, got " + std::string(JsonTypeName(value)));
    }
    const TypeRegistry& registry = TypeRegistry::Get();
    // Two lists with matching indexes: the calls as they will be stored, and the target paths,
    // which are needed again once the slot has its calls.
    std::vector<BoundCall> calls(value.size());
    std::vector<std::string> targets(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const nlohmann::json& entry = value[i];
        const std::string at = sub + "[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            ctx.Fail(at, "expected {\"target\", \"component\", \"method\"[, \"argument\"]}, got " +
                             std::string(JsonTypeName(entry)));
        }
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key != "target" && key != "component" && key != "method" && key != "argument") {
                ctx.Fail(JoinField(at, key), "unknown key '" + key + "' in a bound call");
            }
        }
        // Returns a reference to the string inside the entry, without a copy. A missing,
        // non-string or empty value ends in Fail, so the iterator is not used past the end.
        auto text = [&](const char* key) -> const std::string& {
            const auto found = entry.find(key);
            if (found == entry.end() || !found->is_string() ||
                found->get_ref<const std::string&>().empty()) {
                ctx.Fail(JoinField(at, key), "expected a non-empty string");
            }
            return found->get_ref<const std::string&>();
        };
        targets[i] = text("target");
        BoundCall& call = calls[i];
        call.component = text("component");
        call.method = text("method");
        const TypeInfo* type = registry.Find(call.component);
        if (!type) {
            ctx.Fail(JoinField(at, "component"), "unknown component type '" + call.component + "'");
        }
        const MethodInfo* method = type->FindMethod(call.method);
        if (!method) {
            ctx.Fail(JoinField(at, "method"),
                     type->name() + " has no bindable method '" + call.method + "'");
        }
        const std::string label = type->name() + "." + method->name;
        const auto argument = entry.find("argument");
        // An explicit null counts as no argument: fine for a method that takes none, an error for
        // one that needs a value.
        if (argument != entry.end() && !argument->is_null()) {
            call.argument =
                ReadArgument(*argument, method->argument, ctx, JoinField(at, "argument"), label);
        } else if (method->argument != ArgumentKind::None) {
            ctx.Fail(JoinField(at, "argument"),
                     label + " takes a " + std::string(ArgumentKindName(method->argument)) +
                         " argument");
        }
    }
    // Must come before the deferred steps run, since they look up their call in the slot by index.
    slot.SetCalls(std::move(calls));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::string at = JoinField(sub + "[" + std::to_string(i) + "]", "target");
        // Captures the index rather than a pointer to the call. The slot must stay where it is,
        // and its list must not be replaced or reordered, until ResolveDeferred has run.
        ctx.Defer([&slot, i, at, path = targets[i]](ReadContext& c) {
            GameObject* target = c.ResolvePath(path, at);
            BoundCall& call = slot.calls()[i];
            // This name was already found when the entry was read, and the registry code here
            // never removes a type, so the result is used without a null test.
            const TypeInfo* type = TypeRegistry::Get().Find(call.component);
            if (!type->FindOn(*target)) {
                c.Fail(at, "no " + call.component + " on '" + c.DocumentPath(*target) + "' for " +
                               call.method);
            }
            // The call stores the object, not the component; the component stays identified by its
            // type name.
            call.target = target;
        });
    }
}

// An empty reference is written as null, which ReadObjectRef turns back into an empty slot.
nlohmann::json WriteObjectRef(const GameObject* object, const WriteContext& w) {
    if (!object) return nullptr;
    return w.PathOf(*object);
}

// A bare path is enough when the component is the first on its object that fits the field, because
// that is the one ReadComponentRef picks for a plain string. Otherwise the type name is written as
// well. The caller has to work out which case applies.
nlohmann::json WriteComponentRef(const Component* component, bool firstOfFieldType,
                                 const WriteContext& w) {
    if (!component) return nullptr;
    std::string path = w.PathOf(component->gameObject());
    if (firstOfFieldType) return path;
    return nlohmann::json{{"target", std::move(path)},
                          {"component", ComponentTypeName(*component)}};
}

nlohmann::json WriteBinding(const Binding& binding, const WriteContext& w) {
    nlohmann::json out = nlohmann::json::array();
    for (const BoundCall& call : binding.calls()) {
        nlohmann::json entry{{"target", WriteObjectRef(call.target.Get(), w)},
                             {"component", call.component},
                             {"method", call.method}};
        // The key is left out when there is no argument, which ReadBinding accepts for methods
        // that take none.
        if (KindOf(call.argument) != ArgumentKind::None)
            entry["argument"] = WriteArgument(call.argument);
        out.push_back(std::move(entry));
    }
    return out;
}

// Works on a copy of the list, so the original binding is unchanged. Targets that were cloned
// along with it are redirected to their clones, and the others stay as they were, so a copied
// button can still call an object outside the cloned part.
void CopyBinding(Binding& copy, const Binding& original, const CloneMap& map) {
    std::vector<BoundCall> calls = original.calls();
    for (BoundCall& call : calls) call.target = map.Map(call.target.Get());
    copy.SetCalls(std::move(calls));
}

}  // namespace detail

}  // namespace kiln
