#include "kiln/audio/sound_loader.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include "kiln/data/asset.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace kiln {

SynthResult LoadSoundFile(const std::filesystem::path& file, std::string name) {
    auto text = Files::ReadText(file, kMaxSoundFileBytes);
    if (!text.Ok()) {
        SynthResult result;
        result.error = fmt::format("sound '{}': {}", name, text.error);
        return result;
    }
    SynthResult result = Synthesiser::BuildFromText(std::move(name), text.value);
    if (!result.Ok()) result.error = fmt::format("{} (in {})", result.error, file);
    return result;
}

int AddSoundFolderProvider(AssetDatabase& database, std::filesystem::path folder) {
    return database.AddProvider(
        [folder = std::move(folder)](std::string_view name,
                                     std::type_index type) -> std::shared_ptr<Asset> {
            if (type != typeid(AudioClip) || !Files::IsPlainName(name)) return nullptr;
            const auto file = folder / (std::string(name) + std::string(kSoundExtension));
            if (!Files::FileExists(file)) return nullptr;
            SynthResult result = LoadSoundFile(file, std::string(name));
            if (!result.Ok()) {
                Log::Error("audio: {}", result.error);
                return nullptr;
            }
            return result.clip;
        });
}

}  // namespace kiln
