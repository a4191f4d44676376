#pragma once
// Scenes as files: "<name>.kiln" documents (the format is described in
// template.h; a scene may have any number of root objects) in a folder of
// content or any folder below it, found by their bare name.
#include <filesystem>
#include <string>
#include <string_view>

#include "kiln/core/scene.h"
#include "kiln/data/asset.h"
#include "kiln/data/scene_base.h"

namespace kiln {

inline constexpr std::string_view kSceneExtension = ".kiln";

// A scene name is one plain name: no path separators, no "..", not empty.
bool IsValidSceneName(std::string_view name);

// Builds the objects of a scene document into `into`, unconstructed (the
// scene manager activates them). An error's where is `source`, its what names
// the object and the field; on error nothing built is left in `into` while an
// engine runs, and nothing was ever constructed. A document with a "base"
// (see scene_base.h) finds its base through `findBase`.
Expected<void> BuildScene(std::string_view text, const std::string& source, Scene& into,
                          AssetDatabase* assets = nullptr, const SceneTextFinder& findBase = {});

// Knows the scenes under `folder`: "Menu" is "<folder>/Menu.kiln" or
// "<folder>/<sub folders>/Menu.kiln". Names that are not valid, and names
// that no file has, are not its scenes; a name two files share builds into an
// error naming both. A scene's base is found the same way. Files are read when
// the scene is built. Assets come from
// `assets` (the main database when null), which must outlive the provider.
SceneManager::SceneProvider ContentSceneProvider(std::filesystem::path folder,
                                                 AssetDatabase* assets = nullptr);
// Adds a ContentSceneProvider to the scene manager; returns its id.
int AddContentSceneProvider(SceneManager& scenes, std::filesystem::path folder,
                            AssetDatabase* assets = nullptr);

}  // namespace kiln
