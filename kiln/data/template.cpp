/*
 * Turns JSON documents into trees of game objects, and copies trees that already exist. A document
 * is parsed and its outer shape checked, then its objects are built depth first while a
 * ReadContext carries the current place for errors and holds references back until the tree
 * stands. Parsing a template runs this build once in a scratch scene and keeps the JSON and the
 * assets it found; instantiating it runs the build again on that JSON. Both ways of copying place
 * the root before completing construction, and take down a half-made tree on failure.
 */
#include "kiln/data/template.h"

#include <exception>

#include "kiln/core/engine.h"
#include "kiln/core/scene.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace kiln {

namespace detail {

namespace {

// Deeper documents are refused before the recursive build could exhaust the stack.
constexpr int kMaxDepth = 200;

const nlohmann::json* Member(const nlohmann::json& object, std::string_view key) {
    const auto it = object.find(key);
    return it != object.end() ? &*it : nullptr;
}

bool KeyIn(const std::string& key, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys) {
        if (key == k) return true;
    }
    return false;
}

// Reads the entry's registered fields in registration order (a property's
// setter may depend on an earlier one), after refusing keys that name none.
void ReadFields(Component& component, const TypeInfo& type, const nlohmann::json& entry,
                ReadContext& ctx, std::initializer_list<std::string_view> reserved) {
    // Keys are checked before the first setter runs, so a misspelt one fails the entry with none
    // of its fields set. In {"type": "Probe", "hitz": 1}, "type" is reserved and passes, while
    // "hitz" matches no field and is refused.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (KeyIn(it.key(), reserved) || type.FindField(it.key())) continue;
        ctx.SetField(it.key());
        ctx.Fail({}, "unknown field '" + it.key() + "' of " + type.name());
    }
    for (const FieldInfo* field : type.Fields()) {
        const auto value = entry.find(field->name);
        if (value == entry.end()) continue;
        ctx.SetField(field->name);
        try {
            field->read(component, *value, ctx);
        } catch (const ContentError&) {
            // This error already names its exact place, such as offset.x inside offset; sending it
            // through the handler below would report it again at the outer field.
            throw;
        } catch (const std::exception& e) {
            ctx.Fail({}, e.what());
        }
    }
    ctx.SetField({});
}

// Fills the transform the object already has, unless the entry names a type, in which case the
// attached one is filled. The checks count on ctx.Fail not returning: the line after a failed
// lookup uses the pointer.
void ReadTransform(GameObject& object, const nlohmann::json& entry, ReadContext& ctx) {
    ctx.SetComponent("Transform");
    if (!entry.is_object()) {
        ctx.SetComponent({});
        ctx.SetField("transform");
        ctx.Fail({}, "expected an object, got " + std::string(JsonTypeName(entry)));
    }
    const TypeRegistry& registry = TypeRegistry::Get();
    const TypeInfo* type = registry.Find<Transform>();
    Transform* transform = &object.transform();
    if (const auto named = entry.find("type"); named != entry.end()) {
        ctx.SetField("type");
        if (!named->is_string()) ctx.Fail({}, "expected a transform type name");
        type = registry.Find(named->get<std::string>());
        if (!type) ctx.Fail({}, "unknown component type '" + named->get<std::string>() + "'");
        if (!type->isTransform()) ctx.Fail({}, type->name() + " is not a transform type");
        // Has to come before ReadFields, so that the values land in the transform returned here.
        transform = type->AttachTransform(object);
        ctx.SetComponent(type->name());
    }
    ReadFields(*transform, *type, entry, ctx, {"type"});
}

// Errors name the component by its index, such as components[2], until its type has passed the
// checks, and by the type's name from then on.
void ReadComponent(GameObject& object, const nlohmann::json& entry, std::size_t index,
                   ReadContext& ctx) {
    ctx.SetComponent("components[" + std::to_string(index) + "]");
    if (!entry.is_object()) {
        ctx.Fail({},
                 "expected a component {\"type\": ...}, got " + std::string(JsonTypeName(entry)));
    }
    ctx.SetField("type");
    const nlohmann::json* named = Member(entry, "type");
    if (!named || !named->is_string()) ctx.Fail({}, "expected a component type name");
    const std::string typeName = named->get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) ctx.Fail({}, "unknown component type '" + typeName + "'");
    if (type->isTransform()) {
        ctx.Fail({}, typeName + " is a transform type; it goes in the object's \"transform\"");
    }
    if (!type->canCreate()) ctx.Fail({}, typeName + " cannot be created (it is abstract)");
    ctx.SetComponent(type->name());

    std::unique_ptr<Component> made;
    try {
        made = type->Create();
    } catch (const std::exception& e) {
        ctx.Fail({}, "creating it failed: " + std::string(e.what()));
    }
    Component* component = object.AddComponent(std::move(made));
    if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
        ctx.SetField("enabled");
        if (!enabled->is_boolean())
            ctx.Fail({}, "expected boolean, got " + std::string(JsonTypeName(*enabled)));
        component->SetEnabled(enabled->get<bool>());
    }
    ReadFields(*component, *type, entry, ctx, {"type", "enabled"});
}

// The name, the key names, "active" and the two lists are checked before the object is created, so
// a mistake there adds nothing to the tree. `roots` is given only at the top level of the
// document; children hang from their parent and go with it.
GameObject* BuildObject(const nlohmann::json& entry, GameObject* parent, Scene& scene,
                        const std::string& parentPath, std::size_t index, int depth,
                        ReadContext& ctx, std::vector<GameObject*>* roots) {
    // The name may yet prove unusable, so the place is given by index: objects[0] for the first
    // root, Root/children[1] for the second child of Root.
    const std::string place = parentPath.empty()
                                  ? "objects[" + std::to_string(index) + "]"
                                  : parentPath + "/children[" + std::to_string(index) + "]";
    ctx.SetObject(nullptr, place);
    if (!entry.is_object()) {
        ctx.Fail({}, "expected an object {\"name\": ...}, got " + std::string(JsonTypeName(entry)));
    }
    // Roots have depth 0, so a chain of 201 objects passes and one more, at depth 201, fails.
    if (depth > kMaxDepth) ctx.Fail({}, "objects nest deeper than " + std::to_string(kMaxDepth));
    const auto named = entry.find("name");
    ctx.SetField("name");
    if (named == entry.end() || !named->is_string()) ctx.Fail({}, "expected an object name");
    const std::string& name = named->get_ref<const std::string&>();
    // Names become steps of reference paths, where '/' separates steps and '.' and '..' have
    // meanings of their own.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        ctx.Fail({}, "'" + name + "' cannot name an object (empty, '.', '..' or with a '/')");
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.SetObject(nullptr, path);
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (!KeyIn(it.key(), {"name", "active", "transform", "components", "children"})) {
            ctx.SetField(it.key());
            ctx.Fail({}, "unknown key '" + it.key() + "' of an object");
        }
    }
    bool active = true;
    if (const auto a = entry.find("active"); a != entry.end()) {
        ctx.SetField("active");
        if (!a->is_boolean())
            ctx.Fail({}, "expected boolean, got " + std::string(JsonTypeName(*a)));
        active = a->get<bool>();
    }
    const auto components = entry.find("components");
    const auto children = entry.find("children");
    for (const auto& list : {components, children}) {
        if (list != entry.end() && !list->is_array()) {
            ctx.SetField(list.key());
            ctx.Fail({}, "expected array, got " + std::string(JsonTypeName(*list)));
        }
    }

    GameObject* object = GameObject::CreateUnconstructed(name, parent, &scene);
    if (roots) roots->push_back(object);
    object->SetActive(active);
    ctx.SetObject(object, path);
    // The transform is settled before any component is added. Children come last because each
    // moves the context to its own place, and nothing after them reads from this entry.
    if (const auto t = entry.find("transform"); t != entry.end()) ReadTransform(*object, *t, ctx);
    if (components != entry.end()) {
        for (std::size_t i = 0; i < components->size(); ++i) {
            ctx.SetObject(object, path);
            ReadComponent(*object, (*components)[i], i, ctx);
        }
    }
    if (children != entry.end()) {
        for (std::size_t i = 0; i < children->size(); ++i) {
            BuildObject((*children)[i], object, scene, path, i, depth + 1, ctx, nullptr);
        }
    }
    return object;
}

}  // namespace

nlohmann::json ParseDocument(std::string_view text, const std::string& source) {
    try {
        return ParseJson(text);
    } catch (const JsonError& e) {
        throw ContentError(source, {}, {}, {}, e.what());
    }
}

// The result refers into `document`, which must outlive its use. Unknown keys are refused before
// "objects" is looked up, so {"extra": 1} is reported for its extra key and not for the missing
// array.
const nlohmann::json& DocumentObjects(const nlohmann::json& document, const std::string& source) {
    if (!document.is_object()) {
        throw ContentError(
            source, {}, {}, {},
            "expected a document {\"objects\": [...]}, got " + std::string(JsonTypeName(document)));
    }
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() != "objects") {
            throw ContentError(source, {}, {}, it.key(),
                               "unknown key '" + it.key() + "' of a document");
        }
    }
    const auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        throw ContentError(source, {}, {}, "objects", "expected an array of objects");
    }
    return *objects;
}

void BuildDocument(const nlohmann::json& objects, GameObject* parent, Scene& scene,
                   ReadContext& ctx, std::vector<GameObject*>& built) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        BuildObject(objects[i], parent, scene, {}, i, 0, ctx, &built);
    }
    // A field may refer to an object built after it, as when a parent names its own child, so
    // references are resolved once the last object exists. The roots are handed over first, since
    // paths start from them.
    ctx.SetDocumentRoots(built);
    ctx.ResolveDeferred();
}

}  // namespace detail

namespace {

// The wanted world scale is divided by the parent's on each axis to get the local one: 6 under a
// parent of 2 gives 3. Where the parent's scale is 0 there is no quotient, and the wanted value
// becomes the local one. Arguments are taken by value, so a caller may read them from the very
// transform being changed.
void SetWorldPlacement(Transform& t, Vec3 position, float rotation, Vec3 scale) {
    t.SetPosition(position);
    t.SetRotation(rotation);
    const Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3::One();
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    t.SetLocalScale(Vec3{divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                         divide(scale.z, parentScale.z)});
}

Scene& SceneFor(Engine& engine, Transform* parent) {
    return parent ? *parent->gameObject().scene() : engine.scenes().activeScene();
}

}  // namespace

Expected<std::shared_ptr<Template>> Template::Parse(std::string name, std::string_view text,
                                                    std::string source, AssetDatabase* assets) {
    AssetDatabase& database = assets ? *assets : AssetDatabase::Main();
    std::shared_ptr<Template> made(new Template());
    made->SetName(std::move(name));
    made->source_ = std::move(source);
    ReadContext ctx(made->source_, [&database](std::string_view n, std::type_index type) {
        return database.Find(n, type);
    });
    try {
        nlohmann::json document = detail::ParseDocument(text, made->source_);
        const nlohmann::json& objects = detail::DocumentObjects(document, made->source_);
        // An empty array is refused here too, which lets Instantiate take the front of its built
        // list unchecked.
        if (objects.size() != 1) {
            throw ContentError(
                made->source_, {}, {}, "objects",
                "a template holds exactly one root object, not " + std::to_string(objects.size()));
        }
        // Built out of any scene: nothing here can come to life.
        Scene scratch("template check");
        std::vector<GameObject*> built;
        detail::BuildDocument(objects, nullptr, scratch, ctx, built);
        // A copy, because `document` ends with this block.
        made->objects_ = objects;
    } catch (const std::exception& e) {
        return Unexpected{ErrorFromException(e, made->source_)};
    }
    // Keyed by name and type together, so one name may stand for assets of different types. The
    // shared pointers keep the assets alive after the database drops them.
    for (const auto& found : ctx.foundAssets()) {
        made->assets_[{found.name, found.type}] = found.asset;
    }
    return made;
}

Expected<std::shared_ptr<Template>> Template::Load(const std::filesystem::path& file,
                                                   AssetDatabase* assets) {
    auto text = Files::ReadText(file, detail::kMaxDocumentBytes);
    if (!text.Ok()) return Unexpected{"", text.error};
    return Parse(file.stem().string(), text.value, file.string(), assets);
}

std::shared_ptr<Asset> Template::FindAsset(std::string_view name, std::type_index type) const {
    const auto it = assets_.find({std::string(name), type});
    return it != assets_.end() ? it->second : nullptr;
}

GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    Engine& engine = Engine::Get();
    GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
    // Names are looked up among the assets the template holds, so a later change to the database
    // does not alter what a copy gets.
    ReadContext ctx(original.source(), [&original](std::string_view name, std::type_index type) {
        return original.FindAsset(name, type);
    });
    std::vector<GameObject*> built;
    try {
        // The document passed this same build when it was parsed, yet a component's constructor or
        // setter can still throw now.
        detail::BuildDocument(original.objects(), parentObject, SceneFor(engine, parent), ctx,
                              built);
    } catch (const std::exception& e) {
        // Never constructed, so these go without a single call.
        for (GameObject* o : built) engine.DestroyImmediate(o);
        Log::Error("cannot instantiate {}: {}", original.name(), e.what());
        return nullptr;
    }
    GameObject* root = built.front();
    if (worldPositionStays && parent) {
        const Transform& t = root->transform();
        SetWorldPlacement(root->transform(), t.localPosition(), t.localRotation(), t.localScale());
    }
    // Comes last so that creation calls see resolved references and the final placement.
    engine.CompleteConstruction(root);
    return root;
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || !original->Alive()) return nullptr;
    Engine& engine = Engine::Get();
    const TypeRegistry& registry = TypeRegistry::Get();

    // The originals in pre-order, each with the index of its parent, listed
    // before anything is built: the copy may go inside the original.
    struct Item {
        GameObject* original;
        int parent;
    };
    std::vector<Item> items;
    std::vector<Item> stack{{original, -1}};
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const int self = static_cast<int>(items.size());
        items.push_back(item);
        // Pushed in reverse so that the first child is popped first. For a Root with children A
        // and B, where A holds A1, `items` becomes Root (parent -1), A (0), A1 (1), B (0).
        for (int i = item.original->childCount() - 1; i >= 0; --i) {
            stack.push_back({item.original->GetChild(i), self});
        }
    }
    // The whole tree is checked before anything is created, so this failure leaves nothing to take
    // down, and the copying loop can use its type lookups unchecked.
    for (const Item& item : items) {
        for (const auto& c : item.original->components()) {
            if (c->Alive() && !registry.TypeOf(*c)) {
                Log::Error("cannot copy '{}': its component type {} is not registered",
                           item.original->Path(), TypeDisplayName(typeid(*c)));
                return nullptr;
            }
        }
    }

    GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
    Scene& scene = SceneFor(engine, parent);
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::vector<GameObject*> copies;
    try {
        // `copies` grows by one per item, so an index means the same object in both lists, and
        // pre-order has a parent's copy ready before its children need it.
        for (const Item& item : items) {
            const GameObject& from = *item.original;
            GameObject* to = GameObject::CreateUnconstructed(
                from.name(),
                item.parent < 0 ? parentObject : copies[static_cast<std::size_t>(item.parent)],
                &scene);
            copies.push_back(to);
            map.Add(&from, to);
            to->SetActive(from.activeSelf());
            for (const auto& c : from.components()) {
                if (!c->Alive()) continue;
                const TypeInfo& type = *registry.TypeOf(*c);
                Component* made = nullptr;
                // The new object already has a transform, so one of the matching type is attached
                // instead of adding another component.
                if (c.get() == &from.transform()) {
                    made = type.AttachTransform(*to);
                } else {
                    if (!type.canCreate())
                        throw std::runtime_error(type.name() + " cannot be created");
                    made = to->AddComponent(type.Create());
                    made->SetEnabled(c->enabled());
                }
                map.Add(c.get(), made);
                pairs.emplace_back(c.get(), made);
            }
        }
        // A separate pass, because copying fields needs the full map: a parent's handle to its
        // child cannot be redirected before the child has a copy.
        for (const auto& [from, to] : pairs) {
            for (const FieldInfo* field : registry.TypeOf(*from)->Fields())
                field->copy(*to, *from, map);
        }
    } catch (const std::exception& e) {
        // The other copies hang below the first, so destroying it removes them too. The list is
        // empty when creating the first one threw.
        if (!copies.empty()) engine.DestroyImmediate(copies.front());
        Log::Error("cannot copy '{}': {}", original->Path(), e.what());
        return nullptr;
    }
    GameObject* root = copies.front();
    // Needs no parent, unlike the template overload: an original at local x 1 under a holder at x
    // 10 stands at 11, and a copy made as a scene root has to be moved there.
    if (worldPositionStays) {
        const Transform& t = original->transform();
        SetWorldPlacement(root->transform(), t.position(), t.rotation(), t.lossyScale());
    }
    engine.CompleteConstruction(root);
    return root;
}

}  // namespace kiln
