/*
 * Merges a scene document into the scene its "base" names, working on plain JSON before any object
 * is built. Merge fetches the base through the finder and first calls itself on it, so the deepest
 * base is finished before a scene that extends it. BaseMerge then owns that base's root objects
 * and edits them in place: removals, overrides, new roots, each step seeing what the earlier ones
 * left. The edited list becomes the base of the next scene up the chain. Bad input ends the whole
 * merge with a ContentError.
 */
#include "kiln/data/scene_base.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"

namespace kiln::detail {

namespace {

using nlohmann::json;

// A longer chain of bases is a mistake (or a loop the name check missed).
constexpr std::size_t kMaxBaseChain = 8;

// Applies one extending document to its base's objects; every failure names
// the extending document's source.
class BaseMerge {
public:
    // Keeps a reference to `source`, so that string must outlive the merge; the base's name and
    // roots are moved in and owned.
    BaseMerge(const std::string& source, std::string baseName, json roots)
        : source_(source), baseName_(std::move(baseName)), roots_(std::move(roots)) {}

    // Does not return, so the code after a failed check may rely on the condition that was tested.
    [[noreturn]] void Fail(std::string objectPath, std::string field, std::string problem) const {
        throw ContentError(source_, std::move(objectPath), {}, std::move(field),
                           std::move(problem));
    }

    void Remove(const json& paths) {
        if (!paths.is_array()) Fail({}, "remove", "expected an array of object paths");
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::string field = "remove[" + std::to_string(i) + "]";
            // Each path is looked up after the earlier removals, so the index is up to date. A
            // path listed twice fails the second time, and so does a child listed after its
            // parent.
            const Place place = Locate(paths[i], field);
            place.list->erase(place.list->begin() + static_cast<std::ptrdiff_t>(place.index));
        }
    }

    void Override(const json& entries) {
        if (!entries.is_array()) Fail({}, "overrides", "expected an array of overrides");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            OverrideOne(entries[i], "overrides[" + std::to_string(i) + "]");
        }
    }

    void AddRoots(const json& objects) {
        if (!objects.is_array()) Fail({}, "objects", "expected an array of objects");
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Each object is in the list before the next one is looked at, so objects[1] may name
            // objects[0] in its "before", and two entries with the same name clash.
            Insert(roots_, objects[i], {}, "objects[" + std::to_string(i) + "]");
        }
    }

    // Leaves roots_ moved from, so this has to be the last call on the merge.
    json TakeRoots() { return std::move(roots_); }

private:
    // Where an object sits: the list that holds it, its index there, and its path for messages.
    // Inserting into or erasing from that list or one above it can move the elements, so use a
    // Place before the next such change.
    struct Place {
        json* list;
        std::size_t index;
        std::string path;
    };

    // Points into `entry`, so the result lasts only as long as the entry is unchanged. It is null
    // when the entry is no object or has no string for a name.
    static const std::string* NameOf(const json& entry) {
        if (!entry.is_object()) return nullptr;
        const auto name = entry.find("name");
        return name != entry.end() && name->is_string() ? &name->get_ref<const std::string&>()
                                                        : nullptr;
    }

    // The index of the sibling named `name`, or the list's size when none.
    std::size_t FindSibling(const json& list, std::string_view name, const std::string& path,
                            const std::string& field) const {
        std::size_t found = list.size();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string* sibling = NameOf(list[i]);
            // Entries without a usable name are skipped, not refused. The scan goes on after a
            // match, because a second object of that name would leave the path with two meanings.
            if (!sibling || *sibling != name) continue;
            if (found != list.size()) {
                Fail(path, field,
                     "the path is ambiguous: two objects are named '" + std::string(name) + "'");
            }
            found = i;
        }
        return found;
    }

    Place Locate(const json& pathValue, const std::string& field) {
        if (!pathValue.is_string() || pathValue.get_ref<const std::string&>().empty()) {
            Fail({}, field, "expected an object path");
        }
        const std::string& path = pathValue.get_ref<const std::string&>();
        json* list = &roots_;
        std::size_t start = 0;
        // Takes one part of the path per round. For "World/Enemy" the first slash is at 5, so the
        // part is "World" and the next start is 6; no slash follows, so "Enemy" is the last part
        // and its list and index are returned.
        while (true) {
            const std::size_t slash = path.find('/', start);
            const std::string_view part = std::string_view(path).substr(
                start, slash == std::string::npos ? std::string::npos : slash - start);
            const std::size_t index = FindSibling(*list, part, path, field);
            if (index == list->size()) {
                Fail(path, field, "no object at this path in the base scene '" + baseName_ + "'");
            }
            if (slash == std::string::npos) return {list, index, path};
            json& object = (*list)[index];
            auto children = object.find("children");
            // An object without a list of children is reported like a missing name, since the rest
            // of the path leads nowhere either way.
            if (children == object.end() || !children->is_array()) {
                Fail(path, field, "no object at this path in the base scene '" + baseName_ + "'");
            }
            list = &*children;
            start = slash + 1;
        }
    }

    // Adds `entry` to `list`, at its "before" sibling or at the end.
    void Insert(json& list, const json& entry, const std::string& parentPath,
                const std::string& field) {
        const std::string* name = NameOf(entry);
        if (!name) Fail(parentPath, field, "expected an object {\"name\": ...}");
        const std::string path = parentPath.empty() ? *name : parentPath + "/" + *name;
        // Paths are made of names, so a second sibling of the same name could not be told apart
        // later. The new object's path is needed here only for messages.
        if (FindSibling(list, *name, path, field) != list.size()) {
            Fail(path, field,
                 "the base scene '" + baseName_ +
                     "' already has this object; override it by its path");
        }
        // Works on a copy, because the entry belongs to the const document and "before" is taken
        // out below.
        json object = entry;
        // With siblings World and Hud, "before": "Hud" gives 1 and the object lands between them;
        // without the key it stays 2 and the object goes last.
        std::size_t at = list.size();
        if (const auto before = object.find("before"); before != object.end()) {
            if (!before->is_string()) Fail(path, field + ".before", "expected a sibling's name");
            at = FindSibling(list, before->get_ref<const std::string&>(), path, field + ".before");
            if (at == list.size()) {
                Fail(path, field + ".before",
                     "no sibling named '" + before->get<std::string>() + "' to go before");
            }
            // "before" only steers the merge, so it must not stay in the merged object. The
            // iterator is not used after this.
            object.erase("before");
        }
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(object));
    }

    void MergeComponents(json& object, const json& overrides, const std::string& path,
                         const std::string& field) {
        if (!overrides.is_array()) Fail(path, field, "expected an array of components");
        // Null when the object has no components at all; each entry then ends in the "no such
        // component" error below.
        json* components = object.contains("components") ? &object["components"] : nullptr;
        for (std::size_t i = 0; i < overrides.size(); ++i) {
            const std::string at = field + "[" + std::to_string(i) + "]";
            const json& entry = overrides[i];
            const auto type = entry.is_object() ? entry.find("type") : entry.end();
            if (!entry.is_object() || type == entry.end() || !type->is_string()) {
                Fail(path, at, "expected a component {\"type\": ...}");
            }
            json* target = nullptr;
            if (components && components->is_array()) {
                for (json& c : *components) {
                    // value() throws on anything but an object, hence the check before it. A
                    // component without a "type" yields null, which equals no string, so it is
                    // passed over.
                    if (c.is_object() && c.value("type", json()) == *type) {
                        target = &c;
                        break;
                    }
                }
            }
            if (!target) {
                Fail(path, at,
                     "the object has no " + type->get<std::string>() +
                         " to override; add one with \"addComponents\"");
            }
            // Fields are replaced first, so that a list given in full and
            // added to in one entry ends up the same whatever the key order.
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                // A field the base lacks is added and a null is stored like any other value.
                // "type" is written too, but it equals what is there.
                if (!IsAppendKey(it.key())) (*target)[it.key()] = it.value();
            }
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                // If the base has "stops": [1, 2], an entry with "stops": [5] and "stops+": [6]
                // ends up as [5, 6].
                if (IsAppendKey(it.key())) Append(*target, it.key(), it.value(), path, at);
            }
        }
    }

    // "field+": the entries go at the end of the base's list. Field names are
    // identifiers, so the suffix cannot be part of one.
    static bool IsAppendKey(const std::string& key) { return key.size() > 1 && key.back() == '+'; }

    void Append(json& component, const std::string& key, const json& entries,
                const std::string& path, const std::string& field) {
        // Drops the suffix: "stops+" adds to "stops". The message keeps the full key, as in
        // "overrides[0].components[0].stops+".
        const std::string name = key.substr(0, key.size() - 1);
        const std::string at = field + "." + key;
        if (!entries.is_array()) Fail(path, at, "expected an array of entries to add");
        const auto list = component.find(name);
        // The list must already be there, from the base or from this entry's replaced fields; none
        // is created, so a misspelled field name is an error.
        if (list == component.end() || !list->is_array()) {
            Fail(path, at,
                 "the " + component.value("type", std::string()) + " has no list '" + name +
                     "' to add to; give the whole field as '" + name + "'");
        }
        for (const json& value : entries) list->push_back(value);
    }

    void OverrideOne(const json& entry, const std::string& field) {
        if (!entry.is_object()) Fail({}, field, "expected an override {\"path\": ...}");
        const auto pathValue = entry.find("path");
        if (pathValue == entry.end()) Fail({}, field + ".path", "expected an object path");
        const Place place = Locate(*pathValue, field + ".path");
        // Stays valid through the loop: the steps below change only what is inside this object,
        // never the list that holds it.
        json& object = (*place.list)[place.index];
        // A json object iterates in key order, not in the order of the file. So "addComponents"
        // runs before "components", and an entry can override a component it has just added.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            std::string at = field;
            at += ".";
            at += key;
            if (key == "path") continue;
            if (key == "active") {
                object["active"] = it.value();
            } else if (key == "transform") {
                if (!it->is_object()) Fail(place.path, at, "expected an object");
                // operator[] creates a null when the object has no transform, which the next line
                // turns into an empty object to fill.
                json& transform = object["transform"];
                if (!transform.is_object()) transform = json::object();
                // Merges one level deep: a position given here replaces the base's whole position,
                // while keys not given keep the base's values.
                for (auto t = it->begin(); t != it->end(); ++t) transform[t.key()] = t.value();
            } else if (key == "components") {
                MergeComponents(object, *it, place.path, at);
            } else if (key == "addComponents") {
                if (!it->is_array()) Fail(place.path, at, "expected an array of components");
                json& components = object["components"];
                if (!components.is_array()) components = json::array();
                for (const json& c : *it) components.push_back(c);
            } else if (key == "children") {
                if (!it->is_array()) Fail(place.path, at, "expected an array of objects");
                json& children = object["children"];
                if (!children.is_array()) children = json::array();
                for (std::size_t i = 0; i < it->size(); ++i) {
                    // The children go in one by one, so a later one may name an earlier one in its
                    // "before".
                    Insert(children, (*it)[i], place.path, at + "[" + std::to_string(i) + "]");
                }
            } else {
                Fail(place.path, at, "unknown key '" + key + "' of an override");
            }
        }
    }

    const std::string& source_;
    std::string baseName_;
    json roots_;
};

// Returns the document with all its bases applied. `chain` holds the names of the bases being
// read, outermost first, and is shared by the nested calls to catch loops and limit the depth.
json Merge(json document, const std::string& source, const SceneTextFinder& findBase,
           std::vector<std::string>& chain) {
    // Ends the recursion: a scene without a base comes back unchanged, even if it is no object.
    // Its shape is checked by the code that reads its objects.
    if (!document.is_object() || !document.contains("base")) return document;
    // Only these four keys have a meaning next to "base"; refusing the others keeps a misspelled
    // "override" from being silently ignored.
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() != "base" && it.key() != "remove" && it.key() != "overrides" &&
            it.key() != "objects") {
            throw ContentError(source, {}, {}, it.key(),
                               "unknown key '" + it.key() + "' of a scene with a base");
        }
    }
    const json& baseValue = document["base"];
    if (!baseValue.is_string() || baseValue.get_ref<const std::string&>().empty()) {
        throw ContentError(source, {}, {}, "base", "expected the name of a scene");
    }
    const std::string baseName = baseValue.get<std::string>();
    // The starting scene's own name is not in the chain, so a loop shows one step later: A extends
    // B extends A gives the chain B, A, and B is refused when it comes up again.
    if (std::find(chain.begin(), chain.end(), baseName) != chain.end()) {
        throw ContentError(source, {}, {}, "base",
                           "the scene '" + baseName + "' extends itself through its bases");
    }
    // Eight bases may be open at once; the ninth is refused before it is read.
    if (chain.size() >= kMaxBaseChain) {
        throw ContentError(source, {}, {}, "base",
                           "bases nest deeper than " + std::to_string(kMaxBaseChain));
    }
    if (!findBase) {
        throw ContentError(source, {}, {}, "base",
                           "this scene is not read from a folder of scenes, so it has no base");
    }
    Expected<SceneText> base = findBase(baseName);
    if (!base) {
        throw ContentError(
            source, {}, {}, "base",
            "cannot read the base scene '" + baseName + "': " + base.error().Describe());
    }
    chain.push_back(baseName);
    // The base is parsed and merged under its own source, so a mistake in its text or its merge
    // names the base's file, not this one.
    json baseDocument =
        Merge(ParseDocument(base->text, base->source), base->source, findBase, chain);
    chain.pop_back();

    // From here on errors name the extending scene. `source` lives in the caller for the whole
    // call, as BaseMerge needs.
    BaseMerge merge(source, baseName, DocumentObjects(baseDocument, base->source));
    if (const auto remove = document.find("remove"); remove != document.end())
        merge.Remove(*remove);
    if (const auto overrides = document.find("overrides"); overrides != document.end())
        merge.Override(*overrides);
    if (const auto objects = document.find("objects"); objects != document.end())
        merge.AddRoots(*objects);
    // The inner pair makes this an object with one key. "base" and the change lists are not
    // carried over, so the result reads like a scene that never had a base.
    return json{{"objects", merge.TakeRoots()}};
}

}  // namespace

nlohmann::json MergeSceneBase(nlohmann::json document, const std::string& source,
                              const SceneTextFinder& findBase) {
    std::vector<std::string> chain;
    return Merge(std::move(document), source, findBase, chain);
}

}  // namespace kiln::detail
