// A stage maze document (GameplayDataLoader::LoadStageMazeData) as content
// or a bundle hands it over: read as editor data, then loaded with the
// loader's checks. A maze that loads passes the checks on their own too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/core/data/editor_data.h"
#include "game/round_model/data/gameplay_data_loader.h"
#include "kiln/data/asset.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = "StageMaze_Fuzz";
    const auto document =
        nomzo::ParseEditorData(name, std::string(kiln::fuzz::AsText(data, size)), name);
    if (!document) return kiln::fuzz::Refused(document.error());
    kiln::AssetDatabase assets;
    assets.Add<nomzo::EditorData>(*document);
    nomzo::GameplayDataLoader::SetDatabase(&assets);
    nomzo::GameplayDataLoader::ClearCache();
    const auto maze = nomzo::GameplayDataLoader::LoadStageMazeData(name);
    if (maze) {
        kiln::fuzz::Check(nomzo::GameplayDataLoader::ValidateStageMazeData(**maze, name).empty(),
                          "a maze that loaded fails the checks");
    }
    nomzo::GameplayDataLoader::ClearCache();
    nomzo::GameplayDataLoader::SetDatabase(nullptr);
    if (!maze) return kiln::fuzz::Refused(maze.error());
    return kiln::fuzz::Accepted();
}
