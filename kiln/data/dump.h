#pragma once
// A readable snapshot of what is loaded, for the headless runner's --dump and
// for tests: every scene, every object (name, path, own and hierarchy active
// flags, transform, components, children), each component by its registered
// type name with its registered fields, references written as object paths
// and assets as names.
#include <nlohmann/json_fwd.hpp>

namespace kiln {

class Component;
class GameObject;

// Derive a component from this as well to add state that is not a registered
// field (counters, a current state name); it appears under "state".
class StateDumper {
public:
    virtual ~StateDumper() = default;
    virtual void DumpState(nlohmann::json& state) const = 0;
};

// {"scenes": [{"name", "active", "objects": [...]}]}, the survivors' scene
// last; empty without an engine.
nlohmann::json DumpScenes();
// {"name", "path", "activeSelf", "activeInHierarchy", "transform",
//  "components": [...], "children": [...]}
nlohmann::json DumpObject(const GameObject& object);
// {"type", "enabled", "fields": {...}, "state": {...}}; a component of a type
// that is not registered has its class name and "registered": false.
nlohmann::json DumpComponent(const Component& component);

}  // namespace kiln
