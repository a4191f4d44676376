/*
 * Tests the popup together with the bundle manager, using a loopback server for the downloads and
 * a stub for the backend's list. The fixture ships one mandatory bundle and offers a newer one
 * under the same name, so the check has something to fetch. One test follows a failed download
 * through the retry to the closing of the popup, another feeds states straight through the bridge,
 * and the last checks the megabyte format alone.
 */
#include "game/screens/meta/update_mandatory_asset_bundles_popup_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/testing/ab_test_support.h"

namespace nomzo {
namespace {

using namespace testing_support;
using Popup = MandatoryAssetBundlesPopupState;

// The backend side of the check: a player id, and the list answer handed to
// the manager as the resource request would.
class ListOnline final : public AssetBundlesOnlineBridge {
public:
    // Must be filled before the check starts, since the request hands out its address.
    AssetBundlesList answer;
    bool IsPlayerRequestInProgress() override { return false; }
    std::string PlayerBackendId() override { return "4711"; }
    void Request_Resource_Get() override {
        AssetBundlesManager* manager = AssetBundlesManager::Instance();
        // The answer arrives inside the request call itself, so the manager is first put in the
        // state of a list download under way.
        manager->SetState(ABState::LIST_DOWNLOAD_IN_PROGRESS);
        manager->UpdateAssetBundlesRMS(&answer);
    }
};

class MandatoryPopupTest : public AssetBundlesTest {
protected:
    void SetUp() override {
        AssetBundlesTest::SetUp();
        RegisterMetaScreensTypes();
        // The popup's state is static and would otherwise carry over from one test to the next.
        UpdateMandatoryAssetBundlesPopupMenu::ResetForTests();
        InstallMetaBundlePopupBridge();
        previousOnline_ = AssetBundlesOnlineBridge::Install(&online_);

        const PackedBundle texts = TextsBundle("mandatory_texts", "OK");
        Ship(texts, Group::MANDATORY);
        WriteShippedList(MakeList({MakeGroup(Group::MANDATORY, {texts.Entry()})}));
        // Same name, different content: the shipped "OK" bundle no longer matches the list, which
        // sends the check to the server.
        newTexts_ = TextsBundle("mandatory_texts", "OK, new");
        online_.answer =
            MakeList({MakeGroup(Group::MANDATORY, {newTexts_.Entry()}, server_.Url("/cdn"))});
        manager_ = MakeManager();
        AssetBundlesManager::SetAwakedFrom(ABAwakedFrom::SPLASH_SCENE);
    }
    void TearDown() override {
        // The stub belongs to this fixture, so the earlier bridge goes back in before the fixture
        // is destroyed.
        AssetBundlesOnlineBridge::Install(previousOnline_);
        AssetBundlesPopupBridge::Install(nullptr);
        UpdateMandatoryAssetBundlesPopupMenu::ResetForTests();
        AssetBundlesTest::TearDown();
    }

    static UpdateMandatoryAssetBundlesPopupMenu* Shown() {
        return UpdateMandatoryAssetBundlesPopupMenu::Current();
    }

    ListOnline online_;
    AssetBundlesOnlineBridge* previousOnline_ = nullptr;
    PackedBundle newTexts_;
};

TEST_F(MandatoryPopupTest, ADownloadErrorIsRetriedFromTheButtonAndThePopupCloses) {
    kiln::LoopbackAnswer failing;
    failing.status = 500;
    server_.SetAnswer("GET", "/cdn/mandatory_texts", failing);

    manager_->SetGameState(ABGameStates::CHECK_MANDATORY);
    ASSERT_TRUE(Shown());
    // The button appears once the failed request has become DOWNLOAD_ERROR and the popup has
    // applied it on a frame.
    ASSERT_TRUE(RunUntil([&] { return Shown()->ShowsTryAgainButton(); }));
    EXPECT_EQ(UpdateMandatoryAssetBundlesPopupMenu::GetState(), Popup::DOWNLOAD_ERROR);
    EXPECT_FALSE(Shown()->Title().empty());

    kiln::LoopbackAnswer bundle;
    bundle.body = newTexts_.Text();
    server_.SetAnswer("GET", "/cdn/mandatory_texts", bundle);
    Shown()->OnTryAgainButton();
    EXPECT_EQ(AssetBundlesManager::GetRemainingAttempts(), 2);
    EXPECT_EQ(UpdateMandatoryAssetBundlesPopupMenu::GetState(), Popup::WAITING_FOR_RETRY);
    // The retry waits a quarter of a second.
    Frames(10);
    // Still the failed request alone: the press stored WAITING_FOR_RETRY, and the popup's timer
    // has not yet reached the delay.
    EXPECT_EQ(server_.RequestCount(), 1u);
    ASSERT_TRUE(RunUntil([&] { return !Shown(); }));
    EXPECT_EQ(server_.RequestCount(), 2u);
    EXPECT_TRUE(AssetBundlesManager::IsMandatoryChecked());
    // The NONE comes from Close, which resets the static state as it removes the popup.
    EXPECT_EQ(UpdateMandatoryAssetBundlesPopupMenu::GetState(), Popup::NONE);
    EXPECT_EQ(Entry(Group::MANDATORY, "mandatory_texts")->loc, Loc::DOWNLOADED);
}

TEST_F(MandatoryPopupTest, ProgressDiskSpaceAndMobileData) {
    UpdateMandatoryAssetBundlesPopupMenu::ResetForTests();
    MetaBundlePopupBridge bridge;
    bridge.OpenMandatoryAssetBundlesPopup();
    bridge.OpenMandatoryAssetBundlesPopup();  // one popup only
    UpdateMandatoryAssetBundlesPopupMenu* popup = Shown();
    ASSERT_TRUE(popup);

    bridge.SetFreeDiskSpaceNeeded(3 * 1024 * 1024);
    // The byte count goes in ahead of the state; 3 * 1024 * 1024 bytes come out as "3.000 MB".
    bridge.SetState(Popup::DISK_SPACE_ERROR);
    EXPECT_FALSE(popup->ShowsTryAgainButton());  // applied on the next frame
    Frame();
    EXPECT_TRUE(popup->ShowsTryAgainButton());
    EXPECT_EQ(popup->ProgressText(), "3.000 MB");

    bridge.SetState(Popup::MOBILE_DATA_WARNING);
    Frame();
    EXPECT_TRUE(popup->ShowsMobileDataButtons());
    EXPECT_FALSE(popup->ShowsTryAgainButton());
    popup->OnMobileDataOkButton();
    EXPECT_FALSE(manager_->waitingForUserConfirmationToUseMobileData);
    EXPECT_EQ(UpdateMandatoryAssetBundlesPopupMenu::GetState(), Popup::WAITING_FOR_RETRY);

    // Passing the popup applies the state inside the call, so no frame is needed before the check.
    // No download has been started, which leaves both counts at zero.
    UpdateMandatoryAssetBundlesPopupMenu::SetState(Popup::DOWNLOADING, popup);
    EXPECT_EQ(popup->ProgressText(), "0.000 MB / 0.000 MB");
    bridge.SetState(Popup::CLOSE);
    Frames(2);
    EXPECT_FALSE(Shown());
}

TEST(MandatoryPopupText, MegabytesShowThreeDecimals) {
    const struct {
        std::uint64_t bytes;
        // 5767168 is 5.5 times 1048576; 1048575 covers rounding up to the next thousandth.
        const char* text;
    } cases[] = {
        {0, "0.000 MB"}, {5767168, "5.500 MB"}, {1048575, "1.000 MB"}, {524288, "0.500 MB"}};
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateMandatoryAssetBundlesPopupMenu::MegabyteText(c.bytes), c.text) << c.bytes;
    }
}

}  // namespace
}  // namespace nomzo
