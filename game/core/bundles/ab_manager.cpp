#include "game/core/bundles/ab_manager.h"

#include <string>
#include <utility>

#include "game/core/bundles/ab_game.h"
#include "game/core/device/app_info.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(AssetBundlesManagerAbstract, kiln::Component) {
    KILN_FIELD(enableDebug);
    KILN_FIELD(simulateAssetBundleInEditor);
    KILN_FIELD(abSpecificData);
    KILN_FIELD(waitingForUserConfirmationToUseMobileData);
    KILN_FIELD(ignoreWaitingForUserConfirmationToUseMobileData);
    KILN_FIELD(checkAssetBundleVersionAndBuildTargetOnDownload);
    KILN_FIELD(onUnloadUnloadAllLoadedObjects);
}

namespace {

// Where a state list that could not be read is set aside.
constexpr std::string_view kUnreadableRmsSuffix = ".unreadable";

void DeleteBundleFile(const std::filesystem::path& folder, const std::string& name) {
    if (folder.empty()) return;
    auto file = kiln::Files::Join(folder, name);
    if (file.Ok()) AssetBundlesUtilsAbstract::DeleteFile(file.value);
}

}  // namespace

AssetBundlesManagerAbstract::AssetBundlesManagerAbstract() = default;
AssetBundlesManagerAbstract::~AssetBundlesManagerAbstract() = default;

// States ------------------------------------------------------------------------

void AssetBundlesManagerAbstract::SetState(ABState newState) {
    DebugLog(fmt::format("AssetBundlesManager: state {} ({}) -> {} ({})", kiln::EnumName(state),
                         static_cast<int>(state), kiln::EnumName(newState),
                         static_cast<int>(newState)));
    state = newState;
}

bool AssetBundlesManagerAbstract::IsReadyToUse() const {
    return static_cast<int>(state) >= static_cast<int>(ABState::READY_TO_USE);
}

bool AssetBundlesManagerAbstract::IsInListDownloadState() const {
    const int s = static_cast<int>(state);
    return s >= 300 && s <= 399;
}

bool AssetBundlesManagerAbstract::IsInBundlesDownloadState() const {
    const int s = static_cast<int>(state);
    return s >= 400 && s <= 499;
}

void AssetBundlesManagerAbstract::SetStopDownloadsState(StopDownloadsState newState) {
    DebugLog(fmt::format("AssetBundlesManager: stop downloads {} -> {}",
                         kiln::EnumName(stopDownloads), kiln::EnumName(newState)));
    stopDownloads = newState;
}

void AssetBundlesManagerAbstract::DisableDownloads() {
    if (stopDownloads == StopDownloadsState::NONE) {
        SetStopDownloadsState(StopDownloadsState::TRY_TO_STOP);
    }
}

void AssetBundlesManagerAbstract::EnableDownloads() {
    if (stopDownloads != StopDownloadsState::NONE) SetStopDownloadsState(StopDownloadsState::NONE);
}

void AssetBundlesManagerAbstract::SetOnUnloadUnloadAllLoadedObjects(bool newValue) {
    onUnloadUnloadAllLoadedObjects = newValue;
    AssetBundlesSettingsAbstract::SetOnUnloadUnloadAllLoadedObjects(newValue);
}

AssetBundlesListElement* AssetBundlesManagerAbstract::GetRMSAssetBundlesListElement(
    AssetBundlesGroupsTypes groupType) {
    return abRMS ? abRMS->FindListElement(groupType) : nullptr;
}

void AssetBundlesManagerAbstract::DebugLog(std::string_view text) const {
    if (enableDebug) kiln::Log::Debug("{}", text);
}

void AssetBundlesManagerAbstract::DebugError(std::string_view text) const {
    kiln::Log::Error("{}", text);
}

bool AssetBundlesManagerAbstract::IsRegisteredInstance() const {
    const AssetBundlesManager* registered = AssetBundlesManager::Instance();
    return registered != nullptr &&
           static_cast<const AssetBundlesManagerAbstract*>(registered) == this;
}

// Creation and start-up ------------------------------------------------------------

void AssetBundlesManagerAbstract::OnCreated() {
    auto* self = dynamic_cast<AssetBundlesManager*>(this);
    if (self == nullptr) {
        DebugError("AssetBundlesManager: the scene object is not an AssetBundlesManager");
        return;
    }
    // A later copy of the first scene goes with its object: the first
    // manager carries on with its state, list and queue.
    if (!kiln::ClaimInstance(AssetBundlesManager::abInstance, self,
                             kiln::Duplicate::DestroyObject)) {
        return;
    }
    SetState(ABState::AWAKE_STARTED);
    AssetBundlesSettingsAbstract::SetOnUnloadUnloadAllLoadedObjects(onUnloadUnloadAllLoadedObjects);
    // Scenes held in bundles load by name once the engine knows about them.
    kiln::AssetBundle::AddSceneProvider(kiln::Engine::Get().scenes());
    StartRoutine(InitManager(), "AssetBundlesManager.InitManager");
}

kiln::Routine AssetBundlesManagerAbstract::InitManager() {
    if (!specificData_ && abSpecificData) {
        AssetBundlesSpecificData data;
        if (auto read = abSpecificData->ReadInto(data)) {
            specificData_ = std::move(data);
        } else {
            DebugError("AssetBundlesManager:OnInit: abSpecificData cannot be read: " +
                       read.error().Describe());
        }
    }
    if (!specificData_) {
        SetState(ABState::AWAKE_ERROR);
        DebugError("AssetBundlesManager:OnInit: abSpecificData is not set!");
        co_return;
    }
    abSettings = std::make_unique<AssetBundlesSettings>();
    abUtils = std::make_unique<AssetBundlesUtils>();
    co_await LoadAssetBundlesRMS();
    SetState(ABState::AWAKE_COMPLETE);
    SetState(ABState::READY_TO_USE);
}

kiln::Task<void> AssetBundlesManagerAbstract::LoadAssetBundlesRMS() {
    // Step 0: the stored text.
    if (abRMS) {
        abRMS->UnloadAllLoadedAssetBundles();
        abRMS.reset();
    }
    const kiln::Expected<std::string> text = abUtils->LoadStringFromFile(
        AssetBundlesSettings::rmsLocation(), AssetBundlesSettings::rmsFileName, false);
    co_await kiln::NextFrame();

    // Step 1: what the text holds decides.
    std::optional<AssetBundlesRMS> stored;
    if (!text) {
        DiscardUnreadableRMS(text.error().Describe());
    } else if (!text->empty()) {
        kiln::Expected<AssetBundlesRMS> parsed = AssetBundlesRMS::Parse(*text);
        if (parsed) {
            stored = std::move(*parsed);
        } else {
            DiscardUnreadableRMS(parsed.error().Describe());
        }
    }

    if (stored && stored->resources) {
        const int currentVersion = abSettings->currentVersion();
        if (stored->version == currentVersion) {
            abRMS = std::make_unique<AssetBundlesRMS>(std::move(*stored));
            if (abRMS->lastAppVersion == AppInfo::AppVersion()) {
                co_await kiln::NextFrame();
                co_return;
            }
            LoadAssetBundlesEmbeddedList();
            co_await kiln::NextFrame();

            // Step 3: after an app update, the shipped entries that the app
            // no longer ships go.
            for (AssetBundlesListElement& group : *abRMS->resources) {
                if (!group.assets) continue;
                const AssetBundlesListElement* shipped =
                    abEmbeddedList ? abEmbeddedList->FindListElement(group.type) : nullptr;
                auto& entries = *group.assets;
                for (std::size_t i = entries.size(); i-- > 0;) {
                    if (entries[i].loc != AssetBundleLocation::EMBEDDED) continue;
                    const AssetBundlesListElementAsset* still =
                        shipped ? shipped->FindListElementAsset(entries[i].name) : nullptr;
                    if (still && still->loc == AssetBundleLocation::EMBEDDED) continue;
                    entries[i].UnloadAssetBundle();
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
            co_await kiln::NextFrame();

            // Step 4: one shipped group per frame.
            std::vector<AssetBundlesGroupsTypes> shippedTypes;
            if (abEmbeddedList && abEmbeddedList->resources) {
                for (const AssetBundlesListElement& g : *abEmbeddedList->resources) {
                    shippedTypes.push_back(g.type);
                }
            }
            for (AssetBundlesGroupsTypes type : shippedTypes) {
                RestoreGroupFromEmbedded(type, false, true);
                co_await kiln::NextFrame();
            }
            abRMS->lastAppVersion = AppInfo::AppVersion();
            SaveAssetBundlesRMS();
            co_return;
        }
        // A list of another format version: its downloads are of no use.
        AssetBundlesUtilsAbstract::DeleteDirectory(
            AssetBundlesSettings::rmsVersionLocation(stored->version), false);
        co_await kiln::NextFrame();
    }

    // Step 2: a new list.
    abRMS = std::make_unique<AssetBundlesRMS>(abSettings->currentVersion());
    abRMS->lastAppVersion = AppInfo::AppVersion();
    LoadAssetBundlesEmbeddedList();
    co_await kiln::NextFrame();

    // Step 5: filled from the shipped list, every entry EMBEDDED.
    MakeNewListFromEmbedded();
    SaveAssetBundlesRMS();
}

void AssetBundlesManagerAbstract::MakeNewListFromEmbedded() {
    if (!abRMS->resources) abRMS->resources.emplace();
    if (!abEmbeddedList || !abEmbeddedList->resources) return;
    for (const AssetBundlesListElement& shipped : *abEmbeddedList->resources) {
        AssetBundlesListElement group(shipped.type);
        group.address = shipped.address;
        group.assets_hash = shipped.assets_hash;
        if (shipped.assets) {
            for (const AssetBundlesListElementAsset& entry : *shipped.assets) {
                AssetBundlesListElementAsset copy;
                copy.CopyFrom(entry);
                copy.assetBundle.reset();
                copy.loc = AssetBundleLocation::EMBEDDED;
                group.assets->push_back(std::move(copy));
            }
        } else {
            group.assets.reset();
        }
        abRMS->resources->push_back(std::move(group));
    }
}

void AssetBundlesManagerAbstract::DiscardUnreadableRMS(const std::string& problem) {
    kiln::Log::Warning("bundle state list unreadable ({}); it is set aside and rebuilt", problem);
    const std::filesystem::path file =
        AssetBundlesSettings::rmsLocation() / std::string(AssetBundlesSettings::rmsFileName);
    std::filesystem::path aside = file;
    aside += std::string(kUnreadableRmsSuffix);
    kiln::Files::DeleteFile(aside);
    if (const kiln::FileResult moved = kiln::Files::MoveFile(file, aside); !moved.Ok()) {
        kiln::Log::Warning("bundle state list not set aside: {}", moved.error);
    }
    // The new list knows only the shipped bundles, so no download is listed.
    AssetBundlesUtilsAbstract::DeleteDirectory(
        AssetBundlesSettings::rmsVersionLocation(abSettings->currentVersion()), false);
}

void AssetBundlesManagerAbstract::LoadAssetBundlesEmbeddedList() {
    abEmbeddedList.reset();
    shippedListProblem_.clear();
    const std::filesystem::path folder = abSettings->platformEmbeddedLocation(GetCurrentTarget());
    const kiln::Expected<std::string> text =
        abUtils->LoadStringFromFile(folder, AssetBundlesSettings::listFileName, true);
    if (!text) {
        shippedListProblem_ = text.error().Describe();
    } else if (!text->empty()) {
        if (kiln::Expected<AssetBundlesList> list = AssetBundlesList::Parse(*text)) {
            abEmbeddedList = std::make_unique<AssetBundlesList>(std::move(*list));
        } else {
            shippedListProblem_ =
                list.error()
                    .Within((folder / AssetBundlesSettings::listFileName).string())
                    .Describe();
        }
    }
    // A shipped list that cannot be read is a damaged installation, whether
    // its envelope or its text is what broke.
    if (!shippedListProblem_.empty()) {
        kiln::Log::Error("shipped bundle list unreadable: {}", shippedListProblem_);
    }
    abEmbeddedListLoaded = true;
}

void AssetBundlesManagerAbstract::SaveAssetBundlesRMS() {
    if (!abRMS) return;
    const std::filesystem::path folder = AssetBundlesSettings::rmsLocation();
    AssetBundlesUtilsAbstract::CreateDirectory(folder);
    const bool encrypt = specificData_ ? specificData_->enableEncryption : true;
    if (!abUtils->SaveStringToFile(encrypt, folder, AssetBundlesSettings::rmsFileName,
                                   abRMS->ToJsonText(true))) {
        kiln::Log::Warning("bundle state list not saved in {}", folder.string());
    }
}

// Groups ------------------------------------------------------------------------------

bool AssetBundlesManagerAbstract::CheckGroupIntegrity(AssetBundlesGroupsTypes groupType) {
    const AssetBundlesListElement* group = GetRMSAssetBundlesListElement(groupType);
    if (!group || !group->assets) return true;
    for (const AssetBundlesListElementAsset& entry : *group->assets) {
        if (entry.loc == AssetBundleLocation::NONE ||
            entry.loc == AssetBundleLocation::TO_DOWNLOAD) {
            return false;
        }
    }
    return true;
}

void AssetBundlesManagerAbstract::RestoreGroupFromEmbedded(AssetBundlesGroupsTypes groupType,
                                                           bool saveIfChanged,
                                                           bool keepDownloadedInfo) {
    if (!abRMS || !abSettings) return;
    if (!abEmbeddedListLoaded) LoadAssetBundlesEmbeddedList();
    AssetBundlesListElement* local = abRMS->FindListElement(groupType);
    const AssetBundlesListElement* shipped =
        abEmbeddedList ? abEmbeddedList->FindListElement(groupType) : nullptr;
    const std::filesystem::path downloads =
        AssetBundlesSettings::rmsGroupVersionLocation(abRMS->version, groupType);
    bool changed = false;

    if (!keepDownloadedInfo && local && local->assets && !local->assets->empty()) {
        for (AssetBundlesListElementAsset& entry : *local->assets) {
            entry.UnloadAssetBundle();
            if (entry.IsDownloaded()) DeleteBundleFile(downloads, entry.name);
        }
        local->assets->clear();
        local->UpdateAssetsHash(*abUtils);
        changed = true;
    }

    if (shipped && shipped->assets && !shipped->assets->empty()) {
        if (!local) {
            if (!abRMS->resources) abRMS->resources.emplace();
            abRMS->resources->emplace_back(groupType);
            local = &abRMS->resources->back();
        }
        if (!local->assets) local->assets.emplace();
        for (const AssetBundlesListElementAsset& entry : *shipped->assets) {
            if (AssetBundlesListElementAsset* same = local->FindListElementAsset(entry.name)) {
                same->UnloadAssetBundle();
                if (same->IsDownloaded()) DeleteBundleFile(downloads, same->name);
                same->CopyFrom(entry);
                same->assetBundle.reset();
            } else {
                AssetBundlesListElementAsset copy;
                copy.CopyFrom(entry);
                copy.assetBundle.reset();
                local->assets->push_back(std::move(copy));
            }
        }
        local->assets_hash = shipped->assets_hash;
        changed = true;
    }

    if (changed && saveIfChanged) SaveAssetBundlesRMS();
}

void AssetBundlesManagerAbstract::ClearRMS() {
    if (abRMS) abRMS->UnloadAllLoadedAssetBundles();
    abRMS.reset();
}

// Frame ---------------------------------------------------------------------------------

void AssetBundlesManagerAbstract::GrantPendingStop() {
    if (stopDownloads != StopDownloadsState::TRY_TO_STOP) return;
    if (!IsReadyToUse()) return;
    if (state == ABState::LIST_DOWNLOAD_IN_PROGRESS ||
        state == ABState::BUNDLES_DOWNLOAD_IN_PROGRESS) {
        return;
    }
    SetStopDownloadsState(StopDownloadsState::STOPPED);
}

void AssetBundlesManagerAbstract::Tick() {
    if (!IsRegisteredInstance()) return;
    GrantPendingStop();
}

}  // namespace nomzo
