/*
 * Builds the JSON snapshot from the top down: scenes, then root objects, then each object with its
 * components and, by recursion, its children. Component fields come from the type registry, while
 * extra state comes from the component itself. The two are independent, so an unregistered
 * component can still report state. Nothing is cached, and each call describes the objects as they
 * are at that moment.
 */
#include "kiln/data/dump.h"

#include <exception>
#include <string>

#include "kiln/core/engine.h"
#include "kiln/data/type_registry.h"

namespace kiln {

nlohmann::json DumpComponent(const Component& component) {
    nlohmann::json out;
    out["type"] = ComponentTypeName(component);
    out["enabled"] = component.enabled();
    if (const TypeInfo* type = TypeRegistry::Get().TypeOf(component)) {
        const WriteContext w;
        // Starting from an empty object makes a type without fields show {} instead of null.
        nlohmann::json fields = nlohmann::json::object();
        for (const FieldInfo* field : type->Fields()) {
            try {
                fields[field->name] = field->write(component, w);
            } catch (const std::exception& e) {
                // One unwritable value (a string that is not UTF-8) must not
                // hide the rest of the snapshot.
                fields[field->name] = "<cannot write: " + std::string(e.what()) + ">";
            }
        }
        out["fields"] = std::move(fields);
    } else {
        out["registered"] = false;
    }
    // The cast goes sideways from Component to an unrelated base, so it needs the object's runtime
    // type and yields null for components that do not derive from StateDumper.
    if (const auto* dumper = dynamic_cast<const StateDumper*>(&component)) {
        nlohmann::json state = nlohmann::json::object();
        dumper->DumpState(state);
        out["state"] = std::move(state);
    }
    return out;
}

nlohmann::json DumpObject(const GameObject& object) {
    nlohmann::json out;
    out["name"] = object.name();
    out["path"] = object.Path();
    out["activeSelf"] = object.activeSelf();
    out["activeInHierarchy"] = object.activeInHierarchy();
    out["transform"] = DumpComponent(object.transform());
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : object.components()) {
        // The transform is already written under its own key, so it is left out of the list, as
        // are components no longer alive.
        if (c.get() != &object.transform() && c->Alive()) components.push_back(DumpComponent(*c));
    }
    out["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    // Children are visited whether active or not; their flags tell them apart.
    for (int i = 0; i < object.childCount(); ++i)
        children.push_back(DumpObject(*object.GetChild(i)));
    out["children"] = std::move(children);
    return out;
}

nlohmann::json DumpScenes() {
    nlohmann::json scenes = nlohmann::json::array();
    if (Engine* engine = Engine::Current()) {
        SceneManager& manager = engine->scenes();
        // activeScene() makes a scene when there is none; only ask when there is one.
        const Scene* active = manager.sceneCount() > 0 ? &manager.activeScene() : nullptr;
        for (Scene* scene : manager.AllScenes()) {
            nlohmann::json objects = nlohmann::json::array();
            for (GameObject* root : scene->RootObjects()) objects.push_back(DumpObject(*root));
            scenes.push_back({{"name", scene->name()},
                              {"active", scene == active},
                              {"objects", std::move(objects)}});
        }
    }
    // The nested braces make an object with one key, and without an engine its value is an empty
    // array.
    return {{"scenes", std::move(scenes)}};
}

}  // namespace kiln
