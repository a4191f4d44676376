#pragma once
// The first scene's driver: once the content-bundle manager is ready it puts
// the text table of the shipped bundles in place and hands over to the main
// scene, loaded from its bundle. It lives on the manager's object, so it
// outlives the splash scene and the dump shows how the start went.
#include <filesystem>
#include <string>

#include "kiln/core/component.h"
#include "kiln/data/asset.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class SplashBoot : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(SplashBoot);

public:
    std::string textsName = "TextsData_EN";
    std::string textsBundle = "mandatory_texts";
    std::string sceneName = "Demo";
    std::string sceneBundle = "main_scene";

    void Tick() override;
    void DumpState(nlohmann::json& state) const override;

    // Where the text table came from ("" until loaded) and the scene path
    // that was loaded ("" until then).
    const std::string& textsLoadedFrom() const { return textsLoadedFrom_; }
    const std::string& sceneLoaded() const { return sceneLoaded_; }

private:
    bool done_ = false;
    std::string textsLoadedFrom_;
    std::string sceneLoaded_;
};

// Registers SplashBoot.
void RegisterSplashBootTypes();

// Lets `database` find kiln::DataAsset documents (the bundle manager's data
// asset, before any bundle is loaded) as "<folder>/<name>.json".
int AddDataAssetFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder);

}  // namespace nomzo
