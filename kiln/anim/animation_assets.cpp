#include "kiln/anim/animation_assets.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include "kiln/data/asset.h"
#include "kiln/data/record.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace kiln {

namespace {

// Runs `parse` on the file's text; the error names the file.
template <typename Parse>
auto LoadFile(const std::filesystem::path& file, std::string_view what, std::string_view name,
              std::string& error, Parse&& parse) -> decltype(parse(std::string_view())) {
    auto text = Files::ReadText(file, kMaxAnimationFileBytes);
    if (!text.Ok()) {
        error = fmt::format("{} '{}': {}", what, name, text.error);
        return nullptr;
    }
    try {
        return parse(std::string_view(text.value));
    } catch (const JsonError& e) {
        error = fmt::format("{} '{}' ({}): {}", what, name, file, e.what());
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<AnimationClip> LoadClipFile(const std::filesystem::path& file, std::string name,
                                            std::string& error) {
    // The file's name is the asset's name, whatever the document says.
    auto clip = LoadFile(file, "clip", name, error,
                         [&](std::string_view text) { return AnimationClip::Parse(text, name); });
    if (clip) clip->SetName(std::move(name));
    return clip;
}

std::shared_ptr<AnimatorController> LoadControllerFile(
    const std::filesystem::path& file, std::string name,
    const AnimatorController::ClipResolver& clips, std::string& error) {
    auto controller = LoadFile(file, "controller", name, error, [&](std::string_view text) {
        return AnimatorController::Parse(text, clips, name);
    });
    if (controller) controller->SetName(std::move(name));
    return controller;
}

int AddAnimationFolderProvider(AssetDatabase& database, std::filesystem::path folder) {
    AssetDatabase* db = &database;
    return database.AddProvider(
        [folder = std::move(folder), db](std::string_view name,
                                         std::type_index type) -> std::shared_ptr<Asset> {
            const bool clip = type == typeid(AnimationClip);
            if ((!clip && type != typeid(AnimatorController)) || !Files::IsPlainName(name)) {
                return nullptr;
            }
            const auto file = folder / (std::string(name) +
                                        std::string(clip ? kClipExtension : kControllerExtension));
            if (!Files::FileExists(file)) return nullptr;
            std::string error;
            std::shared_ptr<Asset> asset;
            if (clip) {
                asset = LoadClipFile(file, std::string(name), error);
            } else {
                asset = LoadControllerFile(
                    file, std::string(name),
                    [db](std::string_view clipName) { return db->Find<AnimationClip>(clipName); },
                    error);
            }
            if (!asset) Log::Error("animation: {}", error);
            return asset;
        });
}

}  // namespace kiln
