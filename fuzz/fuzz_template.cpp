// Templates (kiln::Template::Parse): object documents read from content and
// bundles. A template that parses must also copy: Instantiate makes the copy
// from the document, and a second copy is made from the live first one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_components.h"
#include "fuzz/fuzz_support.h"
#include "kiln/core/engine.h"
#include "kiln/core/time.h"
#include "kiln/data/template.h"

namespace {

kiln::Engine* g_engine = nullptr;
kiln::AssetDatabase* g_assets = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    // Kept for the whole run: one engine per process, as in the game.
    g_engine = new kiln::Engine(std::make_unique<kiln::ManualFrameClock>());
    g_assets = new kiln::AssetDatabase();
    fuzz_components::RegisterTypesAndAssets(*g_assets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed =
        kiln::Template::Parse("fuzz", kiln::fuzz::AsText(data, size), "fuzz.json", g_assets);
    if (!parsed) {
        return kiln::fuzz::Refused(parsed.error().Describe());
    }
    kiln::GameObject* copy = kiln::Instantiate(**parsed);
    kiln::fuzz::Check(copy != nullptr, "a parsed template cannot be instantiated");
    kiln::GameObject* second = kiln::Instantiate(copy);
    kiln::fuzz::Check(second != nullptr, "an instantiated template cannot be copied");
    g_engine->DestroyImmediate(second);
    g_engine->DestroyImmediate(copy);
    return kiln::fuzz::Accepted();
}
