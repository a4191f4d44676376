#pragma once
// Walks the objects of a template or scene document as JSON, for tests that
// check shipped content object by object.
#include <nlohmann/json.hpp>
#include <string>

namespace kiln::testing {

// Calls `visit(object, path)` for each object of the document, parents
// before children; `path` is "/Root/Child".
template <typename Visit>
void WalkDocumentObjects(const nlohmann::json& node, const std::string& path, const Visit& visit) {
    if (node.is_array()) {
        for (const nlohmann::json& child : node) WalkDocumentObjects(child, path, visit);
        return;
    }
    if (!node.is_object()) return;
    const std::string here = node.contains("name") && node["name"].is_string()
                                 ? path + "/" + node["name"].get<std::string>()
                                 : path;
    visit(node, here);
    for (const char* key : {"objects", "children", "root"}) {
        if (node.contains(key)) WalkDocumentObjects(node[key], here, visit);
    }
}

}  // namespace kiln::testing
