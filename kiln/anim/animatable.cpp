/*
 * Keeps one table that maps a (component, property) name pair to a shared record of accessors. It
 * is filled in two steps: the Transform and GameObject entries when the table is made, then the
 * renderer entries on the first use through Add, Find or Remove. All three go through
 * ReadyProperties, so they see both sets in place. An accessor casts the Object it is given
 * without a check, so it must be given what the same record's find returned.
 */
#include "kiln/anim/animatable.h"

#include <map>

#include "kiln/core/transform.h"

namespace kiln {

void RegisterRenderAnimatables();  // render_animatables.cpp

namespace {

using Key = std::pair<std::string, std::string>;
using Table = std::map<Key, std::shared_ptr<const AnimatableProperty>, std::less<>>;

// The key is made before the property is moved into the table.
void Put(Table& table, AnimatableProperty p) {
    Key key(p.component, p.property);
    // Assigning through operator[] inserts a new entry or replaces the old one. Whoever already
    // holds the old shared_ptr keeps a working record.
    table[std::move(key)] = std::make_shared<AnimatableProperty>(std::move(p));
}

// Registers one float property per axis of a vector that Transform exposes only as a whole.
void AddVec3Axes(Table& table, const char* name, Vec3 (Transform::*get)() const,
                 void (Transform::*set)(Vec3)) {
    const std::string base(name);
    // This helper may capture by reference because it runs only during the call. The accessors it
    // stores outlive the call, so they copy the member pointers.
    auto add = [&](const char* axis, float Vec3::*member) {
        AnimatableProperty p;
        p.component = "Transform";
        p.property = base + "." + axis;
        p.kind = AnimatableKind::Float;
        p.find = [](GameObject& o) -> Object* { return &o.transform(); };
        p.getFloat = [get, member](Object& o) {
            return (static_cast<Transform&>(o).*get)().*member;
        };
        p.setFloat = [get, set, member](Object& o, float v) {
            auto& t = static_cast<Transform&>(o);
            // The setter takes a whole vector, so the other two axes are read first and written
            // back. Setting y to 5 on (1, 2, 3) writes (1, 5, 3), which lets separate curves drive
            // separate axes.
            Vec3 value = (t.*get)();
            value.*member = v;
            (t.*set)(value);
        };
        Put(table, std::move(p));
    };
    add("x", &Vec3::x);
    add("y", &Vec3::y);
    add("z", &Vec3::z);
}

Table MakeBuiltIns() {
    Table table;
    // The cast spells out the signature wanted, which picks the Vec3 form should the setter have
    // overloads.
    AddVec3Axes(table, "localPosition", &Transform::localPosition,
                static_cast<void (Transform::*)(Vec3)>(&Transform::SetLocalPosition));
    AddVec3Axes(table, "localScale", &Transform::localScale,
                static_cast<void (Transform::*)(Vec3)>(&Transform::SetLocalScale));
    {
        AnimatableProperty p;
        p.component = "Transform";
        p.property = "localRotation";
        p.kind = AnimatableKind::Float;
        p.find = [](GameObject& o) -> Object* { return &o.transform(); };
        p.getFloat = [](Object& o) { return static_cast<Transform&>(o).localRotation(); };
        p.setFloat = [](Object& o, float v) { static_cast<Transform&>(o).SetLocalRotation(v); };
        Put(table, std::move(p));
    }
    {
        AnimatableProperty p;
        p.component = "GameObject";
        p.property = "active";
        p.kind = AnimatableKind::Bool;
        p.find = [](GameObject& o) -> Object* { return &o; };
        p.getBool = [](Object& o) { return static_cast<GameObject&>(o).activeSelf(); };
        p.setBool = [](Object& o, bool v) { static_cast<GameObject&>(o).SetActive(v); };
        Put(table, std::move(p));
    }
    return table;
}

Table& Properties() {
    // Built on the first call, so code that runs during static initialisation in another source
    // file still finds the built-ins.
    static Table table = MakeBuiltIns();
    return table;
}

// The modules registered from here join the first time the table is used,
// so that what code adds later replaces theirs and not the other way round.
Table& ReadyProperties() {
    static bool ready = false;
    Table& table = Properties();
    if (!ready) {
        // Set before the call: a registration that comes back through Add enters this function
        // again and would otherwise recurse without end.
        ready = true;
        RegisterRenderAnimatables();
    }
    return table;
}

}  // namespace

std::string AnimatableKindName(AnimatableKind kind) {
    std::string name = EnumNameLower(kind);
    return name.empty() ? "?" : name;
}

void AnimatableProperties::Add(AnimatableProperty property) {
    Put(ReadyProperties(), std::move(property));
}

// Names match exactly, including case. The shared result stays valid after the entry is replaced
// or removed.
std::shared_ptr<const AnimatableProperty> AnimatableProperties::Find(std::string_view component,
                                                                     std::string_view property) {
    Table& table = ReadyProperties();
    auto it = table.find(Key(std::string(component), std::string(property)));
    return it == table.end() ? nullptr : it->second;
}

bool AnimatableProperties::Remove(std::string_view component, std::string_view property) {
    // Going through ReadyProperties matters here too: were an entry erased before the first-use
    // registration, that step could put it back.
    return ReadyProperties().erase(Key(std::string(component), std::string(property))) != 0;
}

}  // namespace kiln
