#pragma once
// Scenes that extend another scene. A document with a "base" names the scene
// it starts from and says only what differs:
//
//   {"base": "sc_Main",
//    "remove": ["ClassicQuickStart", "MenuCanvas/PanelStopTouchSimple"],
//    "overrides": [
//      {"path": "GlobalDataManager",          an object of the base, by path
//       "active": false,                      replaces the base's flag
//       "transform": {"rotation": 90},        keys replace the base's keys
//       "components": [{"type": "GlobalDataManager", "pMazesData": null,
//                       "allowedTutorialTypes+": [250, 702]}],
//                                             fields replace those of the
//                                             object's first component of
//                                             that type; one must exist;
//                                             "field+" adds to the end of
//                                             a list the component has
//       "addComponents": [{"type": "Hacks"}], appended to the object
//       "children": [{"name": "Title", "before": "PanelStopTouchSimple"}]}],
//    "objects": [{"name": "SagaQuickStart", "before": "LogicsManager"}]}
//
// Removals come first, then the overrides in order, then the new roots. New
// objects ("objects", and "children" of an override) go at the end of their
// siblings, or just before the sibling that "before" names; a name that a
// sibling already has is refused (override that object instead). A field's
// value is replaced whole; "field+" adds entries to the end of a list instead
// (after the entry's replaced fields). The base may itself extend a scene.
// Every path must lead to an object: the error names this scene's file and
// the path. The merged document then goes through the same
// strict checks as any scene, and those errors name this scene's file, the
// object's path and the field.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "kiln/services/expected.h"

namespace kiln {

// The text of a scene document and where it came from (for messages).
struct SceneText {
    std::string text;
    std::string source;
};
// Finds a base scene's document by its scene name.
using SceneTextFinder = std::function<Expected<SceneText>(std::string_view name)>;

namespace detail {

// The document with its base merged in: {"objects": [...]}, or `document`
// itself when it has no "base". Mistakes throw ContentError.
nlohmann::json MergeSceneBase(nlohmann::json document, const std::string& source,
                              const SceneTextFinder& findBase);

}  // namespace detail

}  // namespace kiln
