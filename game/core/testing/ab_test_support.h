/*
 * Lets a test drive the bundle manager through start-up and downloads without leaving the machine.
 * A test packs bundles, puts their entries into groups and lists, writes these as the shipped or
 * stored state, and then calls MakeManager, which runs frames until the manager settles. Nothing
 * moves by itself: Frame advances the clock and runs one engine frame, and RunUntil alternates
 * frames with waits on the HTTP client. The manager records its notifications as they come, for
 * the test to compare afterwards.
 */
#pragma once
// Shared by the bundle manager's tests: a real engine on a manual clock, a
// temporary data and shipped-content folder, the test settings, the engine's
// HTTP client pointed at a loopback server, packed bundles written with the
// engine's writer, and a manager made the way its scene makes it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/bundles/ab_game.h"
#include "game/core/bundles/ab_list.h"
#include "game/core/bundles/ab_settings.h"
#include "game/core/bundles/ab_utils.h"
#include "game/core/device/app_info.h"
#include "game/core/game_types.h"
#include "game/core/settings/game_settings.h"
#include "game/core/testing/save_test_support.h"
#include "kiln/bundle/asset_bundle.h"
#include "kiln/bundle/bundle_writer.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/slot_resets.h"
#include "kiln/core/time.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"
#include "kiln/net/http.h"
#include "kiln/net/testing/loopback_http_server.h"
#include "kiln/services/files.h"
#include "kiln/testing/temp_folder.h"

namespace nomzo::testing_support {

using ABState = AssetBundlesManagerAbstract::ABState;
using DownloadType = AssetBundlesManagerAbstract::DownloadType;
using Loc = AssetBundleLocation;
using Group = AssetBundlesGroupsTypes;

// The manager with its notifications recorded.
class RecordingAssetBundlesManager : public AssetBundlesManager {
public:
    struct Error {
        DownloadType type;
        std::int32_t code;
        std::string message;
        ABState state;
    };

    // Each list gains one element per notification, in call order, and nothing clears them: a
    // second batch adds to what the first one left.
    std::vector<std::string> notReady;
    std::vector<std::uint64_t> progress;
    std::vector<DownloadType> finished;
    // Whether the batch's queue was still there at each finished notification.
    std::vector<bool> queueAtFinish;
    std::vector<Error> errors;
    std::vector<std::uint64_t> diskSpace;
    std::vector<std::uint64_t> mobileData;
    std::vector<std::string> wrongHash;
    std::vector<std::string> wrongBundle;

    // Takes each notification as bytes added since the one before, not as a running total: 100, 50
    // and 25 give 175.
    std::uint64_t ProgressTotal() const {
        std::uint64_t sum = 0;
        for (std::uint64_t n : progress) sum += n;
        return sum;
    }

protected:
    // Like the overrides below, records first and then calls the base class, so the manager still
    // reacts as usual and anything the base call notifies in turn is listed after its cause.
    void OnManagerNotReadyToUse(const std::string& fromWhere) override {
        notReady.push_back(fromWhere);
        AssetBundlesManager::OnManagerNotReadyToUse(fromWhere);
    }
    void OnDownloadProgress(DownloadType type, std::uint64_t nBytes) override {
        progress.push_back(nBytes);
        AssetBundlesManager::OnDownloadProgress(type, nBytes);
    }
    void OnDownloadFinished(DownloadType type) override {
        finished.push_back(type);
        queueAtFinish.push_back(GetBundlesToDownloadList() != nullptr);
        AssetBundlesManager::OnDownloadFinished(type);
    }
    void OnCommunicationError(DownloadType type, std::int32_t code,
                              const std::string& message) override {
        // The state is the one the manager was in before the base class handled the error.
        errors.push_back({type, code, message, GetState()});
        AssetBundlesManager::OnCommunicationError(type, code, message);
    }
    void OnNotEnoughDiskSpace(std::uint64_t needed) override {
        diskSpace.push_back(needed);
        AssetBundlesManager::OnNotEnoughDiskSpace(needed);
    }
    void OnWaitingForUserConfirmationToUseMobileData(std::uint64_t total) override {
        mobileData.push_back(total);
        AssetBundlesManager::OnWaitingForUserConfirmationToUseMobileData(total);
    }
    void OnWrongHashForDownloadedBundle(const AssetBundleToDownload& bundle) override {
        wrongHash.push_back(bundle.elementName);
        AssetBundlesManager::OnWrongHashForDownloadedBundle(bundle);
    }
    void OnWrongVersionOrBuildTargetForDownloadedBundle(
        const AssetBundleToDownload& bundle) override {
        wrongBundle.push_back(bundle.elementName);
        AssetBundlesManager::OnWrongVersionOrBuildTargetForDownloadedBundle(bundle);
    }
};

// A packed bundle: its name, its file's bytes and their MD5.
struct PackedBundle {
    std::string name;
    kiln::Bytes bytes;
    std::string md5;

    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
    // Size and hash come from the real bytes, so the entry matches the file; a test of a mismatch
    // has to alter one of the two.
    AssetBundlesListElementAsset Entry(Loc loc = Loc::EMBEDDED) const {
        return AssetBundlesListElementAsset(name, bytes.size(), md5, "", loc);
    }
};

inline AssetBundlesListElement MakeGroup(Group type,
                                         std::vector<AssetBundlesListElementAsset> entries,
                                         std::string address = "") {
    AssetBundlesListElement group(type);
    group.address = std::move(address);
    group.assets = std::move(entries);
    // Computed from the assets, so it comes after they are set; a test that edits them later has
    // to call it again.
    group.UpdateAssetsHash(AssetBundlesUtils());
    return group;
}

inline AssetBundlesList MakeList(std::vector<AssetBundlesListElement> groups) {
    AssetBundlesList list(1);
    list.resources = std::move(groups);
    return list;
}

// TearDown undoes SetUp in reverse: the manager goes first, while the HTTP client, settings and
// folders it works with are still there, and the temporary folder goes last.
class AssetBundlesTest : public ::testing::Test {
protected:
    using Path = std::filesystem::path;

    AssetBundlesTest() : engine_(std::make_unique<kiln::ManualFrameClock>()) {
        kiln::RegisterEngineTypes();
        RegisterGameTypes();
        RegisterAssetBundlesTypes();
        kiln::ResetAllServiceSlots();
    }
    // Runs before the members are destroyed, so the slots are cleared while engine_ still exists.
    ~AssetBundlesTest() override { kiln::ResetAllServiceSlots(); }

    void SetUp() override {
        AssetBundlesManager::ResetForTests();
        folder_.emplace("nomzo-bundles");
        root_ = folder_->path();
        std::filesystem::create_directories(root_ / "content");
        files_.SetDataFolder(root_ / "data");
        files_.SetContentFolder(root_ / "content");
        filesScope_.emplace(files_);
        SetReachability(ENetworkReachability::LOCAL_NETWORK);

        kiln::HttpLimits limits;
        limits.connectTimeout = std::chrono::milliseconds(2000);
        // A stall is noticed after a second; the speed is averaged over the
        // last seconds, so the floor is high enough that the bytes before a
        // stall do not hold it off.
        limits.lowSpeedTime = std::chrono::seconds(1);
        limits.lowSpeedBytesPerSecond = 10000;
        http_.emplace(engine_, limits);
        // A failure here makes gtest skip the test body but still run TearDown, which therefore
        // checks manager_ before using it.
        ASSERT_TRUE(http_->client().AllowLoopbackOrigin(server_.origin()));
    }

    void TearDown() override {
        if (manager_) kiln::DestroyImmediate(&manager_->gameObject());
        kiln::AssetBundle::UnloadAllAssetBundles(false);
        server_.Stop();
        http_.reset();
        AssetBundlesManager::ResetForTests();
        settings_.reset();
        filesScope_.reset();
        folder_.reset();
    }

    // Also the way to apply a new serverAddress_: changing that member alone leaves the installed
    // settings as they were.
    void SetReachability(ENetworkReachability reachability) {
        // Ends the old scope first, so the new one remembers the settings from before the test and
        // not those of the previous call.
        settings_.reset();
        GameSettings settings = TestSettings();
        settings.reachability = reachability;
        settings.serverAddress = serverAddress_;
        settings_.emplace(std::move(settings));
    }

    void Frame() {
        static_cast<kiln::ManualFrameClock&>(engine_.clock()).Advance(1.0 / 60.0);
        engine_.RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until `done` holds, letting the network move between them;
    // fails the test after a few seconds.
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(8000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        // Tested before the first frame, so a condition that already holds runs none; the deadline
        // is looked at only after it has failed.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "timed out";
                return false;
            }
            Frame();
            // Gives the transfer up to 2 ms of real time between frames. Engine time runs ahead
            // meanwhile: 60 full waits take 0.12 s, while the manual clock moves a whole second.
            if (!done()) http_->client().Wait(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Folders.
    Path DataFolder() { return files_.DataFolder(); }
    Path StateFolder() { return DataFolder() / "AssetBundles"; }
    Path StateFile() { return StateFolder() / "assetBundlesList.rms"; }
    // GAME in version 1 gives AssetBundles/v1/GAME under the data folder; unlike the shipped path,
    // it has no platform part.
    Path DownloadFolder(Group group, int version = 1) {
        return StateFolder() / ("v" + std::to_string(version)) / std::string(kiln::EnumName(group));
    }
    Path ShippedFolder() { return files_.ContentFolder() / "AssetBundles" / "v1" / "Android"; }
    Path ShippedGroupFolder(Group group) {
        return ShippedFolder() / std::string(kiln::EnumName(group));
    }

    // Bundles.
    static kiln::BundleManifestEntry ManifestEntry(std::string name, kiln::BundleAssetKind kind,
                                                   std::string path, std::string dataType = "") {
        kiln::BundleManifestEntry entry;
        entry.name = std::move(name);
        entry.kind = kind;
        entry.path = std::move(path);
        entry.dataType = std::move(dataType);
        return entry;
    }
    static PackedBundle Pack(const kiln::BundleManifest& manifest,
                             const std::vector<kiln::BundleFile>& files) {
        auto bytes = kiln::BuildBundle(manifest, files);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed build is
        // reported and an empty bundle returned.
        EXPECT_TRUE(bytes) << bytes.error().Describe();
        PackedBundle packed{manifest.name, bytes ? *bytes : kiln::Bytes{}, ""};
        packed.md5 = kiln::crypto::Md5Hex(kiln::crypto::ByteView(packed.bytes));
        return packed;
    }
    // A bundle holding the English text table with OK as `okText`.
    static PackedBundle TextsBundle(const std::string& name, const std::string& okText) {
        kiln::BundleManifest manifest;
        manifest.name = name;
        manifest.assets = {ManifestEntry("TextsData_EN", kiln::BundleAssetKind::Data,
                                         "texts/TextsData_EN.json", "TextsData")};
        // okText goes into the JSON unescaped, so it must hold no quote or backslash.
        const std::string table = R"({"OK": {"m_sValue": ")" + okText + R"("}})";
        return Pack(manifest,
                    {{"texts/TextsData_EN.json", kiln::Bytes(table.begin(), table.end())}});
    }
    // A bundle holding one scene with one root object named after it.
    static PackedBundle SceneBundle(const std::string& name, const std::string& sceneName) {
        kiln::BundleManifest manifest;
        manifest.name = name;
        manifest.assets = {ManifestEntry(sceneName, kiln::BundleAssetKind::Scene,
                                         "scenes/" + sceneName + ".kiln")};
        const std::string scene = R"({"objects": [{"name": ")" + sceneName + R"(_root"}]})";
        return Pack(manifest,
                    {{"scenes/" + sceneName + ".kiln", kiln::Bytes(scene.begin(), scene.end())}});
    }
    // A bundle whose archive is sound but whose scene document is not one
    // (a name of the wrong type).
    static PackedBundle BrokenSceneBundle(const std::string& name, const std::string& sceneName) {
        kiln::BundleManifest manifest;
        manifest.name = name;
        manifest.assets = {ManifestEntry(sceneName, kiln::BundleAssetKind::Scene,
                                         "scenes/" + sceneName + ".kiln")};
        // The file builds and its MD5 agrees with its entry, so the error can appear only when the
        // scene document is read.
        const std::string scene = R"({"objects": [{"name": 5}]})";
        return Pack(manifest,
                    {{"scenes/" + sceneName + ".kiln", kiln::Bytes(scene.begin(), scene.end())}});
    }
    static PackedBundle DataBundle(const std::string& name, std::size_t paddingBytes = 0) {
        kiln::BundleManifest manifest;
        manifest.name = name;
        manifest.assets = {ManifestEntry(name, kiln::BundleAssetKind::Data, "data.json")};
        // Text that does not compress away, so a body has some length.
        std::string padding;
        std::uint32_t x = 12345;
        for (std::size_t i = 0; i < paddingBytes; ++i) {
            // The fixed seed gives the same padding on each run, and unsigned arithmetic wraps at
            // 2^32. The letter comes from the high half because the low bits of such a generator
            // repeat quickly: the first x is 3554416254, its high half 54236, and 54236 % 26 = 0
            // gives 'a'.
            x = x * 1103515245u + 12345u;
            padding.push_back(static_cast<char>('a' + (x >> 16) % 26));
        }
        const std::string doc = R"({"name": ")" + name + R"(", "padding": ")" + padding + R"("})";
        return Pack(manifest, {{"data.json", kiln::Bytes(doc.begin(), doc.end())}});
    }

    void WriteFile(const Path& file, const kiln::Bytes& bytes) {
        std::filesystem::create_directories(file.parent_path());
        // ASSERT_TRUE returns only from this helper; the calling test goes on, though it is marked
        // as failed.
        ASSERT_TRUE(kiln::Files::WriteBytes(file, bytes).Ok()) << file;
    }
    void WriteText(const Path& file, std::string_view text) {
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(kiln::Files::WriteText(file, text).Ok()) << file;
    }
    void Ship(const PackedBundle& bundle, Group group) {
        WriteFile(ShippedGroupFolder(group) / bundle.name, bundle.bytes);
    }
    void WriteShippedList(const AssetBundlesList& list) {
        WriteText(ShippedFolder() / "assetBundlesList.json", "0" + list.ToJsonText(true));
    }
    void WriteStoredList(const AssetBundlesRMS& list, bool scrambled = true) {
        WriteText(StateFile(), AssetBundlesUtils().StringEncrypt(scrambled, list.ToJsonText(true)));
    }
    // Empty for a missing file, a text that does not decrypt and a list that does not parse alike,
    // so a test cannot tell these apart by the result.
    std::optional<AssetBundlesRMS> ReadStoredList() {
        auto text = kiln::Files::ReadText(StateFile());
        if (!text.Ok()) return std::nullopt;
        auto plain = AssetBundlesUtils().StringDecrypt(text.value);
        if (!plain) return std::nullopt;
        auto list = AssetBundlesRMS::Parse(*plain);
        if (!list) return std::nullopt;
        return std::move(*list);
    }

    // Data asset with MANDATORY and UI_LISTS loaded one by one, GAME with
    // its dependencies.
    static AssetBundlesSpecificData SpecificData() {
        AssetBundlesSpecificData data;
        AssetBundlesGroup mandatory;
        mandatory.assetBundlesGroup = Group::MANDATORY;
        mandatory.withDependencies = false;
        AssetBundlesGroup game;
        game.assetBundlesGroup = Group::GAME;
        game.withDependencies = true;
        data.AssetBundlesGroupsList = {mandatory, game};
        return data;
    }

    // The manager as its scene object makes it; runs frames until it is
    // ready (or gave up) when asked.
    RecordingAssetBundlesManager* MakeManager(
        std::optional<AssetBundlesSpecificData> data = SpecificData(), bool waitReady = true) {
        kiln::GameObject* object = kiln::GameObject::Create("AssetBundlesManager");
        // Inactive while it is put together, so start-up, which activation sets off, finds the
        // data and the space source in place.
        object->SetActive(false);
        auto* manager = object->AddComponent<RecordingAssetBundlesManager>();
        if (data) manager->SetSpecificData(*data);
        // Reads freeBytes_ at each call, so a test can change the free space after the manager is
        // made.
        manager->availableSpaceSource = [this] { return freeBytes_; };
        object->SetActive(true);
        // Keeps the first manager only; a second one is returned but not followed by Entry or
        // TearDown.
        if (!manager_) manager_ = manager;
        // At most 50 frames, about 0.83 s of engine time. AWAKE_ERROR ends the wait early but
        // still fails the check below, so a test that expects it passes waitReady as false.
        if (waitReady) {
            for (int i = 0;
                 i < 50 && !manager->IsReadyToUse() && manager->GetState() != ABState::AWAKE_ERROR;
                 ++i) {
                Frame();
            }
            EXPECT_TRUE(manager->IsReadyToUse()) << kiln::EnumName(manager->GetState());
        }
        return manager;
    }

    // Null when the manager, its list, the group or the asset is absent. The pointer leads into
    // the manager's list, so ask again after running frames.
    const AssetBundlesListElementAsset* Entry(Group group, std::string_view name) {
        if (!manager_ || !manager_->GetRMS()) return nullptr;
        const AssetBundlesListElement* g = manager_->GetRMS()->FindListElement(group);
        return g ? g->FindListElementAsset(name) : nullptr;
    }

    // Declared first, so destroyed last, after http_, which was built on it.
    kiln::Engine engine_;
    std::optional<kiln::testing::TempFolder> folder_;
    Path root_;
    kiln::Files files_;
    std::optional<kiln::Files::ScopedCurrent> filesScope_;
    std::optional<GameSettings::Scoped> settings_;
    kiln::LoopbackHttpServer server_;
    std::optional<kiln::HttpSystem> http_;
    // 2^40 bytes (1 TiB), enough that space is short only when a test lowers it.
    std::uint64_t freeBytes_ = std::uint64_t{1} << 40;
    // The backend's address in the settings (SetReachability applies it).
    std::string serverAddress_;
    // Not owned. A test that destroys the manager's object itself has to set this to null, or
    // TearDown would destroy it a second time.
    RecordingAssetBundlesManager* manager_ = nullptr;
};

}  // namespace nomzo::testing_support
