// Content bundles as downloads bring them (kiln::AssetBundle::LoadFromFile
// with every entry verified): the zip archive, its manifest, and then every
// asset and scene it serves, each through its own loader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/fuzz_components.h"
#include "fuzz/fuzz_support.h"
#include "kiln/bundle/asset_bundle.h"
#include "kiln/core/scene.h"
#include "kiln/services/files.h"

namespace {

std::filesystem::path g_root;
kiln::AssetDatabase* g_assets = nullptr;

// "scenes/Level.kiln" holds the scene "Level".
std::string SceneName(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    g_root = kiln::fuzz::ScratchFolder("kiln-fuzz-bundle");
    g_assets = new kiln::AssetDatabase();
    fuzz_components::RegisterTypesAndAssets(*g_assets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = g_root / "fuzz.bundle";
    kiln::fuzz::Check(kiln::Files::WriteBytes(file, kiln::fuzz::AsBytes(data, size)).Ok(),
                      "cannot write the bundle file");
    kiln::AssetBundleOptions options;
    options.verifyContents = true;
    const auto loaded = kiln::AssetBundle::LoadFromFile(file, options);
    if (!loaded) return kiln::fuzz::Refused(loaded.error());
    const std::shared_ptr<kiln::AssetBundle>& bundle = *loaded;

    // A damaged asset is refused at its own load; nothing else may go wrong.
    for (const kiln::BundleAssetInfo& info : bundle->GetAllAssets()) {
        auto asset = bundle->LoadAsset(info.name, info.type);
        if (!asset) kiln::fuzz::Note(asset.error().Describe());
    }
    for (const std::string& path : bundle->AllScenePaths()) {
        kiln::Scene scene("fuzz");
        const kiln::Expected<void> built = bundle->BuildScene(SceneName(path), scene, g_assets);
        if (!built) kiln::fuzz::Note(built.error().Describe());
    }
    bundle->Unload(true);
    return kiln::fuzz::Accepted();
}
