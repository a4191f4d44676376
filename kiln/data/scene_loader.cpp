/*
 * Finds scene files by bare name and turns their text into objects in a Scene. A provider answers
 * a name with a builder, and the builder reads the file and calls BuildScene, which parses, merges
 * bases, and builds. Bases are looked up by name in the same folder tree through ReadSceneText.
 * Failures while reading or building come back as Expected errors, not exceptions.
 */
#include "kiln/data/scene_loader.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/data/template.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace kiln {

namespace {

std::vector<std::filesystem::path> FindSceneFiles(const std::filesystem::path& folder,
                                                  std::string_view name) {
    namespace fs = std::filesystem;
    // The whole file name has to match: "Menu" finds "Menu.kiln" in any subfolder, but not
    // "MainMenu.kiln".
    const std::string file = std::string(name) + std::string(kSceneExtension);
    std::vector<fs::path> found;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // An error while opening or walking the folder ends the search with what was found so far, so
    // a missing folder looks like one without the scene.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == file && it->is_regular_file(ec)) found.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps the message about an ambiguous name the same
    // from run to run.
    std::sort(found.begin(), found.end());
    return found;
}

// Serves bases. Unlike the provider, it reports an invalid or unknown name as an error, because a
// scene that asks for a base cannot do without it.
Expected<SceneText> ReadSceneText(const std::filesystem::path& folder, std::string_view name) {
    if (!IsValidSceneName(name)) {
        return Unexpected{std::string(name), "scenes are named without paths"};
    }
    std::vector<std::filesystem::path> files = FindSceneFiles(folder, name);
    if (files.empty()) return Unexpected{std::string(name), "no such scene"};
    if (files.size() > 1) {
        std::string error = "the scene name '" + std::string(name) + "' is ambiguous:";
        for (const auto& f : files) error += " " + f.string();
        return Unexpected{"", error};
    }
    auto text = Files::ReadText(files.front(), detail::kMaxDocumentBytes);
    if (!text.Ok()) return Unexpected{"", text.error};
    return SceneText{std::move(text.value), files.front().string()};
}

}  // namespace

// Refuses ".." anywhere in the name, so "a..b" is no scene name either.
bool IsValidSceneName(std::string_view name) {
    return Files::IsPlainName(name) && name.find("..") == std::string_view::npos;
}

Expected<void> BuildScene(std::string_view text, const std::string& source, Scene& into,
                          AssetDatabase* assets, const SceneTextFinder& findBase) {
    AssetDatabase& database = assets ? *assets : AssetDatabase::Main();
    ReadContext ctx(source, [&database](std::string_view name, std::type_index type) {
        return database.Find(name, type);
    });
    // Filled by BuildDocument as it goes, so that the catch block can see what exists when a later
    // object fails.
    std::vector<GameObject*> built;
    try {
        // The bases are merged before anything is built, so a mistake in the merge leaves `built`
        // empty.
        const nlohmann::json document =
            detail::MergeSceneBase(detail::ParseDocument(text, source), source, findBase);
        detail::BuildDocument(detail::DocumentObjects(document, source), nullptr, into, ctx, built);
    } catch (const std::exception& e) {
        // Taking the objects out again needs a current engine; without one they stay in `into`.
        if (Engine* engine = Engine::Current()) {
            for (GameObject* o : built) engine->DestroyImmediate(o);
        }
        return Unexpected{ErrorFromException(e, source)};
    }
    return {};
}

SceneManager::SceneProvider ContentSceneProvider(std::filesystem::path folder,
                                                 AssetDatabase* assets) {
    return
        [folder = std::move(folder), assets](std::string_view name) -> SceneManager::SceneBuilder {
            if (!IsValidSceneName(name)) {
                Log::Warning("refusing the scene name '{}': scenes are named without paths", name);
                return {};
            }
            std::vector<std::filesystem::path> files = FindSceneFiles(folder, name);
            // An empty builder means the scene is not one of this provider's.
            if (files.empty()) return {};
            if (files.size() > 1) {
                std::string error = "the scene name '" + std::string(name) + "' is ambiguous:";
                for (const auto& f : files) error += " " + f.string();
                // The name does exist here, so the builder is a real one that fails and carries
                // the list of files to whoever loads the scene.
                return [error](Scene&) -> Expected<void> { return Unexpected{"", error}; };
            }
            // Owns copies of the file path and folder, so it can outlive the provider; only
            // `assets` is a bare pointer.
            return [file = files.front(), folder, assets](Scene& into) -> Expected<void> {
                auto text = Files::ReadText(file, detail::kMaxDocumentBytes);
                if (!text.Ok()) return Unexpected{"", text.error};
                // Refers to the builder's own folder, which is enough because the finder is used
                // only during this call.
                const SceneTextFinder findBase = [&folder](std::string_view base) {
                    return ReadSceneText(folder, base);
                };
                return BuildScene(text.value, file.string(), into, assets, findBase);
            };
        };
}

int AddContentSceneProvider(SceneManager& scenes, std::filesystem::path folder,
                            AssetDatabase* assets) {
    return scenes.AddProvider(ContentSceneProvider(std::move(folder), assets));
}

}  // namespace kiln
