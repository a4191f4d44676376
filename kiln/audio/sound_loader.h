#pragma once
// Sound descriptions as assets: a folder of "<name>.sound.json" files whose
// clips an AssetDatabase synthesises the first time something asks for them
// by name, and keeps. Content bundles add their clips to the same database.
#include <filesystem>
#include <string>
#include <string_view>

#include "kiln/audio/synth.h"

namespace kiln {

class AssetDatabase;

inline constexpr std::string_view kSoundExtension = ".sound.json";
// Descriptions are a few hundred bytes; a file near this is not one.
inline constexpr std::size_t kMaxSoundFileBytes = 256 * 1024;

// Reads one description file and synthesises it into a clip named `name`.
SynthResult LoadSoundFile(const std::filesystem::path& file, std::string name);

// Lets `database` find AudioClips by name in `folder`. A name that is not a
// plain file name, or has no file, is left to other providers; a description
// that fails is logged with its error. Returns the provider's id.
int AddSoundFolderProvider(AssetDatabase& database, std::filesystem::path folder);

}  // namespace kiln
