/*
 * Turns a description file into a clip by reading its text and handing it to the synthesiser, and
 * registers a provider that does so for a database's folder.
 */
#include "kiln/audio/sound_loader.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include "kiln/data/asset.h"
#include "kiln/data/asset_files.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace kiln {

SynthResult LoadSoundFile(const std::filesystem::path& file, std::string name) {
    auto text = ReadTextFile(file, kMaxSoundFileBytes);
    if (!text) {
        // name is still intact here; it is moved away only after the read has succeeded.
        SynthResult result;
        result.error = fmt::format("sound '{}': {}", name, text.error().what);
        return result;
    }
    SynthResult result = Synthesiser::BuildFromText(std::move(name), *text);
    if (!result.Ok()) result.error = fmt::format("{} (in {})", result.error, file);
    return result;
}

int AddSoundFolderProvider(AssetDatabase& database, std::filesystem::path folder) {
    return AddAssetFolderProvider<AudioClip>(
        database, std::move(folder), std::string(kSoundExtension), "audio",
        [](const std::filesystem::path& file,
           std::string_view name) -> Expected<std::shared_ptr<AudioClip>> {
            SynthResult result = LoadSoundFile(file, std::string(name));
            if (!result.Ok()) return Unexpected{"", std::move(result.error)};
            // clip is a member of the local result, so without std::move it would be copied, not
            // moved, into the return value.
            return std::move(result.clip);
        });
}

}  // namespace kiln
