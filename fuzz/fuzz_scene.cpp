// Scene documents (kiln::BuildScene), loaded through the scene manager the
// way the game loads a ".kiln" file: built, then activated, then replaced.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_components.h"
#include "fuzz/fuzz_support.h"
#include "kiln/core/engine.h"
#include "kiln/core/time.h"
#include "kiln/data/scene_loader.h"

namespace {

kiln::Engine* g_engine = nullptr;
kiln::AssetDatabase* g_assets = nullptr;
// A view of the current input, not a copy. The provider is registered once and captures nothing,
// so each run hands its text to the builder through this global, which must be set before
// LoadScene.
std::string_view g_text;
std::string g_buildError;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    g_engine = new kiln::Engine(std::make_unique<kiln::ManualFrameClock>());
    g_assets = new kiln::AssetDatabase();
    fuzz_components::RegisterTypesAndAssets(*g_assets);
    g_engine->scenes().AddProvider([](std::string_view name) -> kiln::SceneManager::SceneBuilder {
        if (name == "Fuzz") {
            return [](kiln::Scene& into) {
                const kiln::Expected<void> built =
                    kiln::BuildScene(g_text, "Fuzz.kiln", into, g_assets);
                // An empty string stands for success here, so a failed build must leave a
                // non-empty description for the check after the load to agree.
                g_buildError = built ? std::string() : built.error().Describe();
                return built;
            };
        }
        if (name == "Empty") return [](kiln::Scene&) { return kiln::Expected<void>{}; };
        return {};
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_text = kiln::fuzz::AsText(data, size);
    // Without this, the reason from an earlier refused input could hide a load that fails before
    // its builder runs: loaded would be false beside an old text, and the check would pass.
    g_buildError.clear();
    const bool loaded = g_engine->scenes().LoadScene("Fuzz").has_value();
    kiln::fuzz::Check(loaded == g_buildError.empty(),
                      "a scene load and its build disagree on success");
    if (loaded) {
        kiln::fuzz::Check(g_engine->scenes().activeScene().name() == "Fuzz",
                          "a loaded scene is not the active one");
        g_engine->RunFrame();
    }
    // Done after refusals too, so the next input does not start on this one's scene.
    kiln::fuzz::Check(g_engine->scenes().LoadScene("Empty").has_value(),
                      "the empty scene does not load");
    return loaded ? kiln::fuzz::Accepted() : kiln::fuzz::Refused(g_buildError);
}
