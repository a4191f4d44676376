/*
 * Puts the game together at start-up: it loads the settings, registers the component and asset
 * types, fills the ports through which lower layers call higher ones, and adds the content folders
 * to the main asset database. SetUpGame() runs these steps in a fixed order and ends by testing a
 * table of hooks, so that a port nobody filled is named in the log. The callbacks written here
 * look up their managers when they are called, so they can be installed before those managers
 * exist. AllowLoopbackBackend() is a separate step that reads the current settings and therefore
 * needs them loaded.
 */
#include "game/game_setup.h"

#include <optional>
#include <string_view>
#include <vector>

#include <fmt/ranges.h>

#include "game/core/audio/round_audio_access.h"
#include "game/core/data/editor_data_asset.h"
#include "game/core/game_types.h"
#include "game/core/ports/ab_game_bridge.h"
#include "game/core/ports/menu_bridge.h"
#include "game/core/ports/player_settings_access.h"
#include "game/core/settings/game_settings.h"
#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/menus/game_menu_bridge.h"
#include "game/menus/hint_widget.h"
#include "game/menus/menu_manager.h"
#include "game/menus/top_bar_inventory.h"
#include "game/online/account/account_ports.h"
#include "game/online/account/legal_manager.h"
#include "game/online/account/online_mandatory.h"
#include "game/online/account/player_events.h"
#include "game/online/analytics/analytics_manager.h"
#include "game/online/legal_settings_data.h"
#include "game/online/online_bundle_bridge.h"
#include "game/online/purchases/iap_manager_game_specific.h"
#include "game/online/request_leaderboard.h"
#include "game/online/request_manager.h"
#include "game/online/request_missions.h"
#include "game/online/request_statistics.h"
#include "game/online/requests/request_mazes_list.h"
#include "game/online/requests/request_promotion.h"
#include "game/online/requests/request_shop.h"
#include "game/online/statistics.h"
#include "game/progression/achievements_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/game_stats_round_port.h"
#include "game/progression/hint_texts.h"
#include "game/progression/item_settings.h"
#include "game/progression/item_simple.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/missions_manager.h"
#include "game/progression/player_data_saves.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/player_settings_manager.h"
#include "game/progression/tournament_manager.h"
#include "game/round/hint_seconds.h"
#include "game/round/round_audio_bridge.h"
#include "game/round/round_registration.h"
#include "game/round_model/maze/tile_contents.h"
#include "game/round_model/model/saga_levels.h"
#include "game/round_model/model/themed_hooks.h"
#include "game/screens/common/common_screens.h"
#include "game/screens/common/screen_context.h"
#include "game/screens/meta/account_access.h"
#include "game/screens/meta/home/home_types.h"
#include "game/screens/meta/home/main_menu.h"
#include "game/screens/meta/player/player_screens.h"
#include "game/screens/meta/player/settings_menu.h"
#include "game/screens/meta/rewards/daily_gift_popup.h"
#include "game/screens/meta/rewards/survey_popup_menu.h"
#include "game/screens/meta/shop/shop_types.h"
#include "game/screens/meta/startup/title_screen.h"
#include "game/screens/meta/top_bar_inventory_access.h"
#include "game/screens/meta/update_mandatory_asset_bundles_popup_menu.h"
#include "game/screens/round/help/help_menu.h"
#include "game/screens/round/mazes/maze_screens_types.h"
#include "game/screens/round/mazes_quick_start.h"
#include "game/screens/round/round_screens.h"
#include "game/screens/round/saga_quick_start.h"
#include "game/screens/round/tournament_menu.h"
#include "game/screens/round/tournament_quick_start.h"
#include "game/screens/round/tutorial_gameplay_popups.h"
#include "game/themed/themed_types.h"
#include "kiln/bundle/data_asset.h"
#include "kiln/data/asset.h"
#include "kiln/data/asset_files.h"
#include "kiln/net/http.h"
#include "kiln/render/sprite.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// The online account's share of the player progress save.
void InstallAccountSavePort() {
    // Each callback asks for the progress data anew, so the port keeps no pointer of its own
    // between calls. The data may be absent, and the caller then gets null. Otherwise the pointer
    // leads into the save data itself: a change made through it is a change to the progress, and
    // it is written out by the save callback below.
    AccountSavePort& port = AccountSavePort::Get();
    port.mandatorySettings = []() -> std::vector<RMSMandatorySettingData>* {
        RMSPlayerProgressData* data = PlayerProgressManager::Data();
        return data ? &data->m_pMandatorySettings : nullptr;
    };
    // Follows the same rule as the settings above: null without progress data, else a pointer to
    // the live string.
    port.forceUpdateVersion = []() -> std::string* {
        RMSPlayerProgressData* data = PlayerProgressManager::Data();
        return data ? &data->m_sRMSForceUpdate : nullptr;
    };
    // Saves through the progress manager, because the account's fields are part of its data and
    // have no file of their own here.
    port.save = [] { PlayerProgressManager::SaveRMS(); };
}

// The maze objects' reads of the economy's item settings and their ways to
// the hint popups.
void InstallMazeObjectsAccess() {
    // Turns an item's settings into what a drop needs to show itself. No settings gives no look at
    // all, while settings without a sprite name still give a look, with the sprite left unset.
    const auto look = [](const ItemSettings* item) -> std::optional<DropReward::ItemLook> {
        if (item == nullptr) return std::nullopt;
        DropReward::ItemLook out;
        // An empty name means the item has no sprite of its own, so the database is not asked for
        // it.
        if (!item->spriteAssocIngameReward.empty()) {
            out.spriteAssocIngameReward =
                kiln::AssetDatabase::Main().Find<kiln::Sprite>(item->spriteAssocIngameReward);
        }
        out.interactivObjectType = static_cast<EInteractiveObjectType>(item->interactivObjectType);
        return out;
    };
    // Fetches the list on each call, because the economy manager may not exist yet when this is
    // installed. A missing manager gives a null list, the null list gives a null item, and look()
    // turns that into an empty result, so a drop asked for too early simply has no look.
    const auto items = []() -> const ItemSettingsListData* {
        EconomyManager* economy = EconomyManager::Instance();
        return economy != nullptr ? economy->m_itemsSettingsData_Local() : nullptr;
    };
    // Two ways to the same look: by item, and by kind of interactive object. Both callbacks
    // capture look and items by value, since those are locals of this function and the callbacks
    // are kept after it returns.
    DropReward::SetItemSettingsAccess(
        {[look, items](const ItemSimple& item) {
             const ItemSettingsListData* list = items();
             return look(list != nullptr ? list->GetItemSettings(item) : nullptr);
         },
         [look, items](EInteractiveObjectType kind) {
             const ItemSettingsListData* list = items();
             // The cast to int picks the overload that searches by number rather than by item.
             return look(list != nullptr ? list->GetItemSettings(static_cast<int>(kind)) : nullptr);
         }});
    InstallTutorialGameplayHooks();
}

// Lets `database` find kiln::DataAsset documents (the bundle manager's data
// asset, before any bundle is loaded) as "<folder>/<name>.json".
int AddDataAssetFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder) {
    return kiln::AddAssetFolderProvider<kiln::DataAsset>(
        database, std::move(folder), ".json", "data asset",
        [](const std::filesystem::path& file,
           std::string_view name) -> kiln::Expected<std::shared_ptr<kiln::DataAsset>> {
            // The size limit goes to the reader, and a file that cannot be read or parsed hands
            // its error on to the provider instead of producing an empty asset.
            auto document = kiln::ReadJsonFile(file, kiln::kMaxDataAssetBytes);
            if (!document) return kiln::Unexpected{document.error()};
            // The requested name fills both name arguments, as a loose file has no other name to
            // give. The parsed document is moved, not copied.
            return std::make_shared<kiln::DataAsset>(std::string(name), std::string(name),
                                                     std::move(*document));
        });
}

// What the set-up fills for the layers below it, each with its test: a port
// by a member its installer always sets, a slot by being installed. The
// menus' round port is left out: the live round fills it, not the set-up.
struct StartupHook {
    // The name is what the log shows when the hook is found empty.
    std::string_view name;
    // A plain function pointer, which a lambda without captures converts to; this lets the table
    // be constexpr while the test itself runs only when called.
    bool (*filled)();
};

// One row for each hook, tested in this order. PlayerSettingsAccess differs from the rest: its
// Get() returns a reference, so there is no null to test for, and the row counts as filled once
// the object behind it is no longer the InMemoryPlayerSettings one. A new port needs a row here,
// or nothing will report that it was left empty.
constexpr StartupHook kStartupHooks[] = {
    {"MenuBridge", [] { return MenuBridge::Current() != nullptr; }},
    {"MenuAppPort", [] { return bool(MenuAppPort::Get().saveAll); }},
    {"LegalConsentSave", [] { return bool(LegalConsentSave()); }},
    {"AccountSavePort", [] { return bool(AccountSavePort::Get().save); }},
    {"AccountScreensPort", [] { return bool(AccountScreensPort::Get().initMandatoryPopup); }},
    {"AccountProgressPort", [] { return bool(AccountProgressPort::Get().playerId); }},
    {"RoundAudioAccess", [] { return RoundAudioAccess::Current() != nullptr; }},
    {"AssetBundlesOnlineBridge", [] { return AssetBundlesOnlineBridge::Current() != nullptr; }},
    {"AssetBundlesPopupBridge", [] { return AssetBundlesPopupBridge::Current() != nullptr; }},
    {"ThemedHooks", [] { return ThemedHooks::Current() != nullptr; }},
    {"TileContents", [] { return TileContents::Current() != nullptr; }},
    {"MissionsOnlinePort", [] { return bool(MissionsOnlinePort::Get().updateConfigurations); }},
    {"MazesOnlinePort", [] { return bool(MazesOnlinePort::Get().onMazesList); }},
    {"GameStatsOnlinePort", [] { return bool(GameStatsOnlinePort::Get().gameStatsBody); }},
    {"LeaderboardsOnlinePort", [] { return bool(LeaderboardsOnlinePort::Get().onMyScores); }},
    {"GameStatsRoundPort", [] { return bool(GameStatsRoundPort::Get().roundInfo); }},
    {"PlayerSettingsAccess",
     [] { return dynamic_cast<InMemoryPlayerSettings*>(&PlayerSettingsAccess::Get()) == nullptr; }},
    {"MenuHintPort", [] { return bool(MenuHintPort::Get().fillDescription); }},
    {"HintSecondsSource", [] { return bool(HintSecondsSource()); }},
    {"TopBarInventoryPort", [] { return bool(TopBarInventoryPort::Get().amountToDisplay); }},
    {"InboxPort", [] { return bool(InboxPort::Get().tokenAmount); }},
    {"StatisticsPort", [] { return bool(StatisticsPort::Get().gameTypeName); }},
    {"AnalyticsPort", [] { return bool(AnalyticsPort::Get().loadedPlayerId); }},
    {"PurchasesPort", [] { return bool(PurchasesPort::Get().validPlayerId); }},
    {"ShopOnlinePort", [] { return bool(ShopOnlinePort::Get().applyOffersAnswer); }},
    {"PromotionOnlinePort",
     [] { return bool(PromotionOnlinePort::Get().unlockPromotionGroupWithUI); }},
    {"MazesGamePort", [] { return bool(MazesGamePort::Get().buildEntity); }},
    {"TournamentRoundPort", [] { return bool(TournamentRoundPort::Get().startGame); }},
    {"ScreenServicesPort", [] { return bool(ScreenServicesPort::Get().spend); }},
};

}  // namespace

// Runs every test and returns the names that failed, in table order; an empty result means all
// hooks are filled. The names are views of string literals, so they stay valid after the call.
std::vector<std::string_view> EmptyStartupHooks() {
    std::vector<std::string_view> empty;
    for (const StartupHook& hook : kStartupHooks) {
        if (!hook.filled()) empty.push_back(hook.name);
    }
    return empty;
}

// The single list of type registrations for the game. A module with a register function of its own
// has to be added here, or SetUpGame() will not register its types.
void RegisterAllGameTypes() {
    RegisterGameTypes();
    RegisterOnlineTypes();
    RegisterOnlineAccountTypes();
    RegisterProgressionTypes();
    RegisterCommonScreensTypes();
    RegisterMetaScreensTypes();
    RegisterStartupScreensTypes();
    RegisterHomeScreensTypes();
    RegisterSettingsScreenTypes();
    RegisterSurveyAndRateMeTypes();
    RegisterHelpScreensTypes();
    RegisterPlayerScreensTypes();
    RegisterInboxScreensTypes();
    RegisterRoundTypes();
    RegisterThemedTypes();
    RegisterRoundScreensTypes();
    RegisterMazeScreensTypes();
    RegisterShopScreensTypes();
    RegisterMazesHomeTypes();
    RegisterSagaQuickStartTypes();
    RegisterTournamentTypes();
    RegisterTournamentQuickStartTypes();
    RegisterTournamentScreensTypes();
    RegisterMazeObjectsTypes();
}

// Returns an error only when the settings cannot be loaded. Hooks left empty are logged, and the
// set-up still counts as done.
kiln::Expected<void> SetUpGame(const std::filesystem::path& contentFolder) {
    // Comes first, so a failure returns before any type is registered, any port filled or any
    // temporary removed.
    if (auto settings = GameSettings::LoadDefault(); !settings) {
        return kiln::Unexpected{settings.error()};
    }
    // A save cut off mid-write leaves its temporary beside the file.
    if (const int swept = kiln::Files::SweepTemporaries(kiln::Files::Get().DataFolder())) {
        // Logged only when something was removed, as a count of zero skips the branch.
        kiln::Log::Info("removed {} temporaries of interrupted saves", swept);
    }
    // Types are registered before any port is filled and before the content providers are added.
    RegisterAllGameTypes();
    InstallGameMenuBridge();
    // Only stores the callback: progress is loaded when the menu port calls it, not during set-up.
    MenuAppPort::Get().loadProgress = [] { PlayerProgressManager::LoadRMS(); };
    MenuAppPort::Get().saveAll = [] { SavePlayerData(); };
    // LegalConsentSave() hands out the slot itself, so assigning to the call's result installs the
    // callback.
    LegalConsentSave() = [] { LegalManager::SaveRMS(); };
    MenuAppPort::Get().tryAutoOpenMissions = [] {
        // The manager may be missing when the menus ask, and the request is then dropped without a
        // message.
        if (MissionsManager* missions = MissionsManager::Instance()) {
            missions->TryAutoOpenMissionsMenu();
        }
    };
    // From here down to the maze objects' access the remaining ports are filled. Most have a row
    // in kStartupHooks, so removing one of these calls usually shows up in the warning at the end.
    InstallAccountSavePort();
    InstallRoundAudioBridge();
    InstallGameOnlineBundleBridge();
    InstallMissionsOnlinePort();
    InstallMazesOnlinePort();
    InstallStatisticsOnlinePort();
    InstallPlayerSettingsAccess();
    InstallHintTexts();
    InstallHintSeconds();
    InstallTopBarInventoryAccess();
    InstallCommonScreensHooks();
    InstallScreenServices();
    InstallMetaBundlePopupBridge();
    InstallInboxPort();
    InstallAccountAccess();
    InstallLegalDataResolver();
    InstallSagaLevelResolvers();
    SetUpMazesGame();
    InstallTournamentRound();
    InstallMazeObjectsAccess();
    // Content is added to the main database only after types and ports are in place. The second
    // provider covers the data subfolder, where an asset called X is looked up as data/X.json
    // below the content folder.
    AddGameContentProviders(kiln::AssetDatabase::Main(), contentFolder);
    AddDataAssetFolderProvider(kiln::AssetDatabase::Main(), contentFolder / "data");
    // Has to stay after the last install call, since a hook filled later would be reported as
    // empty. If only TileContents were missing, the log would read "left empty after set-up:
    // TileContents".
    if (const std::vector<std::string_view> empty = EmptyStartupHooks(); !empty.empty()) {
        kiln::Log::Warning("left empty after set-up: {}", fmt::join(empty, ", "));
    }
    return {};
}

// Tells the HTTP client that it may use plain http for the configured backend. The address comes
// from the current settings, so they must be loaded before this is called.
void AllowLoopbackBackend(kiln::HttpClient& client) {
    const std::string& address = GameSettings::Get().serverAddress;
    constexpr std::string_view kHttp = "http://";
    // Any other address, an empty one included, needs no exception, and the client is left as it
    // was. For the cut below, the search for the path starts after the 7 characters of the scheme;
    // started at 0 it would stop at the slash at index 5 and leave just "http:". An address
    // without a path is taken whole, because find() then returns npos.
    if (!address.starts_with(kHttp)) return;
    // The settings allow plain http only to a loopback host; the origin is
    // the address up to its path.
    const std::string origin = address.substr(0, address.find('/', kHttp.size()));
    // The client has the last word on what counts as loopback. A refusal is only logged, so the
    // caller does not learn of it.
    if (!client.AllowLoopbackOrigin(origin)) {
        kiln::Log::Error("the backend address {} is not a loopback origin", origin);
    }
}

}  // namespace nomzo
