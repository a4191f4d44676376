/*
 * Loads clip and controller files as named assets and offers them to an AssetDatabase through one
 * folder provider. Both loaders share a helper that reads the text under a size limit and turns a
 * JsonError into a returned error. A controller asks the same database for clips it names, so
 * loading one controller may load clip files on the way.
 */
#include "kiln/anim/animation_assets.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include "kiln/data/asset.h"
#include "kiln/data/asset_files.h"
#include "kiln/data/record.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace kiln {

namespace {

// Runs `parse` on the file's text; the error names the asset and the file.
template <typename Parse>
auto LoadFile(const std::filesystem::path& file, std::string_view what, std::string_view name,
              Parse&& parse) -> Expected<decltype(parse(std::string_view()))> {
    auto text = ReadTextFile(file, kMaxAnimationFileBytes);
    if (!text) return Unexpected{text.error().Within(fmt::format("{} '{}'", what, name))};
    try {
        // Only JsonError is turned into a returned error; another exception type thrown by the
        // parser passes through to the caller.
        return parse(std::string_view(*text));
    } catch (const JsonError& e) {
        return Unexpected{fmt::format("{} '{}' ({})", what, name, file), e.what()};
    }
}

}  // namespace

Expected<std::shared_ptr<AnimationClip>> LoadClipFile(const std::filesystem::path& file,
                                                      std::string name) {
    // The file's name is the asset's name, whatever the document says.
    auto clip = LoadFile(file, "clip", name,
                         [&](std::string_view text) { return AnimationClip::Parse(text, name); });
    // Parse lets a "name" in the document win over the one passed in, so the name is set again
    // afterwards. It can be moved only now, because the lambda above refers to it.
    if (clip) (*clip)->SetName(std::move(name));
    return clip;
}

Expected<std::shared_ptr<AnimatorController>> LoadControllerFile(
    const std::filesystem::path& file, std::string name,
    const AnimatorController::ClipResolver& clips) {
    auto controller = LoadFile(file, "controller", name, [&](std::string_view text) {
        return AnimatorController::Parse(text, clips, name);
    });
    if (controller) (*controller)->SetName(std::move(name));
    return controller;
}

int AddAnimationFolderProvider(AssetDatabase& database, std::filesystem::path folder) {
    // The controller loader keeps this pointer inside the provider, so the database must stay
    // alive and in place for as long as that loader can run.
    AssetDatabase* db = &database;
    std::vector<AssetFileKind> kinds;
    kinds.push_back(FileKindOf<AnimationClip>(
        std::string(kClipExtension), [](const std::filesystem::path& file, std::string_view name) {
            return LoadClipFile(file, std::string(name));
        }));
    kinds.push_back(FileKindOf<AnimatorController>(
        std::string(kControllerExtension),
        [db](const std::filesystem::path& file, std::string_view name) {
            return LoadControllerFile(file, std::string(name), [db](std::string_view clipName) {
                return db->Find<AnimationClip>(clipName);
            });
        }));
    return AddAssetFolderProvider(database, std::move(folder), "animation", std::move(kinds));
}

}  // namespace kiln
