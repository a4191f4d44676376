// The round's look assets (coffee breaks, fruits, ghosts, pellets, Nomzo):
// each from its bundle, else the shipped content of that name, else the
// kind's default.
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "game/core/bundles/ab_game.h"
#include "game/core/bundles/ab_list_types.h"
#include "game/core/bundles/ab_loading.h"
#include "game/core/data/editor_data.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "kiln/data/asset.h"

namespace nomzo {

namespace {

// Look assets travel in bundles as data documents; they are read as the
// game's editor data so that each kind's owner reads its own record.
void RegisterEditorDataReader() {
    static const bool registered = [] {
        BundleDataReaders::Register<EditorData>(
            [](const kiln::DataAsset& data, std::string* error) -> std::shared_ptr<EditorData> {
                auto parsed = ParseEditorData(data.name(), data.document().dump(), data.name());
                if (!parsed && error) *error = parsed.error().Describe();
                return parsed.value_or(nullptr);
            });
        return true;
    }();
    (void)registered;
}

}  // namespace

void GameplayDataManager::LoadLookAssets(const std::optional<GameResourcesData>& previous) {
    RegisterEditorDataReader();
    struct Kind {
        AssetBundlesGroupsTypes group;
        std::string GameResourcesData::*name;
        std::string_view defaultName;
        std::shared_ptr<EditorData> GameplayDataManager::*held;
    };
    static constexpr std::string_view kFruitsSponsor = "fruits_voltrik";
    const Kind kinds[] = {
        {AssetBundlesGroupsTypes::COFFEEBREAKS, &GameResourcesData::coffeebreaks,
         "coffeebreaks_default", &GameplayDataManager::m_pCoffeeBreaksData},
        {AssetBundlesGroupsTypes::FRUITS, &GameResourcesData::fruits, "fruits_default",
         &GameplayDataManager::m_pFruitsData},
        {AssetBundlesGroupsTypes::GHOSTS, &GameResourcesData::ghosts, "ghosts_default",
         &GameplayDataManager::m_pGhostsData},
        {AssetBundlesGroupsTypes::PELLETS, &GameResourcesData::pellets, "pellets_default",
         &GameplayDataManager::m_pPelletsData},
        {AssetBundlesGroupsTypes::NOMZO, &GameResourcesData::nomzo, "nomzo_default",
         &GameplayDataManager::m_pNomzoData},
    };
    AssetBundlesManager* bundles = AssetBundlesManager::Instance();
    // A bundle first; shipped content of the same name when no bundle holds it.
    const auto load = [bundles](const std::string& name) -> std::shared_ptr<EditorData> {
        if (name.empty()) return nullptr;
        if (bundles) {
            if (auto found = bundles->LoadAsset<EditorData>(name, name)) return found;
        }
        return kiln::AssetDatabase::Main().Find<EditorData>(name);
    };
    for (const Kind& kind : kinds) {
        std::shared_ptr<EditorData>& held = this->*kind.held;
        std::string& name = m_pGameResourcesData.*kind.name;
        // The held document keeps its asset alive, so unloading the group
        // cannot pull it from under this round.
        if (held && bundles) bundles->UnloadAllBundlesFromGroup(kind.group);
        const bool same = previous && (*previous).*kind.name == name;
        if (same && held) {
            if (kind.name == &GameResourcesData::fruits)
                bVoltrikFruitsActive = name == kFruitsSponsor;
            continue;
        }
        held.reset();
        held = load(name);
        if (!held) {
            name = std::string(kind.defaultName);
            held = load(name);
        }
        if (!held) Log(fmt::format("the look asset '{}' could not be loaded", name));
        if (kind.name == &GameResourcesData::fruits) bVoltrikFruitsActive = name == kFruitsSponsor;
    }
}

}  // namespace nomzo
