/*
 * Drives bundle downloads for the game through two nested state machines, gameState and
 * gameSubState, on top of the transfer state kept by the base class. Entering a state runs its
 * start action, often moving straight on to another, while Tick polls the states that wait for a
 * transfer or a player id. The mandatory check goes from player id to list, integrity check and,
 * if needed, bundle download. Transfer notifications choose what the popup shows. The check's
 * progress, remaining attempts and last completion time are static and so outlive a single
 * manager.
 */
#include "game/core/bundles/ab_game.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "game/core/base/time_manager.h"
#include "game/core/base/zk_debug.h"
#include "game/core/bundles/ab_merge.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(AssetBundlesManager, AssetBundlesManagerAbstract) {}

void RegisterAssetBundlesTypes() {
    kiln::RegisterComponents<AssetBundlesManager>();
}

// GameResourcesData ------------------------------------------------------------------

void GameResourcesData::Reset() {
    *this = GameResourcesData{};
}

void GameResourcesData::Copy(const GameResourcesData* pGameResourcesData) {
    Reset();
    if (pGameResourcesData) *this = *pGameResourcesData;
}

// Instance and statics ----------------------------------------------------------------

AssetBundlesManager::AssetBundlesManager() {
    sResourcesList = "";
}

// The first caller wins: once a source is recorded, later calls are ignored until ResetForTests.
void AssetBundlesManager::SetAwakedFrom(ABAwakedFrom newABAwakedFrom) {
    if (awakedFrom == ABAwakedFrom::NONE) awakedFrom = newABAwakedFrom;
}

// True only for a start from the splash scene with the check still open and attempts left. The
// error handlers also ask this to choose between offering a retry and giving up.
bool AssetBundlesManager::NeedToCheckMandatory() {
    return awakedFrom == ABAwakedFrom::SPLASH_SCENE && !bMandatoryChecked && nRemainingAttempts > 0;
}

// Puts back the instance, the start source, the check's progress and the remembered popup state,
// which would otherwise leak from one test into the next.
void AssetBundlesManager::ResetForTests() {
    abInstance.Reset();
    awakedFrom = ABAwakedFrom::NONE;
    bMandatoryChecked = false;
    nRemainingAttempts = kMandatoryAttempts;
    nLastTimeChecked = 0;
    AssetBundlesPopupBridge::RememberState(MandatoryAssetBundlesPopupState::NONE);
}

// Both overrides are silent unless ZkDebug::enableAllLogs is set, so errors reported through
// DebugError, such as an unreadable list, normally leave no line.
void AssetBundlesManager::DebugLog(std::string_view text) const {
    if (ZkDebug::enableAllLogs) AssetBundlesManagerAbstract::DebugLog(text);
}

void AssetBundlesManager::DebugError(std::string_view text) const {
    if (ZkDebug::enableAllLogs) AssetBundlesManagerAbstract::DebugError(text);
}

void AssetBundlesManager::OnCreated() {
    // Must be read before the base call, which may register this object. Only the manager that
    // becomes the instance here is kept across scene loads; one created while another is
    // registered is not.
    const bool registeredBefore = Instance() != nullptr;
    AssetBundlesManagerAbstract::OnCreated();
    if (!registeredBefore && IsRegisteredInstance()) {
        kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
    }
}

void AssetBundlesManager::OnDestroyed() {
    kiln::ReleaseInstance(abInstance, this);
}

// Game state -----------------------------------------------------------------------------

void AssetBundlesManager::SetPopupState(MandatoryAssetBundlesPopupState newState) {
    // Remembered first, so the state is recorded even when no popup exists at the moment.
    AssetBundlesPopupBridge::RememberState(newState);
    if (AssetBundlesPopupBridge* popup = AssetBundlesPopupBridge::Current()) {
        popup->SetState(newState);
    }
}

// Runs the entry action of the new state at once and may call itself, so gameState can already be
// a different one on return. UPDATE_RESOURCES_LIST, for example, is left again within the same
// call.
void AssetBundlesManager::SetGameState(ABGameStates newGameState) {
    gameState = newGameState;
    DebugLog(fmt::format("AssetBundlesManager: game state {}", kiln::EnumName(newGameState)));
    switch (newGameState) {
        case ABGameStates::ABG_IDLE:
            // A waiting list is taken in on entering idle, but not during a bundle transfer, whose
            // queue points at entries of the local list that an update may rebuild.
            if (NeedToUpdateResourcesList() && !DownloadingAssetBundle()) {
                SetGameState(ABGameStates::UPDATE_RESOURCES_LIST);
            } else {
                SetGameSubState(ABGameSubStates::IDLE__START);
            }
            break;
        case ABGameStates::STOPPED:
            // This only asks for the stop. Tick still calls GrantPendingStop in this state, and
            // IsCompletelyStopped reports when the stop has taken effect.
            DisableDownloads();
            break;
        case ABGameStates::CHECK_MANDATORY:
            SetGameSubState(ABGameSubStates::MANDATORY__START);
            break;
        case ABGameStates::UPDATE_RESOURCES_LIST:
            OnUpdateResourcesList();
            // Returns to idle after the received text has been cleared, whether or not it could be
            // parsed, so the same text is not taken in twice.
            SetGameState(ABGameStates::ABG_IDLE);
            break;
        case ABGameStates::DOWNLOAD_GAME:
            SetGameSubState(ABGameSubStates::GAME__START);
            break;
        case ABGameStates::LOAD_MAZES_ASYNC:
            // Tick does nothing in this state, so the caller that sets it must also leave it
            // through SetGameState.
            SetPopupState(MandatoryAssetBundlesPopupState::CLOSE);
            break;
    }
}

// Like SetGameState, this may chain: MANDATORY__START ends in MANDATORY__CHECK_FOR_PID before
// returning, and GAME__START in GAME__DOWNLOAD_BUNDLES. Code after a call must not assume that
// gameSubState still has the value passed in.
void AssetBundlesManager::SetGameSubState(ABGameSubStates newGameSubState) {
    gameSubState = newGameSubState;
    DebugLog(
        fmt::format("AssetBundlesManager: game sub-state {}", kiln::EnumName(newGameSubState)));
    switch (newGameSubState) {
        case ABGameSubStates::MANDATORY__START:
            // Each new check asks again for consent to mobile data; an earlier consent does not
            // carry over.
            waitingForUserConfirmationToUseMobileData = true;
            // The state is set before the popup is opened, so it starts in WAITING rather than in
            // the result of an earlier check.
            SetPopupState(MandatoryAssetBundlesPopupState::WAITING);
            if (AssetBundlesPopupBridge* popup = AssetBundlesPopupBridge::Current()) {
                popup->OpenMandatoryAssetBundlesPopup();
            }
            SetGameSubState(ABGameSubStates::MANDATORY__CHECK_FOR_PID);
            break;
        case ABGameSubStates::MANDATORY__DOWNLOAD_LIST:
            SetPopupState(MandatoryAssetBundlesPopupState::WAITING);
            // The state is set before the routine starts, so OnCheckMandatory cannot take a result
            // left by an earlier list download for this one.
            SetState(ABState::LIST_DOWNLOAD_START);
            StartRoutine(DownloadList(std::make_shared<GroupTypeList>(
                                          GroupTypeList{AssetBundlesGroupsTypes::MANDATORY,
                                                        AssetBundlesGroupsTypes::UI_LISTS}),
                                      false),
                         "AssetBundlesManager.DownloadList");
            break;
        case ABGameSubStates::MANDATORY__CHECK_FOR_MODIFICATIONS:
            // Both groups must be intact to skip the download. In that case the game is reloaded
            // only if restoredFromEmbedded is set; otherwise the check completes without leaving
            // the scene.
            if (CheckGroupIntegrity(AssetBundlesGroupsTypes::MANDATORY) &&
                CheckGroupIntegrity(AssetBundlesGroupsTypes::UI_LISTS)) {
                DoMandatoryChecked(restoredFromEmbedded);
            } else {
                SetGameSubState(ABGameSubStates::MANDATORY__DOWNLOAD_BUNDLES);
            }
            break;
        case ABGameSubStates::MANDATORY__DOWNLOAD_BUNDLES:
            SetPopupState(MandatoryAssetBundlesPopupState::DOWNLOADING);
            // Clears the finished list state before the batch is queued, so that only a state set
            // by this batch can end the step.
            SetState(ABState::IDLE);
            StartDownloadAllAssetsFromGroups(
                {AssetBundlesGroupsTypes::MANDATORY, AssetBundlesGroupsTypes::UI_LISTS});
            break;
        case ABGameSubStates::MANDATORY__END:
            SetPopupState(MandatoryAssetBundlesPopupState::CLOSE);
            SetGameState(ABGameStates::ABG_IDLE);
            break;
        case ABGameSubStates::GAME__START:
            // Bundles fetched for a game do not wait for consent to mobile data; GAME__END
            // switches the normal rule back on.
            ignoreWaitingForUserConfirmationToUseMobileData = true;
            SetGameSubState(ABGameSubStates::GAME__DOWNLOAD_BUNDLES);
            break;
        case ABGameSubStates::GAME__END:
            ignoreWaitingForUserConfirmationToUseMobileData = false;
            SetGameState(ABGameStates::ABG_IDLE);
            break;
        // Nothing to do on entry. The id check and the game download advance from Tick, and
        // IDLE__START just rests.
        case ABGameSubStates::IDLE__START:
        case ABGameSubStates::MANDATORY__CHECK_FOR_PID:
        case ABGameSubStates::GAME__DOWNLOAD_BUNDLES:
            break;
    }
}

void AssetBundlesManager::ForceStop() {
    SetGameState(ABGameStates::STOPPED);
}

// Entering idle may take in a waiting resource list at once, before the stop request is withdrawn
// on the next line.
void AssetBundlesManager::ForceStart() {
    SetGameState(ABGameStates::ABG_IDLE);
    SetStopDownloadsState(StopDownloadsState::NONE);
}

// Both parts are needed: gameState changes as soon as ForceStop is called, while stopDownloads has
// to reach STOPPED separately.
bool AssetBundlesManager::IsCompletelyStopped() const {
    return gameState == ABGameStates::STOPPED && stopDownloads == StopDownloadsState::STOPPED;
}

bool AssetBundlesManager::DownloadingAssetBundle() const {
    return state == ABState::BUNDLES_DOWNLOAD_START ||
           state == ABState::BUNDLES_DOWNLOAD_IN_PROGRESS;
}

bool AssetBundlesManager::IsReadyToCommunicate() const {
    AssetBundlesOnlineBridge* online = AssetBundlesOnlineBridge::Current();
    // Without the online services the id reads as "0", the same as an unset player id, so one test
    // covers both cases.
    const std::string id = online ? online->PlayerBackendId() : std::string("0");
    return !id.empty() && id != "0" && IsReadyToUse();
}

// Writes a snapshot for inspection. Missing storage or a missing resource list gives an empty
// "groups" array, and a group without assets gives an empty "bundles" array, so readers find the
// same keys in each case.
void AssetBundlesManager::DumpState(nlohmann::json& out) const {
    out["state"] = kiln::EnumName(GetState());
    out["gameState"] = kiln::EnumName(gameState);
    out["gameSubState"] = kiln::EnumName(gameSubState);
    out["mandatoryChecked"] = bMandatoryChecked;
    out["remainingAttempts"] = nRemainingAttempts;
    nlohmann::json groups = nlohmann::json::array();
    const AssetBundlesRMS* rms = GetRMS();
    if (rms && rms->resources) {
        for (const AssetBundlesListElement& group : *rms->resources) {
            nlohmann::json bundles = nlohmann::json::array();
            if (group.assets) {
                for (const AssetBundlesListElementAsset& entry : *group.assets) {
                    bundles.push_back({{"name", entry.name},
                                       {"loc", kiln::EnumName(entry.loc)},
                                       {"loaded", entry.assetBundle != nullptr}});
                }
            }
            groups.push_back({{"type", kiln::EnumName(group.type)},
                              {"assets_hash", group.assets_hash},
                              {"bundles", std::move(bundles)}});
        }
    }
    out["groups"] = std::move(groups);
}

// Frame -------------------------------------------------------------------------------------

void AssetBundlesManager::Tick() {
    // A manager that is not the registered instance must not advance, since the check's static
    // counters are shared between managers.
    if (!IsRegisteredInstance()) return;
    // Comes before the switch so that a requested stop can be granted in any game state, including
    // STOPPED, which has no work of its own below.
    GrantPendingStop();
    switch (gameState) {
        case ABGameStates::DOWNLOAD_GAME:
            OnDownloadGame();
            break;
        case ABGameStates::CHECK_MANDATORY:
            OnCheckMandatory();
            break;
        case ABGameStates::ABG_IDLE: {
            // An unfinished check with attempts left is already due, so there is nothing to
            // expire. What remains is a completed check or one whose attempts are used up.
            const bool checkOwed = !bMandatoryChecked && nRemainingAttempts > 0;
            if (checkOwed) break;
            // A completed check holds for an hour, and not at all once the
            // clock has been set back by more than that.
            const std::int64_t now = TimeManager::EpochTime();
            // Both comparisons are strict. With an interval of 3600 and a last check at 10000,
            // 13600 still holds and 13601 opens the check again; a clock set back to 6399 does so
            // too.
            if (now - nLastTimeChecked > kMandatoryCheckInterval ||
                nLastTimeChecked - now > kMandatoryCheckInterval) {
                bMandatoryChecked = false;
                // The full number of attempts comes back together with the open check, otherwise
                // attempts spent earlier would shorten the new one.
                nRemainingAttempts = kMandatoryAttempts;
            }
            break;
        }
        case ABGameStates::STOPPED:
        case ABGameStates::UPDATE_RESOURCES_LIST:
        case ABGameStates::LOAD_MAZES_ASYNC:
            break;
    }
}

void AssetBundlesManager::RequestResourceList() {
    if (AssetBundlesOnlineBridge* online = AssetBundlesOnlineBridge::Current()) {
        online->Request_Resource_Get();
    } else {
        // Without the online services the backend cannot be asked.
        SetState(ABState::LIST_DOWNLOAD_NO_INTERNET_ERROR);
    }
}

// Polled from Tick while the mandatory check runs. It reads the transfer state left by the base
// class and turns it into the next sub-state; it does not transfer anything itself.
void AssetBundlesManager::OnCheckMandatory() {
    switch (gameSubState) {
        case ABGameSubStates::MANDATORY__START:
            waitingForUserConfirmationToUseMobileData = true;
            break;
        case ABGameSubStates::MANDATORY__CHECK_FOR_PID: {
            AssetBundlesOnlineBridge* online = AssetBundlesOnlineBridge::Current();
            // While the player request is running the id may still arrive, so the step waits. Once
            // it is over, a missing id ends the check without marking it as done.
            if (online && online->IsPlayerRequestInProgress()) break;
            if (IsReadyToCommunicate() && !DownloadingAssetBundle()) {
                SetGameSubState(ABGameSubStates::MANDATORY__DOWNLOAD_LIST);
            } else {
                SetGameSubState(ABGameSubStates::MANDATORY__END);
            }
            break;
        }
        case ABGameSubStates::MANDATORY__DOWNLOAD_LIST:
            // A failed list ends the check with bMandatoryChecked still false and no attempt used
            // up.
            if (state == ABState::LIST_DOWNLOAD_ERROR ||
                state == ABState::LIST_DOWNLOAD_NO_INTERNET_ERROR) {
                SetGameSubState(ABGameSubStates::MANDATORY__END);
            } else if (state == ABState::LIST_DOWNLOAD_DONE) {
                SetGameSubState(ABGameSubStates::MANDATORY__CHECK_FOR_MODIFICATIONS);
            } else if (state == ABState::LIST_DOWNLOAD_READY) {
                RequestResourceList();
            }
            break;
        case ABGameSubStates::MANDATORY__CHECK_FOR_MODIFICATIONS:
        case ABGameSubStates::MANDATORY__END:
            break;
        case ABGameSubStates::MANDATORY__DOWNLOAD_BUNDLES:
            // Freshly downloaded bundles require a reload of the splash scene. Failures are not
            // handled here but in the notification methods, which choose the popup state or end
            // the step.
            if (state == ABState::BUNDLES_DOWNLOAD_DONE) DoMandatoryChecked(true);
            break;
        // These sub-states do not belong to a mandatory check, so the mismatch is resolved by
        // going back to idle.
        case ABGameSubStates::IDLE__START:
        case ABGameSubStates::GAME__START:
        case ABGameSubStates::GAME__DOWNLOAD_BUNDLES:
        case ABGameSubStates::GAME__END:
            SetGameState(ABGameStates::ABG_IDLE);
            break;
    }
}

// Records the completed check before MANDATORY__END returns the manager to idle. The reload comes
// last: NeedToCheckMandatory is already false by then, so the splash scene finds no check due.
void AssetBundlesManager::DoMandatoryChecked(bool reloadGame) {
    nLastTimeChecked = TimeManager::EpochTime();
    bMandatoryChecked = true;
    SetGameSubState(ABGameSubStates::MANDATORY__END);
    if (reloadGame) {
        if (!kiln::Engine::Get().scenes().LoadScene(kSplashSceneName,
                                                    kiln::SceneLoadMode::Single)) {
            DebugError("AssetBundlesManager: the splash scene cannot be loaded");
        }
    }
}

// Notifications ---------------------------------------------------------------------------

bool AssetBundlesManager::InMandatoryBundleStep() const {
    return gameState == ABGameStates::CHECK_MANDATORY &&
           gameSubState == ABGameSubStates::MANDATORY__DOWNLOAD_BUNDLES;
}

void AssetBundlesManager::OnManagerNotReadyToUse(const std::string& fromWhere) {
    DebugLog("AssetBundlesManager: not ready for " + fromWhere);
}

void AssetBundlesManager::OnDownloadProgress(DownloadType /*downloadType*/,
                                             std::uint64_t /*nBytes*/) {
    // Progress of other downloads must not move the mandatory popup.
    if (!InMandatoryBundleStep()) return;
    if (AssetBundlesPopupBridge* popup = AssetBundlesPopupBridge::Current())
        popup->UpdateProgress();
}

void AssetBundlesManager::OnDownloadFinished(DownloadType downloadType) {
    DebugLog(
        fmt::format("AssetBundlesManager: download finished ({})", kiln::EnumName(downloadType)));
}

void AssetBundlesManager::OnCommunicationError(DownloadType downloadType, std::int32_t responseCode,
                                               const std::string& errorMessage) {
    // Set first and in any game state; during the list step the next tick sees it and ends the
    // check.
    if (downloadType == DownloadType::LIST) SetState(ABState::LIST_DOWNLOAD_ERROR);
    if (InMandatoryBundleStep()) {
        // A missing network is tested first and costs no attempt. Other errors offer a retry while
        // attempts remain, else the step ends. With one attempt left the popup still appears; its
        // retry button brings the count to 0, and the next failure closes it.
        if (state == ABState::BUNDLES_DOWNLOAD_NO_INTERNET_ERROR) {
            SetPopupState(MandatoryAssetBundlesPopupState::NO_INTERNET);
        } else if (NeedToCheckMandatory()) {
            SetPopupState(MandatoryAssetBundlesPopupState::DOWNLOAD_ERROR);
        } else {
            SetGameSubState(ABGameSubStates::MANDATORY__END);
        }
    }
    DebugLog(fmt::format("AssetBundlesManager: communication error {} {} '{}'",
                         kiln::EnumName(downloadType), responseCode, errorMessage));
}

void AssetBundlesManager::OnNotEnoughDiskSpace(std::uint64_t neededToFree) {
    if (!InMandatoryBundleStep() || state != ABState::BUNDLES_DOWNLOAD_DISK_SPACE_ERROR) return;
    // The popup receives the number of bytes before it changes state, so the disk space page can
    // show the right amount when it appears.
    if (AssetBundlesPopupBridge* popup = AssetBundlesPopupBridge::Current()) {
        popup->SetFreeDiskSpaceNeeded(neededToFree);
    }
    SetPopupState(MandatoryAssetBundlesPopupState::DISK_SPACE_ERROR);
}

void AssetBundlesManager::OnWaitingForUserConfirmationToUseMobileData(
    std::uint64_t /*totalSizeToDownload*/) {
    // Both conditions matter: the warning belongs to the mandatory step, and the state must still
    // be the warning rather than something set since.
    if (!InMandatoryBundleStep() || state != ABState::BUNDLES_DOWNLOAD_MOBILE_DATA_WARNING) return;
    SetPopupState(MandatoryAssetBundlesPopupState::MOBILE_DATA_WARNING);
}

// Shared end of the two rejection handlers, for a wrong hash and for a wrong build or version. It
// follows the rule of OnCommunicationError: offer a retry while attempts remain, otherwise end the
// check without marking it as done.
void AssetBundlesManager::OnDownloadedBundleRejected() {
    if (!InMandatoryBundleStep()) return;
    if (state != ABState::BUNDLES_DOWNLOAD_FILE_HASH_ERROR &&
        state != ABState::BUNDLES_DOWNLOAD_FILE_BUILD_OR_VERSION_ERROR) {
        return;
    }
    if (NeedToCheckMandatory()) {
        SetPopupState(MandatoryAssetBundlesPopupState::DOWNLOAD_ERROR);
    } else {
        SetGameSubState(ABGameSubStates::MANDATORY__END);
    }
}

void AssetBundlesManager::OnWrongHashForDownloadedBundle(const AssetBundleToDownload& /*bundle*/) {
    OnDownloadedBundleRejected();
}

void AssetBundlesManager::OnWrongVersionOrBuildTargetForDownloadedBundle(
    const AssetBundleToDownload& /*bundle*/) {
    // A file that is not a bundle of ours is a damaged download like any
    // other: it is tried again while attempts remain, and never counts as a
    // completed check.
    OnDownloadedBundleRejected();
}

// Popup buttons --------------------------------------------------------------------------------

void AssetBundlesManager::OnNoInternetTryAgain_FromPopup() {
    SetPopupState(MandatoryAssetBundlesPopupState::WAITING_FOR_RETRY);
}

void AssetBundlesManager::OnDownloadErrorTryAgain_FromPopup() {
    // The only button that uses up an attempt. Missing network, full disk and mobile data are
    // conditions the player can change, so retrying after those is not limited.
    --nRemainingAttempts;
    SetPopupState(MandatoryAssetBundlesPopupState::WAITING_FOR_RETRY);
}

void AssetBundlesManager::OnDiskSpaceErrorTryAgain_FromPopup() {
    SetPopupState(MandatoryAssetBundlesPopupState::WAITING_FOR_RETRY);
}

// Consent is not given here, so waitingForUserConfirmationToUseMobileData stays as it was, unlike
// in the Ok handler.
void AssetBundlesManager::OnMobileDataWarningAgain_FromPopup() {
    SetPopupState(MandatoryAssetBundlesPopupState::WAITING_FOR_RETRY);
}

void AssetBundlesManager::OnMobileDataWarningOk_FromPopup() {
    // Cleared before the retry state is announced, so that a retry started from there already
    // finds the consent. It lasts until the next MANDATORY__START.
    waitingForUserConfirmationToUseMobileData = false;
    SetPopupState(MandatoryAssetBundlesPopupState::WAITING_FOR_RETRY);
}

// Lists from the backend ------------------------------------------------------------------------

void AssetBundlesManager::UpdateResourcesList(std::string sNewResourcesList) {
    sResourcesList = std::move(sNewResourcesList);
    if (gameState == ABGameStates::ABG_IDLE && !DownloadingAssetBundle()) OnUpdateResourcesList();
}

// Merges the waiting text into the stored lists. Text that does not parse, or that holds no
// groups, leaves the stored lists as they are.
void AssetBundlesManager::OnUpdateResourcesList() {
    const kiln::Expected<AssetBundlesList> received = AssetBundlesList::Parse(sResourcesList);
    if (!received) {
        DebugError("Error parsing resources from ResourcesList - exception: " +
                   received.error().Describe());
    } else if (received->resources && !received->resources->empty()) {
        // The received groups' types, in the order received.
        auto types = std::make_shared<GroupTypeList>();
        for (const AssetBundlesListElement& group : *received->resources) {
            types->push_back(group.type);
        }
        // The groups are prepared before the merge, and only those the backend sent are named.
        PrepareList(types);
        // The pointer refers to a local value, so it is valid only for the duration of this call.
        UpdateAssetBundlesRMS(&*received);
    }
    // Cleared on failure as well, so that a damaged text is not parsed again at each return to
    // idle.
    sResourcesList.clear();
}

// Works without a manager too: default settings and no stored lists are used then. `fresh` is a
// local of the whole function because the settings reference may be bound to it until the merge
// code returns.
std::string AssetBundlesManager::ComputeResourcesURI(
    const GroupTypeList* assetBundlesGroupsTypeListToUpdate) {
    const AssetBundlesManager* manager = Instance();
    const AssetBundlesSettings fresh;
    const AssetBundlesSettingsAbstract& settings =
        manager && manager->GetSettings() ? *manager->GetSettings() : fresh;
    return AssetBundlesListMerge::ComputeResourcesURI(
        assetBundlesGroupsTypeListToUpdate, manager ? manager->GetRMS() : nullptr, settings);
}

// Game resources
// -----------------------------------------------------------------------------------

bool AssetBundlesManager::FallBackToShippedCopy(std::string_view assetBundleName,
                                                std::string_view problem) {
    const AssetBundlesListElementAsset* entry = GetAssetBundleElement(assetBundleName, false);
    // Only a downloaded bundle has something to fall back from. An unknown name or a copy that is
    // not from the downloads returns false, and the caller has to deal with the problem.
    if (!entry || !entry->IsDownloaded()) return false;
    const AssetBundlesGroupsTypes group = GroupOf(entry);
    if (group == AssetBundlesGroupsTypes::UNASSIGNED) return false;
    kiln::Log::Warning(
        "bundle '{}' from the downloads cannot be used ({}); group {} goes back to the shipped "
        "copy",
        assetBundleName, problem, kiln::EnumName(group));
    // Unloaded before the restore, so that no bundle of the group stays open from the copy being
    // replaced. The whole group goes back, not just the named bundle.
    UnloadAllBundlesFromGroup(group);
    RestoreGroupFromEmbedded(group, true, false);
    return true;
}

// Only the game bundle decides; the other names in the record are not looked at. Without
// bCheckAvailability it is enough that the list knows the bundle.
bool AssetBundlesManager::AreGameResourcesOK(const GameResourcesData* pResourcesData,
                                             bool bCheckAvailability) {
    if (!pResourcesData || pResourcesData->game.empty()) return false;
    const AssetBundlesListElementAsset* entry = GetAssetBundleElement(pResourcesData->game, false);
    if (!entry) return false;
    if (!bCheckAvailability) return true;
    return entry->IsAvailable();
}

// Collects the bundles of one game that need a transfer. The list is created with its first item,
// so the result is either null or non-empty; null covers a missing record, an empty game name and
// nothing left to fetch.
std::shared_ptr<AssetBundleToDownloadList> AssetBundlesManager::GetGameResourcesToDownload(
    const GameResourcesData* pResourcesData) {
    if (!pResourcesData || pResourcesData->game.empty()) return nullptr;
    std::shared_ptr<AssetBundleToDownloadList> list;
    for (const std::string* name :
         {&pResourcesData->game, &pResourcesData->coffeebreaks, &pResourcesData->fruits,
          &pResourcesData->ghosts, &pResourcesData->pellets, &pResourcesData->nomzo}) {
        // The parts other than the game itself are optional, and an empty name means the part is
        // not used.
        if (name->empty()) continue;
        if (auto item = GetAssetBundleToDownload(*name, AssetBundlesGroupsTypes::UNASSIGNED)) {
            if (!list) list = std::make_shared<AssetBundleToDownloadList>();
            list->push_back(std::move(*item));
        }
    }
    return list;
}

void AssetBundlesManager::DownloadGameResources(
    std::shared_ptr<AssetBundleToDownloadList> bundlesList) {
    // Must come before DOWNLOAD_GAME: a BUNDLES_DOWNLOAD_DONE left from an earlier batch would
    // otherwise let OnDownloadGame end this one too early.
    SetState(ABState::IDLE);
    SetGameState(ABGameStates::DOWNLOAD_GAME);
    if (bundlesList && !bundlesList->empty()) {
        StartDownloadAssets(std::move(bundlesList));
    } else {
        // With nothing to fetch, GAME__END returns to idle within this call, so the caller may
        // never see DOWNLOAD_GAME.
        SetGameSubState(ABGameSubStates::GAME__END);
    }
}

void AssetBundlesManager::OnDownloadGame() {
    const int sub = static_cast<int>(gameSubState);
    // Compares numeric values, so the game sub-states must stay one contiguous range from
    // GAME__START to GAME__END. A sub-state outside it does not belong to a game download and
    // sends the manager back to idle.
    if (sub < static_cast<int>(ABGameSubStates::GAME__START) ||
        sub > static_cast<int>(ABGameSubStates::GAME__END)) {
        SetGameState(ABGameStates::ABG_IDLE);
        return;
    }
    if (gameSubState != ABGameSubStates::GAME__DOWNLOAD_BUNDLES) return;
    const int s = static_cast<int>(state);
    // Success and the states numbered 421 to 426 end the step alike, so reaching idle does not
    // prove that the bundles arrived; AreGameResourcesOK with the availability check tells that
    // for the game bundle. Renumbering ABState would change what ends the step.
    if ((s >= 421 && s <= 426) || state == ABState::BUNDLES_DOWNLOAD_DONE) {
        SetGameSubState(ABGameSubStates::GAME__END);
    }
}

}  // namespace nomzo
