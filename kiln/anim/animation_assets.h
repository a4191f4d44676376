#pragma once
// Clips and controllers as assets: a folder of "<name>.clip.json" and
// "<name>.controller.json" files that an AssetDatabase reads the first time
// something asks for them by name, and keeps. A controller's clips come from
// its own document or, by name, from the same database.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "kiln/anim/animation_clip.h"
#include "kiln/anim/animator_controller.h"
#include "kiln/services/expected.h"

namespace kiln {

class AssetDatabase;

inline constexpr std::string_view kClipExtension = ".clip.json";
inline constexpr std::string_view kControllerExtension = ".controller.json";
// Hand-written animation documents are a few kilobytes; a file near this is not one.
inline constexpr std::size_t kMaxAnimationFileBytes = 4 * 1024 * 1024;

// The asset is called `name` whatever its document says. Refused, naming the
// file and the field, on failure.
Expected<std::shared_ptr<AnimationClip>> LoadClipFile(const std::filesystem::path& file,
                                                      std::string name);
Expected<std::shared_ptr<AnimatorController>> LoadControllerFile(
    const std::filesystem::path& file, std::string name,
    const AnimatorController::ClipResolver& clips);

// Lets `database` find AnimationClips and AnimatorControllers by name in
// `folder`. A name that is not a plain file name, or has no file, is left to
// other providers; a document that fails is logged with its error. Returns
// the provider's id.
int AddAnimationFolderProvider(AssetDatabase& database, std::filesystem::path folder);

}  // namespace kiln
