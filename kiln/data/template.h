#pragma once
// Templates: object trees stored as data and copied into a scene on demand.
// Scenes (".kiln" files, see scene_loader.h) use the same document format:
//
//   {"objects": [                          a template holds exactly one root
//     {"name": "Menu",                     required; no '/', not "." or ".."
//      "active": true,                     optional, true when left out
//      "transform": {"position": {"x": 0, "y": 1, "z": 0}, "rotation": 90,
//                    "scale": {"x": 1, "y": 1, "z": 1}},
//      "components": [
//        {"type": "Button",                a registered component type
//         "enabled": true,                 optional, true when left out
//         "label": "Play",                 a value field, as records write it
//         "icon": "play_icon",             an asset, by name
//         "panel": "Menu/Panel",           an object, by path
//         "title": "./Title",              a component: the first of the
//                                          field's type on that object
//         "caption": {"target": "./Title", "component": "Text"},
//         "onClick": [{"target": "Menu", "component": "MenuScreen",
//                      "method": "Open", "argument": 2}]}],
//      "children": [ ...objects like this one... ]}]}
//
// Every key is optional except the names and component types, and every key
// must be known: an unknown key, component type or field is a mistake in the
// content and fails the load, like a value of the wrong type, a missing asset
// or a path that leads nowhere. The error names the file, the object's path
// in the document and the field.
//
// "transform" holds the placement relative to the parent; it may name a
// registered transform type ("type": "RectTransform"), whose own fields then
// sit beside position, rotation and scale. A left-out coordinate keeps its
// default (z of a scale is 1); rotation is in degrees about the view axis.
//
// Paths: "Menu/Panel/Button" starts at a root object of the document (a
// scene's roots, a template's one root); ".", "./Icon" and "../Title" start at
// the object that holds the field. A path may not leave the document, and
// must not be ambiguous (two siblings of the same name on the way).
// null stands for no reference, and for no asset.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "kiln/data/asset.h"
#include "kiln/data/type_registry.h"

namespace kiln {

class Scene;

class Template final : public Asset {
public:
    // Reads and checks a template: it is built once, unconstructed and out of
    // any scene, so every mistake shows now rather than at the first copy.
    // The assets it names are looked up in `assets` (the main database by
    // default) and held by the template. The error's where is `source`
    // (usually the file), its what names the object, component and field.
    static Expected<std::shared_ptr<Template>> Parse(std::string name, std::string_view text,
                                                     std::string source,
                                                     AssetDatabase* assets = nullptr);
    // The file's stem is the template's name.
    static Expected<std::shared_ptr<Template>> Load(const std::filesystem::path& file,
                                                    AssetDatabase* assets = nullptr);

    const std::string& source() const { return source_; }
    // The document's "objects": the one root object.
    const nlohmann::json& objects() const { return objects_; }
    // One of the assets the template names; null for any other.
    std::shared_ptr<Asset> FindAsset(std::string_view name, std::type_index type) const;

private:
    Template() = default;

    std::string source_;
    nlohmann::json objects_;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> assets_;
};

// A new copy of the template: references inside it point into the copy. Its
// root is active or not as the document says. For an active copy the
// creation calls are made before this returns; an inactive copy gets them
// at its first activation, so fields can be set on it first. Without a
// parent the copy is a root of the active scene. `worldPositionStays` takes
// the document's placement as world placement rather than relative to the
// parent. Null, with the error logged, when the copy cannot be made.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);

// A copy of a live object tree, read through the registered fields of its
// components: references into the copied tree point into the copy, those to
// objects outside it stay as they are. Listeners that code added to bindings
// are not copied. Each object keeps its own active flag; the copy keeps the
// original's local placement, or its world placement with
// `worldPositionStays`. Fails (null, logged) when a component's type is not
// registered.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);

namespace detail {

// The parsed text of a document; bad JSON throws ContentError.
nlohmann::json ParseDocument(std::string_view text, const std::string& source);
// The "objects" array of a document, after checking the document's shape.
const nlohmann::json& DocumentObjects(const nlohmann::json& document, const std::string& source);
// Builds the objects (unconstructed) under `parent`, or as roots of `scene`,
// and resolves their references. Each root is appended to `built` as soon as
// it exists, so that a caller can take away what a failed build left.
void BuildDocument(const nlohmann::json& objects, GameObject* parent, Scene& scene,
                   ReadContext& ctx, std::vector<GameObject*>& built);

// Text files of content are refused above this size.
inline constexpr std::size_t kMaxDocumentBytes = 16u << 20;

}  // namespace detail

}  // namespace kiln
