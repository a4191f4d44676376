#include "game/core/bundles/ab_settings.h"

#include <string>

#include "game/core/bundles/ab_utils.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

using Path = AssetBundlesSettingsAbstract::Path;

// The platform's path join: an empty first part gives the second alone.
Path JoinPath(const Path& first, const Path& second) {
    if (first.empty()) return second;
    return first / second;
}

std::string JoinAddress(std::string_view first, std::string_view second) {
    if (first.empty()) return std::string(second);
    std::string out(first);
    if (out.back() != '/') out += '/';
    out += second;
    return out;
}

}  // namespace

std::string AssetBundlesSettingsAbstract::versionFolder(int version) {
    return "v" + std::to_string(version);
}

std::string AssetBundlesSettingsAbstract::groupFolder(AssetBundlesGroupsTypes group) {
    return std::string(kiln::EnumName(group));
}

std::string AssetBundlesSettingsAbstract::platformFolder(AssetBundlesTarget target) {
    return std::string(kiln::EnumName(target));
}

Path AssetBundlesSettingsAbstract::rmsPath() {
    return kiln::Files::Get().DataFolder();
}

Path AssetBundlesSettingsAbstract::rmsLocation() {
    return JoinPath(rmsPath(), rmsFolder);
}

Path AssetBundlesSettingsAbstract::rmsVersionLocation(int version) {
    return JoinPath(rmsLocation(), versionFolder(version));
}

Path AssetBundlesSettingsAbstract::rmsGroupVersionLocation(int version,
                                                           AssetBundlesGroupsTypes group) {
    const std::string folder = groupFolder(group);
    if (folder.empty()) return {};
    return JoinPath(rmsVersionLocation(version), folder);
}

Path AssetBundlesSettingsAbstract::embeddedPath() {
    if (!_embeddedPathOverride.empty()) return _embeddedPathOverride;
    return kiln::Files::Get().ContentFolder();
}

Path AssetBundlesSettingsAbstract::embeddedLocation() {
    return JoinPath(embeddedPath(), embeddedFolder);
}

Path AssetBundlesSettingsAbstract::platformEmbeddedLocation(AssetBundlesTarget target) const {
    const std::string platform = platformFolder(target);
    if (platform.empty()) return {};
    return JoinPath(JoinPath(embeddedLocation(), versionFolder(currentVersion())), platform);
}

Path AssetBundlesSettingsAbstract::groupPlatformEmbeddedLocation(
    AssetBundlesTarget target, AssetBundlesGroupsTypes group) const {
    const Path platform = platformEmbeddedLocation(target);
    const std::string folder = groupFolder(group);
    if (platform.empty() || folder.empty()) return {};
    return JoinPath(platform, folder);
}

std::string AssetBundlesSettingsAbstract::platformServerLocation(AssetBundlesTarget target) const {
    const std::string platform = platformFolder(target);
    if (platform.empty()) return {};
    return JoinAddress(JoinAddress(serverURL(), versionFolder(currentVersion())), platform);
}

std::string AssetBundlesSettingsAbstract::groupPlatformServerLocation(
    AssetBundlesTarget target, AssetBundlesGroupsTypes group) const {
    const std::string platform = platformServerLocation(target);
    const std::string folder = groupFolder(group);
    if (platform.empty() || folder.empty()) return {};
    return JoinAddress(platform, folder);
}

Path AssetBundlesSettingsAbstract::buildLocation() {
    return JoinPath(buildPath, buildFolder);
}

std::string AssetBundlesSettingsAbstract::versionBuildFolder(int version) {
    return "." + versionFolder(version);
}

Path AssetBundlesSettingsAbstract::platformBuildLocation(AssetBundlesTarget target) const {
    const std::string platform = platformFolder(target);
    if (platform.empty()) return {};
    return JoinPath(JoinPath(buildLocation(), versionBuildFolder(currentVersion())), platform);
}

Path AssetBundlesSettingsAbstract::groupPlatformBuildLocation(AssetBundlesTarget target,
                                                              AssetBundlesGroupsTypes group) const {
    const Path platform = platformBuildLocation(target);
    const std::string folder = groupFolder(group);
    if (platform.empty() || folder.empty()) return {};
    return JoinPath(platform, folder);
}

Path AssetBundlesSettingsAbstract::buildTempLocation() {
    return JoinPath(buildLocation(), buildTempFolder);
}

Path AssetBundlesSettingsAbstract::platformBuildTempLocation(AssetBundlesTarget target) {
    const std::string platform = platformFolder(target);
    if (platform.empty()) return {};
    return JoinPath(buildTempLocation(), platform);
}

std::string AssetBundlesSettingsAbstract::backupEmbeddedFolder(std::string_view uniqueID) {
    return "Embedded_BACKUP_" + std::string(uniqueID);
}

Path AssetBundlesSettingsAbstract::backupEmbeddedPath(std::string_view uniqueID) {
    return JoinPath(buildLocation(), backupEmbeddedFolder(uniqueID));
}

Path AssetBundlesSettingsAbstract::backupEmbeddedLocation(std::string_view uniqueID) {
    return JoinPath(backupEmbeddedPath(uniqueID), buildFolder);
}

Path AssetBundlesSettingsAbstract::backupPath() {
    return JoinPath(buildPath, "AssetBundles_BACKUPs");
}

std::string AssetBundlesSettingsAbstract::backupFolder(std::string_view uniqueID) {
    return "AssetBundles_BACKUP_" + std::string(uniqueID);
}

Path AssetBundlesSettingsAbstract::backupLocation(std::string_view uniqueID) {
    return JoinPath(backupPath(), backupFolder(uniqueID));
}

bool AssetBundlesSpecificData::IsGroupWithDependencies(AssetBundlesGroupsTypes groupType) const {
    for (const AssetBundlesGroup& group : AssetBundlesGroupsList) {
        if (group.assetBundlesGroup == groupType) return group.withDependencies;
    }
    return false;
}

void AssetBundlesSpecificData::ClearAssetBundlesLocalRMS() {
    const Path location = AssetBundlesSettingsAbstract::rmsLocation();
    kiln::Log::Info("Delete: {}", location.string());
    AssetBundlesUtilsAbstract::DeleteDirectory(location, true);
}

}  // namespace nomzo
