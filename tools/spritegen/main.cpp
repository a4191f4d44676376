// spritegen: draws the sprites of a shape description into an atlas PNG and
// its sprite table. Usage: spritegen DESCRIPTION.json OUTPUT_FOLDER
// Writes OUTPUT_FOLDER/<name>.png and OUTPUT_FOLDER/<name>.json, where <name>
// is the description's "name". The format is in kiln/render/sprite_gen.h.
#include <cstdio>
#include <string>

#include "kiln/render/sprite_gen.h"
#include "kiln/services/files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: spritegen DESCRIPTION.json OUTPUT_FOLDER\n");
        return 2;
    }
    auto generated = kiln::GenerateSpriteAtlas(std::filesystem::path(argv[1]));
    if (!generated) {
        std::fprintf(stderr, "spritegen: %s\n", generated.error().Describe().c_str());
        return 1;
    }
    const std::unique_ptr<kiln::GeneratedAtlas>& atlas = *generated;
    if (auto r = kiln::Files::CreateFolder(argv[2]); !r.Ok()) {
        std::fprintf(stderr, "spritegen: %s\n", r.error.c_str());
        return 1;
    }
    if (auto written = kiln::WriteSpriteAtlas(*atlas, argv[2]); !written) {
        std::fprintf(stderr, "spritegen: %s\n", written.error().Describe().c_str());
        return 1;
    }
    std::printf("spritegen: %zu sprites into %s/%s.png (%dx%d)\n", atlas->sheet->sprites.size(),
                argv[2], atlas->name.c_str(), atlas->texture->width(), atlas->texture->height());
    return 0;
}
